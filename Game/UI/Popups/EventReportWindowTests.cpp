// The event report window as the HUD builds it, confirmed through the screen driver: each effect with
// its sign and a zero effect's row hidden, reports waiting in arrival order, the clock left as it was,
// a report whose text cannot be filled, each confirmed report applied once to its nation, and its
// follow-up event started and shown to the player.

#include <gtest/gtest.h>

#include <string>

#include "Game/Diplomacy/Events/EventReport.h"
#include "Game/Diplomacy/Events/RunningEvent.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Popups/EventReportWindow.h"
#include "Game/UI/Popups/ScenarioEventPopup.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Graphics/Text.h"

namespace eventreportwindowtests
{
using Game::EventReport;
using Game::EventReportWindow;

// Drives the report window of a fully built HUD with real taps, then reads back its labels, the
// clock, the modal backdrop and the nation's module values. SetUp starts the HUD before it asks
// the panel manager for the window, and makes the nation that the tests hand to ShowReport. Report
// builds the input, ConfirmByTap answers the shown report and so brings up the next waiting one,
// and ValueOf reads a module for comparison before and after. TearDown detaches the event manager
// from the session, so a test may install its own.
class EventReportWindowTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        StartHud();
        m_Window = Panels()->GetEventReportWindow();
        // A nation as play makes it: awake, with its modules.
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Nation")));
        m_Nation = holder->AddComponent<Game::Nation>();
    }

    // Effects default to zero and the arguments list starts empty, so a format with placeholders
    // cannot be filled until the test adds its arguments.
    static EventReport* Report(const char* title, const char* format = "Text", int32_t a = 0, int32_t b = 0,
                               int32_t c = 0, int32_t d = 0)
    {
        EventReport* report = EventReport::New(scriptrt::StringNew(title), scriptrt::StringNew(format));
        report->effectA = a;
        report->effectB = b;
        report->effectC = c;
        report->effectD = d;
        return report;
    }
    static std::string TextOf(VantoEngine::UI::Text* label) { return scriptrt::StringToUTF8(label->get_text()); }
    // Each label sits directly under its row, so the row is the label's parent. The flag read is
    // the row's own: it can be true while the window around it is hidden.
    static bool RowShown(VantoEngine::UI::Text* label)
    {
        return label->get_transform()->get_parent()->get_gameObject()->get_activeSelf();
    }
    bool Shown() const { return m_Window->root->get_activeSelf(); }
    // Goes through the raycast instead of calling Confirm, which also proves that the button can
    // be reached and is bound. The ASSERT ends only this helper, not the calling test.
    void ConfirmByTap()
    {
        VantoEngine::Transform* button = m_Window->root->get_transform()->Find(scriptrt::StringNew("Panel/Confirm"));
        ASSERT_NE(nullptr, button);
        // A drawn frame first: the raycast reads the places the canvas gave its graphics.
        Driver().Frame();
        Driver().Tap(button->get_gameObject());
    }
    static int32_t ValueOf(Game::NationModule* module)
    {
        // The reference cast throws on a module of another type, so a wrong module fails the test
        // instead of giving a meaningless number.
        return dynamic_cast<Game::IntValueModule&>(*module).GetValue();
    }

    void TearDown() override
    {
        // The session must let go of the test's manager before the base class takes the HUD down.
        // The check covers a test that has no session.
        if (m_Session != nullptr)
            m_Session->SetEventManager(nullptr);
        HudTest::TearDown();
    }

    EventReportWindow* m_Window = nullptr;
    Game::Nation* m_Nation = nullptr;
};

TEST_F(EventReportWindowTest, EachEffectShowsWithItsSignAndAZeroEffectHidesItsRow)
{
    ASSERT_NE(nullptr, m_Window);
    // The labels do not follow the order of the letters: label 1 shows effect B and label 2 effect
    // C. The two zero effects, A and D, fall to labels 3 and 4.
    m_Window->ShowReport(Report("Harvest", "Text", /*A*/ 0, /*B*/ 5, /*C*/ -3, /*D*/ 0), m_Nation);
    ASSERT_TRUE(Shown());
    EXPECT_EQ("Harvest", TextOf(m_Window->reportTitle));
    EXPECT_EQ("+5", TextOf(m_Window->effectLabel1));
    EXPECT_EQ("-3", TextOf(m_Window->effectLabel2));
    EXPECT_TRUE(RowShown(m_Window->effectLabel1));
    EXPECT_TRUE(RowShown(m_Window->effectLabel2));
    EXPECT_FALSE(RowShown(m_Window->effectLabel3));
    EXPECT_FALSE(RowShown(m_Window->effectLabel4));
    // A hidden row still gets its text written, and zero carries no sign.
    EXPECT_EQ("0", TextOf(m_Window->effectLabel3));
    EXPECT_TRUE(Panels()->GetModalBackdrop()->IsShown());
}

