#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"

#include <algorithm>

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Init/StaticModules.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/GI/Enlighten/GIFiles.h"
#include "Runtime/GI/Enlighten/HLRTManager.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Loading/Scene.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Shims/GIKit/Allocator.h"
#include "Shims/GIKit/Log.h"

namespace
{
EnlightenRuntimeManager* s_Manager = nullptr;

void NoOp() {}

void RegisterGIModuleCallbacks()
{
    GlobalCallbackRegistry& callbacks = GetGlobalCallbacks();
    callbacks.initialized.Register(&GIModuleInitialize);
    callbacks.registered.Register(&NoOp);
    callbacks.cleanup.Register(&GIModuleShutdown);
}

const StaticModuleRegistrar s_GIModuleRegistrar(&RegisterGIModuleCallbacks, 0);

// The kit's memory comes from the engine's memory manager under the GI label.
class GIKitAllocator final : public gikit::Allocator
{
public:
    void* Allocate(size_t size, size_t alignment, const char*) override
    {
        return VANTO_MALLOC_NULL(kMemGI, size, alignment);
    }
    void Free(void* block) override { VANTO_FREE(kMemGI, block); }
};

GIKitAllocator s_KitAllocator;
gikit::LogHandler s_PreviousKitLog = nullptr;

void ReportKitMessage(uint32_t type, const char* text)
{
    if (type >= gikit::kLogError)
        ErrorString(text);
    else if (type >= gikit::kLogWarning)
        WarningString(text);
    else
        LogString(text);
}

bool HashLess(const Hash128& a, const Hash128& b)
{
    return GIHashLess()(a, b);
}

bool HashEqual(const Hash128& a, const Hash128& b)
{
    return !HashLess(a, b) && !HashLess(b, a);
}

// The list in ascending order without duplicates.
void SortUnique(dynamic_array<Hash128>& hashes)
{
    std::sort(hashes.begin(), hashes.end(), HashLess);
    hashes.resize_uninitialized(
        static_cast<size_t>(std::unique(hashes.begin(), hashes.end(), HashEqual) - hashes.begin()));
}

bool ContainsSorted(const dynamic_array<Hash128>& hashes, const Hash128& hash)
{
    const Hash128* it = std::lower_bound(hashes.begin(), hashes.end(), hash, HashLess);
    return it != hashes.end() && HashEqual(*it, hash);
}
} // namespace

EngineString GetSceneGIFolder(const EngineString& scenePath)
{
    const EngineString name = DeletePathNameExtension(GetLastPathNameComponent(scenePath));
    return AppendPathName(AppendPathName(DeleteLastPathNameComponent(scenePath), "GI"), name);
}

bool GIHashList::Contains(const Hash128& hash) const
{
    return ContainsSorted(hashes, hash);
}

void GIHashList::Insert(const Hash128& hash)
{
    Hash128* it = std::lower_bound(hashes.begin(), hashes.end(), hash, HashLess);
    if (it != hashes.end() && HashEqual(*it, hash))
        return;
    const size_t index = static_cast<size_t>(it - hashes.begin());
    hashes.push_back(hash);
    std::rotate(hashes.begin() + index, hashes.end() - 1, hashes.end());
    needsSort = true;
    contentHashStale = true;
}

void GIHashList::Erase(const Hash128& hash)
{
    Hash128* it = std::lower_bound(hashes.begin(), hashes.end(), hash, HashLess);
    if (it == hashes.end() || !HashEqual(*it, hash))
        return;
    std::rotate(it, it + 1, hashes.end());
    hashes.resize_uninitialized(hashes.size() - 1);
    needsSort = true;
    contentHashStale = true;
}

void GIHashList::Clear()
{
    if (hashes.empty())
        return;
    hashes.clear();
    needsSort = true;
    contentHashStale = true;
}

EnlightenRuntimeManager::EnlightenRuntimeManager() = default;

EnlightenRuntimeManager::~EnlightenRuntimeManager()
{
    Shutdown();
}

bool EnlightenRuntimeManager::UpdateRendererEmission(Object&, const float*)
{
    return false;
}

