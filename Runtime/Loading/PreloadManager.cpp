/*
 * Moves operations through two lists: QueueOperation adds to m_Queued, the loading thread takes
 * the one of highest priority into m_Integrating and performs it, and RunPreloadStep on the main
 * thread integrates the front one, finishes it and drops the manager's reference. m_Mutex guards
 * both lists but is not held during Perform, IntegrateSlice or FinishOnMainThread. m_WorkSemaphore
 * wakes the loading thread, m_IntegrationSemaphore holds it back after an operation that must be
 * integrated first, and m_Performed wakes a waiting main thread. A step launches the thread, not
 * queueing, so queued work needs later steps to run.
 */
#include "Runtime/Loading/PreloadManager.h"

#include <chrono>
#include <climits>

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Interfaces/IProceduralMaterialSystem.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Loading/PreloadManagerOperation.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingThreads.h"

namespace
{
constexpr size_t kLoadingThreadTempAllocatorSize = 256 * 1024;
constexpr uint32_t kLoadingThreadStackSize = 128 * 1024;

PreloadManager* s_PreloadManager = nullptr;

// The player's shutdown deletes the manager first; this catches any other way out.
void DeleteAtCleanup(void*)
{
    DeletePreloadManager();
}
const InitCleanupRegistrar s_CleanupRegistrar(nullptr, &DeleteAtCleanup, 0);

// Taken from the steady clock, so differences of two readings stay valid when the system time is
// changed.
uint64_t PreloadNowNanoseconds()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// Divides as double and narrows last: 1500000 becomes 1.5.
float Milliseconds(uint64_t nanoseconds)
{
    return static_cast<float>(static_cast<double>(nanoseconds) / 1e6);
}
} // namespace

PreloadManager::PreloadManager() : m_Queued(kMemManager), m_Integrating(kMemManager)
{
    m_Thread.SetName("VantoPreload");
    SetThreadPriority(1);
}

PreloadManager::~PreloadManager()
{
    Stop();
}

void PreloadManager::SetThreadPriority(int priority)
{
    m_ThreadPriority = priority;
    m_Thread.SetPriority(static_cast<ThreadPriority>(priority));
}

// Milliseconds per frame. Priority 1, used in normal play, has no case of its own and gets the
// default of 4.
int PreloadManager::BudgetForPriority(int priority)
{
    switch (priority)
    {
    case 0:
        return 2;
    case 2:
        return 10;
    case 4:
        return 50;
    default:
        return 4;
    }
}

void PreloadManager::QueueOperation(PreloadManagerOperation& operation)
{
    {
        Mutex::AutoLock lock(m_Mutex);
        // The reference is taken before the loading thread can see the operation, since both
        // happen under the lock. One signal follows per operation, matching the one operation
        // taken per wake-up.
        operation.AddRef();
        m_Queued.push_back(&operation);
    }
    m_WorkSemaphore.Signal();
}

bool PreloadManager::HasPendingOperations()
{
    Mutex::AutoLock lock(m_Mutex);
    return !m_Queued.empty() || !m_Integrating.empty();
}

PreloadManagerOperation* PreloadManager::TakeNextOperation()
{
    Mutex::AutoLock lock(m_Mutex);
    if (m_Queued.empty())
        return nullptr;
    size_t best = 0;
    for (size_t i = 1; i < m_Queued.size(); ++i)
    {
        // Strictly greater, so the earliest queued wins among equals: priorities 0, 5, 5 pick the
        // second.
        if (m_Queued[i]->GetPriority() > m_Queued[best]->GetPriority())
            best = i;
    }
    PreloadManagerOperation* operation = m_Queued[best];
    m_Queued.erase(m_Queued.begin() + best);
    // Moved under the same lock and before Perform. HasPendingOperations thus never misses it in
    // between, and the main thread can already integrate slices while it is still being performed.
    m_Integrating.push_back(operation);
    return operation;
}

void* PreloadManager::LoadingThreadMain(void* userData)
{
    // Loading makes and fills managed objects, so the thread belongs to the scripting domain from its
    // start to its quit (none while the runtime is not up).
    scriptrt::Thread* scripting = ScriptingThreadAttach(ScriptingDomainGet());
    static_cast<PreloadManager*>(userData)->LoadingThreadBody();
    ScriptingThreadDetach(scripting);
    return nullptr;
}

