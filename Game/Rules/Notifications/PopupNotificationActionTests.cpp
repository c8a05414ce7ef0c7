// An alert carrying a popup message: opened, it shows the message through the screens' hook (nothing
// headless); each answer runs the message's own answer first, or for the rules' form its notification
// action's screen, and then marks the alert done, with or without an answer to run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Diplomacy/Wars/Actions/WarAction.h"
#include "Game/GameTestSupport.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/PopupNotificationAction.h"
#include "Game/Rules/Notifications/ReportNotificationAction.h"
#include "Game/Rules/Notifications/WarActionOutcomeNotification.h"
#include "Shims/ScriptRuntime/Delegates.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
using Game::Notification;
using Game::PopupMessage;
using Game::PopupNotificationAction;

// The delegates and the captureless lambdas below hold no state of their own, so they report
// through these file-level variables. Each entry names an answer or screen that ran, in order.
std::vector<std::string> s_Calls;
Game::PopupMessage* s_Shown = nullptr;

void FirstRan()
{
    s_Calls.push_back("first");
}
void SecondRan()
{
    s_Calls.push_back("second");
}
// Wraps FirstRan as a runtime delegate. Once the message is linked to an alert, a call to it must
// come through the link's wrapper, so "first" in s_Calls shows that the wrapped answer was kept.
Game::PopupAction* FirstAnswer()
{
    return static_cast<Game::PopupAction*>(scriptrt::DelegateFromFunction<&FirstRan>(Game::PopupAction::StaticClass()));
}
Game::PopupAction* SecondAnswer()
{
    return static_cast<Game::PopupAction*>(
        scriptrt::DelegateFromFunction<&SecondRan>(Game::PopupAction::StaticClass()));
}

class PopupNotificationActionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Both variables outlive a test, so each test starts from an empty record.
        s_Calls.clear();
        s_Shown = nullptr;
    }
    void TearDown() override
    {
        // The hooks are static too. One left set would make the next test's headless checks find a
        // screen.
        PopupNotificationAction::Screens = {};
        Game::ReportNotificationAction::Screens = {};
    }

    // A timed alert of five days carrying a choice with the answers given (none: nullptr).
    static Notification* Alert(Game::PopupAction* first, Game::PopupAction* second)
    {
        PopupMessage* message =
            PopupMessage::Make(scriptrt::StringNew("Title"), scriptrt::StringNew("Text"), first, second, true, false,
                               nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
        Notification* alert = Notification::New(Game::kNotificationAlert, 3, Notification::kPopupTypeId);
        // This call does the linking: the tests that use this helper never make the
        // PopupNotificationAction themselves but find it on the alert afterwards.
        alert->InitWithPopup(message, 3, 5);
        return alert;
    }
};

TEST_F(PopupNotificationActionTest, TheAlertsActionLinksItsMessageAndOpensItThroughTheHookOnly)
{
    Notification* alert = Alert(FirstAnswer(), nullptr);
    // The cast also checks the action's class, since the alert only hands out the base type. The
    // assertion stops the test before a null action is used.
    auto* action = dynamic_cast<PopupNotificationAction*>(alert->GetAction());
    ASSERT_NE(nullptr, action);
    EXPECT_EQ(alert->GetPopup(), action->GetPopup());
    EXPECT_EQ(alert, action->GetNotification());

    EXPECT_FALSE(alert->Activate()) << "headless: no screen to show it";
    EXPECT_FALSE(alert->IsExpired());

    PopupNotificationAction::Screens.showPopup = [](PopupMessage* message)
    {
        s_Shown = message;
        return true;
    };
    EXPECT_TRUE(alert->Activate());
    EXPECT_EQ(alert->GetPopup(), s_Shown);
    EXPECT_TRUE(s_Calls.empty()) << "showing answers nothing";
    // This differs from WarActionOutcomeAction, whose Open marks its alert done at once. Here only
    // an answer does.
    EXPECT_FALSE(alert->IsExpired()) << "done only once answered";
}

TEST_F(PopupNotificationActionTest, EachAnswerRunsTheMessagesOwnThenMarksTheAlertDoneEvenWithoutOne)
{
    // Each row gives the answers the message has, the answer the player picks and the calls
    // expected. The fifth row has only a first answer and picks the second, so nothing is
    // recorded, yet the alert must still end.
    const struct
    {
        bool withFirst;
        bool withSecond;
        bool answerFirst;
        std::vector<std::string> calls;
    } cases[] = {
        {true, true, true, {"first"}}, {true, true, false, {"second"}}, {false, false, true, {}},
        {false, false, false, {}},     {true, false, false, {}},        {false, true, true, {}},
    };
    for (const auto& c : cases)
    {
        // SetUp runs once for the whole test and not for each row, so the record is emptied here.
        s_Calls.clear();
        Notification* alert = Alert(c.withFirst ? FirstAnswer() : nullptr, c.withSecond ? SecondAnswer() : nullptr);
        // The answer goes to the message and not to the action, which proves that linking replaced
        // the message's own delegates: otherwise the alert would not learn of it.
        PopupMessage* message = alert->GetPopup();
        // The popup window answers through the message.
        if (c.answerFirst)
            message->RunConfirm();
        else
            message->RunSecond();
        EXPECT_EQ(c.calls, s_Calls) << c.withFirst << c.withSecond << c.answerFirst;
        EXPECT_TRUE(alert->IsExpired()) << c.withFirst << c.withSecond << c.answerFirst;
        // The alert began with five days left, so -1 comes from the answer and not from days
        // running out.
        EXPECT_EQ(-1, alert->GetTimeLeft()) << "a timed alert's days end";
    }
}

