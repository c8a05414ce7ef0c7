/*
 * Splits integers into bytes and joins them again by shifting, so the result doesn't depend on the
 * host's own byte order; callers guarantee that the buffer holds the requested count.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Integers on the wire travel most significant byte first.
namespace netkit
{
inline void AppendBigEndian(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
    // Two bytes of 0x1234 shift by 8, then by 0.
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

inline uint64_t ReadBigEndian(const uint8_t* data, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | data[i];
    return value;
}

inline void WriteBigEndian(uint8_t* data, uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        data[i] = static_cast<uint8_t>(value);
}
} // namespace netkit
