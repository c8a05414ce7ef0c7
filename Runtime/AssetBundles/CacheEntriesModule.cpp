/*
 * Puts the caching manager's current cache behind the ICacheEntries slot, so that callers who know
 * just the interface can get entry folders, make room and keep the index up to date. A registrar
 * installs the one static object at init and takes it out at cleanup. The object holds no state:
 * each call fetches the current cache anew, so it follows a change of cache.
 */
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Interfaces/ICacheEntries.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"

namespace
{
// The current cache of the caching manager, made on the first call (never at start-up).
class CachingManagerEntries final : public ICacheEntries
{
public:
    EngineString GetEntryFolder(const EngineString& name) override
    {
        return CachingManager::GetCachePath(GetCachingManager().GetCurrentCache(), name, true);
    }
    bool MakeRoom(uint64_t bytes) override { return GetCachingManager().GetCurrentCache().MakeRoom(bytes); }
    void AddEntryFile(const EngineString& path, uint64_t bytes) override
    {
        (void)GetCachingManager().GetCurrentCache().DeleteIfExpired(path, bytes);
    }
    void TouchEntry(const EngineString& folder, int64_t time) override
    {
        GetCachingManager().GetCurrentCache().UpdateEntryTime(folder, time);
    }
};

CachingManagerEntries s_Entries;

const InitCleanupRegistrar s_CacheEntriesRegistrar([](void*) { SetICacheEntries(&s_Entries); },
                                                   [](void*)
                                                   {
                                                       // Clears the slot just when it still holds this
                                                       // object, so an implementation installed later stays
                                                       // in place.
                                                       if (GetICacheEntries() == &s_Entries)
                                                           SetICacheEntries(nullptr);
                                                   },
                                                   0);
} // namespace
