#include "Runtime/Core/Jobs/WorkerJobQueue.h"

#include <algorithm>
#include <new>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Jobs/JobGroup.h"
#include "Runtime/Core/Jobs/JobPool.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/AtomicQueue.h"
#include "Runtime/Core/Threads/AtomicStack.h"
#include "Runtime/Core/Threads/ThreadId.h"

namespace
{
constexpr uint32_t kHeldBit = JobGroup::kHeldBit;
constexpr uint32_t kCountMask = JobGroup::kCountMask;
// Completion of a group whose tag says running: the tag after it.
constexpr uint64_t kCompleteAfterRunningTag = 0;
constexpr int kMaxJobsPerGroup = static_cast<int>(kCountMask) - 1;

// One per thread that has slept on a group; only the main thread sleeps.
struct WaiterRecord
{
    Semaphore semaphore;
};

thread_local WaiterRecord* t_Waiter = nullptr;

WaiterRecord* GetThreadWaiter()
{
    if (t_Waiter == nullptr)
        t_Waiter = new (JobPool::AllocateRecord(sizeof(WaiterRecord))) WaiterRecord();
    return t_Waiter;
}

void SignalWaiter(void* userData)
{
    static_cast<WaiterRecord*>(userData)->semaphore.Signal();
}

uint32_t VersionOf(uint64_t tag)
{
    return static_cast<uint32_t>(tag);
}

// Prepending a chain to a group's waiter list stores the old head in the chain's last
// link as part of the swap; the link is the first word of the node.
void** LinkAddress(JobNode* node)
{
    return reinterpret_cast<void**>(static_cast<AtomicNode*>(node));
}

bool HasDependency(const JobGroup* group)
{
    return group->m_Dependency != nullptr;
}
} // namespace

void WorkerJobQueue::WakeSemaphore::Signal(int count)
{
    int32_t current = m_Count.load(std::memory_order_relaxed);
    int32_t raised;
    do
    {
        if (current >= m_Maximum)
            return;
        raised = std::min(current + count, m_Maximum);
    } while (!m_Count.compare_exchange_weak(current, raised, std::memory_order_acq_rel, std::memory_order_relaxed));

    // Each step up from below zero is a sleeping worker to wake.
    for (int32_t step = current; step < std::min(raised, 0); ++step)
        m_Semaphore.Signal();
}

void WorkerJobQueue::WakeSemaphore::Wait()
{
    if (m_Count.fetch_sub(1, std::memory_order_acq_rel) <= 0)
        m_Semaphore.WaitForSignal();
}

WorkerJobQueue::WorkerJobQueue(int workerCount, size_t tempAllocatorSize, int processor, const char* queueName,
                               const char* threadName)
    : m_WorkerCount(workerCount), m_WakeSemaphore(workerCount), m_QueueName(queueName), m_ThreadName(threadName)
{
    VANTO_ASSERT(workerCount >= 1);
    JobPool::Acquire();
    m_ReadyStack = CreateAtomicStack();
    m_MainQueue = CreateAtomicQueue();
    m_MainThreadQueue = CreateAtomicQueue();
    if (m_ReadyStack == nullptr || m_MainQueue == nullptr || m_MainThreadQueue == nullptr)
        JobPool::FailAllocation(sizeof(AtomicQueue));

    m_Threads = static_cast<Thread*>(JobPool::AllocateRecord(sizeof(Thread) * workerCount));
    for (int i = 0; i < workerCount; ++i)
    {
        Thread* thread = new (&m_Threads[i]) Thread();
        thread->SetName(threadName);
        thread->SetTempAllocatorSize(tempAllocatorSize);
        thread->Launch(&WorkerJobQueue::WorkerLoop, this, 0, processor);
    }
}

WorkerJobQueue::~WorkerJobQueue()
{
    Shutdown(kQuitNow);
}

