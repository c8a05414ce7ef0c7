#include "Runtime/Core/Jobs/JobPool.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Jobs/JobGroup.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/AtomicStack.h"
#include "Runtime/Core/Threads/Thread.h"

namespace
{
// Queues are created and destroyed at start-up and shutdown; the lock only orders
// the rare case of two threads doing it at once.
std::atomic_flag s_Lock = ATOMIC_FLAG_INIT;
int s_Users = 0;
AtomicStack* s_Groups = nullptr;
AtomicStack* s_Nodes = nullptr;

class PoolLock
{
public:
    PoolLock()
    {
        while (s_Lock.test_and_set(std::memory_order_acquire))
            SpinPause();
    }
    ~PoolLock() { s_Lock.clear(std::memory_order_release); }
    PoolLock(const PoolLock&) = delete;
    PoolLock& operator=(const PoolLock&) = delete;
};

AtomicStack* CreatePool()
{
    AtomicStack* pool = CreateAtomicStack();
    if (pool == nullptr)
        JobPool::FailAllocation(sizeof(AtomicStack));
    return pool;
}

void FreePools()
{
    while (AtomicNode* handle = s_Groups->Pop())
    {
        FreeWithThreadLabel(handle->GetData(0));
        FreeWithThreadLabel(handle);
    }
    while (AtomicNode* node = s_Nodes->Pop())
        FreeWithThreadLabel(node);
    FreeWithThreadLabel(s_Groups);
    FreeWithThreadLabel(s_Nodes);
    s_Groups = nullptr;
    s_Nodes = nullptr;
}
} // namespace

void JobPool::Acquire()
{
    PoolLock lock;
    if (s_Users++ == 0)
    {
        s_Groups = CreatePool();
        s_Nodes = CreatePool();
    }
}

void JobPool::Release()
{
    PoolLock lock;
    VANTO_ASSERT(s_Users > 0);
    if (--s_Users == 0)
        FreePools();
}

JobGroup* JobPool::PopGroup()
{
    if (AtomicNode* handle = s_Groups->Pop())
    {
        JobGroup* group = static_cast<JobGroup*>(handle->GetData(0));
        group->m_Handle = handle;
        return group;
    }
    AtomicNode* handle = new (AllocateRecord(sizeof(AtomicNode))) AtomicNode();
    JobGroup* group = new (AllocateRecord(sizeof(JobGroup))) JobGroup();
    group->m_State.Clear();
    group->m_Handle = handle;
    handle->SetData(0, group);
    return group;
}

void JobPool::PushGroup(JobGroup* group)
{
    s_Groups->Push(group->m_Handle);
}

JobNode* JobPool::PopNode()
{
    if (AtomicNode* node = s_Nodes->Pop())
        return static_cast<JobNode*>(node);
    return new (AllocateRecord(sizeof(JobNode))) JobNode();
}

void JobPool::PushNode(JobNode* node)
{
    s_Nodes->Push(node);
}

void JobPool::FailAllocation(size_t size)
{
    char message[128];
    std::snprintf(message, sizeof(message), "Job system out of memory: could not allocate a record of %zu bytes.",
                  size);
    ReportLogMessage(message, 0, "", __LINE__, kLogModeError, 0, 0, 0);
    std::abort();
}

void* JobPool::AllocateRecord(size_t size)
{
    void* memory = VANTO_MALLOC_NULL(kMemThread, size, 16);
    if (memory == nullptr)
        FailAllocation(size);
    return memory;
}
