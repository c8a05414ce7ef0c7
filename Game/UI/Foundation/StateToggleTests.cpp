// The state toggle: exactly one of its two objects shows, and setting the state it already has leaves both
// as they are rather than flipping them.

#include <gtest/gtest.h>

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/StateToggle.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace statetoggletests
{
class StateToggleTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        VantoEngine::GameObject* canvas = ScreenCanvas();
        m_Toggle = canvas->AddComponent<Game::StateToggle>();
        m_Toggle->onObject = Game::Authoring::RectObject("On", canvas->get_transform());
        m_Toggle->offObject = Game::Authoring::RectObject("Off", canvas->get_transform());
    }

    Game::StateToggle* m_Toggle = nullptr;
};

TEST_F(StateToggleTest, TheSameStateTwiceLeavesBothObjectsAsTheFirstCallSetThem)
{
    for (const bool state : {true, false, false, true, true})
    {
        m_Toggle->SetState(state);
        m_Toggle->SetState(state);
        EXPECT_EQ(state, m_Toggle->GetState());
        EXPECT_EQ(state, m_Toggle->onObject->get_activeSelf()) << state;
        EXPECT_EQ(!state, m_Toggle->offObject->get_activeSelf()) << state;
    }
}

TEST_F(StateToggleTest, ADestroyedObjectIsPassedOverAndTheOtherStillFollows)
{
    VantoEngine::Object::DestroyImmediate(m_Toggle->offObject);
    m_Toggle->SetState(true);
    EXPECT_TRUE(m_Toggle->onObject->get_activeSelf());
    m_Toggle->SetState(false);
    EXPECT_FALSE(m_Toggle->onObject->get_activeSelf());
    EXPECT_FALSE(m_Toggle->GetState());
}
} // namespace statetoggletests
