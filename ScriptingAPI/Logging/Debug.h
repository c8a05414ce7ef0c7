#pragma once

// VantoEngine.Debug: the logging facade of game code. It formats and filters nothing itself: every call
// goes to the default logger (an ILogger over a DebugLogHandler, made on first use), whose handler
// hands the finished text to the engine's log. Also draws debug lines through the engine.

#include <cstdint>

#include "ScriptingAPI/Logging/Logger.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Object;

class Debug final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Debug)
public:
    static scriptrt::ManagedObject* get_logger(); // the default logger, an ILogger

    static void DrawLine(Vector3 start, Vector3 end, Color color);
    static void DrawLine(Vector3 start, Vector3 end, Color color, float duration);

    static void Log(scriptrt::ManagedObject* message);
    static void Log(scriptrt::ManagedObject* message, Object* context);
    static void LogFormat(scriptrt::String* format, ObjectArray* args);
    static void LogWarning(scriptrt::ManagedObject* message);
    static void LogWarning(scriptrt::ManagedObject* message, Object* context);
    static void LogWarningFormat(scriptrt::String* format, ObjectArray* args);
    static void LogWarningFormat(Object* context, scriptrt::String* format, ObjectArray* args);
    static void LogError(scriptrt::ManagedObject* message);
    static void LogError(scriptrt::ManagedObject* message, Object* context);
    static void LogErrorFormat(scriptrt::String* format, ObjectArray* args);
    static void LogErrorFormat(Object* context, scriptrt::String* format, ObjectArray* args);
    static void LogException(scriptrt::Exception* exception);
    static void LogException(scriptrt::Exception* exception, Object* context);

    static scriptrt::ManagedObject* s_Logger; // the static field behind get_logger; a collector root
};

// VantoEngine.DebugLogHandler: formats with the runtime's composite formatting and writes to the
// engine's log.
class DebugLogHandler final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(DebugLogHandler)
public:
    static DebugLogHandler* New();

    // ILogHandler. A format item without argument raises FormatException before the engine sees anything.
    void LogFormat(LogType logType, Object* context, scriptrt::String* format, ObjectArray* args);
    void LogException(scriptrt::Exception* exception, Object* context);

    // The finished text to the engine's log, with its log type and context (may be null).
    static void Internal_Log(LogType logType, scriptrt::String* message, Object* context);
    static void Internal_LogException(scriptrt::Exception* exception, Object* context);
};
} // namespace VantoEngine
