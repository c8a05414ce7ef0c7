/*
 * Gives every block its own page mapping, with the data pushed up against a guard page at the end
 * so that an overrun can fault at once. Allocate sizes the mapping, has MapPages place it and set
 * the guard's protection, then writes a header just below the user pointer. Deallocate,
 * Reallocate, Contains and GetPtrSize work from that header. The address range that Contains tests
 * runs from the constructor's probe to the next address to ask for, which MapPages moves upwards;
 * the statistics have their own mutex.
 */
#include "Runtime/Core/Memory/DebugAllocator.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t kBlockMarker = 0xD09F00D;

// Sits in the 16 bytes before the user pointer and holds what Deallocate needs to find the
// mapping's start and length.
struct DebugHeader
{
    uint64_t size;
    uint16_t distanceFromMapping; // mapping start to user pointer
    uint16_t mappingSlack;        // mapping length minus the requested size
    uint32_t marker;
};
static_assert(sizeof(DebugHeader) == 16);

constexpr size_t kMaxHeaderField = 0xFFFF;
constexpr int kMapAttempts = 33;

const DebugHeader* HeaderOf(const void* p)
{
    return static_cast<const DebugHeader*>(p) - 1;
}

uintptr_t AlignUp(uintptr_t value, size_t align)
{
    return (value + align - 1) & ~static_cast<uintptr_t>(align - 1);
}

uintptr_t AlignDown(uintptr_t value, size_t align)
{
    return value & ~static_cast<uintptr_t>(align - 1);
}

void RaiseTo(std::atomic<uintptr_t>& value, uintptr_t atLeast)
{
    uintptr_t current = value.load();
    // A failed exchange reloads current, so the loop also ends when another thread has already
    // stored a higher value; the value is never lowered.
    while (current < atLeast && !value.compare_exchange_weak(current, atLeast))
    {
    }
}
} // namespace

DebugAllocator::DebugAllocator(const char* name)
    : BaseAllocator(name), m_PageSize(static_cast<size_t>(sysconf(_SC_PAGESIZE))), m_Granularity(m_PageSize)
{
    // Learn where the system places mappings; blocks then go upwards from there.
    void* probe = mmap(nullptr, m_PageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // The first address then stays unset, and MapPages refuses every request.
    if (probe == MAP_FAILED)
        return;
    m_FirstAddress = reinterpret_cast<uintptr_t>(probe);
    m_NextAddress.store(m_FirstAddress + m_PageSize);
    munmap(probe, m_PageSize);
}

DebugAllocator::ProtectionMode DebugAllocator::ProtectionModeFromOption(const char* value)
{
    // Just the first character counts; null or any other text selects the inaccessible guard.
    if (value != nullptr && value[0] == '0')
        return kGuardWritable;
    if (value != nullptr && value[0] == '1')
        return kGuardReadOnly;
    return kGuardInaccessible;
}

void* DebugAllocator::MapPages(size_t length)
{
    if (m_FirstAddress == 0)
        return nullptr;
    for (int attempt = 0; attempt < kMapAttempts; ++attempt)
    {
        // The extra distance grows with each failure to get past occupied ranges: none at first,
        // then 1 page, 3 pages, 7 pages.
        size_t step = AlignUp(length + (m_PageSize << attempt) - m_PageSize, m_Granularity);
        uintptr_t asked = m_NextAddress.fetch_add(step);
        void* mapping =
            mmap(reinterpret_cast<void*>(asked), length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping == MAP_FAILED)
            continue;
        uintptr_t start = reinterpret_cast<uintptr_t>(mapping);
        // The address is a hint that the system may ignore. A mapping placed lower could fall
        // outside the range Contains accepts, so it is returned and a higher address tried.
        if (start < asked - m_Granularity)
        {
            munmap(mapping, length);
            continue;
        }
        // A mapping may also land higher than asked; the upper bound must then cover it for
        // Contains.
        RaiseTo(m_NextAddress, AlignUp(start + length, m_Granularity));

        void* guard = static_cast<char*>(mapping) + length - m_PageSize;
        if (m_ProtectionMode == kGuardInaccessible)
        {
            mprotect(guard, m_PageSize, PROT_NONE);
            madvise(guard, m_PageSize, MADV_DONTNEED);
        }
        else if (m_ProtectionMode == kGuardReadOnly)
        {
            mprotect(guard, m_PageSize, PROT_READ);
        }
        return mapping;
    }
    return nullptr;
}

void* DebugAllocator::Allocate(size_t size, int align)
{
    size_t alignment = static_cast<size_t>(align);
    // Keeps the length sum below from overflowing; a negative align converts to a huge value and
    // is refused too.
    if (size > SIZE_MAX / 2 || alignment > SIZE_MAX / 4)
        return nullptr;
    // At least the request, its alignment and the header before the guard page.
    size_t length = AlignDown(size + alignment + 2 * m_PageSize + 15, m_PageSize);
    // The header keeps the mapping's layout in 16-bit fields.
    if (length - size > kMaxHeaderField)
        return nullptr;

    char* mapping = static_cast<char*>(MapPages(length));
    if (mapping == nullptr)
        return nullptr;
    uintptr_t guardPage = reinterpret_cast<uintptr_t>(mapping) + length - m_PageSize;
    // With 4096-byte pages, 100 bytes aligned to 16 get a length of 8192. The guard starts at
    // 4096, 3996 rounds down to 3984, the header goes at 3968, and 12 bytes remain between the
    // block's end and the guard.
    char* user = reinterpret_cast<char*>(AlignDown(guardPage - size, alignment));

    DebugHeader header;
    header.size = size;
    header.distanceFromMapping = static_cast<uint16_t>(user - mapping);
    header.mappingSlack = static_cast<uint16_t>(length - size);
    header.marker = kBlockMarker;
    std::memcpy(user - sizeof(DebugHeader), &header, sizeof(header));

    Mutex::AutoLock lock(m_StatisticsMutex);
    RegisterAllocation(size, length - size);
    m_TotalReservedBytes += length;
    return user;
}

void* DebugAllocator::Reallocate(void* p, size_t size, int align)
{
    if (p == nullptr)
        return Allocate(size, align);
    // Moves even when shrinking, so the new block again ends next to its guard page.
    return ReallocateByMoving(p, static_cast<size_t>(HeaderOf(p)->size), size, align);
}

void DebugAllocator::Deallocate(void* p)
{
    if (p == nullptr)
        return;
    // Everything is read from the header first, because it disappears with the mapping.
    const DebugHeader* header = HeaderOf(p);
    size_t size = header->size;
    size_t length = size + header->mappingSlack;
    char* mapping = static_cast<char*>(p) - header->distanceFromMapping;
    {
        Mutex::AutoLock lock(m_StatisticsMutex);
        RegisterDeallocation(size, length - size);
        m_TotalReservedBytes -= length;
    }
    munmap(mapping, length);
}

bool DebugAllocator::Contains(const void* p) const
{
    // Only pointers inside this allocator's address range are read at all.
    uintptr_t address = reinterpret_cast<uintptr_t>(p);
    // The lower bound leaves room for a whole header above the first address.
    if (address < m_FirstAddress + sizeof(DebugHeader) || address >= m_NextAddress.load())
        return false;
    return HeaderOf(p)->marker == kBlockMarker;
}

size_t DebugAllocator::GetPtrSize(const void* p) const
{
    return HeaderOf(p)->size;
}
