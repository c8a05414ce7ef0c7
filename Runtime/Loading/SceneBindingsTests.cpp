/*
 * Calls the scene natives as managed code would, looked up by name, and compares their answers
 * with the scene manager's state as one scene is created, made active and unloaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Loading/Scene.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
// The cast checks nothing, so the function type given must match the native's real signature.
template <class Function> Function SceneNative(const char* name)
{
    return reinterpret_cast<Function>(scriptrt::ResolveInternalCall(name));
}

// The managed name of the loaded scene with that handle; "<null>" for none.
std::string SceneNameOf(int32_t handle)
{
    ScriptingString* name =
        SceneNative<ScriptingString* (*)(int32_t)>("VantoEngine.SceneManagement.Scene::GetNameInternal")(handle);
    return name != nullptr ? std::string(ScriptingStringToUTF8(name).c_str()) : "<null>";
}

int32_t ActiveSceneHandle()
{
    // Starts at -1 so that a native that wrote nothing is told apart from 0, its answer for no
    // active scene.
    int32_t handle = -1;
    SceneNative<void (*)(int32_t*)>("VantoEngine.SceneManagement.SceneManager::INTERNAL_CALL_GetActiveScene")(&handle);
    return handle;
}

TEST(SceneBindings, NamesAndTheActiveSceneFollowTheLoadedScenes)
{
    EnsureGameObjectClassesInitialized();
    scriptrt::Initialize();
    // The natives must be registered before any of the lookups below.
    RegisterAllInternalCalls();
    RuntimeSceneManager& manager = GetRuntimeSceneManager();
    VantoScene* previousActive = manager.GetActiveScene();

    VantoScene* scene = manager.CreateScene("Assets/Scenes/Menu.vanto");
    ASSERT_NE(scene, nullptr);
    // Copied out, as the scene pointer must not be used after UnloadScene.
    const int32_t handle = scene->GetHandle();
    EXPECT_NE(handle, 0);
    EXPECT_EQ(SceneNameOf(handle), scene->GetName());
    EXPECT_EQ(SceneNameOf(0), "<null>");

    ASSERT_TRUE(manager.SetActiveScene(scene));
    EXPECT_EQ(ActiveSceneHandle(), handle);

    manager.SetActiveScene(nullptr);
    EXPECT_EQ(ActiveSceneHandle(), 0);
    manager.UnloadScene(scene);
    EXPECT_EQ(SceneNameOf(handle), "<null>");
    // Gives later tests back the active scene they started with.
    if (previousActive != nullptr)
        manager.SetActiveScene(previousActive);
}
} // namespace
