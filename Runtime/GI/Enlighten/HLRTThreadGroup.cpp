/*
 * Keeps a set of worker threads that each run one task per Execute call. Everything passes through
 * a worker's context: Execute stores the task and raises the start signal, the worker steps the
 * task until it ends, and the done signal releases Execute. Start, Stop and Execute use the same
 * arrays without a lock, so they have to be called one at a time.
 */
#include "Runtime/GI/Enlighten/HLRTThreadGroup.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"

struct WorkerThreadContext
{
    Thread* thread = nullptr;
    const gikit::ThreadGroupTask* task = nullptr; // null while idle
    Semaphore startSignal;                        // once per task and once at shutdown
    Semaphore doneSignal;                         // once per finished task
};

namespace
{
void RunWorkerTask(const gikit::ThreadGroupTask& task)
{
    // The limiter is asked only after a step that returned true, so a task gets at least one step
    // even when the limiter wants to stop at once.
    while (task.step(task.object, task.workerIndex))
    {
        if (task.limiter != nullptr && task.limiter(task.limiterObject))
            break;
    }
}

void* EnlightenWorkerMain(void* userData)
{
    auto& context = *static_cast<WorkerThreadContext*>(userData);
    // One step below normal, given before the launch: a thread setting its own priority as it starts races
    // with the launching thread, which reads the new thread's normal priority just after creating it.
    PrintfConsole("  Thread -> id: %llx -> priority: %d \n",
                  static_cast<unsigned long long>(Thread::GetCurrentThreadID()),
                  static_cast<int>(context.thread->GetPriority()));
    while (!context.thread->IsQuitSignaled())
    {
        context.startSignal.WaitForSignal();
        // Checked again after the wait because the signal that woke the worker may be the one from
        // Stop, which brings no task.
        if (context.thread->IsQuitSignaled())
            break;
        if (context.task != nullptr)
            RunWorkerTask(*context.task);
        context.task = nullptr;
        // A surplus signal must not start a second round.
        context.startSignal.Reset();
        // Has to come last. Once it is raised, Execute may return and the next call may store a
        // task and raise the start signal; clearing or resetting after that would lose the round
        // and leave Execute waiting forever.
        context.doneSignal.Signal();
    }
    return nullptr;
}
} // namespace

HLRTThreadGroup::HLRTThreadGroup(int32_t threadCount) : m_ThreadCount(threadCount) {}

HLRTThreadGroup::~HLRTThreadGroup()
{
    Stop();
}

void HLRTThreadGroup::Release()
{
    VantoDelete(this, kMemGI);
}

void HLRTThreadGroup::Start()
{
    Stop();
    m_Threads.resize_initialized(static_cast<size_t>(m_ThreadCount), nullptr);
    m_Contexts.resize_initialized(static_cast<size_t>(m_ThreadCount), nullptr);
    for (int32_t i = 0; i < m_ThreadCount; ++i)
    {
        m_Threads[i] = VANTO_NEW(Thread, kMemGI)();
        m_Contexts[i] = VANTO_NEW(WorkerThreadContext, kMemGI)();
    }
    PrintfConsole("Setting up %d worker threads for Enlighten.\n", m_ThreadCount);
    for (int32_t i = 0; i < m_ThreadCount; ++i)
    {
        WorkerThreadContext& context = *m_Contexts[i];
        context.task = nullptr;
        // Set before the launch, since the new thread reads its priority and quit flag through
        // this pointer straight away.
        context.thread = m_Threads[i];
        context.startSignal.Reset();
        m_Threads[i]->SetName("EnlightenWorker");
        m_Threads[i]->SetPriority(kBelowNormalPriority);
        m_Threads[i]->Launch(&EnlightenWorkerMain, &context, 0, -1);
    }
}

void HLRTThreadGroup::Stop()
{
    for (size_t i = 0; i < m_Threads.size(); ++i)
    {
        if (m_Threads[i] == nullptr)
            continue;
        // The quit flag goes up before the wake-up. In the other order a worker could wake, see no
        // quit, and wait again, and the join would never return.
        m_Threads[i]->SignalQuit();
        m_Contexts[i]->startSignal.Signal();
        m_Threads[i]->WaitForExit(false);
    }
    for (Thread*& thread : m_Threads)
    {
        VantoDelete(thread, kMemGI);
        thread = nullptr;
    }
    // Contexts are freed only after every thread has been joined, because a running worker still
    // uses its own.
    for (WorkerThreadContext*& context : m_Contexts)
    {
        VantoDelete(context, kMemGI);
        context = nullptr;
    }
    m_Threads.clear();
    m_Contexts.clear();
}

// The array needs one entry per worker and must stay valid until the return, as workers read it in
// place. A stopped group has no contexts and returns at once.
void HLRTThreadGroup::Execute(const gikit::ThreadGroupTask* tasks, const char*)
{
    for (size_t i = 0; i < m_Contexts.size(); ++i)
    {
        m_Contexts[i]->task = &tasks[i];
        // Reset before the start signal; afterwards it could wipe out the done signal of a worker
        // that finished quickly.
        m_Contexts[i]->doneSignal.Reset();
        m_Contexts[i]->startSignal.Signal();
    }
    for (WorkerThreadContext* context : m_Contexts)
        context->doneSignal.WaitForSignal();
}

int32_t HLRTThreadGroup::GetRunningThreadCount() const
{
    int32_t running = 0;
    for (const Thread* thread : m_Threads)
    {
        if (thread != nullptr && thread->IsRunning())
            ++running;
    }
    return running;
}
