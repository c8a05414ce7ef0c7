/*
 * Remembers the outcome of looking up a method name on a class, so that a repeated lookup skips
 * ScriptingClassFindMethod. The entries live in a multimap that the first lookup creates, keyed by
 * class pointer and name hash, with the stored name settling equal keys. While registered, the
 * levelUnloaded callback empties it.
 */
#include "Runtime/Scripting/ScriptingMethodCache.h"

#include <cstring>
#include <functional>
#include <unordered_map>

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Init/RuntimeStatic.h"
#include "Runtime/Core/Utilities/MurmurHash.h"
#include "Runtime/Scripting/ScriptingClasses.h"

namespace
{
constexpr uint32_t kNameHashSeed = 0xD00DD00D;

struct MethodKey
{
    // Compared by address only, so entries must be cleared before their class is freed: a new
    // class at the same address would match them.
    const ScriptingClass* klass;
    uint32_t nameHash;
    bool operator==(const MethodKey& other) const { return klass == other.klass && nameHash == other.nameHash; }
};

struct MethodKeyHash
{
    size_t operator()(const MethodKey& key) const
    {
        return std::hash<const void*>()(key.klass) ^ (static_cast<size_t>(key.nameHash) * 0x9E3779B97F4A7C15ull);
    }
};

// The name is kept beside the hash: two names of one class may share a hash, and a hit must be the
// same name, not merely the same hash.
struct MethodEntry
{
    EngineString name;
    ScriptingMethod method;
};

struct MethodCache
{
    // A multimap, because two names with equal keys each need an entry of their own.
    std::unordered_multimap<MethodKey, MethodEntry, MethodKeyHash, std::equal_to<MethodKey>,
                            stl_allocator<std::pair<const MethodKey, MethodEntry>, kMemScriptManager>>
        entries;
};
RuntimeStatic<MethodCache> s_MethodCache("Scripting", "MethodCache", kRuntimeStaticCreateOnFirstUse, 0,
                                         kMemScriptManager);
} // namespace

ScriptingMethod FindMethodCached(const ScriptingClass* klass, const char* name)
{
    // Returns before the cache is touched, so null arguments leave no entry.
    if (klass == nullptr || name == nullptr)
        return ScriptingMethod{};
    const size_t length = std::strlen(name);
    const MethodKey key{klass, MurmurHash2A(name, static_cast<uint32_t>(length), kNameHashSeed)};
    MethodCache& cache = s_MethodCache.GetOrCreate();
    const auto range = cache.entries.equal_range(key);
    for (auto it = range.first; it != range.second; ++it)
    {
        // The lengths are compared first, so memcmp stays within both names.
        if (it->second.name.size() == length && std::memcmp(it->second.name.data(), name, length) == 0)
            return it->second.method;
    }
    // A null result is stored too, so a method added to the class later stays unfound until the
    // cache is cleared.
    const ScriptingMethod method = ScriptingClassFindMethod(klass, name, kScriptingMethodInstanceOnly);
    cache.entries.emplace(key, MethodEntry{EngineString(name, length), method});
    return method;
}

void ClearScriptingMethodCache()
{
    if (MethodCache* cache = s_MethodCache.Get())
        cache->entries.clear();
}

void InitializeScriptingMethodCache()
{
    // Keeps a repeated initialisation from registering the callback twice.
    if (!GetEngineCallbacks().levelUnloaded.Contains(&ClearScriptingMethodCache))
        GetEngineCallbacks().levelUnloaded.Register(&ClearScriptingMethodCache);
}

void CleanupScriptingMethodCache()
{
    GetEngineCallbacks().levelUnloaded.Unregister(&ClearScriptingMethodCache);
    s_MethodCache.Destroy();
}

size_t GetScriptingMethodCacheSize()
{
    const MethodCache* cache = s_MethodCache.Get();
    return cache != nullptr ? cache->entries.size() : 0;
}
