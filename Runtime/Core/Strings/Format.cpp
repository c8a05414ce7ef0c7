#include "Runtime/Core/Strings/Format.h"

#include <cstdio>

namespace
{
// Formats into `buffer` and returns the length of the text it holds; an encoding error
// leaves it empty.
size_t FormatIntoFixedBuffer(char (&buffer)[kFormatBufferSize], const char* format, va_list args)
{
    const int needed = vsnprintf(buffer, kFormatBufferSize, format, args);
    if (needed < 0)
    {
        buffer[0] = '\0';
        return 0;
    }
    return static_cast<size_t>(needed) < kFormatBufferSize ? static_cast<size_t>(needed) : kFormatBufferSize - 1;
}
} // namespace

EngineString VFormat(const char* format, va_list args)
{
    char buffer[kFormatBufferSize];
    const size_t length = FormatIntoFixedBuffer(buffer, format, args);
    return EngineString(buffer, length);
}

EngineString Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    EngineString result = VFormat(format, args);
    va_end(args);
    return result;
}

LabelledString FormatLabelled(const char* format, ...)
{
    char buffer[kFormatBufferSize];
    va_list args;
    va_start(args, format);
    const size_t length = FormatIntoFixedBuffer(buffer, format, args);
    va_end(args);
    LabelledString result(kMemTempAlloc);
    result.Assign(buffer, length);
    return result;
}

int VFormatToBuffer(char* buffer, size_t bufferSize, const char* format, va_list args)
{
    return vsnprintf(buffer, bufferSize, format, args);
}

int FormatToBuffer(char* buffer, size_t bufferSize, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int needed = VFormatToBuffer(buffer, bufferSize, format, args);
    va_end(args);
    return needed;
}
