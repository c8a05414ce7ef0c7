#pragma once

// VantoEngine.StackTraceUtility: the one-line-per-frame traces of the engine's console and log. The
// engine calls it by name: ExtractStackTrace for each logged message (unless the log call asked for no
// trace), ExtractStringFromExceptionInternal for an escaped script exception, PostprocessStacktrace to
// tidy a trace, SetProjectFolder once at start-up.

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/StackTrace.h"

namespace VantoEngine
{
class StackTraceUtility final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(StackTraceUtility)
public:
    // The caller's stack, without this method's own frame.
    static scriptrt::String* ExtractStackTrace();
    // "Namespace.Type:Method(ParamType, ParamType)" per frame, then " (at file:line)" when the frame
    // has a file and is not one of the log path's own frames; frames without method or type are skipped.
    static scriptrt::String* ExtractFormattedStackTrace(scriptrt::StackTrace* stackTrace);
    // The innermost exception's type (and message) and one trace of the whole chain, innermost first.
    // ArgumentException for null and for an object that is not an exception.
    static void ExtractStringFromExceptionInternal(scriptrt::ManagedObject* exceptionObject, scriptrt::String** message,
                                                   scriptrt::String** stackTrace);
    // Drops blank lines and the log path's own frames, shortens locations, and removes the project
    // folder; with `stripEngineInternalInformation`, also the engine's trailers and system frames.
    static scriptrt::String* PostprocessStacktrace(scriptrt::String* oldString, bool stripEngineInternalInformation);
    static void SetProjectFolder(scriptrt::String* folder); // NullReferenceException for null
    // Whether a trace line starts with one of the runtime's or this API's own prefixes. InvalidCastException
    // for a non-string, NullReferenceException for null.
    static bool IsSystemStacktraceType(scriptrt::ManagedObject* name);

    static scriptrt::String* projectFolder; // forward slashes; empty until the engine sets it
};
} // namespace VantoEngine