void WorkerJobQueue::Shutdown(QuitState state)
{
    int32_t running = kRunning;
    if (!m_QuitState.compare_exchange_strong(running, state, std::memory_order_acq_rel))
        return;

    for (int i = 0; i < m_WorkerCount; ++i)
        m_WakeSemaphore.Signal(1);
    for (int i = 0; i < m_WorkerCount; ++i)
    {
        m_Threads[i].WaitForExit(true);
        m_Threads[i].~Thread();
    }
    FreeWithThreadLabel(m_Threads);
    m_Threads = nullptr;

    // Workers told to stop now may leave jobs behind; left there they would never
    // complete their fences, and the queues could not be destroyed.
    while (ExecuteReadyJob() || StartQueuedGroup() || ExecuteMainThreadJobs())
    {
    }

    DestroyAtomicQueue(m_MainQueue);
    DestroyAtomicQueue(m_MainThreadQueue);
    FreeWithThreadLabel(m_ReadyStack);
    m_MainQueue = nullptr;
    m_MainThreadQueue = nullptr;
    m_ReadyStack = nullptr;
    JobPool::Release();
}

void WorkerJobQueue::SetThreadPriority(ThreadPriority priority)
{
    for (int i = 0; i < m_WorkerCount && m_Threads != nullptr; ++i)
        m_Threads[i].SetPriority(priority);
}

void* WorkerJobQueue::WorkerLoop(void* userData)
{
    WorkerJobQueue* queue = static_cast<WorkerJobQueue*>(userData);
    queue->m_AwakeWorkers.fetch_add(1, std::memory_order_relaxed);
    for (;;)
    {
        int32_t quit = queue->m_QuitState.load(std::memory_order_acquire);
        if (quit == kQuitNow)
            break;
        if (queue->ExecuteReadyJob() || queue->StartQueuedGroup())
            continue;
        if (quit == kQuitWhenIdle)
            break;
        if (queue->m_PendingJobs.load(std::memory_order_relaxed) <
            queue->m_AwakeWorkers.load(std::memory_order_relaxed))
        {
            queue->m_AwakeWorkers.fetch_sub(1, std::memory_order_relaxed);
            queue->m_WakeSemaphore.Wait();
            queue->m_AwakeWorkers.fetch_add(1, std::memory_order_relaxed);
        }
        else
        {
            Thread::Sleep(0.0);
        }
    }
    queue->m_AwakeWorkers.fetch_sub(1, std::memory_order_relaxed);
    return nullptr;
}

JobGroup* WorkerJobQueue::CreateGroup(int jobCount, JobFunc combine, void* combineData, const JobFence& dependency,
                                      int type)
{
    VANTO_ASSERT(jobCount >= 1 && jobCount <= kMaxJobsPerGroup);
    JobGroup* group = JobPool::PopGroup();
    group->m_Count.store(static_cast<uint32_t>(jobCount) + (combine != nullptr ? 1 : 0), std::memory_order_relaxed);
    group->m_JobCount = static_cast<uint32_t>(jobCount);
    group->m_Combine = combine;
    group->m_CombineData = combineData;
    // A dependency already complete is no dependency; comparing versions keeps a stale
    // fence to a reused record from counting as pending.
    bool pendingDependency = dependency.group != nullptr && !IsJobGroupDone(dependency.group, dependency.version);
    group->m_Dependency = pendingDependency ? dependency.group : nullptr;
    group->m_DependencyVersion = pendingDependency ? dependency.version : 0;
    group->m_Type.store(type, std::memory_order_relaxed);

    JobNode* first = nullptr;
    JobNode* last = nullptr;
    for (int i = 0; i < jobCount; ++i)
    {
        JobNode* node = JobPool::PopNode();
        node->m_Group = group;
        node->m_Index = 0;
        if (last != nullptr)
            last->SetNext(node);
        else
            first = node;
        last = node;
    }
    last->SetNext(nullptr);
    group->m_LastJob = last;
    group->m_State.Store(first, group->m_State.LoadTag());
    return group;
}

