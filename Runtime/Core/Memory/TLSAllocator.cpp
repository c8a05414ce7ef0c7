#include "Runtime/Core/Memory/TLSAllocator.h"

#include <atomic>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace
{
thread_local StackAllocator* s_ThreadAllocator = nullptr;
std::atomic<int> s_InstanceCount{0};
// Guards every instance's table: a thread's cleanup destroys its allocator while other
// threads may be summing statistics over the table.
Mutex s_TableMutex;
} // namespace

TLSAllocator::TLSAllocator(const char* name) : BaseAllocator(name)
{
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

StackAllocator* TLSAllocator::GetCurrentThreadAllocator()
{
    return s_ThreadAllocator;
}

void* TLSAllocator::Allocate(size_t size, int align)
{
    return s_ThreadAllocator != nullptr ? s_ThreadAllocator->Allocate(size, align) : nullptr;
}

void* TLSAllocator::Reallocate(void* p, size_t size, int align)
{
    return s_ThreadAllocator != nullptr ? s_ThreadAllocator->Reallocate(p, size, align) : nullptr;
}

void TLSAllocator::Deallocate(void* p)
{
    VANTO_ASSERT(s_ThreadAllocator != nullptr);
    s_ThreadAllocator->Deallocate(p);
}

bool TLSAllocator::TryDeallocate(void* p)
{
    if (s_ThreadAllocator == nullptr)
        return false;
    s_ThreadAllocator->Deallocate(p);
    return true;
}

bool TLSAllocator::Contains(const void* p) const
{
    return s_ThreadAllocator != nullptr && s_ThreadAllocator->Contains(p);
}

size_t TLSAllocator::GetPtrSize(const void* p) const
{
    VANTO_ASSERT(s_ThreadAllocator != nullptr);
    return s_ThreadAllocator->GetPtrSize(p);
}

bool TLSAllocator::IsAssigned() const
{
    return s_ThreadAllocator != nullptr;
}

template <typename Accessor> size_t TLSAllocator::SumOverThreads(Accessor accessor) const
{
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
    s_ThreadAllocator = static_cast<StackAllocator*>(allocator);
    Mutex::AutoLock lock(s_TableMutex);
    for (StackAllocator*& entry : m_ThreadAllocators)
    {
        if (entry == nullptr)
        {
            entry = s_ThreadAllocator;
            return;
        }
    }
}

void TLSAllocator::ThreadCleanup()
{
    StackAllocator* allocator = s_ThreadAllocator;
    if (allocator == nullptr)
        return;
    s_ThreadAllocator = nullptr;
    {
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
    if (s_ThreadAllocator != nullptr)
        s_ThreadAllocator->FrameMaintenance(cleanup);
}
