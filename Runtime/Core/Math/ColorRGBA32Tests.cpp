/*
 * Checks the conversion from float to byte colour, out-of-range and non-finite components
 * included.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Runtime/Core/Math/ColorRGBA32.h"

namespace
{
TEST(ColorRGBA32, FloatComponentsClampAndRoundToBytes)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        float value;
        uint8_t expected;
    };
    // 0.5 gives 127.5 + 0.5 = 128 exactly, and 1/255 gives about 1.5, which is cut to 1.
    const Case cases[] = {
        {0.0f, 0}, {1.0f, 255}, {0.5f, 128},      {1.2f, 255},     {-0.1f, 0},
        {kNaN, 0}, {-kNaN, 0},  {kInfinity, 255}, {-kInfinity, 0}, {1.0f / 255.0f, 1},
    };
    for (const Case& c : cases)
    {
        const ColorRGBA32 color(ColorRGBAf(c.value, c.value, c.value, c.value));
        EXPECT_EQ(color, ColorRGBA32(c.expected, c.expected, c.expected, c.expected)) << c.value;
    }
}
} // namespace
