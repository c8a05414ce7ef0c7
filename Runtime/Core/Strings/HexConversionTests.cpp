#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/Core/Strings/HexConversion.h"
#include "Runtime/Core/Strings/UUID.h"
#include "Runtime/Core/Utilities/Hash128.h"

TEST(HexConversion, BytesToHexWritesLowerCaseHighNibbleFirstWithoutTerminator)
{
    const uint8_t bytes[] = {0x00, 0x0a, 0xff, 0x7e};
    char out[9];
    std::memset(out, '#', sizeof(out));
    BytesToHex(bytes, sizeof(bytes), out);
    EXPECT_EQ(std::string(out, 8), "000aff7e");
    EXPECT_EQ(out[8], '#');
    EXPECT_EQ(BytesToHexString(bytes, sizeof(bytes)), "000aff7e");
    EXPECT_EQ(BytesToHexString(bytes, 0), "");
}

TEST(HexConversion, HexStringToBytesAcceptsBothCases)
{
    uint8_t out[2] = {};
    ASSERT_TRUE(HexStringToBytes("0aFf", 2, out));
    EXPECT_EQ(out[0], 0x0a);
    EXPECT_EQ(out[1], 0xff);
}

TEST(HexConversion, HexStringToBytesReadsOnlyTheRequestedDigits)
{
    uint8_t out[1] = {};
    ASSERT_TRUE(HexStringToBytes("12zz", 1, out));
    EXPECT_EQ(out[0], 0x12);
}

TEST(HexConversion, RoundTripThroughBytesToHex)
{
    uint8_t bytes[256];
    for (int i = 0; i < 256; ++i)
        bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    const EngineString text = BytesToHexString(bytes, sizeof(bytes));
    uint8_t back[256] = {};
    ASSERT_TRUE(HexStringToBytes(text, sizeof(back), back));
    EXPECT_EQ(std::memcmp(bytes, back, sizeof(bytes)), 0);
}

TEST(HexConversion, HexStringToBytesFailsOnShortTextWithoutReadingPastIt)
{
    struct Case
    {
        const char* text;
        size_t byteCount;
        int bytesWritten;
    };
    const Case cases[] = {
        {"", 1, 0},
        {"a", 1, 0},
        {"abc", 2, 1},
        {"0102030405060708090a0b0c0d0e0f", 16, 15},
    };
    for (const Case& c : cases)
    {
        // A heap copy of exactly the text, without a terminator, so that the address
        // sanitizer catches any read past it.
        const std::vector<char> exact(c.text, c.text + std::strlen(c.text));
        uint8_t out[16];
        std::memset(out, 0xcc, sizeof(out));
        EXPECT_FALSE(HexStringToBytes(std::string_view(exact.data(), exact.size()), c.byteCount, out)) << c.text;
        for (int i = c.bytesWritten; i < 16; ++i)
            EXPECT_EQ(out[i], 0xcc) << c.text << " byte " << i;
    }
}

TEST(HexConversion, HexStringToBytesMapsEveryCharacterToANibbleWithoutValidation)
{
    // Digits give their value, other characters up to 'Z' their code minus 55, the rest their code
    // minus 87; the byte keeps the low 8 bits of (high << 4) | low.
    const struct
    {
        const char* text;
        uint8_t expected;
    } cases[] = {
        {"0g", 0x10},
        {"g0", 0x00},
        {"0 ", 0xe9},
        {"-1", 0x61},
        {"0x", 0x21},
        {"G0", 0x00},
        {"0:", 0x03},
        {"@0", 0x90},
        {"`0", 0x90},
        {"zz", 0x33},
        {"\xff"
         "0",
         0x80},
        {"9A", 0x9a},
    };
    for (const auto& c : cases)
    {
        uint8_t out[2] = {0xcc, 0xcc};
        EXPECT_TRUE(HexStringToBytes(c.text, 1, out)) << c.text;
        EXPECT_EQ(out[0], c.expected) << c.text;
        EXPECT_EQ(out[1], 0xcc) << c.text;
    }
    // A zero byte inside the text is a character like any other.
    uint8_t out[2] = {0xcc, 0xcc};
    EXPECT_TRUE(HexStringToBytes(std::string_view("ab\x00"
                                                  "c",
                                                  4),
                                 2, out));
    EXPECT_EQ(out[0], 0xab);
    EXPECT_EQ(out[1], 0x9c);
}

TEST(HexConversion, Hash128ToStringIsTheBytesInMemoryOrder)
{
    Hash128 hash;
    for (int i = 0; i < 16; ++i)
        hash.bytes[i] = static_cast<uint8_t>(i * 17);
    EXPECT_EQ(hash.ToString(), "00112233445566778899aabbccddeeff");
    EXPECT_EQ(Hash128().ToString(), EngineString(32, '0'));
}

TEST(HexConversion, UUIDDigitsRunFromTheLeastSignificantNibbleOfEachWord)
{
    const uint8_t uuid[kUUIDByteCount] = {0x01, 0x02, 0x03, 0x04, 0xab, 0xcd, 0xef, 0x10,
                                          0x00, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x80};
    char out[2 * kUUIDByteCount];
    UUIDToHexChars(uuid, out);
    EXPECT_EQ(std::string(out, 8), "10203040");
    EXPECT_EQ(UUIDToString(uuid), "10203040badcfe0100000000ff000008");
}

TEST(HexConversion, CreateUUIDGivesDistinctVersion4Identifiers)
{
    uint8_t first[kUUIDByteCount];
    uint8_t second[kUUIDByteCount];
    CreateUUID(first);
    CreateUUID(second);
    EXPECT_NE(std::memcmp(first, second, kUUIDByteCount), 0);
    for (const uint8_t* uuid : {first, second})
    {
        EXPECT_EQ(uuid[6] >> 4, 4);
        EXPECT_EQ(uuid[8] >> 6, 2);
    }
}