TEST_F(PopupNotificationActionTest, TheRulesFormsFirstAnswerStillOpensItsSubjectsScreen)
{
    // Only the report hook is set. The popup hook stays unset because answering a message does not
    // need it to have been shown.
    Game::ReportNotificationAction::Screens.showReport = [](scriptrt::ManagedObject*)
    {
        s_Calls.push_back("screen");
        return true;
    };
    // The report may be any managed object, so a plain string is enough.
    auto* subject = Game::ReportNotificationAction::New(scriptrt::StringNew("report"));
    // This form takes a notification action in place of answer delegates. Confirming has to reach
    // that action's Open, which calls showReport and records "screen".
    PopupMessage* message = PopupMessage::New(scriptrt::StringNew("Title"), scriptrt::StringNew("Text"), subject, 0,
                                              scriptrt::StringNew("Show"));
    Notification* alert = Notification::New(Game::kNotificationAlert, 3, Notification::kPopupTypeId);
    alert->InitWithPopup(message, 3, 5);
    EXPECT_TRUE(s_Calls.empty()) << "linking runs nothing";
    message->RunConfirm();
    EXPECT_EQ((std::vector<std::string>{"screen"}), s_Calls);
    EXPECT_TRUE(alert->IsExpired());
}

TEST_F(PopupNotificationActionTest, ALinkWithoutMessageOrAlertWrapsNothing)
{
    auto* bare = PopupNotificationAction::New(nullptr, nullptr);
    EXPECT_FALSE(bare->Open());
    bare->OnFirstAnswer(); // nothing to run, nothing to mark
    PopupMessage* message = PopupMessage::Make(nullptr, nullptr, FirstAnswer(), nullptr, false, false, nullptr, 0,
                                               nullptr, nullptr, nullptr, nullptr, nullptr);
    // Kept before the link is tried, because linking would put a wrapper in confirmAction. An
    // unchanged pointer shows that none was made.
    Game::PopupAction* own = message->confirmAction;
    PopupNotificationAction::New(message, nullptr);
    EXPECT_EQ(own, message->confirmAction) << "without an alert the message keeps its answer";
}

// A popup alert's options come from its message when it has one, else from its report's action; an alert
// with neither raises the runtime's null-reference failure, which ends the step that asked.
TEST_F(PopupNotificationActionTest, TheOptionsComeFromTheMessageOrTheReportAndNeitherRaises)
{
    // The list stays empty: the check below compares pointers, so what matters is that the alert
    // returns this very list.
    auto* effects = scriptrt::List<Game::NationActionDefinition*>::New();
    PopupMessage* message = PopupMessage::Make(scriptrt::StringNew("Title"), nullptr, FirstAnswer(), nullptr, false,
                                               false, nullptr, 0, nullptr, nullptr, effects, nullptr, nullptr);
    Notification* alert = Notification::New(Game::kNotificationAlert, 3, Notification::kPopupTypeId);
    alert->InitWithPopup(message, 3, 5);
    EXPECT_EQ(effects, alert->GetOptions());
    EXPECT_EQ("Title", scriptrt::StringToUTF8(alert->GetTitle()));

    // The outcome starts without an action, so GetReportAction returns null and the alert has
    // neither source of options.
    auto* outcome = static_cast<Game::WarActionOutcome*>(scriptrt::ObjectNew(Game::WarActionOutcome::StaticClass()));
    Game::WarActionOutcomeNotification* report = Game::WarActionOutcomeNotification::New(outcome, 1);
    EXPECT_EQ("NullReferenceException: the popup alert's message and report is null.",
              gametestsupport::RaisedBy([&] { report->GetOptions(); }))
        << "a report without its action";
    // Set after the report was built: GetReportAction reads the outcome at each call, so the same
    // alert now has options.
    outcome->action = Game::WarAction::New();
    EXPECT_EQ(outcome->action->GetEffectTexts(), report->GetOptions());

    // InitWithPopup is left out on purpose. The alert has the popup type id but no message, and
    // the plain class carries no report.
    Notification* bare = Notification::New(Game::kNotificationAlert, 3, Notification::kPopupTypeId);
    EXPECT_EQ("NullReferenceException: the popup alert's message and report is null.",
              gametestsupport::RaisedBy([&] { bare->GetOptions(); }));
}
} // namespace
