#pragma once

#include <cstddef>
#include <cstdint>

// The standard CRC-32 (polynomial 0xEDB88320 reflected, initial value all ones, final
// complement): the checksum of zlib and IEEE 802.3. Long inputs are folded 16 bytes at a time
// with the processor's carry-less multiply where it has one (checked once, at run time); the rest
// goes through tables.
uint32_t CRC32Update(uint32_t crc, const void* data, size_t size);
inline uint32_t CRC32(const void* data, size_t size)
{
    return CRC32Update(0, data, size);
}
// Over the text's bytes up to its terminating zero; 0 for null.
uint32_t CRC32OfText(const char* text);

// The tables alone, the road CRC32Update takes where the processor cannot fold (then
// CRC32FoldingAvailable is false), for the tests and benchmarks that compare the two roads.
uint32_t CRC32UpdateByTable(uint32_t crc, const void* data, size_t size);
bool CRC32FoldingAvailable();
