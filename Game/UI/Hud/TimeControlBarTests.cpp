// The time bar through the screen driver: the digit keys and taps on the toggles select the clock's
// speed, the toggles follow every speed change, and the listed windows keep the keys from it.

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/StateToggle.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Controls/Button.h"

namespace timecontrolbartests
{
using Game::TimeControlBar;

// Each toggle is read through its on-object. The array index equals the clock's speed index: pause
// 0, normal 1, fast 2.
class TimeControlBarTest : public hudtestsupport::HudTest
{
protected:
    // Which toggles show their on-object, pause first.
    std::array<bool, 3> Shown() const
    {
        return {Bar()->pauseToggle->onObject->get_activeSelf(), Bar()->normalToggle->onObject->get_activeSelf(),
                Bar()->fastToggle->onObject->get_activeSelf()};
    }
};

// The same key is pressed in each case, so the phase and the shown window alone make the
// difference between 2 and 1.
TEST_F(TimeControlBarTest, DigitKeysSelectTheSpeedOnlyInPlayAndWhileNoListedWindowIsShown)
{
    StartHud();
    struct Case
    {
        const char* what;
        int32_t phase;
        // Picks the window to show from the panels; null leaves every window as it is.
        Game::GameWindowBase* (*shown)(Game::PanelManager*);
        int32_t expected;
    };
    const Case cases[] = {
        {"in play", Game::GameSession::kStatePlaying, nullptr, 2},
        {"while loading", Game::GameSession::kStateLoading, nullptr, 1},
        {"while preparing", Game::GameSession::kStatePreparing, nullptr, 1},
        {"item window shown", Game::GameSession::kStatePlaying,
         [](Game::PanelManager* p) { return p->GetItemWindow(); }, 1},
        {"name entry shown", Game::GameSession::kStatePlaying,
         [](Game::PanelManager* p) { return p->GetNationEditWindow(); }, 1},
        {"backdrop shown", Game::GameSession::kStatePlaying,
         [](Game::PanelManager* p) -> Game::GameWindowBase* { return p->GetModalBackdrop(); }, 1},
        {"an unlisted window does not block", Game::GameSession::kStatePlaying,
         [](Game::PanelManager* p) -> Game::GameWindowBase* { return p->GetPopupWindow(); }, 2},
    };
    for (const Case& c : cases)
    {
        // Key 3 selects index 2, so starting from 1 tells a blocked key from a working one.
        // Without this the 2 left by the first case would make the next ones fail.
        Clock()->SetSpeed(1);
        m_Session->SetGameState(c.phase);
        Game::GameWindowBase* window = c.shown != nullptr ? c.shown(Panels()) : nullptr;
        if (window != nullptr)
            window->ShowRoot();
        Driver().Key(SDLK_3);
        EXPECT_EQ(c.expected, Clock()->GetSpeedIndex()) << c.what;
        // A window left open would block the cases after it, the last one above all, which expects
        // the key to work.
        if (window != nullptr)
            window->HideRoot();
    }
}

// The keys are handed over highest first, so the order of the list cannot be what decides: 3 wins
// over 2, then 2 wins over 1.
TEST_F(TimeControlBarTest, OfSeveralDigitsInOneFrameTheLastInKeyOrderDecides)
{
    StartHud();
    Driver().KeysTogether({SDLK_3, SDLK_2});
    EXPECT_EQ(2, Clock()->GetSpeedIndex()) << "2 and 3 together";
    // The clock stands at 2 here, so the expected 1 can only come from key 2; key 1 would have
    // given 0.
    Driver().KeysTogether({SDLK_2, SDLK_1});
    EXPECT_EQ(1, Clock()->GetSpeedIndex()) << "1 and 2 together";
    // Were the keypad's 1 taken for the digit, the speed would drop from 1 to 0.
    Driver().Key(SDLK_KP_1);
    EXPECT_EQ(1, Clock()->GetSpeedIndex()) << "the keypad's digits are not the bar's";
}

TEST_F(TimeControlBarTest, TapsOnTheTogglesSelectTheirSpeedUntilTheButtonsAreSwitchedOff)
{
    StartHud();
    Driver().Tap("HudCanvas/TimeBar/Fast");
    EXPECT_EQ(2, Clock()->GetSpeedIndex());
    Driver().Tap("HudCanvas/TimeBar/Pause");
    EXPECT_EQ(0, Clock()->GetSpeedIndex());

    // The clock is paused at this point; a tap that got through to Normal would raise the speed to
    // 1.
    Bar()->SetButtonsEnabled(false);
    Driver().Tap("HudCanvas/TimeBar/Normal");
    EXPECT_EQ(0, Clock()->GetSpeedIndex()) << "a switched-off button ignores the tap";
    EXPECT_TRUE(Shown()[0]) << "switching the buttons off leaves the shown state";
    Driver().Key(SDLK_2);
    EXPECT_EQ(1, Clock()->GetSpeedIndex()) << "the keys still work";
    Bar()->SetButtonsEnabled(true);
    Driver().Tap("HudCanvas/TimeBar/Fast");
    EXPECT_EQ(2, Clock()->GetSpeedIndex());
}

// Speeds are set on the clock itself, not on the bar, to show that the toggles follow the clock
// whoever changes it.
TEST_F(TimeControlBarTest, TheTogglesFollowEverySpeedChangeOfTheClock)
{
    StartHud(false, 4);
    EXPECT_EQ((std::array<bool, 3>{false, true, false}), Shown()) << "the first frames show the clock's speed";
    Clock()->Pause();
    EXPECT_EQ((std::array<bool, 3>{true, false, false}), Shown());
    // Resuming returns to index 1, the speed from before the pause.
    Clock()->Resume();
    EXPECT_EQ((std::array<bool, 3>{false, true, false}), Shown());
    Clock()->SetSpeed(2);
    EXPECT_EQ((std::array<bool, 3>{false, false, true}), Shown());
    // Three toggles cover the indices 0 to 2, so index 3 leaves all of them off.
    Clock()->SetSpeed(3);
    EXPECT_EQ((std::array<bool, 3>{false, false, false}), Shown()) << "a longer speed table's index 3";
    Driver().Key(SDLK_1);
    EXPECT_EQ((std::array<bool, 3>{true, false, false}), Shown()) << "a key goes through the clock too";
}

TEST_F(TimeControlBarTest, ASecondBarDoesNotReplaceTheFirst)
{
    StartHud();
    VantoEngine::GameObject* other = Keep(Game::Authoring::RectObject("OtherBar", nullptr));
    // The second bar is added while the first is alive, and the shared instance must stay the
    // first.
    other->AddComponent<TimeControlBar>();
    EXPECT_EQ(Bar(), TimeControlBar::GetInstance());
}

TEST_F(TimeControlBarTest, AMissingListedWindowReportsOncePerFrameAndChangesNoSpeed)
{
    StartHud();
    Panels()->SetBlocEditWindow(nullptr);
    // The capture starts after the HUD is up, so only the frames of the key press are counted.
    LogCapture log;
    Driver().Key(SDLK_3);
    // Key 3 would have selected 2; the missing window holds the key back just as a shown one does.
    EXPECT_EQ(1, Clock()->GetSpeedIndex());
    EXPECT_EQ(2u, log.CountOf(TimeControlBar::kMissingWindowError)) << "one report in each of the key's two frames";
}
} // namespace timecontrolbartests
