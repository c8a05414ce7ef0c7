// What a played sample game with the HUD up asks the player to answer. The player's new stage period:
// the day it starts, the level decision opens over the player and the clock stops; a tapped answer
// resolves the period and the clock runs again (a clock already stopped stays stopped). Without the
// screens the period waits unresolved and the clock runs on. A loaded game puts its waiting period choice
// and its waiting event before the player again, the event held behind it still after it; so does a
// load that fails half-way, for the game it puts back. The game menu waits for an event's answer. The
// decision is a queued window that keeps the pointer from the map without dimming it, and a pausing
// message comes up over it; the record window's panels may answer the same period, and the backdrop dims
// behind that window.

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/LiveGameTestSupport.h"
#include "Game/Data/Saves/SaveGameFile.h"
#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Events/RunningEvent.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/DriftComponent.h"
#include "Game/Modules/ModuleRecords.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/StateToggle.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Hud/TimeControlBar.h"
#include "Game/UI/Items/ItemWindow.h"
#include "Game/UI/Nation/LevelOptionButton.h"
#include "Game/UI/Nation/ModuleEntryPanel.h"
#include "Game/UI/Nation/ModuleEntryRow.h"
#include "Game/UI/Nation/NationLevelWindow.h"
#include "Game/UI/Nation/NationRecordWindow.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Popups/ScenarioEventOptionItem.h"
#include "Game/UI/Popups/ScenarioEventPopup.h"
#include "Game/UI/SaveLoad/GameMenuWindow.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Text.h"