void PreloadManager::LoadingThreadBody()
{
    for (;;)
    {
        m_WorkSemaphore.WaitForSignal();
        GetEngineCallbacks().preloadThreadWakeUp.Invoke();
        // Checked before an operation is taken, so whatever is still queued at quit stays in
        // m_Queued for Stop to release.
        if (m_Quit.load(std::memory_order_acquire))
            return;
        if (PreloadManagerOperation* operation = TakeNextOperation())
        {
            operation->performStart = PreloadNowNanoseconds();
            operation->Perform();
            operation->performDuration = PreloadNowNanoseconds() - operation->performStart;
            // Asked before the status is set: from kPerformed on, the main thread may finish and
            // release the operation, so it must not be touched here any more.
            const bool canContinue = operation->CanContinueLoadingBeforeIntegration();
            operation->SetStatus(PreloadManagerOperation::kPerformed);
            // Comes after the status change, so a main thread woken by it finds the operation
            // performed.
            NotePerformed();
            if (!canContinue)
                m_IntegrationSemaphore.WaitForSignal();
        }
        GetMemoryManager().ThreadFrameMaintenance();
    }
}

void PreloadManager::StartThreadIfDue()
{
    if (m_Thread.IsRunning())
        return;
    {
        Mutex::AutoLock lock(m_Mutex);
        if (m_Queued.empty())
            return;
    }
    // Cleared before the launch; after an earlier Stop the flag is still true, and the new thread
    // would return at its first wake-up.
    m_Quit.store(false, std::memory_order_release);
    m_Thread.SetTempAllocatorSize(kLoadingThreadTempAllocatorSize);
    m_Thread.Launch(&LoadingThreadMain, this, kLoadingThreadStackSize, 1);
}

bool PreloadManager::RunPreloadStep(uint32_t flags, int budgetMs)
{
    // Stop leaves unperformed operations in m_Queued. A stopping step that launched the thread
    // would clear m_Quit and begin to run them.
    if ((flags & kStepStopping) == 0)
        StartThreadIfDue();
    UpdateAsyncUploadSettings();
    if (IProceduralMaterialSystem* materials = GetProceduralMaterialSystem();
        materials != nullptr && materials->IsBusy())
        materials->Update((flags & kStepStopping) != 0);

    PreloadManagerOperation* operation = nullptr;
    {
        Mutex::AutoLock lock(m_Mutex);
        if (!m_Integrating.empty())
            operation = m_Integrating[0];
    }
    if (operation == nullptr)
        return false;

    // Read before the slice: an operation is finished only once its Perform had returned.
    const PreloadManagerOperation::Status status = operation->GetStatus();
    const uint64_t sliceStart = PreloadNowNanoseconds();
    const bool integrated = operation->IntegrateSlice(budgetMs);
    operation->timeSlicedIntegration += PreloadNowNanoseconds() - sliceStart;
    if (!integrated)
        return false;
    const bool forced = (flags & (kStepStopping | kStepWaiting)) != 0;
    if (status != PreloadManagerOperation::kPerformed || !(forced || operation->GetAllowSceneActivation()))
        return false;

    {
        Mutex::AutoLock lock(m_Mutex);
        // The loading thread only appends to this list, so the front is still the operation that
        // was just integrated. The manager's reference keeps it alive until the Release below.
        m_Integrating.erase(m_Integrating.begin());
    }
    const uint64_t finishStart = PreloadNowNanoseconds();
    operation->FinishOnMainThread();
    const uint64_t finishDuration = PreloadNowNanoseconds() - finishStart;
    // Answers the wait in LoadingThreadBody. CanContinueLoadingBeforeIntegration has to give the
    // same result there and here, or the waits and signals no longer pair up.
    if (!operation->CanContinueLoadingBeforeIntegration())
        m_IntegrationSemaphore.Signal();
    operation->ReportTimings(Milliseconds(operation->performDuration), Milliseconds(finishDuration),
                             Milliseconds(operation->timeSlicedIntegration),
                             Milliseconds(PreloadNowNanoseconds() - operation->performStart));
    operation->SetStatus(PreloadManagerOperation::kDone);
    operation->InvokeDeferredObjectCallback();
    operation->Release();
    return true;
}

