#include "Shims/GIKit/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace gikit
{
namespace
{
std::atomic<LogHandler> s_Handler{nullptr};
} // namespace

LogHandler SetLogHandler(LogHandler handler)
{
    return s_Handler.exchange(handler);
}

void Report(uint32_t type, const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (LogHandler handler = s_Handler.load())
        handler(type, text);
    else
        std::fprintf(stderr, "%s\n", text);
}
} // namespace gikit