namespace waitinganswertests
{
using Game::NationLevelWindow;
using Game::NationRecordWindow;
using Game::ScenarioEventDefinition;
using Game::TweenedWindow;

// The decision's answers in their order: the decline, the three keeps, the accept. The sample's first
// stages ask to keep one component; the tests keep the second.
constexpr const char* kAnswerPath = "MainCanvas(Clone)/NationLevelWindow/Root/Panel/Answers/Option";
constexpr const char* kChoicePanelPath = "MainCanvas(Clone)/NationLevelWindow/Root/Panel/Answers/Option2";
constexpr const char* kDecisionPanelPath = "MainCanvas(Clone)/NationLevelWindow/Root/Panel";
constexpr const char* kRecordPanelPath = "MainCanvas(Clone)/NationRecordWindow/Root/Panel/Choice";
constexpr const char* kPopupAnswerPath = "MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First";

// The text of the first label at or under the object at the path; empty when there is none.
std::string ShownText(const std::string& path)
{
    VantoEngine::GameObject* object = Game::Testing::ScreenDriver::Find(path.c_str());
    auto* text = object != nullptr ? object->GetComponentInChildren<VantoEngine::UI::Text>() : nullptr;
    return text != nullptr ? scriptrt::StringToUTF8(text->get_text()) : std::string();
}

class WaitingAnswerTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        m_PreviousTextTable = Game::TextTable::GetInstance();
        const std::string started =
            m_Game.Start(livegametestsupport::SampleDescription(), livegametestsupport::SampleFolder(), 7,
                         [this] { Frame(kFrameSeconds); });
        ASSERT_EQ("", started);
        m_Session = m_Game.GetSession();
        // Running, but days pass through the day driver only.
        m_Session->GetClock()->SetSpeed(1);
        m_Player = m_Session->GetPlayerNation();
        ASSERT_TRUE(Game::Nation::IsAlive(m_Player));
        // The player's period ends with the next month.
        m_Player->SetTierPeriodEndMonth(m_Session->GetClock()->GetMonthCount() + 1);
    }

    void TearDown() override
    {
        m_Hud.Destroy();
        m_Game.Stop();
        VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(Game::Keys::kLanguagePreference));
        Game::TextTable::SetInstance(m_PreviousTextTable);
        HudTest::TearDown();
    }

    void BuildHud()
    {
        m_Hud = Game::Authoring::HudBuilder::Build();
        m_Hud.Activate();
        Driver().Frames(2);
    }

    // Days one at a time until the player's period has started; false when a month and a half passes. A
    // scenario event that came with the days is answered first, as the player would: its popup lies over
    // every window, the decision's too.
    bool PlayToPeriodStart()
    {
        for (int day = 0; day < 45 && !m_Player->HasPendingChoice(); ++day)
            m_Game.PlayDays(1);
        return m_Player->HasPendingChoice() && AnswerEvents();
    }
    bool AnswerEvents()
    {
        Game::ScenarioEventManager& events = Game::Checked::Ref(m_Session->GetEventManager(), "the events");
        for (int shown = 0; shown < 4 && events.GetCurrentEvent() != nullptr; ++shown)
        {
            if (!PopupOpen())
                return false;
            TapOption(0);
            if (!Driver().RunUntil([] { return Popup()->GetState() == TweenedWindow::kHidden; }, 60,
                                   "the event popup closed"))
                return false;
        }
        return events.GetCurrentEvent() == nullptr;
    }

    NationLevelWindow* Window() const
    {
        return VantoEngine::CheckedCast<NationLevelWindow>(Panels()->GetNationLevelWindow());
    }
    NationRecordWindow* Record() const
    {
        return VantoEngine::CheckedCast<NationRecordWindow>(Panels()->GetNationRecordWindow());
    }

    std::vector<uint8_t> Save() const
    {
        Game::BinaryWriter writer;
        std::string error;
        EXPECT_TRUE(Game::SaveGameFile::Write(*m_Session, {2017, 12, 31, 23, 59, 58}, writer, error)) << error;
        return {writer.Bytes().begin(), writer.Bytes().end()};
    }
    // Through the save manager, as the game menu's load: the game plays on from the loaded file.
    void Load(const std::vector<uint8_t>& bytes)
    {
        {
            LogCapture quiet;
            const Game::SaveResult loaded = m_Session->GetSaveGames()->LoadBytes(bytes, "test");
            ASSERT_TRUE(loaded.ok) << loaded.message;
        }
        m_Player = m_Session->GetPlayerNation();
        ASSERT_TRUE(Game::Nation::IsAlive(m_Player));
    }
    // Applying the bytes raises half-way through (an index error at the sixth record), once.
    void LoadFailingHalfWay(const std::vector<uint8_t>& bytes)
    {
        static bool s_Raised = false;
        s_Raised = false;
        Game::SaveGameFile::SetApplyHook(
            [](int32_t record)
            {
                if (record == 6 && !std::exchange(s_Raised, true))
                    Game::Checked::RaiseIndexOutOfRange(9, 3);
            });
        Game::SaveResult failed{};
        {
            LogCapture quiet;
            failed = m_Session->GetSaveGames()->LoadBytes(bytes, "test");
        }
        Game::SaveGameFile::SetApplyHook(nullptr);
        ASSERT_FALSE(failed.ok);
        ASSERT_NE(std::string::npos, failed.message.find("the game before the load is back")) << failed.message;
        m_Player = m_Session->GetPlayerNation();
        ASSERT_TRUE(Game::Nation::IsAlive(m_Player));
    }
    void TapChoice()
    {
        // Drawn once, so that its panels take taps.
        Driver().Frame();
        Driver().Tap(kChoicePanelPath);
        Driver().Frame();
    }

    // A player event of two options, its body carried in the save.
    static ScenarioEventDefinition* Event(const char* key)
    {
        ScenarioEventDefinition* event = ScenarioEventDefinition::New();
        event->eventKey = scriptrt::StringNew(key);
        event->title = scriptrt::StringNew(key);
        event->body = scriptrt::StringNew("Body");
        for (int i = 0; i < 2; ++i)
        {
            Game::EventStage* stage = Game::EventStage::New();
            stage->stageTitle = scriptrt::StringNew((std::string(key) + " option " + std::to_string(i)).c_str());
            event->AddStage(stage);
        }
        return event;
    }
    static bool TimeButtonsEnabled()
    {
        Game::TimeControlBar& bar = Game::Checked::Ref(Game::TimeControlBar::GetInstance(), "the time bar");
        for (Game::StateToggle* toggle : {bar.pauseToggle, bar.normalToggle, bar.fastToggle})
            if (!toggle->GetButton()->get_enabled())
                return false;
        return true;
    }
    // A pausing message through the window queue, shown over whatever is up.
    void ShowPausingMessage()
    {
        Game::PopupWindow::ShowMessage(nullptr, scriptrt::StringNew("Title"), scriptrt::StringNew("Text"), 0, true,
                                       nullptr, nullptr);
        ASSERT_TRUE(
            Driver().RunUntil([] { return Game::WindowQueue::GetPopupWindow()->IsShown(); }, 3, "the message shown"));
    }
    // A tap on the message's answer (the popup lies over the decision).
    void AnswerMessage()
    {
        Driver().Frame();
        Driver().Tap(kPopupAnswerPath);
        Driver().Frame();
        ASSERT_FALSE(Game::WindowQueue::GetPopupWindow()->IsShown());
    }
    // Frames as the played game has them: a day passes in each frame the clock runs, then the frame's
    // steps (the window queue's among them). The condition is asked after each of the two.
    bool PlayedFramesUntil(const std::function<bool()>& condition, int frames)
    {
        for (int frame = 0; frame < frames && !condition(); ++frame)
        {
            if (!Clock()->IsPaused())
                m_Game.PlayDays(1);
            if (condition())
                return true;
            Driver().Frame();
        }
        return condition();
    }
    Game::ModalBackdrop* Backdrop() const { return Panels()->GetModalBackdrop(); }
    Game::WindowQueue* Queue() const { return Panels()->GetWindowQueue(); }
    static Game::ScenarioEventPopup* Popup() { return Game::ScenarioEventPopupHolder::GetCurrent()->popup; }
    bool PopupOpen()
    {
        return Driver().RunUntil([] { return Popup()->GetState() == TweenedWindow::kOpen; }, 60, "the popup open");
    }
    static std::string ShownTitle()
    {
        const ScenarioEventDefinition* shown = Popup()->GetShownEvent();
        return shown != nullptr ? scriptrt::StringToUTF8(shown->title) : std::string();
    }
    void TapOption(int32_t index)
    {
        Driver().Frame();
        Driver().Tap((*Popup()->optionItems)[index]->get_gameObject());
    }

    livegametestsupport::LiveGame m_Game;
    Game::Nation* m_Player = nullptr;
    Game::TextTable* m_PreviousTextTable = nullptr;
};

TEST_F(WaitingAnswerTest, ThePeriodStartOpensTheLevelDecisionPausedAndATappedAnswerRunsTheClockAgain)
{
    BuildHud();
    ASSERT_FALSE(Window()->IsShown());
    ASSERT_TRUE(PlayToPeriodStart());
    const int32_t day = Clock()->GetDay();
    EXPECT_TRUE(Clock()->IsPaused()) << "the clock waits for the player's choice";
    ASSERT_TRUE(Driver().RunUntil([this] { return Window()->IsShown(); }, 3, "the decision shown"));
    EXPECT_EQ(m_Player, Window()->GetNation());
    EXPECT_FALSE(TimeButtonsEnabled()) << "the choice holds the clock";
    // The time bar's buttons take no tap while the choice waits.
    Driver().Tap("HudCanvas/TimeBar/Fast");
    Driver().Frame();
    EXPECT_TRUE(Clock()->IsPaused()) << "fast was not taken";

    TapChoice();
    EXPECT_FALSE(m_Player->HasPendingChoice()) << "the tap resolves the period";
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_FALSE(Clock()->IsPaused());
    EXPECT_TRUE(TimeButtonsEnabled()) << "the hide gives the time bar back";
    EXPECT_EQ(1, Clock()->GetSpeedIndex()) << "the speed the player had";
    m_Game.PlayDays(1);
    EXPECT_EQ(day + 1, Clock()->GetDay());
}

