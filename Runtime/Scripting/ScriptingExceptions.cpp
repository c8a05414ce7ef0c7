/*
 * Formats a message and raises it as a managed exception of a named class. Most of the functions
 * differ only in the class name they pass to RaiseCore, which creates the exception from the core
 * library. RaiseVantoException tries the engine assembly first, while the argument-null and
 * ready-made exceptions go straight to the runtime's raise.
 */
#include "Runtime/Scripting/ScriptingExceptions.h"

#include <cstdarg>
#include <cstdio>

#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
// Includes the terminating null, so at most 5119 characters of text survive. The buffer is on the
// stack of the raising function.
constexpr size_t kMessageCapacity = 5120;

// If the core library lacks the class, System.Exception is raised with the same message: the text
// survives, the requested class does not.
[[noreturn]] void RaiseCore(const char* nameSpace, const char* name, const char* message)
{
    scriptrt::ManagedObject* exception =
        scriptrt::ExceptionFromNameMessage(scriptrt::GetCoreLibraryImage(), nameSpace, name, message);
    // A class the core library lacks must still raise something, never a null exception.
    if (exception == nullptr)
        exception = scriptrt::ExceptionFromNameMessage(scriptrt::GetCoreLibraryImage(), "System", "Exception", message);
    scriptrt::Raise(exception);
}
} // namespace

// A macro because va_start must be used in the variadic function itself, with its last named
// parameter. `buffer` is declared outside the inner block so that it outlives it, and va_end has
// run before anything is raised and unwinds the frame.
#define VANTO_FORMAT_MESSAGE(buffer, format)                                                                           \
    char buffer[kMessageCapacity];                                                                                     \
    {                                                                                                                  \
        va_list arguments;                                                                                             \
        va_start(arguments, format);                                                                                   \
        std::vsnprintf(buffer, sizeof(buffer), format, arguments);                                                     \
        va_end(arguments);                                                                                             \
    }

void RaiseScriptingException(const char* nameSpace, const char* name, const char* format, ...)
{
    VANTO_FORMAT_MESSAGE(message, format);
    RaiseCore(nameSpace, name, message);
}

void RaiseVantoException(const char* format, ...)
{
    VANTO_FORMAT_MESSAGE(message, format);
    scriptrt::ManagedObject* exception = nullptr;
    if (ScriptingImage* engine = GetEngineScriptingImage())
        exception = scriptrt::ExceptionFromNameMessage(engine, "VantoEngine", "VantoException", message);
    // Null either because there is no engine image or because the image lacks the class. RaiseCore
    // does not return, so the raise below is reached only with a real exception.
    if (exception == nullptr)
        RaiseCore("System", "Exception", message);
    scriptrt::Raise(exception);
}

void RaiseIndexOutOfRangeException(const char* format, ...)
{
    VANTO_FORMAT_MESSAGE(message, format);
    RaiseCore("System", "IndexOutOfRangeException", message);
}

void RaiseArgumentOutOfRangeException(const char* format, ...)
{
    VANTO_FORMAT_MESSAGE(message, format);
    RaiseCore("System", "ArgumentOutOfRangeException", message);
}

void RaiseNullException(const char* format, ...)
{
    VANTO_FORMAT_MESSAGE(message, format);
    RaiseCore("System", "NullReferenceException", message);
}

void RaiseArgumentException(const char* format, ...)
{
    VANTO_FORMAT_MESSAGE(message, format);
    RaiseCore("System", "ArgumentException", message);
}

void RaiseInvalidOperationException(const char* format, ...)
{
    VANTO_FORMAT_MESSAGE(message, format);
    RaiseCore("System", "InvalidOperationException", message);
}

void RaiseInvalidCastException(const char* format, ...)
{
    VANTO_FORMAT_MESSAGE(message, format);
    RaiseCore("System", "InvalidCastException", message);
}

void RaiseNullReferenceException(const ScriptingObject*)
{
    // The empty message is passed directly, as there is nothing to format.
    RaiseCore("System", "NullReferenceException", "");
}

void RaiseArgumentNullException(const char* parameterName)
{
    scriptrt::Raise(scriptrt::ArgumentNullException(parameterName));
}

void RaiseManagedException(ScriptingObject* exception)
{
    // The object is raised as it is, with no new exception wrapped around it, so its class and
    // message reach the managed caller.
    scriptrt::Raise(exception);
}
