// The natives of the scripting API's VantoEngine.SceneManagement.Scene and SceneManager: scene names
// by handle, the active scene, and asynchronous scene loads.
#include "Runtime/Loading/LoadSceneOperation.h"
#include "Runtime/Loading/Scene.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NativeBindings.h"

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
} // namespace
