/*
 * Queues script methods to be called later by name, and cancels or looks up such calls. A queued
 * call carries the behaviour's instance ID, the callback InvokeByName and a heap copy of the name.
 * Cancelling and querying pass the same ID and callback, with SameName added when one name is
 * sought, so these arguments must stay in step with those used for queuing.
 */
#include "Runtime/Scripting/ScriptingInvokes.h"

#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Time/DelayedCallManager.h"

namespace
{
constexpr int32_t kInvokeMode = kRunFixedFrameRate | kRunDynamicFrameRate;
constexpr float kMinimumRepeatRate = 0.00001f;

bool InvokeByName(Object* object, void* userData)
{
    auto* behaviour = static_cast<NovaBehaviour*>(object);
    const ScriptingClass* klass = behaviour->GetClass();
    if (behaviour->GetInstance() == nullptr || klass == nullptr)
        return true;
    // The name is resolved when the call fires, not when it is queued, so a name without a
    // matching method is accepted at first and then does nothing.
    const ScriptingMethod method =
        ScriptingClassFindMethod(klass, static_cast<const char*>(userData), kScriptingMethodNoParameters);
    if (!method.IsNull())
        behaviour->InvokeParameterless(method);
    return true;
}

void FreeName(void* userData)
{
    VANTO_FREE(kMemScriptManager, userData);
}

bool SameName(void* userData, void* name)
{
    return std::strcmp(static_cast<const char*>(userData), static_cast<const char*>(name)) == 0;
}
} // namespace

void ScriptingInvoke(NovaBehaviour& behaviour, const char* name, float delay, float repeatRate)
{
    // The negated comparison also refuses NaN, which differs from 0 and is not above the minimum.
    // 0 passes and means no repeat; -1 and 0.00001 itself are refused.
    if (repeatRate != 0.0f && !(repeatRate > kMinimumRepeatRate))
        RaiseVantoException("Invoke repeat rate has to be larger than 0.00001F)");
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    if (calls == nullptr)
        return;
    const size_t length = std::strlen(name);
    auto* copy = static_cast<char*>(VANTO_MALLOC(kMemScriptManager, length + 1));
    // The caller's string may be gone when the call fires, so a copy with its terminating zero
    // travels along and FreeName is handed over to release it.
    std::memcpy(copy, name, length + 1);
    calls->CallDelayed(&InvokeByName, behaviour.GetInstanceID(), copy, &FreeName, kInvokeMode, delay, repeatRate);
}

void ScriptingCancelInvoke(NovaBehaviour& behaviour, const char* name)
{
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(behaviour.GetInstanceID(), &InvokeByName, &SameName, const_cast<char*>(name));
}

void ScriptingCancelAllInvokes(NovaBehaviour& behaviour)
{
    // With no comparer and no name, nothing narrows the match to one method.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(behaviour.GetInstanceID(), &InvokeByName, nullptr, nullptr);
}

bool ScriptingIsInvoking(const NovaBehaviour& behaviour, const char* name)
{
    const DelayedCallManager* calls = GetDelayedCallManagerPtr();
    return calls != nullptr &&
           calls->HasDelayedCall(behaviour.GetInstanceID(), &InvokeByName, &SameName, const_cast<char*>(name));
}

bool ScriptingIsInvokingAny(const NovaBehaviour& behaviour)
{
    const DelayedCallManager* calls = GetDelayedCallManagerPtr();
    return calls != nullptr && calls->HasDelayedCall(behaviour.GetInstanceID(), &InvokeByName, nullptr, nullptr);
}
