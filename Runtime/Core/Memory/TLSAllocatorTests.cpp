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

namespace
{
BaseAllocator& ThreadTempAllocator()
{
    return *GetMemoryManager().GetAllocator(kMemTempAlloc);
}

std::string OwnerName(const void* p)
{
    BaseAllocator* owner = GetMemoryManager().GetAllocatorContainingPtr(p);
    return owner != nullptr ? owner->GetName() : "(none)";
}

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

struct EngineThreadProbe
{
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
    void* large = AllocateWithLabel(100 * 1024, 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__);
    probe->largeOwner = OwnerName(large);
    FreeWithLabel(large, kMemTempAlloc);
    probe->largeFreedInOverflow = overflow->GetNumberOfAllocations() == before;
    FreeWithLabel(small, kMemTempAlloc);

    probe->ready.store(true);
    for (int i = 0; i < 5000 && !probe->release.load(); ++i)
        Thread::Sleep(0.001);
    return nullptr;
}

TEST(TLSAllocator, EngineThreadOwnsAStackOfItsSizeThatOverflowsToLabelThree)
{
    constexpr size_t kThreadTempSize = 64 * 1024;
    size_t reservedBefore = ThreadTempAllocator().GetReservedMemorySize();

    EngineThreadProbe probe;
    Thread thread;
    thread.SetName("StackProbe");
    thread.SetTempAllocatorSize(kThreadTempSize);
    thread.Launch(&ProbeEngineThread, &probe);
    for (int i = 0; i < 5000 && !probe.ready.load(); ++i)
        Thread::Sleep(0.001);
    ASSERT_TRUE(probe.ready.load());
    // The live per-thread stacks add up in the one label-1 allocator.
    EXPECT_EQ(ThreadTempAllocator().GetReservedMemorySize(), reservedBefore + kThreadTempSize);
    probe.release.store(true);
    thread.WaitForExit();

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
    LogCapture capture;
    {
        TLSAllocator second("ALLOC_TEST");
        auto messages = capture.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "Only one instance of the TLS allocator is allowed because of TLS implementation");
        EXPECT_EQ(messages[0].line, 20);
        EXPECT_EQ(messages[0].mode, 1);
        EXPECT_TRUE(second.IsAssigned());
        void* p = second.Allocate(32, 16);
        EXPECT_TRUE(ThreadTempAllocator().Contains(p));
        EXPECT_TRUE(second.TryDeallocate(p));
    }
    EXPECT_TRUE(ThreadTempAllocator().IsAssigned());
}
} // namespace
