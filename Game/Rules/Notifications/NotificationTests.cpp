/*
 * Tests the notification records, the settings table, the threshold notification and the report
 * ticker. The record tests work on bare objects; the others build nations and behaviours through
 * the engine fixture and mostly call Update by hand, so that each call stands for one frame. The
 * ticker tests post dated reports to a manager and read back what the ticker shows, counts,
 * animates or logs. Many checks build on the state left by the steps before them, so the order of
 * the steps matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "Game/GameTestSupport.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Modules/NationModuleRegistry.h"
#include "Game/Rules/Notifications/NationThresholdNotification.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationDismissButton.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationSettingsTable.h"
#include "Game/Rules/Notifications/NotificationTicker.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Testing/LogCapture.h"

namespace
{
using Game::Notification;

// Adds nothing of its own; it names the group of tests that need game objects, nations or
// behaviours.
class NotificationTest : public gametestsupport::GameEngineTest
{
};

// Init is run on a used record, which must come out as if new, with only the three values passed
// to it set.
TEST(NotificationRecord, InitClearsEverythingButKindCategoryAndTypeId)
{
    Notification* record = Notification::New(2, 5, 18);
    record->SetPinned(true);
    // The timed flag goes first: an untimed record keeps no days, so the 4 would be lost and the
    // check for 0 would prove nothing.
    record->SetTimed(true);
    record->SetTimeLeft(4);
    record->SetDismissed(true);
    record->SetTitle(scriptrt::StringNew("title"));
    record->Init(1, 3, 6);
    EXPECT_EQ(1, record->GetKind());
    EXPECT_EQ(3, record->GetCategory());
    EXPECT_EQ(6, record->GetTypeId());
    EXPECT_FALSE(record->IsPinned() || record->IsTimed() || record->IsDismissed() || record->IsDone());
    EXPECT_EQ(0, record->GetTimeLeft());
    EXPECT_EQ(nullptr, record->GetTitle());
    EXPECT_FALSE(record->HasAction());
    EXPECT_FALSE(record->Activate()) << "no action opens nothing";
}

// Timed and untimed records end in different ways. A timed one is expired once its days are 0 or
// less, and marking it done sets them to -1 without raising the done flag, so marking it not done
// cannot bring it back. An untimed one has only the flag, which can be taken back.
TEST(NotificationRecord, MarkDoneAndExpiryForTimedAndUntimedRecords)
{
    enum Step
    {
        kNone,
        kDone,
        kNotDone,
        kDoneThenRevived,
    };
    const struct
    {
        bool timed;
        int32_t timeLeft; // set after the timed flag
        Step step;
        int32_t expectedTimeLeft;
        bool expectedDone;
        bool expired;
    } cases[] = {
        {true, 5, kNone, 5, false, false},
        {true, 1, kNone, 1, false, false},
        {true, 0, kNone, 0, false, true},
        {true, -3, kNone, -3, false, true},
        {true, 5, kDone, -1, false, true},
        {true, 5, kNotDone, 5, false, false},
        {true, 5, kDoneThenRevived, -1, false, true},
        {false, 5, kNone, 0, false, false}, // an untimed record keeps no days
        {false, 5, kDone, 0, true, true},
        {false, 5, kNotDone, 0, false, false},
        {false, 5, kDoneThenRevived, 0, false, false},
    };
    for (const auto& c : cases)
    {
        Notification* record = Notification::New(0, 0, 0);
        record->SetTimed(c.timed);
        record->SetTimeLeft(c.timeLeft);
        // The revived step passes through both conditions: marked done here, then not done below.
        if (c.step == kDone || c.step == kDoneThenRevived)
            record->MarkDone(true);
        if (c.step == kNotDone || c.step == kDoneThenRevived)
            record->MarkDone(false);
        const std::string label = std::string(c.timed ? "timed " : "untimed ") + std::to_string(c.timeLeft) + " step " +
                                  std::to_string(c.step);
        EXPECT_EQ(c.expectedTimeLeft, record->GetTimeLeft()) << label;
        EXPECT_EQ(c.expectedDone, record->IsDone()) << label;
        EXPECT_EQ(c.expired, record->IsExpired()) << label;
    }
}

TEST(NotificationRecord, ADatedReportCarriesItsPayloadsAndTheDate)
{
    scriptrt::String* title = scriptrt::StringNew("notification.funds");
    scriptrt::String* first = scriptrt::StringNew("Aster");
    Game::DatedNotification* report = Game::DatedNotification::New(title, first, nullptr, {3, 11, 1950});
    EXPECT_EQ(Game::kNotificationReport, report->GetKind());
    EXPECT_EQ(4, report->GetCategory());
    EXPECT_EQ(20, report->GetTypeId());
    EXPECT_EQ(title, report->GetTitle());
    EXPECT_EQ(first, report->GetPayload());
    // A missing payload stays null in the record; only formatting turns it into the empty text.
    EXPECT_EQ(nullptr, report->GetSecondPayload());
    // The date line starts with a space because the ticker appends it straight to the title.
    EXPECT_EQ(" (3.11.1950)", scriptrt::StringToUTF8(report->GetDateLine()));
}

// Covers both halves of the table: the index built from the entries, and the answer that combines
// an entry's flag with the scenario's.
TEST_F(NotificationTest, SettingsTableKeepsTheFirstEntryOfAnIdAndAnswersTheScenariosRestriction)
{
    NovaBehaviour& native = Make(Game::NotificationSettingsTable::StaticClass(), false, "Notifications");
    auto* table = static_cast<Game::NotificationSettingsTable*>(native.GetInstance());
    table->entries = scriptrt::List<Game::NotificationSettingsEntry*>::New();
    Game::NotificationSettingsEntry* first = Game::NotificationSettingsEntry::New(7, true);
    // The two entries for id 7 carry opposite flags, so keeping the wrong one would also show in
    // the IsEnabled cases below. The null entry must be passed over, without losing id 8 after it.
    table->entries->Add(first);
    table->entries->Add(Game::NotificationSettingsEntry::New(7, false));
    table->entries->Add(nullptr);
    table->entries->Add(Game::NotificationSettingsEntry::New(8, false));
    // Awake indexes the entries on activation, so they have to be in the list by now.
    native.GetGameObject().Activate();

    EXPECT_EQ(first, table->GetEntry(7));
    Game::NotificationSettingsEntry* fallback = table->GetEntry(99);
    ASSERT_NE(nullptr, fallback);
    EXPECT_FALSE(fallback->IsRestrictedOff());
    // The first fallback is still held here, so a differing pointer proves that a second one was
    // made.
    EXPECT_NE(fallback, table->GetEntry(99)) << "the default entry is not stored";

    // Only one of the six combinations is off: the scenario restricts and the entry says so. Id 99
    // has no entry and takes the default, which is not restricted off.
    const struct
    {
        bool restricts;
        int32_t id;
        bool enabled;
    } cases[] = {{true, 7, false}, {true, 8, true},  {true, 99, true},
                 {false, 7, true}, {false, 8, true}, {false, 99, true}};
    for (const auto& c : cases)
    {
        table->SetScenarioRestrictsNotifications(c.restricts);
        EXPECT_EQ(c.enabled, table->IsEnabled(c.id)) << c.restricts << " " << c.id;
    }
}

// The notification reads its nation's value anew on each Update and compares it with one of two
// thresholds, depending on whether the nation is the player's.
TEST_F(NotificationTest, ThresholdNotificationIsDoneBelowTheThresholdOrWithoutItsNation)
{
    Game::Nation* player = MakeNation("Player");
    player->SetIsPlayer(true);
    Game::Nation* other = MakeNation("Other");
    NovaBehaviour& managerNative = MakeBehaviour(Game::NotificationManager::StaticClass(), "Manager");
    auto* manager = static_cast<Game::NotificationManager*>(managerNative.GetInstance());
    // The modules are kept so that the loop below can change the nations' values between updates.
    auto* playerValue = static_cast<Game::IntValueModule*>(Game::NationModuleRegistry::CreateModule(4, player, 0));
    auto* otherValue = static_cast<Game::IntValueModule*>(Game::NationModuleRegistry::CreateModule(4, other, 0));

    Game::NationThresholdNotification* aboutPlayer = Game::NationThresholdNotification::New(player, manager);
    EXPECT_EQ(Game::kNotificationAlert, aboutPlayer->GetKind());
    EXPECT_EQ(1, aboutPlayer->GetCategory());
    EXPECT_EQ(5, aboutPlayer->GetTypeId());
    EXPECT_EQ(player, aboutPlayer->GetNation());
    EXPECT_EQ(manager, aboutPlayer->GetManager());
    Game::NationThresholdNotification* aboutOther = Game::NationThresholdNotification::New(other, manager);

    // The player's threshold is 5 and the other nation's is 9. A value equal to its threshold
    // keeps the notification: 5 and 9 stay, 4 and 8 end it. The player's goes from done in the
    // second row to not done in the third, so Update must also be able to take the ending back.
    const struct
    {
        int32_t playerValue;
        int32_t otherValue;
        bool playerDone;
        bool otherDone;
    } cases[] = {{5, 9, false, false}, {4, 9, true, false}, {6, 8, false, true}, {5, 10, false, false}};
    for (const auto& c : cases)
    {
        playerValue->SetValue(c.playerValue);
        otherValue->SetValue(c.otherValue);
        for (Game::NationThresholdNotification* notification : {aboutPlayer, aboutOther})
        {
            notification->SetThresholds(5, 9);
            notification->Update();
        }
        EXPECT_EQ(c.playerDone, aboutPlayer->IsExpired()) << c.playerValue;
        EXPECT_EQ(c.otherDone, aboutOther->IsExpired()) << c.otherValue;
    }

    // A nation out of play, a destroyed one, or none, ends the notification whatever the value.
    playerValue->SetValue(50);
    // The value of 50 is far above the threshold of 5, so only leaving play can end this one.
    player->MarkRemoved();
    aboutPlayer->Update();
    EXPECT_TRUE(aboutPlayer->IsExpired()) << "out of play";
    // The other nation's value is still 10 from the last row, above its threshold of 9, so the
    // ending comes from the destruction alone.
    VantoEngine::Object::DestroyImmediate(other->get_gameObject());
    aboutOther->Update();
    EXPECT_TRUE(aboutOther->IsExpired());
    Game::NationThresholdNotification* aboutNobody = Game::NationThresholdNotification::New(nullptr, manager);
    aboutNobody->Update();
    EXPECT_TRUE(aboutNobody->IsExpired());
}

// The ticker over the report feed: the counter shows the further reports from two on, the title the
// newest report whose nation is present, formatted with its date line and payloads.
TEST_F(NotificationTest, TheTickerShowsTheNewestReportOfAPresentNationAndCountsTheOthers)
{
    Game::Nation* nation = MakeNation("Aster");
    auto* manager = static_cast<Game::NotificationManager*>(
        MakeBehaviour(Game::NotificationManager::StaticClass(), "Manager").GetInstance());
    auto* ticker = static_cast<Game::NotificationTicker*>(
        MakeBehaviour(Game::NotificationTicker::StaticClass(), "Ticker").GetInstance());
    // The ticker only needs game objects it can switch on and off as labels; the button class is
    // used here just to get one.
    const auto label = [this](const char* name)
    {
        return static_cast<VantoEngine::NovaBehaviour*>(
                   MakeBehaviour(Game::NotificationDismissButton::StaticClass(), name).GetInstance())
            ->get_gameObject();
    };
    ticker->titleLabel = label("Title");
    ticker->counterLabel = label("Counter");
    ticker->manager = manager; // no session here to take it from

    // With no report posted, both labels must be switched off.
    ticker->Update();
    EXPECT_FALSE(ticker->titleLabel->get_activeSelf());
    EXPECT_FALSE(ticker->counterLabel->get_activeSelf());

    // Each report has "12" as its second payload, so the cases vary only in title, first payload
    // and nation.
    const auto report = [&](const char* title, scriptrt::ManagedObject* first, Game::Nation* about)
    {
        Game::DatedNotification* made =
            Game::DatedNotification::New(scriptrt::StringNew(title), first, scriptrt::StringNew("12"), {3, 11, 1950});
        made->SetNation(about);
        manager->Post(made);
        return made;
    };
    report("{0} pays {1}", scriptrt::StringNew("Aster"), nation);
    ticker->Update();
    EXPECT_TRUE(ticker->titleLabel->get_activeSelf());
    EXPECT_FALSE(ticker->counterLabel->get_activeSelf()) << "one report: no counter";
    // {0} takes the first payload and {1} the second, and the date line follows the formatted
    // title.
    EXPECT_EQ("Aster pays 12 (3.11.1950)", scriptrt::StringToUTF8(ticker->GetTitleText()));

    Game::DatedNotification* withoutFirst = report("{0}|{1}", nullptr, nation);
    Game::DatedNotification* newest = report("x", nullptr, nation);
    ticker->Update();
    EXPECT_TRUE(ticker->counterLabel->get_activeSelf());
    // Three reports are posted by now: the newest is shown and the two others are counted.
    EXPECT_EQ("2", scriptrt::StringToUTF8(ticker->GetCounterText()));
    EXPECT_EQ(newest, ticker->GetCurrent());
    // An older report is formatted directly, as the ticker now shows the newest. The null payload
    // leaves nothing before the bar, and "12" follows it.
    EXPECT_EQ("|12 (3.11.1950)", scriptrt::StringToUTF8(ticker->FormatText(withoutFirst)))
        << "a missing first payload is the empty text";

    // A plain notification has neither payloads nor a date, so its braces must survive and nothing
    // is appended.
    Notification* plain = Notification::New(Game::kNotificationAlert, 0, 0);
    plain->SetTitle(scriptrt::StringNew("{0} stays"));
    EXPECT_EQ("{0} stays", scriptrt::StringToUTF8(ticker->FormatText(plain))) << "not formatted";

    // The newest report's nation is destroyed: the ticker hides its title.
    VantoEngine::Object::DestroyImmediate(nation->get_gameObject());
    // All three reports are about the destroyed nation, so there is no older one to fall back to.
    ticker->Update();
    EXPECT_EQ(nullptr, ticker->GetCurrent());
    EXPECT_FALSE(ticker->titleLabel->get_activeSelf());

    auto* button = static_cast<Game::NotificationDismissButton*>(
        MakeBehaviour(Game::NotificationDismissButton::StaticClass(), "Dismiss").GetInstance());
    // A click on a button without a notification must do no harm; the second click, with one set,
    // expires it.
    button->OnClick();
    button->notification = newest;
    button->OnClick();
    EXPECT_TRUE(newest->IsExpired());
}

// The show animation follows the title: forward when a report comes, left alone once it has ended (a
// finished play restarted each frame would announce its end each frame), backward when the last shown
// report's nation goes.
TEST_F(NotificationTest, TheTickersShowAnimationPlaysOnceEachWayAsTheTitleComesAndGoes)
{
    Game::Nation* nation = MakeNation("Aster");
    auto* manager = static_cast<Game::NotificationManager*>(
        MakeBehaviour(Game::NotificationManager::StaticClass(), "Manager").GetInstance());
    auto* ticker = static_cast<Game::NotificationTicker*>(
        MakeBehaviour(Game::NotificationTicker::StaticClass(), "Ticker").GetInstance());
    auto* tween =
        static_cast<WidgetKit::KitTween*>(MakeBehaviour(WidgetKit::KitTween::StaticClass(), "Show").GetInstance());
    tween->duration = 0.0f; // each play ends at the tween's next update
    ticker->manager = manager;
    ticker->showAnimation = tween;

    // The ticker only starts a play; the tween's own Update moves it on. Each phase therefore
    // updates the ticker first and the tween second.
    ticker->Update();
    tween->Update();
    EXPECT_EQ(0.0f, tween->GetFactor()) << "nothing to show: played backward";

    Game::DatedNotification* report =
        Game::DatedNotification::New(scriptrt::StringNew("news"), nullptr, nullptr, {1, 1, 1950});
    report->SetNation(nation);
    manager->Post(report);
    ticker->Update();
    // The play has started but not moved yet; with a duration of zero, the next tween update takes
    // the factor from 0 to 1 and ends the play.
    EXPECT_TRUE(tween->IsPlaying());
    tween->Update();
    EXPECT_EQ(1.0f, tween->GetFactor());
    // The report is still shown in these frames, so a ticker that started the play on every update
    // would be caught here.
    for (int frame = 0; frame < 3; ++frame)
    {
        ticker->Update();
        EXPECT_FALSE(tween->IsPlaying()) << "frame " << frame << ": the ended play is not started again";
    }

    // The only report loses its nation, which leaves nothing to show and must start the play
    // backward.
    VantoEngine::Object::DestroyImmediate(nation->get_gameObject());
    ticker->Update();
    EXPECT_TRUE(tween->IsPlaying());
    tween->Update();
    EXPECT_EQ(0.0f, tween->GetFactor()) << "the report's nation went: played backward";
}

// Report titles come from data and carry the nation's name, both of which may hold a placeholder the two
// payloads do not fill or a lone brace: the ticker shows such a title as it stands, every frame, and
// logs it once while it stays the one shown.
TEST_F(NotificationTest, TheTickerShowsATitleItCannotFormatAsItStandsAndLogsItOnce)
{
    Game::Nation* nation = MakeNation("Aster");
    auto* manager = static_cast<Game::NotificationManager*>(
        MakeBehaviour(Game::NotificationManager::StaticClass(), "Manager").GetInstance());
    auto* ticker = static_cast<Game::NotificationTicker*>(
        MakeBehaviour(Game::NotificationTicker::StaticClass(), "Ticker").GetInstance());
    ticker->manager = manager;
    // Each row fails to format for a different reason. In the first, {2} asks for a third payload
    // where only indexes 0 and 1 exist. The date line is still appended to the unformatted title.
    const struct
    {
        const char* title;
        const char* shown;
    } cases[] = {
        {"{2} lost", "{2} lost (3.11.1950)"},           // a placeholder past the two payloads
        {"Aster {pays", "Aster {pays (3.11.1950)"},     // a lone opening brace
        {"Aster pays} 5", "Aster pays} 5 (3.11.1950)"}, // a lone closing brace
        {"{0,x} pays", "{0,x} pays (3.11.1950)"},       // a malformed alignment
    };
    for (const auto& c : cases)
    {
        // A new capture for each case, so that the count below starts from zero.
        LogCapture log;
        Game::DatedNotification* report =
            Game::DatedNotification::New(scriptrt::StringNew(c.title), nullptr, nullptr, {3, 11, 1950});
        report->SetNation(nation);
        // Earlier cases' reports stay in the manager; the one just posted is the newest and
        // becomes the one shown.
        manager->Post(report);
        // A failed format must not escape from Update. Three frames are needed to tell logging
        // once from logging on every frame.
        for (int frame = 0; frame < 3; ++frame)
            ASSERT_NO_THROW(ticker->Update()) << c.title;
        EXPECT_EQ(report, ticker->GetCurrent()) << c.title;
        EXPECT_EQ(c.shown, scriptrt::StringToUTF8(ticker->GetTitleText())) << c.title;
        EXPECT_EQ(1u, log.Count()) << c.title << ": logged once over three frames";
        // Stops the test here if nothing was logged, since the next line reads the first message.
        ASSERT_FALSE(log.Messages().empty());
        // The message has to contain the text as shown, date line included, so that the log tells
        // which title failed.
        EXPECT_NE(std::string::npos, log.Messages()[0].text.find(c.shown)) << log.Messages()[0].text;
    }
}
} // namespace
