#pragma once

#include <atomic>
#include <cstdint>

#include "Shims/PhysicsKit/Tasks.h"

namespace physkit
{
class Scene;
}

// The task whose run tells the fixed step that the scene's simulation step has ended. The step starts
// the simulation with it as the completion task, drops its initial reference and waits: the waiting
// thread runs pending jobs of the engine's job queue (the step's own among them) instead of sleeping.
// Run and then Release happen on a job worker. Done is set at the end of Release, the dispatcher's last
// touch of the task: set in Run, the waiter could start the next step and initialise the task again while
// the worker is still releasing it. The flag is written with release and read with acquire ordering, so
// the step's results are visible to the waiter once it reads done.
class CompletionTask final : public physkit::LightCpuTask
{
public:
    // The scene's task manager, one reference, no continuation, not done.
    void Initialize(physkit::Scene& scene);
    void Run() override {}
    // Hands on to the continuation (none here), then marks the step done.
    void Release() override;
    const char* GetName() const override { return "Completion Task"; }
    // Until done, runs one pending job at a time on the calling thread; then true.
    bool Wait();
    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }
    physkit::Scene* GetScene() const { return m_Scene; }
    // The jobs the waiting thread ran since the task was initialised.
    uint32_t GetHelpedJobCount() const { return m_HelpedJobs; }

private:
    std::atomic<bool> m_Done{false};
    physkit::Scene* m_Scene = nullptr;
    uint32_t m_HelpedJobs = 0;
};

// The one task the fixed step uses for every step.
CompletionTask& GetStepCompletionTask();
