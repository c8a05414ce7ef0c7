#include "ScriptingAPI/Logging/Debug.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
using scriptrt::ManagedObject;
using scriptrt::String;

const Binding::InternalCall<void(int32_t, String*, Object*)> s_DebugInternalLog(
    "VantoEngine.DebugLogHandler::Internal_Log(VantoEngine.LogType,System.String,VantoEngine.Object)");

// The message's own text form (its virtual ToString); errors of ToString reach the caller.
String* DebugMessageText(ManagedObject* message)
{
    if (message == nullptr)
        return scriptrt::StringNew(kDebugNullMessage);
    if (scriptrt::ObjectGetClass(message) == scriptrt::ClassFor<String*>())
        return static_cast<String*>(message);
    const scriptrt::Method* toString =
        scriptrt::ClassGetMethodFromName(scriptrt::CoreClass("System", "Object"), "ToString", 0);
    ManagedObject* exception = nullptr;
    ManagedObject* text =
        scriptrt::RuntimeInvoke(scriptrt::ObjectGetVirtualMethod(message, toString), message, nullptr, &exception);
    if (exception != nullptr)
        scriptrt::Raise(exception);
    return static_cast<String*>(text);
}

void DebugLogMessage(int32_t logType, ManagedObject* message, Object* context)
{
    DebugLogHandler::Internal_Log(logType, DebugMessageText(message), context);
}
} // namespace

void Debug::Log(ManagedObject* message)
{
    DebugLogMessage(kLogTypeLog, message, nullptr);
}

void Debug::Log(ManagedObject* message, Object* context)
{
    DebugLogMessage(kLogTypeLog, message, context);
}

void Debug::LogWarning(ManagedObject* message)
{
    DebugLogMessage(kLogTypeWarning, message, nullptr);
}

void Debug::LogWarning(ManagedObject* message, Object* context)
{
    DebugLogMessage(kLogTypeWarning, message, context);
}

void Debug::LogError(ManagedObject* message)
{
    DebugLogMessage(kLogTypeError, message, nullptr);
}

void Debug::LogError(ManagedObject* message, Object* context)
{
    DebugLogMessage(kLogTypeError, message, context);
}

void DebugLogHandler::Internal_Log(int32_t logType, String* message, Object* context)
{
    s_DebugInternalLog(logType, message, context);
}

SCRIPTRT_CLASS(Debug, "VantoEngine.dll", "VantoEngine", "Debug", scriptrt::ManagedObject)
{
    c.Sealed().Abstract();
    c.AddMethod<static_cast<void (*)(ManagedObject*)>(&Debug::Log)>("Log");
    c.AddMethod<static_cast<void (*)(ManagedObject*, Object*)>(&Debug::Log)>("Log");
    c.AddMethod<static_cast<void (*)(ManagedObject*)>(&Debug::LogWarning)>("LogWarning");
    c.AddMethod<static_cast<void (*)(ManagedObject*, Object*)>(&Debug::LogWarning)>("LogWarning");
    c.AddMethod<static_cast<void (*)(ManagedObject*)>(&Debug::LogError)>("LogError");
    c.AddMethod<static_cast<void (*)(ManagedObject*, Object*)>(&Debug::LogError)>("LogError");
}

SCRIPTRT_CLASS(DebugLogHandler, "VantoEngine.dll", "VantoEngine", "DebugLogHandler", scriptrt::ManagedObject)
{
    c.Sealed();
    c.AddMethod<&DebugLogHandler::Internal_Log>("Internal_Log");
}
} // namespace VantoEngine
