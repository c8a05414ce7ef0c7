#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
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

namespace
{
// Runs `threads` threads that each take the lock `rounds` times around a plain counter; returns
// whether the count came out exact and no two threads were ever inside together.
bool CountUnderLock(OwnerBiasedLock& lock, int threads, int rounds)
{
    long counter = 0;
    int inside = 0;
    bool overlapped = false;
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
    {
        workers.emplace_back(
            [&]()
            {
                while (!go.load())
                    std::this_thread::yield();
                for (int i = 0; i < rounds; ++i)
                {
                    lock.Lock();
                    overlapped = overlapped || ++inside != 1;
                    ++counter;
                    --inside;
                    lock.Unlock();
                }
            });
    }
    go.store(true);
    for (std::thread& worker : workers)
        worker.join();
    return !overlapped && counter == static_cast<long>(threads) * rounds;
}
} // namespace

// A heap made on a thread that has ended: a later thread may be handed the dead owner's thread-local
// address, and so the bias; the threads racing it must still revoke and exclude it.
TEST(OwnerBiasedLock, OwnerThatEndedLeavesALockLaterThreadsShare)
{
    for (int trial = 0; trial < 20; ++trial)
    {
        OwnerBiasedLock* lock = nullptr;
        std::thread maker(
            [&lock]()
            {
                lock = new OwnerBiasedLock();
                lock->Lock();
                lock->Unlock();
            });
        maker.join();
        EXPECT_TRUE(CountUnderLock(*lock, 3, 2000)) << "trial " << trial;
        EXPECT_FALSE(lock->IsBiased());
        delete lock;
    }
}

// Two threads revoke at once while the owner is inside twice over: neither may enter until the owner
// has left both levels, and the owner's inner levels never wait on them.
TEST(OwnerBiasedLock, TwoRevokersWaitForAnOwnerInsideRecursively)
{
    OwnerBiasedLock lock;
    if (!lock.IsBiased())
        GTEST_SKIP() << "the system offers no process-wide barrier, so the lock is never biased";
    std::atomic<int> entered{0};
    lock.Lock();
    lock.Lock();
    std::vector<std::thread> revokers;
    for (int t = 0; t < 2; ++t)
    {
        revokers.emplace_back(
            [&]()
            {
                lock.Lock();
                entered.fetch_add(1);
                lock.Unlock();
            });
    }
    while (lock.IsBiased())
        std::this_thread::yield();
    for (int i = 0; i < 100; ++i)
    {
        lock.Lock();
        lock.Unlock();
        std::this_thread::yield();
    }
    EXPECT_EQ(entered.load(), 0);
    lock.Unlock();
    EXPECT_EQ(entered.load(), 0);
    lock.Unlock();
    for (std::thread& revoker : revokers)
        revoker.join();
    EXPECT_EQ(entered.load(), 2);
    EXPECT_TRUE(CountUnderLock(lock, 3, 2000));
}

namespace
{
void LockAndUnlock(OwnerBiasedLock& lock, int times)
{
    for (int i = 0; i < times; ++i)
    {
        lock.Lock();
        lock.Unlock();
    }
}

// Another thread locks while the owner is inside on its fast path: it revokes the bias and must not enter
// before the owner has left. Returns whether it waited.
bool AnotherThreadWaitsForTheOwnerInside(OwnerBiasedLock& lock)
{
    std::atomic<bool> entered{false};
    lock.Lock();
    std::thread other(
        [&]()
        {
            lock.Lock();
            entered.store(true);
            lock.Unlock();
        });
    while (lock.IsBiased())
        std::this_thread::yield();
    for (int i = 0; i < 100; ++i)
        std::this_thread::yield();
    const bool waited = !entered.load();
    lock.Unlock();
    other.join();
    return waited && entered.load();
}
} // namespace

