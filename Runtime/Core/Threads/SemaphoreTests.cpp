/*
 * Tests that the semaphore counts signals, blocks at zero, forgets pending signals on a reset and
 * loses none under load. A lost signal leaves a waiter blocked, so such a failure hangs the test
 * in a wait or a join.
 */
#include "Runtime/Core/Threads/Semaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
TEST(Semaphore, SignalBeforeWaitLetsTheWaitPass)
{
    Semaphore semaphore;
    // Two signals must count as two: were they merged into one, the second wait below would block.
    semaphore.Signal();
    semaphore.Signal();
    semaphore.WaitForSignal();
    semaphore.WaitForSignal();
}

TEST(Semaphore, WaiterBlocksUntilSignalled)
{
    Semaphore semaphore;
    std::atomic<bool> woke{false};
    std::thread waiter(
        [&]
        {
            semaphore.WaitForSignal();
            woke = true;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(woke);
    semaphore.Signal();
    waiter.join();
    EXPECT_TRUE(woke);
}

TEST(Semaphore, ResetDropsPendingSignals)
{
    Semaphore semaphore;
    semaphore.Signal();
    semaphore.Signal();
    // Reset needs that no thread waits, so the waiter starts only afterwards.
    semaphore.Reset();

    std::atomic<int> passed{0};
    std::thread waiter(
        [&]
        {
            semaphore.WaitForSignal();
            ++passed;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(passed, 0);
    semaphore.Signal();
    waiter.join();
    EXPECT_EQ(passed, 1);
}

TEST(Semaphore, EverySignalWakesExactlyOneWait)
{
    constexpr int kThreads = 4;
    constexpr int kSignalsPerThread = 5000;
    Semaphore semaphore;
    std::atomic<int> passed{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
    {
        threads.emplace_back(
            [&]
            {
                for (int n = 0; n < kSignalsPerThread; ++n)
                    semaphore.Signal();
            });
        threads.emplace_back(
            [&]
            {
                for (int n = 0; n < kSignalsPerThread; ++n)
                {
                    semaphore.WaitForSignal();
                    ++passed;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Four signalling and four waiting threads, 5000 rounds each, make 20000 passes; the waits
    // match the signals exactly, so the count ends at zero and the joins return.
    EXPECT_EQ(passed, kThreads * kSignalsPerThread);
}
} // namespace