JobFence WorkerJobQueue::SubmitGroup(JobGroup* group, int type)
{
    AtomicTaggedPointer::Value state = group->m_State.Load();
    int jobCount = static_cast<int>(group->m_JobCount);
    // Once submitted the group may complete and be reused at any moment: nothing of it
    // is read after the hand-over below.
    JobFence fence{group, VersionOf(state.tag + 2)};

    if (type == kJobScheduleMainThreadOnly)
    {
        VANTO_ASSERT(jobCount == 1 && group->m_Combine == nullptr);
        group->m_Count.fetch_or(kHeldBit, std::memory_order_relaxed);
        m_MainThreadQueue->Enqueue(group->m_Handle);
        return fence;
    }

    m_PendingJobs.fetch_add(jobCount, std::memory_order_relaxed);
    if (type == kJobScheduleImmediate)
    {
        StartGroup(group, static_cast<JobNode*>(state.pointer), state.tag, 0, false);
        return fence;
    }

    VANTO_ASSERT(type == kJobScheduleQueued);
    group->m_Count.fetch_or(kHeldBit, std::memory_order_relaxed);
    m_MainQueue->Enqueue(group->m_Handle);
    WakeWorkers(jobCount);
    return fence;
}

// Exactly one thread wins the swap that takes a pending group's jobs. The winner places
// them: after their dependency, on the ready stack, or (run-first) runs the first itself
// with `adjustment` as its count decrement. Answers true when that finished the group.
// Unless the first job ran here, a held bit in `adjustment` is released.
bool WorkerJobQueue::StartGroup(JobGroup* group, JobNode* first, uint64_t tag, uint32_t adjustment, bool runFirst)
{
    if (group->m_State.TakeIfUnchanged(first, tag) != nullptr)
    {
        JobNode* last = group->m_LastJob;
        if (HasDependency(group))
        {
            AttachToDependency(group, first, last);
        }
        else if (runFirst)
        {
            int jobCount = static_cast<int>(group->m_JobCount);
            if (jobCount > 1)
                PushReady(first->NextJob(), last, jobCount - 1);
            ExecuteJob(first, tag + 2, adjustment);
            return jobCount == 1;
        }
        else
        {
            PushReady(first, last, static_cast<int>(group->m_JobCount));
        }
    }
    if ((adjustment & kHeldBit) != 0)
        ReleaseHeldBit(group);
    return false;
}

void WorkerJobQueue::StartHeldGroup(JobGroup* group, bool runFirst)
{
    AtomicTaggedPointer::Value state = group->m_State.Load();
    if (state.pointer != nullptr && (state.tag & 1) == 0)
        StartGroup(group, static_cast<JobNode*>(state.pointer), state.tag, runFirst ? kHeldBit | 1 : kHeldBit,
                   runFirst);
    else
        ReleaseHeldBit(group);
}

void WorkerJobQueue::ReleaseHeldBit(JobGroup* group)
{
    if (group->m_Count.fetch_add(kHeldBit, std::memory_order_acq_rel) + kHeldBit != 0)
        return;
    // The last job has finished; its thread publishes completion before it lets go.
    while ((group->m_State.LoadTag() & 1) != 0)
        SpinPause();
    JobPool::PushGroup(group);
}

