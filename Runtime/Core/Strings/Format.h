#pragma once

#include <cstdarg>
#include <cstddef>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/LabelledString.h"

// The formatting functions render through a stack buffer of this many bytes; longer output
// is cut to kFormatBufferSize - 1 characters.
constexpr size_t kFormatBufferSize = 10240;

EngineString Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
EngineString VFormat(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
// The result carries the TempAlloc label.
LabelledString FormatLabelled(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Return the number of characters the whole text needs, as vsnprintf does; the buffer
// receives at most bufferSize - 1 of them and a terminator.
int FormatToBuffer(char* buffer, size_t bufferSize, const char* format, ...) __attribute__((format(printf, 3, 4)));
int VFormatToBuffer(char* buffer, size_t bufferSize, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));
