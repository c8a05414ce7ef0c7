#pragma once

// VantoEngine.Logger: filters messages by log type, turns message objects into text and hands them
// to its log handler. Loggers and handlers are reached through the runtime's interfaces ILogger and
// ILogHandler (any class may implement them), each call resolved once per receiver class.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
class Object;

// VantoEngine.LogType, carried as its 32-bit value (a filter may hold any value, negative ones too).
enum class LogType : int32_t
{
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Exception = 4,
};

using ObjectArray = scriptrt::TypedArray<scriptrt::ManagedObject*>;

// VantoEngine.ILogHandler: LogFormat(type, context, format, args), then LogException(exception, context).
struct ILogHandler
{
    SCRIPTRT_MANAGED_CLASS(ILogHandler)
public:
    // Calls on any object implementing the interface (InvalidCastException for one that does not).
    static void CallLogFormat(scriptrt::ManagedObject* handler, LogType logType, Object* context,
                              scriptrt::String* format, ObjectArray* args);
    static void CallLogException(scriptrt::ManagedObject* handler, scriptrt::Exception* exception, Object* context);
};

// VantoEngine.ILogger: extends ILogHandler; its members in the Logger's order.
struct ILogger
{
    SCRIPTRT_MANAGED_CLASS(ILogger)
public:
    static void CallLog(scriptrt::ManagedObject* logger, LogType logType, scriptrt::ManagedObject* message);
    static void CallLog(scriptrt::ManagedObject* logger, LogType logType, scriptrt::ManagedObject* message,
                        Object* context);
    static void CallLogFormat(scriptrt::ManagedObject* logger, LogType logType, scriptrt::String* format,
                              ObjectArray* args);
};

class Logger : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Logger)
public:
    static Logger* New(scriptrt::ManagedObject* handler);
    void Construct(scriptrt::ManagedObject* handler);

    scriptrt::ManagedObject* get_logHandler() { return logHandler; }
    void set_logHandler(scriptrt::ManagedObject* value) { logHandler = value; }
    bool get_logEnabled() { return logEnabled; }
    void set_logEnabled(bool value) { logEnabled = value; }
    LogType get_filterLogType() { return filterLogType; }
    void set_filterLogType(LogType value) { filterLogType = value; }

    bool IsLogTypeAllowed(LogType logType);
    // The text of a message: kLoggerNullMessage for null, otherwise the object's own ToString.
    static scriptrt::String* GetString(scriptrt::ManagedObject* message);

    void Log(LogType logType, scriptrt::ManagedObject* message);
    void Log(LogType logType, scriptrt::ManagedObject* message, Object* context);
    void Log(scriptrt::ManagedObject* message);
    void Log(scriptrt::String* tag, scriptrt::ManagedObject* message);
    void LogWarning(scriptrt::String* tag, scriptrt::ManagedObject* message);
    void LogError(scriptrt::String* tag, scriptrt::ManagedObject* message);
    void LogFormat(LogType logType, scriptrt::String* format, ObjectArray* args);
    void LogFormat(LogType logType, Object* context, scriptrt::String* format, ObjectArray* args);
    void LogException(scriptrt::Exception* exception, Object* context);

    scriptrt::ManagedObject* logHandler = nullptr; // an ILogHandler
    bool logEnabled = true;
    LogType filterLogType = LogType::Log;

private:
    void LogTagged(LogType logType, scriptrt::String* tag, scriptrt::ManagedObject* message);
};

// The fixed texts of the logger: a null message, the one-argument format and the tag format.
constexpr const char* kLoggerNullMessage = "Null";
constexpr const char* kLoggerMessageFormat = "{0}";
constexpr const char* kLoggerTagFormat = "{0}: {1}";
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::LogType)