TEST_F(WaitingAnswerTest, WithoutTheScreensThePeriodWaitsAndTheClockRunsOn)
{
    ASSERT_TRUE(PlayToPeriodStart());
    EXPECT_FALSE(Clock()->IsPaused());
    m_Game.PlayDays(3);
    EXPECT_TRUE(m_Player->HasPendingChoice()) << "nothing headless resolves it";
    EXPECT_FALSE(Clock()->IsPaused());
}
// The sample's first stage asks to keep one component: the decision offers the three keeps beside the
// decline, and the first keep tapped resolves the period as the nation's own resolution of that kind.
TEST_F(WaitingAnswerTest, TheFirstStagesDecisionOffersTheThreeKeepsAndTheFirstKeepResolvesThePeriod)
{
    BuildHud();
    ASSERT_TRUE(PlayToPeriodStart());
    ASSERT_TRUE(Driver().RunUntil([this] { return Window()->IsShown(); }, 3, "the decision shown"));
    std::vector<int32_t> offered;
    for (int32_t i = 0; i < Window()->GetButtons()->Count(); ++i)
    {
        Game::LevelOptionButton* button = (*Window()->GetButtons())[i];
        EXPECT_EQ(button->get_gameObject(), Driver().Find((kAnswerPath + std::to_string(i)).c_str())) << i;
        if (button->get_gameObject()->get_activeInHierarchy())
            offered.push_back(button->GetOption()->kind);
    }
    EXPECT_EQ((std::vector<int32_t>{Game::NationStateSet::kDeclineChange, Game::NationStateSet::kKeepFirst,
                                    Game::NationStateSet::kKeepSecond, Game::NationStateSet::kKeepThird}),
              offered);
    std::vector<int32_t> kept;
    for (int32_t kind = 2; kind <= 4; ++kind)
        kept.push_back(m_Player->GetChoiceModule(kind)->GetCurrent());

    Driver().Frame();
    Driver().Tap((std::string(kAnswerPath) + "1").c_str());
    Driver().Frame();
    EXPECT_FALSE(m_Player->HasPendingChoice()) << "the first keep answers";
    EXPECT_EQ(kept[0], m_Player->GetChoiceModule(2)->GetCurrent()) << "the first component kept";
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_FALSE(Clock()->IsPaused());
}

// Another window (or the player) had the clock stopped when the period began: the choice leaves it stopped.
TEST_F(WaitingAnswerTest, AChoiceMadeWhileTheClockWasAlreadyStoppedLeavesItStopped)
{
    BuildHud();
    Clock()->Pause();
    m_Player->SetTierPeriodStarted(true);
    Game::Nation::Screens.showPeriodChoice(m_Player);
    ASSERT_TRUE(Driver().RunUntil([this] { return Window()->IsShown(); }, 3, "the decision shown"));

    EXPECT_FALSE(TimeButtonsEnabled());

    TapChoice();
    EXPECT_FALSE(m_Player->HasPendingChoice());
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_TRUE(Clock()->IsPaused()) << "the choice starts only a clock it stopped";
    EXPECT_TRUE(TimeButtonsEnabled());
}

// Saved while the choice waits: the loaded game opens the window again, and its choice runs the clock.
TEST_F(WaitingAnswerTest, ALoadedGameWhoseChoiceWaitsOpensTheLevelDecisionAgain)
{
    BuildHud();
    ASSERT_TRUE(PlayToPeriodStart());
    const std::vector<uint8_t> saved = Save();
    TapChoice();
    ASSERT_FALSE(m_Player->HasPendingChoice());
    ASSERT_FALSE(Window()->IsShown());

    Load(saved);
    ASSERT_TRUE(m_Player->HasPendingChoice());
    ASSERT_TRUE(Driver().RunUntil([this] { return Window()->IsShown(); }, 3, "the decision shown again"));
    EXPECT_EQ(m_Player, Window()->GetNation());
    EXPECT_TRUE(Clock()->IsPaused());
    TapChoice();
    EXPECT_FALSE(m_Player->HasPendingChoice());
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_FALSE(Clock()->IsPaused()) << "the loaded game's clock runs after the choice";
}

// Saved with one event on its popup and a second held behind it: after the load the first is offered
// again (not dropped for the second), and answering it brings the second.
TEST_F(WaitingAnswerTest, ALoadedGameOffersItsWaitingEventAgainAndTheHeldOneAfterIt)
{
    BuildHud();
    Game::ScenarioEventManager* events = m_Session->GetEventManager();
    ASSERT_NE(nullptr, events);
    events->ShowEvent(Event("First"), m_Player);
    ASSERT_TRUE(PopupOpen());
    events->ShowEvent(Event("Second"), m_Player);
    ASSERT_EQ(1u, events->GetStartQueue().size());
    const size_t running = events->GetRunningEvents().size();
    const std::vector<uint8_t> saved = Save();
    TapOption(0);
    ASSERT_TRUE(PopupOpen());

    Load(saved);
    events = m_Session->GetEventManager();
    ASSERT_NE(nullptr, events->GetCurrentEvent());
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ("First", ShownTitle());
    m_Game.PlayDays(1);
    EXPECT_EQ("First", ShownTitle()) << "a day does not put the held event over the waiting one";
    ASSERT_NE(nullptr, events->GetCurrentEvent());
    EXPECT_EQ("First", scriptrt::StringToUTF8(events->GetCurrentEvent()->title));

    TapOption(1);
    ASSERT_LT(running, events->GetRunningEvents().size());
    EXPECT_EQ("First", scriptrt::StringToUTF8(events->GetRunningEvents().back()->definition->title));
    EXPECT_EQ(1, events->GetRunningEvents().back()->optionIndex);
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ("Second", ShownTitle());
    TapOption(0);
    EXPECT_EQ(nullptr, events->GetCurrentEvent());
    EXPECT_TRUE(events->GetStartQueue().empty());
}
// The sample's own events, shown to the player as the days bring them: the popup opens with the title
// the text table holds for the event's key.
TEST_F(WaitingAnswerTest, ASampleEventReachingThePlayerOpensItsPopupWithItsTitle)
{
    BuildHud();
    Game::ScenarioEventManager* events = m_Session->GetEventManager();
    ASSERT_NE(nullptr, events);
    for (int day = 0; day < 60 && events->GetCurrentEvent() == nullptr; ++day)
        m_Game.PlayDays(1);
    const ScenarioEventDefinition* event = events->GetCurrentEvent();
    ASSERT_NE(nullptr, event) << "no event reached the player in 60 days";
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(event, Popup()->GetShownEvent());
    const std::string title = scriptrt::StringToUTF8(Game::TextTable::GetInstance()->Get(event->titleKey));
    EXPECT_FALSE(title.empty());
    EXPECT_EQ(title, ShownTitle());
}

