/*
 * Wraps the C heap and the kernel's page calls for the allocators above. Address space goes
 * through stages: a range is reserved without access, whole pages of it are committed, their
 * memory can be returned while the mapping stays, and at last the range is released. No range is
 * recorded here, so the caller must keep each address and size.
 */
#include "Runtime/Core/Memory/LowLevelAllocator.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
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

void* LowLevelAllocator::ReserveAddressRange(size_t size, size_t align)
{
    // Over-reserved by the alignment, then trimmed to an aligned range of exactly `size`.
    const size_t reserved = size + align;
    // PROT_NONE makes any touch before CommitPages fault, and MAP_NORESERVE asks for no swap space
    // for the range.
    void* range = mmap(nullptr, reserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (range == MAP_FAILED)
        return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(range);
    // With align 0x10000 and a start of 0x7000001000 the aligned address is 0x7000010000, so
    // 0xF000 bytes are unmapped in front and 0x1000 behind.
    const uintptr_t aligned = (start + align - 1) & ~(uintptr_t{align} - 1);
    if (aligned != start)
        munmap(range, aligned - start);
    const size_t tail = start + reserved - (aligned + size);
    if (tail != 0)
        munmap(reinterpret_cast<void*>(aligned + size), tail);
    return reinterpret_cast<void*>(aligned);
}

bool LowLevelAllocator::CommitPages(void* p, size_t size)
{
    return mprotect(p, size, PROT_READ | PROT_WRITE) == 0;
}

void LowLevelAllocator::ReturnPages(void* p, size_t size)
{
    madvise(p, size, MADV_DONTNEED);
}

void LowLevelAllocator::ReleaseAddressRange(void* p, size_t size)
{
    munmap(p, size);
}

size_t LowLevelAllocator::GetSystemPageSize()
{
    static const size_t s_PageSize = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return s_PageSize;
}
