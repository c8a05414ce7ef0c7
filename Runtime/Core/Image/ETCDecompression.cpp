#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Image/TextureDecompression.h"
#include "Runtime/Core/Image/TextureFormat.h"

// ETC1, ETC2 and EAC blocks decoded as OpenGL ES 3.0 decodes them.
namespace
{
constexpr int kETCModifiers[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};
constexpr int kETCDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};
constexpr int kEACModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11},  {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10},  {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},   {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},   {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8},
};

uint64_t LoadEtcWord(const uint8_t* p)
{
    uint64_t word = 0;
    for (int i = 0; i < 8; ++i)
        word = word << 8 | p[i];
    return word;
}

uint32_t EtcBits(uint64_t word, int high, int low)
{
    return static_cast<uint32_t>((word >> low) & ((uint64_t{1} << (high - low + 1)) - 1));
}

uint8_t EtcClamp(int v)
{
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

int EtcExtend4(uint32_t v)
{
    return static_cast<int>(v * 17);
}

int EtcExtend5(uint32_t v)
{
    return static_cast<int>(v << 3 | v >> 2);
}

int EtcExtend6(uint32_t v)
{
    return static_cast<int>(v << 2 | v >> 4);
}

int EtcExtend7(uint32_t v)
{
    return static_cast<int>(v << 1 | v >> 6);
}

struct EtcColor
{
    int r, g, b;
};

// 16 RGBA pixels of one block, row-major (index y * 4 + x).
using EtcBlockPixels = uint8_t[16][4];

void SetEtcPixel(EtcBlockPixels& out, int x, int y, EtcColor c, uint8_t alpha)
{
    uint8_t* p = out[y * 4 + x];
    p[0] = EtcClamp(c.r), p[1] = EtcClamp(c.g), p[2] = EtcClamp(c.b), p[3] = alpha;
}

// The 2-bit index of pixel (x, y): its bit number is x * 4 + y in both index halves.
int EtcPixelIndex(uint64_t word, int x, int y)
{
    const int bit = x * 4 + y;
    return static_cast<int>(((word >> (16 + bit)) & 1) << 1 | ((word >> bit) & 1));
}

// Four paint colours selected by the pixel indices (T and H modes); index 2 is transparent when
// `punchThrough` and not opaque.
void DecodePaint(uint64_t word, const EtcColor (&paint)[4], bool transparentIndex2, EtcBlockPixels& out)
{
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const int index = EtcPixelIndex(word, x, y);
            if (transparentIndex2 && index == 2)
                std::memset(out[y * 4 + x], 0, 4);
            else
                SetEtcPixel(out, x, y, paint[index], 255);
        }
}

EtcColor EtcOffset(EtcColor c, int d)
{
    return {c.r + d, c.g + d, c.b + d};
}

void DecodeT(uint64_t word, bool transparentIndex2, EtcBlockPixels& out)
{
    const EtcColor base1 = {EtcExtend4(EtcBits(word, 60, 59) << 2 | EtcBits(word, 57, 56)),
                            EtcExtend4(EtcBits(word, 55, 52)), EtcExtend4(EtcBits(word, 51, 48))};
    const EtcColor base2 = {EtcExtend4(EtcBits(word, 47, 44)), EtcExtend4(EtcBits(word, 43, 40)),
                            EtcExtend4(EtcBits(word, 39, 36))};
    const int d = kETCDistances[EtcBits(word, 35, 34) << 1 | EtcBits(word, 32, 32)];
    const EtcColor paint[4] = {base1, EtcOffset(base2, d), base2, EtcOffset(base2, -d)};
    DecodePaint(word, paint, transparentIndex2, out);
}

