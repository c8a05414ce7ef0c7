#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "Runtime/Core/Jobs/JobBatchDispatcher.h"
#include "Runtime/Core/Jobs/JobFenceList.h"
#include "Runtime/Core/Jobs/JobPool.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Jobs/WorkerJobQueue.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/SanitizerBuild.h"
#include "Runtime/Core/Threads/ProcessorCount.h"
#include "Runtime/Core/Threads/ThreadId.h"
#include "Testing/ThreadWait.h"

namespace
{
void Nop(void*) {}

void Increment(void* userData)
{
    static_cast<std::atomic<int>*>(userData)->fetch_add(1);
}

// Keeps a worker busy until released, so that what is scheduled behind it stays pending.
struct Blocker
{
    std::atomic<int> started{0};
    std::atomic<bool> released{false};

    static void Run(void* userData)
    {
        Blocker* blocker = static_cast<Blocker*>(userData);
        blocker->started.fetch_add(1);
        while (!blocker->released.load())
            std::this_thread::yield();
    }

    void WaitUntilStarted(int count)
    {
        EXPECT_TRUE(WaitUntil([this, count] { return started.load() >= count; }));
        EXPECT_EQ(started.load(), count);
    }
};

class JobSystemTest : public testing::TestWithParam<int>
{
protected:
    void SetUp() override { CreateWorkerJobQueue("Test Jobs", "Worker Thread", GetParam()); }
    void TearDown() override { DestroyJobSystem(); }
    int Workers() const { return GetParam(); }

    // Occupies every worker, so that groups scheduled next stay pending.
    void BlockAllWorkers(Blocker& blocker, std::vector<JobFence>& fences)
    {
        fences.resize(Workers());
        for (JobFence& fence : fences)
            ScheduleJob(fence, &Blocker::Run, &blocker);
        blocker.WaitUntilStarted(Workers());
    }
};

INSTANTIATE_TEST_SUITE_P(Workers, JobSystemTest, testing::Values(1, 4));

TEST_P(JobSystemTest, GlobalQueueHasTheRequestedWorkers)
{
    EXPECT_TRUE(HasJobQueue());
    EXPECT_EQ(GetJobQueueThreadCount(), Workers());
    EXPECT_STREQ(GetJobQueue().GetName(), "Test Jobs");
}

TEST_P(JobSystemTest, ScheduledJobRunsOnceAndSyncClearsTheFence)
{
    for (int flags : {kJobScheduleQueued, kJobScheduleImmediate, kJobScheduleNoDependency})
    {
        std::atomic<int> runs{0};
        JobFence fence;
        ScheduleJob(fence, &Increment, &runs, flags);
        ASSERT_NE(fence.group, nullptr);
        SyncFence(fence);
        EXPECT_EQ(fence.group, nullptr);
        EXPECT_TRUE(IsFenceDone(fence));
        EXPECT_EQ(runs.load(), 1) << "flags " << flags;
    }
}

TEST_P(JobSystemTest, NullFenceIsDone)
{
    JobFence fence;
    EXPECT_TRUE(IsFenceDone(fence));
    SyncFence(fence);
    SyncFenceNoClear(fence);
}

TEST_P(JobSystemTest, FenceStaysDoneAfterItsRecordIsReused)
{
    Blocker blocker;
    std::vector<JobFence> blockers;
    BlockAllWorkers(blocker, blockers);

    // With every worker busy the main thread runs the job and recycles its record at once,
    // so the next group takes the same record from the pool.
    JobFence fence;
    ScheduleJob(fence, &Nop, nullptr, kJobScheduleImmediate);
    JobFence finished = fence;
    SyncFence(fence);
    ASSERT_TRUE(IsFenceDone(finished));

    JobFence next;
    ScheduleJob(next, &Nop, nullptr);
    ASSERT_EQ(next.group, finished.group);
    EXPECT_NE(next.version, finished.version);
    EXPECT_FALSE(IsFenceDone(next));
    EXPECT_TRUE(IsFenceDone(finished));
    SyncFenceNoClear(finished);

    blocker.released.store(true);
    for (JobFence& f : blockers)
        SyncFence(f);
    SyncFence(next);
    EXPECT_TRUE(IsFenceDone(finished));
}

struct ForEachRecord
{
    explicit ForEachRecord(int count) : runs(count) {}

