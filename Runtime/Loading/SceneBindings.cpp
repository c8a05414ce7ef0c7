// The natives of the scripting API's VantoEngine.SceneManagement.Scene and SceneManager: scene names
// by handle, the active scene, and asynchronous scene loads; and the engine's scene events handed to
// SceneManager's entries.
#include "Runtime/Loading/LoadSceneOperation.h"
#include "Runtime/Loading/Scene.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
ScriptingString* Scene_GetNameInternal(int32_t handle)
{
    dynamic_array<VantoScene*> scenes(kMemSceneManager);
    GetRuntimeSceneManager().GetLoadedScenes(scenes);
    for (const VantoScene* scene : scenes)
        if (scene->GetHandle() == handle)
            return CreateScriptingStringFromCString(scene->GetName());
    return nullptr;
}

const InternalCallEntry kSceneCalls[] = {
    {"GetNameInternal", reinterpret_cast<const void*>(&Scene_GetNameInternal)},
};
const InternalCallRegistrar s_SceneCalls("VantoEngine.SceneManagement.Scene", kSceneCalls);

void SceneManager_GetActiveScene(int32_t* outHandle)
{
    const VantoScene* scene = GetRuntimeSceneManager().GetActiveScene();
    *outHandle = scene != nullptr ? scene->GetHandle() : 0;
}

// The managed AsyncOperation takes over the load's reference.
ScriptingObject* SceneManager_LoadSceneAsyncNameIndexInternal(ICallString sceneName, int32_t sceneBuildIndex,
                                                              bool isAdditive, bool mustCompleteNextFrame)
{
    const EngineString name = sceneName.ToUTF8();
    LoadSceneOperation* operation = GetRuntimeSceneManager().LoadSceneByNameOrIndex(name.c_str(), sceneBuildIndex,
                                                                                    isAdditive, mustCompleteNextFrame);
    if (operation == nullptr)
        return nullptr;
    ScriptingClass* asyncOperationClass = GetCommonScriptingClasses()->asyncOperation;
    ScriptingObject* wrapper = asyncOperationClass != nullptr ? CreateScriptingObject(asyncOperationClass) : nullptr;
    if (wrapper == nullptr)
    {
        operation->Release(); // the load goes on; nobody can wait for it
        return nullptr;
    }
    SetScriptingWrapperPointer(wrapper, static_cast<AsyncOperation*>(operation));
    return wrapper;
}

const InternalCallEntry kSceneManagerCalls[] = {
    {"INTERNAL_CALL_GetActiveScene", reinterpret_cast<const void*>(&SceneManager_GetActiveScene)},
    {"LoadSceneAsyncNameIndexInternal", reinterpret_cast<const void*>(&SceneManager_LoadSceneAsyncNameIndexInternal)},
};
const InternalCallRegistrar s_SceneManagerCalls("VantoEngine.SceneManagement.SceneManager", kSceneManagerCalls);

// The entry, once the engine's assembly is open and has it; null before. A scene crosses as its
// one-field record (the handle), a mode as its 32-bit value.
const ScriptingMethod* SceneManagerEntry(ScriptingMethod CommonScriptingClasses::*entry)
{
    if (!scriptrt::IsInitialized() || GetEngineScriptingImage() == nullptr)
        return nullptr;
    const CommonScriptingClasses* common = GetCommonScriptingClasses();
    return common != nullptr && !(common->*entry).IsNull() ? &(common->*entry) : nullptr;
}

// What a listener throws is logged by the invocation and goes no further into the engine.
void SceneEntrySceneLoaded(int32_t sceneHandle, int32_t mode)
{
    const ScriptingMethod* entry = SceneManagerEntry(&CommonScriptingClasses::sceneManagerInternalSceneLoaded);
    if (entry == nullptr)
        return;
    ScriptingInvocation invocation(*entry);
    invocation.arguments.AddStruct(&sceneHandle);
    invocation.arguments.AddEnum(mode);
    ScriptingObject* exception = nullptr;
    invocation.Invoke(&exception);
}

void SceneEntrySceneUnloaded(int32_t sceneHandle)
{
    const ScriptingMethod* entry = SceneManagerEntry(&CommonScriptingClasses::sceneManagerInternalSceneUnloaded);
    if (entry == nullptr)
        return;
    ScriptingInvocation invocation(*entry);
    invocation.arguments.AddStruct(&sceneHandle);
    ScriptingObject* exception = nullptr;
    invocation.Invoke(&exception);
}

void SceneEntryActiveSceneChanged(int32_t previousHandle, int32_t newHandle)
{
    const ScriptingMethod* entry = SceneManagerEntry(&CommonScriptingClasses::sceneManagerInternalActiveSceneChanged);
    if (entry == nullptr)
        return;
    ScriptingInvocation invocation(*entry);
    invocation.arguments.AddStruct(&previousHandle);
    invocation.arguments.AddStruct(&newHandle);
    ScriptingObject* exception = nullptr;
    invocation.Invoke(&exception);
}

// The player's scene manager hands its events to managed code from start-up on.
struct SceneEntryHooksInstaller
{
    SceneEntryHooksInstaller()
    {
        SceneManagerScriptingHooks hooks;
        hooks.sceneLoaded = &SceneEntrySceneLoaded;
        hooks.sceneUnloaded = &SceneEntrySceneUnloaded;
        hooks.activeSceneChanged = &SceneEntryActiveSceneChanged;
        SetSceneManagerScriptingHooks(hooks);
    }
};
const SceneEntryHooksInstaller s_SceneEntryHooks;
} // namespace
