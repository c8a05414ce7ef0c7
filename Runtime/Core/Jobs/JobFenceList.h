#pragma once

#include "Runtime/Core/Jobs/JobFence.h"

// Fences of several for-each groups, collected so that one job can wait on all of them
// and the owner keeps a single fence. The list lives in job-temporary memory (label 2)
// and is freed by that job.
class JobFenceList
{
public:
    JobFenceList() = default;
    // Waits on the sync job's fence and frees a list that was never handed to one.
    ~JobFenceList();
    JobFenceList(const JobFenceList&) = delete;
    JobFenceList& operator=(const JobFenceList&) = delete;

    // Waits on the fence this slot still holds, then makes room for `capacity` fences.
    void Create(int capacity);
    // Schedules a for-each group on the global queue and lists its fence.
    void ScheduleForEach(JobForEachFunc function, void* userData, int count, JobFunc combine,
                         int flags = kJobScheduleQueued);
    // Hands the list to one job, depending on the first listed fence, that waits on every
    // listed fence and then frees the list; the slot then holds that job's fence.
    void ScheduleSyncJob(int flags = kJobScheduleQueued);

    JobFence& GetFence() { return m_Fence; }

    struct List;

private:
    List* m_List = nullptr;
    JobFence m_Fence;
};