    std::vector<std::atomic<int>> runs;
    std::atomic<int> finished{0};
    std::atomic<int> combines{0};
    std::atomic<int> finishedAtCombine{-1};

    static void Run(void* userData, unsigned index)
    {
        ForEachRecord* record = static_cast<ForEachRecord*>(userData);
        record->runs[index].fetch_add(1);
        record->finished.fetch_add(1);
    }

    static void Combine(void* userData)
    {
        ForEachRecord* record = static_cast<ForEachRecord*>(userData);
        record->finishedAtCombine.store(record->finished.load());
        record->combines.fetch_add(1);
    }
};

TEST_P(JobSystemTest, ForEachRunsEveryIndexOnceAndCombinesLast)
{
    for (int flags : {kJobScheduleQueued, kJobScheduleImmediate})
    {
        for (int count : {1, 2, 7, 64, 500})
        {
            ForEachRecord record(count);
            JobFence fence;
            ScheduleJobForEach(fence, &ForEachRecord::Run, &record, count, &ForEachRecord::Combine, flags);
            SyncFence(fence);
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(record.runs[i].load(), 1) << "index " << i << " of " << count;
            EXPECT_EQ(record.combines.load(), 1);
            EXPECT_EQ(record.finishedAtCombine.load(), count);
        }
    }
}

TEST_P(JobSystemTest, ForEachOverNoItemsRunsNothing)
{
    ForEachRecord record(1);
    JobFence fence;
    ScheduleJobForEach(fence, &ForEachRecord::Run, &record, 0, &ForEachRecord::Combine);
    EXPECT_EQ(fence.group, nullptr);
    SyncFence(fence);
    EXPECT_EQ(record.finished.load(), 0);
    EXPECT_EQ(record.combines.load(), 0);
}

TEST_P(JobSystemTest, MultipleJobsRunTheirOwnFunctions)
{
    std::atomic<int> first{0};
    std::atomic<int> second{0};
    JobInfo jobs[] = {{&Increment, &first}, {&Increment, &second}, {&Increment, &second}};
    JobFence fence;
    ScheduleMultipleJobs(fence, jobs, 3);
    SyncFence(fence);
    EXPECT_EQ(first.load(), 1);
    EXPECT_EQ(second.load(), 2);
}

TEST_P(JobSystemTest, MultipleJobsWithNoJobsLeaveTheFenceUntouched)
{
    JobFence fence;
    ScheduleJob(fence, &Nop, nullptr);
    JobFence before = fence;
    ScheduleMultipleJobs(fence, nullptr, 0);
    EXPECT_EQ(fence.group, before.group);
    EXPECT_EQ(fence.version, before.version);
    SyncFence(fence);
}

struct SlowJob
{
    std::atomic<bool> finished{false};

    static void Run(void* userData)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        static_cast<SlowJob*>(userData)->finished.store(true);
    }
};

TEST_P(JobSystemTest, SchedulingIntoASetFenceWaitsForItsGroupFirst)
{
    SlowJob slow;
    JobFence fence;
    ScheduleJob(fence, &SlowJob::Run, &slow);
    JobFence previous = fence;
    std::atomic<int> runs{0};
    ScheduleJob(fence, &Increment, &runs);
    EXPECT_TRUE(slow.finished.load());
    EXPECT_TRUE(IsFenceDone(previous));
    SyncFence(fence);
    EXPECT_EQ(runs.load(), 1);
}

struct OrderLog
{
    std::atomic<int> next{0};
    std::atomic<int> dependencyOrder{-1};
    std::atomic<int> dependentOrder{-1};
    std::atomic<int> threadsOffMain{0};

    static void Note(OrderLog* log, std::atomic<int>& slot)
    {
        slot.store(log->next.fetch_add(1));
        if (!CurrentThread::IsMainThread())
            log->threadsOffMain.fetch_add(1);
    }
    static void Dependency(void* userData)
    {
        OrderLog* log = static_cast<OrderLog*>(userData);
        Note(log, log->dependencyOrder);
    }
    static void Dependent(void* userData)
    {
        OrderLog* log = static_cast<OrderLog*>(userData);
        Note(log, log->dependentOrder);
    }
};

