#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Files/OpenFileCache.h"

enum AsyncReadCommandStatus : int32_t
{
    kAsyncReadDone = 0,
    kAsyncReadPending = 1,
    kAsyncReadFailed = 2,
    kAsyncReadNew = 3, // never submitted
};

enum AsyncReadOperation : int32_t
{
    kAsyncReadOperationRead = 0,
    kAsyncReadOperationCloseFile = 1, // closes the cached file of the command's path
    kAsyncReadOperationCloseAll = 2,
};

// One request to the reader thread. The requester owns it and keeps it, and the
// destination buffer, alive until it is no longer pending; it may be submitted again.
struct AsyncReadCommand
{
    AsyncReadCommand() = default;
    AsyncReadCommand(const AsyncReadCommand&) = delete;
    AsyncReadCommand& operator=(const AsyncReadCommand&) = delete;

    AsyncReadCommandStatus GetStatus() const { return m_Status.load(std::memory_order_acquire); }

    EngineString m_Path;
    void* m_Buffer = nullptr;
    uint64_t m_Size = 0;
    uint64_t m_Offset = 0;
    // Changed only under the manager's lock; atomic so that requesters may poll it.
    std::atomic<AsyncReadCommandStatus> m_Status{kAsyncReadNew};
    AsyncReadOperation m_Operation = kAsyncReadOperationRead;
    int32_t m_Reserved = 0;
    bool m_Waiting = false; // a thread blocks on m_Semaphore; guarded by the manager's lock
    Semaphore m_Semaphore;
};

// Reads byte ranges of files on its own thread, so that requesters never block on file
// input unless they choose to wait.
class AsyncReadManager
{
public:
    AsyncReadManager();
    // Stops and joins the reader, closes the cached files and fails what is still pending.
    ~AsyncReadManager();
    AsyncReadManager(const AsyncReadManager&) = delete;
    AsyncReadManager& operator=(const AsyncReadManager&) = delete;

    void Request(AsyncReadCommand& command);
    // Returns at once unless the command is pending.
    void WaitDone(AsyncReadCommand& command);
    // Closes the path's cached file and returns once it is closed.
    void CloseFile(const EngineString& path);

private:
    static void* ThreadEntry(void* userData);
    void ThreadLoop();
    void Execute(AsyncReadCommand& command);
    void CompleteCommand(AsyncReadCommand& command, AsyncReadCommandStatus status);

    dynamic_array<AsyncReadCommand*> m_Pending;
    Mutex m_Mutex; // guards m_Pending and every status change
    Thread m_Thread;
    Semaphore m_Semaphore; // one signal per submitted request, and one to quit
    OpenFileCache m_Cache; // reader thread only
};

void CreateAsyncReadManager();
// Called at engine shutdown; does nothing when no manager exists.
void DestroyAsyncReadManager();
// Null outside CreateAsyncReadManager .. DestroyAsyncReadManager.
AsyncReadManager* GetAsyncReadManagerPtr();

// The process-wide manager's operations; it must exist.
void AsyncReadManagerRequest(AsyncReadCommand& command);
void AsyncReadManagerWaitDone(AsyncReadCommand& command);
void AsyncReadManagerCloseFile(const EngineString& path);
