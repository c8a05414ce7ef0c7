/*
 * Runs readers and writers against one lock and has each check, while holding it, that nobody
 * incompatible is inside. Violations are recorded in a flag and asserted after the threads are
 * joined.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/Core/Threads/ReadWriteLock.h"

namespace
{
// Writers must be alone; readers may share. Checked with 1 and N threads of each kind.
void RunReadersAndWriters(int readers, int writers)
{
    ReadWriteLock lock;
    std::atomic<int> activeReaders{0};
    std::atomic<int> activeWriters{0};
    std::atomic<bool> violated{false};
    // Deliberately not atomic: the write lock alone protects it, so overlapping writers could lose
    // increments and miss the final total.
    int64_t guarded = 0;
    constexpr int kIterations = 2000;

    std::vector<std::thread> threads;
    for (int r = 0; r < readers; ++r)
    {
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < kIterations; ++i)
                {
                    ReadWriteLock::AutoReadLock read(lock);
                    activeReaders.fetch_add(1);
                    if (activeWriters.load() != 0)
                        violated = true;
                    // Lowered before the guard's destructor releases the lock; otherwise a writer
                    // entering next could see a reader that has already left.
                    activeReaders.fetch_sub(1);
                }
            });
    }
    for (int w = 0; w < writers; ++w)
    {
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < kIterations; ++i)
                {
                    ReadWriteLock::AutoWriteLock write(lock);
                    // The returned value is the count before this writer, so anything but 0 means
                    // a second writer is inside.
                    if (activeWriters.fetch_add(1) != 0 || activeReaders.load() != 0)
                        violated = true;
                    ++guarded;
                    activeWriters.fetch_sub(1);
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_FALSE(violated.load());
    EXPECT_EQ(int64_t(writers) * kIterations, guarded);
}

TEST(ReadWriteLock, OneReaderOneWriter)
{
    RunReadersAndWriters(1, 1);
}

TEST(ReadWriteLock, ManyReadersManyWriters)
{
    // With three writers of 2000 rounds each, the guarded total must be 6000.
    RunReadersAndWriters(6, 3);
}
} // namespace
