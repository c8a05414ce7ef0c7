#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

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
uint32_t ToBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// The value of a finite half, computed in double from its fields.
double ReferenceHalfValue(uint32_t half)
{
    const int exponent = (half >> 10) & 0x1F;
    const int mantissa = half & 0x3FF;
    const double magnitude = exponent == 0 ? std::ldexp(mantissa, -24) : std::ldexp(mantissa + 1024, exponent - 25);
    return (half & 0x8000) ? -magnitude : magnitude;
}

// A straightforward exact conversion in double: round the magnitude to a multiple of the
// half step of its binade (ties away from zero), past 65504 infinity, below 2^-24 zero.
uint16_t ReferenceFloatToHalf(uint32_t floatBits)
{
    const uint16_t sign = static_cast<uint16_t>((floatBits >> 16) & 0x8000);
    const float value = FromBits(floatBits);
    if (std::isnan(value))
    {
        const uint32_t payload = (floatBits >> 13) & 0x3FF;
        return static_cast<uint16_t>(sign | 0x7C00 | (payload != 0 ? payload : 0x200));
    }
    const double magnitude = std::fabs(static_cast<double>(value));
    if (std::isinf(magnitude))
        return static_cast<uint16_t>(sign | 0x7C00);
    if (magnitude < std::ldexp(1.0, -24))
        return sign;
    int binade = std::ilogb(magnitude);
    const double step = std::ldexp(1.0, (binade < -14 ? -14 : binade) - 10);
    const double rounded = std::floor(magnitude / step + 0.5) * step;
    if (rounded > 65504.0)
        return static_cast<uint16_t>(sign | 0x7C00);
    if (rounded < std::ldexp(1.0, -14))
        return static_cast<uint16_t>(sign | static_cast<uint16_t>(rounded / std::ldexp(1.0, -24)));
    binade = std::ilogb(rounded);
    const uint32_t mantissa = static_cast<uint32_t>(rounded / std::ldexp(1.0, binade - 10)) - 1024;
    return static_cast<uint16_t>(sign | ((binade + 15) << 10) | mantissa);
}

TEST(HalfTables, HalfToFloatTableMatchesTheReferenceForEveryHalf)
{
    ASSERT_TRUE(g_HalfTablesReady);
    for (uint32_t half = 0; half < 0x10000; ++half)
    {
        const uint32_t tableBits = g_HalfToFloatTable[half];
        if ((half & 0x7C00) == 0x7C00)
        {
            // Infinities and NaNs keep the class, the sign and the payload in the top bits.
            ASSERT_EQ(tableBits, ((half & 0x8000u) << 16) | 0x7F800000u | ((half & 0x3FFu) << 13)) << std::hex << half;
            continue;
        }
        ASSERT_EQ(tableBits, ToBits(static_cast<float>(ReferenceHalfValue(half)))) << std::hex << half;
    }
}

TEST(HalfTables, BaseTableHoldsTheExponentBasesOfTheNormalRange)
{
    for (uint32_t index = 0; index < 512; ++index)
    {
        const uint32_t exponent = index & 0xFF;
        const uint16_t expected = exponent >= 113 && exponent <= 141
                                      ? static_cast<uint16_t>(((exponent - 112) << 10) | ((index & 0x100) ? 0x8000 : 0))
                                      : 0;
        EXPECT_EQ(g_HalfBaseTable[index], expected) << index;
    }
}

TEST(FloatToHalfExact, EdgeValues)
{
    struct Case
    {
        uint32_t floatBits;
        uint16_t expected;
    };
    const Case cases[] = {
        {ToBits(65504.0f), 0x7BFF},
        {ToBits(65519.996f), 0x7BFF},
        {ToBits(65520.0f), 0x7C00}, // the tie above the largest half rounds to infinity
        {ToBits(-65520.0f), 0xFC00},
        {ToBits(std::ldexp(1.0f, -24)), 0x0001},
        {ToBits(std::ldexp(1.0f, -25)), 0x0000}, // below 2^-24: flushed, not rounded
        {ToBits(1e-9f), 0x0000},
        {ToBits(-1e-9f), 0x8000},
        {ToBits(std::ldexp(1023.5f, -24)), 0x0400},     // the largest denormal rounds into the smallest normal
        {ToBits(1.0f + std::ldexp(1.0f, -11)), 0x3C01}, // a tie rounds away from zero
        {ToBits(2.0f - std::ldexp(1.0f, -12)), 0x4000}, // the mantissa carries into the exponent
        {0x7F800000, 0x7C00},
        {0xFF800000, 0xFC00},
        {0x7FC00000, 0x7E00},
        {0xFF812345, 0xFC09}, // the payload's top bits are kept
        {0x7F800001, 0x7E00}, // a payload only in the dropped bits still gives a NaN
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToHalf(c.floatBits), c.expected) << std::hex << c.floatBits;
}

TEST(FloatToHalfExact, OverflowRaisesTheOverflowFlag)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(FloatToHalf(ToBits(65504.0f)), 0x7BFF);
    EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW));
    EXPECT_EQ(FloatToHalf(ToBits(1e10f)), 0x7C00);
    EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW));
    std::feclearexcept(FE_ALL_EXCEPT);
}

// Every half (NaNs included) converts back from its table float; then the values between
// neighbouring halves: the midpoint rounds away from zero, one float step either side of it
// rounds to the nearer half.
TEST(FloatToHalfExact, SweepsEveryHalfAgainstTheReference)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    for (uint32_t half = 0; half < 0x10000; ++half)
    {
        ASSERT_EQ(FloatToHalf(g_HalfToFloatTable[half]), half) << std::hex << half;
        if ((half & 0x7FFF) >= 0x7C00)
            continue;

        const double value = ReferenceHalfValue(half);
        const double next =
            (half & 0x7FFF) == 0x7BFF ? 65536.0 * ((half & 0x8000) ? -1 : 1) : ReferenceHalfValue(half + 1);
        const float midpoint = static_cast<float>((value + next) / 2); // exact: 12 significant bits
        const float below = std::nextafter(midpoint, static_cast<float>(value));
        const float above = std::nextafter(midpoint, static_cast<float>(next));
        for (float probe : {midpoint, below, above})
        {
            const uint32_t bits = ToBits(probe);
            ASSERT_EQ(FloatToHalf(bits), ReferenceFloatToHalf(bits)) << std::hex << half << " probe " << bits;
        }
        if ((half & 0x7FFF) != 0)
        {
            ASSERT_EQ(FloatToHalf(ToBits(midpoint)), half + 1) << std::hex << half;
        }
    }
    std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(FloatToHalfExact, RandomFloatsMatchTheReference)
{
    std::mt19937 rng(109);
    for (int i = 0; i < 1000000; ++i)
    {
        const uint32_t bits = rng();
        ASSERT_EQ(FloatToHalf(bits), ReferenceFloatToHalf(bits)) << std::hex << bits;
    }
    std::feclearexcept(FE_ALL_EXCEPT);
}
} // namespace
