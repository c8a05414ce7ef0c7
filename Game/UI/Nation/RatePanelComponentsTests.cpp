// The pause action over the built HUD, tapped as a button: it pauses the running clock.
#include <gtest/gtest.h>

#include "Game/Model/Time/GameClock.h"
#include "Game/UI/Nation/RatePanelComponents.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Button.h"

namespace ratepanelcomponentstests
{
using VantoEngine::GameObject;

// Adds nothing to the HUD fixture; it gives these tests a suite name of their own.
class RatePanelComponentsTest : public hudtestsupport::HudTest
{
};

TEST_F(RatePanelComponentsTest, ThePauseActionTappedPausesTheRunningClock)
{
    StartHud();
    // The clock has to run at first, or the final check would hold without the tap.
    ASSERT_FALSE(Clock()->IsPaused());
    GameObject* canvas = ScreenCanvas("ActionCanvas");
    VantoEngine::UI::Button* button =
        Game::Authoring::PushButton("Pause", canvas->get_transform(), {400, 300, 80, 30}, {});
    // The handler is bound by name, so the tap also relies on the registration of "OnClick".
    Game::Authoring::Bind(button, button->get_gameObject()->AddComponent<Game::PauseClockAction>(), "OnClick");
    Driver().Frames(1);
    Driver().Tap(button->get_gameObject());
    EXPECT_TRUE(Clock()->IsPaused());
}
} // namespace ratepanelcomponentstests
