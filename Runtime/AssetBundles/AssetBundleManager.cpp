#include "Runtime/AssetBundles/AssetBundleManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleMountPaths.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Init/RuntimeStatic.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/StringUtility.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/Remapper.h"
#include "Runtime/Settings/BuildSettings.h"

namespace
{
RuntimeStatic<AssetBundleManager> s_Manager("AssetBundle", "AssetBundleManager", kRuntimeStaticCreateAtInit, 1,
                                            kMemManager);

// No scene path or name can equal it.
constexpr const char* kDeletedSceneKey = "/\\?%*:|\"<>";

EngineString ShortName(const EngineString& path)
{
    return DeletePathNameExtension(GetLastPathNameComponent(path));
}

bool StartsWithAssetsFolder(const char* path)
{
    return StrNICmp(path, "Assets/", 7) == 0;
}

bool EndsWithSceneExtension(const char* path)
{
    const size_t length = std::strlen(path);
    return length >= 6 && StrICmp(path + length - 6, ".vanto") == 0;
}

// The scene maps keep these keys for their empty and deleted slots.
bool IsUsableSceneKey(const EngineString& key)
{
    return !key.empty() && key != kDeletedSceneKey;
}

using ScenePaths = std::vector<EngineString, stl_allocator<EngineString, kMemTempAlloc>>;

void CollectScenePaths(const AssetBundle& bundle, ScenePaths& paths)
{
    if (!bundle.IsStreamedSceneAssetBundle())
        return;
    for (const auto& entry : bundle.GetContainer())
        paths.push_back(entry.first);
}

bool NameLess(const AssetBundleManager::NamedBundle& entry, const char* name)
{
    return std::strcmp(entry.name.c_str(), name) < 0;
}

// Scripts first, then by file, then by position in the file.
struct PreloadSortRecord
{
    int32_t instanceID;
    int32_t fileIndex;
    int64_t localIdentifier;
    int32_t scriptFlag;

    bool operator<(const PreloadSortRecord& other) const
    {
        if (scriptFlag != other.scriptFlag)
            return scriptFlag < other.scriptFlag;
        if (fileIndex != other.fileIndex)
            return fileIndex < other.fileIndex;
        return localIdentifier < other.localIdentifier;
    }
};

bool IsLoaded(int32_t instanceID)
{
    LockObjectRegistry();
    const bool loaded = FindObjectInRegistry(instanceID) != nullptr;
    UnlockObjectRegistry();
    return loaded;
}
} // namespace

size_t AssetBundleManager::StringHash::operator()(const EngineString& key) const noexcept
{
    return DenseHash::HashCString(key.c_str());
}

AssetBundleManager::AssetBundleManager() : m_SceneByPath(kMemManager), m_SceneByName(kMemManager)
{
    for (BundleByString* map : {&m_SceneByPath, &m_SceneByName})
    {
        map->SetEmptyKey(EngineString(), nullptr);
        map->SetDeletedKey(EngineString(kDeletedSceneKey));
    }
}

AssetBundleManager::~AssetBundleManager() = default;

const EngineString* AssetBundleManager::FindUnusableScenePath(const AssetBundle& bundle)
{
    if (!bundle.IsStreamedSceneAssetBundle())
        return nullptr;
    for (const auto& entry : bundle.GetContainer())
    {
        if (!IsUsableSceneKey(entry.first) || !IsUsableSceneKey(ShortName(entry.first)))
            return &entry.first;
    }
    return nullptr;
}

void AssetBundleManager::RegisterAssetBundle(AssetBundle* bundle)
{
    ScenePaths scenePaths;
    CollectScenePaths(*bundle, scenePaths);

    ReadWriteLock::AutoWriteLock lock(m_Lock);
    if (!bundle->IsStreamedSceneAssetBundle())
    {
        const char* name = bundle->GetAssetBundleName();
        auto found = std::lower_bound(m_BundlesByName.begin(), m_BundlesByName.end(), name, NameLess);
        if (found == m_BundlesByName.end() || std::strcmp(found->name.c_str(), name) != 0)
            found = m_BundlesByName.insert(found, NamedBundle{ConstantString(name, kMemManager), nullptr});
        found->bundle = bundle;
    }
    for (const EngineString& path : scenePaths)
    {
        // The bundle-load operation refuses such a bundle before it gets here.
        if (!IsUsableSceneKey(path) || !IsUsableSceneKey(ShortName(path)))
            continue;
        auto inserted = m_SceneByPath.Insert(path, bundle);
        if (inserted.second)
        {
            m_SceneByName.Insert(ShortName(path), bundle);
            continue;
        }
        char message[1024];
        std::snprintf(message, sizeof(message),
                      "Scene '%s' from AssetBundle '%s' is already registered with another AssetBundle '%s'.",
                      path.c_str(), bundle->GetName(), inserted.first->second->GetName());
        WarningString(message);
    }
}

