/*
 * Gives each static logging call a log type and sends it through the logger interface to one
 * shared default logger. That logger filters the message and calls back through the handler
 * interface into DebugLogHandler, which composes the text and passes it to a native engine entry.
 * Exceptions take the same route without a log type or any formatting, while debug lines go
 * straight to their native entry. The class blocks at the end register the methods under the names
 * and signatures by which the runtime finds them.
 */
#include "ScriptingAPI/Logging/Debug.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextFormatting.h"

namespace VantoEngine
{
namespace
{
using scriptrt::ManagedObject;
using scriptrt::String;

// The C++ parameter list has to agree with the signature text in order and type. Here the message
// comes before the context, whereas LogFormat takes the context first.
const Binding::InternalCall<void(LogType, String*, Object*)> s_DebugInternalLog(
    "VantoEngine.DebugLogHandler::Internal_Log(VantoEngine.LogType,System.String,VantoEngine.Object)");
const Binding::InternalCall<void(scriptrt::Exception*, Object*)> s_DebugInternalLogException(
    "VantoEngine.DebugLogHandler::Internal_LogException(System.Exception,VantoEngine.Object)");
// The vectors and the colour are references in the signature ("&"), so DrawLine passes the
// addresses of its own by-value parameters, which live until the call returns.
const Binding::InternalCall<void(const Vector3*, const Vector3*, const Color*, float, bool)> s_DebugDrawLine(
    "VantoEngine.Debug::INTERNAL_CALL_DrawLine(VantoEngine.Vector3&,VantoEngine.Vector3&,VantoEngine.Color&,"
    "System.Single,System.Boolean)");
} // namespace

// Null until get_logger has run once; the methods below therefore go through the getter and do not
// read the field.
ManagedObject* Debug::s_Logger = nullptr;

// A function-local static is initialised exactly once even when several threads log first at the
// same time; the others wait. The field is read again on each call, so the result is whatever
// s_Logger holds at that moment.
ManagedObject* Debug::get_logger()
{
    // The class's static initialiser: runs once, on first use.
    static const bool initialised = []
    {
        s_Logger = Logger::New(DebugLogHandler::New());
        return true;
    }();
    (void)initialised;
    return s_Logger;
}

// Same as the overload with a duration, with 0 passed for it.
void Debug::DrawLine(Vector3 start, Vector3 end, Color color)
{
    s_DebugDrawLine(&start, &end, &color, 0.0f, true);
}

void Debug::DrawLine(Vector3 start, Vector3 end, Color color, float duration)
{
    s_DebugDrawLine(&start, &end, &color, duration, true);
}

void Debug::Log(ManagedObject* message)
{
    ILogger::CallLog(get_logger(), LogType::Log, message);
}

void Debug::Log(ManagedObject* message, Object* context)
{
    ILogger::CallLog(get_logger(), LogType::Log, message, context);
}

void Debug::LogFormat(String* format, ObjectArray* args)
{
    ILogger::CallLogFormat(get_logger(), LogType::Log, format, args);
}

void Debug::LogWarning(ManagedObject* message)
{
    ILogger::CallLog(get_logger(), LogType::Warning, message);
}

void Debug::LogWarning(ManagedObject* message, Object* context)
{
    ILogger::CallLog(get_logger(), LogType::Warning, message, context);
}

void Debug::LogWarningFormat(String* format, ObjectArray* args)
{
    ILogger::CallLogFormat(get_logger(), LogType::Warning, format, args);
}

// Uses the handler interface because the logger's own LogFormat entry has no context parameter.
// The default logger can be passed here since ILogger extends ILogHandler, and its filter still
// applies.
void Debug::LogWarningFormat(Object* context, String* format, ObjectArray* args)
{
    ILogHandler::CallLogFormat(get_logger(), LogType::Warning, context, format, args);
}

void Debug::LogError(ManagedObject* message)
{
    ILogger::CallLog(get_logger(), LogType::Error, message);
}

void Debug::LogError(ManagedObject* message, Object* context)
{
    ILogger::CallLog(get_logger(), LogType::Error, message, context);
}

void Debug::LogErrorFormat(String* format, ObjectArray* args)
{
    ILogger::CallLogFormat(get_logger(), LogType::Error, format, args);
}

void Debug::LogErrorFormat(Object* context, String* format, ObjectArray* args)
{
    ILogHandler::CallLogFormat(get_logger(), LogType::Error, context, format, args);
}

// No log type is passed, so the logger's filter level plays no part; only its enabled flag can
// stop an exception.
void Debug::LogException(scriptrt::Exception* exception)
{
    ILogHandler::CallLogException(get_logger(), exception, nullptr);
}

void Debug::LogException(scriptrt::Exception* exception, Object* context)
{
    ILogHandler::CallLogException(get_logger(), exception, context);
}

// Raises when allocation yields null, so get_logger can pass the result on without a test.
DebugLogHandler* DebugLogHandler::New()
{
    auto* handler = static_cast<DebugLogHandler*>(scriptrt::ObjectNew(StaticClass()));
    if (handler == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making the log handler.");
    return handler;
}

// Formatting happens only here, after the logger's filter, so a dropped message costs none.
// Debug::LogWarning with "spoken" arrives as format "{0}" with one argument and leaves as
// "spoken".
void DebugLogHandler::LogFormat(LogType logType, Object* context, String* format, ObjectArray* args)
{
    Internal_Log(logType, scriptrt::FormatComposite(format, args), context);
}

void DebugLogHandler::LogException(scriptrt::Exception* exception, Object* context)
{
    Internal_LogException(exception, context);
}

void DebugLogHandler::Internal_Log(LogType logType, String* message, Object* context)
{
    s_DebugInternalLog(logType, message, context);
}

void DebugLogHandler::Internal_LogException(scriptrt::Exception* exception, Object* context)
{
    s_DebugInternalLogException(exception, context);
}

SCRIPTRT_CLASS(Debug, "VantoEngine.dll", "VantoEngine", "Debug", scriptrt::ManagedObject)
{
    // Sealed together with abstract is how runtime metadata expresses a static class: it can be
    // neither derived from nor instantiated.
    c.Sealed().Abstract();
    // The C++ field is a plain ManagedObject pointer, so its script type is set to ILogger by
    // hand; the getter's return type below is set the same way.
    c.AddStaticField("s_Logger", &Debug::s_Logger, scriptrt::kFieldPrivate).type = &ILogger::StaticClass()->byValue;
    c.AddMethod<&Debug::get_logger>("get_logger").returnType = &ILogger::StaticClass()->byValue;
    // The casts choose one overload, since the bare name stands for several functions.
    c.AddMethod<static_cast<void (*)(Vector3, Vector3, Color)>(&Debug::DrawLine)>("DrawLine");
    c.AddMethod<static_cast<void (*)(Vector3, Vector3, Color, float)>(&Debug::DrawLine)>("DrawLine");
    c.AddMethod<static_cast<void (*)(ManagedObject*)>(&Debug::Log)>("Log");
    c.AddMethod<static_cast<void (*)(ManagedObject*, Object*)>(&Debug::Log)>("Log");
    c.AddMethod<&Debug::LogFormat>("LogFormat");
    c.AddMethod<static_cast<void (*)(ManagedObject*)>(&Debug::LogWarning)>("LogWarning");
    c.AddMethod<static_cast<void (*)(ManagedObject*, Object*)>(&Debug::LogWarning)>("LogWarning");
    c.AddMethod<static_cast<void (*)(String*, ObjectArray*)>(&Debug::LogWarningFormat)>("LogWarningFormat");
    c.AddMethod<static_cast<void (*)(Object*, String*, ObjectArray*)>(&Debug::LogWarningFormat)>("LogWarningFormat");
    c.AddMethod<static_cast<void (*)(ManagedObject*)>(&Debug::LogError)>("LogError");
    c.AddMethod<static_cast<void (*)(ManagedObject*, Object*)>(&Debug::LogError)>("LogError");
    c.AddMethod<static_cast<void (*)(String*, ObjectArray*)>(&Debug::LogErrorFormat)>("LogErrorFormat");
    c.AddMethod<static_cast<void (*)(Object*, String*, ObjectArray*)>(&Debug::LogErrorFormat)>("LogErrorFormat");
    c.AddMethod<static_cast<void (*)(scriptrt::Exception*)>(&Debug::LogException)>("LogException");
    c.AddMethod<static_cast<void (*)(scriptrt::Exception*, Object*)>(&Debug::LogException)>("LogException");
}

SCRIPTRT_CLASS(DebugLogHandler, "VantoEngine.dll", "VantoEngine", "DebugLogHandler", scriptrt::ManagedObject)
{
    c.Sealed();
    c.Interface(ILogHandler::StaticClass());
    // These two are virtual because they are reached through ILogHandler, so their parameter lists
    // have to match that interface's. The Internal_ methods are called directly and need no such
    // flag.
    c.AddMethod<&DebugLogHandler::LogFormat>("LogFormat", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&DebugLogHandler::LogException>("LogException", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&DebugLogHandler::Internal_Log>("Internal_Log");
    c.AddMethod<&DebugLogHandler::Internal_LogException>("Internal_LogException");
}
} // namespace VantoEngine
