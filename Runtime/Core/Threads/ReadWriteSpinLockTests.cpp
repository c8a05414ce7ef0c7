/*
 * Checks the reader-writer spin lock from two sides: mixed readers and writers racing over a pair
 * of plain integers, and a single thread walking through shared and exclusive holds in turn. A
 * failure of the second test shows as a hang, not as a failed expectation.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/Core/Threads/ReadWriteSpinLock.h"

namespace
{
TEST(ReadWriteSpinLock, ReadersNeverSeeAHalfDoneWrite)
{
    ReadWriteSpinLock lock;
    // Two halves a writer changes together; a reader must never see them differ.
    int64_t first = 0;
    int64_t second = 0;
    std::atomic<bool> torn{false};
    constexpr int kWrites = 20000;
    std::vector<std::thread> threads;
    for (int w = 0; w < 2; ++w)
    {
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < kWrites; ++i)
                {
                    ReadWriteSpinLock::AutoExclusive exclusive(lock);
                    ++first;
                    ++second;
                }
            });
    }
    for (int r = 0; r < 4; ++r)
    {
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < kWrites; ++i)
                {
                    ReadWriteSpinLock::AutoShared shared(lock);
                    // The pair is plain memory guarded by the lock alone; only the flag is atomic,
                    // since four readers may set it at once.
                    if (first != second)
                        torn = true;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(torn.load());
    // Two writers times 20000 rounds gives 40000; a lost increment would leave less.
    EXPECT_EQ(2 * kWrites, first);
    EXPECT_EQ(first, second);
}

TEST(ReadWriteSpinLock, TheWordIsFreeAfterEachRelease)
{
    ReadWriteSpinLock lock;
    lock.LockShared();
    lock.LockShared();
    lock.UnlockShared();
    lock.UnlockShared();
    lock.Lock();
    lock.Unlock();
    lock.LockShared(); // would spin forever if the writer's word were left behind
    lock.UnlockShared();
    SUCCEED();
}
} // namespace
