#pragma once

// What a coroutine may yield: the engine's scheduler recognises these classes by name and reads
// WaitForSeconds' delay right after the object header.

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
class YieldInstruction : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(YieldInstruction)
};

// Waits that many seconds of the engine's game clock.
class WaitForSeconds final : public YieldInstruction
{
    SCRIPTRT_MANAGED_CLASS(WaitForSeconds)
public:
    static WaitForSeconds* New(float seconds);
    void Construct(float seconds) { m_Seconds = seconds; }

    float m_Seconds = 0.0f;
};

// Until the next fixed step.
class WaitForFixedUpdate final : public YieldInstruction
{
    SCRIPTRT_MANAGED_CLASS(WaitForFixedUpdate)
public:
    static WaitForFixedUpdate* New();
};

// Until the end of the frame.
class WaitForEndOfFrame final : public YieldInstruction
{
    SCRIPTRT_MANAGED_CLASS(WaitForEndOfFrame)
public:
    static WaitForEndOfFrame* New();
};
// A yield decided by script code: the scheduler steps it as an enumerator, which goes on while
// keepWaiting is true. Abstract: subclasses give keepWaiting.
class CustomYieldInstruction : public scriptrt::ManagedObject, public scriptrt::IEnumerator
{
    SCRIPTRT_MANAGED_CLASS(CustomYieldInstruction)
public:
    virtual bool MoveNext() { return get_keepWaiting(); }
    virtual void Reset() {}
    virtual scriptrt::ManagedObject* get_Current() { return nullptr; }
    virtual bool get_keepWaiting() { return false; }
};

// Waits until the real time since start-up passes the creation time plus the delay.
class WaitRealtimeSeconds final : public CustomYieldInstruction
{
    SCRIPTRT_MANAGED_CLASS(WaitRealtimeSeconds)
public:
    static WaitRealtimeSeconds* New(float seconds);
    void Construct(float seconds);
    bool get_keepWaiting() override;

    float waitTime = 0.0f; // real seconds since start-up at which the wait ends
};
} // namespace VantoEngine
