#include "Runtime/Core/Utilities/MurmurHash.h"

uint64_t MurmurHash64A(const void* data, int length, uint64_t seed)
{
    constexpr uint64_t kMultiplier = 0xc6a4a7935bd1e995ull;
    constexpr int kShift = 47;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    const uint64_t byteCount = static_cast<uint64_t>(static_cast<int64_t>(length));

    uint64_t hash = seed ^ (byteCount * kMultiplier);
    const int wordCount = length / 8;
    for (int i = 0; i < wordCount; ++i)
    {
        uint64_t word = 0;
        for (int b = 0; b < 8; ++b)
            word |= static_cast<uint64_t>(bytes[8 * i + b]) << (8 * b);
        word *= kMultiplier;
        word ^= word >> kShift;
        word *= kMultiplier;
        hash ^= word;
        hash *= kMultiplier;
    }

    const uint8_t* tail = bytes + 8 * wordCount;
    const int tailLength = length & 7;
    if (tailLength != 0)
    {
        for (int b = tailLength - 1; b >= 0; --b)
            hash ^= static_cast<uint64_t>(tail[b]) << (8 * b);
        hash *= kMultiplier;
    }

    hash ^= hash >> kShift;
    hash *= kMultiplier;
    hash ^= hash >> kShift;
    return hash;
}
