/*
 * Stores the main thread's handle before a release store of the flag, so IsMainThread never
 * compares against a handle not yet written.
 */
#include "Runtime/Core/Threads/ThreadId.h"

#include <atomic>

namespace
{
std::atomic<bool> s_HasMainThread{false};
ThreadId s_MainThreadID;
} // namespace

bool CurrentThread::IsMainThread()
{
    return s_HasMainThread.load(std::memory_order_acquire) && pthread_equal(s_MainThreadID, pthread_self());
}

void CurrentThread::SetMainThreadID(ThreadId id)
{
    s_MainThreadID = id;
    s_HasMainThread.store(true, std::memory_order_release);
}
