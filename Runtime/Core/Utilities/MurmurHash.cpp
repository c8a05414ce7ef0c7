/*
 * Holds two independent hashes over raw bytes, one of 64 bits and one of 32. Each folds in whole
 * words first, then the leftover bytes, then scrambles the result so that late input also reaches
 * the low bits. The length goes in at the start of the first hash and at the end of the second.
 */
#include "Runtime/Core/Utilities/MurmurHash.h"

#include <cstring>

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
        uint64_t word;
        // Copying the word out allows data at any alignment, where a direct 8-byte read would not.
        std::memcpy(&word, bytes + 8 * i, sizeof(word)); // little-endian processors only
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
        // Tail bytes land where a little-endian read would put them: with three bytes, tail[2]
        // goes to bits 16 to 23 and tail[0] to bits 0 to 7.
        for (int b = tailLength - 1; b >= 0; --b)
            hash ^= static_cast<uint64_t>(tail[b]) << (8 * b);
        hash *= kMultiplier;
    }

    hash ^= hash >> kShift;
    hash *= kMultiplier;
    hash ^= hash >> kShift;
    return hash;
}

namespace
{
constexpr uint32_t kMurmur2Multiplier = 0x5bd1e995u;

inline void Murmur2Mix(uint32_t& hash, uint32_t word)
{
    word *= kMurmur2Multiplier;
    word ^= word >> 24;
    word *= kMurmur2Multiplier;
    hash *= kMurmur2Multiplier;
    hash ^= word;
}
} // namespace

uint32_t MurmurHash2A(const void* data, uint32_t length, uint32_t seed)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint32_t hash = seed;
    uint32_t remaining = length;
    for (; remaining >= 4; remaining -= 4, bytes += 4)
    {
        uint32_t word;
        std::memcpy(&word, bytes, sizeof(word)); // little-endian processors only
        Murmur2Mix(hash, word);
    }

    uint32_t tail = 0;
    // Each case falls through to add the lower bytes, so 01 02 03 becomes 0x030201.
    switch (remaining)
    {
    case 3:
        tail ^= static_cast<uint32_t>(bytes[2]) << 16;
        [[fallthrough]];
    case 2:
        tail ^= static_cast<uint32_t>(bytes[1]) << 8;
        [[fallthrough]];
    case 1:
        tail ^= bytes[0];
        break;
    default:
        break;
    }
    // Runs even when no bytes are left: a zero word still multiplies the hash, so skipping it
    // would change the results for lengths divisible by 4.
    Murmur2Mix(hash, tail);
    Murmur2Mix(hash, length);

    hash ^= hash >> 13;
    hash *= kMurmur2Multiplier;
    hash ^= hash >> 15;
    return hash;
}
