#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/ThreadsafeLinearAllocator.h"
#include "Testing/LogCapture.h"

namespace
{
const char kInvalidPointer[] = "Invalid memory pointer was detected in ThreadsafeLinearAllocator::Deallocate!";
const char kFourFramesOld[] =
    "Internal: JobTempAlloc has allocations that are more than 4 frames old - this is not allowed and likely a leak";
const char kRemainingAtCleanup[] =
    "Internal: There are remaining Allocations on the JobTempAlloc. This is a leak, and will impact performance";

// Each allocation reserves its size, its alignment and 15 bytes in the block.
constexpr size_t kSmallBlock = 4096;
constexpr size_t kQuarterBlock = kSmallBlock / 4 - 16 - 15;

TEST(ThreadsafeLinearAllocator, StartsWithOneBlockAndPlacesHeadersBeforeAlignedBlocks)
{
    ThreadsafeLinearAllocator allocator(kSmallBlock, 4, "ALLOC_TEST");
    EXPECT_EQ(allocator.GetBlockCount(), 1);
    EXPECT_EQ(allocator.GetCurrentBlockIndex(), 0);
    EXPECT_EQ(allocator.GetReservedMemorySize(), kSmallBlock);
    for (int align : {16, 64, 256})
    {
        void* p = allocator.Allocate(40, align);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % static_cast<uintptr_t>(align), 0u);
        EXPECT_TRUE(allocator.Contains(p));
        EXPECT_EQ(allocator.GetPtrSize(p), 40u);
        allocator.Deallocate(p);
    }
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
}

TEST(ThreadsafeLinearAllocator, FullBlockSwitchesAndAnEmptiedBlockIsReused)
{
    ThreadsafeLinearAllocator allocator(kSmallBlock, 4, "ALLOC_TEST");
    std::vector<void*> first;
    for (int i = 0; i < 4; ++i)
        first.push_back(allocator.Allocate(kQuarterBlock, 16));
    EXPECT_EQ(allocator.GetCurrentBlockIndex(), 0);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), kSmallBlock);

    void* second = allocator.Allocate(kQuarterBlock, 16);
    EXPECT_EQ(allocator.GetCurrentBlockIndex(), 1);
    EXPECT_EQ(allocator.GetBlockCount(), 2);

    // Block 0 empties while block 1 is current; it waits for block 1 to fill.
    for (void* p : first)
        allocator.Deallocate(p);
    EXPECT_EQ(allocator.GetCurrentBlockIndex(), 1);
    std::vector<void*> more;
    for (int i = 0; i < 3; ++i)
        more.push_back(allocator.Allocate(kQuarterBlock, 16));
    EXPECT_EQ(allocator.GetCurrentBlockIndex(), 1);
    more.push_back(allocator.Allocate(kQuarterBlock, 16));
    EXPECT_EQ(allocator.GetCurrentBlockIndex(), 0);
    EXPECT_EQ(allocator.GetBlockCount(), 2);
    EXPECT_EQ(more.back(), first.front());

    allocator.Deallocate(second);
    for (void* p : more)
        allocator.Deallocate(p);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
}

TEST(ThreadsafeLinearAllocator, WithEveryBlockInUseRequestsOverflowUntilABlockEmpties)
{
    ThreadsafeLinearAllocator allocator(kSmallBlock, 1, "ALLOC_TEST");
    std::vector<void*> inBlock;
    for (int i = 0; i < 4; ++i)
        inBlock.push_back(allocator.Allocate(kQuarterBlock, 16));

    void* overflowed = allocator.Allocate(64, 16);
    EXPECT_EQ(allocator.GetCurrentBlockIndex(), -1);
    EXPECT_EQ(allocator.GetOverflowCount(), 1);
    BaseAllocator* labelThree = GetMemoryManager().GetAllocator(kMemTempOverflow);
    EXPECT_EQ(allocator.GetPtrSize(overflowed), 64u);

    for (void* p : inBlock)
        allocator.Deallocate(p);
    // The block that emptied with no block current is current again.
    EXPECT_EQ(allocator.GetCurrentBlockIndex(), 0);
    void* again = allocator.Allocate(64, 16);
    EXPECT_EQ(allocator.GetOverflowCount(), 1);
    EXPECT_EQ(again, inBlock.front());

    uint32_t labelThreeCount = labelThree->GetNumberOfAllocations();
    allocator.Deallocate(overflowed);
    EXPECT_EQ(allocator.GetOverflowCount(), 0);
    EXPECT_EQ(labelThree->GetNumberOfAllocations(), labelThreeCount - 1);
    allocator.Deallocate(again);
}

