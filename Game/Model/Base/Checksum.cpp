/*
 * Computes the checksum from tables built at compile time, eight bytes per step and then the rest
 * one by one. Table 0 carries a byte through one step, and each further table through one more.
 */
#include "Game/Model/Base/Checksum.h"

#include <array>
#include <bit>
#include <cstring>

namespace Game
{
namespace
{
// Eight tables, so that eight bytes are folded in per step (a save runs to megabytes).
using Crc32Tables = std::array<std::array<uint32_t, 256>, 8>;

constexpr Crc32Tables MakeCrc32Tables()
{
    Crc32Tables tables{};
    for (uint32_t byte = 0; byte < 256; ++byte)
    {
        uint32_t value = byte;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1u) != 0 ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        tables[0][byte] = value;
    }
    for (uint32_t byte = 0; byte < 256; ++byte)
    {
        // Takes the entry of the table before through one more zero byte.
        for (size_t slice = 1; slice < tables.size(); ++slice)
            tables[slice][byte] = (tables[slice - 1][byte] >> 8) ^ tables[0][tables[slice - 1][byte] & 0xFFu];
    }
    return tables;
}

constexpr Crc32Tables kCrc32Tables = MakeCrc32Tables();
// The eight-byte step reads its words in the machine's order.
static_assert(std::endian::native == std::endian::little);
} // namespace

uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t previous)
{
    // This inversion undoes the one at the return, so a later piece continues exactly where the
    // last call stopped. A previous value of 0 starts from all ones.
    uint32_t crc = ~previous;
    const uint8_t* data = bytes.data();
    size_t left = bytes.size();
    const auto& t = kCrc32Tables;
    while (left >= 8)
    {
        uint32_t low;
        uint32_t high;
        std::memcpy(&low, data, 4);
        std::memcpy(&high, data + 4, 4);
        // The running checksum is 32 bits wide and so meets only the first four bytes. The first
        // byte has seven more behind it and uses table 7; the last uses table 0.
        low ^= crc;
        crc = t[7][low & 0xFFu] ^ t[6][(low >> 8) & 0xFFu] ^ t[5][(low >> 16) & 0xFFu] ^ t[4][low >> 24] ^
              t[3][high & 0xFFu] ^ t[2][(high >> 8) & 0xFFu] ^ t[1][(high >> 16) & 0xFFu] ^ t[0][high >> 24];
        data += 8;
        left -= 8;
    }
    while (left-- > 0)
        crc = (crc >> 8) ^ t[0][(crc ^ *data++) & 0xFFu];
    return ~crc;
}
} // namespace Game
