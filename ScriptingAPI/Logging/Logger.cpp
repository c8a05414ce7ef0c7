/*
 * Filters messages, turns them into text arguments and passes them to a handler through the
 * runtime's interface dispatch. The static Call functions pack their arguments into a pointer
 * array and invoke a call site, which finds the receiver's own implementation. A Logger method
 * then checks the log type, builds an argument array with a fixed format and calls its handler by
 * the same mechanism. The registration blocks at the end supply the metadata those lookups depend
 * on, so the signatures named by the call sites and those registered have to stay equal.
 */
#include "ScriptingAPI/Logging/Logger.h"

#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/VirtualCallSite.h"

namespace VantoEngine
{
namespace
{
using scriptrt::ClassFor;
using scriptrt::ManagedObject;
using scriptrt::String;
using scriptrt::VirtualCallSite;

// Each call site is given a function that finds the interface method, not the method itself, so
// constructing these globals does not require the class metadata to be passed in already resolved.
VirtualCallSite s_LoggerHandlerLogFormat(
    []
    {
        return scriptrt::ClassGetMethodFromSignature(
            ILogHandler::StaticClass(), "LogFormat",
            {ClassFor<LogType>(), ClassFor<Object*>(), ClassFor<String*>(), ClassFor<ObjectArray*>()});
    });
VirtualCallSite s_LoggerHandlerLogException(
    []
    {
        return scriptrt::ClassGetMethodFromSignature(ILogHandler::StaticClass(), "LogException",
                                                     {ClassFor<scriptrt::Exception*>(), ClassFor<Object*>()});
    });
// ILogger registers four Log overloads, and two of them take two parameters: (LogType, object) and
// (String, object). Name and count could not tell them apart, so the lookup names the parameter
// types.
VirtualCallSite s_LoggerLog(
    []
    {
        return scriptrt::ClassGetMethodFromSignature(ILogger::StaticClass(), "Log",
                                                     {ClassFor<LogType>(), ClassFor<ManagedObject*>()});
    });
VirtualCallSite s_LoggerLogWithContext(
    []
    {
        return scriptrt::ClassGetMethodFromSignature(
            ILogger::StaticClass(), "Log", {ClassFor<LogType>(), ClassFor<ManagedObject*>(), ClassFor<Object*>()});
    });
// This is the three-parameter form without a context; the four-parameter LogFormat belongs to
// ILogHandler and has its own call site above.
VirtualCallSite s_LoggerLogFormat(
    []
    {
        return scriptrt::ClassGetMethodFromSignature(
            ILogger::StaticClass(), "LogFormat", {ClassFor<LogType>(), ClassFor<String*>(), ClassFor<ObjectArray*>()});
    });
VirtualCallSite
s_LoggerToString([]() -> const scriptrt::Method*
                 { return scriptrt::ClassGetMethodFromName(ClassFor<ManagedObject*>(), "ToString", 0); });

// Makes a new array for each message and raises when there is none, so callers may index the
// result without a check.
ObjectArray* LoggerArguments(size_t count)
{
    ObjectArray* args = scriptrt::NewArray<ManagedObject*>(count);
    if (args == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making the log arguments.");
    return args;
}

// Interned once: the format texts are the same objects on every call (static: collector roots).
String* LoggerMessageFormat()
{
    static String* const format = scriptrt::StringNew(kLoggerMessageFormat);
    return format;
}
String* LoggerTagFormat()
{
    static String* const format = scriptrt::StringNew(kLoggerTagFormat);
    return format;
}

// Interface members registered without a body: the runtime finds the implementing class's own.
scriptrt::Method& LoggerInterfaceMethod(scriptrt::ClassBuilder& c, const char* name,
                                        std::initializer_list<scriptrt::Class*> parameters)
{
    scriptrt::Method& method = c.AddMethod(name, nullptr, scriptrt::kMethodPublic);
    // The order of the pushed types is the signature that the lookups above compare with.
    for (scriptrt::Class* parameter : parameters)
        method.parameters.push_back(&parameter->byValue);
    // Void is the default; getters replace it through the returned reference.
    method.returnType = &ClassFor<void>()->byValue;
    return method;
}
} // namespace

void ILogHandler::CallLogFormat(ManagedObject* handler, LogType logType, Object* context, String* format,
                                ObjectArray* args)
{
    // Values are passed by address and references as the object pointer itself, so only logType
    // takes "&". The array and the parameter it points to live on this stack frame, long enough
    // for the call.
    void* arguments[] = {&logType, context, format, args};
    s_LoggerHandlerLogFormat.Invoke(handler, arguments);
}

void ILogHandler::CallLogException(ManagedObject* handler, scriptrt::Exception* exception, Object* context)
{
    void* arguments[] = {exception, context};
    s_LoggerHandlerLogException.Invoke(handler, arguments);
}

void ILogger::CallLog(ManagedObject* logger, LogType logType, ManagedObject* message)
{
    // Same order as in the signature lookup: type, then message. The array carries no types of its
    // own, so swapping two entries would still compile.
    void* arguments[] = {&logType, message};
    s_LoggerLog.Invoke(logger, arguments);
}

void ILogger::CallLog(ManagedObject* logger, LogType logType, ManagedObject* message, Object* context)
{
    void* arguments[] = {&logType, message, context};
    s_LoggerLogWithContext.Invoke(logger, arguments);
}

void ILogger::CallLogFormat(ManagedObject* logger, LogType logType, String* format, ObjectArray* args)
{
    void* arguments[] = {&logType, format, args};
    s_LoggerLogFormat.Invoke(logger, arguments);
}

Logger* Logger::New(ManagedObject* handler)
{
    auto* logger = static_cast<Logger*>(scriptrt::ObjectNew(StaticClass()));
    if (logger == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a logger.");
    // Construct is also registered as the script constructor, so loggers made here and by scripts
    // start in the same state: enabled, with the filter at Log.
    logger->Construct(handler);
    return logger;
}

void Logger::Construct(ManagedObject* handler)
{
    logHandler = handler;
    logEnabled = true;
    filterLogType = LogType::Log;
}

// A smaller value is more severe, so the filter is an upper bound. With the filter at Warning (2),
// Error (0), Assert (1) and Warning pass and Log (3) does not. Exception (4) would fail that
// comparison as well, so it is let through explicitly and only the enabled flag stops it. A
// negative filter leaves just exceptions.
bool Logger::IsLogTypeAllowed(LogType logType)
{
    return logEnabled && (logType == LogType::Exception || filterLogType >= logType);
}

String* Logger::GetString(ManagedObject* message)
{
    if (message == nullptr)
    {
        // Made once and kept in a static, so each null message shares the same string object.
        static String* const nullText = scriptrt::StringNew(kLoggerNullMessage);
        return nullText;
    }
    // A string is its own text, so it is returned as it is without a call through the runtime.
    if (message->GetClass() == ClassFor<String*>())
        return static_cast<String*>(message);
    return static_cast<String*>(s_LoggerToString.Invoke(message, nullptr));
}

// The filter comes first, so a rejected message allocates no array and never has its ToString run.
void Logger::Log(LogType logType, ManagedObject* message)
{
    if (!IsLogTypeAllowed(logType))
        return;
    ObjectArray* args = LoggerArguments(1);
    (*args)[0] = GetString(message);
    // The text travels as an argument and not as the format, so braces in it are not read as
    // format items: a message "{5}" is logged as "{5}" instead of raising for a missing argument.
    ILogHandler::CallLogFormat(logHandler, logType, nullptr, LoggerMessageFormat(), args);
}

void Logger::Log(LogType logType, ManagedObject* message, Object* context)
{
    if (!IsLogTypeAllowed(logType))
        return;
    ObjectArray* args = LoggerArguments(1);
    (*args)[0] = GetString(message);
    ILogHandler::CallLogFormat(logHandler, logType, context, LoggerMessageFormat(), args);
}

void Logger::Log(ManagedObject* message)
{
    Log(LogType::Log, message);
}

// Shared by the three tagged methods, which differ only in log type. Tag "Audio" and message
// "ready" fill the format "{0}: {1}" and give "Audio: ready".
void Logger::LogTagged(LogType logType, String* tag, ManagedObject* message)
{
    if (!IsLogTypeAllowed(logType))
        return;
    ObjectArray* args = LoggerArguments(2);
    (*args)[0] = tag;
    (*args)[1] = GetString(message);
    ILogHandler::CallLogFormat(logHandler, logType, nullptr, LoggerTagFormat(), args);
}

void Logger::Log(String* tag, ManagedObject* message)
{
    LogTagged(LogType::Log, tag, message);
}

void Logger::LogWarning(String* tag, ManagedObject* message)
{
    LogTagged(LogType::Warning, tag, message);
}

void Logger::LogError(String* tag, ManagedObject* message)
{
    LogTagged(LogType::Error, tag, message);
}

// The caller's format and arguments go on unchanged with a null context; errors in them surface in
// the handler, and only if the filter lets the message pass.
void Logger::LogFormat(LogType logType, String* format, ObjectArray* args)
{
    if (IsLogTypeAllowed(logType))
        ILogHandler::CallLogFormat(logHandler, logType, nullptr, format, args);
}

void Logger::LogFormat(LogType logType, Object* context, String* format, ObjectArray* args)
{
    if (IsLogTypeAllowed(logType))
        ILogHandler::CallLogFormat(logHandler, logType, context, format, args);
}

// Testing the flag alone gives the same answer as IsLogTypeAllowed would for Exception, which no
// filter value blocks.
void Logger::LogException(scriptrt::Exception* exception, Object* context)
{
    if (logEnabled)
        ILogHandler::CallLogException(logHandler, exception, context);
}

SCRIPTRT_INTERFACE(ILogHandler, "VantoEngine.dll", "VantoEngine", "ILogHandler")
{
    LoggerInterfaceMethod(c, "LogFormat",
                          {ClassFor<LogType>(), ClassFor<Object*>(), ClassFor<String*>(), ClassFor<ObjectArray*>()});
    LoggerInterfaceMethod(c, "LogException", {ClassFor<scriptrt::Exception*>(), ClassFor<Object*>()});
}

SCRIPTRT_INTERFACE(ILogger, "VantoEngine.dll", "VantoEngine", "ILogger")
{
    // Because of this, a logger can be given to the ILogHandler call functions, and one logger can
    // serve as the handler of another.
    c.Interface(ILogHandler::StaticClass());
    LoggerInterfaceMethod(c, "Log", {ClassFor<LogType>(), ClassFor<ManagedObject*>()});
    LoggerInterfaceMethod(c, "Log", {ClassFor<LogType>(), ClassFor<ManagedObject*>(), ClassFor<Object*>()});
    LoggerInterfaceMethod(c, "Log", {ClassFor<ManagedObject*>()});
    LoggerInterfaceMethod(c, "Log", {ClassFor<String*>(), ClassFor<ManagedObject*>()});
    LoggerInterfaceMethod(c, "LogWarning", {ClassFor<String*>(), ClassFor<ManagedObject*>()});
    LoggerInterfaceMethod(c, "LogError", {ClassFor<String*>(), ClassFor<ManagedObject*>()});
    LoggerInterfaceMethod(c, "LogFormat", {ClassFor<LogType>(), ClassFor<String*>(), ClassFor<ObjectArray*>()});
    // Getters start out as void from the helper, so each one sets its real return type here.
    LoggerInterfaceMethod(c, "get_logHandler", {}).returnType = &ILogHandler::StaticClass()->byValue;
    LoggerInterfaceMethod(c, "set_logHandler", {ILogHandler::StaticClass()});
    LoggerInterfaceMethod(c, "get_logEnabled", {}).returnType = &ClassFor<bool>()->byValue;
    LoggerInterfaceMethod(c, "set_logEnabled", {ClassFor<bool>()});
    LoggerInterfaceMethod(c, "get_filterLogType", {}).returnType = &ClassFor<LogType>()->byValue;
    LoggerInterfaceMethod(c, "set_filterLogType", {ClassFor<LogType>()});
    LoggerInterfaceMethod(c, "IsLogTypeAllowed", {ClassFor<LogType>()}).returnType = &ClassFor<bool>()->byValue;
}

SCRIPTRT_CLASS(Logger, "VantoEngine.dll", "VantoEngine", "Logger", scriptrt::ManagedObject)
{
    using scriptrt::kMethodPublic;
    using scriptrt::kMethodVirtual;
    // Virtual is needed on whatever implements an interface member, because the calls arrive
    // through ILogger or ILogHandler.
    constexpr uint32_t kMember = kMethodPublic | kMethodVirtual;
    c.Interface(ILogger::StaticClass());
    c.Interface(ILogHandler::StaticClass());
    // The C++ member is a plain ManagedObject pointer, so class and offset are given by hand to
    // declare it as ILogHandler. For the same reason the constructor, getter and setter below have
    // their types replaced.
    c.AddField("logHandler", ILogHandler::StaticClass(), static_cast<uint32_t>(scriptrt::OffsetOf(&Logger::logHandler)),
               scriptrt::kFieldPrivate, nullptr);
    c.AddField("logEnabled", &Logger::logEnabled, scriptrt::kFieldPrivate);
    c.AddField("filterLogType", &Logger::filterLogType, scriptrt::kFieldPrivate);
    c.AddMethod<&Logger::Construct>(".ctor").parameters[0] = &ILogHandler::StaticClass()->byValue;
    c.AddMethod<&Logger::get_logHandler>("get_logHandler", kMember).returnType = &ILogHandler::StaticClass()->byValue;
    c.AddMethod<&Logger::set_logHandler>("set_logHandler", kMember).parameters[0] =
        &ILogHandler::StaticClass()->byValue;
    c.AddMethod<&Logger::get_logEnabled>("get_logEnabled", kMember);
    c.AddMethod<&Logger::set_logEnabled>("set_logEnabled", kMember);
    c.AddMethod<&Logger::get_filterLogType>("get_filterLogType", kMember);
    c.AddMethod<&Logger::set_filterLogType>("set_filterLogType", kMember);
    c.AddMethod<&Logger::IsLogTypeAllowed>("IsLogTypeAllowed", kMember);
    // Registered without the virtual flag, since it belongs to neither interface.
    c.AddMethod<&Logger::GetString>("GetString");
    c.AddMethod<static_cast<void (Logger::*)(LogType, ManagedObject*)>(&Logger::Log)>("Log", kMember);
    c.AddMethod<static_cast<void (Logger::*)(LogType, ManagedObject*, Object*)>(&Logger::Log)>("Log", kMember);
    c.AddMethod<static_cast<void (Logger::*)(ManagedObject*)>(&Logger::Log)>("Log", kMember);
    c.AddMethod<static_cast<void (Logger::*)(String*, ManagedObject*)>(&Logger::Log)>("Log", kMember);
    c.AddMethod<&Logger::LogWarning>("LogWarning", kMember);
    c.AddMethod<&Logger::LogError>("LogError", kMember);
    c.AddMethod<static_cast<void (Logger::*)(LogType, String*, ObjectArray*)>(&Logger::LogFormat)>("LogFormat",
                                                                                                   kMember);
    c.AddMethod<static_cast<void (Logger::*)(LogType, Object*, String*, ObjectArray*)>(&Logger::LogFormat)>("LogFormat",
                                                                                                            kMember);
    c.AddMethod<&Logger::LogException>("LogException", kMember);
}
} // namespace VantoEngine

// Names and values repeat the C++ enum and have to change together with it. The numeric order
// matters too, because the filter compares values.
SCRIPTRT_ENUM(VantoEngine::LogType, LogType, "VantoEngine.dll", "VantoEngine", "LogType")
{
    c.EnumValue("Error", 0);
    c.EnumValue("Assert", 1);
    c.EnumValue("Warning", 2);
    c.EnumValue("Log", 3);
    c.EnumValue("Exception", 4);
}
