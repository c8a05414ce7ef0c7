// The game clock against the engine: day steps, months, speeds, time groups and their members, the
// dates it formats and counts, and its saved record.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Game/GameTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Time/CalendarDate.h"
#include "Game/Model/Time/DayDriver.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/Time/TimedObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace gameclocktests
{
using Game::CalendarDate;
using Game::GameClock;
using Game::TimeGroup;

// Every tick in order, as "<name>".
std::vector<std::string> s_ClockTestTicks;

// A record member of a time group; one that fails raises the runtime's invalid-operation error.
class ClockTestMember final : public scriptrt::ManagedObject, public Game::TimedObject
{
    SCRIPTRT_MANAGED_CLASS(ClockTestMember)
public:
    // The fields below script what one Tick does and are read at the moment of the tick, so a test
    // may set them before or after the member joins a group.
    const char* name = "";
    bool fails = false;
    TimeGroup* group = nullptr;        // when set, the tick leaves this group ...
    // It has an effect only together with group; a joiner set without a group is never added.
    ClockTestMember* joiner = nullptr; // ... or lets this member join it
    GameClock* destroys = nullptr;     // when set, the tick destroys this clock's object

    // The member comes from the script runtime's allocator under its registered class, not from
    // plain new, so the runtime knows its class when the failure log asks for the name.
    static ClockTestMember* New(const char* name, bool fails = false)
    {
        auto* member = static_cast<ClockTestMember*>(scriptrt::ObjectNew(StaticClass()));
        member->name = name;
        member->fails = fails;
        return member;
    }

    // The steps run in a fixed order: record the name, destroy the clock, change the group, raise.
    // Since the name goes in first, a member that destroys or fails still shows up in the tick
    // list, and the tests can tell "was called" from "finished".
    void Tick() override
    {
        s_ClockTestTicks.emplace_back(name);
        if (destroys != nullptr)
            VantoEngine::Object::DestroyImmediate(destroys->get_gameObject());
        if (group != nullptr && joiner != nullptr)
            group->Add(joiner);
        else if (group != nullptr)
            group->Remove(this);
        // Raising comes last, so a member's group change would already be made by the time the
        // error leaves Tick.
        if (fails)
            scriptrt::RaiseCoreException("InvalidOperationException", "%s cannot tick", name);
    }
};

// The namespace and class name given here reappear in the failure log as
// "GameTests.ClockTestMember"; AFailingMemberIsLoggedOnceAndTheOthersAndTheNextDayRun compares
// that text, so a rename has to be made in both places.
SCRIPTRT_CLASS(ClockTestMember, "Game.dll", "GameTests", "ClockTestMember", scriptrt::ManagedObject) {}

// A behaviour member.
class ClockTestBehaviourMember final : public VantoEngine::NovaBehaviour, public Game::TimedObject
{
    SCRIPTRT_MANAGED_CLASS(ClockTestBehaviourMember)
public:
    // The recorded name is the engine object's own, so the name handed to MakeBehaviour is what
    // shows up in the tick list.
    void Tick() override { s_ClockTestTicks.emplace_back(scriptrt::StringToUTF8(get_name())); }
};

SCRIPTRT_CLASS(ClockTestBehaviourMember, "Game.dll", "GameTests", "ClockTestBehaviourMember",
               VantoEngine::NovaBehaviour)
{
}

// The speed listener is a plain function with no state of its own, so what it hears has to be kept
// at namespace scope. SetUp does not empty this list; a test that uses it clears it first.
std::vector<int32_t> s_ClockTestSpeeds;
void ClockTestHeardSpeed(int32_t index)
{
    s_ClockTestSpeeds.push_back(index);
}

// An aggregate, so a test writes {1, false, true, 0.3f} for id, daily, followsGameSpeed and
// interval. Left-out trailing values give a group with a fixed 0.1 s interval.
struct ClockTestGroup
{
    int32_t id;
    bool daily;
    bool followsGameSpeed = false;
    float interval = 0.1f;
};

class GameClockTest : public gametestsupport::GameEngineTest
{
protected:
    // The tick list outlives the single test, so it is emptied here; otherwise ticks of an earlier
    // test would be counted in the next one.
    void SetUp() override
    {
        GameEngineTest::SetUp();
        s_ClockTestTicks.clear();
    }

    // A clock with the speeds pause, 0.5 and 0.25 seconds per day and one group per entry (Awake run).
    GameClock* MakeClock(const std::vector<ClockTestGroup>& groups = {{0, true}})
    {
        NovaBehaviour& native = Make(GameClock::StaticClass(), false, "Clock");
        auto* clock = static_cast<GameClock*>(native.GetInstance());
        clock->speeds = scriptrt::List<Game::SpeedEntry*>::New();
        // The pause entry's 1.0 never becomes the seconds per day: selecting speed 0 keeps the
        // value of the speed before it, as
        // SpeedZeroKeepsTheSecondsPerDayAndFollowingGroupsGetFactorOne checks.
        clock->speeds->Add(Game::SpeedEntry::New("pause", 1.0f));
        clock->speeds->Add(Game::SpeedEntry::New("normal", 0.5f));
        clock->speeds->Add(Game::SpeedEntry::New("fast", 0.25f));
        clock->groupPrefabs = scriptrt::List<TimeGroup*>::New();
        for (const ClockTestGroup& spec : groups)
        {
            // The specs are added in order, and the tests rely on it: GetGroups()[i] is the group
            // described by entry i, whatever its id.
            auto* prefab = static_cast<TimeGroup*>(MakePrefab(TimeGroup::StaticClass(), "Group").GetInstance());
            prefab->id = spec.id;
            prefab->daily = spec.daily;
            prefab->followsGameSpeed = spec.followsGameSpeed;
            prefab->interval = spec.interval;
            clock->groupPrefabs->Add(prefab);
        }
        // Activation has to come after the speeds and the group list are filled, because Awake
        // runs here and selects speed 1 and sets up the groups from them.
        native.GetGameObject().Activate();
        return clock;
    }

    // The clock's frames, 0.02 s each as the scripted player steps them, after `framesBefore` frames of
    // a run that had been going before the game began (a slower or a faster load): a letter a frame, "D"
    // a day counted, "t" a tick of the member `name`, "." neither. The clock's earlier frames are not
    // counted: its interval loop starts with the first day.
    std::string FramesAfter(GameClock& clock, int framesBefore, const std::string& name)
    {
        // These frames move the engine's time on while this clock has not been started, so its
        // first wait begins at a different absolute time for each value of framesBefore.
        for (int i = 0; i < framesBefore; ++i)
            Frame(0.02);
        clock.Start();
        // The day step by hand starts the interval loops. Without it they would begin only when
        // the day loop counts its first day, and the start of the trace would hold no ticks.
        clock.AdvanceDay();
        std::string frames;
        for (int i = 0; i < 1500; ++i)
        {
            // Day and tick count are taken before the frame and compared after it, so each letter
            // tells what that one frame did.
            const int32_t day = clock.GetDay();
            const auto ticks = std::count(s_ClockTestTicks.begin(), s_ClockTestTicks.end(), name);
            Frame(0.02);
            // The day is looked at first, so a frame that both counts a day and ticks the member
            // reads 'D'. Only the named member's ticks matter here, because clocks made earlier
            // may still be ticking theirs into the same list.
            frames += clock.GetDay() != day                                                         ? 'D'
                      : std::count(s_ClockTestTicks.begin(), s_ClockTestTicks.end(), name) != ticks ? 't'
                                                                                                    : '.';
        }
        return frames;
    }

    // Moves the clock to a date by way of a save record. Month and day of month count from 1, the
    // month count is reset to 0 and the start speed is 1. No day step is made, so a test can place
    // the clock just before a month's end and step over it.
    static void SetDate(GameClock* clock, int32_t year, int32_t month, int32_t dayOfMonth, int32_t day = 0)
    {
        const Game::ClockSaveRecord record{day, 0, dayOfMonth, month, year, 1};
        clock->ApplySaveRecord(&record);
    }
};

// AddMonths keeps the day of the month where the target month has it and otherwise falls back to
// that month's last day: 31 January plus 13 months is 28 February 2001, while one month back stays
// on the 31st.
TEST(CalendarDate, DaysAndMonthsAcrossMonthEndsLeapYearsAndBackwards)
{
    const CalendarDate start{2000, 1, 31};
    EXPECT_EQ((CalendarDate{2000, 2, 1}), start.AddDays(1));
    EXPECT_EQ((CalendarDate{2000, 2, 29}), start.AddMonths(1)); // a leap year
    EXPECT_EQ((CalendarDate{2001, 2, 28}), start.AddMonths(13));
    EXPECT_EQ((CalendarDate{1999, 12, 31}), start.AddMonths(-1));
    EXPECT_EQ((CalendarDate{1999, 12, 31}), (CalendarDate{2000, 1, 1}).AddDays(-1));
    // The span contains 29 February 2000, hence 366. The count is signed, so a target that lies
    // earlier gives a negative number, as the next line shows.
    EXPECT_EQ(366, (CalendarDate{2000, 1, 1}).DaysUntil({2001, 1, 1}));
    EXPECT_EQ(-365, (CalendarDate{2002, 1, 1}).DaysUntil({2001, 1, 1}));
    EXPECT_EQ(0, (CalendarDate{1, 1, 1}).SerialDay());
    // Counted from 1 January of year 1 as day 0: 59 is 1 March of that year (31 + 28), 730119 is 1
    // January 2000 and 3652058 is 31 December 9999. Each must come back unchanged from the trip
    // through a date.
    for (int64_t serial : {0LL, 59LL, 730119LL, 3652058LL})
        EXPECT_EQ(serial, CalendarDate::FromSerialDay(serial).SerialDay());
    // 1900 divides by 100 but not by 400, so it has no 29 February; 2000 divides by 400 and has
    // one.
    EXPECT_FALSE(CalendarDate::IsValid(1900, 2, 29));
    EXPECT_TRUE(CalendarDate::IsValid(2000, 2, 29));
    EXPECT_FALSE(CalendarDate::IsValid(2000, 13, 1));
    EXPECT_FALSE(CalendarDate::IsValid(2000, 4, 31));
}

TEST_F(GameClockTest, AwakeSelectsSpeedOneWithoutCountingDays)
{
    GameClock* clock = MakeClock();
    EXPECT_EQ(1, clock->GetSpeedIndex());
    EXPECT_EQ(1, clock->GetStartSpeedIndex());
    EXPECT_FALSE(clock->IsRunning());
    ASSERT_EQ(1u, clock->GetGroups().size());
    EXPECT_EQ(clock, TimeGroup::GetClock());
    // Twenty frames of 0.1 s would be about four days at 0.5 s a day. Awake has picked the speed,
    // but Start has not been called, so the day stays 0.
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(0, clock->GetDay());
}

TEST_F(GameClockTest, TheLastDayOfJanuaryBeginsFebruaryAndTheMonthFlagLastsOneDay)
{
    GameClock* clock = MakeClock();
    // The first step lands on 31 January, still in the same month; the second crosses into
    // February. The third, to 2 February, must clear the flag again, or monthly work would run on
    // every day of the month.
    SetDate(clock, 2001, 1, 30);
    clock->AdvanceDay();
    EXPECT_EQ(0, clock->GetMonthCount());
    EXPECT_FALSE(clock->HasMonthChanged());
    clock->AdvanceDay(); // 1 February
    EXPECT_EQ(2, clock->GetMonth());
    EXPECT_EQ(1, clock->GetDayOfMonth());
    EXPECT_EQ(1, clock->GetMonthCount());
    EXPECT_TRUE(clock->HasMonthChanged());
    EXPECT_TRUE(clock->IsEveryNthMonth(1));
    clock->AdvanceDay();
    EXPECT_EQ(1, clock->GetMonthCount());
    EXPECT_FALSE(clock->HasMonthChanged());
    EXPECT_FALSE(clock->IsEveryNthMonth(1));
    EXPECT_EQ(3, clock->GetDay());
}

TEST_F(GameClockTest, EveryNthDayAndMonth)
{
    // Both questions share one n. The month question also needs the month flag: day 10, month
    // count 10 and n 5 answer yes for the day, but for the month only on the day the month began.
    struct Case
    {
        int32_t day;
        int32_t monthCount;
        bool monthChanged;
        int32_t n;
        bool day_;
        bool month_;
    };
    // With n 0 only the count 0 answers yes, and -1 divides everything, so neither value may reach
    // a plain remainder unguarded.
    const Case cases[] = {
        {0, 0, false, 0, true, false},   {5, 0, false, 0, false, false},  {7, 2, true, -1, true, true},
        {10, 10, true, 5, true, true},   {10, 10, true, 3, false, false}, {10, 9, true, 3, false, true},
        {10, 10, false, 5, true, false}, {0, 0, true, 0, true, true},
    };
    GameClock* clock = MakeClock();
    for (const Case& c : cases)
    {
        // The month flag is set by one day step into a new month.
        const Game::ClockSaveRecord record{
            c.day - 1, c.monthCount - (c.monthChanged ? 1 : 0), c.monthChanged ? 31 : 10, c.monthChanged ? 1 : 3, 2001,
            1};
        // The record stands one day short of the case. For day 10, month count 10 with a change it
        // holds day 9, month count 9 and 31 January, and the step lands on 1 February; without a
        // change it goes from 10 to 11 March. The rows for day 0 start from day -1, which
        // ApplySaveRecord takes, while ReadSaveRecord refuses it.
        clock->ApplySaveRecord(&record);
        clock->AdvanceDay();
        ASSERT_EQ(c.day, clock->GetDay());
        ASSERT_EQ(c.monthCount, clock->GetMonthCount());
        EXPECT_EQ(c.day_, clock->IsEveryNthDay(c.n)) << "day " << c.day << " n " << c.n;
        EXPECT_EQ(c.month_, clock->IsEveryNthMonth(c.n)) << "month " << c.monthCount << " n " << c.n;
    }
}

// The remainder keeps the dividend's sign and the limits of 32 bits hold: -1 divides everything
// (the least value too, whose remainder by -1 would overflow), as the least value divides itself;
// 1 divides everything too (it is answered without the division).
TEST(GameClock, EveryNthCountsNegativesAndTheLimitsOfTheRange)
{
    struct Case
    {
        int32_t value;
        int32_t n;
        bool expected;
    };
    constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
    // Worked by hand: -31 by 15 leaves -1, the least value by the greatest leaves -1, and the
    // greatest by 7 leaves 1, so all three answer no. A zero n answers no for a value that is not
    // zero, without dividing.
    const Case cases[] = {
        {-30, 15, true},        {-31, 15, false},  {30, -15, true},        {31, -15, false},       {-30, -15, true},
        {kLeast, -1, true},     {kLeast, 2, true}, {kLeast, kLeast, true}, {kLeast, kMost, false}, {kMost, kMost, true},
        {kMost, kLeast, false}, {kMost, 7, false}, {0, kLeast, true},      {kLeast, 0, false},     {kLeast, 1, true},
        {kMost, 1, true},       {-7, 1, true},     {0, 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, GameClock::IsEveryNth(c.value, c.n)) << c.value << " every " << c.n;
}

TEST_F(GameClockTest, PauseTwiceThenResumeReturnsToTheSpeedBeforeTheFirstPause)
{
    GameClock* clock = MakeClock();
    std::vector<int32_t>& heard = s_ClockTestSpeeds;
    // SetUp clears the ticks but not the heard speeds.
    heard.clear();
    clock->AddSpeedChangedListener(GameClock::SpeedChangedListener::FromFunction<&ClockTestHeardSpeed>());
    clock->SetSpeed(2);
    clock->Pause();
    // The second pause finds speed 0 selected and must not remember that as the speed to go back
    // to; if it did, Resume would leave the clock paused.
    clock->Pause();
    EXPECT_TRUE(clock->IsPaused());
    clock->Resume();
    EXPECT_EQ(2, clock->GetSpeedIndex());
    // SetSpeed and each of the two pauses are heard once, the second pause too although the index
    // does not change. The single Resume is heard twice with the same index, so a listener has to
    // bear repeated calls.
    EXPECT_EQ((std::vector<int32_t>{2, 0, 0, 2, 2}), heard);
    clock->Resume(); // not paused: nothing
    EXPECT_EQ(5u, heard.size());
}

TEST_F(GameClockTest, ResumeWithoutARememberedSpeedSelectsSpeedOne)
{
    GameClock* clock = MakeClock();
    // Selecting speed 0 directly stops the clock as Pause does but remembers nothing, so Resume
    // falls back to speed 1.
    clock->SetSpeed(0);
    clock->Resume();
    EXPECT_EQ(1, clock->GetSpeedIndex());
}

TEST_F(GameClockTest, SpeedZeroKeepsTheSecondsPerDayAndFollowingGroupsGetFactorOne)
{
    GameClock* clock = MakeClock({{0, false, true}, {1, false, false}});
    clock->SetSpeed(2);
    EXPECT_FLOAT_EQ(0.25f, clock->GetSecondsPerDay());
    // A group that follows the game speed takes the seconds per day as its factor, here 0.25; the
    // other one keeps 1. At speed 0 the following group goes back to 1, although the seconds per
    // day stay at 0.25.
    EXPECT_FLOAT_EQ(0.25f, clock->GetGroups()[0]->GetFactor());
    EXPECT_FLOAT_EQ(1.0f, clock->GetGroups()[1]->GetFactor());
    clock->SetSpeed(0);
    EXPECT_FALSE(clock->IsRunning());
    EXPECT_FLOAT_EQ(0.25f, clock->GetSecondsPerDay());
    EXPECT_FLOAT_EQ(1.0f, clock->GetGroups()[0]->GetFactor());
    // The table has the indices 0 to 2. A request outside it is ignored without an error, so the
    // clock stays at the speed it had.
    clock->SetSpeed(3); // outside the table
    clock->SetSpeed(-1);
    EXPECT_EQ(0, clock->GetSpeedIndex());
}

TEST_F(GameClockTest, GroupFactorIsClampedToItsRange)
{
    GameClock* clock = MakeClock();
    TimeGroup* group = clock->GetGroups()[0];
    // Factors are held between 0.1 and 10. NaN compares false with both limits, so a plain clamp
    // could let it through; it has to become 1.
    const std::pair<float, float> cases[] = {{0.01f, 0.1f}, {50.0f, 10.0f}, {2.5f, 2.5f}, {NAN, 1.0f}};
    for (const auto& [given, expected] : cases)
    {
        group->SetFactor(given);
        EXPECT_FLOAT_EQ(expected, group->GetFactor()) << given;
    }
    // The waiting time is the group's interval times its factor: 0.2 s x 3 = 0.6 s.
    group->interval = 0.2f;
    group->SetFactor(3.0f);
    EXPECT_FLOAT_EQ(0.6f, group->GetInterval());
}

TEST_F(GameClockTest, MembersAreTickedLastJoinedFirstAndJoiningByAnUnknownIdDoesNothing)
{
    GameClock* clock = MakeClock();
    for (const char* name : {"a", "b", "c"})
        clock->AddToTimeGroup(ClockTestMember::New(name), 0);
    // No group has the id 9, so this member joins nothing: there is no error and its name must be
    // missing from the ticks below.
    clock->AddToTimeGroup(ClockTestMember::New("elsewhere"), 9);
    clock->AdvanceDay();
    EXPECT_EQ((std::vector<std::string>{"c", "b", "a"}), s_ClockTestTicks);
}

TEST_F(GameClockTest, RemovedAndAddedAgainBeforeATickIsOneMember)
{
    GameClock* clock = MakeClock();
    ClockTestMember* member = ClockTestMember::New("m");
    clock->AddToTimeGroup(member, 0);
    // Adding a member that is already in the group changes nothing, so the count stays 1 and one
    // tick calls it once.
    clock->AddToTimeGroup(member, 0);
    EXPECT_EQ(1, clock->GetGroups()[0]->GetMemberCount());
    // Leaving and joining again with no tick between must leave a single entry: a leftover one
    // would tick the member twice, a removal still outstanding would tick it not at all.
    clock->RemoveFromTimeGroup(member, 0);
    clock->AddToTimeGroup(member, 0);
    clock->AdvanceDay();
    EXPECT_EQ((std::vector<std::string>{"m"}), s_ClockTestTicks);
    EXPECT_EQ(1, clock->GetGroups()[0]->GetMemberCount());
}

TEST_F(GameClockTest, MembersLeavingAndJoiningDuringATick)
{
    GameClock* clock = MakeClock();
    TimeGroup* group = clock->GetGroups()[0];
    ClockTestMember* leaver = ClockTestMember::New("leaver");
    leaver->group = group;
    ClockTestMember* inviter = ClockTestMember::New("inviter");
    inviter->group = group;
    inviter->joiner = ClockTestMember::New("joiner");
    clock->AddToTimeGroup(ClockTestMember::New("first"), 0);
    clock->AddToTimeGroup(leaver, 0);
    clock->AddToTimeGroup(inviter, 0);
    clock->AdvanceDay();
    // The inviter joined last and is called first. The joiner it lets in has to wait for the next
    // tick, and the leaver's removal of itself must not make the walk skip "first".
    EXPECT_EQ((std::vector<std::string>{"inviter", "leaver", "first"}), s_ClockTestTicks);
    s_ClockTestTicks.clear();
    clock->AdvanceDay();
    // The joiner is now the newest member and comes first. The inviter adds it again on this day
    // too, which has no effect since it is already in.
    EXPECT_EQ((std::vector<std::string>{"joiner", "inviter", "first"}), s_ClockTestTicks);
    // The busy state must be dropped once the tick is over, even after the membership changed
    // during it.
    EXPECT_FALSE(clock->IsBusy());
}

TEST_F(GameClockTest, AFailingMemberIsLoggedOnceAndTheOthersAndTheNextDayRun)
{
    GameClock* clock = MakeClock();
    clock->AddToTimeGroup(ClockTestMember::New("a"), 0);
    clock->AddToTimeGroup(ClockTestMember::New("broken", true), 0);
    clock->AddToTimeGroup(ClockTestMember::New("c"), 0);
    {
        // The capture covers the first day alone, so exactly one message means one per failing
        // call. The text says day 1 because the day is counted before the groups are ticked.
        LogCapture capture;
        clock->AdvanceDay();
        EXPECT_EQ(1u, capture.Messages().size());
        EXPECT_TRUE(capture.Contains("TimeGroup 0: member GameTests.ClockTestMember failed on day 1: "
                                     "InvalidOperationException: broken cannot tick"))
            << (capture.Messages().empty() ? "" : capture.Messages()[0].text);
    }
    EXPECT_EQ((std::vector<std::string>{"c", "broken", "a"}), s_ClockTestTicks);
    // The error must not leave the clock marked busy, or the next day step could not run as usual.
    EXPECT_FALSE(clock->IsBusy());
    s_ClockTestTicks.clear();
    // The failing member stays in its group and fails again on day 2. Only the day and the ticks
    // are checked this time, not what is logged.
    LogCapture quiet;
    clock->AdvanceDay();
    EXPECT_EQ(2, clock->GetDay());
    EXPECT_EQ((std::vector<std::string>{"c", "broken", "a"}), s_ClockTestTicks);
}

TEST_F(GameClockTest, ADestroyedBehaviourMemberIsDroppedNotCalled)
{
    GameClock* clock = MakeClock();
    auto* gone = static_cast<ClockTestBehaviourMember*>(
        MakeBehaviour(ClockTestBehaviourMember::StaticClass(), "gone").GetInstance());
    auto* kept = static_cast<ClockTestBehaviourMember*>(
        MakeBehaviour(ClockTestBehaviourMember::StaticClass(), "kept").GetInstance());
    clock->AddToTimeGroup(kept, 0);
    // Added last, this member would be called first, so the walk meets the destroyed one before
    // the one that is kept.
    clock->AddToTimeGroup(gone, 0);
    VantoEngine::Object::DestroyImmediate(gone->get_gameObject());
    clock->AdvanceDay();
    EXPECT_EQ((std::vector<std::string>{"kept"}), s_ClockTestTicks);
    // The destroyed member is not merely skipped: the tick takes it out of the group, so the count
    // falls to 1.
    EXPECT_EQ(1, clock->GetGroups()[0]->GetMemberCount());
}

TEST_F(GameClockTest, ADestroyedGroupIsPassedOverAndTheOthersStillTick)
{
    GameClock* clock = MakeClock({{0, false}, {1, true}});
    clock->AddToTimeGroup(ClockTestMember::New("m"), 1);
    TimeGroup* gone = clock->GetGroups()[0];
    VantoEngine::Object::DestroyImmediate(gone->get_gameObject());
    // The managed object can still be asked after its engine object is destroyed, so a null check
    // alone would not notice; IsAlive is what tells the two states apart.
    ASSERT_FALSE(VantoEngine::IsAlive(gone));
    clock->AdvanceDay();
    EXPECT_EQ((std::vector<std::string>{"m"}), s_ClockTestTicks);
}

TEST_F(GameClockTest, AMemberThatDestroysTheClockEndsTheTickCleanly)
{
    GameClock* clock = MakeClock({{0, true}, {1, true}});
    // Joined before the destroyer, so it would be called after it in the same tick. It must not be
    // called, since destroying the clock empties the group that is being walked.
    clock->AddToTimeGroup(ClockTestMember::New("earlier"), 0);
    ClockTestMember* destroyer = ClockTestMember::New("destroyer");
    destroyer->destroys = clock;
    clock->AddToTimeGroup(destroyer, 0);
    clock->AddToTimeGroup(ClockTestMember::New("other group"), 1);
    // The clock is destroyed inside its own day step. The step has to notice this on the way out
    // and leave the second daily group alone as well.
    clock->AdvanceDay();
    EXPECT_FALSE(VantoEngine::IsAlive(clock));
    EXPECT_EQ((std::vector<std::string>{"destroyer"}), s_ClockTestTicks) << "the groups were emptied";
    EXPECT_EQ(nullptr, TimeGroup::GetClock());
}

// A daily group is ticked when the clock is not at speed 0 and the group is enabled. Missed days
// are not made up: after three steps the member has one tick, from the last.
TEST_F(GameClockTest, DailyGroupsTickOnlyWhileNotPausedAndEnabled)
{
    GameClock* clock = MakeClock();
    clock->AddToTimeGroup(ClockTestMember::New("m"), 0);
    clock->SetSpeed(0);
    clock->AdvanceDay();
    clock->SetSpeed(1);
    clock->GetGroups()[0]->enabled = false;
    clock->AdvanceDay();
    EXPECT_TRUE(s_ClockTestTicks.empty());
    clock->GetGroups()[0]->enabled = true;
    clock->AdvanceDay();
    EXPECT_EQ(1u, s_ClockTestTicks.size());
}

TEST_F(GameClockTest, TheDayLoopCountsADayPerSecondsPerDayAndStopsCountingWhilePaused)
{
    GameClock* clock = MakeClock();
    clock->Start(); // speed 1: 0.5 s per day; frames are 0.1 s
    // 21 frames are 2.1 s. A 0.5 s wait ends on a frame, after five or six of them depending on
    // rounding, which makes four or three days; hence the range instead of one number.
    for (int i = 0; i < 21; ++i)
        Frame();
    const int32_t days = clock->GetDay();
    EXPECT_GE(days, 3);
    EXPECT_LE(days, 4);
    // The 20 frames that follow are 2 s, enough for several days if the loop went on counting
    // while paused.
    clock->Pause();
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(days, clock->GetDay());
    EXPECT_TRUE(clock->IsRunning() == false);
}

TEST_F(GameClockTest, StartingAgainKeepsOneDayLoop)
{
    GameClock* once = MakeClock();
    GameClock* twice = MakeClock();
    once->Start();
    twice->Start();
    // A second Start must not leave two day loops running, or this clock would count two days for
    // each one of the other. The clock started once is the measure, as both see the same frames.
    twice->Start();
    for (int i = 0; i < 21; ++i)
        Frame();
    // Without a lower bound the comparison below would also hold for two clocks that count nothing
    // at all.
    EXPECT_GE(once->GetDay(), 3);
    EXPECT_EQ(once->GetDay(), twice->GetDay());
}

TEST_F(GameClockTest, AnIntervalGroupTicksOnItsOwnAfterTheFirstDay)
{
    GameClock* clock = MakeClock({{1, false}});
    clock->SetSpeed(1); // running, with no day loop: the days are counted by hand
    TimeGroup* group = clock->GetGroups()[0];
    group->interval = 0.2f;
    clock->AddToTimeGroup(ClockTestMember::New("m"), 1);
    // Five frames are 0.5 s, more than two intervals of 0.2 s, so a loop already running would
    // have ticked by now.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_TRUE(s_ClockTestTicks.empty()) << "the loop waits for the first day";
    clock->AdvanceDay();
    EXPECT_TRUE(group->IsLoopStarted());
    EXPECT_EQ(1u, s_ClockTestTicks.size()) << "the loop's first round ticks at once";
    // Ten frames are 1 s. The bound of three includes the tick made at once by the day step and
    // leaves room for waits that end a frame late.
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_GE(s_ClockTestTicks.size(), 3u);
    const size_t ticks = s_ClockTestTicks.size();
    clock->Pause();
    // Four frames are 0.4 s, two whole intervals, so a loop that ignored the pause would show at
    // least one tick more.
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(ticks, s_ClockTestTicks.size()) << "an interval loop stands still while paused";
    clock->Resume();
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_GT(s_ClockTestTicks.size(), ticks) << "and goes on once the clock runs";
}

// The day's and an interval group's waits written part-way through and put on another clock: its frames
// from there count the days and ticks the first clock counts, however long either was paused.
TEST_F(GameClockTest, TheWaitsUnderWayGoThroughTheirRecordAndPausedFramesCountInNeither)
{
    // Gives one letter a frame. It looks at the size of the whole tick list, whichever member
    // ticked, so only one ticking clock may be alive while it runs.
    const auto frames = [this](int count)
    {
        std::string seen;
        for (int i = 0; i < count; ++i)
        {
            const size_t ticks = s_ClockTestTicks.size();
            Frame(0.02);
            seen += s_ClockTestTicks.size() != ticks ? 't' : '.';
        }
        return seen;
    };
    // The second group follows the speed, so at 0.5 s a day its wait is 0.3 x 0.5 = 0.15 s.
    GameClock* saved = MakeClock({{0, true}, {1, false, true, 0.3f}});
    saved->AddToTimeGroup(ClockTestMember::New("m"), 1);
    saved->Start();
    saved->AdvanceDay();
    // 37 frames are 0.74 s: one day wait of 0.5 s is over and the next is under way, and so is an
    // interval wait of 0.15 s. Both records therefore hold waits that are partly used up.
    frames(37);
    saved->Pause();
    // Frames pass while paused both before and after the writing. If either stretch counted
    // towards a wait, the trace after Resume would be shifted against the loaded clock's.
    frames(29);
    Game::BinaryWriter writer;
    // The two records follow each other with nothing between them, so the reader below has to take
    // them in this same order.
    saved->WriteSaveRecord(writer);
    saved->WriteWaitsRecord(writer);
    frames(11);
    saved->Resume();
    const int32_t savedDay = saved->GetDay();
    const std::string played = frames(300);
    const int32_t playedDays = saved->GetDay() - savedDay;
    // 300 frames are 6 s, around eleven days; the guard keeps the comparison from passing on a
    // clock that stands still.
    ASSERT_GT(playedDays, 5);
    // Takes the first clock's members out of their groups. Otherwise its own "m" would go on
    // ticking into the list in which the loaded clock's ticks are counted.
    saved->OnDestroy();

    s_ClockTestTicks.clear();
    GameClock* loaded = MakeClock({{0, true}, {1, false, true, 0.3f}});
    loaded->AddToTimeGroup(ClockTestMember::New("m"), 1);
    frames(13); // the other clock's run before the load
    Game::BinaryReader reader(writer.Bytes());
    const Game::ClockSaveRecord record = GameClock::ReadSaveRecord(reader);
    const Game::ClockWaitsRecord waits = GameClock::ReadWaitsRecord(reader);
    ASSERT_FALSE(reader.Failed());
    // Nothing may be left over: the two read calls consume exactly what the two write calls
    // produced.
    EXPECT_EQ(0u, reader.Remaining());
    loaded->ApplySaveRecord(&record);
    // The waits go on after the date and before Start, so that Start carries on the saved day wait
    // and does not begin a new one. The interval loop counts as started from here, with no day
    // step needed.
    loaded->ApplyWaitsRecord(waits);
    EXPECT_TRUE(loaded->GetGroups()[1]->IsLoopStarted());
    // The record was written while the clock was paused, yet the loaded clock runs from Start on.
    loaded->Start();
    EXPECT_TRUE(s_ClockTestTicks.empty()) << "a loop put back carries on in its wait, with no tick first";
    EXPECT_EQ(played, frames(300));
    EXPECT_EQ(playedDays, loaded->GetDay() - savedDay);
}

// A wait that is not a number of seconds, or a group named twice, is not a clock's.
TEST_F(GameClockTest, AWaitsRecordWithABadWaitOrAGroupTwiceFailsTheReader)
{
    // Writes a double as its 64 bits in two 32-bit halves, the low half first, as the waits record
    // holds it. Copying the bits lets NaN and infinity through unchanged.
    const auto write = [](Game::BinaryWriter& writer, double value)
    {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        writer.WriteInt32(static_cast<int32_t>(static_cast<uint32_t>(bits)));
        writer.WriteInt32(static_cast<int32_t>(static_cast<uint32_t>(bits >> 32)));
    };
    struct Case
    {
        const char* what;
        double seconds, elapsed;
        std::vector<int32_t> groups;
        bool fails;
    };
    const double nan = std::nan("");
    // An elapsed time beyond the length is accepted, as such a wait is simply over. Negative, NaN
    // and infinite values fail, and so does a repeated id, which would give one group two waits.
    const Case cases[] = {{"sound", 0.5, 0.25, {1, 2}, false},        {"past its end", 0.5, 0.75, {1}, false},
                          {"negative elapsed", 0.5, -0.1, {1}, true}, {"negative length", -0.5, 0.0, {1}, true},
                          {"not a number", nan, 0.0, {1}, true},      {"infinite elapsed", 0.5, INFINITY, {1}, true},
                          {"a group twice", 0.5, 0.1, {1, 1}, true}};
    for (const Case& test : cases)
    {
        Game::BinaryWriter writer;
        write(writer, test.seconds);
        write(writer, test.elapsed);
        // After the day's length and elapsed time come the number of groups and, for each, its id,
        // a flag and its own two times. The groups' times are sound in all cases, so the day's
        // wait or the ids alone decide the outcome.
        writer.WriteInt32(static_cast<int32_t>(test.groups.size()));
        for (int32_t id : test.groups)
        {
            writer.WriteInt32(id);
            writer.WriteBool(true);
            write(writer, 0.2);
            write(writer, 0.1);
        }
        Game::BinaryReader reader(writer.Bytes());
        // The result is dropped on purpose: bad data is reported by the reader's failed state, not
        // by an exception.
        GameClock::ReadWaitsRecord(reader);
        EXPECT_EQ(test.fails, reader.Failed()) << test.what;
    }
}

TEST_F(GameClockTest, TakingTheClockDownEmptiesEveryGroup)
{
    GameClock* clock = MakeClock({{0, true}, {1, false}});
    clock->AddToTimeGroup(ClockTestMember::New("m"), 0);
    clock->AddToTimeGroup(ClockTestMember::New("n"), 1);
    clock->Start();
    // OnDestroy is called directly and the engine object stays, so the groups can still be asked
    // for their counts afterwards.
    clock->OnDestroy();
    EXPECT_EQ(0, clock->GetGroups()[0]->GetMemberCount());
    EXPECT_EQ(0, clock->GetGroups()[1]->GetMemberCount());
    const int32_t day = clock->GetDay();
    // Ten frames are 1 s, time for a day or two, so a day loop that survived OnDestroy would show
    // in the count.
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(day, clock->GetDay());
}

TEST_F(GameClockTest, DaysUntilAMonthAndADate)
{
    GameClock* clock = MakeClock();
    SetDate(clock, 2001, 1, 20);
    // The argument is a month count, not a calendar month: the clock stands in month 0, January,
    // so month 1 begins on 1 February, 11 days to the 31st and one more. Month 2 adds February's
    // 28 days, 12 + 28 = 40.
    EXPECT_EQ(12, clock->DaysUntilMonth(1));  // 1 February
    EXPECT_EQ(-19, clock->DaysUntilMonth(0)); // 1 January
    EXPECT_EQ(40, clock->DaysUntilMonth(2));  // 1 March
    EXPECT_EQ(345, clock->DaysUntilDate(2001, 12, 31));
    EXPECT_EQ(-20, clock->DaysUntilDate(2000, 12, 31));
    // A date that does not exist raises an error, so no day count can be mistaken for an answer.
    EXPECT_THROW(clock->DaysUntilDate(2001, 2, 30), scriptrt::ManagedException);
}

// The clock keeps its last answer: asked again for the same month, it must follow the date and the
// month count wherever they moved since.
TEST_F(GameClockTest, DaysUntilAMonthFollowTheDateAndTheMonthCountBetweenTwoAsks)
{
    GameClock* clock = MakeClock();
    SetDate(clock, 2001, 1, 31);
    EXPECT_EQ(1, clock->DaysUntilMonth(1));
    clock->AdvanceDay(); // 1 February, month 1 begun
    EXPECT_EQ(0, clock->DaysUntilMonth(1));
    // Each case moves one input of the ask before it and asks for month 1 again.
    struct Case
    {
        Game::ClockSaveRecord record;
        int32_t days;
    };
    // In the first case month 2 began on 1 February, so month 1 began 31 days earlier, on 1
    // January. In the second it began on 1 February 2004, 29 days before 1 March; fourteen days
    // later in March that makes 43. An answer kept from the ask before would be wrong in each.
    const Case cases[] = {
        {{0, 2, 1, 2, 2001, 1}, -31},  // the month count: month 1 began in January
        {{0, 2, 1, 3, 2004, 1}, -29},  // the month and year: a leap year's February lies behind
        {{0, 2, 15, 3, 2004, 1}, -43}, // the day of the month
    };
    for (const Case& c : cases)
    {
        clock->ApplySaveRecord(&c.record);
        EXPECT_EQ(c.days, clock->DaysUntilMonth(1))
            << c.record.year << "-" << c.record.month << "-" << c.record.dayOfMonth << " month " << c.record.monthCount;
    }
}

TEST_F(GameClockTest, NormalSpeedSecondsNeedTwoSpeeds)
{
    GameClock* clock = MakeClock();
    SetDate(clock, 2001, 1, 1, 10);
    // The days are counted at speed 1 whatever was played: 10 days x 0.5 s = 5 s.
    EXPECT_FLOAT_EQ(5.0f, clock->GetNormalSpeedSeconds());
    clock->speeds = scriptrt::List<Game::SpeedEntry*>::New();
    // With the pause as the only entry there is no speed 1 to multiply by, and the call raises an
    // error.
    clock->speeds->Add(Game::SpeedEntry::New("pause", 1.0f));
    EXPECT_THROW(clock->GetNormalSpeedSeconds(), scriptrt::ManagedException);
}

TEST_F(GameClockTest, SaveRecordRoundTripAndRefusedRecords)
{
    GameClock* clock = MakeClock();
    const Game::ClockSaveRecord saved{400, 13, 29, 2, 2004, 2};
    clock->ApplySaveRecord(&saved);
    Game::BinaryWriter writer;
    clock->WriteSaveRecord(writer);
    // Six 32-bit values make 24 bytes. The first is the day: 400 is 0x190, so the bytes are 0x90
    // and then 0x01.
    ASSERT_EQ(24u, writer.Bytes().size());
    EXPECT_EQ(0x90, writer.Bytes()[0]); // 400, little-endian
    EXPECT_EQ(0x01, writer.Bytes()[1]);
    Game::BinaryReader reader(writer.Bytes());
    const Game::ClockSaveRecord read = GameClock::ReadSaveRecord(reader);
    ASSERT_FALSE(reader.Failed());
    GameClock* other = MakeClock();
    other->ApplySaveRecord(&read);
    EXPECT_EQ(400, other->GetDay());
    EXPECT_EQ(13, other->GetMonthCount());
    EXPECT_EQ((CalendarDate{2004, 2, 29}), other->GetDate());
    // Applying a record sets the date and counts at once but keeps the speed as the one to start
    // with.
    EXPECT_EQ(2, other->GetStartSpeedIndex());
    EXPECT_EQ(1, other->GetSpeedIndex()) << "the saved speed is selected only by Start";
    // A null record is taken as nothing to apply and leaves the clock as it was.
    other->ApplySaveRecord(nullptr);
    EXPECT_EQ(400, other->GetDay());

    // In order: a negative day, a negative month count, 30 February, month 13, year 0, a record
    // one value short and an empty one. Each of the first five has a single bad value, so no other
    // check can stand in for the one meant.
    const std::vector<int32_t> refused[] = {{-1, 0, 1, 1, 2000, 1},
                                            {0, -1, 1, 1, 2000, 1},
                                            {0, 0, 30, 2, 2000, 1},
                                            {0, 0, 1, 13, 2000, 1},
                                            {0, 0, 1, 1, 0, 1},
                                            {0, 0, 1, 1, 2000},
                                            {}};
    for (const std::vector<int32_t>& values : refused)
    {
        Game::BinaryWriter bad;
        for (int32_t value : values)
            bad.WriteInt32(value);
        Game::BinaryReader badReader(bad.Bytes());
        GameClock::ReadSaveRecord(badReader);
        EXPECT_TRUE(badReader.Failed()) << values.size();
    }
}

// The month flag is not saved: a loaded day has it as the saved game had it, whatever the clock's
// game before the load left in it.
TEST_F(GameClockTest, ALoadedDayHasTheMonthFlagOfTheSavedDay)
{
    struct Case
    {
        const char* what;
        Game::ClockSaveRecord record;
        bool monthChanged;
    };
    // Only a month's first day that was reached by a day step has the flag. The start day is also
    // a first, but no month turned to get there, so the flag has to be worked out from more than
    // the day of the month.
    const Case cases[] = {{"mid-month", {30, 0, 31, 1, 2000, 1}, false},
                          {"a month's first day, reached by play", {31, 1, 1, 2, 2000, 1}, true},
                          {"the start day, on a month's first day", {0, 0, 1, 1, 2000, 1}, false}};
    for (const Case& test : cases)
    {
        // Each record is applied to a clock whose flag is set and to one whose flag is clear, so a
        // value left over from before the load would fail one of the two rounds.
        for (const bool turnedBefore : {false, true})
        {
            GameClock* clock = MakeClock();
            // From 31 January the step turns the month; from 10 February it does not.
            SetDate(clock, 2001, turnedBefore ? 1 : 2, turnedBefore ? 31 : 10);
            clock->AdvanceDay();
            ASSERT_EQ(turnedBefore, clock->HasMonthChanged());
            clock->ApplySaveRecord(&test.record);
            EXPECT_EQ(test.monthChanged, clock->HasMonthChanged()) << test.what << ", turned before: " << turnedBefore;
        }
    }
}

TEST_F(GameClockTest, CompactFormCarriesDayMonthsAndSpeed)
{
    GameClock* clock = MakeClock();
    SetDate(clock, 2001, 1, 1, 33);
    clock->SetSpeed(2);
    Game::BinaryWriter writer;
    clock->WriteCompact(writer);
    GameClock* other = MakeClock();
    Game::BinaryReader reader(writer.Bytes());
    other->ReadCompact(reader);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(33, other->GetDay());
    // Unlike the save record, the compact form selects the speed at once, without a Start.
    EXPECT_EQ(2, other->GetSpeedIndex());
}

TEST_F(GameClockTest, SceneDataProblemsNameTheClockAndTheField)
{
    // Both groups get the id 0 on purpose; the later one, entry 1, is the one reported.
    GameClock* clock = MakeClock({{0, true}, {0, false}});
    clock->speeds = scriptrt::List<Game::SpeedEntry*>::New();
    // A factor of 0 is no problem for the pause entry, as its factor is not used as seconds per
    // day; the expected list below has no complaint about it.
    clock->speeds->Add(Game::SpeedEntry::New("pause", 0.0f));
    std::vector<std::string> problems;
    clock->CheckSceneData(problems);
    EXPECT_EQ((std::vector<std::string>{
                  "GameClock \"Clock\": speeds: needs the pause (entry 0) and at least one speed, has 1 entries",
                  "GameClock \"Clock\": groupPrefabs: entry 1: id 0 is used by an earlier group"}),
              problems);
    // With two entries the complaint about their number goes away and the new entry's factor takes
    // its place. The repeated group id remains, hence two problems again.
    clock->speeds->Add(Game::SpeedEntry::New("broken", 0.0f));
    problems.clear();
    clock->CheckSceneData(problems);
    ASSERT_EQ(2u, problems.size());
    EXPECT_EQ("GameClock \"Clock\": speeds: entry 1: factor 0.000000 is not a positive number of seconds per day",
              problems[0]);
}
} // namespace gameclocktests

namespace gameclocktests
{
// Ticks of each member name.
size_t ClockTestTicksOf(const char* name)
{
    return static_cast<size_t>(std::count(s_ClockTestTicks.begin(), s_ClockTestTicks.end(), name));
}

TEST_F(GameClockTest, TheDayDriverRunsOneDayWithEachIntervalGroupsTicksAtNormalSpeed)
{
    // Normal speed: 0.5 s a day. Interval 0.1 s: 5 ticks a day; following the speed, 0.1 x 0.5 s: 10;
    // 2 s: one tick every four days.
    GameClock* clock = MakeClock({{0, true}, {1, false, false, 0.1f}, {2, false, true, 0.1f}, {3, false, false, 2.0f}});
    // The clock is paused first to show that building the driver selects speed 1 by itself; the
    // rates below are based on its 0.5 s a day.
    clock->SetSpeed(0);
    Game::DayDriver driver(*clock);
    EXPECT_EQ(1, clock->GetSpeedIndex()) << "a paused clock runs at normal speed under the driver";
    // A daily group has no interval ticks to be driven: its one tick comes from the day step
    // itself.
    EXPECT_DOUBLE_EQ(0.0, driver.GetTicksPerDay(clock->FindGroup(0)));
    // 0.1f is slightly more than 0.1, so 0.5 / 0.1f worked in doubles falls just short of 5. Cut
    // down to a whole number it would lose a tick, so the driver has to give exactly 5.
    EXPECT_DOUBLE_EQ(5.0, driver.GetTicksPerDay(clock->FindGroup(1)));
    EXPECT_DOUBLE_EQ(10.0, driver.GetTicksPerDay(clock->FindGroup(2))) << "0.1f x 0.5 is not exact; the count is";
    EXPECT_DOUBLE_EQ(0.25, driver.GetTicksPerDay(clock->FindGroup(3)));
    const char* names[] = {"daily", "interval", "following", "slow"};
    for (int32_t id = 0; id < 4; ++id)
        clock->AddToTimeGroup(ClockTestMember::New(names[id]), id);

    for (int day = 1; day <= 8; ++day)
    {
        driver.AdvanceDay();
        EXPECT_EQ(day, clock->GetDay());
        EXPECT_EQ(static_cast<size_t>(day), ClockTestTicksOf("daily"));
        EXPECT_EQ(static_cast<size_t>(5 * day), ClockTestTicksOf("interval"));
        EXPECT_EQ(static_cast<size_t>(10 * day), ClockTestTicksOf("following"));
        // Whole-number division: no tick on days 1 to 3, the first on day 4 and the second on day
        // 8. The quarter ticks must add up from one day to the next inside the driver.
        EXPECT_EQ(static_cast<size_t>(day / 4), ClockTestTicksOf("slow"));
    }
    // On day 1 the daily tick is at index 0, the five interval ticks at 1 to 5 and the following
    // group's ten from 6 on.
    EXPECT_EQ("daily", s_ClockTestTicks[0]) << "the day step first, then the interval groups in list order";
    EXPECT_EQ("interval", s_ClockTestTicks[1]);
    EXPECT_EQ("following", s_ClockTestTicks[6]);

    // Frames of the engine count no days and tick no group: the driver alone advances the game.
    const size_t ticks = s_ClockTestTicks.size();
    // 30 frames are 3 s, six days at normal speed, so a day or interval loop still alive would be
    // seen.
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(8, clock->GetDay());
    EXPECT_EQ(ticks, s_ClockTestTicks.size());
}

TEST_F(GameClockTest, AnIntervalLoopRunningWhenTheDriverTakesOverEnds)
{
    GameClock* clock = MakeClock({{1, false}});
    clock->AddToTimeGroup(ClockTestMember::New("interval"), 1);
    clock->Start();
    clock->SetSpeed(1);
    // This day step starts the group's interval loop, so the driver meets one that is already
    // waiting.
    clock->AdvanceDay();
    for (int i = 0; i < 5; ++i)
        Frame();
    ASSERT_GT(ClockTestTicksOf("interval"), 0u) << "the loop ran before the driver";

    Game::DayDriver driver(*clock);
    Frame(); // the loop wakes once more and ends
    const size_t before = ClockTestTicksOf("interval");
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(before, ClockTestTicksOf("interval"));
    const int32_t day = clock->GetDay();
    driver.AdvanceDay();
    EXPECT_EQ(day + 1, clock->GetDay());
    // Exactly 0.5 / 0.1 = 5 more ticks: had the old loop lived on beside the driver, the group
    // would have been ticked from two sides.
    EXPECT_EQ(before + 5, ClockTestTicksOf("interval"));
}

TEST_F(GameClockTest, AMemberThatDestroysTheClockEndsTheDriversDaysWithAnError)
{
    GameClock* clock = MakeClock({{0, true}, {1, false}});
    ClockTestMember* destroyer = ClockTestMember::New("destroyer");
    destroyer->destroys = clock;
    clock->AddToTimeGroup(destroyer, 0);
    clock->AddToTimeGroup(ClockTestMember::New("interval"), 1);
    Game::DayDriver driver(*clock);
    // The first call returns without an error even though the clock is gone when the day step
    // ends; the driver must see that before it turns to the interval groups. The error comes with
    // the next call.
    driver.AdvanceDay(); // the daily member destroys the clock; the interval group went with it
    EXPECT_EQ(0u, ClockTestTicksOf("interval"));
    EXPECT_EQ("NullReferenceException: the driven clock is null.",
              gametestsupport::RaisedBy([&] { driver.AdvanceDay(); }));
}
TEST_F(GameClockTest, DaysAndIntervalTicksFallOnTheSameFramesHoweverLongTheRunHadLastedBefore)
{
    // Whole numbers of frames per day and per tick: the wait's end must not depend on how the engine
    // clock's absolute time rounds, which differs with every frame that came before.
    // Each start's clock goes on ticking its member through the later starts: a name of its own each.
    const struct
    {
        int framesBefore;
        const char* member;
    } starts[] = {{0, "m0"}, {1, "m1"}, {7, "m7"}, {13, "m13"}, {250, "m250"}, {1111, "m1111"}, {4321, "m4321"}};
    // The first start's trace is the pattern for all later ones. The engine's time is never reset
    // between them, so each start also has the 1500 frames of every start before it behind it.
    std::string first;
    for (const auto& start : starts)
    {
        SCOPED_TRACE("frames before the start: " + std::to_string(start.framesBefore));
        GameClock* clock = MakeClock({{0, true}, {2, false, true, 0.5f}});
        clock->AddToTimeGroup(ClockTestMember::New(start.member), 2);
        const std::string frames = FramesAfter(*clock, start.framesBefore, start.member);
        // 25 frames of 0.02f s fall a float's rounding short of the day's 0.5 s: a day every 26 frames.
        EXPECT_EQ(1500u / 26u, static_cast<size_t>(std::count(frames.begin(), frames.end(), 'D'))) << frames;
        if (first.empty())
            first = frames;
        // The comparison is by frame, not by totals: one day or tick that falls a frame earlier or
        // later fails it.
        EXPECT_EQ(first, frames);
    }
}
} // namespace gameclocktests
