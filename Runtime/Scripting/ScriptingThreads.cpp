/*
 * Wraps the runtime's thread calls and adds a small counted table for threads that attach from
 * outside. Attaching and detaching find the caller's entry by thread ID under one mutex, so nested
 * pairs on a thread share a single runtime attachment. A separate thread-local pointer is stored
 * here too and needs no lock.
 */
#include "Runtime/Scripting/ScriptingThreads.h"

#include <mutex>

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
constexpr int kAttachmentEntries = 4;

struct AttachmentEntry
{
    ThreadId thread{};
    scriptrt::Thread* runtimeThread = nullptr;
    int count = 0; // 0: the entry is free
};

std::mutex g_AttachmentMutex;
AttachmentEntry g_Attachments[kAttachmentEntries];
thread_local void* t_ScriptingSlot = nullptr;
} // namespace

scriptrt::Thread* ScriptingThreadCurrent()
{
    return scriptrt::ThreadCurrent();
}

scriptrt::Thread* ScriptingThreadAttach(scriptrt::Domain* domain)
{
    return scriptrt::ThreadAttach(domain);
}

void ScriptingThreadDetach(scriptrt::Thread* thread)
{
    scriptrt::ThreadDetach(thread);
}

ThreadId* AttachCurrentThreadToScripting(scriptrt::Domain* domain)
{
    const ThreadId self = CurrentThread::GetID();
    std::lock_guard<std::mutex> lock(g_AttachmentMutex);
    for (AttachmentEntry& entry : g_Attachments)
    {
        // The count is tested first because a free entry's thread ID is only a default value and
        // must not be compared.
        if (entry.count > 0 && pthread_equal(entry.thread, self))
        {
            // A nested call only counts; its domain argument is not used.
            ++entry.count;
            return &entry.thread;
        }
    }
    for (AttachmentEntry& entry : g_Attachments)
    {
        if (entry.count == 0)
        {
            scriptrt::Thread* runtimeThread = ScriptingThreadAttach(domain);
            // The entry is filled only after the runtime accepted the thread, so a failure leaves
            // it free.
            if (runtimeThread == nullptr)
                return nullptr;
            entry.thread = self;
            entry.runtimeThread = runtimeThread;
            entry.count = 1;
            return &entry.thread;
        }
    }
    return nullptr;
}

bool DetachCurrentThreadFromScripting()
{
    const ThreadId self = CurrentThread::GetID();
    std::lock_guard<std::mutex> lock(g_AttachmentMutex);
    for (AttachmentEntry& entry : g_Attachments)
    {
        if (entry.count > 0 && pthread_equal(entry.thread, self))
        {
            // After two attaches the first detach lowers 2 to 1 and changes nothing else; the
            // second reaches 0 and detaches the runtime thread.
            if (--entry.count == 0)
            {
                ScriptingThreadDetach(entry.runtimeThread);
                entry = AttachmentEntry();
            }
            return true;
        }
    }
    return false;
}

void* GetThreadLocalScriptingSlot()
{
    return t_ScriptingSlot;
}

void SetThreadLocalScriptingSlot(void* value)
{
    t_ScriptingSlot = value;
}
