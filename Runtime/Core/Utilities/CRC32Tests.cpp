#include <gtest/gtest.h>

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
} // namespace
