/*
 * Packs values of varying bit length into bytes and takes them out again, both by way of a 64-bit
 * window. Writes end in WriteField, which appends at m_BitCount. Reads end in ReadFieldUnchecked,
 * which advances m_ReadBit and checks no length, so its callers compare with the unread bits
 * first. Own runs ahead of a write to replace borrowed bytes by a copy. Bits after the end of the
 * last owned byte stay zero, because WriteField merges with OR.
 */
#include "Runtime/Networking/NetworkBitStream.h"

#include <cstring>

// Null data gives an empty stream whatever the count says, so a read fails instead of following
// the pointer.
NetworkBitStream::NetworkBitStream(const uint8_t* data, uint32_t bitCount)
    : m_Borrowed(data), m_BitCount(data != nullptr ? bitCount : 0)
{
}

void NetworkBitStream::Reset()
{
    m_Owned.clear();
    m_Borrowed = nullptr;
    m_BitCount = 0;
    m_ReadBit = 0;
}

// A stream over borrowed bytes that is written to copies them first.
void NetworkBitStream::Own()
{
    if (m_Borrowed == nullptr)
        return;
    m_Owned.assign(m_Borrowed, m_Borrowed + GetNumberOfBytesUsed());
    m_Borrowed = nullptr;
    if (m_BitCount % 8 != 0) // bits past the end are written into, not kept
        m_Owned.back() &= static_cast<uint8_t>(0xFF00u >> (m_BitCount % 8));
}

// A field spans at most five bytes from the byte holding its first bit: it is placed in a 64-bit window
// over them, most significant byte first, and merged in.
void NetworkBitStream::WriteField(uint32_t value, uint32_t bits)
{
    if (bits == 0)
        return;
    Own();
    // With 6 bits written, the 4-bit value 1011 gets offset 6 and spans two bytes: its first two
    // bits end byte 0 (OR 0x02), the other two begin byte 1 (0xC0).
    const uint32_t offset = m_BitCount % 8;
    const size_t first = m_BitCount / 8;
    const size_t needed = (static_cast<size_t>(m_BitCount) + bits + 7) / 8;
    if (m_Owned.size() < needed)
        m_Owned.resize(needed, 0);
    // Shifting 1u by 32 would be undefined, so a full-width value skips the mask.
    const uint64_t field = bits == 32 ? value : (value & ((1u << bits) - 1));
    const uint64_t window = field << (64 - bits - offset);
    const uint32_t span = (offset + bits + 7) / 8;
    for (uint32_t i = 0; i < span; ++i)
        m_Owned[first + i] |= static_cast<uint8_t>(window >> (56 - 8 * i));
    m_BitCount += bits;
}

uint32_t NetworkBitStream::ReadFieldUnchecked(uint32_t bits)
{
    if (bits == 0)
        return 0;
    const uint8_t* data = GetData();
    const uint32_t offset = m_ReadBit % 8;
    const size_t first = m_ReadBit / 8;
    const uint32_t span = (offset + bits + 7) / 8;
    uint64_t window = 0;
    for (uint32_t i = 0; i < span; ++i)
        window |= static_cast<uint64_t>(data[first + i]) << (56 - 8 * i);
    m_ReadBit += bits;
    // The left shift drops bits read earlier, the right shift aligns the field: 0x02 0xC0 at
    // offset 6 give 1011 for 4 bits. A width of 0 would shift by 64, hence the early return.
    const uint64_t field = (window << offset) >> (64 - bits);
    return static_cast<uint32_t>(field);
}

void NetworkBitStream::WriteBit(bool value)
{
    WriteField(value ? 1 : 0, 1);
}

void NetworkBitStream::WriteBits(const uint8_t* data, uint32_t bitCount)
{
    for (uint32_t i = 0; bitCount > 0; ++i)
    {
        const uint32_t bits = bitCount >= 8 ? 8 : bitCount;
        // A last partial byte gives its top bits: for 11 bits, data[1] >> 5 leaves the three to
        // send.
        WriteField(static_cast<uint8_t>(data[i] >> (8 - bits)), bits);
        bitCount -= bits;
    }
}

