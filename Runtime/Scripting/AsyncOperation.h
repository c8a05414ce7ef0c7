#pragma once

#include <cstdint>

#include "Runtime/Core/Threads/ThreadSharedObject.h"

class Object;

// The common base of every operation that runs over several frames or on another thread and that
// scripts may wait for. One coroutine at a time may wait: it arms the deferred-object callback,
// which the owner fires on the main thread when the operation is done. Every holder (creator, queue,
// scripting wrapper, waiting coroutine) gives its reference back with Release.
class AsyncOperation : public ThreadSharedObject
{
public:
    using DeferredCallback = void (*)(Object* object, void* userData);
    using DeferredCleanup = void (*)(void* userData);

    virtual bool IsDone() const = 0;
    virtual float GetProgress() const = 0;
    virtual int32_t GetPriority() const { return 0; }
    virtual void SetPriority(int32_t /*priority*/) {}
    virtual bool GetAllowSceneActivation() const { return true; }
    virtual void SetAllowSceneActivation(bool /*allow*/) {}

    // All four null clear the slot.
    void SetDeferredObjectCallback(DeferredCallback callback, Object* object, void* userData, DeferredCleanup cleanup);
    bool HasDeferredObjectCallback() const { return m_Callback != nullptr; }
    // Resumes the waiter when its object still lives, then runs the clean-up; the slot is disarmed.
    void InvokeDeferredObjectCallback();
    // Abandons the wait: only the clean-up runs.
    void CleanupDeferredObjectCallback();

protected:
    explicit AsyncOperation(MemLabelIdentifier label) : ThreadSharedObject(label) {}

private:
    DeferredCallback m_Callback = nullptr;
    DeferredCleanup m_Cleanup = nullptr;
    void* m_UserData = nullptr;
    int32_t m_WaitingInstanceID = 0;
};
