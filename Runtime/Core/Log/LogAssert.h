#pragma once

#include <cstdarg>
#include <cstdint>

// Mode words of ReportLogMessage. The reporter derives the log type and the console
// channel from these bits; the others reach the observer hook unchanged.
enum LogMessageMode : int32_t
{
    kLogModeError = 0x1,
    kLogModeAssert = 0x2,
    kLogModeLog = 0x4,
    kLogModeAllocatorError = 0x11, // allocator size and overflow reports
    kLogModeWarning = 0x200,
    kLogModeErrorOnLogChannel = 0x804,
    kLogModeOutOfMemory = 0x8011,
    kLogModeException = 0x20000,
    kLogModeDontExtractStacktrace = 0x40000,
};

enum class LogType : int32_t
{
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Exception = 4,
};

enum StackTraceLogType : int32_t
{
    kStackTraceLogNone = 0,
    kStackTraceLogScriptOnly = 1,
    kStackTraceLogFull = 2,
};

// One report on its way through the reporter. The texts are borrowed for the duration of
// the report; ReportLogEntry attaches the traces to its own copy.
struct LogEntry
{
    const char* message;
    const char* strippedStackTrace;
    const char* stackTrace;
    int32_t errorNum;
    const char* file;
    int32_t line;
    int32_t mode;
    int32_t instanceID;
    int32_t identifier;
    int64_t extra;
};

// The one funnel for every error, warning and log line of the engine.
void ReportLogMessage(const char* message, int errorNum, const char* file, int line, int mode, int instanceID,
                      int identifier, int64_t extra);
// Attaches the stack traces the entry's log type asks for, then dispatches it.
void ReportLogEntry(const LogEntry& entry);
// Tells the log-message callbacks, prints on the console and calls the observer hook.
// A report made from inside the reporter on the same thread is dropped.
void DispatchLogEntry(const LogEntry& entry);

// Shorthands for the common reports: empty file text, the caller's line (taken by the builtin that g++ and
// every clang have; std::source_location needs a newer clang than the fuzz build uses).
void ErrorString(const char* message, int line = __builtin_LINE());
void ErrorStringObject(const char* message, int instanceID, int line = __builtin_LINE());
void WarningString(const char* message, int line = __builtin_LINE());
void WarningStringObject(const char* message, int instanceID, int line = __builtin_LINE());
void LogString(const char* message, int line = __builtin_LINE());

LogType LogTypeFromMode(int mode);

// Plain console output; PrintfConsole prints on channel 5.
void PrintfConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintConsoleV(int channel, const char* format, va_list args) __attribute__((format(printf, 2, 0)));
void PrintConsoleError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintConsoleAssert(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintConsoleWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintConsoleLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Prints a long text line by line; a maximum of -1 means 1023 characters.
void PrintConsoleLines(const char* text, int maxLineLength);

// Sees every console print first; returning false keeps the text off standard output.
using ConsolePrintOverride = bool (*)(int channel, const char* format, va_list args);
// Receives the message with its stripped trace ("message\nstrippedTrace") and the report's fields.
using LogObserver = void (*)(const char* text, int errorNum, const char* file, int line, int mode, int instanceID,
                             int identifier, int64_t extra);

// The shell's console hook: called with every console line (after the override let it through) and the
// value given with it; a result whose lowest bit is 0 keeps the line off standard output.
using ConsoleLogHook = int (*)(void* userData, const char* format, va_list args);

// The setters return the hook they replace. Hooks are installed during start-up.
ConsolePrintOverride SetConsolePrintOverride(ConsolePrintOverride hook);
void SetConsoleLogHook(ConsoleLogHook hook, void* userData);
LogObserver SetLogObserver(LogObserver observer);

// Stack-trace mode per log type (initially Error, Assert, Warning and Exception
// ScriptOnly, Log None). SetStackTraceTypeForAll also sets the unused sixth entry.
void SetStackTraceTypeForAll(StackTraceLogType mode);
void SetStackTraceType(LogType type, StackTraceLogType mode);
StackTraceLogType GetStackTraceType(LogType type);

// Runtime clean-up: releases the log's handler state.
void CleanupLogHandlers();
