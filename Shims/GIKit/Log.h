#pragma once

#include <cstdint>

// The kit's reports. The host installs one handler; without it reports go to standard error.
namespace gikit
{
enum LogType : uint32_t
{
    kLogInfo = 1,
    kLogWarning = 8,
    kLogError = 16,
};

using LogHandler = void (*)(uint32_t type, const char* text);

// Returns the handler it replaces.
LogHandler SetLogHandler(LogHandler handler);
void Report(uint32_t type, const char* format, ...) __attribute__((format(printf, 2, 3)));
} // namespace gikit
