// A tweened list window starts with an empty list of its own, made directly or copied.

#include <gtest/gtest.h>

#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/TweenedListWindow.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace tweenedlistwindowtests
{
using VantoEngine::GameObject;

class TweenedListWindowTest : public screentestsupport::ScreenTest
{
};

TEST_F(TweenedListWindowTest, AWindowMadeOrCopiedHoldsAListOfItsOwn)
{
    Session();
    GameObject* holder = Keep(GameObject::New(scriptrt::StringNew("List window")));
    auto* window = holder->AddComponent<Game::TweenedListWindow>();
    ASSERT_NE(nullptr, window->entries);
    EXPECT_EQ(0, window->entries->Count());

    auto* copy = VantoEngine::Object::Instantiate<Game::TweenedListWindow>(window);
    Keep(copy->get_gameObject());
    ASSERT_NE(nullptr, copy->entries);
    EXPECT_NE(window->entries, copy->entries);
    EXPECT_EQ(0, copy->entries->Count());
}
} // namespace tweenedlistwindowtests
