/*
 * Checks where the allocator puts a block against its guard page, how it counts a mapping, which
 * pointers it owns and how the protection mode changes an overrun. Each test that allocates builds
 * its own allocator, so counts start at zero and nothing carries over between tests. Overruns that
 * should fault run in a child process through EXPECT_DEATH; those that should pass run in the test
 * process and must return normally.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Runtime/Core/Memory/DebugAllocator.h"

namespace
{
struct OptionCase
{
    const char* value;
    DebugAllocator::ProtectionMode mode;
};

class DebugAllocatorOption : public testing::TestWithParam<OptionCase>
{
};

TEST_P(DebugAllocatorOption, ValueSelectsTheProtectionMode)
{
    EXPECT_EQ(DebugAllocator::ProtectionModeFromOption(GetParam().value), GetParam().mode);
}

// The pairs "0" and "0x", and "1" and "10", show that the first character alone decides; "yes" and
// null fall to the inaccessible guard like everything else.
INSTANTIATE_TEST_SUITE_P(Values, DebugAllocatorOption,
                         testing::Values(OptionCase{"0", DebugAllocator::kGuardWritable},
                                         OptionCase{"0x", DebugAllocator::kGuardWritable},
                                         OptionCase{"1", DebugAllocator::kGuardReadOnly},
                                         OptionCase{"10", DebugAllocator::kGuardReadOnly},
                                         OptionCase{"2", DebugAllocator::kGuardInaccessible},
                                         OptionCase{"yes", DebugAllocator::kGuardInaccessible},
                                         OptionCase{"", DebugAllocator::kGuardInaccessible},
                                         OptionCase{nullptr, DebugAllocator::kGuardInaccessible}));

// Asked at run time because the guard's position depends on the system's page size, which is not
// 4096 everywhere.
size_t PageSize()
{
    return static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

TEST(DebugAllocator, BlockEndsRightBeforeTheGuardPage)
{
    DebugAllocator allocator("ALLOC_TEST");
    EXPECT_EQ(allocator.GetProtectionMode(), DebugAllocator::kGuardInaccessible);
    for (int align : {16, 64, 4096})
    {
        // A multiple of the alignment lets an aligned block finish exactly on a page boundary: 48,
        // 192 and 12288 bytes here. A size such as 100 at alignment 16 could not, since its end is
        // always 4 bytes past a multiple of 16.
        size_t size = static_cast<size_t>(align) * 3;
        auto* p = static_cast<char*>(allocator.Allocate(size, align));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % static_cast<uintptr_t>(align), 0u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p + size) % PageSize(), 0u);
        EXPECT_EQ(allocator.GetPtrSize(p), size);
        // Writing the whole block shows that its last byte still lies before the inaccessible
        // guard.
        std::memset(p, 0x11, size);
        allocator.Deallocate(p);
    }
}

TEST(DebugAllocator, StatisticsCountTheMappings)
{
    DebugAllocator allocator("ALLOC_TEST");
    void* p = allocator.Allocate(100, 16);
    // The mapping: request, alignment, two pages and 15 bytes, rounded down to whole pages.
    size_t length = (100 + 16 + 2 * PageSize() + 15) / PageSize() * PageSize();
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 1u);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 100u);
    // With 4096-byte pages the sum is 8323, which gives a mapping of 8192 bytes and so an overhead
    // of 8092.
    EXPECT_EQ(allocator.GetReservedMemorySize(), length);
    EXPECT_EQ(allocator.GetOverheadMemorySize(), length - 100);
    allocator.Deallocate(p);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0u);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 0u);
    // The peak survives the release, while the live figures above go back to zero.
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 100u);
}

TEST(DebugAllocator, OwnsOnlyItsMarkedBlocks)
{
    DebugAllocator allocator("ALLOC_TEST");
    void* p = allocator.Allocate(64, 16);
    void* systemBlock = std::malloc(64);
    alignas(16) char onStack[32] = {};
    EXPECT_TRUE(allocator.Contains(p));
    EXPECT_FALSE(allocator.Contains(systemBlock));
    // The middle of the array leaves 16 zeroed bytes in front of the pointer, so a check that
    // looks for a header there reads defined memory and finds no mark.
    EXPECT_FALSE(allocator.Contains(onStack + 16));
    EXPECT_FALSE(allocator.Contains(nullptr));
    std::free(systemBlock);
    allocator.Deallocate(p);
}

TEST(DebugAllocator, FreedRangesAreNeverMappedAgain)
{
    DebugAllocator allocator("ALLOC_TEST");
    auto* first = static_cast<char*>(allocator.Allocate(64, 16));
    allocator.Deallocate(first);
    auto* second = static_cast<char*>(allocator.Allocate(64, 16));
    // A stale pointer to the first block can therefore never reach the second one.
    EXPECT_GT(second, first);
    allocator.Deallocate(second);
}

TEST(DebugAllocator, ReallocateCopiesIntoANewBlock)
{
    DebugAllocator allocator("ALLOC_TEST");
    auto* p = static_cast<unsigned char*>(allocator.Allocate(40, 16));
    for (int i = 0; i < 40; ++i)
        p[i] = static_cast<unsigned char>(i);
    auto* grown = static_cast<unsigned char*>(allocator.Reallocate(p, 5000, 16));
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, p);
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(grown[i], i);
    // One live block after the move means that the old one was released.
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 1u);
    // Shrinking moves as well, and just the 8 bytes that fit are carried over.
    auto* shrunk = static_cast<unsigned char*>(allocator.Reallocate(grown, 8, 16));
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(shrunk[i], i);
    allocator.Deallocate(shrunk);
}

TEST(DebugAllocator, AlignmentTooLargeForTheHeaderIsRefused)
{
    DebugAllocator allocator("ALLOC_TEST");
    EXPECT_EQ(allocator.Allocate(16, 65536), nullptr);
    // A refused request must leave the statistics untouched.
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0u);
}

// Writes the first byte past a 64-byte block (a multiple of its 16-byte alignment).
void WritePastBlock(DebugAllocator::ProtectionMode mode)
{
    DebugAllocator allocator("ALLOC_TEST");
    allocator.SetProtectionMode(mode);
    auto* p = static_cast<volatile char*>(allocator.Allocate(64, 16));
    // Offset 64 is the first byte of the guard page. The volatile access keeps the compiler from
    // dropping a store that nothing reads.
    p[64] = 1;
    allocator.Deallocate(const_cast<char*>(p));
}

char ReadPastBlock(DebugAllocator::ProtectionMode mode)
{
    DebugAllocator allocator("ALLOC_TEST");
    allocator.SetProtectionMode(mode);
    auto* p = static_cast<volatile char*>(allocator.Allocate(64, 16));
    // The byte is handed back so that the caller can check what a readable guard page holds.
    char value = p[64];
    allocator.Deallocate(const_cast<char*>(p));
    return value;
}

TEST(DebugAllocatorDeathTest, WritePastTheBlockFaultsUnlessTheGuardIsWritable)
{
    // In this style the child starts the test binary again instead of continuing from a plain
    // fork, which keeps death tests dependable when threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(WritePastBlock(DebugAllocator::kGuardInaccessible), "");
    EXPECT_DEATH(WritePastBlock(DebugAllocator::kGuardReadOnly), "");
    // Runs in the test process, so a fault here would end the whole run.
    WritePastBlock(DebugAllocator::kGuardWritable);
}

TEST(DebugAllocatorDeathTest, ReadPastTheBlockFaultsOnlyWhenInaccessible)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(ReadPastBlock(DebugAllocator::kGuardInaccessible), "");
    // Nothing has written to the guard page, so its first byte is expected to read as 0.
    EXPECT_EQ(ReadPastBlock(DebugAllocator::kGuardReadOnly), 0);
    EXPECT_EQ(ReadPastBlock(DebugAllocator::kGuardWritable), 0);
}
} // namespace
