#pragma once

#include <cstddef>
#include <cstdint>

// The standard CRC-32 (polynomial 0xEDB88320 reflected, initial value all ones, final
// complement): the checksum of zlib and IEEE 802.3.
uint32_t CRC32Update(uint32_t crc, const void* data, size_t size);
inline uint32_t CRC32(const void* data, size_t size)
{
    return CRC32Update(0, data, size);
}
// Over the text's bytes up to its terminating zero; 0 for null.
uint32_t CRC32OfText(const char* text);