bool EnlightenRuntimeManager::ScheduleRendererAlbedoUpdate(int32_t)
{
    return false;
}

void EnlightenRuntimeManager::ScheduleAllAlbedoUpdates() {}

void EnlightenRuntimeManager::LoadSceneGIData(int32_t sceneHandle)
{
    const VantoScene* scene = GetRuntimeSceneManager().GetSceneByHandle(sceneHandle);
    if (scene == nullptr)
        return;
    EngineString path(scene->GetPath());
    if (scene->GetBuildIndex() != -1)
    {
        if (const BuildSettings* settings = GetBuildSettingsPtr())
            path = settings->GetScenePathAt(scene->GetBuildIndex());
    }
    LoadGIData(GetSceneGIFolder(path).c_str());
}

void EnlightenRuntimeManager::LoadGIData(const char* giDataFolder)
{
    if (m_UpdateManager != nullptr)
        m_UpdateManager->FlushAndWait();
    dynamic_array<Hash128> systems(kMemTempAlloc);
    dynamic_array<Hash128> probeSets(kMemTempAlloc);
    if (const LightmapSettings* settings = GetLightmapSettings())
    {
        settings->GetGISceneMapping().GetRadiositySystemHashes(systems);
        settings->GetGISceneMapping().GetProbesetHashes(probeSets);
    }
    SortUnique(systems);
    SortUnique(probeSets);

    // An empty folder only follows the mapping: nothing new is looked for.
    const EngineString folder(giDataFolder != nullptr ? giDataFolder : "");
    if (!folder.empty())
    {
        static_cast<void>(LoadSystemData(folder, systems));
        static_cast<void>(LoadProbeSetData(folder, probeSets));
    }
    if (m_UpdateManager == nullptr)
        CreateUpdateManager();

    dynamic_array<Hash128> unloaded(kMemTempAlloc);
    for (const auto& entry : m_RadiosityData)
    {
        if (!ContainsSorted(systems, entry.first))
            unloaded.push_back(entry.first);
    }
    for (const Hash128& hash : unloaded)
        UnloadSystem(hash);
    unloaded.clear();
    for (const auto& entry : m_ProbeSetData)
    {
        if (!ContainsSorted(probeSets, entry.first))
            unloaded.push_back(entry.first);
    }
    for (const Hash128& hash : unloaded)
        UnloadProbeSet(hash);
}

bool EnlightenRuntimeManager::LoadSystemData(const EngineString& folder, const dynamic_array<Hash128>& hashes)
{
    dynamic_array<Hash128> ordered(hashes);
    SortUnique(ordered);
    bool all = true;
    for (const Hash128& hash : ordered)
    {
        if (m_RadiosityData.find(hash) != m_RadiosityData.end())
            continue;
        // Every step runs even after a failed one, so that what can be loaded is.
        bool loaded = StoreSystemGIFile(kGIInputWorkspace, folder, hash, m_RadiosityData);
        loaded &= StoreSystemGIFile(kGIVisibilityData, folder, hash, m_RadiosityData);
        loaded &= LoadSystemCoreFiles(folder, hash);
        loaded &= StoreSystemGIFile(kGIMaterialData, folder, hash, m_RadiosityData);
        if (!loaded)
        {
            ErrorString(Format("Failed loading Enlighten system data for hash: 0x%s", hash.ToString().c_str()).c_str());
            all = false;
        }
    }
    return all;
}

bool EnlightenRuntimeManager::LoadSystemCoreFiles(const EngineString& folder, const Hash128& hash)
{
    if (!StoreSystemGIFile(kGIRadSystemCore, folder, hash, m_RadiosityData))
        return false;
    const bool texture = StoreSystemGIFile(kGIRGBXTexture, folder, hash, m_RadiosityData);
    if (!texture || !StoreSystemGIFile(kGIEcmMap, folder, hash, m_RadiosityData))
    {
        UnloadSystem(hash);
        return false;
    }
    m_LoadedSystems.Insert(hash);
    return true;
}

