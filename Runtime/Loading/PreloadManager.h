#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"

class PreloadManagerOperation;

// Runs every asynchronous load: each operation's heavy part on the loading thread "VantoPreload",
// one at a time in priority order, and its integration on the main thread within a per-frame time
// budget. Operations finish in the order the loading thread took them.
class PreloadManager
{
public:
    enum StepFlags : uint32_t
    {
        kStepStopping = 1, // never starts the thread; forces completion
        kStepWaiting = 2,  // forces completion
    };

    PreloadManager();
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Takes a reference of its own until the operation is done.
    void QueueOperation(PreloadManagerOperation& operation);
    // Main thread, once a frame.
    void UpdatePreloading();
    // Integrates at most one operation; true when one was finished.
    bool RunPreloadStep(uint32_t flags, int budgetMs);
    // Main thread: blocks until nothing is queued or integrating. Between its steps it waits for the
    // loading thread to finish an operation, at most the wait timeout.
    void WaitForAllOperations();
    // 11 ms by default, the two sleeps (10 ms, then 1 ms) a step of the wait once took.
    void SetWaitTimeout(std::chrono::milliseconds timeout) { m_WaitTimeout = timeout; }
    bool HasPendingOperations();
    // Finishes the loading thread; operations that never ran get their clean-up and are released.
    void Stop();

    // 0 low, 1 below normal (normal play), 2 normal, 4 high (while waiting).
    int GetThreadPriority() const { return m_ThreadPriority; }
    // The per-frame integration budget of a thread priority.
    static int BudgetForPriority(int priority);

private:
    static void* LoadingThreadMain(void* userData);
    void LoadingThreadBody();
    void StartThreadIfDue();
    PreloadManagerOperation* TakeNextOperation();
    void SetThreadPriority(int priority);
    // The loading thread has performed one more operation.
    void NotePerformed();
    uint64_t PerformedCount();
    // Until an operation was performed since `seen` was counted, or the wait timeout passed.
    void WaitForLoadingThread(uint64_t seen);

    Thread m_Thread;
    int m_ThreadPriority = 1;
    std::atomic<bool> m_Quit{false};
    Semaphore m_WorkSemaphore;
    Semaphore m_IntegrationSemaphore;
    Mutex m_Mutex;
    dynamic_array<PreloadManagerOperation*> m_Queued;
    dynamic_array<PreloadManagerOperation*> m_Integrating;
    std::mutex m_PerformedMutex;
    std::condition_variable m_Performed;
    uint64_t m_PerformedCount = 0;
    std::chrono::milliseconds m_WaitTimeout{11};
};

// Made on first use.
PreloadManager& GetPreloadManager();
// Player shutdown.
void StopPreloadManager();
void DeletePreloadManager();