TEST(ThreadsafeLinearAllocator, RequestLargerThanABlockGoesToLabelThree)
{
    ThreadsafeLinearAllocator allocator(0x40000, 64, "ALLOC_TEST");
    BaseAllocator* labelThree = GetMemoryManager().GetAllocator(kMemTempOverflow);
    uint32_t before = labelThree->GetNumberOfAllocations();
    auto* p = static_cast<char*>(allocator.Allocate(300 * 1024, 16));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(allocator.GetOverflowCount(), 1);
    EXPECT_EQ(labelThree->GetNumberOfAllocations(), before + 1);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    std::memset(p, 0x42, 300 * 1024);
    EXPECT_TRUE(allocator.TryDeallocate(p));
    EXPECT_EQ(allocator.GetOverflowCount(), 0);
    EXPECT_EQ(labelThree->GetNumberOfAllocations(), before);
}

TEST(ThreadsafeLinearAllocator, DoubleFreeAndForeignPointersAreReportedAndChangeNothing)
{
    ThreadsafeLinearAllocator allocator(kSmallBlock, 4, "ALLOC_TEST");
    void* kept = allocator.Allocate(32, 16);
    void* p = allocator.Allocate(32, 16);
    alignas(16) unsigned char foreign[64] = {};
    LogCapture capture;

    allocator.Deallocate(p);
    EXPECT_EQ(capture.Count(), 0u);
    size_t allocated = allocator.GetAllocatedMemorySize();
    allocator.Deallocate(p);
    allocator.Deallocate(foreign + 32);
    allocator.Deallocate(foreign + 33);

    auto messages = capture.Messages();
    ASSERT_EQ(messages.size(), 3u);
    for (const LogCapture::Message& message : messages)
    {
        EXPECT_EQ(message.text, kInvalidPointer);
        EXPECT_EQ(message.line, 223);
        EXPECT_EQ(message.mode, 1);
    }
    // The block still has its one live user: nothing was released twice.
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), allocated);
    EXPECT_NE(allocated, 0u);
    allocator.Deallocate(kept);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
}

TEST(ThreadsafeLinearAllocator, ReallocateShrinksInPlaceAndGrowsByCopy)
{
    ThreadsafeLinearAllocator allocator(kSmallBlock, 4, "ALLOC_TEST");
    auto* p = static_cast<unsigned char*>(allocator.Allocate(64, 16));
    for (int i = 0; i < 64; ++i)
        p[i] = static_cast<unsigned char>(i);
    EXPECT_EQ(allocator.Reallocate(p, 32, 16), p);
    EXPECT_EQ(allocator.GetPtrSize(p), 64u); // the header keeps the old size
    auto* grown = static_cast<unsigned char*>(allocator.Reallocate(p, 200, 16));
    ASSERT_NE(grown, p);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(grown[i], i);
    LogCapture capture;
    allocator.Deallocate(grown);
    EXPECT_EQ(capture.Count(), 0u); // the old block was freed exactly once, by the move
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
}

