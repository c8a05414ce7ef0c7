/*
 * Checks, against the running memory manager, which allocator ends up serving a label 1 request
 * and whether the matching free finds its way back to it. The evidence is indirect: owner names
 * looked up by address, allocation counts taken before and after, and the stack's free position.
 * Threads without and with an engine stack come first, then the main thread's stack, a second
 * allocator instance, and the two entry paths compared. The tests share the process-wide
 * allocators, so they hand back their blocks and compare with a baseline where other use could add
 * to a total.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Memory/TLSAllocator.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Testing/LogCapture.h"
#include "Testing/ThreadWait.h"

namespace
{
BaseAllocator& ThreadTempAllocator()
{
    return *GetMemoryManager().GetAllocator(kMemTempAlloc);
}

// Asks the manager by address, so the answer shows where a block really lies whatever label it was
// requested with. A block nobody claims gives "(none)", which fails the name comparison instead of
// dereferencing null.
std::string OwnerName(const void* p)
{
    BaseAllocator* owner = GetMemoryManager().GetAllocatorContainingPtr(p);
    return owner != nullptr ? owner->GetName() : "(none)";
}

// A plain std::thread never passes through the engine's Thread, so no stack is bound to it. Its
// findings go into locals that are read only after join, which orders the writes before the
// checks.
TEST(TLSAllocator, ThreadTheEngineDidNotStartGetsLabelOneFromLabelThree)
{
    std::string owner;
    bool assigned = true;
    bool freed = false;
    std::thread foreign(
        [&]
        {
            assigned = ThreadTempAllocator().IsAssigned();
            EXPECT_EQ(TLSAllocator::GetCurrentThreadAllocator(), nullptr);
            BaseAllocator* overflow = GetMemoryManager().GetAllocator(kMemTempOverflow);
            // The free is made with label 1 although label 3 owns the block; an unchanged count
            // proves that it reached the owner. This holds only while no other thread uses that
            // allocator between the two readings.
            uint32_t before = overflow->GetNumberOfAllocations();
            void* p = AllocateWithLabel(256, 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__);
            owner = OwnerName(p);
            FreeWithLabel(p, kMemTempAlloc);
            freed = overflow->GetNumberOfAllocations() == before;
        });
    foreign.join();
    EXPECT_FALSE(assigned);
    EXPECT_EQ(owner, "ALLOC_DEFAULT");
    EXPECT_TRUE(freed);
}

// Carries results from the probe thread to the test. The plain fields need no lock because they
// are read after the thread has exited; the two atomics are the handshake that keeps it alive in
// between.
struct EngineThreadProbe
{
    // Keeps -1, and reservedBytes keeps 0, when the thread has no stack, so the test then fails on
    // its expectations rather than on a null pointer.
    MemLabelIdentifier overflowLabel = -1;
    size_t reservedBytes = 0;
    std::string smallOwner;
    std::string largeOwner;
    bool largeFreedInOverflow = false;
    std::atomic<bool> ready{false};
    std::atomic<bool> release{false};
};

void* ProbeEngineThread(void* userData)
{
    auto* probe = static_cast<EngineThreadProbe*>(userData);
    StackAllocator* stack = TLSAllocator::GetCurrentThreadAllocator();
    if (stack != nullptr)
    {
        probe->overflowLabel = stack->GetOverflowLabel();
        probe->reservedBytes = stack->GetReservedMemorySize();
    }
    void* small = AllocateWithLabel(100, 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__);
    probe->smallOwner = OwnerName(small);

    BaseAllocator* overflow = GetMemoryManager().GetAllocator(kMemTempOverflow);
    uint32_t before = overflow->GetNumberOfAllocations();
    // 100 * 1024 is 102400 bytes, more than the whole 65536-byte stack the test requests, so this
    // cannot fit even if the stack were empty.
    void* large = AllocateWithLabel(100 * 1024, 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__);
    probe->largeOwner = OwnerName(large);
    FreeWithLabel(large, kMemTempAlloc);
    probe->largeFreedInOverflow = overflow->GetNumberOfAllocations() == before;
    FreeWithLabel(small, kMemTempAlloc);

    // The stack is destroyed when the thread ends, so the thread waits here while the test reads
    // the reserved total.
    probe->ready.store(true);
    static_cast<void>(WaitUntil([probe] { return probe->release.load(); }));
    return nullptr;
}

TEST(TLSAllocator, EngineThreadOwnsAStackOfItsSizeThatOverflowsToLabelThree)
{
    constexpr size_t kThreadTempSize = 64 * 1024;
    // The total already includes the main thread's stack, so only the difference from this
    // baseline is meaningful.
    size_t reservedBefore = ThreadTempAllocator().GetReservedMemorySize();

    EngineThreadProbe probe;
    Thread thread;
    thread.SetName("StackProbe");
    thread.SetTempAllocatorSize(kThreadTempSize);
    thread.Launch(&ProbeEngineThread, &probe);
    const bool ready = WaitUntil([&probe] { return probe.ready.load(); });
    const size_t reservedWhileAlive = ThreadTempAllocator().GetReservedMemorySize();
    // Release and exit come before any ASSERT: a failed ASSERT returns from the test at once, and
    // the thread would go on using a probe whose stack frame is gone.
    probe.release.store(true);
    thread.WaitForExit();
    ASSERT_TRUE(ready);
    // The live per-thread stacks add up in the one label-1 allocator.
    EXPECT_EQ(reservedWhileAlive, reservedBefore + kThreadTempSize);

    EXPECT_EQ(probe.overflowLabel, kMemTempOverflow);
    EXPECT_EQ(probe.reservedBytes, kThreadTempSize);
    EXPECT_EQ(probe.smallOwner, "ALLOC_TEMP_THREAD");
    EXPECT_EQ(probe.largeOwner, "ALLOC_DEFAULT");
    EXPECT_TRUE(probe.largeFreedInOverflow);
    // The thread's clean-up destroyed its stack.
    EXPECT_EQ(ThreadTempAllocator().GetReservedMemorySize(), reservedBefore);
}

TEST(TLSAllocator, MainThreadStackIsListedAndAssigned)
{
    BaseAllocator& tls = ThreadTempAllocator();
    EXPECT_STREQ(tls.GetName(), "ALLOC_TEMP_THREAD");
    EXPECT_TRUE(tls.IsAssigned());
    StackAllocator* stack = TLSAllocator::GetCurrentThreadAllocator();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->GetReservedMemorySize(), 0x100000u);
    // At least, not equal: other live threads' stacks count towards the sum, while the line above
    // reads this thread's stack alone.
    EXPECT_GE(tls.GetReservedMemorySize(), 0x100000u);

    void* p = AllocateWithLabel(64, 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__);
    EXPECT_TRUE(tls.Contains(p));
    EXPECT_EQ(tls.GetPtrSize(p), 64u);
    EXPECT_GE(tls.GetAllocatedMemorySize(), 64u);
    EXPECT_EQ(tls.GetPeakAllocatedMemorySize(), 0u);
    EXPECT_EQ(tls.GetNumberOfAllocations(), 0u);
    // Reallocation through label 1 keeps the block on the stack.
    void* grown = ReallocateWithLabel(p, 128, 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__);
    EXPECT_EQ(grown, p);
    FreeWithLabel(grown, kMemTempAlloc);
}

TEST(TLSAllocator, SecondInstanceIsReportedAndSharesTheThreadSlot)
{
    // Must exist before the second instance, whose constructor emits the message.
    LogCapture capture;
    {
        TLSAllocator second("ALLOC_TEST");
        auto messages = capture.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "Only one instance of the TLS allocator is allowed because of TLS implementation");
        EXPECT_EQ(messages[0].line, 20);
        EXPECT_EQ(messages[0].mode, 1);
        EXPECT_TRUE(second.IsAssigned());
        // Both instances reach the same thread slot, so a block requested from the second is found
        // by the first.
        void* p = second.Allocate(32, 16);
        EXPECT_TRUE(ThreadTempAllocator().Contains(p));
        EXPECT_TRUE(second.TryDeallocate(p));
    }
    // Destroying the second instance must leave the main thread's binding intact.
    EXPECT_TRUE(ThreadTempAllocator().IsAssigned());
}
// Label 1 is served at the call site for the common requests and by the manager for the
// rest; both must leave the same block, header and statistics.
struct LabelOneRequest
{
    size_t size;
    size_t align;
};

class LabelOnePaths : public testing::TestWithParam<LabelOneRequest>
{
};

TEST_P(LabelOnePaths, CallSiteAndManagerAgree)
{
    StackAllocator* stack = TLSAllocator::GetCurrentThreadAllocator();
    ASSERT_NE(stack, nullptr);
    const LabelOneRequest request = GetParam();
    // Expected normalisation: {0, 16} becomes one byte, and {17, 4} is aligned to 16 but keeps its
    // size of 17.
    const size_t expectedSize = request.size == 0 ? 1 : request.size;
    const size_t expectedAlign = request.align < 16 ? 16 : request.align;
    const char* start = stack->GetFreePosition();
    const size_t allocatedBefore = stack->GetAllocatedMemorySize();
    const uint32_t countBefore = stack->GetNumberOfAllocations();

    void* atCallSite = AllocateWithLabel(request.size, request.align, kMemTempAlloc, kAllocateOptionNone, "", __LINE__);
    // Freed before the second request so that both start from the same free position; only then
    // must the addresses match.
    FreeWithLabel(atCallSite, kMemTempAlloc);
    void* throughManager =
        GetMemoryManager().Allocate(request.size, request.align, kMemTempAlloc, kAllocateOptionNone, "", __LINE__);

    EXPECT_EQ(atCallSite, throughManager);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(throughManager) % expectedAlign, 0u);
    EXPECT_EQ(stack->GetPtrSize(throughManager), expectedSize);
    EXPECT_EQ(stack->GetAllocatedMemorySize(), allocatedBefore + expectedSize);
    EXPECT_EQ(stack->GetNumberOfAllocations(), countBefore + 1);
    // No padding follows a block: for {17, 4} the free position is 17 bytes past the pointer.
    EXPECT_EQ(stack->GetFreePosition(), static_cast<char*>(throughManager) + expectedSize);

    GetMemoryManager().Deallocate(throughManager, kMemTempAlloc);
    EXPECT_EQ(stack->GetFreePosition(), start);
    EXPECT_EQ(stack->GetAllocatedMemorySize(), allocatedBefore);
    EXPECT_EQ(stack->GetNumberOfAllocations(), countBefore);
}

// Covers zero, sizes on both sides of 16, alignments below the minimum, and 32 and 64 above it.
INSTANTIATE_TEST_SUITE_P(SizesAndAlignments, LabelOnePaths,
                         testing::Values(LabelOneRequest{0, 16}, LabelOneRequest{1, 1}, LabelOneRequest{1, 16},
                                         LabelOneRequest{15, 8}, LabelOneRequest{17, 4}, LabelOneRequest{256, 16},
                                         LabelOneRequest{100, 32}, LabelOneRequest{100, 64}));

TEST(TLSAllocator, CallSitePathFreesOutOfOrderAndHandsForeignBlocksOn)
{
    StackAllocator* stack = TLSAllocator::GetCurrentThreadAllocator();
    ASSERT_NE(stack, nullptr);
    const char* start = stack->GetFreePosition();
    char* a = static_cast<char*>(VANTO_MALLOC(kMemTempAlloc, 40));
    char* b = static_cast<char*>(VANTO_MALLOC(kMemTempAlloc, 40));
    char* c = static_cast<char*>(VANTO_MALLOC(kMemTempAlloc, 40));
    // b lies beneath c, so freeing it cannot lower the top. Freeing c then drops the position past
    // both, to the end of a.
    VANTO_FREE(kMemTempAlloc, b);
    EXPECT_EQ(stack->GetFreePosition(), c + 40);
    VANTO_FREE(kMemTempAlloc, c);
    EXPECT_EQ(stack->GetFreePosition(), a + 40);
    VANTO_FREE(kMemTempAlloc, a);
    EXPECT_EQ(stack->GetFreePosition(), start);

    // Larger than the region: served through the overflow label (the main thread's goes on
    // to label 3, its blocks being too small), and freed there through label 1.
    BaseAllocator* labelThree = GetMemoryManager().GetAllocator(kMemTempOverflow);
    const uint32_t labelThreeCount = labelThree->GetNumberOfAllocations();
    void* large = VANTO_MALLOC(kMemTempAlloc, 4 * 1024 * 1024);
    ASSERT_NE(large, nullptr);
    // The request that did not fit must leave the stack's position untouched.
    EXPECT_EQ(stack->GetFreePosition(), start);
    EXPECT_EQ(labelThree->GetNumberOfAllocations(), labelThreeCount + 1);
    VANTO_FREE(kMemTempAlloc, large);
    EXPECT_EQ(labelThree->GetNumberOfAllocations(), labelThreeCount);
    VANTO_FREE(kMemTempAlloc, nullptr);
}
} // namespace
