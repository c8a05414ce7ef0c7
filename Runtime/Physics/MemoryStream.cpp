/*
 * Implements a byte stream with separate write and read positions over one block, which is either
 * borrowed from the caller or allocated, grown and freed here.
 */
#include "Runtime/Physics/MemoryStream.h"

#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
constexpr uint32_t kMemoryStreamGrowth = 4096;

uint8_t* AllocateStreamBlock(uint32_t size)
{
    return static_cast<uint8_t*>(VANTO_MALLOC_ALIGNED(kMemFile, size, 16));
}
} // namespace

MemoryStream::MemoryStream(uint8_t* buffer, uint32_t length)
    : m_OwnsBuffer(buffer == nullptr), m_Capacity(length),
      m_Buffer(buffer != nullptr ? buffer : AllocateStreamBlock(length))
{
}

MemoryStream::~MemoryStream()
{
    if (m_OwnsBuffer)
        VANTO_FREE(kMemFile, m_Buffer);
}

uint32_t MemoryStream::Write(const void* source, uint32_t count)
{
    VANTO_ASSERT(m_OwnsBuffer);
    // A write that would exactly fill the block also grows it: length 4000 plus 96 reaches a
    // capacity of 4096, which becomes 8192.
    if (m_Length + count >= m_Capacity)
    {
        // Writing 5000 bytes adds 10000, so one growth is enough for the pending write.
        const uint32_t capacity = m_Capacity + (count > kMemoryStreamGrowth ? 2 * count : kMemoryStreamGrowth);
        uint8_t* grown = AllocateStreamBlock(capacity);
        if (m_Length != 0)
            std::memcpy(grown, m_Buffer, m_Length);
        VANTO_FREE(kMemFile, m_Buffer);
        m_Buffer = grown;
        m_Capacity = capacity;
    }
    if (count != 0)
        std::memcpy(m_Buffer + m_Length, source, count);
    m_Length += count;
    return count;
}

uint32_t MemoryStream::Read(void* destination, uint32_t count)
{
    // The read position does not pass the capacity, so the subtraction cannot wrap; at the end,
    // reads return 0.
    if (count > m_Capacity - m_ReadPosition)
        count = m_Capacity - m_ReadPosition;
    if (count != 0)
        std::memcpy(destination, m_Buffer + m_ReadPosition, count);
    m_ReadPosition += count;
    return count;
}
