#pragma once

// Managed exceptions and managed stack traces in the engine's log: the description of an exception
// (through the engine assembly's "StackTraceUtility" when it has one), the exception's log entry, and
// the hook through which the log reporter asks for the script stack trace of an entry.

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Scripting/ScriptingObject.h"

struct ScriptingExceptionDescription
{
    EngineString message;
    EngineString processedStackTrace;
    EngineString stackTrace;
    int32_t line = 0;
    EngineString file;
    int32_t extra = -1;
};

// False when the description itself failed (that failure is logged instead). Without the engine's
// helper the message is the exception's class name and message.
[[nodiscard]] bool DescribeScriptingException(ScriptingObject* exception, ScriptingExceptionDescription& description);

// Logs the exception (mode 0x20104) attached to `instanceID`; `prefix`, when given, goes before the
// message.
void LogScriptingException(ScriptingObject* exception, int32_t instanceID, const char* prefix = nullptr);

// The runtime's destination for exceptions no caller receives (a finaliser's): the same log entry,
// attached to no object. Installed when the runtime starts.
void LogUnhandledScriptingException(ScriptingObject* exception);

// Asks the engine assembly's "StackTraceUtility.PostprocessStacktrace" to tidy a raw trace; the raw
// text is returned unchanged without that method or when it raises.
EngineString PostprocessScriptingStackTrace(const char* stackTrace);

// Installs or removes the log reporter's stack-trace hook.
void InstallScriptingStackTraceHook();
void RemoveScriptingStackTraceHook();
// The hook itself (exposed for tests): fills the raw and the processed trace of a log entry.
void ExtractScriptingStackTrace(const char* message, EngineString& strippedStackTrace, EngineString& stackTrace,
                                int errorNum, EngineString& file, int* line, int mode, int instanceID);
// The project folder is handed to the helper once per process; tests reset that.
void ResetScriptingStackTraceState();
