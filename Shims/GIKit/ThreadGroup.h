#pragma once

#include <cstdint>

namespace gikit
{
// One unit of a parallel phase: `step` is called with `object` and the worker's index for as long as it
// answers that more work remains (and the limiter, when there is one, does not ask to stop).
struct ThreadGroupTask
{
    bool (*step)(void* object, int32_t workerIndex) = nullptr;
    void* object = nullptr;
    // Answers true when the phase should stop early; null for none.
    bool (*limiter)(void* limiterObject) = nullptr;
    void* limiterObject = nullptr;
    int32_t workerIndex = 0;
};

// The host's pool of threads over which the kit spreads each parallel phase of its solve. The update manager
// owns the group it is given: it starts it when its own worker thread begins, stops it when that thread ends
// and releases it with itself.
class IThreadGroup
{
public:
    virtual void Release() = 0;
    virtual ~IThreadGroup() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual int32_t GetNumThreads() const = 0;
    // Hands task i to worker i and returns once every worker finished its task. `tasks` holds GetNumThreads
    // records.
    virtual void Execute(const ThreadGroupTask* tasks, const char* phaseName) = 0;
};
} // namespace gikit