void WorkerJobQueue::AttachToDependency(JobGroup* group, JobNode* first, JobNode* last)
{
    int count = static_cast<int>(group->m_JobCount);
    JobGroup* dependency = group->m_Dependency;
    uint32_t version = group->m_DependencyVersion;
    while (dependency != nullptr)
    {
        AtomicTaggedPointer::Value state = dependency->m_State.Load();
        uint32_t tag = VersionOf(state.tag);
        bool mainThreadOnly = dependency->m_Type.load(std::memory_order_relaxed) == kJobScheduleMainThreadOnly;
        uint64_t runningTag;
        if (tag == version - 2 && !mainThreadOnly)
        {
            runningTag = state.tag + 1;
            if (dependency->m_State.TakeIfUnchanged(state.pointer, state.tag) != nullptr)
            {
                // The dependency cannot complete while its jobs are in our hands, so the
                // prepend succeeds and its fields stay put; its jobs go after its own dependency.
                JobNode* dependencyFirst = static_cast<JobNode*>(state.pointer);
                JobNode* dependencyLast = dependency->m_LastJob;
                int dependencyCount = static_cast<int>(dependency->m_JobCount);
                JobGroup* next = dependency->m_Dependency;
                uint32_t nextVersion = dependency->m_DependencyVersion;
                bool attached = dependency->m_State.CompareExchangePointer(first, LinkAddress(last), runningTag);
                VANTO_ASSERT(attached);
                first = dependencyFirst;
                last = dependencyLast;
                count = dependencyCount;
                dependency = next;
                version = nextVersion;
                continue;
            }
        }
        else if (tag == version - 1)
        {
            runningTag = state.tag;
        }
        else
        {
            // Done, or a main-thread-only group that nothing can attach to: the jobs wait
            // for it when they run.
            break;
        }
        // Running: completion takes the list with one swap, so a prepend either lands
        // before it or fails on the new tag.
        if (dependency->m_State.CompareExchangePointer(first, LinkAddress(last), runningTag))
            return;
        break;
    }
    PushReady(first, last, count);
}

void WorkerJobQueue::ExecuteJob(JobNode* node, uint64_t completionTag, uint32_t decrement)
{
    JobGroup* group = node->m_Group;
    if (group->m_Type.load(std::memory_order_relaxed) != kJobScheduleMainThreadOnly)
        m_PendingJobs.fetch_sub(1, std::memory_order_relaxed);
    if (group->m_Dependency != nullptr)
        WaitForGroup(group->m_Dependency, group->m_DependencyVersion, false);

    if ((node->m_Index & JobNode::kIndexBit) != 0)
        node->m_ForEachFunction(node->m_UserData, node->m_Index & ~JobNode::kIndexBit);
    else
        node->m_Function(node->m_UserData);

    // Read before the count drops: after that the group may complete and be reused.
    JobFunc combine = group->m_Combine;
    void* combineData = group->m_CombineData;
    uint32_t remaining = group->m_Count.fetch_sub(decrement, std::memory_order_acq_rel) - decrement;
    if (combine != nullptr && (remaining & kCountMask) == 1)
    {
        combine(combineData);
        remaining = group->m_Count.fetch_sub(1, std::memory_order_acq_rel) - 1;
    }
    if ((remaining & kCountMask) == 0)
        CompleteGroup(group, completionTag, remaining == 0);
    JobPool::PushNode(node);
}

void WorkerJobQueue::CompleteGroup(JobGroup* group, uint64_t completionTag, bool recycle)
{
    uint64_t tag = completionTag != kCompleteAfterRunningTag ? completionTag : group->m_State.LoadTag() + 1;
    JobNode* waiting = static_cast<JobNode*>(group->m_State.ExchangeWithTag(tag));

    JobNode* readyFirst = nullptr;
    JobNode* readyLast = nullptr;
    int readyCount = 0;
    while (waiting != nullptr)
    {
        JobNode* next = waiting->NextJob();
        if (waiting->m_Function == &SignalWaiter)
        {
            void* waiter = waiting->m_UserData;
            JobPool::PushNode(waiting);
            SignalWaiter(waiter);
        }
        else
        {
            if (readyLast != nullptr)
                readyLast->SetNext(waiting);
            else
                readyFirst = waiting;
            readyLast = waiting;
            ++readyCount;
        }
        waiting = next;
    }
    if (readyFirst != nullptr)
        PushReady(readyFirst, readyLast, readyCount);
    if (recycle)
        JobPool::PushGroup(group);
}

