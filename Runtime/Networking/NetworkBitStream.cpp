#include "Runtime/Networking/NetworkBitStream.h"

#include <cstring>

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

void NetworkBitStream::WriteByte(uint8_t byte, uint32_t bits)
{
    Own();
    for (int bit = static_cast<int>(bits) - 1; bit >= 0; --bit)
    {
        const uint32_t at = m_BitCount++;
        if (at % 8 == 0)
            m_Owned.push_back(0);
        if ((byte >> bit) & 1)
            m_Owned[at / 8] |= static_cast<uint8_t>(0x80u >> (at % 8));
    }
}

uint8_t NetworkBitStream::ReadByteUnchecked(uint32_t bits)
{
    const uint8_t* data = GetData();
    uint8_t value = 0;
    for (uint32_t i = 0; i < bits; ++i, ++m_ReadBit)
        value = static_cast<uint8_t>((value << 1) | ((data[m_ReadBit / 8] >> (7 - m_ReadBit % 8)) & 1));
    return value;
}

void NetworkBitStream::WriteBit(bool value)
{
    WriteByte(value ? 1 : 0, 1);
}

void NetworkBitStream::WriteBits(const uint8_t* data, uint32_t bitCount)
{
    for (uint32_t i = 0; bitCount > 0; ++i)
    {
        const uint32_t bits = bitCount >= 8 ? 8 : bitCount;
        WriteByte(static_cast<uint8_t>(data[i] >> (8 - bits)), bits);
        bitCount -= bits;
    }
}

void NetworkBitStream::WriteRightAligned(uint32_t value, uint32_t bitCount)
{
    uint32_t byte = 0;
    for (; bitCount >= 8; bitCount -= 8, ++byte)
        WriteByte(static_cast<uint8_t>(value >> (8 * byte)), 8);
    if (bitCount > 0)
        WriteByte(static_cast<uint8_t>(value >> (8 * byte)), bitCount);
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
    for (uint32_t bit = other.m_ReadBit; bit < other.m_BitCount; ++bit)
        WriteBit(((data[bit / 8] >> (7 - bit % 8)) & 1) != 0);
}

bool NetworkBitStream::ReadBit(bool& value)
{
    if (GetNumberOfUnreadBits() < 1)
        return false;
    value = ReadByteUnchecked(1) != 0;
    return true;
}

bool NetworkBitStream::ReadBits(uint8_t* data, uint32_t bitCount)
{
    if (GetNumberOfUnreadBits() < bitCount)
        return false;
    for (uint32_t i = 0; bitCount > 0; ++i)
    {
        const uint32_t bits = bitCount >= 8 ? 8 : bitCount;
        data[i] = static_cast<uint8_t>(ReadByteUnchecked(bits) << (8 - bits));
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
        result |= static_cast<uint32_t>(ReadByteUnchecked(8)) << (8 * byte);
    if (bitCount > 0)
        result |= static_cast<uint32_t>(ReadByteUnchecked(bitCount)) << (8 * byte);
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