// A sample event's option tapped in its window leaves the game as that option chosen straight through
// the event manager does: the same stage applied once, the same world twenty days on.
TEST_F(WaitingAnswerTest, ASampleEventsTappedOptionLeavesTheGameAsTheSameOptionChosenDirectly)
{
    BuildHud();
    Game::ScenarioEventManager* events = m_Session->GetEventManager();
    ASSERT_NE(nullptr, events);
    for (int day = 0; day < 60 && events->GetCurrentEvent() == nullptr; ++day)
        m_Game.PlayDays(1);
    ASSERT_NE(nullptr, events->GetCurrentEvent()) << "no event reached the player in 60 days";
    const int32_t option = events->GetCurrentEvent()->GetStageCount() - 1;
    const std::vector<uint8_t> saved = Save();
    uint64_t hashes[2] = {};
    size_t running[2] = {};
    for (const bool tapped : {true, false})
    {
        Load(saved);
        events = m_Session->GetEventManager();
        ASSERT_NE(nullptr, events->GetCurrentEvent()) << tapped;
        ASSERT_TRUE(PopupOpen()) << tapped;
        if (tapped)
            TapOption(option);
        else
            events->ChooseOption(events->GetCurrentEvent(), option, m_Player, false);
        running[tapped ? 0 : 1] = events->GetRunningEvents().size();
        m_Game.PlayDays(20);
        hashes[tapped ? 0 : 1] = m_Game.Hash();
    }
    EXPECT_EQ(running[1], running[0]) << "the tap ran the option once";
    EXPECT_EQ(hashes[1], hashes[0]);
    // The world the stage acts on: left unanswered, the twenty days end elsewhere.
    Load(saved);
    m_Game.PlayDays(20);
    EXPECT_NE(hashes[0], m_Game.Hash()) << "the hash sees what the option did";
}
} // namespace waitinganswertests

namespace waitinganswertests
{
// A game saved before the period began, loaded while its choice waits: the choice of the game left behind
// goes from the screen without touching the loaded game's clock, and the time bar is the player's again.
TEST_F(WaitingAnswerTest, AGameLoadedWithoutAWaitingChoiceTakesTheShownChoiceAwayAndGivesTheTimeBarBack)
{
    BuildHud();
    const std::vector<uint8_t> saved = Save();
    const bool pausedInSave = Clock()->IsPaused();
    ASSERT_TRUE(PlayToPeriodStart());
    ASSERT_TRUE(Driver().RunUntil([this] { return Window()->IsShown(); }, 3, "the decision shown"));

    Load(saved);
    Driver().Frame();
    EXPECT_FALSE(m_Player->HasPendingChoice());
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_TRUE(TimeButtonsEnabled());
    EXPECT_EQ(pausedInSave, Clock()->IsPaused()) << "the loaded game's clock as saved";
}

// The decision destroyed while its choice holds the clock leaves the time bar usable.
TEST_F(WaitingAnswerTest, TheLevelDecisionDestroyedWhileItHoldsTheClockGivesTheTimeBarBack)
{
    BuildHud();
    ASSERT_TRUE(PlayToPeriodStart());
    ASSERT_TRUE(Driver().RunUntil([this] { return Window()->IsShown(); }, 3, "the decision shown"));
    ASSERT_FALSE(TimeButtonsEnabled());
    VantoEngine::Object::Destroy(Window()->get_gameObject());
    Driver().Frame();
    EXPECT_TRUE(TimeButtonsEnabled());
}

// Every window that stops the game holds the time bar off on its own: a pausing message answered while
// the choice waits leaves the bar off, and so does the choice's window gone while the message is up.
TEST_F(WaitingAnswerTest, ThePausingMessageAnsweredWhileTheChoiceWaitsLeavesTheTimeBarOffUntilTheChoice)
{
    BuildHud();
    ASSERT_TRUE(PlayToPeriodStart());
    ASSERT_TRUE(Driver().RunUntil([this] { return Window()->IsShown(); }, 3, "the decision shown"));
    ShowPausingMessage();
    AnswerMessage();
    EXPECT_FALSE(TimeButtonsEnabled()) << "the choice still holds the bar";
    Driver().Tap("HudCanvas/TimeBar/Fast");
    Driver().Frame();
    EXPECT_TRUE(Clock()->IsPaused()) << "fast was not taken";

    TapChoice();
    EXPECT_TRUE(TimeButtonsEnabled()) << "no hold left";
    EXPECT_FALSE(Clock()->IsPaused());
}

TEST_F(WaitingAnswerTest, TheLevelDecisionDestroyedUnderAPausingMessageLeavesTheTimeBarToTheMessage)
{
    BuildHud();
    ASSERT_TRUE(PlayToPeriodStart());
    ASSERT_TRUE(Driver().RunUntil([this] { return Window()->IsShown(); }, 3, "the decision shown"));
    ShowPausingMessage();
    VantoEngine::Object::Destroy(Window()->get_gameObject());
    Driver().Frame();
    EXPECT_FALSE(TimeButtonsEnabled()) << "the message still holds the bar";
    AnswerMessage();
    EXPECT_TRUE(TimeButtonsEnabled()) << "the destroyed window gave its hold back";
}
} // namespace waitinganswertests

