#include "Runtime/Core/Strings/UUID.h"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>

#include "Runtime/Core/Assert.h"

namespace
{
constexpr char kUUIDHexDigits[] = "0123456789abcdef";
}

void CreateUUID(uint8_t (&out)[kUUIDByteCount])
{
    size_t filled = 0;
    while (filled < kUUIDByteCount)
    {
        const ssize_t got = getrandom(out + filled, kUUIDByteCount - filled, 0);
        if (got < 0)
        {
            // Only a signal can interrupt a request this small once the pool is ready.
            VANTO_ASSERT(errno == EINTR);
            continue;
        }
        filled += static_cast<size_t>(got);
    }
    out[6] = static_cast<uint8_t>((out[6] & 0x0f) | 0x40);
    out[8] = static_cast<uint8_t>((out[8] & 0x3f) | 0x80);
}

void UUIDToHexChars(const uint8_t (&uuid)[kUUIDByteCount], char (&out)[2 * kUUIDByteCount])
{
    // Byte by byte, low nibble first: the little-endian word order without a word load.
    for (int i = 0; i < kUUIDByteCount; ++i)
    {
        out[2 * i] = kUUIDHexDigits[uuid[i] & 0xf];
        out[2 * i + 1] = kUUIDHexDigits[uuid[i] >> 4];
    }
}

EngineString UUIDToString(const uint8_t (&uuid)[kUUIDByteCount])
{
    char digits[2 * kUUIDByteCount];
    UUIDToHexChars(uuid, digits);
    return EngineString(digits, sizeof(digits));
}