TEST_F(EventReportWindowTest, ReportsArrivingWhileOneIsShownComeInArrivalOrderAfterEachConfirm)
{
    m_Window->ShowReport(Report("First"), m_Nation);
    for (const char* title : {"Second", "Third", "Fourth"})
        m_Window->ShowReport(Report(title), m_Nation);
    // The first report is shown at once and does not count as waiting, so four reports leave
    // three.
    EXPECT_EQ(3, m_Window->GetWaitingCount());
    for (const char* title : {"Second", "Third", "Fourth"})
    {
        // Each of these three confirms closes one report and opens the next in the same window, so
        // the window must still be shown straight after the tap.
        ConfirmByTap();
        ASSERT_TRUE(Shown()) << title;
        EXPECT_EQ(title, TextOf(m_Window->reportTitle));
    }
    // The fourth confirm finds nothing waiting, so this is the one that closes the window and
    // releases the backdrop.
    ConfirmByTap();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(0, m_Window->GetWaitingCount());
    EXPECT_FALSE(Panels()->GetModalBackdrop()->IsShown()) << "each show's hold on the backdrop was given back";
}

TEST_F(EventReportWindowTest, TheClockIsPausedWhileShownAndResumesOnlyWhenItRanBefore)
{
    ASSERT_FALSE(Clock()->IsPaused());
    m_Window->ShowReport(Report("Running"), m_Nation);
    EXPECT_TRUE(Clock()->IsPaused());
    ConfirmByTap();
    EXPECT_FALSE(Clock()->IsPaused());

    // Starting from a paused clock tells restoring from resuming: a window that simply resumed on
    // every close would pass the first half and fail here.
    Clock()->Pause();
    m_Window->ShowReport(Report("Paused"), m_Nation);
    ConfirmByTap();
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(Clock()->IsPaused()) << "a report opened while paused leaves the clock paused";
}

TEST_F(EventReportWindowTest, AReportReplacingOneWhoseNationIsGoneHoldsTheClockAndBackdropOnce)
{
    // The shown report's nation leaves the world; the next report takes its place in the open window.
    VantoEngine::GameObject* gone = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Gone")));
    m_Window->ShowReport(Report("Of a nation that goes"), gone->AddComponent<Game::Nation>());
    ASSERT_TRUE(Clock()->IsPaused());
    // Destroyed at once, with no frame between, so the nation is already gone when the next report
    // arrives.
    VantoEngine::Object::DestroyImmediate(gone);
    m_Window->ShowReport(Report("Replacing it"), m_Nation);
    EXPECT_EQ(0, m_Window->GetWaitingCount()) << "a report whose nation is gone is replaced, not waited on";
    EXPECT_EQ("Replacing it", TextOf(m_Window->reportTitle));
    // A single confirm has to undo everything. Had the second show taken another hold on the
    // backdrop, or remembered the clock as paused because the first show paused it, one of the
    // checks below would fail.
    ConfirmByTap();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Clock()->IsPaused()) << "the clock ran before the first report";
    EXPECT_FALSE(Panels()->GetModalBackdrop()->IsShown());

    // A confirm reaching the hidden window changes neither.
    Clock()->Pause();
    m_Window->Confirm();
    EXPECT_TRUE(Clock()->IsPaused());
}

TEST_F(EventReportWindowTest, AReportWhoseTextCannotBeFilledShowsItsRawFormatAndLogsOneLineNamingIt)
{
    // A report that fills correctly goes first, so that its body would still stand in the label if
    // the failing one left the text untouched.
    EventReport* good = Report("Good", "{0} gained", 0);
    good->arguments->Add(scriptrt::StringNew("Aland"));
    m_Window->ShowReport(good, m_Nation);
    EXPECT_EQ("Aland gained", TextOf(m_Window->reportText));
    ConfirmByTap();

    // The capture begins only now, so nothing logged for the good report is counted.
    LogCapture log;
    // Two placeholders against an empty arguments list: the fill must fail.
    m_Window->ShowReport(Report("Broken", "{0} and {1}"), m_Nation);
    EXPECT_EQ("{0} and {1}", TextOf(m_Window->reportText)) << "not the last report's body";
    EXPECT_EQ("Broken", TextOf(m_Window->reportTitle));
    size_t lines = 0;
    // Counts only messages that quote the title, so unrelated logging during the show does not
    // disturb the result.
    for (const LogCapture::Message& message : log.Messages())
        if (message.text.find("\"Broken\"") != std::string::npos)
            ++lines;
    EXPECT_EQ(1u, lines) << testing::PrintToString(log.Count());
    EXPECT_TRUE(Shown()) << "the failure does not stop the report";
}

