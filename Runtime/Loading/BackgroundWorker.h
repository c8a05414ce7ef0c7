#pragma once

#include <atomic>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/Mutex.h"

class WorkerJobQueue;

// A pool of background worker threads, and callbacks that any thread hands in for the main thread
// to run once per frame. Made and started on first use; destroyed by the engine's clean-up pass.
class BackgroundWorker
{
public:
    using Callback = void (*)(void* userData);

    BackgroundWorker();
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    // False when already started.
    bool Start();
    void Stop();
    bool IsStarted() const { return m_Started.load(std::memory_order_acquire); }
    WorkerJobQueue* GetQueue() const { return m_Queue; }

    // Any thread; dropped while the worker is not started.
    void QueueMainThreadCallback(Callback callback, void* userData);
    // Main thread, once a frame: runs what was queued before the call, in queue order. Callbacks
    // queued meanwhile run next frame.
    void RunMainThreadCallbacks();

private:
    struct Entry
    {
        Callback callback;
        void* userData;
    };

    WorkerJobQueue* m_Queue = nullptr;
    dynamic_array<Entry> m_Callbacks;
    Mutex m_Mutex;
    std::atomic<bool> m_Started{false};
};

BackgroundWorker& GetBackgroundWorker();
// Null before the first use and after the engine's clean-up.
BackgroundWorker* GetBackgroundWorkerPtr();
