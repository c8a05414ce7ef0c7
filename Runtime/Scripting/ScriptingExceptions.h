#pragma once

// Managed exceptions raised from native code. None returns: the raise unwinds the native frames up
// to the runtime's invoke like a C++ exception, so code in between must release what it holds
// through destructors only. Messages are formatted printf-style into 5120 bytes; longer text is cut.

#include <cstdint>

#include "Runtime/Scripting/ScriptingObject.h"

#define VANTO_SCRIPTING_PRINTF(formatIndex) __attribute__((format(printf, formatIndex, formatIndex + 1)))

// An exception of the core library class `nameSpace`.`name`.
[[noreturn]] void RaiseScriptingException(const char* nameSpace, const char* name, const char* format, ...)
    VANTO_SCRIPTING_PRINTF(3);
// VantoEngine.VantoException of the engine assembly (System.Exception while no engine assembly has it).
[[noreturn]] void RaiseVantoException(const char* format, ...) VANTO_SCRIPTING_PRINTF(1);
[[noreturn]] void RaiseIndexOutOfRangeException(const char* format, ...) VANTO_SCRIPTING_PRINTF(1);
// System.ArgumentOutOfRangeException: an index or count argument outside what the native accepts.
[[noreturn]] void RaiseArgumentOutOfRangeException(const char* format, ...) VANTO_SCRIPTING_PRINTF(1);
// System.NullReferenceException with a message ("GetRef" for a pointer wrapper without its structure).
[[noreturn]] void RaiseNullException(const char* format, ...) VANTO_SCRIPTING_PRINTF(1);
[[noreturn]] void RaiseArgumentException(const char* format, ...) VANTO_SCRIPTING_PRINTF(1);
[[noreturn]] void RaiseInvalidOperationException(const char* format, ...) VANTO_SCRIPTING_PRINTF(1);
[[noreturn]] void RaiseInvalidCastException(const char* format, ...) VANTO_SCRIPTING_PRINTF(1);
// System.NullReferenceException with an empty message: a null or destroyed self object. The
// offending object is not used.
[[noreturn]] void RaiseNullReferenceException(const ScriptingObject* object = nullptr);
// System.ArgumentNullException naming the parameter.
[[noreturn]] void RaiseArgumentNullException(const char* parameterName);
// Throws an exception made elsewhere (an invoke's out exception).
[[noreturn]] void RaiseManagedException(ScriptingObject* exception);

// The value unchanged when not null; otherwise System.NullReferenceException "(null)".
template <class T> T RaiseIfNull(T value)
{
    if (value == T{})
        RaiseNullException("(null)");
    return value;
}

#undef VANTO_SCRIPTING_PRINTF