TEST_P(JobSystemTest, WaitingOnAGroupStartsItsPendingDependencyFirst)
{
    for (int flags : {kJobScheduleQueued, kJobScheduleImmediate})
    {
        Blocker blocker;
        std::vector<JobFence> blockers;
        BlockAllWorkers(blocker, blockers);

        OrderLog log;
        JobFence dependency;
        JobFence dependent;
        ScheduleJob(dependency, &OrderLog::Dependency, &log, kJobScheduleQueued);
        ScheduleJobDepends(dependent, &OrderLog::Dependent, &log, dependency, flags);
        EXPECT_FALSE(IsFenceDone(dependency));
        EXPECT_FALSE(IsFenceDone(dependent));
        EXPECT_EQ(log.next.load(), 0);

        // Every worker is busy: the main thread runs both, the dependency first.
        SyncFence(dependent);
        EXPECT_TRUE(IsFenceDone(dependency));
        EXPECT_EQ(log.dependencyOrder.load(), 0);
        EXPECT_EQ(log.dependentOrder.load(), 1);
        EXPECT_EQ(log.threadsOffMain.load(), 0);

        blocker.released.store(true);
        for (JobFence& fence : blockers)
            SyncFence(fence);
        SyncFence(dependency);
    }
}

TEST_P(JobSystemTest, DependentGroupRunsOnlyAfterItsDependency)
{
    for (int flags : {kJobScheduleQueued, kJobScheduleImmediate})
    {
        Blocker blocker;
        std::vector<JobFence> blockers;
        BlockAllWorkers(blocker, blockers);

        OrderLog log;
        JobFence dependency;
        JobFence dependent;
        ScheduleJob(dependency, &OrderLog::Dependency, &log, flags);
        ScheduleJobDepends(dependent, &OrderLog::Dependent, &log, dependency, flags);
        blocker.released.store(true);
        SyncFence(dependent);
        EXPECT_EQ(log.dependencyOrder.load(), 0);
        EXPECT_EQ(log.dependentOrder.load(), 1);
        for (JobFence& fence : blockers)
            SyncFence(fence);
        SyncFence(dependency);
    }
}

struct MainThreadRecord
{
    std::atomic<int> runs{0};
    std::atomic<bool> onMainThread{false};

    static void Run(void* userData)
    {
        MainThreadRecord* record = static_cast<MainThreadRecord*>(userData);
        record->onMainThread.store(CurrentThread::IsMainThread());
        record->runs.fetch_add(1);
    }
};

TEST_P(JobSystemTest, MainThreadGroupsRunOnlyFromExecuteMainThreadJobs)
{
    MainThreadRecord record;
    JobFence fence;
    ScheduleJob(fence, &MainThreadRecord::Run, &record, kJobScheduleMainThreadOnly);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(record.runs.load(), 0);
    EXPECT_FALSE(IsFenceDone(fence));

    EXPECT_TRUE(ExecuteMainThreadJobs());
    EXPECT_FALSE(ExecuteMainThreadJobs());
    EXPECT_EQ(record.runs.load(), 1);
    EXPECT_TRUE(record.onMainThread.load());
    EXPECT_TRUE(IsFenceDone(fence));
    SyncFence(fence);
}

TEST_P(JobSystemTest, WaitingOnAMainThreadGroupRunsItOnTheMainThread)
{
    MainThreadRecord record;
    JobFence fence;
    ScheduleJob(fence, &MainThreadRecord::Run, &record, kJobScheduleMainThreadOnly);
    SyncFence(fence);
    EXPECT_EQ(record.runs.load(), 1);
    EXPECT_TRUE(record.onMainThread.load());
}

struct MainThreadFromWorker
{
    MainThreadRecord record;
    JobFence fence;

    static void Schedule(void* userData)
    {
        MainThreadFromWorker* self = static_cast<MainThreadFromWorker*>(userData);
        ScheduleJob(self->fence, &MainThreadRecord::Run, &self->record, kJobScheduleMainThreadOnly);
    }
};

