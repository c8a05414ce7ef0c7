/*
 * Turns managed exceptions into log entries and supplies script stack traces to the log reporter.
 * An exception is first described by static methods of the engine assembly's StackTraceUtility,
 * its raw trace is tidied, and the result is dispatched as one entry. The hook takes a similar
 * path for ordinary entries: it asks the same class for the current trace and tidies it with the
 * same function. Calls into managed code here switch off exception logging and receive the
 * exception as an out value, so a failure while logging does not start another round of exception
 * logging. The only shared state is the flag that the project folder has been handed over.
 */
#include "Runtime/Scripting/ScriptingExceptionLog.h"

#include <atomic>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Log/StackTraceProvider.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Scripting/ScriptingThreads.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
constexpr int32_t kExceptionLogMode = 0x20104; // exception, script error and log bits
// An entry with this bit in its mode gets no "[file line n]" ending on its trace.
constexpr int32_t kNoFileAndLineMode = 0x4000;
constexpr const char* kStackTraceUtility = "StackTraceUtility";
constexpr const char* kProjectFolderPlaceholder = "/ProjectFolder/";
constexpr const char* kFileNotAvailable = "<file not available on this runtime>";

std::atomic<bool> s_ProjectFolderSet{false};

// A static method of the engine assembly's StackTraceUtility; null when the assembly or the method is missing.
ScriptingMethod StackTraceUtilityMethod(const char* name)
{
    const ScriptingImage* engine = GetEngineScriptingImage();
    if (engine == nullptr)
        return ScriptingMethod{};
    const ScriptingClass* klass = ScriptingClassFromName(engine, "VantoEngine", kStackTraceUtility);
    // Only static methods are looked up, so the invocations need no target object. Callers must
    // test the result with IsNull before invoking it.
    return klass != nullptr ? ScriptingClassFindMethod(klass, name, kScriptingMethodStaticOnly) : ScriptingMethod{};
}

EngineString FullClassName(const ScriptingObject* object)
{
    const ScriptingClass* klass = ScriptingObjectGetClass(object);
    const char* nameSpace = ScriptingClassGetNamespace(klass);
    // Without this case a class outside any namespace would be logged with a leading dot. "Game"
    // and "ThrowingFinalizer" give "Game.ThrowingFinalizer"; an empty namespace gives the class
    // name alone.
    if (nameSpace[0] == '\0')
        return EngineString(ScriptingClassGetName(klass));
    return Format("%s.%s", nameSpace, ScriptingClassGetName(klass));
}

EngineString ExceptionMessage(ScriptingObject* exception)
{
    // Guards the cast below: an object that does not derive from System.Exception has no message
    // field to read. Its message counts as empty.
    if (!scriptrt::ClassIsSubclassOf(ScriptingObjectGetClass(exception), scriptrt::Exception::StaticClass(), false))
        return EngineString();
    return ScriptingStringToUTF8(static_cast<scriptrt::Exception*>(exception)->message);
}
} // namespace

void LogUnhandledScriptingException(ScriptingObject* exception)
{
    LogScriptingException(exception, 0);
}

EngineString PostprocessScriptingStackTrace(const char* stackTrace)
{
    // The exchange lets exactly one caller through, even when several threads arrive together. The
    // flag is set before the attempt, so a missing method or an exception is not retried until
    // ResetScriptingStackTraceState.
    if (!s_ProjectFolderSet.exchange(true))
    {
        const ScriptingMethod setProjectFolder = StackTraceUtilityMethod("SetProjectFolder");
        if (!setProjectFolder.IsNull())
        {
            ScriptingInvocation invocation(setProjectFolder);
            invocation.logExceptions = false;
            invocation.arguments.AddString(kProjectFolderPlaceholder);
            ScriptingObject* exception = nullptr;
            invocation.Invoke(&exception);
        }
    }
    const ScriptingMethod postprocess = StackTraceUtilityMethod("PostprocessStacktrace");
    if (postprocess.IsNull())
        return EngineString(stackTrace);
    ScriptingInvocation invocation(postprocess);
    invocation.logExceptions = false;
    invocation.arguments.AddString(stackTrace);
    invocation.arguments.AddBoolean(true);
    ScriptingObject* exception = nullptr;
    ScriptingObject* result = invocation.Invoke(&exception);
    if (exception != nullptr)
    {
        // Goes to the console and not out as an error, since an error entry could ask the hook for
        // a trace and arrive here again.
        PrintfConsole("Failed to postprocess stacktrace\n");
        return EngineString(stackTrace);
    }
    return ScriptingStringToUTF8(static_cast<ScriptingString*>(result));
}