void WorkerJobQueue::PushReady(JobNode* first, JobNode* last, int count)
{
    m_ReadyStack->PushAll(first, last);
    WakeWorkers(count);
}

void WorkerJobQueue::WakeWorkers(int count)
{
    m_WakeSemaphore.Signal(std::min(count, static_cast<int>(m_WorkerCount)));
}

bool WorkerJobQueue::ExecuteReadyJob()
{
    AtomicNode* node = m_ReadyStack->Pop();
    if (node == nullptr)
        return false;
    ExecuteJob(static_cast<JobNode*>(node), kCompleteAfterRunningTag, 1);
    return true;
}

// A dequeued node carries the group and becomes its handle.
bool WorkerJobQueue::StartQueuedGroup()
{
    AtomicNode* handle = m_MainQueue->Dequeue();
    if (handle == nullptr)
        return false;
    JobGroup* group = static_cast<JobGroup*>(handle->GetData(0));
    group->m_Handle = handle;
    StartHeldGroup(group, true);
    return true;
}

bool WorkerJobQueue::ExecuteMainThreadJobs()
{
    AtomicNode* handle = m_MainThreadQueue->Dequeue();
    if (handle == nullptr)
        return false;
    JobGroup* group = static_cast<JobGroup*>(handle->GetData(0));
    group->m_Handle = handle;
    AtomicTaggedPointer::Value state = group->m_State.Load();
    group->m_State.Store(nullptr, state.tag);
    ExecuteJob(static_cast<JobNode*>(state.pointer), state.tag + 2, kHeldBit | 1);
    return true;
}

bool WorkerJobQueue::ExecuteOneJob()
{
    return ExecuteReadyJob() || StartQueuedGroup();
}

void WorkerJobQueue::WaitForFence(const JobFence& fence, bool runMainThreadGroups)
{
    WaitForGroup(fence.group, fence.version, runMainThreadGroups);
}

void WorkerJobQueue::WaitForGroup(JobGroup* group, uint32_t version, bool runMainThreadGroups)
{
    if (group == nullptr || IsJobGroupDone(group, version))
        return;
    bool isMainThread = CurrentThread::IsMainThread();

    // The type may belong to a newer use of a recycled record; the group is then done
    // and either loop ends at once.
    if (group->m_Type.load(std::memory_order_relaxed) == kJobScheduleMainThreadOnly)
    {
        while (!IsJobGroupDone(group, version))
        {
            bool ran = isMainThread ? ExecuteMainThreadJobs() : ExecuteReadyJob();
            if (!ran)
                SpinPause();
        }
        return;
    }

    AtomicTaggedPointer::Value state = group->m_State.Load();
    if (VersionOf(state.tag) == version - 2 && state.pointer != nullptr &&
        StartGroup(group, static_cast<JobNode*>(state.pointer), state.tag, 1, true))
        return;

    while (!IsJobGroupDone(group, version))
    {
        if (isMainThread && runMainThreadGroups && ExecuteMainThreadJobs())
            continue;
        if (ExecuteReadyJob())
            continue;
        if (isMainThread)
        {
            if (RegisterWaiter(group, version))
                t_Waiter->semaphore.WaitForSignal();
        }
        else
        {
            SpinPause();
        }
    }
}

// Answers true when a waiter node is on the group's list: its completion signals the
// calling thread's semaphore exactly once.
bool WorkerJobQueue::RegisterWaiter(JobGroup* group, uint32_t version)
{
    AtomicTaggedPointer::Value state = group->m_State.Load();
    if (VersionOf(state.tag) == version - 2)
    {
        if (state.pointer != nullptr)
            StartGroup(group, static_cast<JobNode*>(state.pointer), state.tag, 0, false);
        ++state.tag;
    }
    if (VersionOf(state.tag) != version - 1)
        return false;

    JobNode* node = JobPool::PopNode();
    node->m_Function = &SignalWaiter;
    node->m_UserData = GetThreadWaiter();
    node->m_Index = 0;
    node->m_Group = group;
    if (group->m_State.CompareExchangePointer(node, LinkAddress(node), state.tag))
        return true;
    JobPool::PushNode(node);
    return false;
}