TEST(ThreadsafeLinearAllocator, WarnsAtExactlyTheFourthFrameMaintenanceAfterTheAllocation)
{
    ThreadsafeLinearAllocator allocator(kSmallBlock, 4, "ALLOC_TEST");
    LogCapture capture;
    void* leaked = allocator.Allocate(32, 16);
    void* freedInTime = allocator.Allocate(32, 16);
    for (int frame = 1; frame <= 3; ++frame)
    {
        allocator.FrameMaintenance(false);
        EXPECT_EQ(capture.Count(), 0u) << "maintenance " << frame;
    }
    allocator.Deallocate(freedInTime);
    allocator.FrameMaintenance(false);
    auto messages = capture.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, kFourFramesOld);
    EXPECT_EQ(messages[0].line, 370);
    EXPECT_EQ(messages[0].mode, 0x200);

    // Once the late block is freed, later frames of the same index stay quiet, whether or
    // not they allocate.
    allocator.Deallocate(leaked);
    capture.Clear();
    for (int frame = 0; frame < 8; ++frame)
    {
        void* p = allocator.Allocate(16, 16);
        allocator.FrameMaintenance(false);
        allocator.Deallocate(p);
    }
    EXPECT_EQ(capture.Count(), 0u);

    // A new late block of that frame index is still caught at its fourth maintenance.
    void* lateAgain = allocator.Allocate(32, 16);
    for (int frame = 1; frame <= 3; ++frame)
        allocator.FrameMaintenance(false);
    EXPECT_EQ(capture.Count(), 0u);
    allocator.FrameMaintenance(false);
    EXPECT_EQ(capture.CountOf(kFourFramesOld), 1u);
    allocator.Deallocate(lateAgain);
}

TEST(ThreadsafeLinearAllocator, CleanupReportsBlocksStillInUseOnce)
{
    ThreadsafeLinearAllocator allocator(kSmallBlock, 4, "ALLOC_TEST");
    std::vector<void*> live;
    for (int i = 0; i < 6; ++i)
        live.push_back(allocator.Allocate(kQuarterBlock, 16)); // spans two blocks
    LogCapture capture;
    allocator.FrameMaintenance(true);
    EXPECT_EQ(capture.CountOf(kRemainingAtCleanup), 1u);
    EXPECT_EQ(capture.Messages().back().line, 382);

    for (void* p : live)
        allocator.Deallocate(p);
    capture.Clear();
    allocator.FrameMaintenance(true);
    EXPECT_EQ(capture.Count(), 0u);
}

// Every thread fills its blocks with its own byte; a range handed out twice would show
// up as another thread's byte.
class ThreadsafeLinearAllocatorThreads : public testing::TestWithParam<int>
{
};

TEST_P(ThreadsafeLinearAllocatorThreads, ConcurrentAllocationsAreDisjoint)
{
    const int threadCount = GetParam();
    constexpr int kAllocationsPerThread = 300;
    ThreadsafeLinearAllocator allocator(0x10000, 64, "ALLOC_TEST");
    std::vector<std::vector<std::pair<char*, size_t>>> ranges(static_cast<size_t>(threadCount));
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                auto& mine = ranges[static_cast<size_t>(t)];
                for (int i = 0; i < kAllocationsPerThread; ++i)
                {
                    size_t size = 16 + static_cast<size_t>((i * 37 + t * 11) % 400);
                    auto* p = static_cast<char*>(allocator.Allocate(size, 16));
                    std::memset(p, 'A' + t, size);
                    mine.emplace_back(p, size);
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();

    std::vector<std::pair<char*, size_t>> all;
    for (int t = 0; t < threadCount; ++t)
    {
        for (const auto& [p, size] : ranges[static_cast<size_t>(t)])
        {
            for (size_t i = 0; i < size; ++i)
                ASSERT_EQ(p[i], 'A' + t) << "thread " << t;
            all.emplace_back(p, size);
        }
    }
    std::sort(all.begin(), all.end());
    for (size_t i = 1; i < all.size(); ++i)
        ASSERT_LE(all[i - 1].first + all[i - 1].second, all[i].first);

    for (const auto& [p, size] : all)
        allocator.Deallocate(p);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetOverflowCount(), 0);
}

