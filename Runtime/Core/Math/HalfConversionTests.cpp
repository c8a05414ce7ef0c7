#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/Math/HalfConversion.h"

namespace
{
float FromBits(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

TEST(HalfConversion, EdgeValues)
{
    struct Case
    {
        float value;
        uint16_t expected;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0.0f, 0x0000},
        {-0.0f, 0x8000},
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {0.5f, 0x3800},
        {65504.0f, 0x7BFF},
        {65520.0f, 0x7BFF}, // truncated, not rounded up to infinity
        {65536.0f, 0x7C00}, // past the last exponent
        {1e10f, 0x7C00},
        {-1e10f, 0xFC00},
        {infinity, 0x7C00},
        {-infinity, 0xFC00},
        {1.0009765625f, 0x3C01},         // 1 + 2^-10, the smallest step above one
        {1.00097650f, 0x3C00},           // just below that step: truncated
        {std::ldexp(1.0f, -14), 0x0400}, // smallest normal
        {std::ldexp(1.0f, -15), 0x0200}, // denormals
        {std::ldexp(1.0f, -24), 0x0001}, // smallest denormal
        {std::ldexp(1.9f, -24), 0x0001}, // truncated towards zero
        {std::ldexp(3.0f, -24), 0x0003},
        {std::ldexp(1.0f, -25), 0x0000}, // below the smallest denormal
        {1e-8f, 0x0000},
        {-1e-8f, 0x8000},
        {FromBits(0x00000001), 0x0000}, // float denormal
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToHalf(c.value), c.expected) << c.value;
}

TEST(HalfConversion, NaNsStayNaN)
{
    const uint32_t nanBits[] = {0x7FC00000, 0x7F800001, 0x7F801FFF, 0xFF800001, 0x7FFFFFFF};
    for (uint32_t bits : nanBits)
    {
        const uint16_t half = FloatToHalf(FromBits(bits));
        EXPECT_EQ(half & 0x7C00, 0x7C00) << std::hex << bits;
        EXPECT_NE(half & 0x03FF, 0) << std::hex << bits;
        EXPECT_EQ(half & 0x8000, (bits >> 16) & 0x8000) << std::hex << bits;
    }
}

// Every half value converts back from its exact float.
TEST(HalfConversion, RoundTripsEveryFiniteHalf)
{
    for (uint32_t half = 0; half < 0x10000; ++half)
    {
        if ((half & 0x7C00) == 0x7C00)
            continue;
        const int exponent = (half >> 10) & 0x1F;
        const int mantissa = half & 0x3FF;
        float magnitude = exponent == 0 ? std::ldexp(static_cast<float>(mantissa), -24)
                                        : std::ldexp(static_cast<float>(mantissa + 1024), exponent - 25);
        const float value = (half & 0x8000) ? -magnitude : magnitude;
        ASSERT_EQ(FloatToHalf(value), half) << std::hex << half;
    }
}
} // namespace
