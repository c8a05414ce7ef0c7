/*
 * Counts references to tasks and submits a task when its last one goes; releasing a finished task
 * drops one from its continuation, which can start that in turn.
 */
#include "Shims/PhysicsKit/Tasks.h"

namespace physkit
{
void LightCpuTask::SetContinuation(TaskManager& manager, BaseTask* continuation)
{
    m_TaskManager = &manager;
    m_RefCount.store(1, std::memory_order_release);
    m_Continuation = continuation;
    if (m_Continuation)
        m_Continuation->AddReference();
}

void LightCpuTask::AddReference()
{
    if (m_TaskManager)
        m_TaskManager->AddReference(*this);
    else
        m_RefCount.fetch_add(1, std::memory_order_acq_rel);
}

void LightCpuTask::RemoveReference()
{
    // Without a manager the count still changes, but reaching zero dispatches nothing.
    if (m_TaskManager)
        m_TaskManager->DecrReference(*this);
    else
        m_RefCount.fetch_sub(1, std::memory_order_acq_rel);
}

void LightCpuTask::Release()
{
    if (m_Continuation)
        m_Continuation->RemoveReference();
}

void TaskManager::AddReference(LightCpuTask& task)
{
    task.m_RefCount.fetch_add(1, std::memory_order_acq_rel);
}

void TaskManager::DecrReference(LightCpuTask& task)
{
    // fetch_sub returns the old value, so exactly one caller sees 1 and submits.
    if (task.m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        m_Dispatcher.SubmitTask(task);
}
} // namespace physkit
