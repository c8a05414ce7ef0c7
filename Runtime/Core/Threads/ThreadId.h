#pragma once

#include <pthread.h>

// Thread identity: the main thread's handle is recorded once by the engine's start-up
// (RuntimeInitialize); code compares against it to know whether it runs there.
using ThreadId = pthread_t;

namespace CurrentThread
{
inline ThreadId GetID()
{
    return pthread_self();
}
bool IsMainThread();
void SetMainThreadID(ThreadId id);
} // namespace CurrentThread
