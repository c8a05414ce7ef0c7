/*
 * Posts records to a live NotificationManager, drives it with OnTick and Update in place of the
 * clock and the frame loop, and compares the lists and events that result. The fixture subscribes
 * two recorders that append to one static log, which Events() turns into text such as "+A,-A", so
 * a single string shows both what was announced and in what order. Handlers and hooks are plain
 * functions without captures, so what they count or act on lives in file statics. Those statics
 * outlive a test and have to be reset between tests.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "Game/Data/Text/TextTableTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/GameList.h"
#include "Game/Rules/Notifications/ActiveTemplateIds.h"
#include "Game/Rules/Notifications/NationThresholdNotification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Testing/LogCapture.h"

namespace
{
using Game::Notification;
using Game::NotificationManager;

// What the manager's events raised, in order: '+' added, '-' removed. Static storage and the
// collector's heap, so the records stay reachable.
struct NotificationEvent
{
    char what;
    Notification* notification;
};
Game::GameList<NotificationEvent> s_NotificationEvents;
// The manager's hooks are plain function pointers, so the lambdas given to them can capture
// nothing and count in these two.
int s_NotificationJoins = 0;
int s_NotificationSounds = 0;

void NotificationAddedRecorder(Notification* notification)
{
    s_NotificationEvents.push_back({'+', notification});
}

void NotificationRemovedRecorder(Notification* notification)
{
    s_NotificationEvents.push_back({'-', notification});
}

// A removed handler that runs more of the manager, as screens and rules may: it posts a report, or it
// sweeps again.
NotificationManager* s_NotificationManagerUnderTest = nullptr;
// True makes the handler below post one report when a report is removed; false makes it sweep. The
// handler clears the flag itself, so a test that starts in posting mode goes on in sweeping mode.
bool s_NotificationPostOnRemoval = false;

// Serves the added event as well as the removed one, since both take the same handler type; the
// argument is then the record just filed.
void NotificationReentrantHandler(Notification* removed)
{
    if (!s_NotificationPostOnRemoval)
    {
        // This runs inside the manager's own sweep. The nesting ends only because a record has
        // left its list before its removal is announced; otherwise the inner sweep would find the
        // same record again.
        s_NotificationManagerUnderTest->Update();
        return;
    }
    if (removed->GetKind() != Game::kNotificationReport)
        return;
    // Once: the report it posts may push another off the feed, whose removal would post again.
    s_NotificationPostOnRemoval = false;
    Notification* report = Notification::New(Game::kNotificationReport, 4, 20);
    report->SetTitle(scriptrt::StringNew("N"));
    s_NotificationManagerUnderTest->Post(report);
}

Notification* NotificationManagerAlert(const char* title, bool pinned = false)
{
    Notification* made = Notification::New(Game::kNotificationAlert, 0, 0);
    made->SetTitle(scriptrt::StringNew(title));
    made->SetPinned(pinned);
    return made;
}

// Joins the titles from head to tail, so a list whose newest record is C reads "C,B,A" and an
// empty list reads as the empty string.
std::string NotificationTitles(const Game::NotificationRecordList& list)
{
    std::string titles;
    for (Notification* notification : list)
        titles += (titles.empty() ? "" : ",") + scriptrt::StringToUTF8(notification->GetTitle());
    return titles;
}

// Gives each test a new manager whose added and removed events are already recorded. The log then
// starts with the test's first post.
class NotificationManagerTest : public texttabletestsupport::TextTableEngineTest
{
protected:
    void SetUp() override
    {
        TextTableEngineTest::SetUp();
        // The log and the counters are static, so whatever an earlier test left in them would show
        // up in this one's expectations.
        s_NotificationEvents.clear();
        s_NotificationJoins = 0;
        s_NotificationSounds = 0;
        NovaBehaviour& native = MakeBehaviour(NotificationManager::StaticClass(), "Notifications");
        manager = static_cast<NotificationManager*>(native.GetInstance());
        // The recorders subscribe before any handler a test adds, so an event is logged before a
        // reentrant handler reacts to it. The expected order "-R2,+N" further down depends on
        // this.
        manager->AddAdded(static_cast<Game::NotificationHandler*>(
            scriptrt::DelegateFromFunction<&NotificationAddedRecorder>(Game::NotificationHandler::StaticClass())));
        manager->AddRemoved(static_cast<Game::NotificationHandler*>(
            scriptrt::DelegateFromFunction<&NotificationRemovedRecorder>(Game::NotificationHandler::StaticClass())));
    }

    void TearDown() override
    {
        // Emptied before the base class tears down, so the static log keeps no pointers to this
        // test's records.
        s_NotificationEvents.clear();
        TextTableEngineTest::TearDown();
    }

    // Titles are read when this runs, not when the event was raised, so a record's title has to
    // stay unchanged until the check.
    std::string Events() const
    {
        std::string text;
        for (const NotificationEvent& event : s_NotificationEvents)
            text += std::string(text.empty() ? "" : ",") + event.what +
                    scriptrt::StringToUTF8(event.notification->GetTitle());
        return text;
    }

    NotificationManager* manager = nullptr;
};

TEST_F(NotificationManagerTest, PinnedAlertsStayInABlockAtTheHead)
{
    for (const char* title : {"A", "B", "C"})
        manager->Post(NotificationManagerAlert(title));
    EXPECT_EQ("C,B,A", NotificationTitles(manager->GetList(Game::kNotificationAlert)));
    manager->Post(NotificationManagerAlert("P", true));
    EXPECT_EQ("P,C,B,A", NotificationTitles(manager->GetList(Game::kNotificationAlert)));
    // An unpinned alert goes behind the pinned block but ahead of the older unpinned ones: with P
    // at the head, D lands second.
    manager->Post(NotificationManagerAlert("D"));
    EXPECT_EQ("P,D,C,B,A", NotificationTitles(manager->GetList(Game::kNotificationAlert)));
    // Within the pinned block the newest leads too, so Q and then R each go ahead of P.
    manager->Post(NotificationManagerAlert("Q", true));
    manager->Post(NotificationManagerAlert("R", true));
    EXPECT_EQ("R,Q,P,D,C,B,A", NotificationTitles(manager->GetList(Game::kNotificationAlert)));
    manager->Post(NotificationManagerAlert("E"));
    EXPECT_EQ("R,Q,P,E,D,C,B,A", NotificationTitles(manager->GetList(Game::kNotificationAlert)));
    // Events follow the order of posting and do not depend on where a record was inserted.
    EXPECT_EQ("+A,+B,+C,+P,+D,+Q,+R,+E", Events());
    // "Newest" means the head of the list: R is returned although E was posted after it, because
    // pinned alerts come first.
    EXPECT_EQ("R", scriptrt::StringToUTF8(manager->GetNewest(Game::kNotificationAlert)->GetTitle()));
}

TEST_F(NotificationManagerTest, KindsPickTheirListsAndOtherKindsAreIgnored)
{
    Notification* other = Notification::New(Game::kNotificationOther, 0, 0);
    other->SetTitle(scriptrt::StringNew("O"));
    manager->Post(other);
    EXPECT_EQ(other, manager->GetNewest(Game::kNotificationOther));
    EXPECT_EQ(nullptr, manager->GetNewest(Game::kNotificationAlert));
    EXPECT_EQ(nullptr, manager->GetNewest(Game::kNotificationReport));

    s_NotificationEvents.clear();
    // Kinds 0 to 2 have lists; 3 is just past the last, -1 just below the first and 40 well
    // outside.
    for (int32_t kind : {3, -1, 40})
    {
        manager->Post(Notification::New(kind, 0, 0));
        EXPECT_EQ(nullptr, manager->GetNewest(kind)) << kind;
        EXPECT_TRUE(manager->GetList(kind).empty()) << kind;
    }
    // An ignored record raises no event, and the check after it shows that it did not slip into
    // the list of kind 2 either.
    EXPECT_EQ("", Events());
    EXPECT_EQ(1u, manager->GetNotifications(Game::kNotificationOther).size());
}

TEST_F(NotificationManagerTest, TheReportFeedKeepsItsLimitAndAnnouncesTheOldestItDrops)
{
    ASSERT_EQ(30, manager->GetReportLimit());
    manager->SetReportSound([](NotificationManager*) { ++s_NotificationSounds; });
    std::vector<Notification*> reports;
    // One report more than the limit of 30, so exactly one has to be dropped: 31 added events and
    // 1 removed make the 32 expected below.
    for (int i = 0; i < 31; ++i)
    {
        Notification* report = Notification::New(Game::kNotificationReport, 4, 20);
        report->SetTitle(scriptrt::StringNew(std::to_string(i).c_str()));
        reports.push_back(report);
        manager->Post(report);
    }
    const Game::NotificationRecordList& feed = manager->GetList(Game::kNotificationReport);
    EXPECT_EQ(30u, feed.size());
    EXPECT_EQ(reports[30], feed.front());
    EXPECT_EQ(reports[1], feed.back()) << "the first report fell off the tail";
    // A screen that lists the feed learns of the drop while the post runs, not when it looks again.
    ASSERT_EQ(32u, s_NotificationEvents.size());
    // The last post adds first and trims afterwards: report 30 is announced at index 30, and the
    // dropped report 0 follows at index 31.
    EXPECT_EQ('+', s_NotificationEvents[30].what);
    EXPECT_EQ(reports[30], s_NotificationEvents[30].notification);
    EXPECT_EQ('-', s_NotificationEvents[31].what);
    EXPECT_EQ(reports[0], s_NotificationEvents[31].notification);
    // The sound plays once for every report posted, including the one that pushed another off the
    // feed.
    EXPECT_EQ(31, s_NotificationSounds);
}

TEST_F(NotificationManagerTest, TimedAlertsCountDownAndTheNextFrameSweepsThem)
{
    Notification* timed = NotificationManagerAlert("T");
    timed->SetTimed(true);
    timed->SetTimeLeft(manager->GetDefaultTimeLeft());
    Notification* lasting = NotificationManagerAlert("L");
    manager->Post(timed);
    manager->Post(lasting);
    // Only the timed alert enters the timed list; the lasting one is filed under its kind alone.
    ASSERT_EQ(1u, manager->GetTimedList().size());
    // Ticks 1 to 29 bring the time left from 30 down to 1, so both alerts must survive each of
    // these sweeps.
    for (int tick = 1; tick < 30; ++tick)
    {
        manager->OnTick();
        manager->Update();
        ASSERT_EQ(2u, manager->GetList(Game::kNotificationAlert).size()) << tick;
    }
    // The 30th tick reaches 0 with no frame after it, which separates the countdown from the
    // removal: the tick only counts, and the sweep in Update takes the record out.
    manager->OnTick();
    EXPECT_EQ(0, timed->GetTimeLeft());
    EXPECT_EQ(2u, manager->GetList(Game::kNotificationAlert).size()) << "expiry shows on the next frame";
    manager->Update();
    EXPECT_EQ("L", NotificationTitles(manager->GetList(Game::kNotificationAlert)));
    EXPECT_EQ("+T,+L,-T", Events());
    EXPECT_TRUE(manager->GetTimedList().empty()) << "a swept notification leaves the timed list";
}

TEST_F(NotificationManagerTest, TheTimedListHoldsOnlyNotificationsStillFiled)
{
    // A long game's worth of short timed alerts and reports: the daily tick walks only live ones.
    for (int day = 0; day < 200; ++day)
    {
        for (int32_t kind : {Game::kNotificationAlert, Game::kNotificationReport, Game::kNotificationOther})
        {
            Notification* notification = Notification::New(kind, 0, 0);
            notification->SetTimed(true);
            notification->SetTimeLeft(3);
            manager->Post(notification);
        }
        manager->OnTick();
        manager->Update();
        // A record with 3 days is ticked on the day it is posted and on the next two, then swept.
        // About two days' worth, 6 records, remain after each sweep, so the bound of 9 leaves a
        // day to spare, while a list that kept swept records would soon pass it.
        EXPECT_LE(manager->GetTimedList().size(), 9u) << day;
    }
    // With nothing new posted, three more days outlast the youngest records, which have 2 days
    // left at this point.
    for (int day = 0; day < 3; ++day)
    {
        manager->OnTick();
        manager->Update();
    }
    EXPECT_TRUE(manager->GetTimedList().empty());
    // Reports that fall off the feed's tail leave it too.
    ASSERT_TRUE(manager->GetList(Game::kNotificationReport).empty());
    // With a limit of 1, each post pushes the report before it off the feed, so four of the five
    // below are dropped.
    manager->reportLimit = 1;
    for (int i = 0; i < 5; ++i)
    {
        Notification* report = Notification::New(Game::kNotificationReport, 0, 0);
        report->SetTimed(true);
        report->SetTimeLeft(100);
        manager->Post(report);
    }
    // No tick runs after these posts, so a dropped report still in the timed list would have its
    // full 100 days and be counted here; only the one still filed may be.
    size_t timedReports = 0;
    for (Notification* notification : manager->GetTimedList())
        timedReports += notification->GetTimeLeft() >= 99 ? 1 : 0;
    EXPECT_EQ(1u, timedReports);
}

TEST_F(NotificationManagerTest, SweepRemovesDoneAndDismissedRecordsButNotWhileBusy)
{
    Notification* done = NotificationManagerAlert("Done");
    done->MarkDone(true); // never posted: nothing happens to it
    Notification* dismissed = NotificationManagerAlert("Dismissed");
    Notification* live = NotificationManagerAlert("Live");
    manager->Post(done);
    manager->Post(dismissed);
    manager->Post(live);
    // Dismissed after it was filed, whereas the other alert was done before its post; the sweep
    // has to take both.
    dismissed->SetDismissed(true);

    // A busy manager leaves the lists alone, so finished records stay filed until the first frame
    // after the flag is cleared.
    manager->SetBusy(true);
    manager->Update();
    EXPECT_EQ(3u, manager->GetList(Game::kNotificationAlert).size());
    manager->SetBusy(false);
    manager->Update();
    EXPECT_EQ("Live", NotificationTitles(manager->GetList(Game::kNotificationAlert)));
    // The sweep walks from the head, and the list reads Live, Dismissed, Done. Dismissed is
    // therefore announced before Done, although Done was posted first.
    EXPECT_EQ("+Done,+Dismissed,+Live,-Dismissed,-Done", Events());
}

TEST_F(NotificationManagerTest, HandlersThatPostOrSweepDuringASweepLeaveTheListsWhole)
{
    s_NotificationManagerUnderTest = manager;
    auto* reentrant = static_cast<Game::NotificationHandler*>(
        scriptrt::DelegateFromFunction<&NotificationReentrantHandler>(Game::NotificationHandler::StaticClass()));
    manager->AddRemoved(reentrant);

    // The report posted while R2 is taken out pushes R1, the next record of the walk, off the feed.
    s_NotificationPostOnRemoval = true;
    // Three reports have to fit at first, giving the feed R3, R2, R1.
    manager->reportLimit = 3;
    for (const char* title : {"R1", "R2", "R3"})
    {
        Notification* report = Notification::New(Game::kNotificationReport, 4, 20);
        report->SetTitle(scriptrt::StringNew(title));
        manager->Post(report);
    }
    // Lowering the limit drops nothing by itself; the feed is trimmed on the next post. When R2's
    // removal posts N, the feed is N, R3, R1, one over the limit of 2, so R1 goes while the outer
    // sweep is still walking.
    manager->reportLimit = 2;
    (*std::next(manager->GetList(Game::kNotificationReport).begin()))->MarkDone(true);
    s_NotificationEvents.clear();
    manager->Update();
    EXPECT_EQ("N,R3", NotificationTitles(manager->GetList(Game::kNotificationReport)));
    // R1 is removed by the trim inside the nested post, and the outer sweep must not announce it a
    // second time.
    EXPECT_EQ("-R2,+N,-R1", Events());

    // Each handler sweeps again: every done alert is removed once, head first.
    for (const char* title : {"A", "B", "C"})
    {
        Notification* alert = NotificationManagerAlert(title);
        alert->MarkDone(true);
        manager->Post(alert);
    }
    s_NotificationEvents.clear();
    manager->Update();
    EXPECT_TRUE(manager->GetList(Game::kNotificationAlert).empty());
    // C's removal starts a sweep that removes B, whose removal starts one that removes A. The
    // outer sweeps then have to cope with the records they would have visited next being gone
    // already.
    EXPECT_EQ("-C,-B,-A", Events());
    manager->RemoveRemoved(reentrant);
    // The static pointer must not outlast the test that owns the manager.
    s_NotificationManagerUnderTest = nullptr;
}

TEST_F(NotificationManagerTest, AFeedLimitOfZeroOrLessKeepsNoReportEvenWhenAHandlerEmptiedIt)
{
    // Each added event sweeps, so a done report is gone before the post trims the feed.
    s_NotificationManagerUnderTest = manager;
    s_NotificationPostOnRemoval = false;
    auto* sweeping = static_cast<Game::NotificationHandler*>(
        scriptrt::DelegateFromFunction<&NotificationReentrantHandler>(Game::NotificationHandler::StaticClass()));
    // The recorder subscribed earlier, so "+D" is logged before this handler's sweep removes D and
    // logs "-D".
    manager->AddAdded(sweeping);
    for (int32_t limit : {0, -1})
    {
        manager->reportLimit = limit;
        s_NotificationEvents.clear();
        Notification* done = Notification::New(Game::kNotificationReport, 4, 20);
        done->SetTitle(scriptrt::StringNew("D"));
        done->MarkDone(true);
        // The handler has emptied the feed by the time the post trims it. An empty feed is still
        // longer than a limit of -1, so the trim also has to stop when no report is left.
        manager->Post(done);
        Notification* live = Notification::New(Game::kNotificationReport, 4, 20);
        live->SetTitle(scriptrt::StringNew("L"));
        live->SetTimed(true);
        live->SetTimeLeft(5);
        // This one is neither done nor expired, so the handler's sweep leaves it and only the trim
        // can drop it. Being timed, it has to leave the timed list as well.
        manager->Post(live);
        EXPECT_TRUE(manager->GetList(Game::kNotificationReport).empty()) << limit;
        EXPECT_TRUE(manager->GetTimedList().empty()) << limit;
        EXPECT_EQ("+D,-D,+L,-L", Events()) << limit << ": the live report is dropped at once, and said so";
    }
    manager->RemoveAdded(sweeping);
    s_NotificationManagerUnderTest = nullptr;
}

TEST_F(NotificationManagerTest, TemplatesFromDataWithoutKeysStartWithEmptyTexts)
{
    NovaBehaviour& native = Make(NotificationManager::StaticClass(), false, "Data Notifications");
    auto* fromData = static_cast<NotificationManager*>(native.GetInstance());
    // The templates are put in place before the object is activated, so start-up finds a filled
    // list, as it would with scene data.
    fromData->templates = scriptrt::List<Game::NotificationTemplate*>::New();
    // Made by ObjectNew and not by NotificationTemplate::New, so no id or key is ever assigned by
    // the test.
    auto* bare =
        static_cast<Game::NotificationTemplate*>(scriptrt::ObjectNew(Game::NotificationTemplate::StaticClass()));
    fromData->templates->Add(bare);
    // A null entry in the data has to be passed over by both activation and localisation.
    fromData->templates->Add(nullptr);
    native.GetGameObject().Activate();
    EXPECT_EQ("", scriptrt::StringToUTF8(bare->GetId()));
    ASSERT_NE(nullptr, bare->GetTitleKey());
    EXPECT_EQ(0, bare->GetTitleKey()->Length());
    ASSERT_NE(nullptr, bare->GetTextKey());

    MakeTable({MakeEntry("English", {Source("Main", "k\tK")}), nullptr});
    LogCapture log;
    fromData->LocalizeTemplates();
    EXPECT_EQ("", scriptrt::StringToUTF8(bare->GetTitle())) << "the empty key answers the empty text";
    EXPECT_EQ(0u, log.Count());
    fromData->PostFromTemplate(scriptrt::StringNew(""));
    EXPECT_EQ(1u, fromData->GetActiveTemplates().size());
}

TEST_F(NotificationManagerTest, TheFirstFrameJoinsTheTimeGroupOnce)
{
    manager->SetTimeGroupJoin([](NotificationManager*) { ++s_NotificationJoins; });
    // Making the manager does not join the group; that waits for the first Update.
    EXPECT_FALSE(manager->IsRegistered());
    manager->Update();
    manager->Update();
    EXPECT_TRUE(manager->IsRegistered());
    EXPECT_EQ(1, s_NotificationJoins);
}

TEST_F(NotificationManagerTest, ReannounceRaisesTheAlertsAgainHeadFirst)
{
    manager->Post(NotificationManagerAlert("A"));
    manager->Post(NotificationManagerAlert("B"));
    s_NotificationEvents.clear();
    manager->ReannounceAlerts();
    // The replay follows the list and not the order of posting, so B comes first, and the check
    // below shows that nothing is filed twice.
    EXPECT_EQ("+B,+A", Events());
    EXPECT_EQ("B,A", NotificationTitles(manager->GetList(Game::kNotificationAlert)));
}

TEST_F(NotificationManagerTest, TemplatesAreLocalisedPostedByIdAndWithdrawnOldestFirst)
{
    MakeTable({MakeEntry("English", {Source("Main", "t.title\tWelcome\nt.text\tLine one|line two")}), nullptr});
    manager->GetTemplates()->Add(Game::NotificationTemplate::New("welcome", 3, "t.title", "t.text"));
    // Shares the id but comes second, so lookups by id must stop at the template before it.
    manager->GetTemplates()->Add(Game::NotificationTemplate::New("welcome", 4, "other", "other"));
    manager->LocalizeTemplates();
    Game::NotificationTemplate* welcome = (*manager->GetTemplates())[0];
    EXPECT_EQ("Welcome", scriptrt::StringToUTF8(welcome->GetTitle()));
    // The bar in the table's text has become a line break.
    EXPECT_EQ("Line one\nline two", scriptrt::StringToUTF8(welcome->GetText()));

    manager->PostFromTemplate(scriptrt::StringNew("nothing"));
    EXPECT_TRUE(manager->GetList(Game::kNotificationAlert).empty());
    manager->PostFromTemplate(scriptrt::StringNew("welcome"));
    // Posting the same id again makes a second alert of its own instead of reusing the one
    // showing.
    manager->PostFromTemplate(scriptrt::StringNew("welcome"));
    ASSERT_EQ(2u, manager->GetActiveTemplates().size());
    Game::TemplateNotification* older = manager->GetActiveTemplates()[0];
    Game::TemplateNotification* newer = manager->GetActiveTemplates()[1];
    EXPECT_EQ(welcome, older->GetTemplate()) << "the first template of the id";
    EXPECT_EQ(3, older->GetCategory());
    EXPECT_EQ(33, older->GetTypeId());
    EXPECT_EQ(Game::kNotificationAlert, older->GetKind());
    EXPECT_EQ("Welcome", scriptrt::StringToUTF8(older->GetTitle()));

    EXPECT_FALSE(manager->DismissTemplate(scriptrt::StringNew("nothing")));
    // Withdrawing takes effect in two steps: the alert leaves the active templates at once, but
    // stays in its kind's list until the next sweep.
    EXPECT_TRUE(manager->DismissTemplate(scriptrt::StringNew("welcome")));
    ASSERT_EQ(1u, manager->GetActiveTemplates().size());
    EXPECT_EQ(newer, manager->GetActiveTemplates()[0]);
    EXPECT_EQ(2u, manager->GetList(Game::kNotificationAlert).size()) << "withdrawn on the next frame";
    s_NotificationEvents.clear();
    manager->Update();
    ASSERT_EQ(1u, manager->GetList(Game::kNotificationAlert).size());
    EXPECT_EQ(newer, manager->GetNewest(Game::kNotificationAlert));
    ASSERT_EQ(1u, s_NotificationEvents.size());
    EXPECT_EQ('-', s_NotificationEvents[0].what);
    EXPECT_EQ(older, s_NotificationEvents[0].notification);
}

std::vector<std::string> ActiveIds(const Game::ActiveTemplateIds& record)
{
    std::vector<std::string> ids;
    for (int32_t i = 0; i < record.ids->Count(); ++i)
        ids.push_back(scriptrt::StringToUTF8((*record.ids)[i]));
    return ids;
}

TEST_F(NotificationManagerTest, TheActiveTemplateRecordRoundTripsAndALoadReplacesTheAlertsItFinds)
{
    MakeTable({MakeEntry("English", {Source("Main", "t\tTitle")}), nullptr});
    for (const char* id : {"a", "b", "\xC3\xA9t\xC3\xA9"})
        manager->GetTemplates()->Add(Game::NotificationTemplate::New(id, 1, "t", "t"));
    manager->LocalizeTemplates();
    for (const char* id : {"a", "b", "a", "\xC3\xA9t\xC3\xA9"})
        manager->PostFromTemplate(scriptrt::StringNew(id));
    // Takes the older of the two "a" alerts, so a, b, a and the non-ASCII id become b, a and the
    // non-ASCII id. The order that remains is what the record has to keep.
    ASSERT_TRUE(manager->DismissTemplate(scriptrt::StringNew("a")));
    const std::vector<std::string> expected{"b", "a", "\xC3\xA9t\xC3\xA9"};
    EXPECT_EQ(expected, ActiveIds(*manager->GetActiveTemplateIds()));

    Game::BinaryWriter writer;
    manager->WriteActiveTemplates(writer);
    Game::BinaryReader reader(writer.Bytes());
    Game::ActiveTemplateIds* read = NotificationManager::ReadActiveTemplates(reader);
    ASSERT_NE(nullptr, read);
    // The reader must use up exactly what was written, or whatever follows in a save would be read
    // from the wrong place.
    EXPECT_EQ(0u, reader.Remaining());
    EXPECT_EQ(expected, ActiveIds(*read));

    // A load into a running game: what was showing goes, the record's alerts come, an unknown id is skipped.
    const std::vector<Game::TemplateNotification*> before(manager->GetActiveTemplates().begin(),
                                                          manager->GetActiveTemplates().end());
    // Added after the comparison above; no template has this id, so restoring must skip it and
    // still post the other three.
    read->ids->Add(scriptrt::StringNew("gone"));
    manager->RestoreActiveTemplates(*read, nullptr);
    EXPECT_EQ(expected, ActiveIds(*manager->GetActiveTemplateIds()));
    // The old alerts were copied beforehand because restoring replaces the active list. They are
    // only marked done here and remain filed until a frame sweeps them.
    for (Game::TemplateNotification* old : before)
        EXPECT_TRUE(old->IsDone());
    manager->Update();
    EXPECT_EQ(3u, manager->GetList(Game::kNotificationAlert).size()) << "the older alerts are swept";
}

TEST_F(NotificationManagerTest, AnActiveTemplateRecordWithABadCountOrCutShortIsRefused)
{
    Game::BinaryWriter whole;
    // The layout is a count, that many ids, then one more text for the project.
    whole.WriteInt32(2);
    whole.WriteText(scriptrt::StringNew("alpha"));
    whole.WriteText(scriptrt::StringNew("beta"));
    whole.WriteText(scriptrt::StringNew("roads")); // the bloc project alert's project
    const std::vector<uint8_t> bytes(whole.Bytes().begin(), whole.Bytes().end());
    // Tries every length short of the whole record, including no bytes at all, so a cut inside the
    // count, an id or the final text is refused alike.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        Game::BinaryReader reader(std::span<const uint8_t>(bytes.data(), cut));
        EXPECT_EQ(nullptr, Game::ActiveTemplateIds::Read(reader)) << "cut at " << cut;
        EXPECT_TRUE(reader.Failed());
    }
    // Besides the negative counts, 3 claims one id too many: "roads" would be read as the third
    // id, leaving nothing for the project. INT32_MAX claims far more than the bytes could hold.
    for (int32_t count : {-1, INT32_MIN, 3, INT32_MAX})
    {
        std::vector<uint8_t> forged = bytes;
        // Overwrites the count in place, lowest byte first: 3 becomes the bytes 3, 0, 0, 0.
        for (int i = 0; i < 4; ++i)
            forged[static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * i));
        Game::BinaryReader reader(forged);
        EXPECT_EQ(nullptr, Game::ActiveTemplateIds::Read(reader)) << count;
    }
}

// A warning re-tests its subject on every frame's sweep: one about a nation that is gone leaves.
TEST_F(NotificationManagerTest, TheSweepLetsEachRecordReTestItselfFirst)
{
    // Made without a nation, so its own re-test is what expires it; the test never marks it done
    // or dismissed.
    Game::NationThresholdNotification* warning = Game::NationThresholdNotification::New(nullptr, manager);
    warning->SetTitle(scriptrt::StringNew("W"));
    manager->Post(warning);
    manager->Post(NotificationManagerAlert("A"));
    manager->SetBusy(true);
    manager->Update();
    EXPECT_FALSE(warning->IsExpired()) << "nothing is tested while the manager is busy";
    manager->SetBusy(false);
    manager->Update();
    EXPECT_EQ("A", NotificationTitles(manager->GetList(Game::kNotificationAlert)));
    EXPECT_EQ("+W,+A,-W", Events());
}
} // namespace