// Small blocks, few of them, and threads that allocate and free at once: blocks switch,
// run out, overflow and come back while other threads are inside them.
TEST_P(ThreadsafeLinearAllocatorThreads, BlocksSwitchAndRecycleUnderChurn)
{
    const int threadCount = GetParam();
    constexpr int kRounds = 200;
    constexpr int kHeld = 8;
    ThreadsafeLinearAllocator allocator(kSmallBlock, 3, "ALLOC_TEST");
    std::vector<int> corrupted(static_cast<size_t>(threadCount), 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                for (int round = 0; round < kRounds; ++round)
                {
                    char* held[kHeld];
                    size_t sizes[kHeld];
                    char mark = static_cast<char>(round * 7 + t);
                    for (int i = 0; i < kHeld; ++i)
                    {
                        sizes[i] = 16 + static_cast<size_t>((round + i * 13 + t) % 300);
                        held[i] = static_cast<char*>(allocator.Allocate(sizes[i], 16));
                        std::memset(held[i], mark, sizes[i]);
                    }
                    for (int i = 0; i < kHeld; ++i)
                    {
                        for (size_t b = 0; b < sizes[i]; ++b)
                            corrupted[static_cast<size_t>(t)] += held[i][b] != mark ? 1 : 0;
                        allocator.Deallocate(held[i]);
                    }
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < threadCount; ++t)
        EXPECT_EQ(corrupted[static_cast<size_t>(t)], 0) << "thread " << t;
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetOverflowCount(), 0);
    EXPECT_LE(allocator.GetBlockCount(), 3);
    // However the blocks were left, the next request is served from one of them.
    allocator.Allocate(16, 16);
    EXPECT_EQ(allocator.GetOverflowCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Workers, ThreadsafeLinearAllocatorThreads, testing::Values(1, 8));
} // namespace

namespace
{
// Each thread counts its frames in a row of its own: a block allocated on one thread and
// freed on another must balance, and a thread that ended must leave its live blocks counted.
TEST(ThreadsafeLinearAllocator, FrameCountsFollowBlocksAcrossThreads)
{
    ThreadsafeLinearAllocator allocator(kSmallBlock, 4, "ALLOC_TEST");
    LogCapture capture;
    void* freedElsewhere = nullptr;
    void* leftLive = nullptr;
    std::thread worker(
        [&]
        {
            freedElsewhere = allocator.Allocate(32, 16);
            leftLive = allocator.Allocate(32, 16);
        });
    worker.join();
    ASSERT_NE(freedElsewhere, nullptr);
    ASSERT_NE(leftLive, nullptr);
    allocator.Deallocate(freedElsewhere);

    for (int frame = 1; frame <= 3; ++frame)
        allocator.FrameMaintenance(false);
    EXPECT_EQ(capture.Count(), 0u);
    allocator.FrameMaintenance(false);
    EXPECT_EQ(capture.CountOf(kFourFramesOld), 1u);

    // Freed on a thread of its own after all: the next round of that frame index is quiet.
    std::thread freer([&] { allocator.Deallocate(leftLive); });
    freer.join();
    capture.Clear();
    for (int frame = 0; frame < 8; ++frame)
        allocator.FrameMaintenance(false);
    EXPECT_EQ(capture.Count(), 0u);
}
} // namespace

