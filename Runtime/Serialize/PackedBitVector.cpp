/*
 * Packs unsigned integers, floats and quaternions into one dense bit stream and unpacks them
 * again. Packing sizes and zeroes the data first, because PackedBitWriter only ORs bits in;
 * unpacking draws the items back in the same order through PackedBitReader, which can start at any
 * bit. Neither helper knows the item count, so count, bit size and data have to agree before
 * anything is unpacked. The writer and the reader's byte path give the same layout on either byte
 * order.
 */
#include "Runtime/Serialize/PackedBitVector.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Moves up to a byte at a time: an item of n bits touches at most n / 8 + 2 bytes.
class PackedBitWriter
{
public:
    explicit PackedBitWriter(uint8_t* data) : m_Byte(data) {}
    // `value` must have no bit set above its lowest `bits`: nothing is masked off here, so an
    // extra bit would be ORed into the place of the next item.
    void Write(uint32_t value, uint32_t bits)
    {
        uint32_t written = 0;
        while (written < bits)
        {
            const uint32_t take = std::min(8 - m_Bit, bits - written);
            *m_Byte = static_cast<uint8_t>(*m_Byte | ((value >> written) << m_Bit));
            written += take;
            m_Bit += take;
            // The step to the next byte waits until this one is full. After an item that ends the
            // buffer, m_Byte may point one past it without being used.
            if (m_Bit == 8)
            {
                m_Bit = 0;
                ++m_Byte;
            }
        }
    }

private:
    uint8_t* m_Byte;
    uint32_t m_Bit = 0;
};

// Reads an item with one 8-byte load where the data holds 8 bytes from the item's first byte on, and a byte
// at a time near the end.
class PackedBitReader
{
public:
    // Keeps a pointer into `data`, which has to stay alive and unresized while the reader is in
    // use.
    PackedBitReader(const dynamic_array<uint8_t>& data, uint64_t startBit)
        : m_Data(data.data()), m_Size(data.size()), m_Position(startBit)
    {
    }
    uint32_t Read(uint32_t bits)
    {
        const uint64_t byte = m_Position >> 3;
        const uint32_t shift = static_cast<uint32_t>(m_Position & 7);
        m_Position += bits;
        uint64_t value = 0;
        // Only on a little-endian host does an 8-byte load put the first stream bit at the bottom
        // of the value.
        if constexpr (std::endian::native == std::endian::little)
        {
            // The shift is at most 7 and an item at most 32 bits, so 39 of the 64 loaded bits are
            // enough.
            if (byte + 8 <= m_Size)
            {
                std::memcpy(&value, m_Data + byte, 8);
                return static_cast<uint32_t>((value >> shift) & PackedBitMask(bits));
            }
        }
        // The loop touches no byte after the one with the item's last bit. Bits of later items
        // that come along from that byte are masked off at the end.
        const uint8_t* at = m_Data + byte;
        uint32_t bit = shift;
        uint32_t read = 0;
        while (read < bits)
        {
            const uint32_t take = std::min(8 - bit, bits - read);
            value |= uint64_t(*at >> bit) << read;
            read += take;
            bit += take;
            if (bit == 8)
            {
                bit = 0;
                ++at;
            }
        }
        return static_cast<uint32_t>(value & PackedBitMask(bits));
    }
    // Computed in 64 bits: for 32 bits the mask is 0xFFFFFFFF, where a 32-bit shift by 32 would be
    // undefined.
    static uint64_t PackedBitMask(uint32_t bits) { return (uint64_t(1) << bits) - 1; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    uint64_t m_Position;
};

uint8_t PackedBitLength(uint32_t value)
{
    uint8_t length = 0;
    while (value != 0)
    {
        ++length;
        value >>= 1;
    }
    return length;
}

// The first pass finds the largest value, since one bit size serves every item; the second writes
// them. A negative count packs as none.
template <typename Value> void PackIntsInto(PackedBitVectorInt& vector, const Value* values, int count)
{
    vector.m_NumItems = static_cast<uint32_t>(std::max(count, 0));
    uint32_t largest = 0;
    for (uint32_t i = 0; i < vector.m_NumItems; ++i)
        largest = std::max<uint32_t>(largest, values[i]);
    vector.m_BitSize = PackedBitLength(largest);
    // Cleared before the resize so that no byte of an earlier packing survives under the writer's
    // ORs.
    vector.m_Data.clear();
    vector.m_Data.resize_initialized(PackedBitVectorByteCount(vector.m_NumItems, vector.m_BitSize), 0);
    if (vector.m_BitSize == 0)
        return;
    PackedBitWriter writer(vector.m_Data.data());
    for (uint32_t i = 0; i < vector.m_NumItems; ++i)
        writer.Write(values[i], vector.m_BitSize);
}

template <typename Value> void UnpackIntsFrom(const PackedBitVectorInt& vector, Value* out)
{
    if (vector.m_BitSize == 0)
    {
        // A vector of zeros has no data bytes for a reader to look at.
        std::fill(out, out + vector.m_NumItems, Value(0));
        return;
    }
    PackedBitReader reader(vector.m_Data, 0);
    for (uint32_t i = 0; i < vector.m_NumItems; ++i)
        out[i] = static_cast<Value>(reader.Read(vector.m_BitSize));
}

bool PackedBitDataHolds(const dynamic_array<uint8_t>& data, uint32_t count, uint8_t bitSize)
{
    // The byte count is a 64-bit product, which a 32-bit count times an 8-bit size cannot
    // overflow.
    return bitSize <= 32 && data.size() >= PackedBitVectorByteCount(count, bitSize);
}

// Bits of quaternion component k when component `dropped` is the one left out.
uint32_t PackedQuatComponentBits(int k, int dropped)
{
    // The component after the dropped one, wrapping from the last to the first, gets 9 bits: with
    // the 3-bit header, 3 + 9 + 10 + 10 fill 32.
    return k == (dropped + 1) % 4 ? 9 : 10;
}
} // namespace

