/*
 * Runs PreloadManager from the test's own thread and checks run order, waiting, held activation,
 * immediate completion, clean-up and time budgets. TestOperation writes name-tagged events to an
 * EventLog when it is performed, finished and deleted; Filter picks out one kind of event, and the
 * remaining names are compared with the expected order. The log must outlive its operations,
 * because their destructor writes to it too. MakeOperation leaves the test holding a reference of
 * its own beside the manager's, so a test can still query a finished operation and must release it
 * itself.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Loading/PreloadManagerOperation.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Scripting/ScriptingThreads.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
// What the operations did, in order, from whichever thread.
class EventLog
{
public:
    // Perform events arrive from the loading thread and finish events from the thread that steps
    // the manager, hence the lock.
    void Add(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Events.push_back(event);
    }
    std::vector<std::string> Events()
    {
        // The result is a copy taken under the lock, so a test can walk it while operations go on
        // logging.
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Events;
    }

private:
    std::mutex m_Mutex;
    std::vector<std::string> m_Events;
};

class TestOperation final : public PreloadManagerOperation
{
public:
    TestOperation(MemLabelIdentifier label, std::string name, EventLog& log)
        : PreloadManagerOperation(label), m_Name(std::move(name)), m_Log(log)
    {
    }
    ~TestOperation() override { m_Log.Add(m_Name + ":deleted"); }

    void Perform() override
    {
        // Sampled inside Perform because the answer depends on the calling thread; asking from the
        // test body would describe the test's thread instead.
        attachedToScripting = ScriptingThreadCurrent() != nullptr;
        m_Log.Add(m_Name + ":perform");
    }
    void FinishOnMainThread() override { m_Log.Add(m_Name + ":finish"); }
    bool GetAllowSceneActivation() const override { return allow.load(); }
    bool NeedsImmediateCompletion() const override { return immediate; }

    // Atomic, as a test may flip it while the operation is already queued.
    std::atomic<bool> allow{true};
    // A plain bool: set it before QueueOperation, when no other thread can see the operation yet.
    bool immediate = false;
    std::atomic<bool> attachedToScripting{false};

private:
    std::string m_Name;
    EventLog& m_Log;
};

// The caller owns the reference the operation is born with. Once the manager has dropped its own,
// the count is 1 and the caller's Release deletes the operation.
TestOperation* MakeOperation(const char* name, EventLog& log, int32_t priority = 0)
{
    TestOperation* operation = VANTO_NEW(TestOperation, kMemTest)(kMemTest, name, log);
    operation->SetPriority(priority);
    return operation;
}

// Steps the manager until the operation's loading-thread part has returned.
void StepUntilPerformed(PreloadManager& manager, TestOperation& operation)
{
    // The bound of 100000 rounds turns a loading thread that never performs the operation into a
    // failed assertion instead of a hang. Stepping is part of the loop because the first step is
    // what starts that thread.
    for (int i = 0; i < 100000 && operation.GetStatus() == PreloadManagerOperation::kQueued; ++i)
    {
        manager.RunPreloadStep(0, 0);
        Thread::Sleep(0.0002);
    }
    // Either later status passes, since a step may already have finished the operation. A failure
    // here leaves only this helper, and the calling test carries on.
    ASSERT_NE(PreloadManagerOperation::kQueued, operation.GetStatus());
}

// Returns the names of the events that end in the suffix, in log order: with ":perform", the
// events "low:perform" and "low:finish" give just "low".
std::vector<std::string> Filter(const std::vector<std::string>& events, const std::string& suffix)
{
    std::vector<std::string> result;
    for (const std::string& event : events)
    {
        // The size test comes first because the unsigned subtraction would wrap for an event
        // shorter than the suffix.
        if (event.size() > suffix.size() && event.compare(event.size() - suffix.size(), suffix.size(), suffix) == 0)
            result.push_back(event.substr(0, event.size() - suffix.size()));
    }
    return result;
}

TEST(PreloadManagerTest, EveryStepHandsTheUploadSettingsToTheDevice)
{
    // The two settings get different values, 7 and 9, so that swapping them on the way to the
    // device would show.
    QualitySettings settings(kMemTest);
    settings.Reset();
    settings.GetCurrent().asyncUploadTimeSlice = 7;
    settings.GetCurrent().asyncUploadBufferSize = 9;
    SetManagerByIndex(ManagerContext::kQualitySettings, &settings);
    NullGfxDevice device;
    GfxDevice* previous = GetUncheckedGfxDevice();
    SetGfxDevice(&device);
    EXPECT_FALSE(GetPreloadManager().RunPreloadStep(0, 4)); // nothing queued
    EXPECT_EQ(7, device.GetAsyncUploadTimeSlice());
    EXPECT_EQ(9, device.GetAsyncUploadBufferSize());
    // The device and the settings are locals reached through global pointers, so both globals are
    // put back before the locals go out of scope.
    SetGfxDevice(previous);
    SetManagerByIndex(ManagerContext::kQualitySettings, nullptr);
}

TEST(PreloadManagerTest, HigherPriorityRunsFirstAndEqualOnesInQueueOrder)
{
    EventLog log;
    PreloadManager manager;
    TestOperation* low = MakeOperation("low", log, 0);
    TestOperation* high = MakeOperation("high", log, 5);
    TestOperation* lowToo = MakeOperation("lowToo", log, 0);
    // Queued as low, high, lowToo but expected as high, low, lowToo: priority 5 overtakes, while
    // the two operations of priority 0 keep their queue order, both when performed and when
    // finished.
    for (TestOperation* operation : {low, high, lowToo})
        manager.QueueOperation(*operation);
    manager.WaitForAllOperations();
    const std::vector<std::string> events = log.Events();
    EXPECT_EQ((std::vector<std::string>{"high", "low", "lowToo"}), Filter(events, ":perform"));
    EXPECT_EQ((std::vector<std::string>{"high", "low", "lowToo"}), Filter(events, ":finish"));
    for (TestOperation* operation : {low, high, lowToo})
    {
        EXPECT_TRUE(operation->IsDone());
        EXPECT_EQ(1, operation->GetRefCount()); // the manager gave its reference back
        operation->Release();
    }
}

// A wait for all operations takes its next step as soon as the loading thread has performed an
// operation, not at the end of its timeout: with a timeout of an hour it still ends, in the same order.
TEST(PreloadManagerTest, AWaitStepsOnWhenTheLoadingThreadHasPerformedAnOperation)
{
    EventLog log;
    PreloadManager manager;
    manager.SetWaitTimeout(std::chrono::hours(1));
    std::vector<TestOperation*> operations;
    for (const char* name : {"first", "second", "third"})
    {
        operations.push_back(MakeOperation(name, log));
        manager.QueueOperation(*operations.back());
    }
    manager.WaitForAllOperations();
    EXPECT_FALSE(manager.HasPendingOperations());
    EXPECT_EQ((std::vector<std::string>{"first", "second", "third"}), Filter(log.Events(), ":finish"));
    EXPECT_EQ(1, manager.GetThreadPriority()) << "the waiting priority is given back";
    for (TestOperation* operation : operations)
    {
        EXPECT_TRUE(operation->IsDone());
        operation->Release();
    }
}

// Loading makes managed objects: the loading thread works attached to the scripting domain.
TEST(PreloadManagerTest, LoadingThreadIsAttachedToTheScriptingDomain)
{
    // The scripting runtime is up before the first step starts the loading thread, so there is a
    // domain to attach to.
    scriptrt::Initialize();
    EventLog log;
    PreloadManager manager;
    TestOperation* operation = MakeOperation("attached", log);
    manager.QueueOperation(*operation);
    manager.WaitForAllOperations();
    EXPECT_TRUE(operation->attachedToScripting.load());
    operation->Release();
}

TEST(PreloadManagerTest, HeldActivationBlocksEveryOperationBehindIt)
{
    EventLog log;
    PreloadManager manager;
    TestOperation* held = MakeOperation("held", log);
    TestOperation* behind = MakeOperation("behind", log);
    // Cleared before queueing; otherwise a step could finish the operation before the hold takes
    // effect.
    held->allow = false;
    manager.QueueOperation(*held);
    manager.QueueOperation(*behind);
    StepUntilPerformed(manager, *held);
    // The operation behind is performed as well: a held activation stops finishing, not the work
    // of the loading thread.
    StepUntilPerformed(manager, *behind);
    for (int frame = 0; frame < 3; ++frame)
        manager.UpdatePreloading();
    EXPECT_EQ(PreloadManagerOperation::kPerformed, held->GetStatus());
    EXPECT_EQ(PreloadManagerOperation::kPerformed, behind->GetStatus());
    EXPECT_TRUE(Filter(log.Events(), ":finish").empty());

    // Lifting the hold lets one single update finish both, the held operation and the one that
    // waited behind it.
    held->allow = true;
    manager.UpdatePreloading();
    EXPECT_TRUE(held->IsDone());
    EXPECT_TRUE(behind->IsDone());
    held->Release();
    behind->Release();
}

TEST(PreloadManagerTest, ImmediateCompletionFinishesEverythingInOneFrame)
{
    EventLog log;
    PreloadManager manager;
    TestOperation* first = MakeOperation("first", log);
    TestOperation* urgent = MakeOperation("urgent", log);
    // Only the second operation asks for immediate completion, yet the first, queued ahead of it,
    // must be done after the same single update.
    urgent->immediate = true;
    manager.QueueOperation(*first);
    manager.QueueOperation(*urgent);
    manager.UpdatePreloading();
    EXPECT_TRUE(first->IsDone());
    EXPECT_TRUE(urgent->IsDone());
    EXPECT_FALSE(manager.HasPendingOperations());
    first->Release();
    urgent->Release();
}

// The callbacks below are lambdas without captures, so they can count only in variables of static
// storage.
int s_Resumed = 0;
int s_Cleaned = 0;

TEST(PreloadManagerTest, CompletionResumesTheWaiterAndStopOnlyCleansUpWhatNeverRan)
{
    EnsureGameObjectClassesInitialized();
    EventLog log;
    GameObject& waiter = CreateGameObject("Waiter", {});
    // Reset here because the counters keep their values when the test is repeated in one process.
    s_Resumed = 0;
    s_Cleaned = 0;
    auto resume = [](Object*, void*) { ++s_Resumed; };
    auto cleanup = [](void*) { ++s_Cleaned; };
    {
        PreloadManager manager;
        TestOperation* done = MakeOperation("done", log);
        // The same cleanup serves both blocks: a completed operation runs resume and cleanup once
        // each, a dropped one runs cleanup alone.
        done->SetDeferredObjectCallback(resume, &waiter, nullptr, cleanup);
        manager.QueueOperation(*done);
        manager.WaitForAllOperations();
        EXPECT_EQ(1, s_Resumed);
        EXPECT_EQ(1, s_Cleaned);
        // Completion also clears the callback, so it cannot fire a second time.
        EXPECT_FALSE(done->HasDeferredObjectCallback());
        done->Release();
    }
    {
        // The loading thread starts with the first step, so nothing queued here ever runs.
        PreloadManager manager;
        TestOperation* never = MakeOperation("never", log);
        never->SetDeferredObjectCallback(resume, &waiter, nullptr, cleanup);
        manager.QueueOperation(*never);
        never->Release(); // the manager's reference keeps it alive
        manager.Stop();
    }
    // Still 1 resume from the first block, while the cleanups went from 1 to 2: stopping frees the
    // callback's data without waking the waiter.
    EXPECT_EQ(1, s_Resumed);
    EXPECT_EQ(2, s_Cleaned);
    const std::vector<std::string> events = log.Events();
    EXPECT_EQ((std::vector<std::string>{"done"}), Filter(events, ":perform"));
    // "done" goes with the test's Release in the first block, "never" when the manager gives up
    // the last reference in the second.
    EXPECT_EQ((std::vector<std::string>{"done", "never"}), Filter(events, ":deleted"));
    // Destroyed last, since the callbacks were given its address.
    DestroyGameObjectHierarchy(waiter);
}

TEST(PreloadManagerTest, BudgetFollowsTheLoadingThreadPriority)
{
    // Indexed by priority: 0, 1, 2 and 4 give 2, 4, 10 and 50, while 3 and the out-of-pattern 5
    // give 4, the same as priority 1.
    const int expected[] = {2, 4, 10, 4, 50, 4};
    for (int priority = 0; priority < 6; ++priority)
        EXPECT_EQ(expected[priority], PreloadManager::BudgetForPriority(priority)) << priority;
    PreloadManager manager;
    // A new manager starts at priority 1, which the table above maps to a budget of 4.
    EXPECT_EQ(1, manager.GetThreadPriority());
}
} // namespace
