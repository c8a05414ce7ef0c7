/*
 * Runs engine threads on POSIX threads. Launch resets the flags and creates the thread, whose
 * entry routine sets up per-thread services, calls the body and takes them down again; WaitForExit
 * joins it. The running and quit flags are atomics shared between the launching thread and the new
 * one, while m_HasThread decides whether there is a handle to join. A priority class is turned
 * into a number within the range of the thread's current policy.
 */
#include "Runtime/Core/Threads/Thread.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Shims/ScriptRuntime/ThreadRegistration.h"

namespace
{
// Linux thread names hold 15 characters plus the terminator; longer ones are refused.
constexpr size_t kMaxThreadNameLength = 15;

using SetThreadNameFunction = int (*)(pthread_t, const char*);

// Looked up at run time: where the system has no naming function the thread runs unnamed.
void NameCurrentThread(const char* name)
{
    auto setName = reinterpret_cast<SetThreadNameFunction>(dlsym(RTLD_DEFAULT, "pthread_setname_np"));
    if (setName == nullptr)
        return;
    // snprintf cuts to 15 characters and always terminates, so "AsyncReadManager" becomes
    // "AsyncReadManage" instead of being refused.
    char shortName[kMaxThreadNameLength + 1];
    std::snprintf(shortName, sizeof(shortName), "%s", name);
    setName(pthread_self(), shortName);
}
} // namespace

Thread::Thread() : m_Thread() {}

void Thread::Launch(EntryFunction entry, void* userData, uint32_t stackSize, int processor)
{
    // The flags and the entry are set before the thread exists: a quit flag left from an earlier
    // run would stop a polling body at once, and clearing it later could wipe out a fresh request.
    m_QuitSignaled.store(false, std::memory_order_seq_cst);
    m_EntryPoint = entry;
    m_UserData = userData;
    m_Running.store(true, std::memory_order_seq_cst);
    CreatePlatformThread(stackSize, processor);
}

void Thread::SignalQuit()
{
    m_QuitSignaled.store(true, std::memory_order_seq_cst);
}

void Thread::WaitForExit(bool signalQuit)
{
    if (IsRunning() && signalQuit)
        SignalQuit();
    Join();
    m_Running.store(false, std::memory_order_seq_cst);
}

void Thread::SetPriority(ThreadPriority priority)
{
    if (priority == m_Priority)
        return;
    m_Priority = priority;
    if (IsRunning())
        ApplyPriority();
}

int Thread::SelectSchedulingPriority(int priority, int minimum, int maximum, int normal)
{
    switch (priority)
    {
    case kHighPriority:
        return maximum;
    case kNormalPriority:
        return normal;
    case kBelowNormalPriority:
        // With a range of 15 to 47 and a normal of 31 this gives 15 + 16 / 2 = 23.
        return minimum + (normal - minimum) / 2;
    default:
        return minimum;
    }
}

void Thread::Sleep(double seconds)
{
    double wholeSeconds = std::floor(seconds);
    timespec remaining;
    remaining.tv_sec = static_cast<time_t>(wholeSeconds);
    // Truncated to whole microseconds, then scaled to nanoseconds: 2.25 gives 2 s and 250000 *
    // 1000 ns.
    remaining.tv_nsec = static_cast<long>((seconds - wholeSeconds) * 1000000.0) * 1000;
    // An interrupted nanosleep writes back the time left, so the retry sleeps only the rest.
    while (nanosleep(&remaining, &remaining) == -1 && errno == EINTR)
    {
    }
}

ThreadId Thread::GetCurrentThreadID()
{
    return CurrentThread::GetID();
}

void* Thread::ThreadEntry(void* argument)
{
    Thread* thread = static_cast<Thread*>(argument);
    GetMemoryManager().ThreadInitialize(thread->m_TempAllocatorSize);
    if (thread->m_Name != nullptr)
        NameCurrentThread(thread->m_Name);
    // Managed references on this thread's stack must keep their objects alive.
    scriptrt::RegisterEngineThread();

    void* result = thread->m_EntryPoint(thread->m_UserData);

    scriptrt::UnregisterEngineThread();
    // Cleared while the thread still has clean-up to do, so a false IsRunning does not mean it has
    // ended; the join tells that.
    thread->m_Running.store(false, std::memory_order_seq_cst);
    GetMemoryManager().ThreadCleanup();
    return result;
}

void Thread::CreatePlatformThread(uint32_t stackSize, int processor)
{
    m_NormalPriority = 0;
    m_Processor = processor;

    pthread_attr_t attributes;
    pthread_attr_t* usedAttributes = nullptr;
    if (stackSize != 0)
    {
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, stackSize);
        usedAttributes = &attributes;
    }
    // Set before the thread starts: its body may look at its own handle (self-join).
    m_HasThread = true;
    bool created = pthread_create(&m_Thread, usedAttributes, &Thread::ThreadEntry, this) == 0;
    if (usedAttributes != nullptr)
        pthread_attr_destroy(usedAttributes);
    if (!created)
    {
        m_HasThread = false;
        // Nothing will ever clear the flag for a thread that never started.
        m_Running.store(false, std::memory_order_seq_cst);
        return;
    }

    // Read before ApplyPriority can change it, so that kNormalPriority leads back to the priority
    // the thread was created with.
    int policy;
    sched_param parameters;
    if (pthread_getschedparam(m_Thread, &policy, &parameters) == 0)
        m_NormalPriority = parameters.sched_priority;

    if (m_Priority != kNormalPriority)
        ApplyPriority();
}

void Thread::ApplyPriority()
{
    int policy;
    sched_param parameters;
    if (pthread_getschedparam(m_Thread, &policy, &parameters) != 0)
        return;
    int selected = SelectSchedulingPriority(m_Priority, sched_get_priority_min(policy), sched_get_priority_max(policy),
                                            m_NormalPriority);
    // Linux's default policy has the range 0 to 0, where each class selects 0 and nothing is set.
    if (selected == parameters.sched_priority)
        return;
    parameters.sched_priority = selected;
    pthread_setschedparam(m_Thread, policy, &parameters);
}

void Thread::Join()
{
    char message[256];
    // This check only reports: the join below is still tried, and its error brings the second
    // message.
    if (m_HasThread && pthread_equal(m_Thread, pthread_self()))
    {
        std::snprintf(message, sizeof(message), "***Thread '%s' tried to join itself!***", m_Name ? m_Name : "");
        ReportLogMessage(message, 0, "", 96, kLogModeError, 0, 0, 0);
    }
    if (!m_HasThread)
        return;
    int result = pthread_join(m_Thread, nullptr);
    if (result != 0)
    {
        std::snprintf(message, sizeof(message), "Error joining threads: %d", result);
        ReportLogMessage(message, 0, "", 103, kLogModeError, 0, 0, 0);
    }
    m_HasThread = false;
}

void SleepOneFrameSlice()
{
    Thread::Sleep(0.01);
}
