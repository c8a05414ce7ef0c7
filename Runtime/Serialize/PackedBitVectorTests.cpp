/*
 * Checks the packed vectors against exact stored bytes, round trips at each bit size from 1 to 32,
 * and edge cases such as empty, equal and strided input. The random tests use fixed seeds. Two
 * helpers turn the vectors' data and their serialized form into byte lists that can be compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/PackedBitVector.h"
#include "Runtime/Serialize/StreamWriter.h"

namespace
{
// Copied to a standard vector, which gtest compares and prints element by element.
std::vector<uint8_t> PackedBitBytes(const dynamic_array<uint8_t>& data)
{
    return std::vector<uint8_t>(data.begin(), data.end());
}

// Runs the same Transfer code that stores the vector. The bytes are complete only after
// CompleteWriting, so they are returned after it.
template <typename Vector> dynamic_array<uint8_t> WritePackedBitVector(Vector& vector)
{
    dynamic_array<uint8_t> bytes(kMemDefault);
    MemoryCacheWriter cache(bytes);
    StreamWriter writer(0);
    writer.GetCachedWriter().InitWrite(cache);
    vector.Transfer(writer);
    EXPECT_TRUE(writer.GetCachedWriter().CompleteWriting());
    return bytes;
}
} // namespace

TEST(PackedBitVector, IntsPackLowBitsFirstAcrossBytes)
{
    const uint32_t values[] = {5, 2, 7};
    PackedBitVectorInt vector;
    vector.PackInts(values, 3);
    EXPECT_EQ(vector.m_NumItems, 3u);
    EXPECT_EQ(vector.m_BitSize, 3);
    // 5 + 2 * 8 + 3 * 64 = 0xD5 holds the first two items and the low two bits of 7; the last bit
    // of 7 starts the second byte.
    EXPECT_EQ(PackedBitBytes(vector.m_Data), (std::vector<uint8_t>{0xD5, 0x01}));
    uint32_t out[3] = {};
    vector.UnpackInts(out);
    EXPECT_EQ(std::vector<uint32_t>(out, out + 3), std::vector<uint32_t>(values, values + 3));
}

TEST(PackedBitVector, AllZeroIntsTakeNoBits)
{
    const uint16_t values[] = {0, 0, 0, 0};
    PackedBitVectorInt vector;
    vector.PackInts(values, 4);
    EXPECT_EQ(vector.m_BitSize, 0);
    EXPECT_TRUE(vector.m_Data.empty());
    // Starts from ones so that the zeros must come from UnpackInts.
    uint16_t out[4] = {1, 1, 1, 1};
    vector.UnpackInts(out);
    EXPECT_EQ(std::vector<uint16_t>(out, out + 4), std::vector<uint16_t>(4, 0));
}

TEST(PackedBitVector, IntsOfEveryBitSizeRoundTrip)
{
    std::mt19937 random(84);
    for (uint32_t bits = 1; bits <= 32; ++bits)
    {
        // Shifting a 32-bit 1 by 32 is undefined, hence the separate case.
        const uint32_t largest = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
        // With 37 items, a bit size that is not a multiple of 8 ends in the middle of a byte.
        std::vector<uint32_t> values(37);
        for (uint32_t& v : values)
            v = random() & largest;
        // Without this value the random ones might all fit in fewer bits, and the bit size would
        // come out smaller.
        values[5] = largest;
        PackedBitVectorInt vector;
        vector.PackInts(values.data(), static_cast<int>(values.size()));
        ASSERT_EQ(vector.m_BitSize, bits);
        EXPECT_EQ(vector.m_Data.size(), (values.size() * bits + 7) / 8);
        EXPECT_TRUE(vector.IsWellFormed());
        std::vector<uint32_t> out(values.size());
        vector.UnpackInts(out.data());
        EXPECT_EQ(out, values) << bits << " bits";
        // Both overloads must store the same bytes when the values fit in 16 bits.
        if (bits <= 16)
        {
            std::vector<uint16_t> narrow(values.begin(), values.end());
            PackedBitVectorInt fromNarrow;
            fromNarrow.PackInts(narrow.data(), static_cast<int>(narrow.size()));
            EXPECT_EQ(PackedBitBytes(fromNarrow.m_Data), PackedBitBytes(vector.m_Data));
            std::vector<uint16_t> narrowOut(values.size());
            fromNarrow.UnpackInts(narrowOut.data());
            EXPECT_EQ(narrowOut, narrow);
        }
    }
}

TEST(PackedBitVector, FloatsOfEveryBitSizeRoundTripWithinHalfAStep)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<float> spread(-40.0f, 25.0f);
    for (int bits = 1; bits <= 32; ++bits)
    {
        std::vector<float> values(64);
        for (float& v : values)
            v = spread(random);
        PackedBitVectorFloat vector;
        // One float a chunk, 4 bytes apart, is a plain array; with the adjustment off, the bit
        // size is the requested one.
        vector.PackFloats(values.data(), 1, 4, static_cast<int>(values.size()), bits, false);
        ASSERT_EQ(vector.m_BitSize, bits);
        std::vector<float> out(values.size());
        vector.UnpackFloats(out.data(), 1, 4, 0, -1);
        const double step = double(vector.m_Range) / (std::pow(2.0, bits) - 1);
        // Half a step of quantisation, plus the single-precision arithmetic around it.
        const double bound = step / 2 + 1e-5 * 65;
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(out[i], values[i], bound) << bits << " bits, item " << i;
    }
}

TEST(PackedBitVector, TheLargestFloatPacksAsAllOneBits)
{
    // Up to 24 bits a float holds the largest level exactly; from 25 on it rounds up, and packing
    // has to hold the result back.
    for (int bits : {24, 25, 31, 32})
    {
        const float values[] = {-2.0f, 0.25f, 6.0f};
        PackedBitVectorFloat vector;
        vector.PackFloats(values, 1, 4, 3, bits, false);
        // The float items are read back as integers to see the stored levels themselves.
        PackedBitVectorInt asInts;
        asInts.m_NumItems = 3;
        asInts.m_BitSize = static_cast<uint8_t>(bits);
        asInts.m_Data.assign(vector.m_Data.begin(), vector.m_Data.end());
        uint32_t items[3] = {};
        asInts.UnpackInts(items);
        EXPECT_EQ(items[0], 0u);
        EXPECT_EQ(items[2], bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1) << bits;
        float out[3] = {};
        vector.UnpackFloats(out, 1, 4, 0, -1);
        // Both ends come back exactly: level 0 is the start, and the largest level is the whole
        // range, -2 + 8 = 6.
        EXPECT_EQ(out[0], -2.0f);
        EXPECT_EQ(out[2], 6.0f);
    }
}

TEST(PackedBitVector, EqualFloatsAndNoFloatsStoreNoBits)
{
    const float same[] = {1.5f, 1.5f, 1.5f};
    PackedBitVectorFloat equal;
    equal.PackFloats(same, 1, 4, 3, 12, false);
    EXPECT_EQ(equal.m_BitSize, 0);
    EXPECT_EQ(equal.m_Range, 0.0f);
    EXPECT_EQ(equal.m_Start, 1.5f);
    EXPECT_TRUE(equal.m_Data.empty());
    float out[3] = {};
    equal.UnpackFloats(out, 1, 4, 0, -1);
    EXPECT_EQ(std::vector<float>(out, out + 3), std::vector<float>(3, 1.5f));

    PackedBitVectorFloat none;
    // With no chunks nothing is read from `same`. The range of -infinity skips the adjustment, so
    // the requested 40 bits are only capped at 32.
    none.PackFloats(same, 1, 4, 0, 40, true);
    EXPECT_EQ(none.m_NumItems, 0u);
    EXPECT_EQ(none.m_Range, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(none.m_Start, std::numeric_limits<float>::infinity());
    EXPECT_EQ(none.m_BitSize, 32);
    EXPECT_TRUE(none.m_Data.empty());
}

TEST(PackedBitVector, RangeAdjustsTheRequestedBitSize)
{
    struct Case
    {
        float top;
        int requested;
        int expected;
    };
    // A range below 2^-bits would ask for fewer than no bits: it stores none.
    for (const Case& c :
         {Case{4.0f, 16, 18}, Case{0.3f, 16, 15}, Case{1.0f, 16, 16}, Case{1.0f / 1024, 8, 0}, Case{1.0e30f, 16, 32}})
    {
        const float values[] = {0.0f, c.top * 0.5f, c.top};
        PackedBitVectorFloat vector;
        vector.PackFloats(values, 3, 12, 1, c.requested, true);
        EXPECT_EQ(vector.m_BitSize, c.expected) << c.top;
        float out[3] = {};
        vector.UnpackFloats(out, 3, 12, 0, 1);
        EXPECT_EQ(out[0], 0.0f);
    }
}

TEST(PackedBitVector, StridedChunksPackInPlaceAndUnpackFromAnyItem)
{
    // Three vertices of five floats; the first two of each are packed.
    const float vertices[] = {1, 2, 99, 99, 99, 3, 4, 99, 99, 99, 5, 6, 99, 99, 99};
    PackedBitVectorFloat vector;
    // A stride of 20 bytes is one vertex of five floats.
    vector.PackFloats(vertices, 2, 20, 3, 16, false);
    EXPECT_EQ(vector.m_NumItems, 6u);
    EXPECT_EQ(vector.m_Start, 1.0f);
    EXPECT_EQ(vector.m_Range, 5.0f);
    float out[12];
    std::fill(out, out + 12, -7.0f);
    // Item 2 is the first float of the second vertex. The output stride of 16 bytes puts the
    // chunks at out[0] and out[4], and the floats between them must keep their -7.
    vector.UnpackFloats(out, 2, 16, 2, 2);
    EXPECT_NEAR(out[0], 3.0f, 1e-4f);
    EXPECT_NEAR(out[1], 4.0f, 1e-4f);
    EXPECT_EQ(out[2], -7.0f);
    EXPECT_NEAR(out[4], 5.0f, 1e-4f);
    EXPECT_NEAR(out[5], 6.0f, 1e-4f);
}

TEST(PackedBitVector, QuaternionTiesDropTheFirstComponent)
{
    // All four magnitudes are equal, so the choice of the dropped component rests on the tie rule
    // alone.
    const float half[] = {0.5f, 0.5f, 0.5f, 0.5f};
    PackedBitVectorQuat vector;
    vector.PackQuats(half, 1);
    ASSERT_EQ(vector.m_Data.size(), 4u);
    uint32_t word = 0;
    std::memcpy(&word, vector.m_Data.data(), 4);
    EXPECT_EQ(word & 7, 0u);                               // x dropped, positive
    // 0.5 maps to 0.75 of each component's levels, which truncates to 383 in 9 bits and 767 in 10.
    EXPECT_EQ((word >> 3) & 0x1FF, uint32_t(511 * 0.75f)); // y in 9 bits
    EXPECT_EQ((word >> 12) & 0x3FF, uint32_t(1023 * 0.75f));
    EXPECT_EQ(word >> 22, uint32_t(1023 * 0.75f));
    float out[4] = {};
    vector.UnpackQuats(out);
    const float sum = out[1] * out[1] + out[2] * out[2] + out[3] * out[3];
    EXPECT_EQ(out[0], std::sqrt(1.0f - sum));
    // One 9-bit step over the range -1..1 is 2 / 511.
    EXPECT_NEAR(out[1], 0.5f, 2.0f / 511);
}

TEST(PackedBitVector, UnitQuaternionsRoundTripWithinTheirBits)
{
    std::mt19937 random(3);
    std::normal_distribution<float> gauss;
    std::vector<float> quaternions(4 * 200);
    for (size_t q = 0; q < 200; ++q)
    {
        float* c = &quaternions[q * 4];
        float length = 0;
        for (int k = 0; k < 4; ++k)
        {
            c[k] = gauss(random);
            // Sums the squares; the square root is taken where the components are divided.
            length += c[k] * c[k];
        }
        for (int k = 0; k < 4; ++k)
            c[k] /= std::sqrt(length);
    }
    PackedBitVectorQuat vector;
    vector.PackQuats(quaternions.data(), 200);
    std::vector<float> out(quaternions.size());
    vector.UnpackQuats(out.data());
    // The bound is wider than one 9-bit step (about 0.004) because the rebuilt component gathers
    // the errors of the other three.
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_NEAR(out[i], quaternions[i], 0.01f) << i;
}

TEST(PackedBitVector, StoredFormsPadDataAndBitSizeToFourBytes)
{
    PackedBitVectorFloat emptyFloats;
    // Count, range, start and array length take 4 bytes each, then the bit size is padded to 4.
    // The integer form below has no range and start, hence 12.
    EXPECT_EQ(WritePackedBitVector(emptyFloats).size(), 20u);
    PackedBitVectorInt emptyInts;
    EXPECT_EQ(WritePackedBitVector(emptyInts).size(), 12u);

    const uint32_t values[] = {5, 2, 7};
    PackedBitVectorInt ints;
    ints.PackInts(values, 3);
    const dynamic_array<uint8_t> bytes = WritePackedBitVector(ints);
    // Count 3, data length 2, two data bytes with two of padding, then bit size 3 with three of
    // padding.
    EXPECT_EQ(PackedBitBytes(bytes), (std::vector<uint8_t>{3, 0, 0, 0, 2, 0, 0, 0, 0xD5, 0x01, 0, 0, 3, 0, 0, 0}));
}

TEST(PackedBitVector, WellFormedNeedsABitSizeOf32AtMostAndEveryDataByte)
{
    const uint32_t values[] = {5, 2, 7};
    PackedBitVectorInt vector;
    vector.PackInts(values, 3);
    EXPECT_TRUE(vector.IsWellFormed());
    vector.m_NumItems = 6; // 18 bits in 2 bytes
    EXPECT_FALSE(vector.IsWellFormed());
    // No items need no bytes, so only the bit size can fail this check.
    vector.m_NumItems = 0;
    vector.m_BitSize = 40;
    EXPECT_FALSE(vector.IsWellFormed());
    PackedBitVectorQuat quats;
    quats.m_NumItems = 1;
    // One quaternion takes 4 bytes.
    quats.m_Data.resize_initialized(3, 0);
    EXPECT_FALSE(quats.IsWellFormed());
}