bool EnlightenRuntimeManager::LoadProbeSetData(const EngineString& folder, const dynamic_array<Hash128>& hashes)
{
    dynamic_array<Hash128> ordered(hashes);
    SortUnique(ordered);
    bool all = true;
    for (const Hash128& hash : ordered)
    {
        if (m_ProbeSetData.find(hash) == m_ProbeSetData.end())
            all &= LoadProbeSetFiles(folder, hash);
    }
    return all;
}

bool EnlightenRuntimeManager::LoadProbeSetFiles(const EngineString& folder, const Hash128& hash)
{
    if (!StoreProbeSetGIFile(kGIRadProbeSetCore, folder, hash, m_ProbeSetData))
        return false;
    if (!StoreProbeSetGIFile(kGIProbePositions, folder, hash, m_ProbeSetData))
    {
        UnloadProbeSet(hash);
        return false;
    }
    m_LoadedProbeSets.Insert(hash);
    return true;
}

void EnlightenRuntimeManager::UnloadSystem(const Hash128& hash)
{
    auto it = m_RadiosityData.find(hash);
    if (it != m_RadiosityData.end())
    {
        it->second.Release();
        m_RadiosityData.erase(it);
    }
    m_LoadedSystems.Erase(hash);
}

void EnlightenRuntimeManager::UnloadProbeSet(const Hash128& hash)
{
    auto it = m_ProbeSetData.find(hash);
    if (it != m_ProbeSetData.end())
    {
        it->second.Release();
        m_ProbeSetData.erase(it);
    }
    m_LoadedProbeSets.Erase(hash);
}

void EnlightenRuntimeManager::Shutdown()
{
    DestroyUpdateManager();
    for (auto& entry : m_RadiosityData)
        entry.second.Release();
    m_RadiosityData.clear();
    for (auto& entry : m_ProbeSetData)
        entry.second.Release();
    m_ProbeSetData.clear();
    m_LoadedSystems.Clear();
    m_LoadedProbeSets.Clear();
}

const RadiosityData* EnlightenRuntimeManager::FindRadiosityData(const Hash128& hash) const
{
    auto it = m_RadiosityData.find(hash);
    return it != m_RadiosityData.end() ? &it->second : nullptr;
}

const ProbeSetData* EnlightenRuntimeManager::FindProbeSetData(const Hash128& hash) const
{
    auto it = m_ProbeSetData.find(hash);
    return it != m_ProbeSetData.end() ? &it->second : nullptr;
}

void EnlightenRuntimeManager::CreateUpdateManager()
{
    DestroyUpdateManager();
    m_WorkerCount = GetWorkerThreadCount();
    m_UpdateManager = CreateHLRTManager(m_WorkerCount);
}

void EnlightenRuntimeManager::DestroyUpdateManager()
{
    if (m_UpdateManager == nullptr)
        return;
    m_UpdateManager->FlushAndWait();
    m_UpdateManager->Shutdown();
    m_UpdateManager->Release();
    m_UpdateManager = nullptr;
}

EnlightenRuntimeManager* GetEnlightenRuntimeManager()
{
    return s_Manager;
}

void InstallGIKitHooks()
{
    gikit::SetGlobalAllocator(&s_KitAllocator);
    s_PreviousKitLog = gikit::SetLogHandler(&ReportKitMessage);
}

void RemoveGIKitHooks()
{
    gikit::SetLogHandler(s_PreviousKitLog);
    s_PreviousKitLog = nullptr;
    gikit::SetGlobalAllocator(nullptr);
}

void GIModuleInitialize()
{
    if (s_Manager != nullptr)
        return;
    InstallGIKitHooks();
    s_Manager = VANTO_NEW(EnlightenRuntimeManager, kMemGI)();
    SetIEnlighten(s_Manager);
}

void GIModuleShutdown()
{
    if (s_Manager == nullptr)
        return;
    if (GetIEnlighten() == s_Manager)
        SetIEnlighten(nullptr);
    VantoDelete(s_Manager, kMemGI);
    s_Manager = nullptr;
    RemoveGIKitHooks();
}
