#pragma once

// VantoEngine.SceneManagement: `Scene` names one loaded scene by the handle the native scene manager
// gave it; `SceneManager` loads scenes by name or build index, now or in the background, tells the
// active scene, and carries the events the engine raises when scenes are loaded, unloaded or activated.

#include <cstdint>

#include "ScriptingAPI/Events/EventCall.h"
#include "ScriptingAPI/Scenes/AsyncOperation.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine::SceneManagement
{
struct Scene
{
    SCRIPTRT_MANAGED_CLASS(Scene)

    int32_t m_Handle = 0;

    int32_t get_handle() const { return m_Handle; }
    scriptrt::String* get_name();
    // False for null and for anything that is no boxed Scene; else whether the handles are equal.
    bool Equals(scriptrt::ManagedObject* other);
    int32_t GetHashCode() { return m_Handle; }

    static scriptrt::String* GetNameInternal(int32_t sceneHandle);
};
static_assert(sizeof(Scene) == 4);

// Any value other than Additive loads as Single.
enum class LoadSceneMode : int32_t
{
    Single = 0,
    Additive = 1,
};

using SceneLoadedAction = EventAction<Scene, LoadSceneMode>;
using SceneUnloadedAction = EventAction<Scene>;
using ActiveSceneChangedAction = EventAction<Scene, Scene>;

class SceneManager final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SceneManager)
public:
    static Scene GetActiveScene();

    // Loads during the next frame, which waits for it; a scene that cannot load is logged by the engine.
    static void LoadScene(scriptrt::String* sceneName);
    static void LoadScene(scriptrt::String* sceneName, LoadSceneMode mode);
    static void LoadScene(int32_t sceneBuildIndex);
    static void LoadScene(int32_t sceneBuildIndex, LoadSceneMode mode);
    // Loads in the background; null when the engine starts no load.
    static AsyncOperation* LoadSceneAsync(scriptrt::String* sceneName);
    static AsyncOperation* LoadSceneAsync(scriptrt::String* sceneName, LoadSceneMode mode);
    static AsyncOperation* LoadSceneAsync(int32_t sceneBuildIndex);
    static AsyncOperation* LoadSceneAsync(int32_t sceneBuildIndex, LoadSceneMode mode);
    // A null name loads by build index.
    static AsyncOperation* LoadSceneAsyncNameIndexInternal(scriptrt::String* sceneName, int32_t sceneBuildIndex,
                                                           bool isAdditive, bool mustCompleteNextFrame);

    // Safe from any thread: compare-and-exchange retries, no lock.
    static void add_sceneLoaded(SceneLoadedAction* value);
    static void remove_sceneLoaded(SceneLoadedAction* value);
    static void add_sceneUnloaded(SceneUnloadedAction* value);
    static void remove_sceneUnloaded(SceneUnloadedAction* value);
    static void add_activeSceneChanged(ActiveSceneChangedAction* value);
    static void remove_activeSceneChanged(ActiveSceneChangedAction* value);

    // Called by the engine on the main thread; each reads its field once and invokes it when set.
    static void Internal_SceneLoaded(Scene scene, LoadSceneMode mode);
    static void Internal_SceneUnloaded(Scene scene);
    static void Internal_ActiveSceneChanged(Scene previousActiveScene, Scene newActiveScene);

    // Null while nobody listens; never cleared by a load.
    static SceneLoadedAction* sceneLoaded;
    static SceneUnloadedAction* sceneUnloaded;
    static ActiveSceneChangedAction* activeSceneChanged;
};
} // namespace VantoEngine::SceneManagement

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::SceneManagement::LoadSceneMode)
