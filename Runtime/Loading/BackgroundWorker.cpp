/*
 * Owns a job queue from Start to Stop and, apart from it, a mutex-guarded array of callbacks that
 * RunMainThreadCallbacks takes whole and runs on the calling thread. An atomic flag gates both
 * ends: while it is false, queueing and running return at once. The shared instance is built by
 * the first GetBackgroundWorker call and deleted through the registered clean-up function.
 */
#include "Runtime/Loading/BackgroundWorker.h"

#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Jobs/WorkerJobQueue.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/ProcessorCount.h"

namespace
{
BackgroundWorker* s_BackgroundWorker = nullptr;

void DestroyBackgroundWorker(void*)
{
    VantoDelete(s_BackgroundWorker, kMemManager);
    // Cleared so that neither accessor hands out the deleted worker.
    s_BackgroundWorker = nullptr;
}

const InitCleanupRegistrar s_Registrar(nullptr, &DestroyBackgroundWorker, 0);
} // namespace

BackgroundWorker::BackgroundWorker() : m_Callbacks(kMemManager)
{
    Start();
}

BackgroundWorker::~BackgroundWorker()
{
    Stop();
}

bool BackgroundWorker::Start()
{
    if (IsStarted())
        return false;
    m_Queue = VANTO_NEW(WorkerJobQueue, kMemManager)(GetProcessorCountAlias(), WorkerJobQueue::kWorkerTempAllocatorSize,
                                                     -1, "Background Workers", "BackgroundWorker");
    m_Queue->SetThreadPriority(kLowPriority);
    // Set last: the release pairs with the acquire in IsStarted, so a thread that reads true also
    // sees m_Queue.
    m_Started.store(true, std::memory_order_release);
    return true;
}

void BackgroundWorker::Stop()
{
    if (!IsStarted())
        return;
    m_Started.store(false, std::memory_order_release);
    m_Queue->Shutdown(WorkerJobQueue::kQuitNow);
    VantoDelete(m_Queue, kMemManager);
    m_Queue = nullptr;
}

void BackgroundWorker::QueueMainThreadCallback(Callback callback, void* userData)
{
    if (!IsStarted())
        return;
    Mutex::AutoLock lock(m_Mutex);
    m_Callbacks.push_back(Entry{callback, userData});
}

void BackgroundWorker::RunMainThreadCallbacks()
{
    if (!IsStarted())
        return;
    dynamic_array<Entry> callbacks(kMemManager);
    {
        // Held only for the move, so a callback may queue another without locking m_Mutex twice or
        // growing the array being iterated.
        Mutex::AutoLock lock(m_Mutex);
        callbacks = std::move(m_Callbacks);
    }
    for (const Entry& entry : callbacks)
        entry.callback(entry.userData);
}

BackgroundWorker& GetBackgroundWorker()
{
    if (s_BackgroundWorker == nullptr)
        s_BackgroundWorker = VANTO_NEW(BackgroundWorker, kMemManager)();
    return *s_BackgroundWorker;
}

BackgroundWorker* GetBackgroundWorkerPtr()
{
    return s_BackgroundWorker;
}