TEST_P(JobSystemTest, WorkerMayHandWorkToTheMainThread)
{
    MainThreadFromWorker work;
    JobFence scheduler;
    ScheduleJob(scheduler, &MainThreadFromWorker::Schedule, &work);
    SyncFence(scheduler);
    while (ExecuteMainThreadJobs())
    {
    }
    EXPECT_EQ(work.record.runs.load(), 1);
    EXPECT_TRUE(work.record.onMainThread.load());
    EXPECT_TRUE(IsFenceDone(work.fence));
}

TEST_P(JobSystemTest, ExecuteOneJobRunsWorkOnTheCallingThread)
{
    Blocker blocker;
    std::vector<JobFence> blockers;
    BlockAllWorkers(blocker, blockers);

    OrderLog log;
    JobFence fence;
    ScheduleJob(fence, &OrderLog::Dependency, &log);
    EXPECT_TRUE(ExecuteOneJob());
    EXPECT_TRUE(IsFenceDone(fence));
    EXPECT_EQ(log.threadsOffMain.load(), 0);
    EXPECT_FALSE(ExecuteOneJob());

    blocker.released.store(true);
    for (JobFence& f : blockers)
        SyncFence(f);
    SyncFence(fence);
}

TEST_P(JobSystemTest, BatchDispatcherSubmitsWhenFullAndWhenDestroyed)
{
    for (int flags : {kJobScheduleQueued, kJobScheduleImmediate})
    {
        std::atomic<int> runs{0};
        std::vector<JobFence> fences(10);
        {
            JobBatchDispatcher dispatcher(flags, 4);
            for (JobFence& fence : fences)
                dispatcher.ScheduleJobDepends(fence, &Increment, &runs, JobFence());
            // The first eight went in two full batches; two wait for the destructor.
            for (int i = 0; i < 8; ++i)
                SyncFence(fences[i]);
            EXPECT_GE(runs.load(), 8);
        }
        for (JobFence& fence : fences)
            SyncFence(fence);
        EXPECT_EQ(runs.load(), 10);
    }
}

TEST_P(JobSystemTest, BatchedFenceMayBeWaitedOnBeforeTheKick)
{
    for (int flags : {kJobScheduleQueued, kJobScheduleImmediate})
    {
        std::atomic<int> runs{0};
        OrderLog log;
        JobBatchDispatcher dispatcher(flags, JobBatchDispatcher::kUnlimitedBatch);
        JobFence early;
        JobFence dependency;
        JobFence dependent;
        dispatcher.ScheduleJobDepends(early, &Increment, &runs, JobFence());
        dispatcher.ScheduleJobDepends(dependency, &OrderLog::Dependency, &log, JobFence());
        dispatcher.ScheduleJobDepends(dependent, &OrderLog::Dependent, &log, dependency);
        SyncFence(early);
        EXPECT_EQ(runs.load(), 1);
        dispatcher.KickJobs();
        SyncFence(dependent);
        SyncFence(dependency);
        EXPECT_EQ(runs.load(), 1);
        EXPECT_EQ(log.dependencyOrder.load(), 0);
        EXPECT_EQ(log.dependentOrder.load(), 1);

        // The records went back to the pool intact: more work still runs exactly once.
        ForEachRecord record(100);
        JobFence fence;
        ScheduleJobForEach(fence, &ForEachRecord::Run, &record, 100, &ForEachRecord::Combine);
        SyncFence(fence);
        EXPECT_EQ(record.finished.load(), 100);
        EXPECT_EQ(record.combines.load(), 1);
    }
}

TEST_P(JobSystemTest, FenceListSyncJobWaitsForEveryListedGroup)
{
    ForEachRecord first(20);
    ForEachRecord second(30);
    ForEachRecord third(1);
    JobFenceList list;
    list.Create(3);
    list.ScheduleForEach(&ForEachRecord::Run, &first, 20, &ForEachRecord::Combine);
    list.ScheduleForEach(&ForEachRecord::Run, &second, 30, nullptr);
    list.ScheduleForEach(&ForEachRecord::Run, &third, 1, &ForEachRecord::Combine);
    list.ScheduleSyncJob();
    SyncFence(list.GetFence());
    EXPECT_EQ(first.finished.load(), 20);
    EXPECT_EQ(first.combines.load(), 1);
    EXPECT_EQ(second.finished.load(), 30);
    EXPECT_EQ(third.finished.load(), 1);

    // A new list in the same slot waits on the previous sync job first.
    list.Create(1);
    list.ScheduleForEach(&ForEachRecord::Run, &third, 0, nullptr);
    list.ScheduleSyncJob();
    SyncFence(list.GetFence());
}

