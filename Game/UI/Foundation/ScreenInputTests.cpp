// What a player's taps and keys do to the built HUD, scripted through the screen driver with real SDL
// events: each gesture gives the answers the player meant (counted) and leaves the clock's speed as
// they set it. A double tap answers one message of two; Space and the arrow keys act only as the game's
// keys, never on the last tapped control.

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include "Game/Rules/Notifications/Notification.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Runtime/Input/InputManager.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/EventSystem/EventSystem.h"

namespace screeninputtests
{
using Game::Testing::ScreenDriver;

int s_ScreenInputAnswers = 0;
void ScreenInputAnswered()
{
    ++s_ScreenInputAnswers;
}

constexpr const char* kScreenInputAnswer = "MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First";

class ScreenInputTest : public hudtestsupport::HudTest
{
public:
    // The driver for the table's gestures.
    ScreenDriver& Drive() { return Driver(); }

protected:
    void SetUp() override
    {
        HudTest::SetUp();
        // The player's axes with their keys named, as the player sets them up: Space and Return are
        // "Submit" keys, the arrows the pan axes.
        m_KeyNamesWereReady = StringToKeyCode("right") != 0;
        InputManager::InitializeClass();
        m_Input->MakeDefaultAxes();
        s_ScreenInputAnswers = 0;
        StartHud();
    }
    void TearDown() override
    {
        HudTest::TearDown();
        if (!m_KeyNamesWereReady)
            InputManager::CleanupClass();
    }

    // Messages that pause the game, each counting its answer.
    void QueueMessages(int count)
    {
        for (int i = 0; i < count; ++i)
            Game::PopupWindow::ShowMessage(
                static_cast<Game::PopupAction*>(
                    scriptrt::DelegateFromFunction<&ScreenInputAnswered>(Game::PopupAction::StaticClass())),
                scriptrt::StringNew("Title"), scriptrt::StringNew("Text"), 0, true, nullptr, nullptr);
    }

    // Where the first message's answer stands once it is shown and laid out.
    VantoEngine::Vector2 AnswerPoint()
    {
        EXPECT_TRUE(Driver().RunUntil([] { return ScreenDriver::Find(kScreenInputAnswer) != nullptr; }, 30,
                                      "the message's answer shown"));
        Driver().Frames(2);
        return ScreenDriver::ScreenCentre(ScreenDriver::Find(kScreenInputAnswer));
    }

    bool m_KeyNamesWereReady = false;
};

TEST_F(ScreenInputTest, EachScriptedGestureGivesTheAnswersAndTheSpeedThePlayerMeant)
{
    using Gesture = void (*)(ScreenInputTest&, VantoEngine::Vector2 answer);
    struct Case
    {
        const char* what;
        int messages;
        Gesture gesture;
        int answers;
        int speed;
    };
    const Case cases[] = {
        {"a double tap on the first of two messages' answer answers the first only", 2,
         [](ScreenInputTest& test, VantoEngine::Vector2 answer)
         {
             test.Drive().DoubleTapAt(answer);
             test.Drive().Frames(10);
         },
         1, 0},
        {"two taps of their own answer both", 2,
         [](ScreenInputTest& test, VantoEngine::Vector2 answer)
         {
             test.Drive().TapAt(answer);
             test.Drive().Frames(30);
             test.Drive().TapAt(answer);
             test.Drive().Frames(10);
         },
         2, 1},
        {"Space after Pause and Normal were tapped pauses", 0,
         [](ScreenInputTest& test, VantoEngine::Vector2)
         {
             test.Drive().Tap("HudCanvas/TimeBar/Pause");
             test.Drive().Tap("HudCanvas/TimeBar/Normal");
             test.Drive().Key(SDLK_SPACE);
             test.Drive().Frames(5);
         },
         0, 0},
        {"a second Space resumes at normal speed", 0,
         [](ScreenInputTest& test, VantoEngine::Vector2)
         {
             test.Drive().Tap("HudCanvas/TimeBar/Pause");
             test.Drive().Tap("HudCanvas/TimeBar/Normal");
             for (int i = 0; i < 2; ++i)
             {
                 test.Drive().Key(SDLK_SPACE);
                 test.Drive().Frames(5);
             }
         },
         0, 1},
        {"Pause, Right, Right, Return leave the game paused", 0,
         [](ScreenInputTest& test, VantoEngine::Vector2)
         {
             test.Drive().Tap("HudCanvas/TimeBar/Pause");
             for (int key : {SDLK_RIGHT, SDLK_RIGHT, SDLK_RETURN})
             {
                 test.Drive().Key(key);
                 test.Drive().Frames(5);
             }
         },
         0, 0},
    };
    for (const Case& c : cases)
    {
        QueueMessages(c.messages);
        const VantoEngine::Vector2 answer = c.messages > 0 ? AnswerPoint() : VantoEngine::Vector2{0.0f, 0.0f};
        c.gesture(*this, answer);
        EXPECT_EQ(c.answers, s_ScreenInputAnswers) << c.what;
        EXPECT_EQ(c.speed, Clock()->GetSpeedIndex()) << c.what;
        TearDown();
        SetUp();
    }
}

// The game's scenes send no navigation between controls: a tapped control keeps no selection the keys
// could act on unseen, and once the pointer has left it each control is drawn as it was before the tap.
TEST_F(ScreenInputTest, ATappedControlKeepsNoSelectionAndLooksAsBeforeOnceThePointerLeaves)
{
    VantoEngine::UI::EventSystem* events = VantoEngine::UI::EventSystem::get_current();
    ASSERT_NE(nullptr, events);
    ASSERT_FALSE(events->get_navigationEventsEnabled());
    for (const char* path : {"HudCanvas/TimeBar/Pause", "HudCanvas/TimeBar/Normal", "HudCanvas/TimeBar/Fast"})
    {
        VantoEngine::GameObject* control = ScreenDriver::Find(path);
        ASSERT_NE(nullptr, control) << path;
        auto* selectable = control->GetComponent<VantoEngine::UI::Selectable>();
        ASSERT_NE(nullptr, selectable) << path;
        Driver().Tap(path);
        Driver().HoverAt({kHudWidth / 2.0f, kHudHeight / 2.0f});
        Driver().Frames(2);
        EXPECT_EQ(nullptr, events->get_selectedObject()) << path;
        EXPECT_EQ(VantoEngine::UI::InteractionState::Normal, selectable->get_currentState())
            << path << ": drawn as an untouched control";
    }
}
} // namespace screeninputtests
