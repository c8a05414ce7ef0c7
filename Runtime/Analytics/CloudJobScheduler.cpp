/*
 * Runs a service's jobs on a single below-normal-priority worker, whose queue is built by Start,
 * fed by ScheduleJob and torn down by Stop.
 */
#include "Runtime/Analytics/CloudJobScheduler.h"

#include <new>

#include "Runtime/Core/Jobs/WorkerJobQueue.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace VantoEngine::Analytics
{
bool CloudJobScheduler::Start()
{
    if (m_Started)
        return false;
    // The queue is constructed in labelled memory, so Stop has to call the destructor itself and
    // free with the same label.
    void* memory = NewWithLabel(sizeof(WorkerJobQueue), kMemCloudService, 16, "", __LINE__);
    m_Queue = new (memory)
        WorkerJobQueue(1, WorkerJobQueue::kWorkerTempAllocatorSize, -1, "CloudJobScheduler", "Worker Thread");
    m_Queue->SetThreadPriority(kBelowNormalPriority);
    m_Started = true;
    return true;
}

bool CloudJobScheduler::Stop()
{
    if (!m_Started)
        return false;
    WorkerJobQueue* queue = m_Queue;
    m_Queue = nullptr;
    // Shutdown comes first: waiting jobs still need the live queue.
    queue->Shutdown(WorkerJobQueue::kQuitWhenIdle);
    queue->~WorkerJobQueue();
    FreeWithLabel(queue, kMemCloudService);
    m_Started = false;
    return true;
}

bool CloudJobScheduler::ScheduleJob(JobFunc function, void* data)
{
    m_Queue->ScheduleJob(function, data, JobFence(), kJobScheduleQueued);
    return true;
}
} // namespace VantoEngine::Analytics
