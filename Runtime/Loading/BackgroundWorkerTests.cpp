/*
 * Checks callback order and the started gate, with the static s_Ran as the log because callbacks
 * are plain function pointers; each test clears it before queueing.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Jobs/WorkerJobQueue.h"
#include "Runtime/Loading/BackgroundWorker.h"

namespace
{
std::vector<std::string> s_Ran;

void Record(void* userData)
{
    s_Ran.push_back(static_cast<const char*>(userData));
}

void QueueAnother(void*)
{
    s_Ran.push_back("outer");
    GetBackgroundWorker().QueueMainThreadCallback(&Record, const_cast<char*>("inner"));
}

TEST(BackgroundWorkerTest, CallbacksRunNextFrameInQueueOrder)
{
    BackgroundWorker& worker = GetBackgroundWorker();
    EXPECT_FALSE(worker.Start()); // made started
    s_Ran.clear();
    worker.QueueMainThreadCallback(&Record, const_cast<char*>("a"));
    std::thread other([&worker] { worker.QueueMainThreadCallback(&Record, const_cast<char*>("b")); });
    // Joined before the next callback is queued, which fixes the order as a, b, outer.
    other.join();
    worker.QueueMainThreadCallback(&QueueAnother, nullptr);
    worker.RunMainThreadCallbacks();
    EXPECT_EQ((std::vector<std::string>{"a", "b", "outer"}), s_Ran);
    worker.RunMainThreadCallbacks();
    EXPECT_EQ((std::vector<std::string>{"a", "b", "outer", "inner"}), s_Ran);
}

TEST(BackgroundWorkerTest, StoppedWorkerDropsCallbacksAndRestartsOnce)
{
    // A local instance, so stopping it leaves the shared worker running.
    BackgroundWorker worker;
    worker.Stop();
    s_Ran.clear();
    worker.QueueMainThreadCallback(&Record, const_cast<char*>("dropped"));
    worker.RunMainThreadCallbacks();
    EXPECT_TRUE(worker.Start());
    EXPECT_FALSE(worker.Start());
    ASSERT_NE(nullptr, worker.GetQueue());
    EXPECT_STREQ("Background Workers", worker.GetQueue()->GetName());
    // The run above returned early because the worker was stopped; only this one, after the
    // restart, would reveal an entry that had been stored instead of dropped.
    worker.RunMainThreadCallbacks();
    EXPECT_TRUE(s_Ran.empty());
}
} // namespace
