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
} // namespace timebarmousetests
