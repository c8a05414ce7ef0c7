#pragma once

#include <algorithm>
#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA32.h"

// c * m / 255 rounded, channel by channel: v = c * m + 128, then (v + (v >> 8)) >> 8, so white keeps c.
[[gnu::always_inline]] inline uint8_t MultiplyColorChannel(uint8_t c, uint8_t m)
{
    const uint32_t v = static_cast<uint32_t>(c) * m + 128u;
    return static_cast<uint8_t>((v + (v >> 8)) >> 8);
}

[[gnu::always_inline]] inline ColorRGBA32 MultiplyColor(const ColorRGBA32& c, const ColorRGBA32& m)
{
    return ColorRGBA32(MultiplyColorChannel(c.r, m.r), MultiplyColorChannel(c.g, m.g), MultiplyColorChannel(c.b, m.b),
                       MultiplyColorChannel(c.a, m.a));
}

// The cheaper (x * (y + 1)) >> 8 per channel, for the vertex writers: white keeps x as well, black gives black.
inline uint32_t ModulateColor(uint32_t x, uint32_t y)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const uint32_t a = (x >> shift) & 0xFFu;
        const uint32_t b = (y >> shift) & 0xFFu;
        out |= ((a * (b + 1)) >> 8) << shift;
    }
    return out;
}

// The 8-bit blend of a toward b by r in [0, 1]: with w = r * 255 truncated, a + floor(((b - a) * w + 128) / 256) per
// channel, which stays within 0 .. 255.
[[gnu::always_inline]] inline ColorRGBA32 BlendColorByWeight(const ColorRGBA32& a, const ColorRGBA32& b, float r)
{
    // NaN (a particle's non-finite speed or age) weighs as 0, never as an undefined conversion.
    const int32_t w = static_cast<int32_t>((r > 0.0f ? std::min(r, 1.0f) : 0.0f) * 255.0f);
    const auto channel = [w](uint8_t from, uint8_t to)
    { return static_cast<uint8_t>(from + (((int32_t(to) - int32_t(from)) * w + 128) >> 8)); };
    return ColorRGBA32(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a));
}

inline ColorRGBA32 ModulateColor(const ColorRGBA32& x, const ColorRGBA32& y)
{
    return ColorRGBA32::FromUInt32(ModulateColor(x.GetUInt32(), y.GetUInt32()));
}
