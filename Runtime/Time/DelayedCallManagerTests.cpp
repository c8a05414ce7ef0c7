/*
 * Exercises the delayed-call manager through schedules, passes, cancels and clears, with a
 * hand-driven clock in place of real time. Tests schedule calls that carry a named struct, move
 * time with Frame, run passes with Update, and compare the order of callbacks and clean-ups
 * collected in s_Log. The later tests nest cancels inside clean-ups and mix the calls of many
 * objects, to check that the set and the per-object lists stay in agreement.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Time/DelayedCallManager.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Time/TimeSinceStartup.h"

namespace
{
double s_FakeNow = 0.0;
double FakeNow()
{
    return s_FakeNow;
}

// What the callbacks and clean-ups saw, as "callback:<tag>" and "cleanup:<tag>".
std::vector<std::string> s_Log;

// User data of the recorded calls. The manager holds a bare pointer to it, so a tag must stay at
// its address until its call is gone.
struct Tag
{
    std::string name;
    bool keepUserData = false;
};

bool Record(Object*, void* userData)
{
    Tag& tag = *static_cast<Tag*>(userData);
    s_Log.push_back("callback:" + tag.name);
    return !tag.keepUserData;
}

// Inside this namespace the function's name hides the header's function-pointer type of the same
// name.
void DelayedCallCleanup(void* userData)
{
    s_Log.push_back("cleanup:" + static_cast<Tag*>(userData)->name);
}

bool SameTag(void* userData, void* argument)
{
    return static_cast<Tag*>(userData)->name == *static_cast<std::string*>(argument);
}

class DelayedCallManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        s_FakeNow = 10.0;
        SetTimeSinceStartupSource(&FakeNow);
        time.ResetTime(true);
        // CallDelayed and Update look the time manager up in the table, and some callbacks look up
        // the call manager, so both must be there before anything is scheduled.
        SetManagerByIndex(ManagerContext::kTimeManager, &time);
        SetManagerByIndex(ManagerContext::kDelayedCallManager, &calls);
        target = &CreateGameObject("Target", {});
        targetID = target->GetInstanceID();
        s_Log.clear();
        Frame(0.0); // time stays at 0 in the frame after the reset
    }

    void TearDown() override
    {
        // The test body's locals are gone by now, so a call still pending here would hand its
        // clean-up a dead tag. Tests that leave calls behind clear them first.
        calls.ClearAll();
        // A test may have destroyed the target itself, which leaves the pointer dangling; the ID
        // tells.
        if (FindObjectInRegistry(targetID) != nullptr)
            DestroyGameObjectHierarchy(*target);
        SetManagerByIndex(ManagerContext::kTimeManager, nullptr);
        SetManagerByIndex(ManagerContext::kDelayedCallManager, nullptr);
        SetTimeSinceStartupSource(nullptr);
    }

    void Frame(double realSeconds)
    {
        s_FakeNow += realSeconds;
        time.Update();
    }

    void Schedule(Tag& tag, float delay, int32_t mode = kRunDynamicFrameRate, float repeatRate = 0.0f)
    {
        calls.CallDelayed(&Record, targetID, &tag, &DelayedCallCleanup, mode, delay, repeatRate);
    }

    TimeManager time{kMemTest};
    DelayedCallManager calls{kMemTest};
    GameObject* target = nullptr;
    int32_t targetID = 0;
};

using Log = std::vector<std::string>;

// Does what Record does under another address, because cancelling compares callback pointers.
bool CancellingStepRunsAlso(Object* object, void* userData)
{
    return Record(object, userData);
}

// All three calls share one due time, so the insertion sequence alone sets their order, and each
// clean-up follows its own callback before the next call starts.
TEST_F(DelayedCallManagerTest, EqualTimesRunInScheduleOrderAndCleanUpOnce)
{
    Tag a{"a"}, b{"b"}, c{"c"};
    Schedule(a, 0.0f);
    Schedule(b, 0.0f);
    Schedule(c, 0.0f);
    Frame(0.0);
    calls.Update(kRunDynamicFrameRate);
    EXPECT_EQ((Log{"callback:a", "cleanup:a", "callback:b", "cleanup:b", "callback:c", "cleanup:c"}), s_Log);
    EXPECT_EQ(0u, calls.GetCallCount());
}

// The call is due from the start. The first mask, 2 | 32, shares no bit with its mode 1 and leaves
// it in the set; the second mask does share it.
TEST_F(DelayedCallManagerTest, OnlyPassesWhoseMaskMatchesRunACall)
{
    Tag fixed{"fixed"};
    Schedule(fixed, 0.0f, kRunFixedFrameRate);
    calls.Update(kRunDynamicFrameRate | kEndOfFrame);
    EXPECT_TRUE(s_Log.empty());
    calls.Update(kRunFixedFrameRate);
    EXPECT_EQ((Log{"callback:fixed", "cleanup:fixed"}), s_Log);
}

// The inner call is due at once, as time has not moved, yet it runs only in the second pass.
TEST_F(DelayedCallManagerTest, CallScheduledInsideAPassWaitsForTheNextPass)
{
    Tag inner{"inner"};
    calls.CallDelayed(
        [](Object* object, void* userData)
        {
            s_Log.push_back("callback:outer");
            GetDelayedCallManager().CallDelayed(&Record, object->GetInstanceID(), userData, &DelayedCallCleanup,
                                                kRunDynamicFrameRate, 0.0f);
            return false;
        },
        targetID, &inner, nullptr, kRunDynamicFrameRate, 0.0f);
    calls.Update(kRunDynamicFrameRate);
    EXPECT_EQ((Log{"callback:outer"}), s_Log);
    calls.Update(kRunDynamicFrameRate);
    EXPECT_EQ((Log{"callback:outer", "callback:inner", "cleanup:inner"}), s_Log);
}

TEST_F(DelayedCallManagerTest, WaitForNextFrameSkipsTheRestOfTheFrame)
{
    Tag next{"next"};
    // The delay of -1 puts the due time in the past, so the frame number alone holds the call back
    // through both passes.
    Schedule(next, -1.0f, kRunDynamicFrameRate | kWaitForNextFrame);
    calls.Update(kRunDynamicFrameRate);
    calls.Update(kRunDynamicFrameRate);
    EXPECT_TRUE(s_Log.empty());
    Frame(0.01);
    calls.Update(kRunDynamicFrameRate);
    EXPECT_EQ((Log{"callback:next", "cleanup:next"}), s_Log);
}

TEST_F(DelayedCallManagerTest, CallbackKeepingItsUserDataGetsNoCleanup)
{
    Tag kept{"kept", true};
    Schedule(kept, 0.0f);
    calls.Update(kRunDynamicFrameRate);
    EXPECT_EQ((Log{"callback:kept"}), s_Log);
}

// While the first callback runs, the pass already points at the second call. Erasing that one
// moves the pass on to the third, which still runs in the same pass.
TEST_F(DelayedCallManagerTest, CancellingTheNextCallFromACallbackContinuesWithTheOneAfter)
{
    static Tag first{"first"}, second{"second"}, third{"third"};
    calls.CallDelayed(
        [](Object* object, void*)
        {
            s_Log.push_back("callback:first");
            std::string name = "second";
            GetDelayedCallManager().CancelCallDelayed(object->GetInstanceID(), &Record, &SameTag, &name);
            return true;
        },
        targetID, &first, nullptr, kRunDynamicFrameRate, 0.0f);
    Schedule(second, 0.0f);
    Schedule(third, 0.0f);
    calls.Update(kRunDynamicFrameRate);
    EXPECT_EQ((Log{"callback:first", "cleanup:second", "callback:third", "cleanup:third"}), s_Log);
}

TEST_F(DelayedCallManagerTest, DestroyedObjectDropsTheCallWithItsCleanupOnly)
{
    Tag orphan{"orphan"};
    Schedule(orphan, 0.0f);
    // The call stays in the set when its object goes; the next pass finds no object for the ID and
    // runs the clean-up without the callback.
    DestroyGameObjectHierarchy(*target);
    calls.Update(kRunDynamicFrameRate);
    EXPECT_EQ((Log{"cleanup:orphan"}), s_Log);
    EXPECT_EQ(0u, calls.GetCallCount());
}

// Infinity and NaN both stay pending through 60 frames of 0.02 s, 1.2 s in all, while the call due
// at 0.5 s runs. ClearAll then cleans infinite before never, although never was scheduled first,
// because NaN sorts behind every number.
TEST_F(DelayedCallManagerTest, NonNumericDelayNeverRunsAndBlocksNobody)
{
    Tag never{"never"}, later{"later"}, infinite{"infinite"};
    Schedule(never, NAN);
    Schedule(infinite, INFINITY);
    Schedule(later, 0.5f);
    for (int frame = 0; frame < 60; ++frame)
    {
        Frame(0.02);
        calls.Update(kRunDynamicFrameRate);
    }
    EXPECT_EQ((Log{"callback:later", "cleanup:later"}), s_Log);
    EXPECT_EQ(2u, calls.GetCallCount());
    calls.ClearAll();
    EXPECT_EQ((Log{"callback:later", "cleanup:later", "cleanup:infinite", "cleanup:never"}), s_Log);
}

TEST_F(DelayedCallManagerTest, RepeatingCallRunsAtItsRateUntilCancelled)
{
    Tag tick{"tick"};
    Schedule(tick, 0.1f, kRunDynamicFrameRate, 0.1f);
    for (int frame = 0; frame < 27; ++frame) // 0.02 s frames up to 0.54 s: due at 0.1 to 0.5
    {
        Frame(0.02);
        calls.Update(kRunDynamicFrameRate);
    }
    // Five callbacks and no clean-up: a repeating call keeps its user data in use. The fifth run
    // has rescheduled the call for 0.6 s, so one is still there to cancel.
    const Log fiveTicks(5, "callback:tick");
    EXPECT_EQ(fiveTicks, s_Log);
    EXPECT_TRUE(calls.HasDelayedCall(targetID, &Record, nullptr, nullptr));
    calls.CancelCallDelayed(targetID, &Record, nullptr, nullptr);
    EXPECT_EQ("cleanup:tick", s_Log.back());
    EXPECT_FALSE(calls.HasDelayedCall(targetID, &Record, nullptr, nullptr));
}

// Neither call is due, 5 s ahead, but clearing ignores the due time. The first is timed by the
// earlier of fixed and frame time, so it cannot sort behind the second, which uses frame time
// alone.
TEST_F(DelayedCallManagerTest, ClearAllRunsOnlyTheCallsThatAskAndCleansEveryCall)
{
    Tag destroy{"destroy"}, plain{"plain"};
    Schedule(destroy, 5.0f, kRunDynamicFrameRate | kRunFixedFrameRate | kRunOnClearAll);
    Schedule(plain, 5.0f);
    calls.ClearAll();
    EXPECT_EQ((Log{"callback:destroy", "cleanup:destroy", "cleanup:plain"}), s_Log);
    EXPECT_EQ(0u, calls.GetCallCount());
}

TEST_F(DelayedCallManagerTest, CancelByEitherOfTwoCallbacks)
{
    Tag a{"a"}, b{"b"};
    Schedule(a, 1.0f);
    calls.CallDelayed([](Object*, void*) { return true; }, targetID, &b, &DelayedCallCleanup, kRunDynamicFrameRate,
                      1.0f);
    calls.CancelCallDelayed2(targetID, &Record, nullptr);
    EXPECT_EQ((Log{"cleanup:a"}), s_Log);
    EXPECT_EQ(1u, calls.GetCallCount());
    calls.ClearAll(); // while the tags still live
    EXPECT_EQ((Log{"cleanup:a", "cleanup:b"}), s_Log);
}
// Objects' calls interleaved in time: cancelling some objects' calls (each cancel walking only that
// object's calls) leaves every other call in the set, in time order, with its own clean-up.
TEST_F(DelayedCallManagerTest, CancellingOneObjectsCallsKeepsEveryOtherObjectsCallsInOrder)
{
    GameObject& other = CreateGameObject("Other", {});
    const int32_t ids[2] = {targetID, other.GetInstanceID()};
    std::vector<Tag> tags;
    // The calls point into the vector, so it must not reallocate while it grows.
    tags.reserve(12);
    for (int i = 0; i < 12; ++i)
        tags.push_back(Tag{std::to_string(i)});
    // Calls 0..11 due in reverse order of scheduling, alternating between the two objects, two of the
    // target's with another callback.
    for (int i = 0; i < 12; ++i)
        calls.CallDelayed(i == 4 || i == 8 ? &CancellingStepRunsAlso : &Record, ids[i % 2], &tags[i],
                          &DelayedCallCleanup, kRunDynamicFrameRate, static_cast<float>(12 - i) * 0.01f);
    calls.CancelCallDelayed2(ids[1], &Record, nullptr); // 1, 3, 5, 7, 9, 11, latest due first
    EXPECT_EQ((Log{"cleanup:11", "cleanup:9", "cleanup:7", "cleanup:5", "cleanup:3", "cleanup:1"}), s_Log);
    EXPECT_FALSE(calls.HasDelayedCall(ids[1], &Record, nullptr, nullptr));
    EXPECT_TRUE(calls.HasDelayedCall(ids[0], &Record, nullptr, nullptr));
    s_Log.clear();
    // Call 8 is due at 0.04 s and call 4 at 0.08 s, so 8 is cleaned up first though it was
    // scheduled later.
    calls.CancelCallDelayed(ids[0], &CancellingStepRunsAlso, nullptr, nullptr);
    EXPECT_EQ((Log{"cleanup:8", "cleanup:4"}), s_Log);
    s_Log.clear();
    for (int frame = 0; frame < 10; ++frame)
    {
        Frame(0.02);
        calls.Update(kRunDynamicFrameRate);
    }
    EXPECT_EQ((Log{"callback:10", "cleanup:10", "callback:6", "cleanup:6", "callback:2", "cleanup:2", "callback:0",
                   "cleanup:0"}),
              s_Log);
    EXPECT_EQ(0u, calls.GetCallCount());
    calls.ClearAll(); // while the tags still live
    DestroyGameObjectHierarchy(other);
}

// A call whose clean-up cancels another call, or clears every call.
struct CancellingStep
{
    std::string name;
    std::string cancels;
    bool clearsAll = false;
};

// Serves only as the callback to cancel by; no pass runs in the test that uses it.
bool CancellingStepRuns(Object*, void*)
{
    return true;
}

bool CancellingStepNamed(void* userData, void* argument)
{
    return static_cast<CancellingStep*>(userData)->name == *static_cast<std::string*>(argument);
}

// A clean-up gets nothing but its user data, so the target's ID reaches it through this global.
int32_t s_CancellingStepTarget = 0;
void CancellingStepCleanup(void* userData)
{
    CancellingStep& step = *static_cast<CancellingStep*>(userData);
    s_Log.push_back("cleanup:" + step.name);
    if (!step.cancels.empty())
        GetDelayedCallManager().CancelCallDelayed(s_CancellingStepTarget, &CancellingStepRuns, &CancellingStepNamed,
                                                  &step.cancels);
    if (step.clearsAll)
        GetDelayedCallManager().ClearAll();
}

struct CancelFromCleanupCase
{
    const char* name;
    CancellingStep first;
    const char* cancelled; // the walk's own match; null cancels every call
    Log expected;
    size_t left;
};

// Any cancel from inside a clean-up keeps the walk that runs it on live calls: every call leaves the
// set once, with its clean-up run once.
TEST_F(DelayedCallManagerTest, CleanupsThatCancelOrClearDuringACancelWalkLeaveEveryCallOnce)
{
    // In the first case c matches neither the walk nor the nested cancel and is the one left. In
    // the third the walk has copied a, b and c; the clean-up of a removes c at once, b goes in its
    // turn, and c is then no longer found and is skipped, which gives a, c, b. In the fourth, a is
    // out of the set before its clean-up runs, so cancelling itself finds nothing.
    const CancelFromCleanupCase cases[] = {
        {"cancels the next call", {"a", "b", false}, "a", {"cleanup:a", "cleanup:b"}, 1},
        {"cancels the next call of a walk over all",
         {"a", "b", false},
         nullptr,
         {"cleanup:a", "cleanup:b", "cleanup:c"},
         0},
        {"cancels a later call", {"a", "c", false}, nullptr, {"cleanup:a", "cleanup:c", "cleanup:b"}, 0},
        {"cancels itself again", {"a", "a", false}, nullptr, {"cleanup:a", "cleanup:b", "cleanup:c"}, 0},
        {"clears every call", {"a", "", true}, "a", {"cleanup:a", "cleanup:b", "cleanup:c"}, 0},
    };
    s_CancellingStepTarget = targetID;
    for (const CancelFromCleanupCase& each : cases)
    {
        SCOPED_TRACE(each.name);
        CancellingStep first = each.first;
        CancellingStep second{"b", "", false};
        CancellingStep third{"c", "", false};
        for (CancellingStep* step : {&first, &second, &third})
            calls.CallDelayed(&CancellingStepRuns, targetID, step, &CancellingStepCleanup, kRunDynamicFrameRate, 1.0f);
        s_Log.clear();
        std::string cancelled = each.cancelled != nullptr ? each.cancelled : "";
        calls.CancelCallDelayed(targetID, &CancellingStepRuns,
                                each.cancelled != nullptr ? &CancellingStepNamed : nullptr, &cancelled);
        EXPECT_EQ(each.expected, s_Log);
        EXPECT_EQ(each.left, calls.GetCallCount());
        calls.ClearAll(); // while the steps still live
    }
}
// Many objects' calls interleaved in time, with equal times across objects: the objects are cancelled
// in reverse order of creation, then in a shuffled order, part at a time; after each part the calls
// left run, in time order and schedule order among equal times, each once.
TEST_F(DelayedCallManagerTest, CancellingManyObjectsInAnyOrderKeepsTheOrderOfTheCallsLeft)
{
    constexpr int kObjects = 120;
    constexpr int kCallsEach = 3;
    for (const bool shuffled : {false, true})
    {
        SCOPED_TRACE(shuffled ? "shuffled" : "reverse");
        std::vector<GameObject*> objects;
        std::vector<Tag> tags;
        // Room for all 360 tags up front keeps the pointers given to the calls valid.
        tags.reserve(kObjects * kCallsEach);
        struct Scheduled
        {
            int object;
            float delay;
            size_t tag;
        };
        std::vector<Scheduled> scheduled;
        for (int i = 0; i < kObjects; ++i)
            objects.push_back(&CreateGameObject("Many", {}));
        // Delays in steps of 0.01 s over 17 distinct values, so many calls share a time.
        for (int c = 0; c < kCallsEach; ++c)
            for (int i = 0; i < kObjects; ++i)
            {
                // Object 2's second call has (14 + 5) % 17 = 2, so 0.03 s. Objects 17 apart, such
                // as 2 and 19, share their times, which puts equal times across objects.
                const float delay = static_cast<float>((i * 7 + c * 5) % 17) * 0.01f + 0.01f;
                tags.push_back(Tag{std::to_string(i) + "." + std::to_string(c)});
                scheduled.push_back({i, delay, tags.size() - 1});
                calls.CallDelayed(&Record, objects[static_cast<size_t>(i)]->GetInstanceID(), &tags.back(),
                                  &DelayedCallCleanup, kRunDynamicFrameRate, delay);
            }
        std::vector<int> order(kObjects);
        for (int i = 0; i < kObjects; ++i)
            order[static_cast<size_t>(i)] = kObjects - 1 - i;
        if (shuffled)
        {
            uint32_t seed = 12345;
            // Swaps each position from the last down with one at or below it, so the order stays a
            // permutation and no object is met twice. The fixed seed repeats the same order in
            // every run.
            for (size_t i = order.size() - 1; i > 0; --i)
            {
                seed = seed * 1664525u + 1013904223u;
                std::swap(order[i], order[seed % (i + 1)]);
            }
        }
        // Two thirds go: the first third by a cancel, the second by destroying the object, whose calls
        // then leave in their turn with their clean-up alone.
        enum class Fate
        {
            Runs,
            Cancelled,
            Destroyed
        };
        std::vector<Fate> fate(kObjects, Fate::Runs);
        // Of 120 positions, 0 to 39 are cancelled and 40 to 79 destroyed; the objects at 80 to 119
        // keep their calls running.
        for (size_t k = 0; k < order.size() * 2 / 3; ++k)
        {
            const size_t i = static_cast<size_t>(order[k]);
            const int32_t id = objects[i]->GetInstanceID();
            if (k < order.size() / 3)
            {
                fate[i] = Fate::Cancelled;
                calls.CancelCallDelayed(id, &Record, nullptr, nullptr);
                EXPECT_FALSE(calls.HasDelayedCall(id, &Record, nullptr, nullptr));
            }
            else
            {
                fate[i] = Fate::Destroyed;
                DestroyGameObjectHierarchy(*objects[i]);
                // Keeps the loop at the end from destroying it again.
                objects[i] = nullptr;
            }
        }
        // Stable, so equal delays keep their schedule order, as the manager's sequence does.
        // Sorting by delay matches sorting by due time because the clock stands still while the
        // calls are scheduled.
        std::stable_sort(scheduled.begin(), scheduled.end(),
                         [](const Scheduled& a, const Scheduled& b) { return a.delay < b.delay; });
        Log expected;
        for (const Scheduled& each : scheduled)
        {
            const Fate of = fate[static_cast<size_t>(each.object)];
            // A running call logs both lines, a destroyed object's call the clean-up alone, and a
            // cancelled one neither, since its clean-up came before the log is cleared.
            if (of == Fate::Runs)
                expected.push_back("callback:" + tags[each.tag].name);
            if (of != Fate::Cancelled)
                expected.push_back("cleanup:" + tags[each.tag].name);
        }
        // 3 * (120 - 40) = 240: calls of destroyed objects still count, as they wait in the set
        // for a pass.
        EXPECT_EQ(static_cast<size_t>(kCallsEach * (kObjects - kObjects / 3)), calls.GetCallCount());
        s_Log.clear();
        // Twenty frames of 0.01 s advance 0.20 s, three frames past the longest delay of 0.17 s,
        // so rounding in the summed time cannot leave a call behind.
        for (int frame = 0; frame < 20; ++frame)
        {
            Frame(0.01);
            calls.Update(kRunDynamicFrameRate);
        }
        EXPECT_EQ(expected, s_Log);
        EXPECT_EQ(0u, calls.GetCallCount());
        for (GameObject* object : objects)
            if (object != nullptr)
                DestroyGameObjectHierarchy(*object);
        // Finds calls only if an expectation above failed, and must come before the tags of this
        // round go out of scope.
        calls.ClearAll();
    }
}
} // namespace