// A worker takes the owner's lock once; the owner then works alone on it and takes its bias back, and
// the next worker revokes it again, waiting for the owner inside. A thread that is not the owner never
// gets the bias.
TEST(OwnerBiasedLock, AnOwnerWorkingAloneAgainTakesItsBiasBack)
{
    OwnerBiasedLock lock;
    if (!lock.IsBiased())
        GTEST_SKIP() << "the system offers no process-wide barrier, so the lock is never biased";
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        EXPECT_TRUE(AnotherThreadWaitsForTheOwnerInside(lock)) << "cycle " << cycle;
        EXPECT_FALSE(lock.IsBiased()) << "cycle " << cycle;
        LockAndUnlock(lock, 100); // a short run: still shared
        EXPECT_FALSE(lock.IsBiased()) << "cycle " << cycle;
        // Nested levels count as the run goes; the bias comes back only once the owner is out of them all.
        lock.Lock();
        LockAndUnlock(lock, 1 << 18);
        EXPECT_FALSE(lock.IsBiased()) << "cycle " << cycle;
        lock.Unlock();
        EXPECT_TRUE(lock.IsBiased()) << "cycle " << cycle;
    }

    OwnerBiasedLock* foreign = nullptr;
    std::thread maker([&foreign]() { foreign = new OwnerBiasedLock(); });
    maker.join();
    LockAndUnlock(*foreign, 1 << 18);
    EXPECT_FALSE(foreign->IsBiased());
    delete foreign;
}

// The owner takes the bias back after each burst of workers, and the next burst revokes it while the owner
// runs on its fast path: plain counters changed under the lock must come out exact, with nobody ever inside
// beside another.
TEST(OwnerBiasedLock, RepeatedReturnsAndRevocationsNeverLetTwoInside)
{
    OwnerBiasedLock lock;
    if (!lock.IsBiased())
        GTEST_SKIP() << "the system offers no process-wide barrier, so the lock is never biased";
    long counter = 0;
    int inside = 0;
    bool overlapped = false;
    auto enter = [&]()
    {
        lock.Lock();
        lock.Lock();
        overlapped = overlapped || ++inside != 1;
        ++counter;
        --inside;
        lock.Unlock();
        lock.Unlock();
    };
    constexpr int kBursts = 8;
    constexpr int kWorkerRounds = 500;
    constexpr int kOwnerRounds = 8000;
    long ownerRounds = 0;
    for (int burst = 0; burst < kBursts; ++burst)
    {
        std::atomic<bool> go{false};
        std::vector<std::thread> workers;
        for (int t = 0; t < 3; ++t)
        {
            workers.emplace_back(
                [&]()
                {
                    while (!go.load())
                        std::this_thread::yield();
                    for (int i = 0; i < kWorkerRounds; ++i)
                        enter();
                });
        }
        for (int i = 0; i < kOwnerRounds; ++i, ++ownerRounds)
        {
            if (i == burst * (kOwnerRounds / kBursts))
                go.store(true);
            enter();
        }
        for (std::thread& worker : workers)
            worker.join();
        // Alone again: the bias comes back within a bounded run (the run doubles at most once a burst).
        for (int i = 0; i < (1 << 24) && !lock.IsBiased(); ++i, ++ownerRounds)
            enter();
        EXPECT_TRUE(lock.IsBiased()) << "burst " << burst;
    }
    EXPECT_EQ(counter, ownerRounds + kBursts * 3L * kWorkerRounds);
    EXPECT_FALSE(overlapped);
}