void AssetBundleManager::UnregisterAssetBundle(AssetBundle* bundle)
{
    if (bundle == nullptr)
        return;
    ScenePaths scenePaths;
    CollectScenePaths(*bundle, scenePaths);

    ReadWriteLock::AutoWriteLock lock(m_Lock);
    if (!bundle->IsStreamedSceneAssetBundle())
    {
        const char* name = bundle->GetAssetBundleName();
        auto found = std::lower_bound(m_BundlesByName.begin(), m_BundlesByName.end(), name, NameLess);
        if (found != m_BundlesByName.end() && std::strcmp(found->name.c_str(), name) == 0)
            m_BundlesByName.erase(found);
    }
    for (const EngineString& path : scenePaths)
    {
        auto byPath = m_SceneByPath.Find(path);
        if (byPath == m_SceneByPath.end() || byPath->second != bundle)
            continue;
        m_SceneByPath.Erase(path);
        const EngineString name = ShortName(path);
        auto byName = m_SceneByName.Find(name);
        if (byName != m_SceneByName.end() && byName->second == bundle)
            m_SceneByName.Erase(name);
    }
}

void AssetBundleManager::RegisterLoadOperation(AssetLoadOperationLists* operation)
{
    if (operation == nullptr)
        return;
    ReadWriteLock::AutoWriteLock lock(m_Lock);
    m_LoadOperations.insert(operation);
    m_LoadOperationCount.store(m_LoadOperations.size(), std::memory_order_release);
}

void AssetBundleManager::UnregisterLoadOperation(AssetLoadOperationLists* operation)
{
    if (operation == nullptr)
        return;
    ReadWriteLock::AutoWriteLock lock(m_Lock);
    m_LoadOperations.erase(operation);
    m_LoadOperationCount.store(m_LoadOperations.size(), std::memory_order_release);
}

void AssetBundleManager::CollectLoadingInstanceIDs(dynamic_array<int32_t>& instanceIDs)
{
    if (m_LoadOperationCount.load(std::memory_order_acquire) == 0)
        return;
    std::set<int32_t, std::less<int32_t>, stl_allocator<int32_t, kMemTempAlloc>> held;
    {
        ReadWriteLock::AutoReadLock lock(m_Lock);
        for (const AssetLoadOperationLists* operation : m_LoadOperations)
        {
            if (!operation->IsDone())
                continue;
            held.insert(operation->GetAssetPreloadList().begin(), operation->GetAssetPreloadList().end());
            held.insert(operation->GetDependencyPreloadList().begin(), operation->GetDependencyPreloadList().end());
        }
    }
    for (int32_t instanceID : held)
        instanceIDs.push_back(instanceID);
}

void AssetBundleManager::FindAssetBundleForScene(const char* sceneNameOrPath, AssetBundle*& bundle,
                                                 EngineString& scenePath)
{
    if (std::strchr(sceneNameOrPath, '/') == nullptr)
    {
        auto found = m_SceneByName.Find(EngineString(sceneNameOrPath));
        if (found == m_SceneByName.end())
            return;
        bundle = found->second;
        const size_t length = std::strlen(sceneNameOrPath);
        for (const auto& entry : bundle->GetContainer())
        {
            const EngineString shortName = ShortName(entry.first);
            if (shortName.size() == length && StrICmp(shortName.c_str(), sceneNameOrPath) == 0)
            {
                scenePath = entry.first;
                break;
            }
        }
        return;
    }

    EngineString path(sceneNameOrPath);
    if (!StartsWithAssetsFolder(sceneNameOrPath) || !EndsWithSceneExtension(sceneNameOrPath))
        path = MakeScenePath(sceneNameOrPath);
    auto found = m_SceneByPath.Find(path);
    if (found == m_SceneByPath.end())
        return;
    scenePath = found->first;
    bundle = found->second;
}

bool AssetBundleManager::GetSceneArchivePath(const char* sceneNameOrPath, EngineString& scenePath,
                                             EngineString& archivePath)
{
    EngineString firstNode;
    {
        ReadWriteLock::AutoReadLock lock(m_Lock);
        AssetBundle* bundle = nullptr;
        FindAssetBundleForScene(sceneNameOrPath, bundle, scenePath);
        if (bundle == nullptr)
            return false;
        const ArchiveStorageReader* storage = bundle->GetArchiveStorage();
        if (storage == nullptr || !storage->IsDirectoryRead() || storage->GetNodes().empty())
            return false;
        firstNode = storage->GetNodes()[0].path;
    }
    archivePath = AppendPathName(GetArchiveMountPath(firstNode),
                                 EngineString("BuildPlayer-") + ShortName(EngineString(sceneNameOrPath)));
    return true;
}