void PreloadManager::UpdatePreloading()
{
    // A single operation that needs immediate completion, queued or integrating, turns this frame
    // into a full wait for all of them.
    bool immediate = false;
    {
        Mutex::AutoLock lock(m_Mutex);
        for (PreloadManagerOperation* operation : m_Queued)
            immediate = immediate || operation->NeedsImmediateCompletion();
        for (PreloadManagerOperation* operation : m_Integrating)
            immediate = immediate || operation->NeedsImmediateCompletion();
    }
    if (immediate)
    {
        WaitForAllOperations();
        return;
    }

    const int budget = BudgetForPriority(m_ThreadPriority);
    const uint64_t start = PreloadNowNanoseconds();
    int remaining = budget;
    while (RunPreloadStep(0, remaining))
    {
        // Elapsed time is cut to whole milliseconds: with a budget of 4, a first operation that
        // took 1.7 ms leaves 3 for the next. The loop also ends when a step finishes nothing.
        remaining = budget - static_cast<int>((PreloadNowNanoseconds() - start) / 1000000);
        if (remaining <= 0)
            break;
    }
}

void PreloadManager::WaitForAllOperations()
{
    const int previous = m_ThreadPriority;
    SetThreadPriority(4);
    while (HasPendingOperations())
    {
        // Counted before the step. If the loading thread performs an operation during the step,
        // the count already differs and the wait returns at once.
        const uint64_t performed = PerformedCount();
        // A step that finished an operation lets the next one go on at once; one that could not is
        // waiting for the loading thread, and is due again when that has performed an operation.
        if (!RunPreloadStep(kStepWaiting, INT_MAX) && HasPendingOperations())
            WaitForLoadingThread(performed);
    }
    SetThreadPriority(previous);
}

void PreloadManager::NotePerformed()
{
    {
        std::lock_guard<std::mutex> lock(m_PerformedMutex);
        // Changed under the mutex so that a waiter cannot miss it between testing the count and
        // going to sleep.
        ++m_PerformedCount;
    }
    m_Performed.notify_all();
}

uint64_t PreloadManager::PerformedCount()
{
    std::lock_guard<std::mutex> lock(m_PerformedMutex);
    return m_PerformedCount;
}

void PreloadManager::WaitForLoadingThread(uint64_t seen)
{
    std::unique_lock<std::mutex> lock(m_PerformedMutex);
    // The timeout lets the main thread go on integrating what a long Perform has already produced;
    // the predicate filters out spurious wake-ups.
    m_Performed.wait_for(lock, m_WaitTimeout, [this, seen] { return m_PerformedCount != seen; });
}

void PreloadManager::Stop()
{
    m_Quit.store(true, std::memory_order_seq_cst);
    m_WorkSemaphore.Signal();
    // Steps must continue while the thread ends, because it may be blocked until the main thread
    // finishes its last operation. Both conditions are needed: a thread that has ended can leave
    // performed operations to integrate.
    for (;;)
    {
        bool integrating;
        {
            Mutex::AutoLock lock(m_Mutex);
            integrating = !m_Integrating.empty();
        }
        if (!m_Thread.IsRunning() && !integrating)
            break;
        RunPreloadStep(kStepStopping, INT_MAX);
        Thread::Sleep(0.010);
    }
    m_Thread.WaitForExit(false);
    m_WorkSemaphore.Reset();

    Mutex::AutoLock lock(m_Mutex);
    // These were never performed, so they get no FinishOnMainThread, only their clean-up and the
    // release of the reference taken in QueueOperation.
    for (PreloadManagerOperation* operation : m_Queued)
    {
        operation->CleanupDeferredObjectCallback();
        operation->Release();
    }
    m_Queued.clear();
}

PreloadManager& GetPreloadManager()
{
    if (s_PreloadManager == nullptr)
        s_PreloadManager = VANTO_NEW(PreloadManager, kMemManager)();
    return *s_PreloadManager;
}

void StopPreloadManager()
{
    // Does not go through GetPreloadManager, which would create a manager just to stop it.
    if (s_PreloadManager != nullptr)
        s_PreloadManager->Stop();
}

void DeletePreloadManager()
{
    // The destructor calls Stop, so this blocks until the loading thread has ended. Clearing the
    // pointer lets a later GetPreloadManager make a new one.
    VantoDelete(s_PreloadManager, kMemManager);
    s_PreloadManager = nullptr;
}
