#include "Runtime/Loading/GlobalManagers.h"

#include "Runtime/Settings/BuildSettings.h"

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Loading/PreloadData.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
const int kEarlyManagerSlots[] = {
    ManagerContext::kPlayerSettings,  ManagerContext::kInputManager,
    ManagerContext::kBuildSettings,   ManagerContext::kGraphicsSettings,
    ManagerContext::kQualitySettings, ManagerContext::kRuntimeInitializeOnLoadManager,
};

// The object with local identifier localIdentifier of the file, loaded when it is not in memory yet.
Object* LoadStoredObject(const std::string& path, int64_t localIdentifier)
{
    const int32_t instanceID = GetPersistentManager().GetInstanceIDFromPathAndFileID(path, localIdentifier);
    return PPtr<Object>(instanceID).Resolve();
}

// Managers are stored under the local identifier slot + 1.
Object* LoadManager(const std::string& path, int slot)
{
    return LoadStoredObject(path, slot + 1);
}

bool HoldsSlotClass(const Object& manager, int slot)
{
    const TypeRecord* expected = GetManagerTable().types[slot];
    return expected != nullptr && manager.IsDerivedFrom(expected);
}

} // namespace

EngineString FailedToLoadMessage(int slot)
{
    return Format("Failed to load %s (internal index #%i).\r\nMost likely data file is corrupted, or built with "
                  "mismatching\r\neditor and platform support versions.",
                  GetManagerClassName(slot), slot);
}

EngineString LoadEarlyGlobalManagers(const std::string& managersPath)
{
    for (const int slot : kEarlyManagerSlots)
    {
        Object* manager = LoadManager(managersPath, slot);
        // Code reaches a manager by a cast on its slot: an object of another class must not sit there.
        if (manager == nullptr || !HoldsSlotClass(*manager, slot))
            return FailedToLoadMessage(slot);
        SetManagerByIndex(slot, manager);
    }
    // Data of an engine too old to read is refused here, so that start-up fails instead of the reader
    // ending the process from wherever a build-settings object is read.
    if (GetBuildSettings().IsIncompatible())
        return EngineString("Incompatible build settings.");
    return EngineString();
}

EngineString LoadGlobalManagersAndPreloadData(const std::string& managersPath, const std::string& assetsPath,
                                              uint32_t slotMask)
{
    const ManagerTable& table = GetManagerTable();
    for (int slot = 0; slot < ManagerContext::kGlobalManagerCount; ++slot)
    {
        if ((slotMask & (1u << slot)) == 0 || table.types[slot] == nullptr)
            continue;
        Object* manager = LoadManager(managersPath, slot);
        // Code reaches a manager by a cast on its slot: an object of another class must not sit there.
        if (manager == nullptr || !HoldsSlotClass(*manager, slot))
            manager = nullptr;
        // Nor one whose stored form did not read whole: its module would run on values no file held.
        else if (static_cast<GameManager*>(manager)->IsStoredFormDamaged())
        {
            ErrorString(FailedToLoadMessage(slot).c_str());
            manager = nullptr;
        }
        SetManagerByIndex(slot, manager);
    }

    Object* preload = LoadStoredObject(assetsPath, 1);
    if (preload == nullptr || !preload->IsDerivedFrom(&TypeOf::PreloadData))
        return EngineString("PreloadData is missing. It should always be there.");

    const PreloadData::AssetList& assets = static_cast<PreloadData*>(preload)->GetAssets();
    dynamic_array<int32_t> instanceIDs(kMemTempJobAlloc);
    instanceIDs.reserve(assets.size());
    for (const PPtr<Object>& asset : assets)
        instanceIDs.push_back(asset.GetInstanceID());
    PersistentManager& persistentManager = GetPersistentManager();
    LoadProgress progress;
    persistentManager.LoadObjects(instanceIDs.data(), static_cast<int>(instanceIDs.size()), progress);

    if (persistentManager.LoadFileCompletely(assetsPath) != 0)
        return EngineString("PlayerInitEngineGraphics: Loading game manager assets failed");
    return EngineString();
}
