#pragma once

// What a coroutine may yield: the engine's scheduler recognises these classes by name and reads
// WaitForSeconds' delay right after the object header.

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
} // namespace VantoEngine
