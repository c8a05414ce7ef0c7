#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/MurmurHash.h"

namespace
{
// Reference values of the published algorithm; the lengths cover no word, a tail only, a
// word only, and a word with every tail length that matters.
TEST(MurmurHash64A, MatchesReferenceValues)
{
    struct Case
    {
        std::string data;
        uint64_t seed;
        uint64_t hash;
    };
    const Case cases[] = {
        {"", 0, 0x0},
        {"", 0xdeadbeef186726feull, 0xe2ef2636501701d7ull},
        {"a", 0, 0x071717d2d36b6b11ull},
        {"hello", 0, 0x1e68d17c457bf117ull},
        {"1234567", 1, 0xa53c8f05908f0328ull},
        {"12345678", 1, 0x890060166fadafa0ull},
        {"123456789", 1, 0x1c8ac7c7d0fc5cf9ull},
        {std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b", 12), 0xdeadbeef186726feull,
         0xb751efecce2703a6ull},
        {std::string("\xff\xff\xff\xff\x02\x00\x00\x00\x03\x00\x00\x00", 12), 0xdeadbeef186726feull,
         0x5fd7993f4f8800afull},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.data.size());
        EXPECT_EQ(MurmurHash64A(c.data.data(), static_cast<int>(c.data.size()), c.seed), c.hash);
    }
}

TEST(MurmurHash64A, ReadsUnalignedData)
{
    alignas(8) char buffer[32] = {};
    const std::string text = "unaligned words";
    for (size_t offset = 0; offset < 8; ++offset)
    {
        std::copy(text.begin(), text.end(), buffer + offset);
        EXPECT_EQ(MurmurHash64A(buffer + offset, static_cast<int>(text.size()), 7),
                  MurmurHash64A(text.data(), static_cast<int>(text.size()), 7));
    }
}
// The published verification procedure of the reference test suite: hash the keys {},
// {0}, {0, 1}, ... {0..254} with the seed 256 - length, then hash the 256 results laid end
// to end with seed 0; the first four bytes of that hash, little-endian, are the value.
template <size_t HashBytes, class HashFunction> uint32_t VerificationValue(HashFunction hash)
{
    uint8_t key[256] = {};
    std::vector<uint8_t> hashes(HashBytes * 256);
    for (int i = 0; i < 256; ++i)
    {
        key[i] = static_cast<uint8_t>(i);
        hash(key, i, static_cast<uint32_t>(256 - i), &hashes[HashBytes * i]);
    }
    uint8_t final[HashBytes];
    hash(hashes.data(), static_cast<int>(hashes.size()), 0u, final);
    return static_cast<uint32_t>(final[0]) | static_cast<uint32_t>(final[1]) << 8 |
           static_cast<uint32_t>(final[2]) << 16 | static_cast<uint32_t>(final[3]) << 24;
}

TEST(MurmurHash64A, MatchesThePublishedVerificationValue)
{
    const uint32_t value = VerificationValue<8>(
        [](const void* data, int length, uint32_t seed, void* out)
        {
            const uint64_t hash = MurmurHash64A(data, length, seed);
            std::memcpy(out, &hash, sizeof(hash));
        });
    EXPECT_EQ(value, 0x1F0D3804u);
}

TEST(MurmurHash2A, MatchesThePublishedVerificationValue)
{
    const uint32_t value = VerificationValue<4>(
        [](const void* data, int length, uint32_t seed, void* out)
        {
            const uint32_t hash = MurmurHash2A(data, static_cast<uint32_t>(length), seed);
            std::memcpy(out, &hash, sizeof(hash));
        });
    EXPECT_EQ(value, 0x7FBD4396u);
}

// An empty input still mixes the zero tail word and the zero length into the seed.
uint32_t FinalisedEmptyMurmur2A(uint32_t seed)
{
    constexpr uint32_t m = 0x5bd1e995u;
    uint32_t h = seed;
    for (int word = 0; word < 2; ++word)
    {
        uint32_t k = 0;
        k *= m;
        k ^= k >> 24;
        k *= m;
        h *= m;
        h ^= k;
    }
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}

TEST(MurmurHash2A, MatchesReferenceValuesForTheEngineSeeds)
{
    struct Case
    {
        std::string data;
        uint32_t seed;
        uint32_t hash;
    };
    // The seeds of the method-name cache, its 16-byte keys and the shader property sheets.
    const Case cases[] = {
        {"", 0xD00DD00Du, FinalisedEmptyMurmur2A(0xD00DD00Du)},
        {"", 0x9747B28Cu, FinalisedEmptyMurmur2A(0x9747B28Cu)},
        {"", 0, 0},
        {std::string("Update", 6), 0xD00DD00Du, 0x63c86ac2u},
        {std::string("OnCollisionEnter", 16), 0xD00DD00Du, 0x4253c54au},
        {std::string("\x01\x00\x00\x00\x02\x00\x00\x00\x03\x00\x00\x00\x04\x00\x00\x00", 16), 0x1A21CAC4u, 0xefd73902u},
        {std::string("_MainTex", 8), 0x9747B28Cu, 0x0e1c2573u},
        {std::string("abc", 3), 0x9747B28Cu, 0x4e0e2aa7u},
        {std::string("ab", 2), 0x00000001u, 0x4a6470b5u},
        {std::string("a", 1), 0x00000001u, 0xf8d9ec9fu},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(MurmurHash2A(c.data.data(), static_cast<uint32_t>(c.data.size()), c.seed), c.hash);
    }
}

TEST(MurmurHash2A, ReadsUnalignedData)
{
    alignas(8) char buffer[32] = {};
    const std::string text = "unaligned words";
    for (size_t offset = 0; offset < 8; ++offset)
    {
        std::copy(text.begin(), text.end(), buffer + offset);
        EXPECT_EQ(MurmurHash2A(buffer + offset, static_cast<uint32_t>(text.size()), 7),
                  MurmurHash2A(text.data(), static_cast<uint32_t>(text.size()), 7));
    }
}
} // namespace
