/*
 * Makes the objects a coroutine yields and registers their classes with the script runtime. The
 * plain instructions contain no waiting logic here, and at most carry a delay. WaitRealtimeSeconds
 * does its own waiting: it fixes an end time when constructed, and each step of the inherited
 * MoveNext compares the clock with it.
 */
#include "ScriptingAPI/Core/YieldInstructions.h"

#include "ScriptingAPI/Settings/Time.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
WaitForSeconds* WaitForSeconds::New(float seconds)
{
    auto* wait = static_cast<WaitForSeconds*>(scriptrt::ObjectNew(StaticClass()));
    // A failed allocation comes back as null here and from the next two New methods, whereas
    // WaitRealtimeSeconds raises.
    if (wait != nullptr)
        wait->Construct(seconds);
    return wait;
}

WaitForFixedUpdate* WaitForFixedUpdate::New()
{
    return static_cast<WaitForFixedUpdate*>(scriptrt::ObjectNew(StaticClass()));
}

WaitForEndOfFrame* WaitForEndOfFrame::New()
{
    return static_cast<WaitForEndOfFrame*>(scriptrt::ObjectNew(StaticClass()));
}

WaitRealtimeSeconds* WaitRealtimeSeconds::New(float seconds)
{
    auto* wait = static_cast<WaitRealtimeSeconds*>(scriptrt::ObjectNew(StaticClass()));
    if (wait == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a yield instruction.");
    wait->Construct(seconds);
    return wait;
}

void WaitRealtimeSeconds::Construct(float seconds)
{
    // The wait counts from construction, not from the moment it is yielded. Made at 10 s with a
    // delay of 2.5 it ends at 12.5; a zero or negative delay is over at the first check.
    waitTime = Time::get_realtimeSinceStartup() + seconds;
}

bool WaitRealtimeSeconds::get_keepWaiting()
{
    // At exactly the end time the wait is over, and MoveNext then returns false.
    return Time::get_realtimeSinceStartup() < waitTime;
}

// Has no members to register, but the three instructions below name it as their base class.
SCRIPTRT_CLASS(YieldInstruction, "VantoEngine.dll", "VantoEngine", "YieldInstruction", scriptrt::ManagedObject) {}

SCRIPTRT_CLASS(WaitForSeconds, "VantoEngine.dll", "VantoEngine", "WaitForSeconds", YieldInstruction)
{
    c.Sealed();
    // The field must stay the first one in the object: a data member placed before it, here or in
    // YieldInstruction, would shift the delay from where the engine reads it.
    c.AddField("m_Seconds", &WaitForSeconds::m_Seconds, scriptrt::kFieldPrivate);
    c.AddMethod<&WaitForSeconds::Construct>(".ctor");
}

SCRIPTRT_CLASS(WaitForFixedUpdate, "VantoEngine.dll", "VantoEngine", "WaitForFixedUpdate", YieldInstruction)
{
    c.Sealed();
}

SCRIPTRT_CLASS(WaitForEndOfFrame, "VantoEngine.dll", "VantoEngine", "WaitForEndOfFrame", YieldInstruction)
{
    c.Sealed();
}

SCRIPTRT_CLASS(CustomYieldInstruction, "VantoEngine.dll", "VantoEngine", "CustomYieldInstruction",
               scriptrt::ManagedObject)
{
    using scriptrt::kMethodPublic;
    using scriptrt::kMethodVirtual;
    c.Abstract();
    c.Interface(scriptrt::IEnumerator::StaticClass());
    c.AddMethod<&CustomYieldInstruction::MoveNext>("MoveNext", kMethodPublic | kMethodVirtual);
    c.AddMethod<&CustomYieldInstruction::Reset>("Reset", kMethodPublic | kMethodVirtual);
    c.AddMethod<&CustomYieldInstruction::get_Current>("get_Current", kMethodPublic | kMethodVirtual);
    // Marked abstract for scripts although the C++ body exists and returns false, which would end
    // the wait at once.
    c.AddMethod<&CustomYieldInstruction::get_keepWaiting>("get_keepWaiting",
                                                          kMethodPublic | kMethodVirtual | scriptrt::kMethodAbstract);
}

SCRIPTRT_CLASS(WaitRealtimeSeconds, "VantoEngine.dll", "VantoEngine", "WaitRealtimeSeconds", CustomYieldInstruction)
{
    c.Sealed();
    c.AddField("waitTime", &WaitRealtimeSeconds::waitTime, scriptrt::kFieldPrivate);
    c.AddMethod<&WaitRealtimeSeconds::Construct>(".ctor");
    c.AddMethod<&WaitRealtimeSeconds::get_keepWaiting>("get_keepWaiting",
                                                       scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace VantoEngine
