#pragma once

#include "Runtime/Core/Log/LogAssert.h"

// Hands every logged message to the managed Application.CallLogCallback (message, stack trace, log
// type, main-thread flag). Any thread; does nothing until the scripting runtime and the engine
// assembly's Application class are there.
void LogForwardingCallback(const char* message, const char* stackTrace, LogType type, bool mainThread);
// True registers LogForwardingCallback once in the engine's log callbacks; false removes it.
void SetLogCallbackDefined(bool defined);