namespace
{
constexpr size_t kJobBlock = 0x40000;

// Small job temporaries come from a run of the block that each thread reserved for itself.
// Blocks made on one thread and freed on another while both run, and blocks a thread left
// alive when it exited, are counted exactly: once all are freed no block is in use, nothing
// is reported at cleanup, and the blocks are recycled rather than added.
TEST(ThreadsafeLinearAllocatorRuns, BlocksFreedOnOtherThreadsAndLeftByExitedThreadsBalance)
{
    ThreadsafeLinearAllocator allocator(kJobBlock, 8, "ALLOC_TEST");
    constexpr int kPairs = 3;
    constexpr int kBlocks = 5000;
    std::vector<std::thread> threads;
    std::vector<std::vector<std::atomic<char*>>> handoffs(kPairs);
    for (auto& handoff : handoffs)
        handoff = std::vector<std::atomic<char*>>(kBlocks);
    // A producer stays at most this many blocks ahead of its consumer: a consumer starved by a
    // loaded machine would otherwise let its producer fill every block, and the rest would
    // rightly go to the overflow label.
    constexpr int kMaxLead = 256;
    std::vector<std::atomic<int>> consumed(kPairs);
    std::atomic<int> corrupted{0};
    for (int pair = 0; pair < kPairs; ++pair)
    {
        auto& handoff = handoffs[static_cast<size_t>(pair)];
        auto& done = consumed[static_cast<size_t>(pair)];
        threads.emplace_back(
            [&allocator, &handoff, &done, pair]
            {
                for (int i = 0; i < kBlocks; ++i)
                {
                    while (i - done.load(std::memory_order_acquire) > kMaxLead)
                        std::this_thread::yield();
                    // Some of its own, freed at once, between the ones handed over.
                    void* own = allocator.Allocate(40, 16);
                    auto* p = static_cast<char*>(allocator.Allocate(16 + static_cast<size_t>(i % 200), 16));
                    std::memset(p, pair + 1, 16);
                    allocator.Deallocate(own);
                    handoff[static_cast<size_t>(i)].store(p, std::memory_order_release);
                }
            });
        threads.emplace_back(
            [&allocator, &handoff, &done, &corrupted, pair]
            {
                for (int i = 0; i < kBlocks; ++i)
                {
                    char* p;
                    while ((p = handoff[static_cast<size_t>(i)].load(std::memory_order_acquire)) == nullptr)
                        std::this_thread::yield();
                    if (p[0] != pair + 1 || p[15] != pair + 1)
                        ++corrupted;
                    allocator.Deallocate(p);
                    done.store(i + 1, std::memory_order_release);
                }
            });
    }
    std::vector<void*> leftAlive;
    threads.emplace_back(
        [&]
        {
            for (int i = 0; i < 100; ++i)
                leftAlive.push_back(allocator.Allocate(64, 16));
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(corrupted.load(), 0);
    EXPECT_GT(allocator.GetAllocatedMemorySize(), 0u);

    LogCapture capture;
    for (void* p : leftAlive)
    {
        EXPECT_TRUE(allocator.Contains(p));
        allocator.Deallocate(p);
    }
    EXPECT_EQ(capture.Count(), 0u);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetOverflowCount(), 0);
    allocator.FrameMaintenance(true);
    EXPECT_EQ(capture.Count(), 0u);
    // Three threads churned through far more than a block each; emptied blocks came back.
    EXPECT_LE(allocator.GetBlockCount(), 8);
}

// A run's allocations freed in reverse on its own thread park the run: the block is free of
// allocations and the bytes reported go back to 0.
TEST(ThreadsafeLinearAllocatorRuns, LastInFirstOutOnOneThreadLeavesNoUser)
{
    ThreadsafeLinearAllocator allocator(kJobBlock, 4, "ALLOC_TEST");
    for (int round = 0; round < 1000; ++round)
    {
        void* blocks[16];
        for (int i = 0; i < 16; ++i)
            blocks[i] = allocator.Allocate(16 + static_cast<size_t>(i * 15), 16);
        for (int i = 15; i >= 0; --i)
            allocator.Deallocate(blocks[i]);
        ASSERT_EQ(allocator.GetAllocatedMemorySize(), 0u) << "round " << round;
    }
    EXPECT_LE(allocator.GetBlockCount(), 2);
    LogCapture capture;
    allocator.FrameMaintenance(true);
    EXPECT_EQ(capture.Count(), 0u);
}

// A thread that emptied its run and then sits idle must not keep the block from being
// recycled past the frame: the maintenance reclaims the run, nothing is left at cleanup, and
// the thread's next allocation takes a new run.
TEST(ThreadsafeLinearAllocatorRuns, RunParkedByAnIdleThreadIsReclaimedAtTheFrameMaintenance)
{
    ThreadsafeLinearAllocator allocator(kJobBlock, 4, "ALLOC_TEST");
    std::atomic<int> step{0};
    void* again = nullptr;
    std::thread idle(
        [&]
        {
            void* blocks[8];
            for (void*& block : blocks)
                block = allocator.Allocate(64, 16);
            for (int i = 7; i >= 0; --i)
                allocator.Deallocate(blocks[i]);
            step.store(1);
            while (step.load() != 2)
                std::this_thread::yield();
            again = allocator.Allocate(64, 16);
            std::memset(again, 0x5A, 64);
            allocator.Deallocate(again);
        });
    while (step.load() != 1)
        std::this_thread::yield();
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    LogCapture capture;
    allocator.FrameMaintenance(true);
    EXPECT_EQ(capture.Count(), 0u);
    step.store(2);
    idle.join();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(capture.Count(), 0u);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    allocator.FrameMaintenance(true);
    EXPECT_EQ(capture.Count(), 0u);
}

// A thread whose used-up run has all its allocations back takes that run up again when the next
// one is used up: a steady window of job temporaries keeps to two runs' memory (which stays in
// that thread's cache) instead of walking through every block.
TEST(ThreadsafeLinearAllocatorRuns, EmptiedPreviousRunIsTakenUpAgainByItsThread)
{
    ThreadsafeLinearAllocator allocator(kJobBlock, 4, "ALLOC_TEST");
    constexpr size_t kWindow = 16;
    constexpr size_t kRunBytes = kJobBlock / 8;
    std::vector<char*> window;
    uintptr_t lowest = UINTPTR_MAX;
    uintptr_t highest = 0;
    for (int i = 0; i < 20000; ++i)
    {
        auto* p = static_cast<char*>(allocator.Allocate(100, 16));
        ASSERT_NE(p, nullptr);
        std::memset(p, static_cast<char>(i), 100);
        lowest = std::min(lowest, reinterpret_cast<uintptr_t>(p));
        highest = std::max(highest, reinterpret_cast<uintptr_t>(p) + 100);
        window.push_back(p);
        if (window.size() > kWindow)
        {
            ASSERT_EQ(window.front()[99], static_cast<char>(i - static_cast<int>(kWindow)));
            allocator.Deallocate(window.front());
            window.erase(window.begin());
        }
    }
    for (char* p : window)
        allocator.Deallocate(p);
    // 20000 allocations of 131 reserved bytes each would pass through ten blocks.
    EXPECT_LE(highest - lowest, 2 * kRunBytes);
    EXPECT_EQ(allocator.GetBlockCount(), 1);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    LogCapture capture;
    allocator.FrameMaintenance(true);
    EXPECT_EQ(capture.Count(), 0u);
}

// Both runs of a thread that went idle with nothing live are parked, and the frame maintenance
// takes both back: nothing is left in use at cleanup while the thread still exists, and its next
// allocations start afresh.
TEST(ThreadsafeLinearAllocatorRuns, BothParkedRunsOfAnIdleThreadAreReclaimedAtTheFrameMaintenance)
{
    ThreadsafeLinearAllocator allocator(kJobBlock, 4, "ALLOC_TEST");
    std::atomic<int> step{0};
    bool intact = false;
    std::thread idle(
        [&]
        {
            // More than one run's worth, freed in order: the first run empties while the second
            // is current, then the second.
            std::vector<void*> blocks;
            for (int i = 0; i < 400; ++i)
                blocks.push_back(allocator.Allocate(100, 16));
            for (void* block : blocks)
                allocator.Deallocate(block);
            step.store(1);
            while (step.load() != 2)
                std::this_thread::yield();
            auto* again = static_cast<char*>(allocator.Allocate(64, 16));
            std::memset(again, 0x5A, 64);
            intact = again[0] == 0x5A && again[63] == 0x5A;
            allocator.Deallocate(again);
        });
    while (step.load() != 1)
        std::this_thread::yield();
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    LogCapture capture;
    allocator.FrameMaintenance(true);
    EXPECT_EQ(capture.Count(), 0u);
    step.store(2);
    idle.join();
    EXPECT_TRUE(intact);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    allocator.FrameMaintenance(true);
    EXPECT_EQ(capture.Count(), 0u);
}

// Threads taking and parking runs in nested batches while the maintenance keeps reclaiming
// them: no range is handed out twice, and every block balances at the end.
TEST(ThreadsafeLinearAllocatorRuns, NestedBatchesStayDisjointWhileTheMaintenanceReclaimsRuns)
{
    ThreadsafeLinearAllocator allocator(kJobBlock, 8, "ALLOC_TEST");
    LogCapture capture;
    constexpr int kThreads = 4;
    constexpr int kRounds = 3000;
    std::atomic<int> running{kThreads};
    std::atomic<int> corrupted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                const auto fill = static_cast<char>(t + 1);
                for (int round = 0; round < kRounds; ++round)
                {
                    char* blocks[16];
                    for (int i = 0; i < 16; ++i)
                    {
                        const size_t size = 16 + static_cast<size_t>((round + i * 37) % 240);
                        blocks[i] = static_cast<char*>(allocator.Allocate(size, 16));
                        std::memset(blocks[i], fill, size);
                    }
                    for (int i = 15; i >= 0; --i)
                    {
                        if (blocks[i][0] != fill || blocks[i][15] != fill)
                            ++corrupted;
                        allocator.Deallocate(blocks[i]);
                    }
                }
                running.fetch_sub(1);
            });
    }
    while (running.load() != 0)
    {
        allocator.FrameMaintenance(false);
        std::this_thread::yield();
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(corrupted.load(), 0);
    EXPECT_EQ(capture.CountOf(kInvalidPointer), 0u);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetOverflowCount(), 0);
    allocator.FrameMaintenance(true);
    EXPECT_EQ(capture.CountOf(kRemainingAtCleanup), 0u);
    EXPECT_LE(allocator.GetBlockCount(), 8);
}

