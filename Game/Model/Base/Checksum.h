#pragma once

// The CRC-32 of saved games (the IEEE polynomial, reflected, as zip and PNG use it): any one damaged
// bit, and any run of damaged bits up to 32 long, changes it. It can be taken over a file in pieces:
// the checksum of the first piece is handed to the next call.

#include <cstdint>
#include <span>

namespace Game
{
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t previous = 0);
} // namespace Game
