#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"

class AtomicQueue;
class AtomicStack;
struct AtomicNode;
struct JobNode;

// Single-job groups collected for one submission (JobBatchDispatcher). Each group stays
// held until the batch is submitted, so waiting on one of its fences early is safe.
struct JobBatch
{
    AtomicNode* first = nullptr;
    AtomicNode* last = nullptr;
    int count = 0;
};

// A lock-free job queue with its own worker threads. Scheduling, executing and
// completing take no lock and make no system call except to wake sleeping workers and
// to park the main thread while it waits.
//
// Any thread may schedule and wait. Only the main thread sleeps while waiting and runs
// main-thread-only groups; other threads waiting on a group execute ready jobs meanwhile.
// A job must not wait on a group that depends on its own group.
class WorkerJobQueue
{
public:
    enum QuitState : int32_t
    {
        kRunning = 0,
        kQuitNow = 1,
        kQuitWhenIdle = 2,
    };

    // Per-thread temporary memory of the workers of queues other than the global one.
    static constexpr size_t kWorkerTempAllocatorSize = 0x8000;

    // Starts `workerCount` (at least 1) threads named `threadName`, each with
    // `tempAllocatorSize` bytes of per-thread temporary memory. The names are not copied.
    WorkerJobQueue(int workerCount, size_t tempAllocatorSize, int processor, const char* queueName,
                   const char* threadName);
    ~WorkerJobQueue();
    WorkerJobQueue(const WorkerJobQueue&) = delete;
    WorkerJobQueue& operator=(const WorkerJobQueue&) = delete;

    // Stops the workers: now, or once nothing is left to run. Work still scheduled when
    // they have stopped is then run on the calling thread, so every fence completes.
    // Later calls do nothing.
    void Shutdown(QuitState state);
    void SetThreadPriority(ThreadPriority priority);

    int GetWorkerCount() const { return m_WorkerCount; }
    const char* GetName() const { return m_QueueName; }

    // `type` is a submission type (kJobScheduleQueued, kJobScheduleImmediate or, for single
    // jobs only, kJobScheduleMainThreadOnly). A null dependency means none.
    JobFence ScheduleJob(JobFunc function, void* userData, const JobFence& dependency, int type);
    // A count of 0 schedules nothing and answers a null fence.
    JobFence ScheduleMultipleJobs(const JobInfo* jobs, int count, const JobFence& dependency, int type);
    // function(userData, i) for i in 0..count-1, then combine(userData) once when given.
    // A count of 0 schedules nothing, not even the combine function.
    JobFence ScheduleForEach(JobForEachFunc function, void* userData, int count, JobFunc combine,
                             const JobFence& dependency, int type);

    JobFence AddToBatch(JobBatch& batch, JobFunc function, void* userData, const JobFence& dependency, int type);
    void SubmitBatch(JobBatch& batch, int type);

    // Returns once the fence's group has completed; see the class comment for who helps.
    void WaitForFence(const JobFence& fence, bool runMainThreadGroups);

    // Runs one queued main-thread-only group on the calling thread; false when none.
    bool ExecuteMainThreadJobs();
    // Runs one ready job, or starts one queued group; false when there was neither.
    bool ExecuteOneJob();

    // Frees the calling thread's waiter record, made when it first slept on a group.
    static void ReleaseThreadWaiter();

private:
    // Sleeping workers count below zero; waking never raises the count above the maximum.
    class WakeSemaphore
    {
    public:
        explicit WakeSemaphore(int maximum) : m_Maximum(maximum) {}
        void Signal(int count);
        void Wait();

    private:
        std::atomic<int32_t> m_Count{0};
        int32_t m_Maximum;
        Semaphore m_Semaphore;
    };

    static void* WorkerLoop(void* userData);

    JobGroup* CreateGroup(int jobCount, JobFunc combine, void* combineData, const JobFence& dependency, int type);
    JobFence SubmitGroup(JobGroup* group, int type);
    bool StartGroup(JobGroup* group, JobNode* first, uint64_t tag, uint32_t adjustment, bool runFirst);
    void StartHeldGroup(JobGroup* group, bool runFirst);
    void ReleaseHeldBit(JobGroup* group);
    void AttachToDependency(JobGroup* group, JobNode* first, JobNode* last);
    void ExecuteJob(JobNode* node, uint64_t completionTag, uint32_t decrement);
    void CompleteGroup(JobGroup* group, uint64_t completionTag, bool recycle);
    void PushReady(JobNode* first, JobNode* last, int count);
    bool ExecuteReadyJob();
    bool StartQueuedGroup();
    void WaitForGroup(JobGroup* group, uint32_t version, bool runMainThreadGroups);
    bool RegisterWaiter(JobGroup* group, uint32_t version);
    void WakeWorkers(int count);

    AtomicStack* m_ReadyStack;
    AtomicQueue* m_MainQueue;
    AtomicQueue* m_MainThreadQueue;
    int32_t m_WorkerCount;
    Thread* m_Threads;
    WakeSemaphore m_WakeSemaphore;
    // Jobs submitted and not yet started (main-thread-only groups excluded). Workers sleep
    // only while it is below the number of awake workers.
    std::atomic<int32_t> m_PendingJobs{0};
    std::atomic<int32_t> m_AwakeWorkers{0};
    std::atomic<int32_t> m_QuitState{kRunning};
    const char* m_QueueName;
    const char* m_ThreadName;
};
