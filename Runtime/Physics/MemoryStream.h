#pragma once

#include <cstdint>

#include "Shims/PhysicsKit/Streams.h"

// The kit's byte streams over one memory block: cooking writes into a stream that owns a growing
// block, mesh creation reads from a stream over the caller's bytes. Blocks carry the file memory label.
class MemoryStream final : public physkit::OutputStream, public physkit::InputStream
{
public:
    // Reads `length` bytes of `buffer` (which the stream does not own), or, without a buffer, owns a
    // new block of that many bytes.
    MemoryStream(uint8_t* buffer, uint32_t length);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    // Grows the block by 4096 bytes, or by twice the count when more than 4096 are written, whenever
    // what is written would not fit below the capacity. Only a stream that owns its block is written.
    uint32_t Write(const void* source, uint32_t count) override;
    // At most what remains before the capacity.
    uint32_t Read(void* destination, uint32_t count) override;

    const uint8_t* GetData() const { return m_Buffer; }
    uint32_t GetLength() const { return m_Length; }
    uint32_t GetCapacity() const { return m_Capacity; }
    uint32_t GetReadPosition() const { return m_ReadPosition; }

private:
    bool m_OwnsBuffer;
    uint32_t m_ReadPosition = 0;
    uint32_t m_Length = 0;
    uint32_t m_Capacity;
    uint8_t* m_Buffer;
};
