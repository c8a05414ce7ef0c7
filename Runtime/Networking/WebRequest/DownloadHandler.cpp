/*
 * Appends body bytes to one reallocated buffer and frees the handler with its last reference. The
 * size and capacity are atomics so that progress can be polled during the transfer.
 */
#include "Runtime/Networking/WebRequest/DownloadHandler.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"

void ReleaseDownloadHandler(DownloadHandler* handler)
{
    // fetch_sub returns the count before the decrement, so only the caller that saw 1 destroys the
    // object.
    if (handler != nullptr && handler->m_RefCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
    {
        handler->~DownloadHandler();
        FreeWithLabel(handler, kMemWebRequest);
    }
}

DownloadHandlerBuffer::~DownloadHandlerBuffer()
{
    VANTO_FREE(kMemWebRequest, m_Data);
}

void DownloadHandlerBuffer::Reserve(size_t capacity)
{
    m_Data = static_cast<uint8_t*>(VANTO_REALLOC(kMemWebRequest, m_Data, capacity, 16));
    m_Capacity.store(capacity, std::memory_order_relaxed);
}

uint32_t DownloadHandlerBuffer::AcceptData(const uint8_t* bytes, uint32_t length)
{
    const size_t size = m_Size.load(std::memory_order_relaxed);
    const size_t newSize = size + length;
    const size_t capacity = m_Capacity.load(std::memory_order_relaxed);
    // At capacity 1000, a total of 1001 grows the buffer to 2000; at 4000, a total of 12201 is
    // beyond double and is taken exactly.
    if (newSize > capacity)
        Reserve(std::max(capacity * 2, newSize));
    // Nothing may be allocated yet when an empty piece arrives, so memcpy is skipped.
    if (length != 0)
        std::memcpy(m_Data + size, bytes, length);
    m_Size.store(newSize, std::memory_order_relaxed);
    m_Total.fetch_add(length, std::memory_order_relaxed);
    return length;
}

void DownloadHandlerBuffer::ExpectContentLength(uint32_t length)
{
    m_AnnouncedLength.store(length, std::memory_order_relaxed);
    const size_t reserve = std::min(length, kMaxUpfrontReserve);
    if (reserve > m_Capacity.load(std::memory_order_relaxed))
        Reserve(reserve);
}

float DownloadHandlerBuffer::GetProgress() const
{
    if (IsComplete())
        return 1.0f;
    const uint32_t announced = m_AnnouncedLength.load(std::memory_order_relaxed);
    // No announced length means no ratio, and no division by zero.
    if (announced == 0)
        return 0.0f;
    const float progress = static_cast<float>(m_Size.load(std::memory_order_relaxed)) / static_cast<float>(announced);
    return std::min(1.0f, progress);
}
