#include "Runtime/Core/Utilities/CRC32.h"

#include <array>
#include <cstring>

namespace
{
constexpr std::array<uint32_t, 256> MakeTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1u) != 0 ? 0xEDB88320u ^ (value >> 1) : value >> 1;
        table[i] = value;
    }
    return table;
}

// Built once, before the program starts.
constexpr std::array<uint32_t, 256> kTable = MakeTable();
} // namespace

uint32_t CRC32Update(uint32_t crc, const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = kTable[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

uint32_t CRC32OfText(const char* text)
{
    return text != nullptr ? CRC32(text, std::strlen(text)) : 0;
}