namespace waitinganswertests
{
// The clock stops in the day step the period begins, though the queue brings the window up a frame later:
// the played game's frames, a day in each while the clock runs, pass no day before the window shows.
TEST_F(WaitingAnswerTest, NoDayPassesBetweenThePeriodStartAndTheLevelDecisionShowing)
{
    BuildHud();
    ASSERT_TRUE(PlayedFramesUntil([this] { return m_Player->HasPendingChoice(); }, 60));
    const int32_t day = Clock()->GetDay();
    EXPECT_FALSE(Window()->IsShown()) << "the queue shows it in a later frame step";
    ASSERT_TRUE(PlayedFramesUntil([this] { return Window()->IsShown(); }, 3));
    EXPECT_EQ(day, Clock()->GetDay());
    PlayedFramesUntil([] { return false; }, 5);
    EXPECT_EQ(day, Clock()->GetDay()) << "the choice holds the clock";
}

// The waiting decision is modal without dimming: beside its panel, where the map lies, the pointer is
// over the screens (the map's own test, which keeps drags and taps from it), a pausing message answered
// meanwhile leaves it so, and the answer gives the map the pointer back. The backdrop never comes up.
TEST_F(WaitingAnswerTest, TheWaitingDecisionKeepsThePointerFromTheMapWithoutDimmingIt)
{
    BuildHud();
    const VantoEngine::Rect panel = Driver().ScreenRect(Driver().Find(kDecisionPanelPath));
    const VantoEngine::Vector2 beside{panel.get_x() / 2.0f, panel.get_y() + panel.get_height() / 2.0f};
    const auto overScreens = [this, beside]
    {
        Driver().HoverAt(beside);
        Driver().Frame();
        return Game::MapCameraController::IsPointerOverUi();
    };
    ASSERT_FALSE(overScreens()) << "the point beside the panel is the map's";
    ASSERT_TRUE(PlayToPeriodStart());
    ASSERT_TRUE(Driver().RunUntil([this] { return Window()->IsShown(); }, 3, "the decision shown"));
    EXPECT_EQ(Window(), Queue()->GetCurrentWindow());
    EXPECT_TRUE(overScreens()) << "the decision takes the pointer beside its panel";
    EXPECT_FALSE(Backdrop()->IsShown()) << "nothing dims behind the decision";

    ShowPausingMessage();
    AnswerMessage();
    EXPECT_TRUE(overScreens()) << "the choice still keeps the map from the pointer";

    TapChoice();
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_FALSE(overScreens()) << "answered, the map has the pointer again";
    EXPECT_FALSE(Backdrop()->IsShown());
    EXPECT_EQ(0, Backdrop()->GetOpenCount());
    EXPECT_FALSE(Queue()->HasCurrentWindow());
}

// The record window up over the player when the period begins: the backdrop dims behind it and the
// decision waits its turn with the clock stopped. A panel tapped there answers the same period: the
// decision leaves the line with its stop, the backdrop goes down, and the clock runs again.
TEST_F(WaitingAnswerTest, ThePeriodAnsweredOnTheRecordWindowTakesTheWaitingDecisionAway)
{
    BuildHud();
    ASSERT_FALSE(Backdrop()->IsShown());
    Record()->ShowNation(m_Player);
    ASSERT_TRUE(Driver().RunUntil([this] { return Record()->IsShown(); }, 3, "the record window shown"));
    EXPECT_TRUE(Backdrop()->IsShown());
    EXPECT_EQ(1, Backdrop()->GetOpenCount());
    ASSERT_EQ(Backdrop()->get_transform()->get_parent(), Record()->get_transform()->get_parent());
    EXPECT_LT(Backdrop()->get_transform()->GetSiblingIndex(), Record()->get_transform()->GetSiblingIndex());

    m_Player->SetTierPeriodStarted(true);
    Game::Nation::Screens.showPeriodChoice(m_Player);
    ASSERT_TRUE(Queue()->IsNextWindow(Window()));
    Driver().Frames(2);
    EXPECT_EQ(Record(), Queue()->GetCurrentWindow());
    EXPECT_TRUE(Clock()->IsPaused());

    Driver().Tap((std::string(kRecordPanelPath) + "3").c_str());
    Driver().Frames(3);
    EXPECT_FALSE(m_Player->HasPendingChoice());
    EXPECT_FALSE(Record()->IsShown());
    EXPECT_FALSE(Window()->IsShown()) << "no decision comes up over a question already answered";
    EXPECT_FALSE(Queue()->HasWindow(Window()));
    EXPECT_FALSE(Backdrop()->IsShown());
    EXPECT_EQ(0, Backdrop()->GetOpenCount());
    EXPECT_FALSE(Clock()->IsPaused());
    EXPECT_TRUE(TimeButtonsEnabled());
}

// The period's choice wants an answer: Escape, which closes other queued windows, leaves it up.
TEST_F(WaitingAnswerTest, EscapeLeavesTheWaitingChoiceUp)
{
    BuildHud();
    ASSERT_TRUE(PlayToPeriodStart());
    ASSERT_TRUE(Driver().RunUntil([this] { return Window()->IsShown(); }, 3, "the decision shown"));
    Driver().Key(SDLK_ESCAPE);
    Driver().Frames(2);
    EXPECT_TRUE(Window()->IsShown());
    EXPECT_EQ(Window(), Queue()->GetCurrentWindow());
    EXPECT_TRUE(m_Player->HasPendingChoice());
    EXPECT_FALSE(TimeButtonsEnabled());
}

// A pausing message raised while the choice waits is drawn over the decision and takes the tap on its
// answer: the choice still waits, and a tap on an answer after it makes it.
TEST_F(WaitingAnswerTest, APopupRaisedOverTheLevelDecisionTakesTheTapOnItsAnswer)
{
    BuildHud();
    ASSERT_TRUE(PlayToPeriodStart());
    ASSERT_TRUE(Driver().RunUntil([this] { return Window()->IsShown(); }, 3, "the decision shown"));
    ShowPausingMessage();
    Game::PopupWindow* popup = Game::WindowQueue::GetPopupWindow();
    EXPECT_LT(Window()->get_transform()->GetSiblingIndex(), popup->get_transform()->GetSiblingIndex());

    AnswerMessage();
    EXPECT_TRUE(m_Player->HasPendingChoice()) << "the tap went to the popup, not to an answer under it";
    EXPECT_TRUE(Window()->IsShown());
    EXPECT_TRUE(Clock()->IsPaused());

    TapChoice();
    EXPECT_FALSE(m_Player->HasPendingChoice());
    EXPECT_FALSE(Clock()->IsPaused());
}

// Asked for again while it waits in the queue or is up (a loaded game whose choice waits, over the same
// choice), the window stands in the queue once, and the stop is still its own: after the choice it does
// not come back, and the clock runs.
TEST_F(WaitingAnswerTest, ThePeriodChoiceAskedForAgainWhileItIsUpIsShownOnce)
{
    BuildHud();
    ASSERT_FALSE(Clock()->IsPaused());
    m_Player->SetTierPeriodStarted(true);
    Game::Nation::Screens.showPeriodChoice(m_Player);
    Game::Nation::Screens.showPeriodChoice(m_Player);
    EXPECT_EQ(1, Queue()->WaitingWindowCount());
    ASSERT_TRUE(Driver().RunUntil([this] { return Window()->IsShown(); }, 3, "the decision shown"));
    Game::Nation::Screens.showPeriodChoice(m_Player);
    EXPECT_EQ(0, Queue()->WaitingWindowCount());

    TapChoice();
    Driver().Frames(3);
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_FALSE(Clock()->IsPaused()) << "the choice's own stop was given back";
    EXPECT_TRUE(TimeButtonsEnabled());
}

// Still waiting behind another queued window when a game without a waiting choice is loaded: the request
// leaves the queue, and the window never comes up over the loaded game. So too when the window ahead has
// just closed and left its stop to the choice.
TEST_F(WaitingAnswerTest, AGameLoadedWhileTheChoiceWaitsInTheQueueTakesItOutOfTheLine)
{
    BuildHud();
    const std::vector<uint8_t> saved = Save();
    const bool pausedInSave = Clock()->IsPaused();
    Game::GameWindowBase* item = Panels()->GetItemWindow();
    for (const bool closedFirst : {false, true})
    {
        const char* what = closedFirst ? "the item window closed before the load" : "closed after the load";
        item->Show();
        ASSERT_TRUE(Driver().RunUntil([item] { return item->IsShown(); }, 3, "the item window shown")) << what;
        m_Player->SetTierPeriodStarted(true);
        Game::Nation::Screens.showPeriodChoice(m_Player);
        ASSERT_TRUE(Queue()->IsNextWindow(Window())) << what;
        if (closedFirst)
            item->Hide();

        Load(saved);
        EXPECT_FALSE(Queue()->HasWindow(Window())) << what;
        if (!closedFirst)
            item->Hide();
        Driver().Frames(3);
        EXPECT_FALSE(Window()->IsShown()) << what;
        EXPECT_TRUE(TimeButtonsEnabled()) << what;
        EXPECT_EQ(pausedInSave, Clock()->IsPaused()) << what << ": the loaded game's clock as saved";
    }
}
} // namespace waitinganswertests