void DecodeH(uint64_t word, bool transparentIndex2, EtcBlockPixels& out)
{
    const uint32_t r1 = EtcBits(word, 62, 59);
    const uint32_t g1 = EtcBits(word, 58, 56) << 1 | EtcBits(word, 52, 52);
    const uint32_t b1 = EtcBits(word, 51, 51) << 3 | EtcBits(word, 49, 47);
    const uint32_t r2 = EtcBits(word, 46, 43), g2 = EtcBits(word, 42, 39), b2 = EtcBits(word, 38, 35);
    const EtcColor base1 = {EtcExtend4(r1), EtcExtend4(g1), EtcExtend4(b1)};
    const EtcColor base2 = {EtcExtend4(r2), EtcExtend4(g2), EtcExtend4(b2)};
    const uint32_t value1 = r1 << 8 | g1 << 4 | b1;
    const uint32_t value2 = r2 << 8 | g2 << 4 | b2;
    const uint32_t index = EtcBits(word, 34, 34) << 2 | EtcBits(word, 32, 32) << 1 | (value1 >= value2 ? 1u : 0u);
    const int d = kETCDistances[index];
    const EtcColor paint[4] = {EtcOffset(base1, d), EtcOffset(base1, -d), EtcOffset(base2, d), EtcOffset(base2, -d)};
    DecodePaint(word, paint, transparentIndex2, out);
}

void DecodePlanar(uint64_t word, EtcBlockPixels& out)
{
    const EtcColor o = {EtcExtend6(EtcBits(word, 62, 57)),
                        EtcExtend7(EtcBits(word, 56, 56) << 6 | EtcBits(word, 54, 49)),
                        EtcExtend6(EtcBits(word, 48, 48) << 5 | EtcBits(word, 44, 43) << 3 | EtcBits(word, 41, 39))};
    const EtcColor h = {EtcExtend6(EtcBits(word, 38, 34) << 1 | EtcBits(word, 32, 32)),
                        EtcExtend7(EtcBits(word, 31, 25)), EtcExtend6(EtcBits(word, 24, 19))};
    const EtcColor v = {EtcExtend6(EtcBits(word, 18, 13)), EtcExtend7(EtcBits(word, 12, 6)),
                        EtcExtend6(EtcBits(word, 5, 0))};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const auto channel = [&](int oc, int hc, int vc)
            { return (x * (hc - oc) + y * (vc - oc) + 4 * oc + 2) >> 2; };
            SetEtcPixel(out, x, y, {channel(o.r, h.r, v.r), channel(o.g, h.g, v.g), channel(o.b, h.b, v.b)}, 255);
        }
}

// Individual and differential modes: two sub-blocks, each a base colour and a modifier table.
void DecodeSubBlocks(uint64_t word, const EtcColor (&base)[2], bool transparentIndex2, EtcBlockPixels& out)
{
    const bool flip = EtcBits(word, 32, 32) != 0;
    const uint32_t tables[2] = {EtcBits(word, 39, 37), EtcBits(word, 36, 34)};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const int sub = flip ? (y >= 2 ? 1 : 0) : (x >= 2 ? 1 : 0);
            const int index = EtcPixelIndex(word, x, y);
            if (transparentIndex2 && index == 2)
            {
                std::memset(out[y * 4 + x], 0, 4);
                continue;
            }
            const int* modifiers = kETCModifiers[tables[sub]];
            int modifier = (index & 1) ? modifiers[1] : modifiers[0];
            if (index & 2)
                modifier = -modifier;
            // Without the opaque flag, punch-through blocks drop the small modifier.
            if (transparentIndex2 && (index & 1) == 0)
                modifier = 0;
            SetEtcPixel(out, x, y, EtcOffset(base[sub], modifier), 255);
        }
}

