#include "Runtime/Core/Jobs/JobSystem.h"

#include <algorithm>
#include <new>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Jobs/JobGroup.h"
#include "Runtime/Core/Jobs/JobPool.h"
#include "Runtime/Core/Jobs/WorkerJobQueue.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/ProcessorCount.h"

namespace
{
constexpr size_t kGlobalWorkerTempAllocatorSize = 0x40000;
constexpr int kMaxWorkerCount = 128;

WorkerJobQueue* s_JobQueue = nullptr;

JobFence DependencyOf(const JobFence& dependency, int flags)
{
    return (flags & kJobScheduleNoDependency) != 0 ? JobFence() : dependency;
}
} // namespace

WorkerJobQueue* CreateWorkerJobQueue(const char* queueName, const char* threadName, int workerCount)
{
    VANTO_ASSERT(s_JobQueue == nullptr);
    if (workerCount == -1)
        workerCount = GetProcessorCountAlias() - 1;
    workerCount = std::clamp(workerCount, 0, kMaxWorkerCount);
    if (workerCount == 0)
        workerCount = 1;
    void* memory = JobPool::AllocateRecord(sizeof(WorkerJobQueue));
    s_JobQueue = new (memory) WorkerJobQueue(workerCount, kGlobalWorkerTempAllocatorSize, -1, queueName, threadName);
    return s_JobQueue;
}

void CreateJobSystem()
{
    CreateWorkerJobQueue("Vanto Job System", "Worker Thread", -1);
}

void DestroyJobSystem()
{
    if (s_JobQueue == nullptr)
        return;
    // Jobs left over run during the shutdown and may schedule more on the global queue:
    // it stays reachable until it is gone.
    s_JobQueue->~WorkerJobQueue();
    FreeWithThreadLabel(s_JobQueue);
    s_JobQueue = nullptr;
    WorkerJobQueue::ReleaseThreadWaiter();
}

WorkerJobQueue& GetJobQueue()
{
    VANTO_ASSERT(s_JobQueue != nullptr);
    return *s_JobQueue;
}

bool HasJobQueue()
{
    return s_JobQueue != nullptr;
}

int GetJobQueueThreadCount()
{
    return s_JobQueue != nullptr ? s_JobQueue->GetWorkerCount() : 0;
}

void ScheduleJob(JobFence& fence, JobFunc function, void* userData, int flags)
{
    ScheduleJobDepends(fence, function, userData, JobFence(), flags);
}

void ScheduleJobDepends(JobFence& fence, JobFunc function, void* userData, const JobFence& dependency, int flags)
{
    SyncFence(fence);
    fence = GetJobQueue().ScheduleJob(function, userData, DependencyOf(dependency, flags), JobSubmissionType(flags));
}

void ScheduleMultipleJobs(JobFence& fence, const JobInfo* jobs, int count, int flags)
{
    ScheduleMultipleJobsDepends(fence, jobs, count, JobFence(), flags);
}

void ScheduleMultipleJobsDepends(JobFence& fence, const JobInfo* jobs, int count, const JobFence& dependency, int flags)
{
    if (count == 0)
        return;
    SyncFence(fence);
    fence = GetJobQueue().ScheduleMultipleJobs(jobs, count, DependencyOf(dependency, flags), JobSubmissionType(flags));
}

void ScheduleJobForEach(JobFence& fence, JobForEachFunc function, void* userData, int count, JobFunc combine, int flags)
{
    ScheduleJobForEachWithCombine(fence, function, userData, count, JobFence(), combine, flags);
}

void ScheduleJobForEachWithCombine(JobFence& fence, JobForEachFunc function, void* userData, int count,
                                   const JobFence& dependency, JobFunc combine, int flags)
{
    SyncFence(fence);
    fence = GetJobQueue().ScheduleForEach(function, userData, count, combine, DependencyOf(dependency, flags),
                                          JobSubmissionType(flags));
}

void SyncFence(JobFence& fence)
{
    SyncFenceNoClear(fence);
    fence.Clear();
}

void SyncFenceNoClear(const JobFence& fence)
{
    if (fence.group != nullptr)
        GetJobQueue().WaitForFence(fence, false);
}

bool IsFenceDone(const JobFence& fence)
{
    return fence.group == nullptr || IsJobGroupDone(fence.group, fence.version);
}

bool ExecuteMainThreadJobs()
{
    return s_JobQueue != nullptr && s_JobQueue->ExecuteMainThreadJobs();
}

bool ExecuteOneJob()
{
    return s_JobQueue != nullptr && s_JobQueue->ExecuteOneJob();
}
