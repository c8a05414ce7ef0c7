/*
 * Converts rows of raw pixels to and from two common forms, ARGB32Pixel with byte channels and
 * ColorRGBAf with float channels. Each row function handles the formats close to its own form
 * directly and passes the others, one pixel at a time, to its counterpart for the other form.
 * Going through bytes limits the precision of packed formats even when the caller works in floats.
 * There is no shared state, and a format without kernels makes the row functions return without
 * converting.
 */
#include "Runtime/Core/Image/PixelKernels.h"

#include <cstring>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/HalfConversion.h"

namespace
{
// Packed words are little-endian in memory whatever the platform: bytes 0x21, 0x43 give 0x4321.
// Reading by bytes also needs no alignment.
uint16_t LoadWord(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Bits above the low 16 are dropped.
void StoreWord(uint8_t* p, uint32_t word)
{
    p[0] = static_cast<uint8_t>(word);
    p[1] = static_cast<uint8_t>(word >> 8);
}

// Multiplying by 17 repeats the four bits, so 0 stays 0, 3 becomes 51 and 15 becomes 255. The mask
// lets callers pass a shifted word with higher fields still in it.
uint8_t Widen4(uint32_t v)
{
    return static_cast<uint8_t>((v & 0xF) * 17);
}

// The top bits are repeated at the bottom so that 31 reaches 255. A plain shift would stop at 248.
uint8_t Widen5(uint32_t v)
{
    v &= 0x1F;
    return static_cast<uint8_t>(v << 3 | v >> 2);
}

// Same replication for six bits: 1 becomes 4, 32 becomes 130 and 63 becomes 255.
uint8_t Widen6(uint32_t v)
{
    v &= 0x3F;
    return static_cast<uint8_t>(v << 2 | v >> 4);
}

// Clamped to 0..1 (NaN to 0) and rounded to a byte.
uint8_t FloatToByte(float v)
{
    return ColorRGBA32::UnitFloatToByte(v);
}

// Copied bytewise because pixel data need not be aligned for a float.
float LoadFloat(const uint8_t* p)
{
    float v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

void StoreFloat(uint8_t* p, float v)
{
    std::memcpy(p, &v, sizeof(v));
}

float LoadHalf(const uint8_t* p)
{
    return HalfToFloat(LoadWord(p));
}

void StoreHalf(uint8_t* p, float v)
{
    StoreWord(p, FloatToHalfRounded(v));
}
} // namespace

// Rebuilds the float from its bits, which is exact since every half fits in a float. The exponent
// bias grows from 15 to 127, hence + 112, and the mantissa from 10 to 23 bits, hence << 13. 0xC000
// has exponent 16, which becomes 128, and so reads as -2. Infinity and NaN keep the all-ones
// exponent, and a zero keeps its sign.
float HalfToFloat(uint16_t half)
{
    const uint32_t sign = static_cast<uint32_t>(half & 0x8000u) << 16;
    uint32_t exponent = (half >> 10) & 0x1Fu;
    uint32_t mantissa = half & 0x3FFu;
    uint32_t bits;
    if (exponent == 0x1F)
        bits = sign | 0x7F800000u | (mantissa << 13);
    else if (exponent != 0)
        bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
    else if (mantissa == 0)
        bits = sign;
    else
    {
        // A denormal: normalise it.
        exponent = 113;
        // Shifts until the leading one reaches the implicit position, and ends because zero was
        // handled above. For 0x0001 it takes ten steps, so the exponent is 113 - 10 = 103, which
        // is 2^-24.
        while ((mantissa & 0x400u) == 0)
        {
            mantissa <<= 1;
            --exponent;
        }
        bits = sign | (exponent << 23) | ((mantissa & 0x3FFu) << 13);
    }
    float result;
    std::memcpy(&result, &bits, sizeof(result));
    return result;
}

// Only passes the raw bits on, so FloatToHalf alone decides what happens to mantissa bits that do
// not fit.
uint16_t FloatToHalfRounded(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return FloatToHalf(bits);
}

// YUY2 is uncompressed, but two neighbouring pixels share their chroma, so it cannot be converted
// one pixel at a time.
bool HasPixelKernels(int format)
{
    return IsUncompressedImageFormat(format) && format != kTexFormatYUY2;
}

// A format accepted here needs its own case in ReadRowFloat and WriteRowFloat. Without one, their
// default branch and that of the ARGB32 functions could call each other without end.
bool IsFloatKernelFormat(int format)
{
    return IsTextureFormatInRange15To17(format) || IsTextureFormatInSet6_18_19_20_23(format);
}

// Each case advances s by its own pixel size, so a new case must do so too. Formats without alpha
// get 0xFF.
void ReadRowARGB32(int format, const uint8_t* s, ARGB32Pixel* row, int count)
{
    for (int i = 0; i < count; ++i)
    {
        ARGB32Pixel& p = row[i];
        switch (format)
        {
        case kTexFormatAlpha8:
            // Colour is 0 here, and ReadRowFloat passes that on as black, unlike ReadPixelAsColor,
            // which reads Alpha8 as white.
            p = {s[0], 0, 0, 0};
            s += 1;
            break;
        case kTexFormatARGB4444:
        {
            const uint32_t w = LoadWord(s);
            p = {Widen4(w >> 12), Widen4(w >> 8), Widen4(w >> 4), Widen4(w)};
            s += 2;
            break;
        }
        case kTexFormatRGBA4444:
        {
            const uint32_t w = LoadWord(s);
            // Alpha sits in the lowest four bits, so 0x4321 gives a 17, r 68, g 51, b 34.
            p = {Widen4(w), Widen4(w >> 12), Widen4(w >> 8), Widen4(w >> 4)};
            s += 2;
            break;
        }
        case kTexFormatRGB565:
        {
            const uint32_t w = LoadWord(s);
            p = {0xFF, Widen5(w >> 11), Widen6(w >> 5), Widen5(w)};
            s += 2;
            break;
        }
        case kTexFormatRGB24:
            p = {0xFF, s[0], s[1], s[2]};
            s += 3;
            break;
        case kTexFormatBGR24:
            p = {0xFF, s[2], s[1], s[0]};
            s += 3;
            break;
        case kTexFormatRGBA32:
            p = {s[3], s[0], s[1], s[2]};
            s += 4;
            break;
        case kTexFormatARGB32:
            p = {s[0], s[1], s[2], s[3]};
            s += 4;
            break;
        case kTexFormatBGRA32:
            p = {s[3], s[2], s[1], s[0]};
            s += 4;
            break;
        case kTexFormatABGR32:
            p = {s[0], s[3], s[2], s[1]};
            s += 4;
            break;
        default:
        {
            // Float and half formats: clamped and rounded to bytes; nothing else has kernels.
            if (!IsFloatKernelFormat(format))
                return;
            ColorRGBAf c;
            // Channels the format lacks arrive as 1, so an RFloat pixel of 0.5 becomes r 128 with
            // the other three at 255.
            ReadRowFloat(format, s, &c, 1);
            p = {FloatToByte(c.a), FloatToByte(c.r), FloatToByte(c.g), FloatToByte(c.b)};
            s += GetBytesPerPixelOfFormat(format);
            break;
        }
        }
    }
}

// Packed formats keep the top bits of each byte without rounding. This exactly undoes the widening
// of ReadRowARGB32: 3 widens to 51, and 51 >> 4 is 3 again.
void WriteRowARGB32(int format, const ARGB32Pixel* row, uint8_t* d, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const ARGB32Pixel& p = row[i];
        switch (format)
        {
        case kTexFormatAlpha8:
            d[0] = p.a;
            d += 1;
            break;
        case kTexFormatARGB4444:
            StoreWord(d, static_cast<uint32_t>((p.a >> 4) << 12 | (p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4)));
            d += 2;
            break;
        case kTexFormatRGBA4444:
            StoreWord(d, static_cast<uint32_t>((p.r >> 4) << 12 | (p.g >> 4) << 8 | (p.b >> 4) << 4 | (p.a >> 4)));
            d += 2;
            break;
        case kTexFormatRGB565:
            StoreWord(d, static_cast<uint32_t>((p.r >> 3) << 11 | (p.g >> 2) << 5 | (p.b >> 3)));
            d += 2;
            break;
        case kTexFormatRGB24:
            d[0] = p.r, d[1] = p.g, d[2] = p.b;
            d += 3;
            break;
        case kTexFormatBGR24:
            d[0] = p.b, d[1] = p.g, d[2] = p.r;
            d += 3;
            break;
        case kTexFormatRGBA32:
            d[0] = p.r, d[1] = p.g, d[2] = p.b, d[3] = p.a;
            d += 4;
            break;
        case kTexFormatARGB32:
            d[0] = p.a, d[1] = p.r, d[2] = p.g, d[3] = p.b;
            d += 4;
            break;
        case kTexFormatBGRA32:
            d[0] = p.b, d[1] = p.g, d[2] = p.r, d[3] = p.a;
            d += 4;
            break;
        case kTexFormatABGR32:
            d[0] = p.a, d[1] = p.b, d[2] = p.g, d[3] = p.r;
            d += 4;
            break;
        default:
        {
            if (!IsFloatKernelFormat(format))
                return;
            const ColorRGBAf c(p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f);
            WriteRowFloat(format, &c, d, 1);
            d += GetBytesPerPixelOfFormat(format);
            break;
        }
        }
    }
}

// Here the loop advances s, so the cases only use offsets from the start of the pixel.
void ReadRowFloat(int format, const uint8_t* s, ColorRGBAf* row, int count)
{
    const int bytes = GetBytesPerPixelOfFormat(format);
    for (int i = 0; i < count; ++i, s += bytes)
    {
        ColorRGBAf& c = row[i];
        switch (format)
        {
        case kTexFormatRFloat:
            c = {LoadFloat(s), 1.0f, 1.0f, 1.0f};
            break;
        case kTexFormatRGFloat:
            c = {LoadFloat(s), LoadFloat(s + 4), 1.0f, 1.0f};
            break;
        case kTexFormatRGBFloat:
            c = {LoadFloat(s), LoadFloat(s + 4), LoadFloat(s + 8), 1.0f};
            break;
        case kTexFormatRGBAFloat:
            c = {LoadFloat(s), LoadFloat(s + 4), LoadFloat(s + 8), LoadFloat(s + 12)};
            break;
        case kTexFormatARGBFloat:
            c = {LoadFloat(s + 4), LoadFloat(s + 8), LoadFloat(s + 12), LoadFloat(s)};
            break;
        case kTexFormatRHalf:
            c = {LoadHalf(s), 1.0f, 1.0f, 1.0f};
            break;
        case kTexFormatRGHalf:
            c = {LoadHalf(s), LoadHalf(s + 2), 1.0f, 1.0f};
            break;
        case kTexFormatRGBAHalf:
            c = {LoadHalf(s), LoadHalf(s + 2), LoadHalf(s + 4), LoadHalf(s + 6)};
            break;
        default:
        {
            if (!HasPixelKernels(format))
                return;
            ARGB32Pixel p;
            // Packed channels are widened to bytes before the division, so a five-bit 1 reads as
            // 8/255, not as 1/31.
            ReadRowARGB32(format, s, &p, 1);
            c = {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f};
            break;
        }
        }
    }
}

// Float channels are stored unclamped. The cases run from the widest format to the narrowest, each
// storing its last channel and falling through to the rest, so their order matters.
void WriteRowFloat(int format, const ColorRGBAf* row, uint8_t* d, int count)
{
    const int bytes = GetBytesPerPixelOfFormat(format);
    for (int i = 0; i < count; ++i, d += bytes)
    {
        const ColorRGBAf& c = row[i];
        switch (format)
        {
        case kTexFormatRGBAFloat:
            StoreFloat(d + 12, c.a);
            [[fallthrough]];
        case kTexFormatRGBFloat:
            StoreFloat(d + 8, c.b);
            [[fallthrough]];
        case kTexFormatRGFloat:
            StoreFloat(d + 4, c.g);
            [[fallthrough]];
        case kTexFormatRFloat:
            StoreFloat(d, c.r);
            break;
        // Alpha comes first and shifts the other offsets, so this format cannot share the chain
        // above.
        case kTexFormatARGBFloat:
            StoreFloat(d, c.a);
            StoreFloat(d + 4, c.r);
            StoreFloat(d + 8, c.g);
            StoreFloat(d + 12, c.b);
            break;
        case kTexFormatRGBAHalf:
            StoreHalf(d + 6, c.a);
            // No three-channel half format is handled, so blue is stored together with alpha.
            StoreHalf(d + 4, c.b);
            [[fallthrough]];
        case kTexFormatRGHalf:
            StoreHalf(d + 2, c.g);
            [[fallthrough]];
        case kTexFormatRHalf:
            StoreHalf(d, c.r);
            break;
        default:
        {
            if (!HasPixelKernels(format))
                return;
            // Rounds to a byte first, and WriteRowARGB32 then cuts off the low bits. Green 0.2 in
            // 565 becomes 51 and then 51 >> 2 = 12, where rounding 12.6 directly would give 13.
            const ARGB32Pixel p = {FloatToByte(c.a), FloatToByte(c.r), FloatToByte(c.g), FloatToByte(c.b)};
            WriteRowARGB32(format, &p, d, 1);
            break;
        }
        }
    }
}
