#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Core/Utilities/CRC32.h"

namespace
{
// The published check value, and the checksum of a text.
TEST(CRC32, MatchesTheCheckValueAndTheTextForm)
{
    EXPECT_EQ(0xCBF43926u, CRC32("123456789", 9));
    EXPECT_EQ(0u, CRC32(nullptr, 0));
    EXPECT_EQ(0xCBF43926u, CRC32OfText("123456789"));
    EXPECT_EQ(0u, CRC32OfText(nullptr));
}

// Saved games are checked in two pieces around the checksum's own bytes: any cut, over lengths around
// the eight-byte step, gives the checksum of the whole; every single damaged bit changes it.
TEST(CRC32, PiecesGiveTheWholeAndEveryFlippedBitChangesIt)
{
    std::vector<uint8_t> data(41);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 37 + 11);
    const uint32_t whole = CRC32(data.data(), data.size());
    for (size_t cut = 0; cut <= data.size(); ++cut)
        EXPECT_EQ(whole, CRC32Update(CRC32(data.data(), cut), data.data() + cut, data.size() - cut)) << cut;
    for (size_t bit = 0; bit < data.size() * 8; ++bit)
    {
        std::vector<uint8_t> flipped = data;
        flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        EXPECT_NE(whole, CRC32(flipped.data(), flipped.size())) << bit;
    }
}
// The definition, a bit at a time: what both roads must give.
uint32_t CRC32BitByBit(uint32_t crc, const uint8_t* bytes, size_t size)
{
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

std::vector<uint8_t> CRC32TestBytes(size_t size)
{
    std::vector<uint8_t> bytes(size);
    uint32_t state = 0x9E3779B9u;
    for (uint8_t& byte : bytes)
    {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(state >> 24);
    }
    return bytes;
}

// Every length from none to past the four-block fold's second round, at every place in a 16-byte
// block, from a fresh and from a running checksum: the table road and the road CRC32Update takes
// (the carry-less fold where the processor has it).
TEST(CRC32, BothRoadsMatchTheDefinitionAtEveryLengthAndAlignment)
{
    const std::vector<uint8_t> data = CRC32TestBytes(600 + 16);
    for (const uint32_t start : {0u, 0xDEADBEEFu})
        for (size_t offset = 0; offset < 16; ++offset)
            for (size_t size = 0; size <= 600; ++size)
            {
                const uint32_t expected = CRC32BitByBit(start, data.data() + offset, size);
                ASSERT_EQ(expected, CRC32UpdateByTable(start, data.data() + offset, size)) << offset << " " << size;
                ASSERT_EQ(expected, CRC32Update(start, data.data() + offset, size)) << offset << " " << size;
            }
    if (!CRC32FoldingAvailable())
        GTEST_SKIP() << "this processor has no carry-less multiply: only the table road was tested";
}

// A long input checksummed in uneven pieces, each continuing from the running checksum of those
// before, gives the checksum of the whole on both roads.
TEST(CRC32, LongInputsContinueFromRunningChecksums)
{
    const std::vector<uint8_t> data = CRC32TestBytes(1 << 16);
    const uint32_t whole = CRC32BitByBit(0, data.data(), data.size());
    for (const size_t piece : {size_t(1), size_t(15), size_t(16), size_t(63), size_t(64), size_t(1000), size_t(4099)})
    {
        uint32_t folded = 0, table = 0;
        for (size_t at = 0; at < data.size(); at += piece)
        {
            const size_t size = std::min(piece, data.size() - at);
            folded = CRC32Update(folded, data.data() + at, size);
            table = CRC32UpdateByTable(table, data.data() + at, size);
        }
        EXPECT_EQ(whole, folded) << piece;
        EXPECT_EQ(whole, table) << piece;
    }
}
} // namespace
