#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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
} // namespace
