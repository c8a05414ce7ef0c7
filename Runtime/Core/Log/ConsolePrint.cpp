/*
 * Formats printf-style messages and writes them to standard output, after two replaceable hooks
 * have had the chance to stop them. The printf-like wrappers differ only in the channel number
 * they hand to PrintConsoleV, which asks the print override first, then the console log hook, and
 * writes and flushes when neither stops the message. PrintConsoleLines splits a text into separate
 * messages that take the same path.
 */
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
constexpr int kPrintfConsoleChannel = 5;
constexpr size_t kDefaultMaxLineLength = 1023;

constinit std::atomic<ConsolePrintOverride> s_ConsolePrintOverride{nullptr};

// The hook and its value change together; a line reads both under the lock and calls the hook outside
// it, so a hook may print.
struct ConsoleLogHookRecord
{
    ConsoleLogHook hook = nullptr;
    void* userData = nullptr;
};
// Spares the lock while no hook is set. The record read under the lock decides, and it is empty if
// the hook was removed in between.
constinit std::atomic<bool> s_HasConsoleLogHook{false};
std::mutex s_ConsoleLogHookLock;
ConsoleLogHookRecord s_ConsoleLogHook;

ConsoleLogHookRecord CurrentConsoleLogHook()
{
    if (!s_HasConsoleLogHook.load(std::memory_order_acquire))
        return {};
    std::lock_guard<std::mutex> lock(s_ConsoleLogHookLock);
    return s_ConsoleLogHook;
}

FILE* ConsoleStream()
{
    static FILE* const stream = stdout;
    return stream;
}
} // namespace

ConsolePrintOverride SetConsolePrintOverride(ConsolePrintOverride hook)
{
    return s_ConsolePrintOverride.exchange(hook, std::memory_order_relaxed);
}

void SetConsoleLogHook(ConsoleLogHook hook, void* userData)
{
    // A thread that copied the old record before this point may still call the old hook
    // afterwards, so the old userData has to outlive such a call.
    std::lock_guard<std::mutex> lock(s_ConsoleLogHookLock);
    s_ConsoleLogHook = ConsoleLogHookRecord{hook, userData};
    s_HasConsoleLogHook.store(hook != nullptr, std::memory_order_release);
}

void PrintConsoleV(int channel, const char* format, va_list args)
{
    if (ConsolePrintOverride hook = s_ConsolePrintOverride.load(std::memory_order_relaxed))
    {
        // Reading a va_list uses it up, so each hook gets its own copy and args stays intact for
        // the next stage.
        va_list hookArgs;
        va_copy(hookArgs, args);
        const bool passOn = hook(channel, format, hookArgs);
        va_end(hookArgs);
        if (!passOn)
            return;
    }
    if (const ConsoleLogHookRecord logHook = CurrentConsoleLogHook(); logHook.hook != nullptr)
    {
        va_list hookArgs;
        va_copy(hookArgs, args);
        const int result = logHook.hook(logHook.userData, format, hookArgs);
        va_end(hookArgs);
        // Only the lowest bit counts: a result of 1 or 3 goes on to the stream, 0 or 2 ends here.
        if ((result & 1) == 0)
            return;
    }
    FILE* stream = ConsoleStream();
    if (stream == nullptr)
        return;
    std::vfprintf(stream, format, args);
    std::fflush(stream);
}

void PrintfConsole(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PrintConsoleV(kPrintfConsoleChannel, format, args);
    va_end(args);
}

void PrintConsoleError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PrintConsoleV(0, format, args);
    va_end(args);
}

void PrintConsoleAssert(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PrintConsoleV(1, format, args);
    va_end(args);
}

void PrintConsoleWarning(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PrintConsoleV(2, format, args);
    va_end(args);
}

void PrintConsoleLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PrintConsoleV(3, format, args);
    va_end(args);
}

void PrintConsoleLines(const char* text, int maxLineLength)
{
    if (text == nullptr)
        return;
    // A maximum below 1 would never advance through a line.
    size_t maxLength = maxLineLength > 0 ? static_cast<size_t>(maxLineLength) : kDefaultMaxLineLength;

    char inlineLine[kDefaultMaxLineLength + 1];
    char* line = inlineLine;
    char* heapLine = nullptr;
    if (maxLength > kDefaultMaxLineLength)
    {
        heapLine = static_cast<char*>(VANTO_MALLOC_NULL(kMemTempAlloc, maxLength + 1, 16));
        if (heapLine != nullptr)
            line = heapLine;
        else
            maxLength = kDefaultMaxLineLength;
    }

    const char* cursor = text + std::strspn(text, "\r\n");
    while (*cursor != '\0')
    {
        // With a limit of 1023, a line of 2500 characters goes out as 1023, 1023 and 454. Runs of
        // line breaks collapse, so blank lines are not printed.
        size_t length = std::strcspn(cursor, "\r\n");
        const bool cut = length > maxLength;
        if (cut)
            length = maxLength;
        std::memcpy(line, cursor, length);
        line[length] = '\0';
        // Passing the text as an argument keeps percent signs in it from being read as format
        // directives.
        PrintfConsole("%s\n", line);
        cursor += length;
        if (!cut)
            cursor += std::strspn(cursor, "\r\n");
    }

    VANTO_FREE(kMemTempAlloc, heapLine);
}
