/*
 * Implements the solver's memory, timing and dump helpers on the engine's labelled allocator,
 * gettimeofday and vprintf.
 */
#include "Runtime/Physics2D/Solver/b2Memory.h"

#include <cstdarg>
#include <cstdio>
#include <sys/time.h>

#include "Runtime/Core/Memory/MemoryManager.h"

void* b2AllocateMemory(size_t size)
{
    return VANTO_MALLOC_ALIGNED(kMemPhysics2D, size, 16);
}

void b2FreeMemory(void* memory)
{
    FreeWithLabel(memory, kMemPhysics2D);
}

void b2Stopwatch::Reset()
{
    timeval now{};
    gettimeofday(&now, nullptr);
    m_StartSeconds = now.tv_sec;
    m_StartMicroseconds = now.tv_usec;
}

float b2Stopwatch::GetMilliseconds() const
{
    timeval now{};
    gettimeofday(&now, nullptr);
    // Subtracting before the cast keeps digits that a float of the full time would lose. The
    // microsecond part may be negative: 1.9 s to 2.1 s gives 1000 - 800 = 200.
    return static_cast<float>(now.tv_sec - m_StartSeconds) * 1000.0f +
           static_cast<float>(now.tv_usec - m_StartMicroseconds) * 0.001f;
}

void b2DumpText(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
}
