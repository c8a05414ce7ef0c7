#pragma once

#include <cstddef>
#include <cstdint>

// Every byte the 2D solver holds comes through these two, under the "Physics2D" label.
void* b2AllocateMemory(size_t size);
void b2FreeMemory(void* memory);

// Milliseconds of wall-clock time since construction or the last Reset.
class b2Stopwatch
{
public:
    b2Stopwatch() { Reset(); }
    void Reset();
    float GetMilliseconds() const;

private:
    int64_t m_StartSeconds = 0;
    int64_t m_StartMicroseconds = 0;
};

// Formatted text to standard output, for the joints' dumps.
void b2DumpText(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
