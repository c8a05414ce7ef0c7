#include "Runtime/Core/Memory/VantoDefaultAllocator.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"

namespace
{
constexpr size_t kDefaultHeaderSize = 8;
constexpr unsigned char kGapFill = 0xAA;
// Statistics charge every live block its header plus the widest gap of a 16-byte alignment.
constexpr size_t kDefaultBlockOverhead = 23;

bool IsPowerOfTwo(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

// The gap that puts raw + gap + header on the alignment.
size_t GapFor(const char* raw, size_t align)
{
    return (align - 1) & (0 - (reinterpret_cast<uintptr_t>(raw) + kDefaultHeaderSize));
}

// Lays out gap, gap length and header in front of the user block; returns the user block.
char* WriteBlock(char* raw, size_t size, size_t gap)
{
    if (gap == 8)
    {
        // The usual case (a 16-byte aligned request on the system heap's 16-byte blocks),
        // written as two stores: four fill bytes, then the gap length.
        const uint64_t fillAndLength = 0xAAAAAAAAu | (uint64_t{8} << 32);
        std::memcpy(raw, &fillAndLength, sizeof(fillAndLength));
    }
    else
    {
        std::memset(raw, kGapFill, gap);
        if (gap != 0)
        {
            const uint32_t gapLength = static_cast<uint32_t>(gap);
            std::memcpy(raw + gap - sizeof(gapLength), &gapLength, sizeof(gapLength));
        }
    }
    const uint64_t header = (static_cast<uint64_t>(size) << 1) | (gap != 0 ? 1u : 0u);
    std::memcpy(raw + gap, &header, sizeof(header));
    return raw + gap + kDefaultHeaderSize;
}

struct BlockInfo
{
    size_t size;
    size_t gap;
};

BlockInfo ReadBlock(const void* p)
{
    const char* block = static_cast<const char*>(p);
    uint64_t header;
    std::memcpy(&header, block - kDefaultHeaderSize, sizeof(header));
    uint32_t gap = 0;
    if ((header & 1) != 0)
        std::memcpy(&gap, block - kDefaultHeaderSize - sizeof(gap), sizeof(gap));
    return {static_cast<size_t>(header >> 1), gap};
}

// False when the system block size does not fit in size_t.
bool RawSizeFor(size_t size, size_t gapRoom, size_t& rawSize)
{
    return !__builtin_add_overflow(size, gapRoom + kDefaultHeaderSize, &rawSize);
}
} // namespace

VantoDefaultAllocator::VantoDefaultAllocator(const char* name) : BaseAllocator(name) {}

void* VantoDefaultAllocator::Allocate(size_t size, int align)
{
    VANTO_ASSERT(IsPowerOfTwo(align));
    size_t rawSize;
    if (!RawSizeFor(size, static_cast<size_t>(align) - 1, rawSize))
        return nullptr;
    char* raw = static_cast<char*>(LowLevelAllocator::Malloc(rawSize));
    if (raw == nullptr)
        return nullptr;
    VANTO_ASSERT((reinterpret_cast<uintptr_t>(raw) & 7) == 0);
    char* block = WriteBlock(raw, size, GapFor(raw, static_cast<size_t>(align)));
    RegisterBlock(block, size);
    return block;
}

void* VantoDefaultAllocator::Reallocate(void* p, size_t size, int align)
{
    if (p == nullptr)
        return Allocate(size, align);
    VANTO_ASSERT(IsPowerOfTwo(align));

    const BlockInfo old = ReadBlock(p);
    char* oldRaw = static_cast<char*>(p) - kDefaultHeaderSize - old.gap;
    // Room for the data still sitting behind the old gap, which may be wider than the new
    // alignment needs, until it is moved into place.
    size_t rawSize;
    if (!RawSizeFor(size, std::max(static_cast<size_t>(align) - 1, old.gap), rawSize))
        return nullptr;

    // Unrecorded before the resize: once the system heap has released the old address it
    // may hand it to another thread, whose block must not find it still marked.
    UnregisterBlock(p, old.size);
    char* raw = static_cast<char*>(LowLevelAllocator::Realloc(oldRaw, rawSize));
    if (raw == nullptr)
    {
        RegisterBlock(p, old.size);
        return nullptr;
    }
    VANTO_ASSERT((reinterpret_cast<uintptr_t>(raw) & 7) == 0);

    const size_t gap = GapFor(raw, static_cast<size_t>(align));
    if (gap != old.gap)
        std::memmove(raw + gap + kDefaultHeaderSize, raw + old.gap + kDefaultHeaderSize, std::min(size, old.size));
    char* block = WriteBlock(raw, size, gap);
    RegisterBlock(block, size);
    return block;
}

void VantoDefaultAllocator::Deallocate(void* p)
{
    if (p == nullptr)
        return;
    const BlockInfo info = ReadBlock(p);
    UnregisterBlock(p, info.size);
    LowLevelAllocator::Free(static_cast<char*>(p) - kDefaultHeaderSize - info.gap);
}

bool VantoDefaultAllocator::TryDeallocate(void* p)
{
    BlockInfo info;
    {
        Mutex::AutoLock lock(m_Mutex);
        const size_t nodeBytes = m_Blocks.GetNodeBytes();
        if (!m_Blocks.Unregister(reinterpret_cast<uintptr_t>(p)))
            return false;
        // Recorded, so the header is ours to read; the block is returned only below.
        info = ReadBlock(p);
        RegisterDeallocation(info.size, kDefaultBlockOverhead);
        m_TotalReservedBytes -= info.size + kDefaultBlockOverhead;
        m_BookKeepingMemoryUsage -= nodeBytes - m_Blocks.GetNodeBytes();
    }
    LowLevelAllocator::Free(static_cast<char*>(p) - kDefaultHeaderSize - info.gap);
    return true;
}

bool VantoDefaultAllocator::Contains(const void* p) const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Blocks.Contains(reinterpret_cast<uintptr_t>(p));
}

size_t VantoDefaultAllocator::GetPtrSize(const void* p) const
{
    VANTO_ASSERT(p != nullptr);
    return ReadBlock(p).size;
}

void VantoDefaultAllocator::RegisterBlock(const void* p, size_t size)
{
    AddressPresenceMap::RegisterResult result;
    {
        Mutex::AutoLock lock(m_Mutex);
        RegisterAllocation(size, kDefaultBlockOverhead);
        m_TotalReservedBytes += size + kDefaultBlockOverhead;
        const size_t nodeBytes = m_Blocks.GetNodeBytes();
        result = m_Blocks.Register(reinterpret_cast<uintptr_t>(p));
        m_BookKeepingMemoryUsage += m_Blocks.GetNodeBytes() - nodeBytes;
    }
    // An unrecorded block stays fully usable and counted; only Contains cannot vouch for it.
    if (result == AddressPresenceMap::RegisterResult::NoRegion)
        ReportLogMessage("Using memoryadresses from more that 16GB of memory", 0, "", __LINE__, kLogModeError, 0, 0, 0);
}

void VantoDefaultAllocator::UnregisterBlock(const void* p, size_t size)
{
    Mutex::AutoLock lock(m_Mutex);
    RegisterDeallocation(size, kDefaultBlockOverhead);
    m_TotalReservedBytes -= size + kDefaultBlockOverhead;
    const size_t nodeBytes = m_Blocks.GetNodeBytes();
    m_Blocks.Unregister(reinterpret_cast<uintptr_t>(p));
    m_BookKeepingMemoryUsage -= nodeBytes - m_Blocks.GetNodeBytes();
}
