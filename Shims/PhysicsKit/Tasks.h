#pragma once

#include <atomic>
#include <cstdint>

// The kit's tasks and the CPU dispatcher that runs them. A scene's simulation step is one task
// that the scene hands to the dispatcher given in its description; the caller's completion task
// is the step's continuation and is dispatched once the step has ended and every other reference
// to it is gone.
namespace physkit
{
class TaskManager;

class BaseTask
{
public:
    virtual ~BaseTask() = default;
    virtual void Run() = 0;
    virtual const char* GetName() const = 0;
    virtual void AddReference() = 0;
    virtual void RemoveReference() = 0;
    virtual int32_t GetReference() const = 0;
    // Called by the dispatcher once Run has returned.
    virtual void Release() = 0;

    TaskManager* GetTaskManager() const { return m_TaskManager; }

protected:
    uint32_t m_EventId = 0xFFFF;
    TaskManager* m_TaskManager = nullptr;
};

// A task with a reference count and an optional continuation: it is dispatched when its count
// falls to zero, and releasing it removes one reference from the continuation.
class LightCpuTask : public BaseTask
{
public:
    // Sets the task manager and continuation (which gains a reference) and the count to 1.
    void SetContinuation(TaskManager& manager, BaseTask* continuation);
    BaseTask* GetContinuation() const { return m_Continuation; }

    void AddReference() override;
    void RemoveReference() override;
    int32_t GetReference() const override { return m_RefCount.load(std::memory_order_acquire); }
    void Release() override;

protected:
    friend class TaskManager;
    BaseTask* m_Continuation = nullptr;
    std::atomic<int32_t> m_RefCount{0};
};

class CpuDispatcher
{
public:
    virtual ~CpuDispatcher() = default;
    // Runs the task (Run, then Release) on some thread, now or later.
    virtual void SubmitTask(BaseTask& task) = 0;
    virtual uint32_t GetWorkerCount() const = 0;
};

// Each scene owns one, over the scene's dispatcher.
class TaskManager
{
public:
    explicit TaskManager(CpuDispatcher& dispatcher) : m_Dispatcher(dispatcher) {}

    void AddReference(LightCpuTask& task);
    // Dispatches the task when its count falls to zero.
    void DecrReference(LightCpuTask& task);
    int32_t GetReference(const LightCpuTask& task) const { return task.GetReference(); }
    CpuDispatcher& GetCpuDispatcher() const { return m_Dispatcher; }

private:
    CpuDispatcher& m_Dispatcher;
};
} // namespace physkit
