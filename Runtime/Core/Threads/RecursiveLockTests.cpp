#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <thread>
#include <vector>

#include "Runtime/Core/Threads/RecursiveLock.h"

namespace
{
TEST(RecursiveLock, OtherThreadWaitsUntilEveryNestedLockIsGivenBack)
{
    RecursiveLock lock;
    lock.Lock();
    lock.Lock();
    lock.Lock();
    std::atomic<bool> taken{false};
    std::thread other(
        [&]
        {
            lock.Lock();
            taken.store(true);
            lock.Unlock();
        });
    lock.Unlock();
    lock.Unlock();
    // Still held once: however long the other thread runs, it cannot have it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(taken.load());
    lock.Unlock();
    other.join();
    EXPECT_TRUE(taken.load());
    // Free again for this thread, at depth one.
    lock.Lock();
    lock.Unlock();
}

// The persistence manager asks whether its own thread reads by trying its lock: the owner always gets it
// again (and must give it back as often), any other thread is refused at once while it is held.
TEST(RecursiveLock, TryLockTakesItAgainForItsOwnerAndRefusesOthers)
{
    RecursiveLock lock;
    ASSERT_TRUE(lock.TryLock());
    ASSERT_TRUE(lock.TryLock());
    bool refused = false;
    std::thread([&] { refused = !lock.TryLock(); }).join();
    EXPECT_TRUE(refused);
    lock.Unlock();
    std::thread([&] { refused = !lock.TryLock(); }).join();
    EXPECT_TRUE(refused) << "one unlock of two gave the lock away";
    lock.Unlock();
    bool taken = false;
    std::thread(
        [&]
        {
            taken = lock.TryLock();
            if (taken)
                lock.Unlock();
        })
        .join();
    EXPECT_TRUE(taken);
}

// Threads take it nested and sometimes hold it across a yield, so waiters both spin and sleep; an
// unguarded counter comes out exact only if no two holders ever overlapped and no wake was lost.
TEST(RecursiveLock, KeepsHoldersApartUnderLoad)
{
    RecursiveLock lock;
    int64_t counter = 0;
    int holders = 0;
    bool overlapped = false;
    constexpr int kThreads = 8;
    constexpr int kRounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                for (int round = 0; round < kRounds; ++round)
                {
                    lock.Lock();
                    if (++holders != 1)
                        overlapped = true;
                    lock.Lock();
                    ++counter;
                    if ((round + t) % 64 == 0)
                        std::this_thread::yield();
                    lock.Unlock();
                    --holders;
                    lock.Unlock();
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(counter, int64_t(kThreads) * kRounds);
}
// Every round one thread holds the lock, nested, long enough for the others to give up spinning and
// sleep behind it; each sleeper woken must leave the lock marked for those still asleep, or a round
// never ends.
TEST(RecursiveLock, WakesEverySleeperOneAfterAnother)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 300;
    RecursiveLock lock;
    std::barrier roundStart(kThreads);
    std::barrier roundEnd(kThreads);
    int holders = 0;
    bool overlapped = false;
    int64_t taken = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                for (int round = 0; round < kRounds; ++round)
                {
                    if (round % kThreads == t)
                    {
                        lock.Lock();
                        lock.Lock();
                        roundStart.arrive_and_wait();
                        std::this_thread::sleep_for(std::chrono::microseconds(200));
                        lock.Unlock();
                        lock.Unlock();
                    }
                    else
                    {
                        roundStart.arrive_and_wait();
                        lock.Lock();
                        if (++holders != 1)
                            overlapped = true;
                        lock.Lock();
                        ++taken;
                        lock.Unlock();
                        --holders;
                        lock.Unlock();
                    }
                    roundEnd.arrive_and_wait();
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(taken, int64_t(kThreads - 1) * kRounds);
}
} // namespace
