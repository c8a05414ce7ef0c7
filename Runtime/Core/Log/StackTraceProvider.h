#pragma once

#include "Runtime/Core/Containers/EngineString.h"

// Fills the two trace texts of a report whose log type asks for a script trace, and may
// point the file and line at the script's source position. Installed by the scripting
// manager once the scripting runtime is up.
using StackTraceProvider = void (*)(const char* message, EngineString& strippedStackTrace, EngineString& stackTrace,
                                    int errorNum, EngineString& file, int* line, int mode, int instanceID);

// Returns the provider it replaces.
StackTraceProvider SetStackTraceProvider(StackTraceProvider provider);
