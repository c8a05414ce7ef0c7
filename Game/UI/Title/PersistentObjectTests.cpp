// The persistent object keeps its root object across scene loads, and only a root: on a child it is
// refused. The loading screen the menu builder makes is kept by it.

#include <gtest/gtest.h>

#include <algorithm>

#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Title/LoadingScreen.h"
#include "Game/UI/Title/MenuBuilder.h"
#include "Game/UI/Title/PersistentObject.h"
#include "Runtime/Loading/SceneManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace persistentobjecttests
{
// Looks for the object's instance ID in the scene manager's list of kept objects. No scene is
// loaded in these tests: being on the list stands for surviving a load.
bool Survives(VantoEngine::GameObject* object)
{
    const auto& survivors = GetRuntimeSceneManager().GetDontDestroyOnLoadObjects();
    return std::find(survivors.begin(), survivors.end(), object->GetInstanceID()) != survivors.end();
}

class PersistentObjectTest : public screentestsupport::ScreenTest
{
};

TEST_F(PersistentObjectTest, ARootIsKeptAcrossSceneLoadsAndAChildIsRefused)
{
    VantoEngine::GameObject* root = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Kept")));
    VantoEngine::GameObject* plain = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Plain")));
    VantoEngine::GameObject* child = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Child")));
    // With a parent the object is no longer a root, which is what makes the later call refuse it.
    // The false keeps its local transform instead of its world position.
    child->get_transform()->SetParent(plain->get_transform(), false);
    // Awake runs inside AddComponent on an active object, so the mark can be checked straight
    // away.
    root->AddComponent<Game::PersistentObject>();
    EXPECT_TRUE(Survives(root));
    EXPECT_FALSE(Survives(plain));

    // Created before the component is added, because the refusal happens during that call.
    LogCapture quiet;
    child->AddComponent<Game::PersistentObject>();
    EXPECT_FALSE(Survives(child)) << "only a root can be kept";
}

TEST_F(PersistentObjectTest, TheBuiltLoadingScreenIsKeptByIt)
{
    // The test adds no component itself: both checks depend on the builder having done so.
    Game::LoadingScreen* loading = Game::Authoring::MenuBuilder::BuildLoadingScreen(nullptr);
    VantoEngine::GameObject* made = Keep(loading->get_gameObject());
    EXPECT_NE(nullptr, made->GetComponent<Game::PersistentObject>());
    EXPECT_TRUE(Survives(made));
}
} // namespace persistentobjecttests