void PackedBitVectorInt::PackInts(const uint32_t* values, int count)
{
    PackIntsInto(*this, values, count);
}

void PackedBitVectorInt::PackInts(const uint16_t* values, int count)
{
    PackIntsInto(*this, values, count);
}

void PackedBitVectorInt::UnpackInts(uint32_t* out) const
{
    UnpackIntsFrom(*this, out);
}

void PackedBitVectorInt::UnpackInts(uint16_t* out) const
{
    UnpackIntsFrom(*this, out);
}

bool PackedBitVectorInt::IsWellFormed() const
{
    return PackedBitDataHolds(m_Data, m_NumItems, m_BitSize);
}

void PackedBitVectorFloat::PackFloats(const float* data, int itemsPerChunk, int chunkStride, int chunkCount,
                                      int bitSize, bool adjustBitSizeToRange)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(data);
    const auto chunkAt = [&](int chunk)
    { return reinterpret_cast<const float*>(bytes + ptrdiff_t(chunk) * chunkStride); };
    float minimum = std::numeric_limits<float>::infinity();
    float maximum = -std::numeric_limits<float>::infinity();
    if (int64_t(chunkCount) * chunkStride != 0)
    {
        for (int c = 0; c < chunkCount; ++c)
        {
            for (int i = 0; i < itemsPerChunk; ++i)
            {
                const float x = chunkAt(c)[i];
                // Both comparisons are false for NaN, so a NaN leaves the limits alone.
                minimum = x < minimum ? x : minimum;
                maximum = x > maximum ? x : maximum;
            }
        }
    }
    m_Range = maximum - minimum;
    int bits = bitSize;
    // A range of 4 adds 2 bits and one of 0.3 takes 1 away (its log2 is about -1.74, rounded up to
    // -1), so the step between levels stays near 2^-bitSize whatever the range.
    if (adjustBitSizeToRange && m_Range > 0.0f)
    {
        // An infinite range quantises nothing; a tiny one would ask for fewer than 0 bits.
        bits = std::isfinite(m_Range) ? bits + static_cast<int>(std::ceil(std::log2(m_Range))) : 32;
        bits = std::max(bits, 0);
    }
    bits = std::min(bits, 32);
    // Equal values need no bits: m_Start alone gives them back.
    if (minimum == maximum)
        bits = 0;
    m_Start = minimum;
    m_NumItems = static_cast<uint32_t>(std::max(itemsPerChunk, 0)) * static_cast<uint32_t>(std::max(chunkCount, 0));
    m_BitSize = static_cast<uint8_t>(std::max(bits, 0));
    m_Data.clear();
    m_Data.resize_initialized(PackedBitVectorByteCount(m_NumItems, m_BitSize), 0);
    if (m_BitSize == 0 || m_NumItems == 0)
        return;

    const float scale = m_Range > 0.0f ? 1.0f / m_Range : 0.0f;
    const uint64_t largest = PackedBitReader::PackedBitMask(m_BitSize);
    const float levels = static_cast<float>(largest);
    PackedBitWriter writer(m_Data.data());
    for (int c = 0; c < chunkCount; ++c)
    {
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            // Maps the value to 0..1; adding 0.5 before the truncation below rounds to the nearest
            // level. With start 1, range 5 and 16 bits, 3.0 gives t = 0.4 and level 26214.
            float t = (chunkAt(c)[i] - m_Start) * scale;
            // NaN lands on 0 here too.
            t = t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;
            // From 25 bits on the level count rounds up to 2^n in floats: the top item is held at 2^n - 1.
            const uint64_t q = std::min(static_cast<uint64_t>(levels * t + 0.5f), largest);
            writer.Write(static_cast<uint32_t>(q), m_BitSize);
        }
    }
}

