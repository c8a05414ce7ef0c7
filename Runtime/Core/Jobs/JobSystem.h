#pragma once

#include "Runtime/Core/Jobs/JobFence.h"

class WorkerJobQueue;

// The global job queue and the scheduling functions that use it.

// Creates the global queue. A worker count of -1 means one fewer than the processors;
// the count is clamped to 0..128 and 0 becomes 1. Workers get 256 KB of temporary memory.
WorkerJobQueue* CreateWorkerJobQueue(const char* queueName, const char* threadName, int workerCount);
// The engine's start-up creates the global queue with these; the shutdown destroys it.
void CreateJobSystem();
void DestroyJobSystem();
WorkerJobQueue& GetJobQueue();
bool HasJobQueue();
// 0 without a global queue.
int GetJobQueueThreadCount();

// Each scheduling function first waits on and clears a fence still set, then stores the
// new group's fence in it. `flags` is a JobScheduleFlags word. A null dependency fence
// means none.
void ScheduleJob(JobFence& fence, JobFunc function, void* userData, int flags = kJobScheduleQueued);
void ScheduleJobDepends(JobFence& fence, JobFunc function, void* userData, const JobFence& dependency,
                        int flags = kJobScheduleQueued);
// A count of 0 schedules nothing and leaves the fence untouched.
void ScheduleMultipleJobs(JobFence& fence, const JobInfo* jobs, int count, int flags = kJobScheduleQueued);
void ScheduleMultipleJobsDepends(JobFence& fence, const JobInfo* jobs, int count, const JobFence& dependency,
                                 int flags = kJobScheduleQueued);
// function(userData, i) for i in 0..count-1, then combine(userData) once when given. Over
// 0 items nothing runs, not even the combine function, and the fence stays null.
void ScheduleJobForEach(JobFence& fence, JobForEachFunc function, void* userData, int count, JobFunc combine,
                        int flags = kJobScheduleQueued);
void ScheduleJobForEachWithCombine(JobFence& fence, JobForEachFunc function, void* userData, int count,
                                   const JobFence& dependency, JobFunc combine, int flags = kJobScheduleQueued);

// Waits for the fence's group (without running main-thread groups) and clears it.
void SyncFence(JobFence& fence);
void SyncFenceNoClear(const JobFence& fence);
// True for a null fence or a completed group, also after the group's record was reused.
bool IsFenceDone(const JobFence& fence);

// Runs one queued main-thread-only group on the calling thread; false when there was none.
bool ExecuteMainThreadJobs();
// Runs one ready job, or starts one queued group, when the global queue exists.
bool ExecuteOneJob();
