#pragma once

// VantoEngine.Debug: the logging facade of game code. Messages are objects of any type, logged as their
// text form; contexts are engine objects the engine's log links the entry to. VantoEngine.DebugLogHandler
// hands the finished text to the engine's log.

#include <cstdint>

#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
class Object;

// VantoEngine.LogType values as the facade uses them.
enum : int32_t
{
    kLogTypeError = 0,
    kLogTypeWarning = 2,
    kLogTypeLog = 3,
    kLogTypeException = 4,
};

class Debug final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Debug)
public:
    static void Log(scriptrt::ManagedObject* message);
    static void Log(scriptrt::ManagedObject* message, Object* context);
    static void LogWarning(scriptrt::ManagedObject* message);
    static void LogWarning(scriptrt::ManagedObject* message, Object* context);
    static void LogError(scriptrt::ManagedObject* message);
    static void LogError(scriptrt::ManagedObject* message, Object* context);
};

class DebugLogHandler final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(DebugLogHandler)
public:
    // The finished text to the engine's log, with its log type and context (may be null).
    static void Internal_Log(int32_t logType, scriptrt::String* message, Object* context);
};

// The text standing for a null message.
constexpr const char* kDebugNullMessage = "Null";
} // namespace VantoEngine
