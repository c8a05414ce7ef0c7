/*
 * Implements the release of reference-counted upload handlers and a handler that serves a private
 * copy of the body. Read moves a position forward through that copy, and GetProgress reports the
 * position as a share of the length.
 */
#include "Runtime/Networking/WebRequest/UploadHandler.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"

void ReleaseUploadHandler(UploadHandler* handler)
{
    if (handler != nullptr && handler->m_RefCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
    {
        // The virtual destructor runs the derived clean-up first; the memory then goes back under
        // the label it was created with.
        handler->~UploadHandler();
        FreeWithLabel(handler, kMemWebRequest);
    }
}

UploadHandlerRaw::UploadHandlerRaw(const uint8_t* data, uint64_t length)
{
    if (data == nullptr || length == 0)
        return;
    m_Data = static_cast<uint8_t*>(VANTO_MALLOC(kMemWebRequest, length));
    std::memcpy(m_Data, data, length);
    m_Length = length;
}

UploadHandlerRaw::~UploadHandlerRaw()
{
    VANTO_FREE(kMemWebRequest, m_Data);
    m_Data = nullptr;
    m_Length = 0;
    m_Position = 0;
}

uint64_t UploadHandlerRaw::Read(void* destination, uint64_t elementSize, uint64_t count)
{
    // Having no data is told apart from reaching the end, which answers 0.
    if (m_Data == nullptr || m_Length == 0)
        return kReadFailed;
    if (m_Position >= m_Length)
        return 0;
    const uint64_t wanted = elementSize * count;
    const uint64_t copied = std::min(wanted, m_Length - m_Position);
    std::memcpy(destination, m_Data + m_Position, copied);
    m_Position += copied;
    return copied;
}

float UploadHandlerRaw::GetProgress() const
{
    // An empty body counts as fully sent, which also avoids dividing by zero.
    if (m_Length == 0)
        return 1.0f;
    return static_cast<float>(m_Position) / static_cast<float>(m_Length);
}
