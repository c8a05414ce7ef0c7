/*
 * Keeps each compute buffer in step with a device buffer: the constructor links it into the
 * process-wide list and creates the device side, and the destructor undoes both. SetData,
 * SetCounterValue and CopyCount reach the device only for buffers that hold an identifier, so a
 * zero m_BufferID is the sign of a buffer the device does not have. ClampDataSize bounds what an
 * upload sends.
 */
#include "Runtime/Shaders/ComputeBuffer.h"

#include <algorithm>
#include <limits>

#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// The head of the circular list of live buffers; empty when it points at itself.
struct ComputeBufferListHead
{
    // Null when no buffer is live. The links end in null at both ends and are not closed into a
    // ring.
    ComputeBuffer* first = nullptr;
};
ComputeBufferListHead s_ComputeBuffers;
} // namespace

ComputeBuffer::ComputeBuffer(uint64_t count, uint64_t stride, int32_t type)
    : m_Count(count), m_Stride(stride), m_Type(type)
{
    m_Next = s_ComputeBuffers.first;
    if (m_Next != nullptr)
        m_Next->m_Previous = this;
    s_ComputeBuffers.first = this;
    // The device takes sizes as int: a buffer it cannot hold whole gets no identifier (every call then does
    // nothing), rather than a cut-down device buffer that SetData would overrun with the full size.
    constexpr uint64_t kDeviceLimit = static_cast<uint64_t>(std::numeric_limits<int>::max());
    // 2^20 elements of 2^12 bytes pass the two single checks, but 2^20 is above 2147483647 / 4096
    // = 524287, so the buffer is refused. It is already in the list by now, and the destructor
    // unlinks it like the others.
    if (count > kDeviceLimit || stride > kDeviceLimit || (stride != 0 && count > kDeviceLimit / stride))
        return;
    m_BufferID = GetRealGfxDevice().CreateComputeBufferID();
    GetGfxDevice().CreateComputeBuffer(m_BufferID, static_cast<int>(count), static_cast<int>(stride),
                                       static_cast<unsigned>(type));
}

ComputeBuffer::~ComputeBuffer()
{
    if (m_BufferID != 0)
    {
        GetGfxDevice().DestroyComputeBuffer(m_BufferID);
        GetRealGfxDevice().FreeComputeBufferID(m_BufferID);
        m_BufferID = 0;
    }
    if (m_Previous != nullptr)
        m_Previous->m_Next = m_Next;
    else if (s_ComputeBuffers.first == this)
        s_ComputeBuffers.first = m_Next;
    if (m_Next != nullptr)
        m_Next->m_Previous = m_Previous;
}

size_t ComputeBuffer::ClampDataSize(uint64_t count, uint64_t stride, size_t byteCount)
{
    if (stride == 0)
        return 0;
    // Pinned at the largest value when the product would wrap: 2^62 elements of 8 bytes would
    // otherwise come out as 0 and send nothing.
    const uint64_t bufferBytes =
        count > std::numeric_limits<uint64_t>::max() / stride ? std::numeric_limits<uint64_t>::max() : stride * count;
    const uint64_t whole = std::min<uint64_t>(bufferBytes, byteCount);
    // Rounds down to whole elements: with a stride of 16, 33 bytes become 32 and 15 become 0.
    return static_cast<size_t>(stride * (whole / stride));
}

void ComputeBuffer::SetData(const void* data, size_t byteCount)
{
    if (data == nullptr || byteCount == 0 || m_BufferID == 0)
        return;
    const size_t size = ClampDataSize(m_Count, m_Stride, byteCount);
    GetGfxDevice().SetComputeBufferData(m_BufferID, data, size);
}

void ComputeBuffer::SetCounterValue(uint32_t value)
{
    if (m_BufferID != 0 && HasCounter())
        GetGfxDevice().SetComputeBufferCounterValue(m_BufferID, value);
}

void ComputeBuffer::CopyCount(const ComputeBuffer* source, const ComputeBuffer* destination, uint32_t byteOffset)
{
    if (source == nullptr || destination == nullptr || source->m_BufferID == 0 || destination->m_BufferID == 0 ||
        !source->HasCounter())
        return;
    GetGfxDevice().CopyComputeBufferCount(source->m_BufferID, destination->m_BufferID, byteOffset);
}

ComputeBuffer* ComputeBuffer::GetFirst()
{
    return s_ComputeBuffers.first;
}

ComputeBuffer* ComputeBuffer::GetNext() const
{
    return m_Next;
}
