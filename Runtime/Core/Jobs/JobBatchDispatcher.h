#pragma once

#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Jobs/WorkerJobQueue.h"

// Collects single-job groups on the global queue and submits them together, which saves
// waking workers once per job. The fences it hands out may be waited on at any time.
class JobBatchDispatcher
{
public:
    static constexpr int kBatchPerWorker = -2;
    static constexpr int kUnlimitedBatch = -1;

    // `flags` gives the submission type (queued or immediate). A maximum batch of -2 means
    // the worker count; -1 means no limit.
    explicit JobBatchDispatcher(int flags = kJobScheduleQueued, int maximumBatch = kBatchPerWorker);
    // Kicks whatever is left.
    ~JobBatchDispatcher();
    JobBatchDispatcher(const JobBatchDispatcher&) = delete;
    JobBatchDispatcher& operator=(const JobBatchDispatcher&) = delete;

    // Waits on and clears a fence still set, then adds the job; kicks a full batch.
    void ScheduleJobDepends(JobFence& fence, JobFunc function, void* userData, const JobFence& dependency);
    void KickJobs();

private:
    WorkerJobQueue* m_Queue;
    int m_Flags;
    int m_MaximumBatch;
    JobBatch m_Batch;
};
