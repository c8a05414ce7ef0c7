#include "Runtime/Physics/CompletionTask.h"

#include <thread>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Shims/PhysicsKit/Scene.h"

void CompletionTask::Initialize(physkit::Scene& scene)
{
    SetContinuation(*scene.GetTaskManager(), nullptr);
    m_Done.store(false, std::memory_order_release);
    m_Scene = &scene;
    m_HelpedJobs = 0;
}

void CompletionTask::Release()
{
    LightCpuTask::Release();
    m_Done.store(true, std::memory_order_release);
}

bool CompletionTask::Wait()
{
    while (!IsDone())
    {
        // Nothing ready to help with: the step runs on a worker, so give it the processor.
        if (ExecuteOneJob())
            ++m_HelpedJobs;
        else
            std::this_thread::yield();
    }
    return true;
}

CompletionTask& GetStepCompletionTask()
{
    static CompletionTask s_StepCompletion;
    return s_StepCompletion;
}