namespace waitinganswertests
{
// A game loaded with its choice waiting while the item window is up: the choice waits behind the item
// window, and the item window's stop passes to it, so that no day runs between the two.
TEST_F(WaitingAnswerTest, AChoiceWaitingBehindAPausingWindowTakesItsStopWithoutADayBetween)
{
    BuildHud();
    ASSERT_TRUE(PlayToPeriodStart());
    ASSERT_TRUE(Driver().RunUntil([this] { return Window()->IsShown(); }, 3, "the decision shown"));
    const std::vector<uint8_t> saved = Save();
    TapChoice();
    ASSERT_FALSE(Clock()->IsPaused());
    Game::GameWindowBase* item = Panels()->GetItemWindow();
    item->Show();
    ASSERT_TRUE(Driver().RunUntil([item] { return item->IsShown(); }, 3, "the item window shown"));

    Load(saved);
    ASSERT_TRUE(Queue()->IsNextWindow(Window()));
    const int32_t day = Clock()->GetDay();
    Driver().Key(SDLK_ESCAPE);
    ASSERT_FALSE(item->IsShown());
    ASSERT_TRUE(PlayedFramesUntil([this] { return Window()->IsShown(); }, 3));
    EXPECT_EQ(day, Clock()->GetDay()) << "no day between the item window and the choice";
    EXPECT_FALSE(TimeButtonsEnabled());

    TapChoice();
    EXPECT_FALSE(m_Player->HasPendingChoice());
    EXPECT_FALSE(Clock()->IsPaused()) << "the stop the item window took from a running game is given back";
    EXPECT_TRUE(TimeButtonsEnabled());
}
} // namespace waitinganswertests

