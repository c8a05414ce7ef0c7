/*
 * Keeps one process-wide copy of the arguments and the run flags derived from it. ParseCommandLine
 * replaces the copy first, then sets the flags through the same lookups that callers use. Those
 * lookups scan the list from the front on each call, so the first match wins. Before the first
 * parse the list is empty and the flags are false.
 */
#include "Runtime/Core/Utilities/CommandLine.h"

#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"

namespace
{
// Initialised at compile time, so code that runs during static initialisation finds an empty list,
// not an unconstructed one.
constinit CommandLineValues s_Arguments;
bool s_BatchMode = false;
bool s_TestRun = false;
bool s_Automated = false;

char ToLowerASCII(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsOption(const EngineString& argument, const char* name)
{
    if (argument.empty() || argument[0] != '-')
        return false;
    const char* text = argument.c_str() + 1;
    for (; *text != '\0' && *name != '\0'; ++text, ++name)
    {
        if (ToLowerASCII(*text) != ToLowerASCII(*name))
            return false;
    }
    // Both must end together: "-batch" and "-batchmodes" each fail against "batchmode".
    return *text == '\0' && *name == '\0';
}

// Index of the first argument equal to "-name", or the argument count.
size_t FindOption(const char* name)
{
    size_t index = 0;
    while (index < s_Arguments.size() && !IsOption(s_Arguments[index], name))
        ++index;
    return index;
}

bool StartsNextOption(const EngineString& argument)
{
    // A negative number such as "-5" also counts as an option and ends a value list.
    return argument.size() >= 2 && argument[0] == '-';
}

void ApplyStackTraceLogType()
{
    // Values compare exactly, case included, unlike the option's name; any other text leaves the
    // current setting alone.
    const EngineString value = GetFirstValueForCommandLineArgument("stackTraceLogType");
    if (value == "None")
        SetStackTraceTypeForAll(kStackTraceLogNone);
    else if (value == "ScriptOnly")
        SetStackTraceTypeForAll(kStackTraceLogScriptOnly);
    else if (value == "Full")
        SetStackTraceTypeForAll(kStackTraceLogFull);
}
} // namespace

void ParseCommandLine(int argc, const char* const* argv)
{
    CommandLineValues arguments;
    arguments.reserve(argc > 0 ? static_cast<size_t>(argc) : 0);
    for (int i = 0; i < argc; ++i)
        arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
    // The flags below read s_Arguments, so the swap must come first.
    s_Arguments.swap(arguments);

    s_BatchMode = HasCommandLineArgument("batchmode");
    s_TestRun = HasCommandLineArgument("runTests") || HasCommandLineArgument("runEditorTests");
    s_Automated = HasCommandLineArgument("automated");
    if (HasCommandLineArgument("stackTraceLogType"))
        ApplyStackTraceLogType();
}

const CommandLineValues& GetCommandLineArguments()
{
    return s_Arguments;
}

bool HasCommandLineArgument(const char* name)
{
    return FindOption(name) < s_Arguments.size();
}

CommandLineValues GetValuesForCommandLineArgument(const char* name)
{
    CommandLineValues values;
    // For an absent option FindOption returns the count, so i starts one past it and the loop
    // never runs.
    for (size_t i = FindOption(name) + 1; i < s_Arguments.size() && !StartsNextOption(s_Arguments[i]); ++i)
        values.push_back(s_Arguments[i]);
    return values;
}

EngineString GetFirstValueForCommandLineArgument(const char* name)
{
    const size_t index = FindOption(name) + 1;
    if (index < s_Arguments.size() && !StartsNextOption(s_Arguments[index]))
        return s_Arguments[index];
    return EngineString();
}

bool IsInteractiveRun()
{
    return !s_BatchMode && !s_Automated;
}

bool IsBatchMode()
{
    return s_BatchMode;
}

void SetBatchMode(bool batchMode)
{
    // The stored arguments stay as they are, and the next parse overwrites this value.
    s_BatchMode = batchMode;
}

bool IsTestRun()
{
    return s_TestRun;
}