// An ETC1/ETC2 colour block. `punchThrough`: the differential bit is the opaque flag.
void DecodeColorBlock(uint64_t word, bool punchThrough, EtcBlockPixels& out)
{
    const bool differential = punchThrough || EtcBits(word, 33, 33) != 0;
    const bool transparentIndex2 = punchThrough && EtcBits(word, 33, 33) == 0;
    if (!differential)
    {
        const EtcColor base[2] = {
            {EtcExtend4(EtcBits(word, 63, 60)), EtcExtend4(EtcBits(word, 55, 52)), EtcExtend4(EtcBits(word, 47, 44))},
            {EtcExtend4(EtcBits(word, 59, 56)), EtcExtend4(EtcBits(word, 51, 48)), EtcExtend4(EtcBits(word, 43, 40))}};
        DecodeSubBlocks(word, base, false, out);
        return;
    }
    const auto signed3 = [](uint32_t v) { return static_cast<int>(v) - ((v & 4) ? 8 : 0); };
    const int r = static_cast<int>(EtcBits(word, 63, 59)), g = static_cast<int>(EtcBits(word, 55, 51)),
              b = static_cast<int>(EtcBits(word, 47, 43));
    const int r2 = r + signed3(EtcBits(word, 58, 56));
    const int g2 = g + signed3(EtcBits(word, 50, 48));
    const int b2 = b + signed3(EtcBits(word, 42, 40));
    if (r2 < 0 || r2 > 31)
        DecodeT(word, transparentIndex2, out);
    else if (g2 < 0 || g2 > 31)
        DecodeH(word, transparentIndex2, out);
    else if (b2 < 0 || b2 > 31)
        DecodePlanar(word, out);
    else
    {
        const EtcColor base[2] = {{EtcExtend5(static_cast<uint32_t>(r)), EtcExtend5(static_cast<uint32_t>(g)),
                                   EtcExtend5(static_cast<uint32_t>(b))},
                                  {EtcExtend5(static_cast<uint32_t>(r2)), EtcExtend5(static_cast<uint32_t>(g2)),
                                   EtcExtend5(static_cast<uint32_t>(b2))}};
        DecodeSubBlocks(word, base, transparentIndex2, out);
    }
}

// An EAC alpha block into the alpha bytes.
void DecodeAlphaBlock(uint64_t word, EtcBlockPixels& out)
{
    const int base = static_cast<int>(EtcBits(word, 63, 56));
    const int multiplier = static_cast<int>(EtcBits(word, 55, 52));
    const int* modifiers = kEACModifiers[EtcBits(word, 51, 48)];
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
        {
            const int bit = 45 - 3 * (x * 4 + y);
            out[y * 4 + x][3] = EtcClamp(base + modifiers[EtcBits(word, bit + 2, bit)] * multiplier);
        }
}
} // namespace

void DecompressETCLevel(int format, int width, int height, const uint8_t* source, int destWidth, int destHeight,
                        uint8_t* destination)
{
    const bool withAlpha = format == kTexFormatETC2_RGBA8;
    const bool punchThrough = format == kTexFormatETC2_RGBA1;
    const int blockBytes = withAlpha ? 16 : 8;
    // Not (width + 3) / 4: a width near INT_MAX would wrap.
    const int blocksAcross = width / 4 + (width % 4 > 0 ? 1 : 0);
    const int blocksDown = height / 4 + (height % 4 > 0 ? 1 : 0);
    const size_t stride = static_cast<size_t>(destWidth) * 4;
    EtcBlockPixels pixels;
    for (int i = 0; i < blocksDown; ++i)
    {
        // Blocks are clipped to the destination, whatever the level's size.
        const int rows = std::min(4, destHeight - 4 * i);
        for (int j = 0; j < blocksAcross; ++j, source += blockBytes)
        {
            const int columns = std::min(4, destWidth - 4 * j);
            if (rows <= 0 || columns <= 0)
                continue;
            DecodeColorBlock(LoadEtcWord(source + (withAlpha ? 8 : 0)), punchThrough, pixels);
            if (withAlpha)
                DecodeAlphaBlock(LoadEtcWord(source), pixels);
            for (int y = 0; y < rows; ++y)
                std::memcpy(destination + static_cast<size_t>(4 * i + y) * stride + static_cast<size_t>(4 * j) * 4,
                            pixels[y * 4], static_cast<size_t>(columns) * 4);
        }
    }
}
