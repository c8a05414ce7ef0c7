#include "Runtime/Core/Jobs/JobFenceList.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/MemoryManager.h"

struct JobFenceList::List
{
    int32_t capacity;
    int32_t count;
    JobFence fences[1];
};

namespace
{
void FreeList(JobFenceList::List* list)
{
    VANTO_FREE(kMemTempJobAlloc, list);
}

void SyncListAndFree(void* userData)
{
    JobFenceList::List* list = static_cast<JobFenceList::List*>(userData);
    for (int i = 0; i < list->count; ++i)
        SyncFenceNoClear(list->fences[i]);
    FreeList(list);
}
} // namespace

JobFenceList::~JobFenceList()
{
    SyncFence(m_Fence);
    FreeList(m_List);
}

void JobFenceList::Create(int capacity)
{
    VANTO_ASSERT(m_List == nullptr && capacity >= 1);
    SyncFence(m_Fence);
    size_t size = sizeof(List) + sizeof(JobFence) * static_cast<size_t>(capacity - 1);
    m_List = static_cast<List*>(VANTO_MALLOC(kMemTempJobAlloc, size));
    VANTO_ASSERT(m_List != nullptr);
    m_List->capacity = capacity;
    m_List->count = 0;
}

void JobFenceList::ScheduleForEach(JobForEachFunc function, void* userData, int count, JobFunc combine, int flags)
{
    VANTO_ASSERT(m_List != nullptr && m_List->count < m_List->capacity);
    JobFence fence;
    ScheduleJobForEach(fence, function, userData, count, combine, flags);
    if (fence.group != nullptr)
        m_List->fences[m_List->count++] = fence;
}

void JobFenceList::ScheduleSyncJob(int flags)
{
    List* list = m_List;
    if (list == nullptr)
        return;
    m_List = nullptr;
    JobFence first = list->count > 0 ? list->fences[0] : JobFence();
    ScheduleJobDepends(m_Fence, &SyncListAndFree, list, first, flags);
}
