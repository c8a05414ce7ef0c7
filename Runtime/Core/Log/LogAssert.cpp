/*
 * Takes log reports, adds stack traces according to their type, and delivers them in turn to the
 * engine's log callbacks, the console and an optional observer. ReportLogMessage and the string
 * helpers feed ReportLogEntry, which gathers the traces; DispatchLogEntry takes an entry that
 * already carries them. Both entry functions set a per-thread flag while they work, so a report
 * made by a callback, provider or observer on the same thread is dropped instead of recursing. The
 * mode bits pick the log type, which selects the trace setting, and separately the console
 * channel.
 */
#include "Runtime/Core/Log/LogAssert.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Log/StackTraceProvider.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/ThreadId.h"

namespace
{
constexpr int kStackTraceTypeCount = 6;
constexpr char kStackTraceNotSupported[] = "Stacktrace is not supported on this platform.";

// Mode bits, by what they select.
constexpr int kExceptionModes = 0x20000;
constexpr int kErrorModes = 0x102951;
constexpr int kAssertModes = 0x200002;
constexpr int kWarningModes = 0x1280;
constexpr int kLogChannelModes = 0x404;
constexpr int kWarningChannelModes = 0x280;
// Either bit gives the long console form, with file and line, even when the type's stack trace
// setting is none.
constexpr int kForceLongFormModes = 0x100 | 0x200;

// Hooks and the trace table are set during start-up and read by any reporting thread.
constinit std::atomic<StackTraceProvider> s_StackTraceProvider{nullptr};
constinit std::atomic<LogObserver> s_LogObserver{nullptr};
// Indexed by the numeric value of LogType. Entry 3 starts without traces, the others with script
// traces.
constinit std::atomic<int32_t> s_StackTraceTypes[kStackTraceTypeCount] = {
    kStackTraceLogScriptOnly, kStackTraceLogScriptOnly, kStackTraceLogScriptOnly,
    kStackTraceLogNone,       kStackTraceLogScriptOnly, kStackTraceLogScriptOnly};

// Set while the thread is inside the reporter; a report made from there is dropped.
thread_local bool t_InsideReporter = false;

class ReporterScope
{
public:
    ReporterScope() { t_InsideReporter = true; }
    // Clears the flag rather than restoring an earlier value, so a scope may be opened only after
    // t_InsideReporter was found false; a nested one would end the protection early.
    ~ReporterScope() { t_InsideReporter = false; }
    ReporterScope(const ReporterScope&) = delete;
    ReporterScope& operator=(const ReporterScope&) = delete;
};

const char* OrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// Tests the bit groups in a different order from LogTypeFromMode, so mixed bits can give a channel
// that does not match the type: mode 0x5 goes to channel 3 but counts as an Error. A mode outside
// these three groups goes to channel 0.
int ConsoleChannelFromMode(int mode)
{
    if (mode & kLogChannelModes)
        return 3;
    if (mode & kWarningChannelModes)
        return 2;
    if (mode & kAssertModes)
        return 1;
    return 0;
}

void PrintOnChannel(int channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
void PrintOnChannel(int channel, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PrintConsoleV(channel, format, args);
    va_end(args);
}

// "head\ntail". The reporter also serves the allocators' out-of-memory path, so the text
// lives on the stack unless it is long; when the heap cannot hold it either, it is cut.
class JoinedLines
{
public:
    JoinedLines(const char* head, const char* tail)
    {
        const size_t headLength = std::strlen(head);
        const size_t tailLength = std::strlen(tail);
        char* buffer = m_Inline;
        size_t capacity = sizeof(m_Inline);
        const size_t needed = headLength + 1 + tailLength + 1;
        if (needed > capacity)
        {
            m_Heap = static_cast<char*>(VANTO_MALLOC_NULL(kMemLog, needed, 16));
            if (m_Heap != nullptr)
            {
                buffer = m_Heap;
                capacity = needed;
            }
        }
        size_t length = Append(buffer, capacity, 0, head, headLength);
        length = Append(buffer, capacity, length, "\n", 1);
        length = Append(buffer, capacity, length, tail, tailLength);
        buffer[length] = '\0';
        m_Text = buffer;
    }
    ~JoinedLines() { VANTO_FREE(kMemLog, m_Heap); }
    JoinedLines(const JoinedLines&) = delete;
    JoinedLines& operator=(const JoinedLines&) = delete;

    const char* c_str() const { return m_Text; }

private:
    static size_t Append(char* buffer, size_t capacity, size_t length, const char* text, size_t textLength)
    {
        // Keeps one byte for the terminator. If the heap fails for a head of 2000 and a tail of
        // 100 characters, the line break brings the length to 2001, which leaves 2048 - 1 - 2001 =
        // 46 characters of the tail.
        const size_t room = capacity - 1 - length;
        const size_t count = textLength < room ? textLength : room;
        std::memcpy(buffer + length, text, count);
        return length + count;
    }

    char m_Inline[2048];
    char* m_Heap = nullptr;
    const char* m_Text = nullptr;
};

// Must run under a ReporterScope, which the callers open. The callbacks and the observer get the
// stripped trace, the console the full one.
void DispatchInsideReporter(const LogEntry& entry)
{
    const char* message = OrEmpty(entry.message);
    const char* strippedStackTrace = OrEmpty(entry.strippedStackTrace);
    const char* file = OrEmpty(entry.file);
    const LogType type = LogTypeFromMode(entry.mode);

    GetEngineCallbacks().logMessage.Invoke(message, strippedStackTrace, type, CurrentThread::IsMainThread());

    const JoinedLines longText(message, OrEmpty(entry.stackTrace));
    const int channel = ConsoleChannelFromMode(entry.mode);
    // The setting is looked up again here, so a report with kLogModeDontExtractStacktrace can
    // still print in the long form, with an empty trace.
    if (GetStackTraceType(type) != kStackTraceLogNone || (entry.mode & kForceLongFormModes) != 0)
    {
        char errorPrefix[32] = "";
        if (entry.errorNum != 0)
            std::snprintf(errorPrefix, sizeof(errorPrefix), "Error: %i ", entry.errorNum);
        const bool multiLine = std::strchr(longText.c_str(), '\n') != nullptr;
        PrintOnChannel(channel, "%s %s(%sFilename: %s Line: %i)%s", longText.c_str(), multiLine ? "\n" : "",
                       errorPrefix, file, entry.line, multiLine ? "\n\n" : "\n");
    }
    else
    {
        PrintOnChannel(channel, "%s\n", message);
    }

    if (LogObserver observer = s_LogObserver.load(std::memory_order_relaxed))
    {
        // Joined only when an observer is set, since a long text needs the heap.
        const JoinedLines shortText(message, strippedStackTrace);
        observer(shortText.c_str(), entry.errorNum, file, entry.line, entry.mode, entry.instanceID, entry.identifier,
                 entry.extra);
    }
}
} // namespace

void ReportLogMessage(const char* message, int errorNum, const char* file, int line, int mode, int instanceID,
                      int identifier, int64_t extra)
{
    const LogEntry entry{OrEmpty(message), "", "", errorNum, OrEmpty(file), line, mode, instanceID, identifier, extra};
    ReportLogEntry(entry);
}

void ReportLogEntry(const LogEntry& entry)
{
    // The provider runs inside the reporter too: a report it makes must not come back here.
    if (t_InsideReporter)
        return;
    const ReporterScope scope;

    LogEntry traced = entry;
    // Traces supplied by the caller are discarded here; DispatchLogEntry is the way to keep them.
    traced.strippedStackTrace = "";
    traced.stackTrace = "";
    const int traceType = (entry.mode & kLogModeDontExtractStacktrace) != 0
                              ? kStackTraceLogNone
                              : GetStackTraceType(LogTypeFromMode(entry.mode));
    if (traceType == kStackTraceLogFull)
    {
        traced.strippedStackTrace = kStackTraceNotSupported;
        traced.stackTrace = kStackTraceNotSupported;
    }
    else if (traceType == kStackTraceLogScriptOnly)
    {
        if (StackTraceProvider provider = s_StackTraceProvider.load(std::memory_order_relaxed))
        {
            // The traced entry points into these strings, so it has to be dispatched before they
            // go out of scope. The provider gets the address of the line and can change it.
            EngineString strippedStackTrace;
            EngineString stackTrace;
            EngineString file(OrEmpty(entry.file));
            provider(OrEmpty(entry.message), strippedStackTrace, stackTrace, entry.errorNum, file, &traced.line,
                     entry.mode, entry.instanceID);
            traced.strippedStackTrace = strippedStackTrace.c_str();
            traced.stackTrace = stackTrace.c_str();
            traced.file = file.c_str();
            DispatchInsideReporter(traced);
            return;
        }
    }
    // Reached with empty traces when they are switched off or no provider is set, and with the
    // fixed text in full mode.
    DispatchInsideReporter(traced);
}

void DispatchLogEntry(const LogEntry& entry)
{
    if (t_InsideReporter)
        return;
    const ReporterScope scope;
    DispatchInsideReporter(entry);
}

void ErrorString(const char* message, int line)
{
    ReportLogMessage(message, 0, "", line, kLogModeError, 0, 0, 0);
}

void ErrorStringObject(const char* message, int instanceID, int line)
{
    ReportLogMessage(message, 0, "", line, kLogModeError, instanceID, 0, 0);
}

void WarningString(const char* message, int line)
{
    ReportLogMessage(message, 0, "", line, kLogModeWarning, 0, 0, 0);
}

void WarningStringObject(const char* message, int instanceID, int line)
{
    ReportLogMessage(message, 0, "", line, kLogModeWarning, instanceID, 0, 0);
}

void LogString(const char* message, int line)
{
    ReportLogMessage(message, 0, "", line, kLogModeLog, 0, 0, 0);
}

// The first matching group wins: 0x20001 is an Exception although it also holds an error bit. A
// mode that matches no group, 0 included, is a Log.
LogType LogTypeFromMode(int mode)
{
    if (mode & kExceptionModes)
        return LogType::Exception;
    if (mode & kErrorModes)
        return LogType::Error;
    if (mode & kAssertModes)
        return LogType::Assert;
    if (mode & kWarningModes)
        return LogType::Warning;
    return LogType::Log;
}

// Returns the previous provider so that the caller can put it back. With null, script-only reports
// go out with empty traces.
StackTraceProvider SetStackTraceProvider(StackTraceProvider provider)
{
    return s_StackTraceProvider.exchange(provider, std::memory_order_relaxed);
}

LogObserver SetLogObserver(LogObserver observer)
{
    return s_LogObserver.exchange(observer, std::memory_order_relaxed);
}

// Each entry is stored on its own, so a report made at the same time may find some types changed
// and others not yet.
void SetStackTraceTypeForAll(StackTraceLogType mode)
{
    for (std::atomic<int32_t>& entry : s_StackTraceTypes)
        entry.store(mode, std::memory_order_relaxed);
}

void SetStackTraceType(LogType type, StackTraceLogType mode)
{
    const int index = static_cast<int>(type);
    VANTO_ASSERT(index >= 0 && index < kStackTraceTypeCount);
    s_StackTraceTypes[index].store(mode, std::memory_order_relaxed);
}

StackTraceLogType GetStackTraceType(LogType type)
{
    const int index = static_cast<int>(type);
    VANTO_ASSERT(index >= 0 && index < kStackTraceTypeCount);
    return static_cast<StackTraceLogType>(s_StackTraceTypes[index].load(std::memory_order_relaxed));
}

// Detaches the observer; the stack trace provider and the trace settings stay as they are.
void CleanupLogHandlers()
{
    SetLogObserver(nullptr);
}