void NetworkBitStream::WriteRightAligned(uint32_t value, uint32_t bitCount)
{
    // 0x5A3 in 11 bits goes out as the byte 0xA3, then the three bits 101.
    uint32_t byte = 0;
    for (; bitCount >= 8; bitCount -= 8, ++byte)
        WriteField(static_cast<uint8_t>(value >> (8 * byte)), 8);
    if (bitCount > 0)
        WriteField(static_cast<uint8_t>(value >> (8 * byte)), bitCount);
}

void NetworkBitStream::WriteFloat(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    WriteUInt32(bits);
}

void NetworkBitStream::WriteString(const std::string& text)
{
    const size_t length = text.size() < kMaxStringBytes - 1 ? text.size() : kMaxStringBytes - 1;
    WriteUInt16(static_cast<uint16_t>(length));
    WriteBytes(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(length));
}

void NetworkBitStream::WriteStream(const NetworkBitStream& other)
{
    const uint8_t* data = other.GetData();
    // Copied bit by bit, as the two streams may stand at different offsets within a byte. The
    // other stream's read position does not move.
    for (uint32_t bit = other.m_ReadBit; bit < other.m_BitCount; ++bit)
        WriteBit(((data[bit / 8] >> (7 - bit % 8)) & 1) != 0);
}

bool NetworkBitStream::ReadBit(bool& value)
{
    if (GetNumberOfUnreadBits() < 1)
        return false;
    value = ReadFieldUnchecked(1) != 0;
    return true;
}

bool NetworkBitStream::ReadBits(uint8_t* data, uint32_t bitCount)
{
    // Checked once for the whole length, so a short stream leaves `data` untouched too.
    if (GetNumberOfUnreadBits() < bitCount)
        return false;
    for (uint32_t i = 0; bitCount > 0; ++i)
    {
        const uint32_t bits = bitCount >= 8 ? 8 : bitCount;
        data[i] = static_cast<uint8_t>(ReadFieldUnchecked(bits) << (8 - bits));
        bitCount -= bits;
    }
    return true;
}

bool NetworkBitStream::ReadRightAligned(uint32_t& value, uint32_t bitCount)
{
    if (GetNumberOfUnreadBits() < bitCount)
        return false;
    uint32_t result = 0;
    uint32_t byte = 0;
    for (; bitCount >= 8; bitCount -= 8, ++byte)
        result |= ReadFieldUnchecked(8) << (8 * byte);
    if (bitCount > 0)
        result |= ReadFieldUnchecked(bitCount) << (8 * byte);
    value = result;
    return true;
}

bool NetworkBitStream::ReadInt32(int32_t& value)
{
    uint32_t bits = 0;
    if (!ReadUInt32(bits))
        return false;
    value = static_cast<int32_t>(bits);
    return true;
}

bool NetworkBitStream::ReadFloat(float& value)
{
    uint32_t bits = 0;
    if (!ReadUInt32(bits))
        return false;
    std::memcpy(&value, &bits, sizeof(value));
    return true;
}

bool NetworkBitStream::ReadString(std::string& text)
{
    text.clear();
    // The count is consumed before the text is checked, so a failure rewinds to here: a count of 5
    // with 32 bits left needs 40 and fails.
    const uint32_t start = m_ReadBit;
    uint16_t length = 0;
    if (!ReadUInt16(length) || length >= kMaxStringBytes || GetNumberOfUnreadBits() < length * 8u)
    {
        m_ReadBit = start;
        return false;
    }
    text.resize(length);
    ReadBytes(reinterpret_cast<uint8_t*>(text.data()), length);
    return true;
}

bool NetworkBitStream::SkipBits(uint32_t bitCount)
{
    if (GetNumberOfUnreadBits() < bitCount)
        return false;
    m_ReadBit += bitCount;
    return true;
}