TEST_F(EventReportWindowTest, EachConfirmedReportIsAppliedOnceToItsNation)
{
    Game::NationStateSet* states = m_Nation->GetStateSet();
    ASSERT_NE(nullptr, states);
    const int32_t treasury = ValueOf(states->GetTreasury());
    const int32_t debt = ValueOf(states->GetDebt());
    const int32_t budget = ValueOf(states->GetBudget());
    const int32_t primary = ValueOf(m_Nation->GetPrimaryModule());
    // Four different amounts make a mix-up visible: A goes to the budget, B to the primary module,
    // C to the treasury and D to the debt. A swap of C and D, for example, would give treasury +
    // 40.
    m_Window->ShowReport(Report("Applied", "Text", /*A*/ 1, /*B*/ 2, /*C*/ 30, /*D*/ 40), m_Nation);
    EXPECT_EQ(treasury, ValueOf(states->GetTreasury())) << "nothing before the confirm";
    ConfirmByTap();
    // The extra frames give a second application, should there be one, time to show in the values.
    Driver().Frames(3);
    EXPECT_EQ(treasury + 30, ValueOf(states->GetTreasury()));
    EXPECT_EQ(debt + 40, ValueOf(states->GetDebt()));
    EXPECT_EQ(budget + 1, ValueOf(states->GetBudget()));
    EXPECT_EQ(primary + 2, ValueOf(m_Nation->GetPrimaryModule()));
    m_Window->Confirm(); // nothing shown: nothing applied again
    EXPECT_EQ(treasury + 30, ValueOf(states->GetTreasury()));
}

TEST_F(EventReportWindowTest, AConfirmedReportStartsTheFollowUpEventTheManagerKnowsAndItReachesThePopup)
{
    // The player's event manager, knowing one event of one option.
    m_Session->SetPlayerNation(m_Nation);
    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Events")));
    // Switched off before the manager is added, so that it does not wake and the test alone
    // decides which events it knows.
    holder->SetActive(false);
    auto* events = holder->AddComponent<Game::ScenarioEventManager>();
    m_Session->SetEventManager(events);
    Game::ScenarioEventDefinition* sequel = Game::ScenarioEventDefinition::New();
    sequel->eventKey = scriptrt::StringNew("sequel");
    sequel->title = scriptrt::StringNew("Sequel");
    sequel->body = scriptrt::StringNew("Body");
    sequel->AddStage(Game::EventStage::New());
    events->ownEvents = scriptrt::List<Game::ScenarioEventDefinition*>::New();
    events->ownEvents->Add(sequel);

    // The unknown key goes first, while the queue is still empty, so an empty queue afterwards
    // proves that nothing was added.
    EventReport* unknown = Report("Unknown follow-up");
    unknown->followUpEventKey = scriptrt::StringNew("no such event");
    m_Window->ShowReport(unknown, m_Nation);
    ConfirmByTap();
    EXPECT_TRUE(events->GetStartQueue().empty()) << "a key the manager does not know starts nothing";

    EventReport* report = Report("Known follow-up");
    report->followUpEventKey = scriptrt::StringNew("sequel");
    m_Window->ShowReport(report, m_Nation);
    EXPECT_TRUE(events->GetStartQueue().empty()) << "nothing before the confirm";
    ConfirmByTap();
    // Confirming only queues the event, bound to the nation the report was shown for. Nothing is
    // displayed until the manager takes it from the queue.
    ASSERT_EQ(1u, events->GetStartQueue().size());
    EXPECT_EQ(m_Nation, events->GetStartQueue()[0]->nation);

    // The next day's start shows it to the player in the event popup.
    events->ShowNextQueued();
    ASSERT_NE(nullptr, events->GetCurrentEvent());
    EXPECT_EQ("sequel", scriptrt::StringToUTF8(events->GetCurrentEvent()->eventKey));
    Game::ScenarioEventPopupHolder* popups = Game::ScenarioEventPopupHolder::GetCurrent();
    ASSERT_NE(nullptr, popups);
    // Accepts a popup that is still opening, so no frames have to pass before the check.
    EXPECT_TRUE(popups->popup->IsOpenOrOpening());
    EXPECT_EQ(events->GetCurrentEvent(), popups->popup->GetShownEvent());
}
} // namespace eventreportwindowtests