namespace waitinganswertests
{
// The game menu opens over the waiting choice, and its load window comes up over the decision: a tap on
// the load window does not reach the answer under it.
TEST_F(WaitingAnswerTest, TheLoadWindowOpenedFromTheMenuOverTheChoiceTakesTheTaps)
{
    BuildHud();
    Panels()->ShowGameWindows();
    Driver().Frames(2);
    ASSERT_TRUE(PlayToPeriodStart());
    ASSERT_TRUE(Driver().RunUntil([this] { return Window()->IsShown(); }, 3, "the decision shown"));
    Driver().Key(SDLK_F1);
    ASSERT_TRUE(Panels()->GetGameMenuWindow()->IsShown());
    Driver().Frame();
    Driver().Tap("MainCanvas(Clone)/SecondSetWindows/GameMenuWindow(Clone)/Root/Panel/Load");
    Game::GameWindowBase* load = Panels()->GetSaveLoadWindow();
    ASSERT_TRUE(Driver().RunUntil([load] { return load->IsShown(); }, 3, "the load window shown"));

    TapChoice();
    EXPECT_TRUE(m_Player->HasPendingChoice()) << "the load window lies over the answer";
    Driver().Tap("MainCanvas(Clone)/SaveLoadWindow/Root/Panel/Close");
    Driver().Frame();
    ASSERT_FALSE(load->IsShown());
    TapChoice();
    EXPECT_FALSE(m_Player->HasPendingChoice());
}
// A load that fails while it is applied (a raised index error half-way) puts the game before it back
// and starts it again as a loaded game: the answer that waited is before the player again, though the
// load had closed its screens.
TEST_F(WaitingAnswerTest, ALoadThatFailsHalfWayPutsTheWaitingEventBackUp)
{
    BuildHud();
    const std::vector<uint8_t> older = Save();
    m_Session->GetEventManager()->ShowEvent(Event("First"), m_Player);
    ASSERT_TRUE(PopupOpen());
    LoadFailingHalfWay(older);
    Game::ScenarioEventManager* events = m_Session->GetEventManager();
    ASSERT_NE(nullptr, events->GetCurrentEvent());
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ("First", ShownTitle());
    const size_t running = events->GetRunningEvents().size();
    TapOption(1);
    ASSERT_LT(running, events->GetRunningEvents().size()) << "the tapped option answers the game put back";
    EXPECT_EQ(nullptr, events->GetCurrentEvent());
}

TEST_F(WaitingAnswerTest, ALoadThatFailsHalfWayPutsTheWaitingChoiceBackUp)
{
    BuildHud();
    const std::vector<uint8_t> older = Save();
    ASSERT_TRUE(PlayToPeriodStart());
    ASSERT_TRUE(Driver().RunUntil([this] { return Window()->IsShown(); }, 3, "the decision"));
    LoadFailingHalfWay(older);
    ASSERT_TRUE(m_Player->HasPendingChoice());
    ASSERT_TRUE(Driver().RunUntil([this] { return Window()->IsShown(); }, 3, "the decision again"));
    EXPECT_EQ(m_Player, Window()->GetNation());
    EXPECT_TRUE(Clock()->IsPaused());
    TapChoice();
    EXPECT_FALSE(m_Player->HasPendingChoice());
    EXPECT_FALSE(Clock()->IsPaused()) << "the clock runs after the choice";
}

// F1 opens no game menu (and so no load) over an event waiting for its answer; answered, it does.
TEST_F(WaitingAnswerTest, TheGameMenuWaitsForTheWaitingEventsAnswer)
{
    BuildHud();
    Panels()->ShowGameWindows();
    Driver().Frames(2);
    m_Session->GetEventManager()->ShowEvent(Event("First"), m_Player);
    ASSERT_TRUE(PopupOpen());
    Driver().Key(SDLK_F1);
    Driver().Frame();
    EXPECT_FALSE(Panels()->GetGameMenuWindow()->IsShown());
    TapOption(0);
    ASSERT_TRUE(Driver().RunUntil([] { return Popup()->GetState() == TweenedWindow::kHidden; }, 60, "answered"));
    Driver().Key(SDLK_F1);
    EXPECT_TRUE(Panels()->GetGameMenuWindow()->IsShown());
}

} // namespace waitinganswertests

namespace waitinganswertests
{
// The sample's weights are fractions: each shown row gives its weight to two decimals, not rounded to a
// whole "+0".
TEST_F(WaitingAnswerTest, EachShownChoiceRowGivesItsWeightToTwoDecimals)
{
    BuildHud();
    ASSERT_TRUE(PlayToPeriodStart());
    Window()->ClosePeriodChoice();
    Record()->ShowNation(m_Player);
    ASSERT_TRUE(Driver().RunUntil([this] { return Record()->IsShown(); }, 3, "the record window shown"));
    int shown = 0;
    for (const char* name : {"Choice2", "Choice3", "Choice4"})
    {
        VantoEngine::GameObject* object =
            Driver().Find((std::string("MainCanvas(Clone)/NationRecordWindow/Root/Panel/") + name).c_str());
        ASSERT_NE(nullptr, object) << name;
        auto* panel = object->GetComponent<Game::ModuleEntryPanel>();
        scriptrt::List<Game::ModuleStat*>* entries = m_Player->GetChoiceModule(panel->kind)->GetEntries();
        for (int32_t i = 0; i < panel->rows->Count() && i < entries->Count(); ++i)
        {
            Game::ModuleEntryRow* row = (*panel->rows)[i];
            if (!row->get_gameObject()->get_activeSelf())
                continue;
            ++shown;
            const std::string text = scriptrt::StringToUTF8(row->valueText->get_text());
            const float weight = (*entries)[i]->value;
            const std::string::size_type point = text.find('.');
            ASSERT_NE(std::string::npos, point) << name << " row " << i << ": " << text;
            EXPECT_EQ(2u, text.size() - point - 1) << text;
            EXPECT_NEAR(weight, std::stof(text), 0.005f) << name << " row " << i << ": " << text;
        }
    }
    EXPECT_GT(shown, 0) << "the sample's period shows weighted rows";
}
} // namespace waitinganswertests

