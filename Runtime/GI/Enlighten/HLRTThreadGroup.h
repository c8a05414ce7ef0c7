#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Shims/GIKit/ThreadGroup.h"

class Thread;
// One worker's hand-over record (its thread, its task, a start and a done signal).
struct WorkerThreadContext;

// The "EnlightenWorker" threads over which the kit spreads each parallel phase of its solve. The kit's own
// worker thread starts and stops the group and blocks in Execute while the workers run one task each; a
// worker touches only its own context, and the two semaphores of the context order the hand-over.
class HLRTThreadGroup final : public gikit::IThreadGroup
{
public:
    explicit HLRTThreadGroup(int32_t threadCount);
    ~HLRTThreadGroup() override;

    // Destroys the group and frees it under the GI label: the kit's end of a group the runtime made.
    void Release() override;
    // Stops running threads, then starts threadCount workers.
    void Start() override;
    // Joins and destroys every worker; a group never started does nothing.
    void Stop() override;
    int32_t GetNumThreads() const override { return m_ThreadCount; }
    // Task i to worker i; returns once every worker signalled its task done, even a worker that found no work.
    // The phase name is ignored.
    void Execute(const gikit::ThreadGroupTask* tasks, const char* phaseName) override;

    // The number of workers that are running (0 while stopped).
    int32_t GetRunningThreadCount() const;

private:
    int32_t m_ThreadCount;
    dynamic_array<Thread*> m_Threads{kMemDynamicArray};
    dynamic_array<WorkerThreadContext*> m_Contexts{kMemDynamicArray};
};