bool DescribeScriptingException(ScriptingObject* exception, ScriptingExceptionDescription& description)
{
    // Clears whatever a reused description held, so no early return leaves an old trace behind.
    description = ScriptingExceptionDescription();
    description.file = kFileNotAvailable;
    const ScriptingMethod extract = StackTraceUtilityMethod("ExtractStringFromExceptionInternal");
    if (extract.IsNull())
    {
        // Without the helper the class name and message still say what went wrong.
        const EngineString message = ExceptionMessage(exception);
        description.message = FullClassName(exception);
        // "System.InvalidOperationException" with the message "finaliser failed" becomes
        // "System.InvalidOperationException: finaliser failed"; with an empty message the class
        // name stands alone. Both traces stay empty, yet the description counts as successful.
        if (!message.empty())
            description.message += ": " + message;
        return true;
    }
    ScriptingObject* message = nullptr;
    ScriptingObject* stackTrace = nullptr;
    ScriptingInvocation invocation(extract);
    invocation.logExceptions = false;
    // The order must match the helper's parameters: the exception, then the two out strings. The
    // locals behind the out arguments are written during Invoke and mean nothing if it raised.
    invocation.arguments.AddObject(exception);
    invocation.arguments.AddOutArgument(&message);
    invocation.arguments.AddOutArgument(&stackTrace);
    ScriptingObject* raised = nullptr;
    invocation.Invoke(&raised);
    if (raised != nullptr)
    {
        // Only the class name of the second exception is reported. Describing it in full would
        // call the helper that has just failed.
        ErrorString(Format("Couldn't extract exception string from exception (another exception of class '%s' was "
                           "thrown while processing the stack trace)",
                           ScriptingClassGetName(ScriptingObjectGetClass(raised)))
                        .c_str());
        return false;
    }
    description.message = ScriptingStringToUTF8(static_cast<ScriptingString*>(message));
    description.stackTrace = ScriptingStringToUTF8(static_cast<ScriptingString*>(stackTrace));
    description.processedStackTrace = PostprocessScriptingStackTrace(description.stackTrace.c_str());
    return true;
}

void LogScriptingException(ScriptingObject* exception, int32_t instanceID, const char* prefix)
{
    if (exception == nullptr)
        return;
    ScriptingExceptionDescription description;
    if (!DescribeScriptingException(exception, description))
        return;
    // The prefix goes in before the entry is built: the entry takes c_str() pointers into
    // `description`, and an insertion can move the text. For the same reason `description` has to
    // stay unchanged until the dispatch returns.
    if (prefix != nullptr)
        description.message.insert(0, prefix);
    const LogEntry entry{description.message.c_str(),
                         description.processedStackTrace.c_str(),
                         description.stackTrace.c_str(),
                         0,
                         description.file.c_str(),
                         description.line,
                         kExceptionLogMode,
                         instanceID,
                         0,
                         description.extra};
    // The entry carries its own traces: the reporter must not replace them with the caller's.
    DispatchLogEntry(entry);
}

void ExtractScriptingStackTrace(const char*, EngineString& strippedStackTrace, EngineString& stackTrace, int,
                                EngineString& file, int* line, int mode, int)
{
    // This and the other early returns leave both trace strings as the caller passed them.
    if ((mode & kLogModeDontExtractStacktrace) != 0)
        return;
    // A thread the script runtime does not know cannot run managed code, so this test comes before
    // any lookup or invocation.
    if (ScriptingThreadCurrent() == nullptr)
        return;
    const ScriptingMethod extract = StackTraceUtilityMethod("ExtractStackTrace");
    if (extract.IsNull())
        return;
    ScriptingInvocation invocation(extract);
    invocation.logExceptions = false;
    ScriptingObject* exception = nullptr;
    ScriptingObject* result = invocation.Invoke(&exception);
    if (exception != nullptr)
    {
        PrintfConsole("Could not extract the stack trace from the log message\n");
        return;
    }
    stackTrace = ScriptingStringToUTF8(static_cast<ScriptingString*>(result));
    if (!stackTrace.empty() && (mode & kNoFileAndLineMode) == 0)
        stackTrace = Format("%s\n[%s line %d]", stackTrace.c_str(), file.c_str(), line != nullptr ? *line : 0);
    strippedStackTrace = PostprocessScriptingStackTrace(stackTrace.c_str());
}

void InstallScriptingStackTraceHook()
{
    SetStackTraceProvider(&ExtractScriptingStackTrace);
}

void RemoveScriptingStackTraceHook()
{
    SetStackTraceProvider(nullptr);
}

void ResetScriptingStackTraceState()
{
    s_ProjectFolderSet.store(false);
}
