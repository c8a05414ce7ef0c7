#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Objects/ListNode.h"

class Object;
class Transform;

// One scene: where it was loaded from, its load state, its four level managers and its list of root
// transforms. A transform is in at most one root list, through its scene-root node. Shared by
// reference count between the scene manager's lists and the load operation; changed on the main
// thread only.
class VantoScene final : public ThreadSharedObject
{
public:
    enum LoadState : int32_t
    {
        kNotLoaded = 0,
        kLoading = 1,
        kLoaded = 2,
        kUnloading = 3,
    };
    // Manager-table slots 24 to 27: occlusion culling, render, lightmap and navigation mesh settings.
    static constexpr int kFirstLevelManagerSlot = 24;
    static constexpr int kLevelManagerCount = 4;

    // A scene outside the build settings, already loaded; its handle is new.
    explicit VantoScene(const char* path);
    VantoScene(const char* path, const char* sharedAssetsPath, const Hash128& identifier, int32_t buildIndex);
    VantoScene(const VantoScene&) = delete;
    VantoScene& operator=(const VantoScene&) = delete;

    // Unique and negative; the scripting scene value carries it.
    int32_t GetHandle() const { return m_Handle; }
    const char* GetPath() const { return m_Path.c_str(); }
    // The last path component without its extension.
    const char* GetName() const { return m_Name.c_str(); }
    const char* GetSharedAssetsPath() const { return m_SharedAssetsPath.c_str(); }
    const Hash128& GetIdentifier() const { return m_Identifier; }
    // -1 when the scene is not in the build settings.
    int32_t GetBuildIndex() const { return m_BuildIndex; }
    LoadState GetLoadState() const { return m_LoadState; }
    void SetLoadState(LoadState state) { m_LoadState = state; }

    // Slot 24 to 27; 0 when absent.
    int32_t GetLevelManagerID(int slot) const { return m_LevelManagers[slot - kFirstLevelManagerSlot]; }
    void SetLevelManagerID(int slot, int32_t instanceID)
    {
        m_LevelManagers[slot - kFirstLevelManagerSlot] = instanceID;
    }
    // The manager of the slot, loaded when not in memory; null when absent.
    Object* GetLevelManager(int slot) const;
    void ClearLevelManagers();

    // Links the transform at the front and sets its scene; a transform already in a root list is left alone.
    void AddRootTransform(Transform& transform);
    // Unlinks the transform from whatever root list holds it and clears its scene. The flag has no effect.
    static void RemoveRootTransform(Transform& transform, bool flag);
    // Unlinks every root; each one's scene is cleared.
    void RemoveAllRootTransforms();

    List<Transform>& GetRoots() { return m_Roots; }
    size_t GetRootCount() const { return m_Roots.size_slow(); }

private:
    // Only Release destroys.
    ~VantoScene() override;

    int32_t m_Handle;
    EngineString m_Path;
    EngineString m_Name;
    EngineString m_SharedAssetsPath;
    Hash128 m_Identifier;
    int32_t m_BuildIndex;
    LoadState m_LoadState;
    int32_t m_LevelManagers[kLevelManagerCount] = {};
    List<Transform> m_Roots;
};
