#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/Core/Memory/OwnerBiasedLock.h"

namespace
{
// Plain counters changed only under the lock: a lost update (or, under the thread sanitizer, a race)
// shows that two threads were inside at once. The owner keeps counting on its fast path while the
// others arrive, so the revocation happens in the middle of its run.
TEST(OwnerBiasedLock, OwnerAndLateArrivalsNeverOverlap)
{
    constexpr int kRounds = 20000;
    OwnerBiasedLock lock;
    long counter = 0;
    int inside = 0;
    bool overlapped = false;
    std::atomic<bool> go{false};
    auto round = [&]()
    {
        lock.Lock();
        lock.Lock(); // recursive on both paths
        overlapped = overlapped || ++inside != 1;
        ++counter;
        --inside;
        lock.Unlock();
        lock.Unlock();
    };

    std::vector<std::thread> others;
    for (int t = 0; t < 3; ++t)
    {
        others.emplace_back(
            [&]()
            {
                while (!go.load())
                    std::this_thread::yield();
                for (int i = 0; i < kRounds; ++i)
                    round();
            });
    }
    for (int i = 0; i < kRounds; ++i)
    {
        if (i == kRounds / 4)
            go.store(true);
        round();
    }
    for (std::thread& thread : others)
        thread.join();

    EXPECT_EQ(counter, 4L * kRounds);
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(lock.IsBiased());
}

TEST(OwnerBiasedLock, StaysBiasedWhileOnlyTheOwnerLocks)
{
    OwnerBiasedLock lock;
    const bool biasedAtStart = lock.IsBiased();
    for (int i = 0; i < 100; ++i)
    {
        lock.Lock();
        lock.Unlock();
    }
    EXPECT_EQ(lock.IsBiased(), biasedAtStart);

    std::thread other(
        [&lock]()
        {
            lock.Lock();
            lock.Unlock();
        });
    other.join();
    EXPECT_FALSE(lock.IsBiased());
    // The owner goes on through the shared lock.
    lock.Lock();
    lock.Unlock();
}

// The owner locks again while a revoking thread waits for it to leave: the inner lock must not queue
// behind that thread on the shared lock.
TEST(OwnerBiasedLock, OwnerRelocksWhileRevocationWaits)
{
    OwnerBiasedLock lock;
    if (!lock.IsBiased())
        GTEST_SKIP() << "the system offers no process-wide barrier, so the lock is never biased";
    lock.Lock();
    std::thread other(
        [&lock]()
        {
            lock.Lock();
            lock.Unlock();
        });
    while (lock.IsBiased())
        std::this_thread::yield();
    lock.Lock();
    lock.Unlock();
    lock.Unlock();
    other.join();
    EXPECT_FALSE(lock.IsBiased());
}

// A lock made on one thread and handed whole to another (a heap built before the workers start) serves
// the new thread through the shared lock.
TEST(OwnerBiasedLock, LockMadeElsewhereWorksForAnotherThread)
{
    OwnerBiasedLock* lock = nullptr;
    std::thread maker([&lock]() { lock = new OwnerBiasedLock(); });
    maker.join();
    lock->Lock();
    lock->Lock();
    lock->Unlock();
    lock->Unlock();
    EXPECT_FALSE(lock->IsBiased());
    delete lock;
}
} // namespace
