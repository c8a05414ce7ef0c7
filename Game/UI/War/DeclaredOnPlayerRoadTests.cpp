// One event from the model to the screen and back: in the war tests' world with the HUD built over it,
// a computer nation declaring war on the player posts through the war hook, the popup window shows the
// message and the clock stands, and a tap on the answer through the screen driver opens the player's
// front. The clock stays paused after the answer: the war code paused it before the message was shown,
// and opening the front pauses it as well.

#include <gtest/gtest.h>

#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Testing/WarHudTestSupport.h"

namespace declaredonplayerroadtests
{
using DeclaredOnPlayerRoadTest = warhudtestsupport::WarHudTest;

TEST_F(DeclaredOnPlayerRoadTest, AComputerWarOnThePlayerShowsThePopupAndATapOpensTheFrontWithTheClockStillPaused)
{
    StartWorldWithHud();
    ASSERT_FALSE(warClock->IsPaused());
    Game::PopupWindow* popup = m_Hud.panels->GetPopupWindow();
    ASSERT_NE(nullptr, popup);

    wartests::War* war = wars->StartWar(N(0), N(1), false, true);
    ASSERT_NE(nullptr, war);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return popup->IsShown(); }, 5, "the declaration popup shown"));
    EXPECT_TRUE(warClock->IsPaused());
    EXPECT_EQ(nullptr, war->GetLink()) << "the front waits for the answer";

    m_Driver->Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First");
    EXPECT_FALSE(popup->IsShown());
    ASSERT_NE(nullptr, war->GetLink()) << "the answer opened the player's front";
    EXPECT_EQ(wartests::FrontState::Created, war->GetLink()->GetState());
    m_Driver->Frames(3);
    EXPECT_TRUE(warClock->IsPaused());
    N(1)->SetIsPlayer(false);
}
} // namespace declaredonplayerroadtests
