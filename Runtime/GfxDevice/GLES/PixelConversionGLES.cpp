/*
 * Converts rectangles of pixels on the CPU by passing each pixel through a common RGBA float
 * value: Decode unpacks the source layout and Encode packs the destination's.
 * GetConvertiblePixelSizeGLES doubles as the list of supported formats, since a size of 0 makes
 * CanConvertPixelsGLES refuse the pair before a pixel is touched. A format must therefore appear
 * in the size table, in Decode and in Encode together. Nothing is kept between calls.
 */
#include "Runtime/GfxDevice/GLES/PixelConversionGLES.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "Runtime/Core/Math/HalfConversion.h"

namespace
{
struct PixelRGBA
{
    float r, g, b, a;
};

float Unorm(uint32_t value, uint32_t max)
{
    return static_cast<float>(value) / static_cast<float>(max);
}

// Clamping comes first so that a value outside 0 to 1 saturates instead of spilling into
// neighbouring packed fields. Adding 0.5 turns the truncating cast into rounding: 0.5 with max 255
// gives 127.5 + 0.5 = 128.
uint32_t ToUnorm(float value, uint32_t max)
{
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    return static_cast<uint32_t>(clamped * static_cast<float>(max) + 0.5f);
}

float HalfBitsToFloat(uint16_t half)
{
    const uint32_t sign = (half & 0x8000u) << 16;
    const uint32_t exponent = (half >> 10) & 0x1Fu;
    uint32_t mantissa = half & 0x3FFu;
    uint32_t bits;
    // An all-ones exponent means infinity or NaN and stays all ones in the float. For normal
    // values the exponent bias changes from 15 to 127, hence the 112: 0x3C00 has exponent 15,
    // which becomes 127 and yields 1.0.
    if (exponent == 0x1Fu)
        bits = sign | 0x7F800000u | (mantissa << 13);
    else if (exponent != 0)
        bits = sign | ((exponent + 112u) << 23) | (mantissa << 13);
    else if (mantissa == 0)
        bits = sign;
    else
    {
        // Subnormal half: normalise into a float.
        uint32_t shift = 0;
        // Shifts until the leading one reaches bit 10, lowering the exponent by one per shift.
        // Mantissa 1 takes 10 shifts and gets exponent 103, which is 2 to the power -24. A zero
        // mantissa would never leave this loop, so it is handled above.
        while ((mantissa & 0x400u) == 0)
        {
            mantissa <<= 1;
            ++shift;
        }
        bits = sign | ((113u - shift) << 23) | ((mantissa & 0x3FFu) << 13);
    }
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

uint16_t FloatToHalfBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return FloatToHalf(bits);
}

// Goes through memcpy because a pixel address need not be aligned to two bytes. The two bytes are
// taken in the host's byte order.
uint16_t Load16(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

void Store16(uint8_t* p, uint32_t v)
{
    const uint16_t value = static_cast<uint16_t>(v);
    std::memcpy(p, &value, 2);
}

// A channel the format lacks comes back as 1, so alpha-only pixels turn white and pixels without
// alpha turn opaque.
PixelRGBA Decode(int format, const uint8_t* p)
{
    switch (format)
    {
    case 1:
        return {1.0f, 1.0f, 1.0f, Unorm(p[0], 255)};
    case 2:
    {
        // Alpha occupies the top four bits: 0xF800 decodes to alpha 1, red 8/15, and zero green
        // and blue.
        const uint16_t v = Load16(p);
        return {Unorm((v >> 8) & 15, 15), Unorm((v >> 4) & 15, 15), Unorm(v & 15, 15), Unorm(v >> 12, 15)};
    }
    case 3:
        return {Unorm(p[0], 255), Unorm(p[1], 255), Unorm(p[2], 255), 1.0f};
    case 4:
        return {Unorm(p[0], 255), Unorm(p[1], 255), Unorm(p[2], 255), Unorm(p[3], 255)};
    case 5:
        return {Unorm(p[1], 255), Unorm(p[2], 255), Unorm(p[3], 255), Unorm(p[0], 255)};
    case 6:
    {
        float v[4];
        std::memcpy(v, p, 16);
        return {v[1], v[2], v[3], v[0]};
    }
    case 20:
    {
        float v[4];
        std::memcpy(v, p, 16);
        return {v[0], v[1], v[2], v[3]};
    }
    case 7:
    {
        const uint16_t v = Load16(p);
        return {Unorm(v >> 11, 31), Unorm((v >> 5) & 63, 63), Unorm(v & 31, 31), 1.0f};
    }
    case 8:
        return {Unorm(p[2], 255), Unorm(p[1], 255), Unorm(p[0], 255), 1.0f};
    case 13:
    {
        const uint16_t v = Load16(p);
        return {Unorm(v >> 12, 15), Unorm((v >> 8) & 15, 15), Unorm((v >> 4) & 15, 15), Unorm(v & 15, 15)};
    }
    case 14:
        return {Unorm(p[2], 255), Unorm(p[1], 255), Unorm(p[0], 255), Unorm(p[3], 255)};
    case 17:
    {
        uint16_t v[4];
        std::memcpy(v, p, 8);
        return {HalfBitsToFloat(v[0]), HalfBitsToFloat(v[1]), HalfBitsToFloat(v[2]), HalfBitsToFloat(v[3])};
    }
    // ConvertPixelsGLES does not get here, because the size table has already refused such a
    // format.
    default:
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
}

void Encode(int format, const PixelRGBA& c, uint8_t* p)
{
    switch (format)
    {
    // Only alpha is stored; the colour is dropped.
    case 1:
        p[0] = static_cast<uint8_t>(ToUnorm(c.a, 255));
        break;
    case 2:
        Store16(p, (ToUnorm(c.a, 15) << 12) | (ToUnorm(c.r, 15) << 8) | (ToUnorm(c.g, 15) << 4) | ToUnorm(c.b, 15));
        break;
    case 3:
        p[0] = static_cast<uint8_t>(ToUnorm(c.r, 255));
        p[1] = static_cast<uint8_t>(ToUnorm(c.g, 255));
        p[2] = static_cast<uint8_t>(ToUnorm(c.b, 255));
        break;
    case 4:
        p[0] = static_cast<uint8_t>(ToUnorm(c.r, 255));
        p[1] = static_cast<uint8_t>(ToUnorm(c.g, 255));
        p[2] = static_cast<uint8_t>(ToUnorm(c.b, 255));
        p[3] = static_cast<uint8_t>(ToUnorm(c.a, 255));
        break;
    case 5:
        p[0] = static_cast<uint8_t>(ToUnorm(c.a, 255));
        p[1] = static_cast<uint8_t>(ToUnorm(c.r, 255));
        p[2] = static_cast<uint8_t>(ToUnorm(c.g, 255));
        p[3] = static_cast<uint8_t>(ToUnorm(c.b, 255));
        break;
    case 6:
    {
        const float v[4] = {c.a, c.r, c.g, c.b};
        std::memcpy(p, v, 16);
        break;
    }
    case 20:
    {
        const float v[4] = {c.r, c.g, c.b, c.a};
        std::memcpy(p, v, 16);
        break;
    }
    case 7:
        // Green has six bits, so its maximum is 63 while red and blue use 31. White packs to
        // 0xFFFF.
        Store16(p, (ToUnorm(c.r, 31) << 11) | (ToUnorm(c.g, 63) << 5) | ToUnorm(c.b, 31));
        break;
    case 8:
        p[0] = static_cast<uint8_t>(ToUnorm(c.b, 255));
        p[1] = static_cast<uint8_t>(ToUnorm(c.g, 255));
        p[2] = static_cast<uint8_t>(ToUnorm(c.r, 255));
        break;
    case 13:
        Store16(p, (ToUnorm(c.r, 15) << 12) | (ToUnorm(c.g, 15) << 8) | (ToUnorm(c.b, 15) << 4) | ToUnorm(c.a, 15));
        break;
    case 14:
        p[0] = static_cast<uint8_t>(ToUnorm(c.b, 255));
        p[1] = static_cast<uint8_t>(ToUnorm(c.g, 255));
        p[2] = static_cast<uint8_t>(ToUnorm(c.r, 255));
        p[3] = static_cast<uint8_t>(ToUnorm(c.a, 255));
        break;
    case 17:
    {
        const uint16_t v[4] = {FloatToHalfBits(c.r), FloatToHalfBits(c.g), FloatToHalfBits(c.b), FloatToHalfBits(c.a)};
        std::memcpy(p, v, 8);
        break;
    }
    default:
        break;
    }
}
} // namespace

int GetConvertiblePixelSizeGLES(int format)
{
    switch (format)
    {
    case 1:
        return 1;
    case 2:
    case 7:
    case 13:
        return 2;
    case 3:
    case 8:
        return 3;
    case 4:
    case 5:
    case 14:
        return 4;
    case 17:
        return 8;
    case 6:
    case 20:
        return 16;
    default:
        return 0;
    }
}

bool CanConvertPixelsGLES(int sourceFormat, int destinationFormat)
{
    return GetConvertiblePixelSizeGLES(sourceFormat) != 0 && GetConvertiblePixelSizeGLES(destinationFormat) != 0;
}

// Both strides are in bytes and may include padding; the caller must supply buffers that cover
// every row. A zero or negative width or height writes nothing and still returns true.
bool ConvertPixelsGLES(int sourceFormat, const uint8_t* source, int sourceRowBytes, int destinationFormat,
                       uint8_t* destination, int destinationRowBytes, int width, int height)
{
    if (!CanConvertPixelsGLES(sourceFormat, destinationFormat))
        return false;
    const int sourcePixel = GetConvertiblePixelSizeGLES(sourceFormat);
    const int destinationPixel = GetConvertiblePixelSizeGLES(destinationFormat);
    for (int y = 0; y < height; ++y)
    {
        // The row number is widened before the multiplication so that the offset of a late row in
        // a large image does not overflow an int.
        const uint8_t* from = source + static_cast<ptrdiff_t>(y) * sourceRowBytes;
        uint8_t* to = destination + static_cast<ptrdiff_t>(y) * destinationRowBytes;
        for (int x = 0; x < width; ++x)
            Encode(destinationFormat, Decode(sourceFormat, from + x * sourcePixel), to + x * destinationPixel);
    }
    return true;
}