struct ShutdownWork
{
    Blocker blocker;
    std::atomic<int> runs{0};
};

TEST(JobSystem, DestroyRunsWorkStillScheduled)
{
    for (int workers : {1, 4})
    {
        CreateWorkerJobQueue("Test Jobs", "Worker Thread", workers);
        ShutdownWork work;
        std::vector<JobFence> blockers(workers);
        for (JobFence& fence : blockers)
            ScheduleJob(fence, &Blocker::Run, &work.blocker);
        work.blocker.WaitUntilStarted(workers);

        std::vector<JobFence> fences(50);
        for (size_t i = 0; i < fences.size(); ++i)
        {
            int flags = i % 2 == 0 ? kJobScheduleQueued : kJobScheduleImmediate;
            if (i > 0 && i % 5 == 0)
                ScheduleJobDepends(fences[i], &Increment, &work.runs, fences[i - 1], flags);
            else
                ScheduleJob(fences[i], &Increment, &work.runs, flags);
        }
        work.blocker.released.store(true);
        DestroyJobSystem();
        EXPECT_FALSE(HasJobQueue());
        EXPECT_EQ(work.runs.load(), 50) << workers << " workers";
    }
}

TEST(JobSystem, WorkerCountIsClamped)
{
    const int expectedDefault = std::max(GetProcessorCountAlias() - 1, 1);
    const std::pair<int, int> cases[] = {{0, 1}, {-1, expectedDefault}, {1000, 128}, {2, 2}};
    for (const auto& [requested, expected] : cases)
    {
        CreateWorkerJobQueue("Test Jobs", "Worker Thread", requested);
        EXPECT_EQ(GetJobQueueThreadCount(), expected) << "requested " << requested;
        std::atomic<int> runs{0};
        JobFence fence;
        ScheduleJob(fence, &Increment, &runs);
        SyncFence(fence);
        EXPECT_EQ(runs.load(), 1);
        DestroyJobSystem();
    }
    EXPECT_EQ(GetJobQueueThreadCount(), 0);
}

TEST(JobSystem, SeparateQueueRunsBesideTheGlobalOne)
{
    CreateJobSystem();
    WorkerJobQueue background(2, WorkerJobQueue::kWorkerTempAllocatorSize, -1, "Background Workers",
                              "BackgroundWorker");
    background.SetThreadPriority(kBelowNormalPriority);

    ForEachRecord local(40);
    ForEachRecord global(40);
    JobFence localFence =
        background.ScheduleForEach(&ForEachRecord::Run, &local, 40, &ForEachRecord::Combine, JobFence(), 0);
    JobFence globalFence;
    ScheduleJobForEach(globalFence, &ForEachRecord::Run, &global, 40, &ForEachRecord::Combine);
    background.WaitForFence(localFence, false);
    SyncFence(globalFence);
    EXPECT_TRUE(IsFenceDone(localFence));
    EXPECT_EQ(local.finished.load(), 40);
    EXPECT_EQ(local.combines.load(), 1);
    EXPECT_EQ(global.finished.load(), 40);

    background.Shutdown(WorkerJobQueue::kQuitWhenIdle);
    DestroyJobSystem();
}

void ReportToStandardError(const char* text, int, const char*, int, int, int, int, int64_t)
{
    std::fprintf(stderr, "%s\n", text);
}

TEST(JobSystemDeathTest, FailedRecordAllocationIsReportedAndAborts)
{
#if defined(VANTO_SANITIZED_HEAP)
    GTEST_SKIP() << "the sanitizers' allocators stop the process on an impossible size instead of failing it";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            SetLogObserver(&ReportToStandardError);
            JobPool::AllocateRecord(size_t(1) << 62);
        },
        "Job system out of memory: could not allocate a record of 4611686018427387904 bytes\\.");
}
} // namespace
