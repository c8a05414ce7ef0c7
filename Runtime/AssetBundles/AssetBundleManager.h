#pragma once

#include <atomic>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "Runtime/Core/Containers/DenseHashTable.h"
#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Strings/ConstantString.h"
#include "Runtime/Core/Threads/ReadWriteLock.h"

class AssetBundle;

// What the manager reads of a live asset-load operation: whether it is done and the two lists of
// objects it preloads. The operation registers itself for its whole life.
class AssetLoadOperationLists
{
public:
    virtual bool IsDone() const = 0;
    virtual const dynamic_array<int32_t>& GetAssetPreloadList() const = 0;
    virtual const dynamic_array<int32_t>& GetDependencyPreloadList() const = 0;

protected:
    ~AssetLoadOperationLists() = default;
};

// The registry of loaded asset bundles: asset bundles by name, scene bundles by the paths and short
// names of their scenes, and the live asset-load operations. The main thread registers; the loading
// thread asks. Every access goes through one reader-writer lock, taken before the object registry's
// and the persistence manager's locks, never after them. The lock is not recursive.
class AssetBundleManager
{
public:
    struct NamedBundle
    {
        ConstantString name;
        AssetBundle* bundle;
    };
    using DependencyNames = dynamic_array<const char*>;

    AssetBundleManager();
    ~AssetBundleManager();
    AssetBundleManager(const AssetBundleManager&) = delete;
    AssetBundleManager& operator=(const AssetBundleManager&) = delete;

    // A bundle registered under a name that is present replaces the older one without a message.
    void RegisterAssetBundle(AssetBundle* bundle);
    // A scene path of a scene bundle that the scene maps cannot hold (it, or its short name, is
    // empty or the maps' deleted-slot text); null when every one fits. Such a bundle is damaged.
    static const EngineString* FindUnusableScenePath(const AssetBundle& bundle);
    void UnregisterAssetBundle(AssetBundle* bundle);
    void RegisterLoadOperation(AssetLoadOperationLists* operation);
    void UnregisterLoadOperation(AssetLoadOperationLists* operation);

    // The preload lists of finished operations, each identifier once, ascending, appended.
    void CollectLoadingInstanceIDs(dynamic_array<int32_t>& instanceIDs);
    // Where the scene's level file lies inside the archive of the bundle that holds it.
    [[nodiscard]] bool GetSceneArchivePath(const char* sceneNameOrPath, EngineString& scenePath,
                                           EngineString& archivePath);
    // The caller holds the lock. `bundle` stays null when no loaded bundle holds the scene.
    void FindAssetBundleForScene(const char* sceneNameOrPath, AssetBundle*& bundle, EngineString& scenePath);
    // Expands an asset load's preload list with the bundle's dependencies; a bundle that is gone leaves
    // the list as it is, with a warning.
    void PrepareOperationPreload(int32_t bundleInstanceID, dynamic_array<int32_t>& instanceIDs);
    // Rewrites the list as the objects to load, in load order (scripts first, then by file and position
    // in it), with what the named bundles' runs of its assets need; without dependencies the list stays.
    void ExpandPreloadList(const AssetBundle* bundle, const DependencyNames& dependencies,
                           dynamic_array<int32_t>& instanceIDs, bool lockHeld);
    // The caller holds the lock; null when no asset bundle has the name (exact bytes).
    const NamedBundle* FindAssetBundleByName(const char* name) const;

    ReadWriteLock& GetLock() { return m_Lock; }

private:
    struct StringHash
    {
        size_t operator()(const EngineString& key) const noexcept;
    };
    using BundleByString = DenseHashTable<EngineString, AssetBundle*, StringHash>;
    using InstanceIDSet =
        std::unordered_set<int32_t, std::hash<int32_t>, std::equal_to<int32_t>, stl_allocator<int32_t, kMemManager>>;

    void CollectDependencyPreload(const AssetBundle* bundle, const DependencyNames& dependencies,
                                  const dynamic_array<int32_t>& instanceIDs, InstanceIDSet& done, bool lockHeld);
    const AssetBundle* FindBundleHoldingAsset(const AssetBundle* bundle, const DependencyNames& dependencies,
                                              int32_t instanceID, dynamic_array<int32_t>& run, bool lockHeld);

    std::vector<NamedBundle, stl_allocator<NamedBundle, kMemManager>> m_BundlesByName; // strcmp order
    std::unordered_set<AssetLoadOperationLists*, std::hash<AssetLoadOperationLists*>,
                       std::equal_to<AssetLoadOperationLists*>, stl_allocator<AssetLoadOperationLists*, kMemManager>>
        m_LoadOperations;
    std::atomic<size_t> m_LoadOperationCount{0};
    BundleByString m_SceneByPath;
    BundleByString m_SceneByName;
    ReadWriteLock m_Lock;
};

// Exists between the runtime's init and cleanup.
AssetBundleManager& GetAssetBundleManager();
