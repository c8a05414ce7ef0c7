#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemLabel.h"

// Small unsigned integers, range-quantised floats or unit quaternions stored as one tight bit stream: item k
// of n bits starts at bit k × n, low bits first, bit 0 the least significant bit of a byte. Bits after the
// last item are zero.
//
// The unpackers read only what IsWellFormed vouches for: a vector from outside bytes is checked first.

// Bytes that `count` items of `bitSize` bits take.
inline uint64_t PackedBitVectorByteCount(uint64_t count, uint32_t bitSize)
{
    return (count * bitSize + 7) / 8;
}

struct PackedBitVectorInt
{
    uint32_t m_NumItems = 0;
    uint8_t m_BitSize = 0;
    dynamic_array<uint8_t> m_Data{kMemVertexData};

    // The bit size is the bit length of the largest value; 0 (and no bytes) when every value is 0.
    void PackInts(const uint32_t* values, int count);
    void PackInts(const uint16_t* values, int count);
    // `m_NumItems` values; the 16-bit form keeps the low 16 bits of each.
    void UnpackInts(uint32_t* out) const;
    void UnpackInts(uint16_t* out) const;

    // A bit size of at most 32 and data bytes for every item.
    bool IsWellFormed() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);
};

struct PackedBitVectorFloat
{
    uint32_t m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    uint8_t m_BitSize = 0;
    dynamic_array<uint8_t> m_Data{kMemVertexData};

    // Packs `chunkCount` chunks of `itemsPerChunk` consecutive floats, chunks `chunkStride` bytes apart, so a
    // strided vertex channel packs in place. With `adjustBitSizeToRange` the bit size grows by ceil(log2 range).
    void PackFloats(const float* data, int itemsPerChunk, int chunkStride, int chunkCount, int bitSize,
                    bool adjustBitSizeToRange);
    // Writes `chunkCount` chunks (-1: all the items hold) from item `startItem` on, chunks `chunkStride` apart.
    void UnpackFloats(float* out, int itemsPerChunk, int chunkStride, uint32_t startItem, int chunkCount) const;

    bool IsWellFormed() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);
};

// Quaternions of four floats (x, y, z, w) in 32 bits each: the largest component is dropped and rebuilt
// from the other three, which take 9, 10 and 10 bits.
struct PackedBitVectorQuat
{
    uint32_t m_NumItems = 0;
    dynamic_array<uint8_t> m_Data{kMemVertexData};

    void PackQuats(const float* quaternions, int count);
    void UnpackQuats(float* out) const;

    bool IsWellFormed() const { return m_Data.size() >= uint64_t(m_NumItems) * 4; }

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);
};

template <typename TransferFunction> void PackedBitVectorInt::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.TransferSTLStyleArray(m_Data, "m_Data");
    transfer.Align();
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.Align();
}

template <typename TransferFunction> void PackedBitVectorFloat::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Range, "m_Range");
    transfer.Transfer(m_Start, "m_Start");
    transfer.TransferSTLStyleArray(m_Data, "m_Data");
    transfer.Align();
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.Align();
}

template <typename TransferFunction> void PackedBitVectorQuat::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.TransferSTLStyleArray(m_Data, "m_Data");
    transfer.Align();
}

// The same records under the names the animation clips' compressed curves give them.
using PackedIntVector = PackedBitVectorInt;
using PackedFloatVector = PackedBitVectorFloat;
using PackedQuatVector = PackedBitVectorQuat;