JobFence WorkerJobQueue::ScheduleJob(JobFunc function, void* userData, const JobFence& dependency, int type)
{
    JobGroup* group = CreateGroup(1, nullptr, nullptr, dependency, type);
    JobNode* node = static_cast<JobNode*>(group->m_State.LoadPointer());
    node->m_Function = function;
    node->m_UserData = userData;
    return SubmitGroup(group, type);
}

JobFence WorkerJobQueue::ScheduleMultipleJobs(const JobInfo* jobs, int count, const JobFence& dependency, int type)
{
    if (count == 0)
        return JobFence();
    JobGroup* group = CreateGroup(count, nullptr, nullptr, dependency, type);
    JobNode* node = static_cast<JobNode*>(group->m_State.LoadPointer());
    for (int i = 0; i < count; ++i, node = node->NextJob())
    {
        node->m_Function = jobs[i].function;
        node->m_UserData = jobs[i].userData;
    }
    return SubmitGroup(group, type);
}

JobFence WorkerJobQueue::ScheduleForEach(JobForEachFunc function, void* userData, int count, JobFunc combine,
                                         const JobFence& dependency, int type)
{
    if (count == 0)
        return JobFence();
    JobGroup* group = CreateGroup(count, combine, userData, dependency, type);
    JobNode* node = static_cast<JobNode*>(group->m_State.LoadPointer());
    for (int i = 0; i < count; ++i, node = node->NextJob())
    {
        node->m_ForEachFunction = function;
        node->m_UserData = userData;
        node->m_Index = static_cast<uint32_t>(i) | JobNode::kIndexBit;
    }
    return SubmitGroup(group, type);
}

JobFence WorkerJobQueue::AddToBatch(JobBatch& batch, JobFunc function, void* userData, const JobFence& dependency,
                                    int type)
{
    VANTO_ASSERT(type == kJobScheduleQueued || type == kJobScheduleImmediate);
    JobGroup* group = CreateGroup(1, nullptr, nullptr, dependency, type);
    JobNode* node = static_cast<JobNode*>(group->m_State.LoadPointer());
    node->m_Function = function;
    node->m_UserData = userData;
    group->m_Count.fetch_or(kHeldBit, std::memory_order_relaxed);

    if (batch.last != nullptr)
        batch.last->SetNext(group->m_Handle);
    else
        batch.first = group->m_Handle;
    batch.last = group->m_Handle;
    ++batch.count;
    return JobFence{group, VersionOf(group->m_State.LoadTag() + 2)};
}

void WorkerJobQueue::SubmitBatch(JobBatch& batch, int type)
{
    if (batch.count == 0)
        return;
    m_PendingJobs.fetch_add(batch.count, std::memory_order_relaxed);
    if (type == kJobScheduleQueued)
    {
        m_MainQueue->EnqueueAll(batch.first, batch.last);
        WakeWorkers(batch.count);
    }
    else
    {
        AtomicNode* handle = batch.first;
        for (int i = 0; i < batch.count; ++i)
        {
            // Read before the start: the group may then complete and its handle be reused.
            AtomicNode* next = i + 1 < batch.count ? handle->Next() : nullptr;
            StartHeldGroup(static_cast<JobGroup*>(handle->GetData(0)), false);
            handle = next;
        }
    }
    batch = JobBatch();
}

void WorkerJobQueue::ReleaseThreadWaiter()
{
    if (t_Waiter == nullptr)
        return;
    t_Waiter->~WaiterRecord();
    FreeWithThreadLabel(t_Waiter);
    t_Waiter = nullptr;
}