namespace waitinganswertests
{
// Every popup the event manager asks for, counted on the way to the screens' own hook.
struct ShownEventCount
{
    static inline int32_t shown = 0;
    static inline void (*screens)(ScenarioEventDefinition*, Game::Nation*) = nullptr;
    ShownEventCount()
    {
        shown = 0;
        screens = std::exchange(Game::ScenarioEventManager::Screens.showEvent,
                                [](ScenarioEventDefinition* event, Game::Nation* nation)
                                {
                                    ++shown;
                                    screens(event, nation);
                                });
    }
    ~ShownEventCount() { Game::ScenarioEventManager::Screens.showEvent = screens; }
    ShownEventCount(const ShownEventCount&) = delete;
    ShownEventCount& operator=(const ShownEventCount&) = delete;
};

// A loaded game asks once for the event it was saved waiting with, as the game that carried on had it up
// once: not again on the days after, while its popup is up; a game saved after the answer asks for none.
TEST_F(WaitingAnswerTest, ALoadedGameShowsItsWaitingEventOnceAndAnAnsweredOneNever)
{
    BuildHud();
    Game::ScenarioEventManager* events = m_Session->GetEventManager();
    events->ShowEvent(Event("First"), m_Player);
    ASSERT_TRUE(PopupOpen());
    const std::vector<uint8_t> waiting = Save();
    TapOption(0);
    ASSERT_TRUE(Driver().RunUntil([] { return Popup()->GetState() == TweenedWindow::kHidden; }, 60, "answered"));
    ASSERT_EQ(nullptr, events->GetCurrentEvent());
    const std::vector<uint8_t> answered = Save();

    {
        ShownEventCount count;
        Load(waiting);
        ASSERT_TRUE(PopupOpen());
        for (int day = 0; day < 3; ++day)
        {
            m_Game.PlayDays(1);
            Driver().Frames(2);
        }
        EXPECT_EQ(1, ShownEventCount::shown);
        EXPECT_EQ("First", ShownTitle());
    }
    {
        ShownEventCount count;
        Load(answered);
        Driver().Frames(30);
        EXPECT_EQ(0, ShownEventCount::shown);
        EXPECT_NE(TweenedWindow::kOpen, Popup()->GetState()) << "the loaded game waits for no answer";
        EXPECT_EQ(nullptr, m_Session->GetEventManager()->GetCurrentEvent());
    }
}
} // namespace waitinganswertests

namespace waitinganswertests
{
// Saved while the decision is up and loaded over it, still up: the decision stays, over the loaded
// player, with one stop on the clock; its answer gives the clock and the time bar back.
TEST_F(WaitingAnswerTest, AGameLoadedOverTheShownDecisionKeepsOneStopUntilTheAnswer)
{
    BuildHud();
    ASSERT_TRUE(PlayToPeriodStart());
    ASSERT_TRUE(Driver().RunUntil([this] { return Window()->IsShown(); }, 3, "the decision shown"));
    const std::vector<uint8_t> saved = Save();

    Load(saved);
    Driver().Frames(3);
    ASSERT_TRUE(m_Player->HasPendingChoice());
    EXPECT_TRUE(Window()->IsShown());
    EXPECT_EQ(m_Player, Window()->GetNation()) << "the loaded game's player";
    EXPECT_TRUE(Clock()->IsPaused());
    EXPECT_EQ(1, Clock()->GetHoldCount()) << "one stop, not one for each ask";

    TapChoice();
    EXPECT_FALSE(m_Player->HasPendingChoice());
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_EQ(0, Clock()->GetHoldCount());
    EXPECT_FALSE(Clock()->IsPaused());
    EXPECT_TRUE(TimeButtonsEnabled());
}

// A double tap on an answer, with a pausing window waiting behind the decision: the period is answered
// once, the window behind comes up in its turn and holds the clock, and once it closes the clock runs.
TEST_F(WaitingAnswerTest, ADoubleTapOnAnAnswerAnswersOnceAndLeavesTheWindowBehindItsTurn)
{
    BuildHud();
    ASSERT_TRUE(PlayToPeriodStart());
    ASSERT_TRUE(Driver().RunUntil([this] { return Window()->IsShown(); }, 3, "the decision shown"));
    Game::GameWindowBase* item = Panels()->GetItemWindow();
    ASSERT_TRUE(item->GetPausesGame());
    item->Show();
    ASSERT_TRUE(Queue()->IsNextWindow(item));
    std::vector<int32_t> kept;
    for (int32_t kind = 2; kind <= 4; ++kind)
        kept.push_back(m_Player->GetChoiceModule(kind)->GetCurrent());

    Driver().Frame();
    Driver().DoubleTapAt(Driver().ScreenCentre(Driver().Find((std::string(kAnswerPath) + "1").c_str())));
    Driver().Frame();
    EXPECT_FALSE(m_Player->HasPendingChoice());
    EXPECT_EQ(kept[0], m_Player->GetChoiceModule(2)->GetCurrent()) << "the tapped keep";
    EXPECT_FALSE(Window()->IsShown());
    ASSERT_TRUE(Driver().RunUntil([item] { return item->IsShown(); }, 3, "the window behind shown"));
    EXPECT_TRUE(Clock()->IsPaused()) << "the window behind holds the clock";
    item->Hide();
    Driver().Frames(2);
    EXPECT_FALSE(Clock()->IsPaused());
    EXPECT_EQ(0, Clock()->GetHoldCount());
    EXPECT_TRUE(TimeButtonsEnabled());
}
} // namespace waitinganswertests
