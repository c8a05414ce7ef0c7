/*
 * Routes each memory call to the stack allocator of the calling thread, found through a
 * thread-local pointer without a lock. ThreadInitialize sets that pointer and enters the stack in
 * a shared table; ThreadCleanup undoes both and destroys the stack. The table serves the
 * statistics, which sum over the threads' stacks under the mutex. Before initialization and after
 * cleanup, allocation returns null, while Deallocate and GetPtrSize require a stack.
 */
#include "Runtime/Core/Memory/TLSAllocator.h"

#include <atomic>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace
{
std::atomic<int> s_InstanceCount{0};
// Guards every instance's table: a thread's cleanup destroys its allocator while other
// threads may be summing statistics over the table.
Mutex s_TableMutex;
} // namespace

TLSAllocator::TLSAllocator(const char* name) : BaseAllocator(name)
{
    // fetch_add returns the count before the increment, so the first instance sees 0 and a second
    // sees 1 and reports. The current-thread pointer is static, so two instances would share it.
    if (s_InstanceCount.fetch_add(1) != 0)
        ReportLogMessage("Only one instance of the TLS allocator is allowed because of TLS implementation", 0, "", 20,
                         kLogModeError, 0, 0, 0);
    for (StackAllocator*& allocator : m_ThreadAllocators)
        allocator = nullptr;
}

TLSAllocator::~TLSAllocator()
{
    s_InstanceCount.fetch_sub(1);
}

constinit thread_local StackAllocator* TLSAllocator::s_CurrentThreadAllocator = nullptr;

void* TLSAllocator::Allocate(size_t size, int align)
{
    return s_CurrentThreadAllocator != nullptr ? s_CurrentThreadAllocator->Allocate(size, align) : nullptr;
}

void* TLSAllocator::Reallocate(void* p, size_t size, int align)
{
    return s_CurrentThreadAllocator != nullptr ? s_CurrentThreadAllocator->Reallocate(p, size, align) : nullptr;
}

void TLSAllocator::Deallocate(void* p)
{
    VANTO_ASSERT(s_CurrentThreadAllocator != nullptr);
    s_CurrentThreadAllocator->Deallocate(p);
}

bool TLSAllocator::TryDeallocate(void* p)
{
    // With a stack assigned the answer is true even for a block outside its region, because the
    // stack forwards such a block to its overflow allocator.
    if (s_CurrentThreadAllocator == nullptr)
        return false;
    s_CurrentThreadAllocator->Deallocate(p);
    return true;
}

bool TLSAllocator::Contains(const void* p) const
{
    return s_CurrentThreadAllocator != nullptr && s_CurrentThreadAllocator->Contains(p);
}

size_t TLSAllocator::GetPtrSize(const void* p) const
{
    VANTO_ASSERT(s_CurrentThreadAllocator != nullptr);
    return s_CurrentThreadAllocator->GetPtrSize(p);
}

bool TLSAllocator::IsAssigned() const
{
    return s_CurrentThreadAllocator != nullptr;
}

template <typename Accessor> size_t TLSAllocator::SumOverThreads(Accessor accessor) const
{
    // Held across the accessor calls too: ThreadCleanup needs this lock to clear a slot before
    // deleting, so no stack disappears while it is being read.
    Mutex::AutoLock lock(s_TableMutex);
    size_t sum = 0;
    for (const StackAllocator* allocator : m_ThreadAllocators)
    {
        if (allocator != nullptr)
            sum += accessor(*allocator);
    }
    return sum;
}

size_t TLSAllocator::GetAllocatedMemorySize() const
{
    return SumOverThreads([](const StackAllocator& a) { return a.GetAllocatedMemorySize(); });
}

size_t TLSAllocator::GetReservedMemorySize() const
{
    return SumOverThreads([](const StackAllocator& a) { return a.GetReservedMemorySize(); });
}

size_t TLSAllocator::GetOverheadMemorySize() const
{
    return SumOverThreads([](const StackAllocator& a) { return a.GetOverheadMemorySize(); });
}

void TLSAllocator::ThreadInitialize(BaseAllocator* allocator)
{
    // The cast is unchecked, so the caller must pass a StackAllocator. Ownership passes to this
    // thread, whose ThreadCleanup deletes it.
    s_CurrentThreadAllocator = static_cast<StackAllocator*>(allocator);
    Mutex::AutoLock lock(s_TableMutex);
    for (StackAllocator*& entry : m_ThreadAllocators)
    {
        if (entry == nullptr)
        {
            entry = s_CurrentThreadAllocator;
            return;
        }
    }
}

void TLSAllocator::ThreadCleanup()
{
    StackAllocator* allocator = s_CurrentThreadAllocator;
    if (allocator == nullptr)
        return;
    s_CurrentThreadAllocator = nullptr;
    {
        // The slot must be empty before the delete below, or a statistics sum could reach a
        // destroyed stack. The inner scope releases the lock before the delete.
        Mutex::AutoLock lock(s_TableMutex);
        for (StackAllocator*& entry : m_ThreadAllocators)
        {
            if (entry == allocator)
            {
                entry = nullptr;
                break;
            }
        }
    }
    VantoDelete(allocator, kMemManager);
}

void TLSAllocator::FrameMaintenance(bool cleanup)
{
    // Reaches the calling thread's stack only, since a stack is not locked against its owner.
    if (s_CurrentThreadAllocator != nullptr)
        s_CurrentThreadAllocator->FrameMaintenance(cleanup);
}
