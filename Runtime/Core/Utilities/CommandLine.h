#pragma once

#include <vector>

#include "Runtime/Core/Containers/EngineString.h"

using CommandLineValues = std::vector<EngineString, stl_allocator<EngineString, kMemUtility>>;

// Stores a copy of the process arguments (argument 0 included) and reads the engine's
// options from them: "batchmode", "runTests"/"runEditorTests", "automated" and
// "stackTraceLogType" ("None", "ScriptOnly" or "Full").
void ParseCommandLine(int argc, const char* const* argv);
const CommandLineValues& GetCommandLineArguments();

// Options are written "-name"; the name compares without regard to ASCII case.
bool HasCommandLineArgument(const char* name);
// The arguments after the first "-name", up to the next option (a lone "-" is a value).
CommandLineValues GetValuesForCommandLineArgument(const char* name);
// The first of those values, or "".
EngineString GetFirstValueForCommandLineArgument(const char* name);

// Neither batch mode nor an automated run.
bool IsInteractiveRun();
bool IsBatchMode();
void SetBatchMode(bool batchMode);
bool IsTestRun();
