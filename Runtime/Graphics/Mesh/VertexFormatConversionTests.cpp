/*
 * Checks the element conversions by running small buffers through VertexData::CopyChannels, so
 * channel selection and stride handling are exercised along with the arithmetic. The helpers wrap
 * caller memory as a single-channel VertexData on each side. The tests pin exact rounding,
 * clamping, special values, the fill for missing components, and what happens to a pair that has
 * no conversion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Graphics/Mesh/VertexFormatConversion.h"
#include "Testing/LogCapture.h"

namespace
{
// Has to match the text logged by CopyVertexChannels word for word, since the tests count messages
// by it.
const char* const kVertexConversionUnsupported = "Unsupported conversion of vertex formats";

// One vertex of one channel in `format`, read back from a one-channel view.
struct VertexConversionCase
{
    VertexFormatPair from;
    VertexFormatPair to;
};

// The views use the caller's memory directly, so the result lands in `to`, which must hold one
// element of `toFormat`. The const_cast only satisfies the parameter type; the source is read, not
// written.
void ConvertOneVertex(int channel, VertexFormatPair fromFormat, const void* from, VertexFormatPair toFormat, void* to)
{
    VertexData source;
    source.InitSingleChannel(const_cast<void*>(from), 1, channel, fromFormat);
    VertexData destination;
    destination.InitSingleChannel(to, 1, channel, toFormat);
    VertexData::CopyChannels(1, 1u << channel, source, destination);
}

uint16_t FloatToHalfThroughChannel(float value)
{
    uint16_t half = 0;
    ConvertOneVertex(kVertexChannelTexCoord0, {kElementFloat32, 1}, &value, {kElementFloat16, 1}, &half);
    return half;
}
} // namespace

TEST(VertexFormatConversion, FloatToBytesRoundAndClampByTheTable)
{
    struct Case
    {
        float value;
        int unorm;
        int snorm;
    };
    // For -0.2, SNorm8 computes -25.4 + 0.5 = -24.9, whose floor is -25, while UNorm8 clamps to 0.
    // NaN takes the lower bound in both formats.
    const Case cases[] = {
        {1.5f, 255, 127}, {-0.2f, 0, -25},  {0.5f, 128, 64}, {-0.5f, 0, -63},
        {-1.0f, 0, -127}, {1.0f, 255, 127}, {0.0f, 0, 0},    {std::nanf(""), 0, -127},
    };
    for (const Case& c : cases)
    {
        uint8_t unorm = 0;
        int8_t snorm = 0;
        ConvertOneVertex(kVertexChannelNormal, {kElementFloat32, 1}, &c.value, {kElementUNorm8, 1}, &unorm);
        ConvertOneVertex(kVertexChannelNormal, {kElementFloat32, 1}, &c.value, {kElementSNorm8, 1}, &snorm);
        EXPECT_EQ(c.unorm, unorm) << c.value;
        EXPECT_EQ(c.snorm, snorm) << c.value;
    }
}

TEST(VertexFormatConversion, FloatToHalfTruncates)
{
    // 65536 is beyond the half range and becomes infinity. 65520 lies midway between the largest
    // half, 65504, and 65536, so rounding to nearest would give infinity too; truncation keeps
    // 0x7BFF.
    EXPECT_EQ(0x7C00, FloatToHalfThroughChannel(65536.0f));
    EXPECT_EQ(0x7BFF, FloatToHalfThroughChannel(65520.0f));
    // Magnitudes below the smallest subnormal, 2^-24, become zero but keep their sign bit.
    EXPECT_EQ(0x0000, FloatToHalfThroughChannel(1.0e-10f));
    EXPECT_EQ(0x8000, FloatToHalfThroughChannel(-1.0e-10f));
    EXPECT_EQ(0x3C00, FloatToHalfThroughChannel(1.0f));
    EXPECT_EQ(0x0001, FloatToHalfThroughChannel(std::ldexp(1.0f, -24)));
    // The payload of a NaN is left open: an exponent of all ones and a non-zero mantissa are
    // enough.
    const uint16_t nan = FloatToHalfThroughChannel(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(0x7C00, nan & 0x7C00);
    EXPECT_NE(0, nan & 0x03FF);
}

TEST(VertexFormatConversion, SmallerTypesReadBackAsFloats)
{
    const uint8_t colour[4] = {255, 128, 0, 255};
    float read[4] = {};
    ConvertOneVertex(kVertexChannelColor, {kElementUNorm8, 4}, colour, {kElementFloat32, 4}, read);
    EXPECT_EQ(1.0f, read[0]);
    EXPECT_NEAR(0.50196f, read[1], 1e-5f);
    EXPECT_EQ(0.0f, read[2]);
    EXPECT_EQ(1.0f, read[3]);

    const int8_t signedBytes[2] = {-127, 64};
    float normal[2] = {};
    ConvertOneVertex(kVertexChannelNormal, {kElementSNorm8, 2}, signedBytes, {kElementFloat32, 2}, normal);
    EXPECT_EQ(-1.0f, normal[0]);
    // Compared exactly, so the reader has to multiply by the reciprocal; dividing 64 by 127 may
    // differ in the last bit.
    EXPECT_EQ(64.0f * (1.0f / 127.0f), normal[1]);

    // In order: negative zero, infinity, the smallest subnormal and -2.
    const uint16_t halves[4] = {0x8000, 0x7C00, 0x0001, 0xC000};
    float fromHalves[4] = {};
    ConvertOneVertex(kVertexChannelTexCoord1, {kElementFloat16, 4}, halves, {kElementFloat32, 4}, fromHalves);
    // Negative zero compares equal to 0.0f, so the sign bit needs its own check.
    EXPECT_TRUE(std::signbit(fromHalves[0]) && fromHalves[0] == 0.0f);
    EXPECT_TRUE(std::isinf(fromHalves[1]));
    EXPECT_EQ(std::ldexp(1.0f, -24), fromHalves[2]);
    EXPECT_EQ(-2.0f, fromHalves[3]);
}

TEST(VertexFormatConversion, ExtraComponentsAreZeroExceptAPositionsW)
{
    const float uv[2] = {0.25f, 0.75f};
    // The nines show that the last two components are really written. Both sides are Float32, so
    // this takes the byte-copy path: 8 bytes copied, 8 zeroed.
    float wide[4] = {9, 9, 9, 9};
    ConvertOneVertex(kVertexChannelTexCoord0, {kElementFloat32, 2}, uv, {kElementFloat32, 4}, wide);
    EXPECT_EQ(0.25f, wide[0]);
    EXPECT_EQ(0.75f, wide[1]);
    EXPECT_EQ(0.0f, wide[2]);
    EXPECT_EQ(0.0f, wide[3]);

    const float position[3] = {1, 2, 3};
    uint16_t halves[4] = {};
    ConvertOneVertex(kVertexChannelPosition, {kElementFloat32, 3}, position, {kElementFloat16, 4}, halves);
    // 0x3C00 is 1.0 as a half, the w given to a position.
    EXPECT_EQ(0x3C00, halves[3]);
    uint8_t bytes[4] = {7, 7, 7, 7};
    // The same three floats sent as a colour: 1 gives 255, and the fourth component is 0 because
    // only the position channel gets a 1.
    ConvertOneVertex(kVertexChannelColor, {kElementFloat32, 3}, position, {kElementUNorm8, 4}, bytes);
    EXPECT_EQ(255, bytes[0]);
    EXPECT_EQ(0, bytes[3]);
}

TEST(VertexFormatConversion, UnsupportedPairsLeaveTheDestinationAndReportOncePerChannel)
{
    // The first and last pairs have no Float32 side; the middle two have one, but Raw32 is not
    // among the convertible types.
    const VertexConversionCase unsupported[] = {
        {{kElementUNorm8, 4}, {kElementFloat16, 4}},
        {{kElementRaw32, 1}, {kElementFloat32, 1}},
        {{kElementFloat32, 1}, {kElementRaw32, 1}},
        {{kElementSNorm8, 4}, {kElementUNorm8, 4}},
    };
    for (const VertexConversionCase& c : unsupported)
    {
        LogCapture log;
        const uint8_t source[16] = {1, 2, 3, 4};
        uint8_t destination[16];
        std::memset(destination, 0xAB, sizeof destination);
        VertexData from;
        from.InitSingleChannel(const_cast<uint8_t*>(source), 4, kVertexChannelColor, c.from);
        VertexData to;
        to.InitSingleChannel(destination, 4, kVertexChannelColor, c.to);
        VertexData::CopyChannels(4, 0x04, from, to);
        // Four vertices yield a single message, so the report is per channel and not per vertex.
        EXPECT_EQ(1u, log.CountOf(kVertexConversionUnsupported));
        for (uint8_t byte : destination)
            EXPECT_EQ(0xAB, byte);
    }

    // The other channels are still copied.
    VertexData source;
    // 0x05 selects position and colour. Only the colour format differs between the two layouts, so
    // one channel fails and the other must still arrive.
    source.ResizeAndRelayout(2, 0x05, 0, kDefaultVertexStreamMasks, GetDefaultVertexFormats());
    std::memset(source.GetDataPtr(), 0x11, source.GetDataSize());
    VertexChannelFormats halfColours = GetDefaultVertexFormats();
    halfColours[kVertexChannelColor] = {kElementFloat16, 4};
    VertexData destination;
    destination.ResizeAndRelayout(2, 0x05, 0, kDefaultVertexStreamMasks, halfColours);
    LogCapture log;
    VertexData::CopyChannels(2, 0x05, source, destination);
    EXPECT_EQ(1u, log.CountOf(kVertexConversionUnsupported));
    // Reads the twelfth position byte of the second vertex, which proves the copy went past the
    // first vertex.
    EXPECT_EQ(0x11, destination.GetChannelPointer(kVertexChannelPosition)[destination.GetStream(0).stride + 11]);

    // A supported conversion must log nothing, even when a component such as -1 is clamped.
    LogCapture quiet;
    float normals[3] = {0.0f, 1.0f, -1.0f};
    uint8_t packed[3] = {};
    ConvertOneVertex(kVertexChannelNormal, {kElementFloat32, 3}, normals, {kElementUNorm8, 3}, packed);
    EXPECT_EQ(0u, quiet.Count());
}
