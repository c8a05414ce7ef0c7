/*
 * Hashes a byte range to 128 bits, with two routes chosen by length. Short inputs run through four
 * 64-bit words, 32 bytes a round, and a tail switch; longer ones run through twelve words, 96
 * bytes a block, and a padded last block. Both start from the caller's two seed words plus a
 * constant and write two state words back over the seeds. The order of operations and the rotation
 * counts define the result, so reordering even one step gives other hashes.
 */
#include "Runtime/Core/Utilities/SpookyHash.h"

#include <cstring>

namespace
{
constexpr size_t kStateWords = 12;
constexpr size_t kBlockBytes = kStateWords * 8; // 96
constexpr size_t kShortLimit = 2 * kBlockBytes; // 192
constexpr uint64_t kConstant = 0xdeadbeefdeadbeefull;

inline uint64_t Rotate(uint64_t x, int k)
{
    // k must lie in 1..63, since a shift by 64 is undefined; the counts used here run from 5 to
    // 63.
    return (x << k) | (x >> (64 - k));
}

// Unaligned little-endian loads; the engine only runs on little-endian processors.
inline uint64_t Load64(const uint8_t* p)
{
    // Copying instead of casting the pointer lets p have any alignment.
    uint64_t value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

inline uint32_t Load32(const uint8_t* p)
{
    uint32_t value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

// The words start out uninitialized; Hash128 sets all twelve before the first Mix.
struct LongState
{
    uint64_t h[kStateWords];
};

// clang-format off
inline void Mix(const uint8_t* block, LongState& s)
{
    // Row i adds input word i and then stirs its neighbours, with indices wrapping at 12. Each row
    // reads words the rows before it have changed, so the rows can't be swapped or run in
    // parallel.
    uint64_t* h = s.h;
    uint64_t data[kStateWords];
    std::memcpy(data, block, sizeof(data));
    h[0] += data[0];   h[2] ^= h[10]; h[11] ^= h[0];  h[0] = Rotate(h[0], 11);   h[11] += h[1];
    h[1] += data[1];   h[3] ^= h[11]; h[0] ^= h[1];   h[1] = Rotate(h[1], 32);   h[0] += h[2];
    h[2] += data[2];   h[4] ^= h[0];  h[1] ^= h[2];   h[2] = Rotate(h[2], 43);   h[1] += h[3];
    h[3] += data[3];   h[5] ^= h[1];  h[2] ^= h[3];   h[3] = Rotate(h[3], 31);   h[2] += h[4];
    h[4] += data[4];   h[6] ^= h[2];  h[3] ^= h[4];   h[4] = Rotate(h[4], 17);   h[3] += h[5];
    h[5] += data[5];   h[7] ^= h[3];  h[4] ^= h[5];   h[5] = Rotate(h[5], 28);   h[4] += h[6];
    h[6] += data[6];   h[8] ^= h[4];  h[5] ^= h[6];   h[6] = Rotate(h[6], 39);   h[5] += h[7];
    h[7] += data[7];   h[9] ^= h[5];  h[6] ^= h[7];   h[7] = Rotate(h[7], 57);   h[6] += h[8];
    h[8] += data[8];   h[10] ^= h[6]; h[7] ^= h[8];   h[8] = Rotate(h[8], 55);   h[7] += h[9];
    h[9] += data[9];   h[11] ^= h[7]; h[8] ^= h[9];   h[9] = Rotate(h[9], 54);   h[8] += h[10];
    h[10] += data[10]; h[0] ^= h[8];  h[9] ^= h[10];  h[10] = Rotate(h[10], 22); h[9] += h[11];
    h[11] += data[11]; h[1] ^= h[9];  h[10] ^= h[11]; h[11] = Rotate(h[11], 46); h[10] += h[0];
}
// clang-format on

// clang-format off
inline void EndPartial(LongState& s)
{
    // The same wrapping pattern as Mix but without input.
    uint64_t* h = s.h;
    h[11] += h[1];  h[2] ^= h[11];  h[1] = Rotate(h[1], 44);
    h[0] += h[2];   h[3] ^= h[0];   h[2] = Rotate(h[2], 15);
    h[1] += h[3];   h[4] ^= h[1];   h[3] = Rotate(h[3], 34);
    h[2] += h[4];   h[5] ^= h[2];   h[4] = Rotate(h[4], 21);
    h[3] += h[5];   h[6] ^= h[3];   h[5] = Rotate(h[5], 38);
    h[4] += h[6];   h[7] ^= h[4];   h[6] = Rotate(h[6], 33);
    h[5] += h[7];   h[8] ^= h[5];   h[7] = Rotate(h[7], 10);
    h[6] += h[8];   h[9] ^= h[6];   h[8] = Rotate(h[8], 13);
    h[7] += h[9];   h[10] ^= h[7];  h[9] = Rotate(h[9], 38);
    h[8] += h[10];  h[11] ^= h[8];  h[10] = Rotate(h[10], 53);
    h[9] += h[11];  h[0] ^= h[9];   h[11] = Rotate(h[11], 42);
    h[10] += h[0];  h[1] ^= h[10];  h[0] = Rotate(h[0], 54);
}
// clang-format on

inline void End(const uint8_t* block, LongState& s)
{
    // The last block is added to the state in one go, and three rounds then spread it to the words
    // that are returned.
    for (size_t i = 0; i < kStateWords; ++i)
        s.h[i] += Load64(block + 8 * i);
    EndPartial(s);
    EndPartial(s);
    EndPartial(s);
}

// clang-format off
inline void ShortMix(uint64_t& h0, uint64_t& h1, uint64_t& h2, uint64_t& h3)
{
    // Twelve steps go three times round the four words, each step feeding one word into two
    // others.
    h2 = Rotate(h2, 50); h2 += h3; h0 ^= h2;
    h3 = Rotate(h3, 52); h3 += h0; h1 ^= h3;
    h0 = Rotate(h0, 30); h0 += h1; h2 ^= h0;
    h1 = Rotate(h1, 41); h1 += h2; h3 ^= h1;
    h2 = Rotate(h2, 54); h2 += h3; h0 ^= h2;
    h3 = Rotate(h3, 48); h3 += h0; h1 ^= h3;
    h0 = Rotate(h0, 38); h0 += h1; h2 ^= h0;
    h1 = Rotate(h1, 37); h1 += h2; h3 ^= h1;
    h2 = Rotate(h2, 62); h2 += h3; h0 ^= h2;
    h3 = Rotate(h3, 34); h3 += h0; h1 ^= h3;
    h0 = Rotate(h0, 5);  h0 += h1; h2 ^= h0;
    h1 = Rotate(h1, 36); h1 += h2; h3 ^= h1;
}
// clang-format on

// clang-format off
inline void ShortEnd(uint64_t& h0, uint64_t& h1, uint64_t& h2, uint64_t& h3)
{
    // Eleven steps, so the last two finish h0 and h1, the words that Short returns.
    h3 ^= h2; h2 = Rotate(h2, 15); h3 += h2;
    h0 ^= h3; h3 = Rotate(h3, 52); h0 += h3;
    h1 ^= h0; h0 = Rotate(h0, 26); h1 += h0;
    h2 ^= h1; h1 = Rotate(h1, 51); h2 += h1;
    h3 ^= h2; h2 = Rotate(h2, 28); h3 += h2;
    h0 ^= h3; h3 = Rotate(h3, 9);  h0 += h3;
    h1 ^= h0; h0 = Rotate(h0, 47); h1 += h0;
    h2 ^= h1; h1 = Rotate(h1, 54); h2 += h1;
    h3 ^= h2; h2 = Rotate(h2, 32); h3 += h2;
    h0 ^= h3; h3 = Rotate(h3, 25); h0 += h3;
    h1 ^= h0; h0 = Rotate(h0, 63); h1 += h0;
}
// clang-format on
} // namespace

void SpookyHash::Short(const void* data, size_t length, uint64_t* hash1, uint64_t* hash2)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    size_t remainder = length % 32;
    uint64_t a = *hash1;
    uint64_t b = *hash2;
    uint64_t c = kConstant;
    uint64_t d = kConstant;

    if (length > 15)
    {
        // For 16 to 31 bytes this end equals p, so the loop is skipped and the half round below
        // takes the first 16.
        const uint8_t* end = p + (length / 32) * 32;
        for (; p < end; p += 32)
        {
            c += Load64(p);
            d += Load64(p + 8);
            ShortMix(a, b, c, d);
            a += Load64(p + 16);
            b += Load64(p + 24);
        }
        // At most 15 bytes are left after this: 63 bytes make one full round, this half round and
        // a tail of 15.
        if (remainder >= 16)
        {
            c += Load64(p);
            d += Load64(p + 8);
            ShortMix(a, b, c, d);
            p += 16;
            remainder -= 16;
        }
    }

    // The last 0 to 15 bytes, and the length in the top byte.
    d += static_cast<uint64_t>(length) << 56;
    // Tail bytes 0 to 7 go into c and bytes 8 to 14 into d, each at its little-endian place. That
    // leaves the top byte of d to the length, of which only the low 8 bits survive the shift: 1000
    // counts as 232.
    switch (remainder)
    {
    case 15:
        d += static_cast<uint64_t>(p[14]) << 48;
        [[fallthrough]];
    case 14:
        d += static_cast<uint64_t>(p[13]) << 40;
        [[fallthrough]];
    case 13:
        d += static_cast<uint64_t>(p[12]) << 32;
        [[fallthrough]];
    case 12:
        d += Load32(p + 8);
        c += Load64(p);
        break;
    case 11:
        d += static_cast<uint64_t>(p[10]) << 16;
        [[fallthrough]];
    case 10:
        d += static_cast<uint64_t>(p[9]) << 8;
        [[fallthrough]];
    case 9:
        d += static_cast<uint64_t>(p[8]);
        [[fallthrough]];
    case 8:
        c += Load64(p);
        break;
    case 7:
        c += static_cast<uint64_t>(p[6]) << 48;
        [[fallthrough]];
    case 6:
        c += static_cast<uint64_t>(p[5]) << 40;
        [[fallthrough]];
    case 5:
        c += static_cast<uint64_t>(p[4]) << 32;
        [[fallthrough]];
    case 4:
        c += Load32(p);
        break;
    case 3:
        c += static_cast<uint64_t>(p[2]) << 16;
        [[fallthrough]];
    case 2:
        c += static_cast<uint64_t>(p[1]) << 8;
        [[fallthrough]];
    case 1:
        c += static_cast<uint64_t>(p[0]);
        break;
    case 0:
        // No tail bytes remain, as with length 0 or 32, so the constant takes their place.
        c += kConstant;
        d += kConstant;
        break;
    }
    ShortEnd(a, b, c, d);
    *hash1 = a;
    *hash2 = b;
}

void SpookyHash::Hash128(const void* data, size_t length, uint64_t* hash1, uint64_t* hash2)
{
    if (length < kShortLimit)
    {
        Short(data, length, hash1, hash2);
        return;
    }

    LongState s;
    // Seeds and constant repeat every three words, so each seed enters four of the twelve.
    s.h[0] = s.h[3] = s.h[6] = s.h[9] = *hash1;
    s.h[1] = s.h[4] = s.h[7] = s.h[10] = *hash2;
    s.h[2] = s.h[5] = s.h[8] = s.h[11] = kConstant;

    const uint8_t* p = static_cast<const uint8_t*>(data);
    const size_t wholeBytes = (length / kBlockBytes) * kBlockBytes;
    const uint8_t* end = p + wholeBytes;
    for (; p < end; p += kBlockBytes)
        Mix(p, s);

    // The final partial block, zero-padded, with its length in the last byte.
    const size_t remainder = length - wholeBytes;
    // The remainder is at most 95, so the last byte is free for it. A length of 200 mixes two
    // blocks and leaves 8 bytes, with 8 in last[95]; a length of 192 leaves a block of zeros that
    // still goes through End.
    uint8_t last[kBlockBytes] = {};
    std::memcpy(last, end, remainder);
    last[kBlockBytes - 1] = static_cast<uint8_t>(remainder);
    End(last, s);

    *hash1 = s.h[0];
    *hash2 = s.h[1];
}
