/*
 * Performs file reads and cache closes on one background thread. Request marks a command pending,
 * queues its pointer and signals the thread; ThreadLoop takes the queue as a batch and Execute
 * handles the commands in order. CompleteCommand publishes the result and wakes a thread blocked
 * in WaitDone. The queue and status changes share one mutex, while the file cache needs none
 * because the reader alone uses it until it has been joined. The free functions forward to a
 * global instance that must be created first.
 */
#include "Runtime/Files/AsyncReadManager.h"

#include <utility>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
// Initial capacity, not a limit.
constexpr size_t kReservedRequests = 16;

AsyncReadManager* s_AsyncReadManager = nullptr;
} // namespace

AsyncReadManager::AsyncReadManager() : m_Pending(kMemDynamicArray)
{
    m_Pending.reserve(kReservedRequests);
    m_Thread.SetName("AsyncReadManager");
    // Launched last, because the new thread uses the queue and the semaphore at once.
    m_Thread.Launch(&AsyncReadManager::ThreadEntry, this);
}

AsyncReadManager::~AsyncReadManager()
{
    // The quit flag is set before the signal, so the woken reader sees it at its next loop test.
    // The join must precede closing the cache, which the reader may still be using.
    m_Thread.SignalQuit();
    m_Semaphore.Signal();
    m_Thread.WaitForExit(false);
    m_Cache.CloseAll();

    // Requests that arrived after the reader's last batch would otherwise leave their
    // waiters blocked for good.
    m_Mutex.Lock();
    // The queue is moved out under the lock and failed after unlocking, since CompleteCommand
    // takes the same mutex.
    dynamic_array<AsyncReadCommand*> leftover(std::move(m_Pending));
    m_Mutex.Unlock();
    for (AsyncReadCommand* command : leftover)
        CompleteCommand(*command, kAsyncReadFailed);
}

void AsyncReadManager::Request(AsyncReadCommand& command)
{
    {
        // Status and queue change under one lock, so the reader cannot complete the command before
        // it is marked pending. A command still pending must not be submitted again.
        Mutex::AutoLock lock(m_Mutex);
        VANTO_ASSERT(command.m_Status.load(std::memory_order_relaxed) != kAsyncReadPending);
        command.m_Status.store(kAsyncReadPending, std::memory_order_release);
        m_Pending.push_back(&command);
    }
    m_Semaphore.Signal();
}

void AsyncReadManager::WaitDone(AsyncReadCommand& command)
{
    if (command.GetStatus() != kAsyncReadPending)
        return;
    m_Mutex.Lock();
    // Checked again under the lock: if the reader finished in between, it saw no waiter and sent
    // no signal, and waiting now would block for good.
    if (command.GetStatus() == kAsyncReadPending)
    {
        command.m_Waiting = true;
        m_Mutex.Unlock();
        command.m_Semaphore.WaitForSignal();
        // Taking the lock again makes sure the reader has let go of the command.
        m_Mutex.Lock();
        command.m_Waiting = false;
    }
    m_Mutex.Unlock();
}

// The local command may live on the stack because WaitDone outlasts its use. Reads queued earlier
// finish first. The reader thread must not call this, as it would wait for itself.
void AsyncReadManager::CloseFile(const EngineString& path)
{
    AsyncReadCommand command;
    command.m_Path = path;
    command.m_Operation = kAsyncReadOperationCloseFile;
    Request(command);
    WaitDone(command);
}

void* AsyncReadManager::ThreadEntry(void* userData)
{
    static_cast<AsyncReadManager*>(userData)->ThreadLoop();
    return nullptr;
}

void AsyncReadManager::ThreadLoop()
{
    dynamic_array<AsyncReadCommand*> batch(kMemFile);
    batch.reserve(kReservedRequests);
    while (!m_Thread.IsQuitSignaled())
    {
        m_Semaphore.WaitForSignal();
        {
            // The lock covers just the copying of pointers, so requesters are not held up by file
            // input. One wake may take several requests: after three at once, the two leftover
            // signals find an empty queue and do nothing.
            Mutex::AutoLock lock(m_Mutex);
            batch.assign(m_Pending.begin(), m_Pending.end());
            m_Pending.clear();
        }
        for (AsyncReadCommand* command : batch)
            Execute(*command);
        batch.clear();
    }
}

void AsyncReadManager::Execute(AsyncReadCommand& command)
{
    switch (command.m_Operation)
    {
    case kAsyncReadOperationCloseAll:
        m_Cache.CloseAll();
        CompleteCommand(command, kAsyncReadDone);
        return;
    case kAsyncReadOperationCloseFile:
        m_Cache.CloseFile(command.m_Path);
        CompleteCommand(command, kAsyncReadDone);
        return;
    case kAsyncReadOperationRead:
    {
        File* file = m_Cache.OpenForRead(command.m_Path);
        // A short read counts as a failure, so success means the buffer was filled.
        const bool read =
            file != nullptr && file->ReadAt(command.m_Offset, command.m_Buffer, command.m_Size) == command.m_Size;
        CompleteCommand(command, read ? kAsyncReadDone : kAsyncReadFailed);
        return;
    }
    }
    // An operation value outside the enum ends here, so its waiter still wakes.
    CompleteCommand(command, kAsyncReadFailed);
}

void AsyncReadManager::CompleteCommand(AsyncReadCommand& command, AsyncReadCommandStatus status)
{
    Mutex::AutoLock lock(m_Mutex);
    // A poller may free the command as soon as it sees the status, so the flag is read
    // first; a waiter keeps it alive until it takes the lock again.
    const bool waiting = command.m_Waiting;
    command.m_Status.store(status, std::memory_order_release);
    if (waiting)
        command.m_Semaphore.Signal();
}

void CreateAsyncReadManager()
{
    VANTO_ASSERT(s_AsyncReadManager == nullptr);
    s_AsyncReadManager = VANTO_NEW(AsyncReadManager, kMemFile)();
}

void DestroyAsyncReadManager()
{
    VantoDelete(s_AsyncReadManager, kMemFile);
    s_AsyncReadManager = nullptr;
}

AsyncReadManager* GetAsyncReadManagerPtr()
{
    return s_AsyncReadManager;
}

void AsyncReadManagerRequest(AsyncReadCommand& command)
{
    VANTO_ASSERT(s_AsyncReadManager != nullptr);
    s_AsyncReadManager->Request(command);
}

void AsyncReadManagerWaitDone(AsyncReadCommand& command)
{
    VANTO_ASSERT(s_AsyncReadManager != nullptr);
    s_AsyncReadManager->WaitDone(command);
}

void AsyncReadManagerCloseFile(const EngineString& path)
{
    VANTO_ASSERT(s_AsyncReadManager != nullptr);
    s_AsyncReadManager->CloseFile(path);
}
