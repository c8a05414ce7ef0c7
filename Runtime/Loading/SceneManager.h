#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"

class VantoScene;

// The loaded scenes, the active one, and the stack of scenes whose objects are being awoken after a
// load (so that roots awoken then join the right scene). Owns its scenes. Main thread only.
class RuntimeSceneManager
{
public:
    RuntimeSceneManager();
    ~RuntimeSceneManager();
    RuntimeSceneManager(const RuntimeSceneManager&) = delete;
    RuntimeSceneManager& operator=(const RuntimeSceneManager&) = delete;

    VantoScene* CreateScene(const char* path);
    // Frees the scene; its roots leave it.
    void UnloadScene(VantoScene* scene);
    void UnloadAllScenes();
    size_t GetSceneCount() const { return m_Scenes.size(); }

    // The active scene, else the last loaded one; null when none is loaded.
    VantoScene* GetActiveScene() const;
    void SetActiveScene(VantoScene* scene) { m_ActiveScene = scene; }

    void PushIntegratingScene(VantoScene& scene) { m_IntegratingScenes.push_back(&scene); }
    void PopIntegratingScene() { m_IntegratingScenes.pop_back(); }
    // The top of the integration stack, null when empty.
    VantoScene* GetIntegratingScene() const
    {
        return m_IntegratingScenes.empty() ? nullptr : m_IntegratingScenes.back();
    }

private:
    dynamic_array<VantoScene*> m_Scenes;
    dynamic_array<VantoScene*> m_IntegratingScenes;
    VantoScene* m_ActiveScene = nullptr;
};

// Exists between the runtime's init and cleanup.
RuntimeSceneManager& GetRuntimeSceneManager();
