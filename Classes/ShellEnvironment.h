#pragma once

#include <cstdio>
#include <exception>
#include <string>

// The process-wide set-up the program entry makes before the engine starts: the handler that logs an
// uncaught exception, the system-log copy of the console output when standard output is not a file,
// and the start-up line of the registered modules.
void InitShellEnvironment();

// "Uncaught exception: NAME: REASON\nSTACK" for the exception (its type name, its what() text or
// "unknown" for a type that is not a std::exception) and the given call-stack text.
std::string DescribeUncaughtException(const std::exception_ptr& exception, const std::string& callStack);

// True when the stream's position cannot be asked, as for a pipe or a terminal: console output then
// also goes to the system log. Writes one newline to the stream first.
bool IsConsoleStreamUnseekable(FILE* stream);

// Logs "-> registered mono modules %p\n" to the system log with an address in the program's constant
// data.
void LogRegisteredModules();
