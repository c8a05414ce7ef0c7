#include "Runtime/Core/Memory/LowLevelAllocator.h"

#include <cstdlib>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"

void* LowLevelAllocator::Malloc(size_t size)
{
    return std::malloc(size);
}

void* LowLevelAllocator::Realloc(void* p, size_t size)
{
    return std::realloc(p, size);
}

void LowLevelAllocator::Free(void* p)
{
    if (p != nullptr)
        std::free(p);
}

void* LowLevelAllocator::Calloc(size_t count, size_t size)
{
    size_t bytes;
    if (__builtin_mul_overflow(count, size, &bytes))
    {
        ReportLogMessage("Overflow in memory allocator.", 0, "", 780, kLogModeError, 0, 0, 0);
        return nullptr;
    }
    void* p = std::malloc(bytes);
    if (p != nullptr)
        std::memset(p, 0, bytes);
    return p;
}
