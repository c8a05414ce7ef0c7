#include "Runtime/Audio/AudioKitDeferral.h"

#include <mutex>
#include <utility>
#include <vector>

#include "Runtime/Core/Threads/ThreadId.h"
#include "Runtime/Objects/ObjectRegistry.h"

namespace
{
// A leaf lock: nothing is called while it is held.
std::mutex s_PendingMutex;
std::vector<std::function<void()>> s_Pending;
thread_local int t_ScriptFilterCalls = 0;

// Loading threads release the registry's lock too; the sound manager's work belongs to the main thread,
// so theirs waits for the audio frame as the mixer thread's does.
void RunAfterRegistryReleased()
{
    if (t_ScriptFilterCalls == 0 && CurrentThread::IsMainThread())
        RunDeferredAudioKitWork();
}
} // namespace

void DeferAudioKitWork(std::function<void()> work)
{
    if (t_ScriptFilterCalls == 0 && !IsObjectRegistryHeldByThisThread())
    {
        work();
        return;
    }
    SetObjectRegistryReleasedHook(&RunAfterRegistryReleased);
    std::lock_guard<std::mutex> lock(s_PendingMutex);
    s_Pending.push_back(std::move(work));
}

void RunDeferredAudioKitWork()
{
    for (;;)
    {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard<std::mutex> lock(s_PendingMutex);
            if (s_Pending.empty())
                return;
            batch.swap(s_Pending);
        }
        for (std::function<void()>& work : batch)
            work();
    }
}

ScriptFilterCallScope::ScriptFilterCallScope()
{
    ++t_ScriptFilterCalls;
}

ScriptFilterCallScope::~ScriptFilterCallScope()
{
    --t_ScriptFilterCalls;
}
