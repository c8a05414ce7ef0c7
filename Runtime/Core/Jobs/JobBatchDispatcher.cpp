#include "Runtime/Core/Jobs/JobBatchDispatcher.h"

#include <algorithm>

#include "Runtime/Core/Jobs/JobSystem.h"

JobBatchDispatcher::JobBatchDispatcher(int flags, int maximumBatch)
    : m_Queue(&GetJobQueue()), m_Flags(flags), m_MaximumBatch(maximumBatch)
{
    if (m_MaximumBatch == kBatchPerWorker)
        m_MaximumBatch = std::max(m_Queue->GetWorkerCount(), 1);
}

JobBatchDispatcher::~JobBatchDispatcher()
{
    KickJobs();
}

void JobBatchDispatcher::ScheduleJobDepends(JobFence& fence, JobFunc function, void* userData,
                                            const JobFence& dependency)
{
    SyncFence(fence);
    JobFence effectiveDependency = (m_Flags & kJobScheduleNoDependency) != 0 ? JobFence() : dependency;
    fence = m_Queue->AddToBatch(m_Batch, function, userData, effectiveDependency, JobSubmissionType(m_Flags));
    if (m_MaximumBatch != kUnlimitedBatch && m_Batch.count >= m_MaximumBatch)
        KickJobs();
}

void JobBatchDispatcher::KickJobs()
{
    m_Queue->SubmitBatch(m_Batch, JobSubmissionType(m_Flags));
}
