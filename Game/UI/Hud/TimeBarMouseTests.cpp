// The time bar under a desktop mouse: the pointer hovers before it presses, and a press held a few frames.
#include <gtest/gtest.h>

#include "Game/UI/Testing/HudTestSupport.h"

namespace timebarmousetests
{
using TimeBarMouseTest = hudtestsupport::HudTest;

TEST_F(TimeBarMouseTest, AHoveredHeldClickOnPauseStopsTheClock)
{
    StartHud();
    ASSERT_FALSE(Clock()->IsPaused());
    const VantoEngine::Vector2 pause =
        Game::Testing::ScreenDriver::ScreenCentre(Game::Testing::ScreenDriver::Find("HudCanvas/TimeBar/Pause"));
    Driver().HoverAt({pause.x + 40.0f, pause.y - 40.0f});
    Driver().Frame();
    Driver().HoverAt(pause);
    Driver().Frame();
    Driver().PressAt(pause);
    Driver().Frames(6);
    Driver().ReleaseAt(pause);
    Driver().Frames(2);
    EXPECT_TRUE(Clock()->IsPaused());
}

// A quick click: its press and release both come before the same frame.
TEST_F(TimeBarMouseTest, AClickPressedAndReleasedWithinOneFrameStillCounts)
{
    StartHud();
    const VantoEngine::Vector2 pause =
        Game::Testing::ScreenDriver::ScreenCentre(Game::Testing::ScreenDriver::Find("HudCanvas/TimeBar/Pause"));
    Driver().HoverAt(pause);
    Driver().Frame();
    Driver().PressAt(pause);
    Driver().ReleaseAt(pause);
    Driver().Frames(2);
    EXPECT_TRUE(Clock()->IsPaused());
}
// A quick pair of clicks on two neighbouring toggles, which SDL counts as a double click: the first changed
// nothing under the pointer, so the second is the player's own choice and acts too.
TEST_F(TimeBarMouseTest, TwoQuickClicksOnTwoTogglesSelectOneSpeedEachInTurn)
{
    using Game::Testing::ScreenDriver;
    StartHud();
    ASSERT_EQ(1, Clock()->GetSpeedIndex());
    Driver().TapAt(ScreenDriver::ScreenCentre(ScreenDriver::Find("HudCanvas/TimeBar/Fast")));
    EXPECT_EQ(2, Clock()->GetSpeedIndex()) << "the first click";
    Driver().TapAt(ScreenDriver::ScreenCentre(ScreenDriver::Find("HudCanvas/TimeBar/Normal")),
                   ScreenDriver::Button::Left, 2);
    EXPECT_EQ(1, Clock()->GetSpeedIndex()) << "the second click of the pair";
}
} // namespace timebarmousetests