// A window of live allocations freed first in, first out on their own thread outlives the run
// they came from and, past a block's end, the block: every block still balances and is
// recycled, with nothing left at cleanup.
TEST(ThreadsafeLinearAllocatorRuns, FreesOutlivingTheirRunAndBlockBalance)
{
    ThreadsafeLinearAllocator allocator(kJobBlock, 4, "ALLOC_TEST");
    constexpr size_t kWindow = 300;
    std::vector<char*> window;
    for (int i = 0; i < 20000; ++i)
    {
        const size_t size = 16 + static_cast<size_t>(i * 31 % 1000);
        auto* p = static_cast<char*>(allocator.Allocate(size, 16));
        ASSERT_NE(p, nullptr);
        p[0] = static_cast<char>(i);
        window.push_back(p);
        if (window.size() > kWindow)
        {
            ASSERT_EQ(window.front()[0], static_cast<char>(i - static_cast<int>(kWindow)));
            allocator.Deallocate(window.front());
            window.erase(window.begin());
        }
    }
    for (char* p : window)
        allocator.Deallocate(p);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetOverflowCount(), 0);
    EXPECT_LE(allocator.GetBlockCount(), 3);
    LogCapture capture;
    allocator.FrameMaintenance(true);
    EXPECT_EQ(capture.Count(), 0u);
}
} // namespace
