#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Memory/TLSAllocator.h"
#include "Testing/LogCapture.h"

namespace
{
constexpr size_t kRegionSize = 1024;
constexpr size_t kHeaderSize = 16;

// A stack of its own, overflowing to label 3 ("ALLOC_DEFAULT") unless a test picks another label.
class StackAllocatorTest : public testing::Test
{
protected:
    char* Allocate(size_t size, int align = 16) { return static_cast<char*>(m_Stack.Allocate(size, align)); }
    bool InRegion(const void* p) const { return p >= m_RegionStart && p < m_RegionStart + kRegionSize; }

    StackAllocator m_Stack{kRegionSize, kMemTempOverflow, "ALLOC_TEST"};
    const char* m_RegionStart = m_Stack.GetFreePosition();
};

TEST_F(StackAllocatorTest, FreePositionFallsBackBelowBlocksFreedOutOfOrder)
{
    char* a = Allocate(100);
    char* b = Allocate(100);
    char* c = Allocate(100);
    ASSERT_TRUE(InRegion(a) && InRegion(b) && InRegion(c));
    EXPECT_EQ(a, m_RegionStart + kHeaderSize);
    EXPECT_EQ(m_Stack.GetNumberOfAllocations(), 3u);
    EXPECT_EQ(m_Stack.GetAllocatedMemorySize(), 300u);
    EXPECT_EQ(m_Stack.GetOverheadMemorySize(), 3 * kHeaderSize);
    EXPECT_EQ(m_Stack.GetReservedMemorySize(), kRegionSize);

    m_Stack.Deallocate(b);
    // B's space is not back while C sits above it.
    EXPECT_EQ(m_Stack.GetFreePosition(), c + 100);
    EXPECT_EQ(m_Stack.GetNumberOfAllocations(), 2u);
    EXPECT_EQ(m_Stack.GetAllocatedMemorySize(), 200u);

    m_Stack.Deallocate(c);
    EXPECT_EQ(m_Stack.GetFreePosition(), a + 100);
    // The next block reuses the space of B and C.
    char* d = Allocate(100);
    EXPECT_EQ(d, b);
    m_Stack.Deallocate(d);

    m_Stack.Deallocate(a);
    EXPECT_TRUE(m_Stack.IsEmpty());
    EXPECT_EQ(m_Stack.GetFreePosition(), m_RegionStart);
    EXPECT_EQ(m_Stack.GetNumberOfAllocations(), 0u);
    EXPECT_EQ(m_Stack.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(m_Stack.GetOverheadMemorySize(), 0u);
    EXPECT_EQ(m_Stack.GetPeakAllocatedMemorySize(), 300u);
}

TEST_F(StackAllocatorTest, HonoursAlignmentWithTheHeaderInsideTheGap)
{
    for (int align : {16, 32, 64, 128})
    {
        char* p = Allocate(24, align);
        ASSERT_TRUE(InRegion(p)) << align;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % static_cast<uintptr_t>(align), 0u) << align;
        EXPECT_EQ(m_Stack.GetPtrSize(p), 24u);
    }
}

TEST_F(StackAllocatorTest, RequestBeyondTheRegionGoesToTheOverflowLabelAndComesBackThroughTheStack)
{
    BaseAllocator* overflow = GetMemoryManager().GetAllocator(kMemTempOverflow);
    uint32_t before = overflow->GetNumberOfAllocations();

    char* small = Allocate(kRegionSize / 2);
    char* large = Allocate(kRegionSize / 2); // the header no longer leaves room
    ASSERT_TRUE(InRegion(small));
    ASSERT_FALSE(InRegion(large));
    EXPECT_TRUE(overflow->Contains(large));
    EXPECT_EQ(overflow->GetNumberOfAllocations(), before + 1);
    EXPECT_TRUE(m_Stack.Contains(large));
    EXPECT_EQ(m_Stack.GetPtrSize(large), kRegionSize / 2);

    EXPECT_TRUE(m_Stack.TryDeallocate(large));
    EXPECT_EQ(overflow->GetNumberOfAllocations(), before);
    m_Stack.Deallocate(small);
}

TEST(StackAllocator, OverflowToTheJobTemporaryLabelIsServedThere)
{
    StackAllocator stack(256, kMemTempJobAlloc, "ALLOC_TEST");
    void* p = stack.Allocate(512, 16);
    BaseAllocator* owner = GetMemoryManager().GetAllocatorContainingPtr(p);
    ASSERT_NE(owner, nullptr);
    EXPECT_STREQ(owner->GetName(), "ALLOC_TEMP_JOB");
    stack.Deallocate(p);
}

TEST_F(StackAllocatorTest, ContainsTheRegionOnlyWhileNotEmpty)
{
    char* a = Allocate(64);
    EXPECT_TRUE(m_Stack.Contains(a));
    EXPECT_TRUE(m_Stack.Contains(a + 300)); // anywhere in the region while something lives
    m_Stack.Deallocate(a);
    EXPECT_FALSE(m_Stack.Contains(a));
}

TEST_F(StackAllocatorTest, GrowingTheTopBlockStaysInPlaceWhileTheRegionHasRoom)
{
    char* a = Allocate(64);
    std::memset(a, 0x3C, 64);
    char* grown = static_cast<char*>(m_Stack.Reallocate(a, 400, 16));
    EXPECT_EQ(grown, a);
    EXPECT_EQ(m_Stack.GetPtrSize(grown), 400u);
    EXPECT_EQ(m_Stack.GetAllocatedMemorySize(), 400u);
    EXPECT_EQ(m_Stack.GetFreePosition(), a + 400);
    m_Stack.Deallocate(grown);
}

TEST_F(StackAllocatorTest, GrowingABlockBelowTheTopCopiesIt)
{
    char* a = Allocate(64);
    char* b = Allocate(64);
    for (int i = 0; i < 64; ++i)
        a[i] = static_cast<char>(i);
    char* moved = static_cast<char*>(m_Stack.Reallocate(a, 128, 16));
    ASSERT_NE(moved, a);
    EXPECT_GT(moved, b);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(moved[i], static_cast<char>(i));
    EXPECT_EQ(m_Stack.GetNumberOfAllocations(), 2u);

    // Shrinking a block below the top stays in place.
    EXPECT_EQ(m_Stack.Reallocate(b, 32, 16), b);
    m_Stack.Deallocate(moved);
    m_Stack.Deallocate(b);
    EXPECT_TRUE(m_Stack.IsEmpty());
}

TEST_F(StackAllocatorTest, ResizingTheTopToExactlyAllTheFreeSpaceCopies)
{
    char* a = Allocate(64);
    size_t freeAfterTop = static_cast<size_t>(m_RegionStart + kRegionSize - m_Stack.GetFreePosition());
    // One byte less still fits in place; the in-place test is strict.
    EXPECT_EQ(m_Stack.Reallocate(a, 64 + freeAfterTop - 1, 16), a);
    char* copied = static_cast<char*>(m_Stack.Reallocate(a, 64 + freeAfterTop, 16));
    ASSERT_NE(copied, a);
    EXPECT_FALSE(InRegion(copied)); // no room left in the region, so it overflowed
    m_Stack.Deallocate(copied);
    EXPECT_TRUE(m_Stack.IsEmpty());
}

TEST_F(StackAllocatorTest, ReallocatingAnOverflowBlockStaysWithTheOverflowAllocator)
{
    char* large = Allocate(2 * kRegionSize);
    ASSERT_FALSE(InRegion(large));
    std::memset(large, 0x7E, 2 * kRegionSize);
    char* larger = static_cast<char*>(m_Stack.Reallocate(large, 4 * kRegionSize, 16));
    ASSERT_NE(larger, nullptr);
    EXPECT_TRUE(GetMemoryManager().GetAllocator(kMemTempOverflow)->Contains(larger));
    EXPECT_EQ(larger[2 * kRegionSize - 1], 0x7E);
    m_Stack.Deallocate(larger);
}

TEST_F(StackAllocatorTest, ReallocateOfNullAllocates)
{
    void* p = m_Stack.Reallocate(nullptr, 48, 16);
    EXPECT_TRUE(InRegion(p));
    EXPECT_EQ(m_Stack.GetPtrSize(p), 48u);
    m_Stack.Deallocate(p);
}

TEST(StackAllocator, WithoutItsRegionEverythingGoesToTheOverflowLabel)
{
    StackAllocator stack(size_t(1) << 50, kMemTempOverflow, "ALLOC_TEST"); // more than the system gives
    EXPECT_EQ(stack.GetReservedMemorySize(), 0u);
    void* p = stack.Allocate(32, 16);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(GetMemoryManager().GetAllocator(kMemTempOverflow)->Contains(p));
    stack.Deallocate(p);
    stack.FrameMaintenance(false); // tries again for the region and still gets none
    EXPECT_EQ(stack.GetReservedMemorySize(), 0u);
}

// Label 1 on the main thread is its 1 MB stack, which overflows to label 2. Whatever an earlier test left on
// the stack, blocks of 200 KB fill what is free of it and the next goes to the job label.
TEST(StackAllocator, MainThreadStackOverflowsToTheJobTemporaryLabel)
{
    StackAllocator* stack = TLSAllocator::GetCurrentThreadAllocator();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->GetOverflowLabel(), kMemTempJobAlloc);
    const auto owner = [](void* block)
    {
        const BaseAllocator* allocator = GetMemoryManager().GetAllocatorContainingPtr(block);
        return std::string(allocator != nullptr ? allocator->GetName() : "none");
    };
    constexpr size_t kChunk = 200 * 1024;
    std::vector<void*> blocks;
    // Six are more than the whole stack holds.
    while (blocks.size() < 6 && (blocks.empty() || owner(blocks.back()) == "ALLOC_TEMP_THREAD"))
        blocks.push_back(AllocateWithLabel(kChunk, 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__));
    EXPECT_EQ(owner(blocks.back()), "ALLOC_TEMP_JOB") << "after " << blocks.size() - 1 << " blocks on the stack";

    BaseAllocator* jobAllocator = GetMemoryManager().GetAllocator(kMemTempJobAlloc);
    size_t jobBytes = jobAllocator->GetAllocatedMemorySize();
    EXPECT_GT(jobBytes, 0u);
    // The job allocator is shared: a block that runs of other threads still use keeps its used bytes,
    // so the total need not drop; the frees must be taken without complaint and never add to it.
    LogCapture log;
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        FreeWithLabel(*it, kMemTempAlloc);
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_LE(jobAllocator->GetAllocatedMemorySize(), jobBytes);
}
} // namespace