const AssetBundleManager::NamedBundle* AssetBundleManager::FindAssetBundleByName(const char* name) const
{
    auto found = std::lower_bound(m_BundlesByName.begin(), m_BundlesByName.end(), name, NameLess);
    if (found == m_BundlesByName.end() || std::strcmp(found->name.c_str(), name) != 0)
        return nullptr;
    return &*found;
}

void AssetBundleManager::PrepareOperationPreload(int32_t bundleInstanceID, dynamic_array<int32_t>& instanceIDs)
{
    ReadWriteLock::AutoReadLock lock(m_Lock);
    Object* object = nullptr;
    if (bundleInstanceID != 0)
    {
        LockObjectRegistry();
        object = FindObjectInRegistry(bundleInstanceID);
        UnlockObjectRegistry();
    }
    if (object == nullptr || !object->IsDerivedFrom(&TypeOf::AssetBundle))
    {
        WarningString("Asset bundle was already unloaded.");
        return;
    }
    const AssetBundle& bundle = static_cast<const AssetBundle&>(*object);
    DependencyNames dependencies(kMemTempAlloc);
    for (const ConstantString& name : bundle.GetDependencies())
        dependencies.push_back(name.c_str());
    ExpandPreloadList(&bundle, dependencies, instanceIDs, true);
}

const AssetBundle* AssetBundleManager::FindBundleHoldingAsset(const AssetBundle* bundle,
                                                              const DependencyNames& dependencies, int32_t instanceID,
                                                              dynamic_array<int32_t>& run, bool lockHeld)
{
    if (!lockHeld)
        m_Lock.ReadLock();
    const AssetBundle* holder = nullptr;
    if (bundle != nullptr && bundle->AppendPreloadForAsset(instanceID, run))
        holder = bundle;
    for (size_t i = 0; holder == nullptr && i < dependencies.size(); ++i)
    {
        const NamedBundle* named = FindAssetBundleByName(dependencies[i]);
        if (named != nullptr && named->bundle->AppendPreloadForAsset(instanceID, run))
            holder = named->bundle;
    }
    if (!lockHeld)
        m_Lock.ReadUnlock();
    return holder;
}

void AssetBundleManager::CollectDependencyPreload(const AssetBundle* bundle, const DependencyNames& dependencies,
                                                  const dynamic_array<int32_t>& instanceIDs, InstanceIDSet& done,
                                                  bool lockHeld)
{
    dynamic_array<int32_t> run(kMemTempAlloc);
    for (int32_t instanceID : instanceIDs)
    {
        if (!done.insert(instanceID).second || IsLoaded(instanceID))
            continue;
        const AssetBundle* holder = FindBundleHoldingAsset(bundle, dependencies, instanceID, run, lockHeld);
        // A run of the current bundle stays in `run` and is walked with the next bundle found.
        if (holder == nullptr || holder == bundle)
            continue;
        DependencyNames holderDependencies(kMemTempAlloc);
        if (!lockHeld)
            m_Lock.ReadLock();
        for (const ConstantString& name : holder->GetDependencies())
            holderDependencies.push_back(name.c_str());
        if (!lockHeld)
            m_Lock.ReadUnlock();
        CollectDependencyPreload(holder, holderDependencies, run, done, lockHeld);
        run.clear();
    }
}

void AssetBundleManager::ExpandPreloadList(const AssetBundle* bundle, const DependencyNames& dependencies,
                                           dynamic_array<int32_t>& instanceIDs, bool lockHeld)
{
    if (instanceIDs.empty() || dependencies.empty())
        return;

    InstanceIDSet done;
    CollectDependencyPreload(bundle, dependencies, instanceIDs, done, lockHeld);

    dynamic_array<PreloadSortRecord> records(kMemTempAlloc);
    records.reserve(done.size());
    PersistentManager* persistentManager = GetPersistentManagerPtr();
    if (persistentManager != nullptr)
        persistentManager->Lock();
    for (int32_t instanceID : done)
    {
        PreloadSortRecord record{instanceID, -1, 0, 0};
        if (persistentManager != nullptr)
        {
            SerializedObjectIdentifier location;
            if (persistentManager->InstanceIDToSerializedObjectIdentifier(instanceID, location))
            {
                record.fileIndex = location.serializedFileIndex;
                record.localIdentifier = location.localIdentifierInFile;
                if (persistentManager->GetSerializedClassOfInstanceID(instanceID) == &TypeOf::NovaScript)
                    record.scriptFlag = -1;
            }
        }
        records.push_back(record);
    }
    if (persistentManager != nullptr)
        persistentManager->Unlock();

    std::sort(records.begin(), records.end());
    instanceIDs.clear();
    for (const PreloadSortRecord& record : records)
        instanceIDs.push_back(record.instanceID);
}

AssetBundleManager& GetAssetBundleManager()
{
    AssetBundleManager* manager = s_Manager.Get();
    VANTO_ASSERT(manager != nullptr);
    return *manager;
}
