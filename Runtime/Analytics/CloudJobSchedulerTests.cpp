/*
 * Exercises the scheduler with a real worker thread. Each job appends its letter and thread id to
 * a shared record and then raises an atomic counter, which the tests wait on or read after the
 * scheduler has stopped. Records and jobs are locals of the tests, so they have to stay alive
 * until their jobs have run.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "Runtime/Analytics/CloudJobScheduler.h"
#include "Testing/ThreadWait.h"

using VantoEngine::Analytics::CloudJobScheduler;

namespace
{
struct SchedulerRecord
{
    std::mutex mutex;
    std::vector<char> order;
    std::vector<std::thread::id> threads;
    std::atomic<int> done{0};
};

struct SchedulerJob
{
    SchedulerRecord* record;
    char name;
};

void RunSchedulerJob(void* data)
{
    auto* job = static_cast<SchedulerJob*>(data);
    {
        std::lock_guard<std::mutex> lock(job->record->mutex);
        job->record->order.push_back(job->name);
        job->record->threads.push_back(std::this_thread::get_id());
    }
    // Counted last, after both entries are stored, so a test that sees the full count also finds
    // every entry.
    job->record->done.fetch_add(1);
}

TEST(CloudJobScheduler, StartTwiceKeepsTheOneQueueAndStopWithoutStartFails)
{
    CloudJobScheduler never;
    EXPECT_FALSE(never.Stop());

    CloudJobScheduler scheduler;
    ASSERT_TRUE(scheduler.Start());
    EXPECT_FALSE(scheduler.Start());
    SchedulerRecord record;
    SchedulerJob job{&record, 'A'};
    ASSERT_TRUE(scheduler.ScheduleJob(&RunSchedulerJob, &job));
    ASSERT_TRUE(WaitUntil([&] { return record.done.load() == 1; }));
    EXPECT_TRUE(scheduler.Stop());
    EXPECT_FALSE(scheduler.Stop());
    // A stopped scheduler starts again.
    EXPECT_TRUE(scheduler.Start());
}

TEST(CloudJobScheduler, JobsRunInQueueOrderOnOneThreadOffTheCaller)
{
    CloudJobScheduler scheduler;
    ASSERT_TRUE(scheduler.Start());
    SchedulerRecord record;
    std::vector<SchedulerJob> jobs;
    for (int round = 0; round < 200; ++round)
        for (const char name : {'A', 'B', 'C'})
            jobs.push_back({&record, name});
    // Pointers are taken once the vector is complete; growing it later could move the jobs and
    // leave queued pointers dangling.
    for (SchedulerJob& job : jobs)
        scheduler.ScheduleJob(&RunSchedulerJob, &job);
    ASSERT_TRUE(WaitUntil([&] { return record.done.load() == static_cast<int>(jobs.size()); }));
    ASSERT_TRUE(scheduler.Stop());

    // With 600 jobs queued as A, B, C in turn, index 4 gives 4 % 3 = 1, which is 'B'. No lock is
    // needed, as the worker has been joined.
    for (size_t i = 0; i < record.order.size(); ++i)
        ASSERT_EQ("ABC"[i % 3], record.order[i]) << i;
    for (const std::thread::id id : record.threads)
        EXPECT_EQ(record.threads.front(), id);
    EXPECT_NE(std::this_thread::get_id(), record.threads.front());
}

TEST(CloudJobScheduler, StopRunsTheJobsStillWaiting)
{
    // Declared outside the inner scope so that they outlive the scheduler, whose destructor still
    // runs waiting jobs.
    SchedulerRecord record;
    std::vector<SchedulerJob> jobs(500, SchedulerJob{&record, 'x'});
    {
        CloudJobScheduler scheduler;
        ASSERT_TRUE(scheduler.Start());
        for (SchedulerJob& job : jobs)
            scheduler.ScheduleJob(&RunSchedulerJob, &job);
        // The destructor stops and joins.
    }
    EXPECT_EQ(500, record.done.load());
}
} // namespace
