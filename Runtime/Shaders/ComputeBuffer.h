#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// The native side of a script's compute buffer: element count and stride, the type bits, and the device's
// buffer identifier. Every live buffer is in one process-wide list, newest first. Main thread.
class ComputeBuffer
{
public:
    // Type bits of buffers that carry a counter.
    static constexpr int32_t kCounterTypeBits = 2 | 4;

    ComputeBuffer(uint64_t count, uint64_t stride, int32_t type);
    ~ComputeBuffer();
    ComputeBuffer(const ComputeBuffer&) = delete;
    ComputeBuffer& operator=(const ComputeBuffer&) = delete;

    uint64_t GetCount() const { return m_Count; }
    uint64_t GetStride() const { return m_Stride; }
    int32_t GetBufferType() const { return m_Type; }
    ComputeBufferID GetBufferID() const { return m_BufferID; }

    // At most the whole buffer, always whole elements; nothing for null data, no bytes or no identifier.
    void SetData(const void* data, size_t byteCount);
    void SetCounterValue(uint32_t value);
    static void CopyCount(const ComputeBuffer* source, const ComputeBuffer* destination, uint32_t byteOffset);

    // The bytes SetData sends for `byteCount`.
    static size_t ClampDataSize(uint64_t count, uint64_t stride, size_t byteCount);

    // The list of live buffers.
    static ComputeBuffer* GetFirst();
    ComputeBuffer* GetNext() const;

private:
    bool HasCounter() const { return (m_Type & kCounterTypeBits) != 0; }

    uint64_t m_Count;
    uint64_t m_Stride;
    int32_t m_Type;
    ComputeBufferID m_BufferID = 0;
    ComputeBuffer* m_Previous = nullptr;
    ComputeBuffer* m_Next = nullptr;
};
