// The game menu over the built HUD in play: F1 and Escape through the window queue, the speed a save
// records, the backdrop's count, options over the menu, the platform button, and Exit through the scene flow.

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include "Game/Data/SceneFlow.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/SaveLoad/GameMenuWindow.h"
#include "Game/UI/SaveLoad/SaveLoadTheme.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Game/UI/Title/LoadingScreen.h"
#include "Game/UI/Title/MenuBuilder.h"
#include "Game/UI/Title/OptionsWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Controls/Button.h"

namespace gamemenuwindowtests
{
class GameMenuTest : public hudtestsupport::HudTest
{
protected:
    // The HUD in play, with the game windows that come with the start of play.
    void StartGame()
    {
        StartHud();
        Panels()->ShowGameWindows();
        Driver().Frames(2);
    }
    Game::GameMenuWindow* Menu() const { return static_cast<Game::GameMenuWindow*>(Panels()->GetGameMenuWindow()); }
    Game::ModalBackdrop* Backdrop() const { return Panels()->GetModalBackdrop(); }
};

TEST_F(GameMenuTest, F1OpensAndClosesTheMenuAndTheBackdropCountFollows)
{
    StartGame();
    ASSERT_NE(nullptr, Menu());
    const int32_t before = Backdrop()->GetOpenCount();
    for (int round = 0; round < 2; ++round)
    {
        Driver().Key(SDLK_F1);
        EXPECT_TRUE(Menu()->IsShown()) << round;
        EXPECT_EQ(before + 1, Backdrop()->GetOpenCount()) << round;
        EXPECT_TRUE(Backdrop()->IsShown());
        Driver().Key(SDLK_F1);
        EXPECT_FALSE(Menu()->IsShown()) << round;
        EXPECT_EQ(before, Backdrop()->GetOpenCount()) << round;
    }
    // Hidden again while hidden closes nothing more.
    Menu()->Hide();
    EXPECT_EQ(before, Backdrop()->GetOpenCount());
}

// While the loading screen covers the world (a load under way) F1 opens no menu, whose Exit would start a
// second load; once it fades, F1 works again.
TEST_F(GameMenuTest, F1OpensNoMenuUnderTheLoadingScreensCover)
{
    StartGame();
    ASSERT_NE(nullptr, Menu());
    Game::LoadingScreen* loading = Game::LoadingScreen::GetInstance();
    if (loading == nullptr)
    {
        loading = Game::Authoring::MenuBuilder::BuildLoadingScreen(nullptr);
        Keep(loading->get_gameObject());
    }
    ASSERT_EQ(loading, Game::LoadingScreen::GetInstance());
    loading->Show();
    Driver().Key(SDLK_F1);
    EXPECT_FALSE(Menu()->IsShown()) << "covered";
    loading->FadeOut(0.5f);
    Driver().Key(SDLK_F1);
    EXPECT_TRUE(Menu()->IsShown()) << "fading lets the keys through, as it lets the taps";
}

TEST_F(GameMenuTest, EscapeClosesTheTopOfTheMenuAndNeverTheQueuedWindowBeneath)
{
    StartGame();
    Game::GameWindowBase* item = Panels()->GetItemWindow();
    item->Show();
    Driver().Frame();
    ASSERT_EQ(item, Queue()->GetCurrentWindow());
    Driver().Key(SDLK_F1);
    ASSERT_TRUE(Menu()->IsShown());
    Menu()->OpenOptions();
    Game::GameWindowBase* options = Panels()->GetOptionsWindow();
    ASSERT_TRUE(options->IsShown());

    Driver().Key(SDLK_ESCAPE);
    EXPECT_FALSE(options->IsShown()) << "the options lie over the menu";
    EXPECT_TRUE(Menu()->IsShown());
    EXPECT_TRUE(item->IsShown());
    Driver().Key(SDLK_ESCAPE);
    EXPECT_FALSE(Menu()->IsShown());
    EXPECT_TRUE(item->IsShown()) << "one press takes one thing";
    EXPECT_EQ(item, Queue()->GetCurrentWindow());
    Driver().Key(SDLK_ESCAPE);
    EXPECT_FALSE(item->IsShown()) << "the current window closes once the menu is gone";

    // A menu set not to close on Escape stays, and keeps the key from the windows beneath.
    Menu()->closesOnEscape = false;
    Driver().Key(SDLK_F1);
    Driver().Key(SDLK_ESCAPE);
    EXPECT_TRUE(Menu()->IsShown());
}

TEST_F(GameMenuTest, OpeningAtSpeedTwoAndSavingKeepsSpeedTwoForTheSave)
{
    StartGame();
    Clock()->SetSpeed(2);
    Driver().Key(SDLK_F1);
    ASSERT_TRUE(Menu()->IsShown());
    Clock()->SetSpeed(1);
    // The save and load window is reached through its slot; without it the save asks nothing more.
    Driver().Tap(Menu()->saveButton->get_gameObject());
    EXPECT_FALSE(Menu()->IsShown());
    EXPECT_EQ(2, Clock()->GetStartSpeedIndex()) << "the speed that ran when the menu opened";
}

// Nothing happens behind the menu: the clock stands while it is up (Space and the speed keys are held off
// there, so the player could not stop it himself) and runs on as before once it closes, or stays paused.
TEST_F(GameMenuTest, TheClockStandsWhileTheMenuIsUpAndRunsOnAsBeforeOnceItCloses)
{
    StartGame();
    for (const int32_t speed : {2, 0})
    {
        Clock()->SetSpeed(speed);
        Driver().Key(SDLK_F1);
        ASSERT_TRUE(Menu()->IsShown()) << speed;
        EXPECT_TRUE(Clock()->IsPaused()) << "behind the menu, speed " << speed;
        Driver().Key(SDLK_SPACE);
        Driver().Key(SDLK_3);
        EXPECT_TRUE(Clock()->IsPaused()) << "the keys leave it standing, speed " << speed;
        Driver().Key(SDLK_F1);
        ASSERT_FALSE(Menu()->IsShown()) << speed;
        EXPECT_EQ(speed, Clock()->GetSpeedIndex()) << "the speed the game had before the menu";
    }
}

TEST_F(GameMenuTest, OptionsOpenOverTheMenuAndClosingThemReturnsToIt)
{
    StartGame();
    Driver().Key(SDLK_F1);
    ASSERT_TRUE(Menu()->IsShown());
    Menu()->OpenOptions();
    auto* options = static_cast<Game::OptionsWindow*>(Panels()->GetOptionsWindow());
    ASSERT_NE(nullptr, options);
    EXPECT_TRUE(options->IsShown());
    EXPECT_TRUE(Menu()->IsShown());
    Driver().Key(SDLK_F1);
    EXPECT_TRUE(Menu()->IsShown()) << "F1 leaves the menu while the options are over it";
    options->Close();
    EXPECT_FALSE(options->IsShown());
    EXPECT_TRUE(Menu()->IsShown());
}

TEST_F(GameMenuTest, ThePlatformButtonShowsOnTheAndroidPlayerOnly)
{
    StartGame();
    for (const auto& [code, shown] : {std::pair{11, true}, std::pair{8, false}, std::pair{7, false}})
    {
        Menu()->ApplyPlatformButton(code);
        EXPECT_EQ(shown, Menu()->platformButton->get_gameObject()->get_activeSelf()) << code;
    }
    // This player runs as code 8: a shown menu hides it.
    Driver().Key(SDLK_F1);
    EXPECT_FALSE(Menu()->platformButton->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(Menu()->saveButton->get_gameObject()->get_activeSelf());
}
// The menu's shown buttons stand one gap apart in a panel one gap larger all round, centred on the screen,
// whether the platform button is hidden (this player) or shown: no empty slot where it would be.
TEST_F(GameMenuTest, TheShownButtonsCloseUpInAPanelAsTallAsThem)
{
    StartGame();
    Driver().Key(SDLK_F1);
    ASSERT_TRUE(Menu()->IsShown());
    VantoEngine::Transform* panel = Menu()->GetRoot()->get_transform()->Find(scriptrt::StringNew("Panel"));
    ASSERT_NE(nullptr, panel);
    for (const auto& [code, buttons] : {std::pair{8, 5}, std::pair{11, 6}, std::pair{8, 5}})
    {
        Menu()->ApplyPlatformButton(code);
        Driver().Frames(2);
        const VantoEngine::Rect frame = Game::Testing::ScreenDriver::ScreenRect(panel->get_gameObject());
        const float gap = Game::Authoring::Theme::kMenuButtonGap * frame.get_width() /
                          Game::Authoring::Theme::GameMenuRect().get_width();
        float above = frame.get_yMax();
        int shown = 0;
        for (int32_t i = 0; i < panel->get_childCount(); ++i)
        {
            VantoEngine::GameObject* button = panel->GetChild(i)->get_gameObject();
            if (!button->get_activeSelf())
                continue;
            const VantoEngine::Rect rect = Game::Testing::ScreenDriver::ScreenRect(button);
            EXPECT_NEAR(above - gap, rect.get_yMax(), 1.0f)
                << "code " << code << ": " << scriptrt::StringToUTF8(button->get_name()) << " one gap below";
            above = rect.get_y();
            ++shown;
        }
        EXPECT_EQ(buttons, shown) << code;
        EXPECT_NEAR(frame.get_y() + gap, above, 1.0f) << "code " << code << ": the panel ends one gap below";
        EXPECT_NEAR(static_cast<float>(kHudHeight) / 2.0f, frame.get_y() + frame.get_height() / 2.0f, 1.0f)
            << "code " << code << ": in the screen's middle";
    }
}
} // namespace gamemenuwindowtests

namespace gamemenuwindowtests
{
int s_LoadingShown = 0;

// The game in play over a scene flow whose loading screen only counts its shows, with the menu open.
class GameMenuExitTest : public GameMenuTest
{
protected:
    void TearDown() override
    {
        Game::SceneFlow::Screens = m_SavedScreens;
        GameMenuTest::TearDown();
    }
    // The menu's Exit button, the menu open over the flow (the flow's own start showed the loading screen: not
    // counted).
    VantoEngine::GameObject* OpenMenuOverAFlow()
    {
        StartGame();
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Flow")));
        holder->SetActive(false);
        m_Flow = holder->AddComponent<Game::SceneFlow>();
        m_Flow->menuScene = scriptrt::StringNew("Menu");
        m_Flow->gameScene = scriptrt::StringNew("Game");
        holder->SetActive(true);
        m_SavedScreens = Game::SceneFlow::Screens;
        Game::SceneFlow::Screens.showLoading = [] { ++s_LoadingShown; };
        Game::SceneFlow::Screens.fadeLoading = nullptr;
        Driver().Key(SDLK_F1);
        EXPECT_TRUE(Menu()->IsShown());
        s_LoadingShown = 0;
        VantoEngine::Transform* exit = Menu()->get_transform()->Find(scriptrt::StringNew("Root/Panel/Exit"));
        return exit == nullptr ? nullptr : exit->get_gameObject();
    }
    Game::SceneFlow* m_Flow = nullptr;

private:
    Game::SceneFlowScreens m_SavedScreens = Game::SceneFlow::Screens;
};

// Exit, tapped: the menu closes, the loading screen shows and the flow loads its remembered scene, the
// title's (no scene was left before this game).
TEST_F(GameMenuExitTest, ExitShowsTheLoadingScreenAndLoadsTheRememberedMenu)
{
    VantoEngine::GameObject* exit = OpenMenuOverAFlow();
    ASSERT_NE(nullptr, exit);
    {
        LogCapture quiet; // no scene of that name in the test's build
        Driver().Tap(exit);
    }
    EXPECT_FALSE(Menu()->IsShown());
    EXPECT_EQ(2, s_LoadingShown) << "the exit's show and the load's";
    EXPECT_EQ("Menu", scriptrt::StringToUTF8(m_Flow->GetRememberedScene()));
}

// A second tap on Exit while the menu closes and the scene goes reaches nothing: one load only.
TEST_F(GameMenuExitTest, ASecondTapOnExitWhileTheMenuClosesStartsNoSecondLoad)
{
    VantoEngine::GameObject* exit = OpenMenuOverAFlow();
    ASSERT_NE(nullptr, exit);
    {
        LogCapture quiet; // no scene of that name in the test's build
        Driver().Tap(exit);
        Driver().Tap(exit);
    }
    EXPECT_EQ(2, s_LoadingShown) << "one exit's show and its load's";
    EXPECT_FALSE(Menu()->IsShown());
}
} // namespace gamemenuwindowtests
