#pragma once

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA32.h"

// c * m / 255 rounded, channel by channel: v = c * m + 128, then (v + (v >> 8)) >> 8, so white keeps c.
inline uint8_t MultiplyColorChannel(uint8_t c, uint8_t m)
{
    const uint32_t v = static_cast<uint32_t>(c) * m + 128u;
    return static_cast<uint8_t>((v + (v >> 8)) >> 8);
}

inline ColorRGBA32 MultiplyColor(const ColorRGBA32& c, const ColorRGBA32& m)
{
    return ColorRGBA32(MultiplyColorChannel(c.r, m.r), MultiplyColorChannel(c.g, m.g), MultiplyColorChannel(c.b, m.b),
                       MultiplyColorChannel(c.a, m.a));
}
