/*
 * Turns values into a growing byte buffer and back. Floats travel as the bits of an integer, so
 * both directions fix the byte order in the integer methods alone. Fixed-size reads go through
 * Take, which checks the bytes left, copies and advances; ReadText uses it for the count and then
 * steps over the text itself. Values must be read in the order they were written, since nothing in
 * the bytes tells their type.
 */
#include "Game/Model/Base/BinaryStream.h"

#include <algorithm>

#include <cmath>
#include <cstring>
#include <string>

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// A 7-bit count of at most five groups (a 32-bit count).
constexpr int kBinaryTextCountGroups = 5;
} // namespace

void BinaryWriter::WriteInt32(int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                              static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    m_Bytes.insert(m_Bytes.end(), bytes, bytes + sizeof(bytes));
}

void BinaryWriter::PatchInt32(size_t offset, int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    // The checked at() throws when a byte lies outside what is written, so a patch cannot lengthen
    // the buffer.
    for (size_t i = 0; i < 4; ++i)
        m_Bytes.at(offset + i) = static_cast<uint8_t>(bits >> (8 * i));
}

void BinaryWriter::WriteFloat(float value)
{
    if (!std::isfinite(value))
    {
        ++m_NonFinite;
        value = 0.0f;
    }
    int32_t bits;
    // Copying the bits keeps the float's exact pattern; a cast would convert 1.5 to 1.
    std::memcpy(&bits, &value, sizeof(bits));
    WriteInt32(bits);
}

void BinaryWriter::WriteBool(bool value)
{
    m_Bytes.push_back(value ? 1 : 0);
}

void BinaryWriter::WriteText(const scriptrt::String* text)
{
    const std::string utf8 = scriptrt::StringToUTF8(text);
    uint32_t count = static_cast<uint32_t>(utf8.size());
    // The body runs at least once, so an empty text still writes its count as a single 0 byte.
    do
    {
        const uint8_t group = count & 0x7F;
        count >>= 7;
        m_Bytes.push_back(count != 0 ? static_cast<uint8_t>(group | 0x80) : group);
    } while (count != 0);
    m_Bytes.insert(m_Bytes.end(), utf8.begin(), utf8.end());
}

bool BinaryReader::Take(void* out, size_t count)
{
    // Comparing with the bytes left avoids a sum of position and count that could overflow. On
    // failure the output is zeroed, which lets callers ignore the result and still answer 0.
    if (m_Failed || count > Remaining())
    {
        m_Failed = true;
        std::memset(out, 0, count);
        return false;
    }
    std::memcpy(out, m_Bytes.data() + m_Position, count);
    m_Position += count;
    return true;
}

int32_t BinaryReader::ReadInt32()
{
    uint8_t bytes[4];
    Take(bytes, sizeof(bytes));
    const uint32_t bits = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                          static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return static_cast<int32_t>(bits);
}

int32_t BinaryReader::ReadCount(size_t leastBytesEach)
{
    const int32_t count = ReadInt32();
    // Division cannot overflow as count times size could: with 10 bytes left and 4 per entry the
    // limit is 2, so a count of 3 fails. The minimum of 1 keeps a size of 0 from dividing by zero.
    if (m_Failed || count < 0 || static_cast<size_t>(count) > Remaining() / std::max<size_t>(leastBytesEach, 1))
    {
        MarkFailed();
        return 0;
    }
    return count;
}

float BinaryReader::ReadFloat()
{
    const int32_t bits = ReadInt32();
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    if (std::isfinite(value))
        return value;
    MarkFailed();
    return 0.0f;
}

bool BinaryReader::ReadBool()
{
    uint8_t byte = 0;
    Take(&byte, 1);
    return byte != 0;
}

uint8_t BinaryReader::ReadByte()
{
    uint8_t byte = 0;
    Take(&byte, 1);
    return byte;
}

scriptrt::String* BinaryReader::ReadText()
{
    uint64_t count = 0;
    for (int group = 0;; ++group)
    {
        uint8_t byte = 0;
        // The group limit is tested first, so a sixth group fails without a byte being taken for
        // it.
        if (group == kBinaryTextCountGroups || !Take(&byte, 1))
        {
            m_Failed = true;
            return scriptrt::StringNew("");
        }
        // Five groups carry 35 bits, more than 32, so the count is kept in 64 bits and an
        // oversized one reaches the length check below uncut.
        count |= static_cast<uint64_t>(byte & 0x7F) << (7 * group);
        if ((byte & 0x80) == 0)
            break;
    }
    if (count > Remaining())
    {
        m_Failed = true;
        return scriptrt::StringNew("");
    }
    const char* start = reinterpret_cast<const char*>(m_Bytes.data() + m_Position);
    m_Position += static_cast<size_t>(count);
    return scriptrt::StringNewLen(start, static_cast<size_t>(count));
}
} // namespace Game
