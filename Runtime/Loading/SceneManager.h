#pragma once

#include <cstdint>

#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/Hash128.h"

class AwakeFromLoadQueue;
class LoadSceneOperation;
class Object;
class VantoScene;

// How a scene load treats the scenes already loaded.
enum LoadSceneMode : int32_t
{
    kLoadSceneSingle = 0,     // replaces every loaded scene, keeping the surviving objects
    kLoadSceneAdditive = 1,   // adds to them; the active scene stays
    kLoadSceneFirstScene = 2, // the first scene at start-up: replaces, without "OnLevelWasLoaded"
};

// The engine's scene events. Main thread only; each list holds at most CallbackArray's capacity.
struct SceneCallbacks
{
    // (scene handle, the scene's awake queue, mode): before and after the scene's objects awake.
    CallbackArray<int32_t, const AwakeFromLoadQueue&, int32_t> sceneAwake;
    CallbackArray<int32_t, const AwakeFromLoadQueue&, int32_t> sceneLoaded;
    CallbackArray<int32_t> sceneUnloaded;
    // (previous handle or 0, new handle)
    CallbackArray<int32_t, int32_t> activeSceneChanged;
    // After a replacing load, whatever its mode.
    CallbackArray<> levelLoaded;
    // (perform, integrate, time-sliced, total milliseconds; the operation's debug name)
    CallbackArray<const float*, const char*> sceneLoadTimings;
};
SceneCallbacks& GetSceneCallbacks();

// How scene events reach managed code: the scripting layer fills these (any may stay null).
struct SceneManagerScriptingHooks
{
    void (*sceneLoaded)(int32_t sceneHandle, int32_t mode) = nullptr;
    void (*sceneUnloaded)(int32_t sceneHandle) = nullptr;
    void (*activeSceneChanged)(int32_t previousHandle, int32_t newHandle) = nullptr;
};
void SetSceneManagerScriptingHooks(const SceneManagerScriptingHooks& hooks);

// The scenes, the scenes still loading, the active one, the stack of scenes whose objects are being
// awoken after a load (so that roots awoken then join the right scene), and the objects that survive
// scene changes. Holds one reference to each scene of its lists. Main thread only.
class RuntimeSceneManager
{
public:
    RuntimeSceneManager();
    virtual ~RuntimeSceneManager();
    RuntimeSceneManager(const RuntimeSceneManager&) = delete;
    RuntimeSceneManager& operator=(const RuntimeSceneManager&) = delete;

    virtual VantoScene* GetSceneByHandle(int32_t handle) const;
    // Moves the source's roots into the destination, then unloads the source.
    virtual void MergeScenes(VantoScene& source, VantoScene& destination);

    // A loaded scene outside the build settings, appended to the scenes.
    VantoScene* CreateScene(const char* path);
    // The empty start-up scene: no path, build index -1, four new level managers, loaded.
    VantoScene* CreateEmptyScene();
    // Before the first scene loads: an empty start-up scene (made only when no scene exists) becomes the
    // active one, so that objects made before the load have a scene.
    void PrepareFirstSceneLoad();
    // Removes the scene without any check or event and drops it; its roots leave it.
    void UnloadScene(VantoScene* scene);
    // Unloads a scene as scripts ask: refused (with a warning) for the last loaded scene and for
    // scenes that are loading or unloading; true when the scene was removed.
    bool UnloadSceneChecked(VantoScene& scene);
    void UnloadAllScenes();
    // Player shutdown: every scene still loading is dropped.
    void UnloadAllLoadingScenes();
    // The scene objects are gone: every loaded scene is reported unloaded, loses its level managers and
    // roots and is dropped; loading scenes stay; no scene is active.
    void UnloadLoadedScenes();
    size_t GetSceneCount() const { return m_Scenes.size(); }
    VantoScene* GetSceneAt(size_t index) const { return m_Scenes[index]; }
    size_t GetLoadingSceneCount() const { return m_LoadingScenes.size(); }
    // Every scene whose load state is not 0, in list order, appended.
    void GetLoadedScenes(dynamic_array<VantoScene*>& scenes) const;

    // The active scene, else the top of the integrating stack, else null. New roots join it.
    VantoScene* GetActiveScene() const;
    // False unless the scene is loaded and not active already; installs its level managers and runs
    // the active-scene-changed callbacks. Null makes no scene active.
    bool SetActiveScene(VantoScene* scene);

    // Queues the load; the caller owns one reference to the operation.
    LoadSceneOperation* LoadSceneAsync(const char* scenePath, const char* levelFile, const char* sharedAssetsPath,
                                       const Hash128& identifier, int32_t buildIndex, LoadSceneMode mode,
                                       bool mustCompleteNextFrame);
    // Loads and waits for every queued operation; returns the scene.
    VantoScene* LoadScene(const char* scenePath, const char* levelFile, const char* sharedAssetsPath,
                          const Hash128& identifier, int32_t buildIndex, LoadSceneMode mode);
    // By build index (not -1) or by name, out of a loaded asset bundle or the build settings. Null,
    // after logging why, when the scene cannot be resolved.
    LoadSceneOperation* LoadSceneByNameOrIndex(const char* name, int32_t buildIndex, bool additive,
                                               bool mustCompleteNextFrame);

    // The game object (of the object, or of the component) survives scene changes. False, with a
    // warning, unless it is a root.
    bool DontDestroyOnLoad(Object& object);
    const dynamic_array<int32_t>& GetDontDestroyOnLoadObjects() const { return m_DontDestroyOnLoad; }
    // The first scene starts with no surviving object from earlier loads; the list's memory goes too.
    void ClearDontDestroyOnLoadObjects() { m_DontDestroyOnLoad.clear_dealloc(); }

    void PushIntegratingScene(VantoScene& scene) { m_IntegratingScenes.push_back(&scene); }
    void PopIntegratingScene() { m_IntegratingScenes.pop_back(); }
    // The top of the integration stack, null when empty.
    VantoScene* GetIntegratingScene() const
    {
        return m_IntegratingScenes.empty() ? nullptr : m_IntegratingScenes.back();
    }

    // The main-thread end of a scene load, by mode; called by the load operation.
    void IntegrateLoadedScene(VantoScene& scene, AwakeFromLoadQueue& queue, LoadSceneMode mode);
    // Level managers from the queue (or made), then the queue's objects awoken between the callbacks.
    void AwakeScene(VantoScene& scene, AwakeFromLoadQueue& queue, LoadSceneMode mode);
    // The scene's four level managers: the first of each class in the queue's first group, else new.
    static void CreateLevelManagers(VantoScene& scene, AwakeFromLoadQueue& queue);

private:
    friend class LoadSceneOperation;

    void ReplaceScenes(VantoScene& scene, AwakeFromLoadQueue& queue, LoadSceneMode mode);
    void RemoveFromLists(VantoScene& scene);
    void InstallLevelManagers(const VantoScene& scene);
    bool ResolveScene(const char* name, int32_t buildIndex, EngineString& scenePath, EngineString& levelFile,
                      EngineString& sharedAssetsPath, int32_t& resolvedBuildIndex) const;

    dynamic_array<VantoScene*> m_Scenes;
    dynamic_array<VantoScene*> m_LoadingScenes;
    VantoScene* m_ActiveScene = nullptr;
    dynamic_array<VantoScene*> m_IntegratingScenes;
    dynamic_array<int32_t> m_DontDestroyOnLoad;
};

// Exists between the runtime's init and cleanup.
RuntimeSceneManager& GetRuntimeSceneManager();
