#pragma once

// A script method called by name with at most one argument (messages sent by name, coroutines started
// by name): the argument is converted to the declared parameter where the numeric kinds allow it,
// and handed to the engine assembly's "SetupCoroutine.InvokeMember" to resolve otherwise.

#include <cstdint>

#include "Runtime/Scripting/ScriptingObject.h"

// Calls `method` on `instance`. A null argument counts as none. A method of more than one parameter,
// or of one parameter without an argument, is not called: the refusal is logged against
// `instanceID` and the result is null. Exceptions are handed back through `exception`, not logged.
ScriptingObject* InvokeWithCheckedArgument(ScriptingObject* instance, ScriptingMethod method, ScriptingObject* argument,
                                           int32_t instanceID, ScriptingObject** exception);
