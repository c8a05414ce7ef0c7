// The natives of the scripting API's VantoEngine.AsyncOperation: a pointer wrapper whose field holds
// one reference of the native operation until "InternalDestroy".

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Scripting/AsyncOperation.h"
#include "Runtime/Scripting/NativeBindings.h"

namespace
{
AsyncOperation& Self(ScriptingObject* self)
{
    return *RequireNativeStructure<AsyncOperation>(self);
}

void InternalDestroy(ScriptingObject* self)
{
    auto* operation = self != nullptr ? static_cast<AsyncOperation*>(GetScriptingWrapperPointer(self)) : nullptr;
    if (operation == nullptr)
        return;
    // Cleared first: a second destroy must not give back a reference it no longer holds.
    SetScriptingWrapperPointer(self, nullptr);
    operation->Release();
}

bool GetIsDone(ScriptingObject* self)
{
    return Self(self).IsDone();
}

float GetProgress(ScriptingObject* self)
{
    return Self(self).GetProgress();
}

int32_t GetPriority(ScriptingObject* self)
{
    return Self(self).GetPriority();
}

void SetPriority(ScriptingObject* self, int32_t priority)
{
    AsyncOperation& operation = Self(self);
    if (priority < 0)
    {
        ErrorString("Priority can't be set to negative value");
        priority = 0;
    }
    operation.SetPriority(priority);
}

bool GetAllowSceneActivation(ScriptingObject* self)
{
    return Self(self).GetAllowSceneActivation();
}

void SetAllowSceneActivation(ScriptingObject* self, bool allow)
{
    Self(self).SetAllowSceneActivation(allow);
}

const InternalCallEntry kAsyncOperationCalls[] = {
    {"InternalDestroy", reinterpret_cast<const void*>(&InternalDestroy)},
    {"get_isDone", reinterpret_cast<const void*>(&GetIsDone)},
    {"get_progress", reinterpret_cast<const void*>(&GetProgress)},
    {"get_priority", reinterpret_cast<const void*>(&GetPriority)},
    {"set_priority", reinterpret_cast<const void*>(&SetPriority)},
    {"get_allowSceneActivation", reinterpret_cast<const void*>(&GetAllowSceneActivation)},
    {"set_allowSceneActivation", reinterpret_cast<const void*>(&SetAllowSceneActivation)},
};
const InternalCallRegistrar s_AsyncOperationCalls("VantoEngine.AsyncOperation", kAsyncOperationCalls);
} // namespace
