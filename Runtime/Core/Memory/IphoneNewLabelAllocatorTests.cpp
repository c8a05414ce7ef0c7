/*
 * Checks the allocator behind operator new and delete, both directly and through the memory
 * manager. The single-threaded tests look at alignment, ownership by recorded address, and
 * reallocation, including the failing and the size-zero case. The parameterised tests then share
 * one allocator among several threads to show that its block records stay consistent under
 * concurrent inserts, look-ups and removals.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
// Each test gets a fresh allocator with empty records, so ownership answers depend only on what
// the test itself allocated.
class IphoneNewLabelAllocatorTest : public testing::Test
{
protected:
    IphoneNewLabelAllocator m_Allocator{"ALLOC_TEST"};
};

TEST_F(IphoneNewLabelAllocatorTest, HonoursEveryAlignmentFromSixteen)
{
    // Each of these exceeds the 8 bytes the allocator expects of malloc, so each goes through
    // posix_memalign. Sixteen is also the smallest alignment the memory manager passes on.
    for (int align : {16, 32, 64, 256, 4096})
    {
        void* p = m_Allocator.Allocate(1, align);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % static_cast<uintptr_t>(align), 0u) << align;
        EXPECT_TRUE(m_Allocator.Contains(p));
        EXPECT_GE(m_Allocator.GetPtrSize(p), 1u);
        m_Allocator.Deallocate(p);
    }
}

TEST_F(IphoneNewLabelAllocatorTest, OwnsOnlyTheBlocksItHandedOut)
{
    char* own = static_cast<char*>(m_Allocator.Allocate(64, 16));
    void* systemBlock = std::malloc(64);
    alignas(16) char onStack[64];
    IphoneNewLabelAllocator other("ALLOC_OTHER");
    void* othersBlock = other.Allocate(64, 16);

    EXPECT_TRUE(m_Allocator.Contains(own));
    // None of these may be asked of the system: it knows nothing about them as blocks of ours.
    const void* foreigners[] = {systemBlock, onStack, own + 16, othersBlock, nullptr};
    // The address own + 16 lies inside a live block and is still refused, because records hold
    // start addresses, not ranges. A block of a second instance is refused too, as each instance
    // keeps its own records.
    for (const void* foreign : foreigners)
    {
        EXPECT_FALSE(m_Allocator.Contains(foreign));
        EXPECT_EQ(m_Allocator.GetPtrSize(foreign), 0u);
        EXPECT_FALSE(m_Allocator.TryDeallocate(const_cast<void*>(foreign)));
    }

    EXPECT_TRUE(m_Allocator.TryDeallocate(own));
    EXPECT_FALSE(m_Allocator.Contains(own));
    // A second free of the same block is refused, not passed to the system.
    EXPECT_FALSE(m_Allocator.TryDeallocate(own));
    other.Deallocate(othersBlock);
    std::free(systemBlock);
}

TEST_F(IphoneNewLabelAllocatorTest, ReallocateMovesAndKeepsTheLeadingBytes)
{
    auto* p = static_cast<unsigned char*>(m_Allocator.Allocate(100, 16));
    for (int i = 0; i < 100; ++i)
        p[i] = static_cast<unsigned char>(i);
    // Size and alignment change together, so the new block must meet the new alignment of 64 and
    // not just inherit the old 16.
    auto* grown = static_cast<unsigned char*>(m_Allocator.Reallocate(p, 5000, 64));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(grown) % 64, 0u);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(grown[i], i);
    EXPECT_TRUE(m_Allocator.Contains(grown));
    if (grown != p)
    {
        EXPECT_FALSE(m_Allocator.Contains(p));
    }

    auto* shrunk = static_cast<unsigned char*>(m_Allocator.Reallocate(grown, 10, 16));
    ASSERT_NE(shrunk, nullptr);
    // After a shrink just the new size is there to compare: 10 bytes of the former 5000.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(shrunk[i], i);
    // Size 0 frees the block, so this null means success; the null of a failed reallocation leaves
    // the old block owned.
    EXPECT_EQ(m_Allocator.Reallocate(shrunk, 0, 16), nullptr);
    EXPECT_FALSE(m_Allocator.Contains(shrunk));
}

TEST_F(IphoneNewLabelAllocatorTest, FailedReallocationKeepsTheOldBlock)
{
    auto* p = static_cast<unsigned char*>(m_Allocator.Allocate(32, 16));
    std::memset(p, 0xA5, 32);
    // A request of 2 to the power 50 bytes is meant to fail in the system heap. The old block must
    // then still be recorded and hold its 32 bytes, since the caller has no other copy.
    EXPECT_EQ(m_Allocator.Reallocate(p, size_t(1) << 50, 16), nullptr);
    EXPECT_TRUE(m_Allocator.Contains(p));
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(p[i], 0xA5);
    m_Allocator.Deallocate(p);
}

TEST(IphoneNewLabelAllocator, ServesASizeZeroRequestOfTheManager)
{
    MemoryManager& manager = GetMemoryManager();
    // The manager turns size 0 into 1, which is why the result is not null and byte 0 may be
    // written. The name checked below requires an initialised manager with the standard
    // allocators, as label 8 leads elsewhere before that and in debug-allocator mode.
    void* p = manager.Allocate(0, 16, kMemNewDelete, kAllocateOptionNone, "", __LINE__);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(manager.GetAllocatorContainingPtr(p)->GetName(), "IOS new_delete");
    static_cast<char*>(p)[0] = 1;
    manager.Deallocate(p, kMemNewDelete);
}

class IphoneNewLabelAllocatorThreads : public testing::TestWithParam<int>
{
};

TEST_P(IphoneNewLabelAllocatorThreads, BlocksOfEveryThreadStayOwnedUntilFreed)
{
    const int threadCount = GetParam();
    constexpr int kRounds = 20;
    constexpr int kBlocksPerRound = 100;
    IphoneNewLabelAllocator allocator("ALLOC_TEST");
    // One counter per thread, written by that thread alone and read after the join, so plain ints
    // are enough.
    std::vector<int> failures(static_cast<size_t>(threadCount), 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                void* blocks[kBlocksPerRound];
                for (int round = 0; round < kRounds; ++round)
                {
                    for (int i = 0; i < kBlocksPerRound; ++i)
                        blocks[i] = allocator.Allocate(static_cast<size_t>(16 + i), 16);
                    // A failed allocation is counted here as well, because Contains answers false
                    // for null.
                    for (void* block : blocks)
                        failures[static_cast<size_t>(t)] += allocator.Contains(block) ? 0 : 1;
                    for (void* block : blocks)
                        failures[static_cast<size_t>(t)] += allocator.TryDeallocate(block) ? 0 : 1;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < threadCount; ++t)
        EXPECT_EQ(failures[static_cast<size_t>(t)], 0) << "thread " << t;
}

// Every thread tries to release every block of one shared set, each from its own starting point, while
// the others still allocate into the same records: each block is released exactly once.
TEST_P(IphoneNewLabelAllocatorThreads, RacingReleasesOfOneBlockReleaseItOnce)
{
    const int threadCount = GetParam();
    constexpr int kRounds = 20;
    constexpr size_t kBlocks = 256;
    IphoneNewLabelAllocator allocator("ALLOC_TEST");
    for (int round = 0; round < kRounds; ++round)
    {
        std::vector<void*> blocks(kBlocks);
        for (void*& block : blocks)
            block = allocator.Allocate(32, 16);
        // Several threads may count a release of the same block, so the counters are atomic.
        // Relaxed order is enough because the joins come before the loads.
        std::vector<std::atomic<int>> releases(kBlocks);
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t)
        {
            threads.emplace_back(
                [&, t]
                {
                    // Growth of the records under way while the releases race.
                    void* own = allocator.Allocate(48, 16);
                    for (size_t i = 0; i < kBlocks; ++i)
                    {
                        // Thread t starts at block 37 * t modulo 256 and wraps around, so it tries
                        // each block once. Thread 1 starts at block 37 and thread 7 at 259 - 256 =
                        // 3.
                        const size_t at = (i + static_cast<size_t>(t) * 37) % kBlocks;
                        if (allocator.TryDeallocate(blocks[at]))
                            releases[at].fetch_add(1, std::memory_order_relaxed);
                    }
                    allocator.Deallocate(own);
                });
        }
        for (std::thread& thread : threads)
            thread.join();
        for (size_t i = 0; i < kBlocks; ++i)
            ASSERT_EQ(releases[i].load(), 1) << "round " << round << ", block " << i;
    }
}

// One thread checks the logic without contention, eight threads the same code with it.
INSTANTIATE_TEST_SUITE_P(Workers, IphoneNewLabelAllocatorThreads, testing::Values(1, 8));
} // namespace
