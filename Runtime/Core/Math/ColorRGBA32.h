#pragma once

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBAf.h"

// Eight-bit RGBA colour; in memory the bytes r, g, b, a in that order.
struct ColorRGBA32
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    static const char* GetTypeString() { return "ColorRGBA"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);

    constexpr ColorRGBA32() = default;
    constexpr ColorRGBA32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}
    // Each component clamped to [0, 1] and rounded to the nearest of 0..255; NaN gives 0.
    explicit ColorRGBA32(const ColorRGBAf& c)
        : r(UnitFloatToByte(c.r)), g(UnitFloatToByte(c.g)), b(UnitFloatToByte(c.b)), a(UnitFloatToByte(c.a))
    {
    }

    // One colour component: clamped to [0, 1] and rounded to the nearest of 0..255; NaN gives 0. Every float to
    // byte colour conversion goes through here, since std::clamp lets NaN through to an undefined conversion.
    static uint8_t UnitFloatToByte(float v)
    {
        // Written so that NaN fails the first test.
        const float clamped = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
        return uint8_t(clamped * 255.0f + 0.5f);
    }

    // The four bytes read as a little-endian number: r in the low byte.
    constexpr uint32_t GetUInt32() const
    {
        return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
    }
    static constexpr ColorRGBA32 FromUInt32(uint32_t value)
    {
        return ColorRGBA32(uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24));
    }

    constexpr ColorRGBAf ToColorRGBAf() const { return ColorRGBAf(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

    constexpr bool operator==(const ColorRGBA32& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    constexpr bool operator!=(const ColorRGBA32& c) const { return !(*this == c); }
};
