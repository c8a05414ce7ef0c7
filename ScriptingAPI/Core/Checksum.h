#pragma once

// The engine's checksums for the game's own files.

#include <cstddef>
#include <cstdint>

namespace VantoEngine
{
struct Checksum
{
    // The standard CRC-32 (zlib's) of size bytes at data, continued from crc (0 to start).
    static uint32_t CRC32Update(uint32_t crc, const void* data, size_t size);
};
} // namespace VantoEngine
