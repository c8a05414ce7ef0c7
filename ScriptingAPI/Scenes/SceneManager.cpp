#include "ScriptingAPI/Scenes/SceneManager.h"

#include <atomic>

#include "ScriptingAPI/Binding/InternalCall.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine::SceneManagement
{
namespace
{
const Binding::InternalCall<scriptrt::String*(int32_t)>
    s_SceneGetNameInternal("VantoEngine.SceneManagement.Scene::GetNameInternal(System.Int32)");
const Binding::InternalCall<void(Scene*)> s_SceneManagerGetActiveScene(
    "VantoEngine.SceneManagement.SceneManager::INTERNAL_CALL_GetActiveScene(VantoEngine.SceneManagement.Scene&)");
const Binding::InternalCall<AsyncOperation*(scriptrt::String*, int32_t, bool, bool)>
    s_SceneManagerLoadSceneAsyncNameIndexInternal("VantoEngine.SceneManagement.SceneManager::"
                                                  "LoadSceneAsyncNameIndexInternal(System.String,System.Int32,"
                                                  "System.Boolean,System.Boolean)");

constexpr int32_t kSceneManagerNoBuildIndex = -1;

bool SceneManagerIsAdditive(LoadSceneMode mode)
{
    return mode == LoadSceneMode::Additive;
}

template <class Action> void SceneManagerCombine(Action** field, Action* value)
{
    scriptrt::DelegateSlotCombine(reinterpret_cast<scriptrt::Delegate**>(field), value);
}

template <class Action> void SceneManagerRemove(Action** field, Action* value)
{
    scriptrt::DelegateSlotRemove(reinterpret_cast<scriptrt::Delegate**>(field), value);
}

// One read of the field: a listener that unsubscribes during the call changes the next one only.
template <class Action, class... A> void SceneManagerRaise(Action** field, A... arguments)
{
    Action* listeners = std::atomic_ref<Action*>(*field).load(std::memory_order_acquire);
    if (listeners != nullptr)
        scriptrt::DelegateCall(listeners, arguments...);
}
} // namespace

scriptrt::String* Scene::get_name()
{
    return GetNameInternal(m_Handle);
}

bool Scene::Equals(scriptrt::ManagedObject* other)
{
    if (other == nullptr || scriptrt::ObjectGetClass(other) != StaticClass())
        return false;
    return static_cast<const Scene*>(scriptrt::ObjectUnbox(other))->m_Handle == m_Handle;
}

scriptrt::String* Scene::GetNameInternal(int32_t sceneHandle)
{
    return s_SceneGetNameInternal(sceneHandle);
}

SceneLoadedAction* SceneManager::sceneLoaded = nullptr;
SceneUnloadedAction* SceneManager::sceneUnloaded = nullptr;
ActiveSceneChangedAction* SceneManager::activeSceneChanged = nullptr;

Scene SceneManager::GetActiveScene()
{
    Scene scene{};
    s_SceneManagerGetActiveScene(&scene);
    return scene;
}

void SceneManager::LoadScene(scriptrt::String* sceneName)
{
    LoadScene(sceneName, LoadSceneMode::Single);
}

void SceneManager::LoadScene(scriptrt::String* sceneName, LoadSceneMode mode)
{
    LoadSceneAsyncNameIndexInternal(sceneName, kSceneManagerNoBuildIndex, SceneManagerIsAdditive(mode), true);
}

void SceneManager::LoadScene(int32_t sceneBuildIndex)
{
    LoadScene(sceneBuildIndex, LoadSceneMode::Single);
}

void SceneManager::LoadScene(int32_t sceneBuildIndex, LoadSceneMode mode)
{
    LoadSceneAsyncNameIndexInternal(nullptr, sceneBuildIndex, SceneManagerIsAdditive(mode), true);
}

AsyncOperation* SceneManager::LoadSceneAsync(scriptrt::String* sceneName)
{
    return LoadSceneAsync(sceneName, LoadSceneMode::Single);
}

AsyncOperation* SceneManager::LoadSceneAsync(scriptrt::String* sceneName, LoadSceneMode mode)
{
    return LoadSceneAsyncNameIndexInternal(sceneName, kSceneManagerNoBuildIndex, SceneManagerIsAdditive(mode), false);
}

AsyncOperation* SceneManager::LoadSceneAsync(int32_t sceneBuildIndex)
{
    return LoadSceneAsync(sceneBuildIndex, LoadSceneMode::Single);
}

AsyncOperation* SceneManager::LoadSceneAsync(int32_t sceneBuildIndex, LoadSceneMode mode)
{
    return LoadSceneAsyncNameIndexInternal(nullptr, sceneBuildIndex, SceneManagerIsAdditive(mode), false);
}

AsyncOperation* SceneManager::LoadSceneAsyncNameIndexInternal(scriptrt::String* sceneName, int32_t sceneBuildIndex,
                                                              bool isAdditive, bool mustCompleteNextFrame)
{
    return s_SceneManagerLoadSceneAsyncNameIndexInternal(sceneName, sceneBuildIndex, isAdditive, mustCompleteNextFrame);
}

void SceneManager::add_sceneLoaded(SceneLoadedAction* value)
{
    SceneManagerCombine(&sceneLoaded, value);
}

void SceneManager::remove_sceneLoaded(SceneLoadedAction* value)
{
    SceneManagerRemove(&sceneLoaded, value);
}

void SceneManager::add_sceneUnloaded(SceneUnloadedAction* value)
{
    SceneManagerCombine(&sceneUnloaded, value);
}

void SceneManager::remove_sceneUnloaded(SceneUnloadedAction* value)
{
    SceneManagerRemove(&sceneUnloaded, value);
}

void SceneManager::add_activeSceneChanged(ActiveSceneChangedAction* value)
{
    SceneManagerCombine(&activeSceneChanged, value);
}

void SceneManager::remove_activeSceneChanged(ActiveSceneChangedAction* value)
{
    SceneManagerRemove(&activeSceneChanged, value);
}

void SceneManager::Internal_SceneLoaded(Scene scene, LoadSceneMode mode)
{
    SceneManagerRaise(&sceneLoaded, scene, mode);
}

void SceneManager::Internal_SceneUnloaded(Scene scene)
{
    SceneManagerRaise(&sceneUnloaded, scene);
}

void SceneManager::Internal_ActiveSceneChanged(Scene previousActiveScene, Scene newActiveScene)
{
    SceneManagerRaise(&activeSceneChanged, previousActiveScene, newActiveScene);
}

SCRIPTRT_VALUE_TYPE(Scene, "VantoEngine.dll", "VantoEngine.SceneManagement", "Scene")
{
    c.AddField("m_Handle", &Scene::m_Handle, scriptrt::kFieldPrivate);
    c.AddMethod<&Scene::get_name>("get_name");
    c.AddMethod<&Scene::get_handle>("get_handle");
    c.AddMethod<&Scene::Equals>("Equals", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Scene::GetHashCode>("GetHashCode", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}

SCRIPTRT_CLASS(SceneManager, "VantoEngine.dll", "VantoEngine.SceneManagement", "SceneManager", scriptrt::ManagedObject)
{
    using Self = SceneManager;
    c.Sealed();
    c.AddStaticField("sceneLoaded", &Self::sceneLoaded, scriptrt::kFieldPrivate);
    c.AddStaticField("sceneUnloaded", &Self::sceneUnloaded, scriptrt::kFieldPrivate);
    c.AddStaticField("activeSceneChanged", &Self::activeSceneChanged, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::GetActiveScene>("GetActiveScene");
    c.AddMethod<static_cast<void (*)(scriptrt::String*)>(&Self::LoadScene)>("LoadScene");
    c.AddMethod<static_cast<void (*)(scriptrt::String*, LoadSceneMode)>(&Self::LoadScene)>("LoadScene");
    c.AddMethod<static_cast<void (*)(int32_t)>(&Self::LoadScene)>("LoadScene");
    c.AddMethod<static_cast<void (*)(int32_t, LoadSceneMode)>(&Self::LoadScene)>("LoadScene");
    c.AddMethod<static_cast<AsyncOperation* (*)(scriptrt::String*)>(&Self::LoadSceneAsync)>("LoadSceneAsync");
    c.AddMethod<static_cast<AsyncOperation* (*)(scriptrt::String*, LoadSceneMode)>(&Self::LoadSceneAsync)>(
        "LoadSceneAsync");
    c.AddMethod<static_cast<AsyncOperation* (*)(int32_t)>(&Self::LoadSceneAsync)>("LoadSceneAsync");
    c.AddMethod<static_cast<AsyncOperation* (*)(int32_t, LoadSceneMode)>(&Self::LoadSceneAsync)>("LoadSceneAsync");
    c.AddMethod<&Self::add_sceneLoaded>("add_sceneLoaded");
    c.AddMethod<&Self::remove_sceneLoaded>("remove_sceneLoaded");
    c.AddMethod<&Self::add_sceneUnloaded>("add_sceneUnloaded");
    c.AddMethod<&Self::remove_sceneUnloaded>("remove_sceneUnloaded");
    c.AddMethod<&Self::add_activeSceneChanged>("add_activeSceneChanged");
    c.AddMethod<&Self::remove_activeSceneChanged>("remove_activeSceneChanged");
    c.AddMethod<&Self::Internal_SceneLoaded>("Internal_SceneLoaded");
    c.AddMethod<&Self::Internal_SceneUnloaded>("Internal_SceneUnloaded");
    c.AddMethod<&Self::Internal_ActiveSceneChanged>("Internal_ActiveSceneChanged");
}
} // namespace VantoEngine::SceneManagement

SCRIPTRT_ENUM(VantoEngine::SceneManagement::LoadSceneMode, LoadSceneMode, "VantoEngine.dll",
              "VantoEngine.SceneManagement", "LoadSceneMode")
{
    c.EnumValue("Single", 0);
    c.EnumValue("Additive", 1);
}
