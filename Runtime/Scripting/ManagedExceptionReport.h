#pragma once

#include <cstdint>

#include "Runtime/Scripting/ScriptingObject.h"

// Reports a managed exception to the engine's log as "Namespace.Class: message" (the class alone
// when the message is empty) with the exception's log mode and the instance identifier of the object
// it concerns (0 for none). Null does nothing. The one place that turns an exception into a log
// line, so that richer descriptions (stack traces) arrive here alone.
void ReportManagedException(ScriptingObject* exception, int32_t instanceID);

// Exception, script error and log bits.
inline constexpr int32_t kLogModeScriptingException = 0x20104;