void PackedBitVectorFloat::UnpackFloats(float* out, int itemsPerChunk, int chunkStride, uint32_t startItem,
                                        int chunkCount) const
{
    // Double arithmetic, because a float cannot hold every 32-bit level.
    const double step =
        m_BitSize != 0 ? double(m_Range) / double(PackedBitReader::PackedBitMask(m_BitSize)) : double(m_Range);
    // Items left over after the last whole chunk are not written.
    if (chunkCount == -1)
        chunkCount = itemsPerChunk > 0 ? static_cast<int>(m_NumItems / static_cast<uint32_t>(itemsPerChunk)) : 0;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(out);
    PackedBitReader reader(m_Data, uint64_t(startItem) * m_BitSize);
    for (int c = 0; c < chunkCount; ++c)
    {
        float* chunk = reinterpret_cast<float*>(bytes + ptrdiff_t(c) * chunkStride);
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            const uint32_t q = m_BitSize != 0 ? reader.Read(m_BitSize) : 0;
            chunk[i] = static_cast<float>(step * q + double(m_Start));
        }
    }
}

bool PackedBitVectorFloat::IsWellFormed() const
{
    return PackedBitDataHolds(m_Data, m_NumItems, m_BitSize);
}

// Expects unit quaternions: the dropped component is recovered from the length, so another length
// would not come back.
void PackedBitVectorQuat::PackQuats(const float* quaternions, int count)
{
    m_NumItems = static_cast<uint32_t>(std::max(count, 0));
    m_Data.clear();
    m_Data.resize_initialized(size_t(m_NumItems) * 4, 0);
    PackedBitWriter writer(m_Data.data());
    for (uint32_t q = 0; q < m_NumItems; ++q)
    {
        const float* c = quaternions + size_t(q) * 4;
        int dropped = 0;
        for (int k = 1; k < 4; ++k)
        {
            // The strict comparison keeps the first component among equals.
            if (std::fabs(c[k]) > std::fabs(c[dropped]))
                dropped = k;
        }
        // The header holds the dropped index in its low two bits and its sign in the third, since
        // the square root in UnpackQuats yields only a magnitude.
        writer.Write(static_cast<uint32_t>(dropped) | (c[dropped] < 0.0f ? 4u : 0u), 3);
        for (int k = 0; k < 4; ++k)
        {
            if (k == dropped)
                continue;
            const uint32_t bits = PackedQuatComponentBits(k, dropped);
            float t = (c[k] + 1.0f) * 0.5f;
            t = t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;
            // Truncates instead of rounding: 0.5 gives t = 0.75 and in 9 bits 383 (of 383.25),
            // which unpacks to about 0.499.
            writer.Write(static_cast<uint32_t>(static_cast<float>((1u << bits) - 1) * t), bits);
        }
    }
}

void PackedBitVectorQuat::UnpackQuats(float* out) const
{
    PackedBitReader reader(m_Data, 0);
    for (uint32_t q = 0; q < m_NumItems; ++q)
    {
        float* c = out + size_t(q) * 4;
        const uint32_t header = reader.Read(3);
        const int dropped = static_cast<int>(header & 3);
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k)
        {
            // The components follow in index order without the dropped one, exactly as PackQuats
            // wrote them.
            if (k == dropped)
                continue;
            const uint32_t bits = PackedQuatComponentBits(k, dropped);
            const double half = double((1u << bits) - 1) * 0.5;
            c[k] = static_cast<float>(reader.Read(bits) / half - 1.0);
            sum += c[k] * c[k];
        }
        const float rebuilt = std::sqrt(1.0f - sum);
        c[dropped] = (header & 4) != 0 ? -rebuilt : rebuilt;
    }
}