// Blocks change hands under the lock: the owner works alone in long bursts at varying depths (taking its
// bias back in them), while a poking thread takes the lock once now and then, so revocations land right
// after returns, and between bursts workers hammer it, freeing what the owner made and leaving blocks the
// owner frees. Plain data only: a lost update, a damaged block or (under the thread sanitizer) a race
// shows two threads inside at once.
TEST(OwnerBiasedLock, BlocksChangeHandsWhileTheOwnerTakesItsBiasBackInBursts)
{
    OwnerBiasedLock lock;
    if (!lock.IsBiased())
        GTEST_SKIP() << "the system offers no process-wide barrier, so the lock is never biased";
    struct Block
    {
        uint32_t* words;
        uint32_t seed;
    };
    constexpr int kWords = 8;
    std::vector<Block> pool; // under the lock
    long counter = 0;
    int inside = 0;
    bool overlapped = false;
    bool damaged = false;
    auto enterAtDepth = [&](int depth, uint32_t seed, bool give)
    {
        for (int level = 0; level < depth; ++level)
            lock.Lock();
        overlapped = overlapped || ++inside != 1;
        ++counter;
        if (give || pool.empty())
        {
            Block block{new uint32_t[kWords], seed};
            for (int w = 0; w < kWords; ++w)
                block.words[w] = seed + static_cast<uint32_t>(w);
            pool.push_back(block);
        }
        else
        {
            const Block block = pool.back();
            pool.pop_back();
            for (int w = 0; w < kWords; ++w)
                damaged = damaged || block.words[w] != block.seed + static_cast<uint32_t>(w);
            delete[] block.words;
        }
        --inside;
        for (int level = 0; level < depth; ++level)
            lock.Unlock();
    };

    constexpr int kBursts = 6;
    constexpr int kOwnerRounds = 1 << 15;
    constexpr int kWorkerRounds = 2000;
    long expected = 0;
    std::atomic<bool> poking{true};
    long pokes = 0;
    std::thread poker(
        [&]()
        {
            while (poking.load())
            {
                // Right after the owner has its bias back, mostly: two quick revocations double the run
                // the next return needs, a late third starts it afresh.
                while (!lock.IsBiased() && poking.load())
                    std::this_thread::yield();
                if (pokes % 3 == 2)
                    std::this_thread::sleep_for(std::chrono::microseconds(1500));
                else
                    for (long i = 0; i < pokes % 50; ++i)
                        std::this_thread::yield();
                const uint32_t pokeSeed = static_cast<uint32_t>(pokes);
                enterAtDepth(1, pokeSeed, pokeSeed % 2 == 0);
                ++pokes;
            }
        });
    uint32_t seed = 1000;
    int returns = 0; // the owner found its bias back
    bool wasBiased = true;
    for (int burst = 0; burst < kBursts; ++burst)
    {
        for (int i = 0; i < kOwnerRounds; ++i, ++expected, ++seed)
        {
            enterAtDepth(1 + static_cast<int>(seed % 3), seed, seed % 4 != 0);
            const bool biased = lock.IsBiased();
            returns += biased && !wasBiased;
            wasBiased = biased;
        }
        std::atomic<bool> go{false};
        std::vector<std::thread> workers;
        for (int t = 0; t < 3; ++t)
        {
            workers.emplace_back(
                [&, t]()
                {
                    uint32_t workerSeed = static_cast<uint32_t>(burst * 100000 + t * 10000);
                    while (!go.load())
                        std::this_thread::yield();
                    for (int i = 0; i < kWorkerRounds; ++i, ++workerSeed)
                        enterAtDepth(1 + static_cast<int>(workerSeed % 2), workerSeed, workerSeed % 3 == 0);
                });
        }
        for (int i = 0; i < 4000; ++i, ++expected, ++seed)
        {
            if (i == 1000)
                go.store(true);
            enterAtDepth(1, seed, seed % 2 == 0);
        }
        for (std::thread& worker : workers)
            worker.join();
        expected += 3L * kWorkerRounds;
    }
    poking.store(false);
    poker.join();
    for (const Block& block : pool)
    {
        for (int w = 0; w < kWords; ++w)
            damaged = damaged || block.words[w] != block.seed + static_cast<uint32_t>(w);
        delete[] block.words;
    }
    EXPECT_EQ(counter, expected + pokes);
    EXPECT_GT(returns, 0) << "the bias never came back, so no revocation raced a return";
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(damaged);
}
