/*
 * Answers questions about texture-format codes from two constant tables and a few fixed code
 * ranges. One table gives bytes per pixel and the other the channel layout; the remaining queries
 * test ranges and do not consult the tables. Nothing here changes at run time, and both table
 * lookups check the code first, so an arbitrary int cannot index out of bounds. The queries are
 * independent: a code may be refused by one and still get an ordinary answer from another.
 */
#include "Runtime/Graphics/TextureFormat.h"

#include <cstdint>
#include <limits>

namespace
{
constexpr int kTextureFormatCount = 62;

// Elements not listed are zero-initialised, which is the answer wanted for codes 24..61. These
// sizes are not interchangeable with a layout's bytesPerPixel: code 9 has 2 here, but the shared
// layout it gets says 4.
constexpr int32_t kBytesPerPixel[kTextureFormatCount] = {
    0,  1, 2, 3,  4, 4, 16, 2, 3, 2, // 0..9
    0,  0, 0, 2,  4, 2, 4,  8, 4, 8, // 10..19
    16, 2, 0, 12,                    // 20..23
    // 24..61: compressed or unassigned
};

// Both ends are included, so table checks pass the count minus one.
bool InRange(int format, int first, int last)
{
    return format >= first && format <= last;
}

constexpr TextureChannelLayout kNone = {0, 0, 0};

// The mask is in place, not shifted down: five bits at shift 11 are 0x1F << 11 = 0xF800. Nothing
// checks that the three values agree.
constexpr TextureChannelLayout Bits(uint32_t count, uint32_t shift, uint32_t mask)
{
    return {count, shift, mask};
}

// Float and half channels: (1, component index, channel bit).
constexpr TextureChannelLayout kFloatRed = {1, 0, 1};
constexpr TextureChannelLayout kFloatGreen = {1, 1, 2};
constexpr TextureChannelLayout kFloatBlue = {1, 2, 4};
constexpr TextureChannelLayout kFloatAlpha = {1, 3, 8};

// Channels are passed alpha first, matching the field order of TexturePixelLayout. The three flags
// are positional too, and exactly one is set by each of these helpers.
constexpr TexturePixelLayout Integer(int32_t bytes, TextureChannelLayout a, TextureChannelLayout r,
                                     TextureChannelLayout g, TextureChannelLayout b)
{
    return {true, false, false, bytes, a, r, g, b, kNone};
}

constexpr TexturePixelLayout Float(int32_t bytes, TextureChannelLayout a, TextureChannelLayout r,
                                   TextureChannelLayout g, TextureChannelLayout b)
{
    return {false, true, false, bytes, a, r, g, b, kNone};
}

constexpr TexturePixelLayout Half(int32_t bytes, TextureChannelLayout a, TextureChannelLayout r, TextureChannelLayout g,
                                  TextureChannelLayout b)
{
    return {false, false, true, bytes, a, r, g, b, kNone};
}

// Alpha is in the top byte and red in the lowest: the word 0x80402010 has alpha 0x80, blue 0x40,
// green 0x20 and red 0x10.
constexpr TexturePixelLayout kDefaultLayout =
    Integer(4, Bits(8, 24, 0xFF000000u), Bits(8, 0, 0xFFu), Bits(8, 8, 0xFF00u), Bits(8, 16, 0xFF0000u));

// The reverse byte order of the default: the same colour is the word 0x10204080.
constexpr TexturePixelLayout kLayout1000 =
    Integer(4, Bits(8, 0, 0xFFu), Bits(8, 24, 0xFF000000u), Bits(8, 16, 0xFF0000u), Bits(8, 8, 0xFF00u));

// Codes 0..23; codes without a layout of their own use the default one.
constexpr int kOwnLayoutCount = 24;
// The position is the format code, so entries cannot be dropped or reordered; one missing at the
// end would compile and leave a record of zeros. Default entries are copies, so a layout's address
// does not tell whether it is the default.
constexpr TexturePixelLayout kPixelLayouts[kOwnLayoutCount] = {
    kDefaultLayout,                                                                                       // 0
    Integer(1, Bits(8, 0, 0xFFu), kNone, kNone, kNone),                                                   // 1
    Integer(2, Bits(4, 12, 0xF000u), Bits(4, 8, 0x0F00u), Bits(4, 4, 0x00F0u), Bits(4, 0, 0x000Fu)),      // 2
    Integer(3, kNone, Bits(8, 0, 0xFFu), Bits(8, 8, 0xFF00u), Bits(8, 16, 0xFF0000u)),                    // 3
    kDefaultLayout,                                                                                       // 4
    Integer(4, Bits(8, 0, 0xFFu), Bits(8, 8, 0xFF00u), Bits(8, 16, 0xFF0000u), Bits(8, 24, 0xFF000000u)), // 5
    Float(16, kFloatAlpha, kFloatRed, kFloatGreen, kFloatBlue),                                           // 6
    Integer(2, kNone, Bits(5, 11, 0xF800u), Bits(6, 5, 0x07E0u), Bits(5, 0, 0x001Fu)),                    // 7
    Integer(3, kNone, Bits(8, 16, 0xFF0000u), Bits(8, 8, 0xFF00u), Bits(8, 0, 0xFFu)),                    // 8
    kDefaultLayout,                                                                                       // 9
    kDefaultLayout,                                                                                       // 10
    kDefaultLayout,                                                                                       // 11
    kDefaultLayout,                                                                                       // 12
    Integer(2, Bits(4, 0, 0x000Fu), Bits(4, 12, 0xF000u), Bits(4, 8, 0x0F00u), Bits(4, 4, 0x00F0u)),      // 13
    Integer(4, Bits(8, 24, 0xFF000000u), Bits(8, 16, 0xFF0000u), Bits(8, 8, 0xFF00u), Bits(8, 0, 0xFFu)), // 14
    Half(2, kNone, kFloatRed, kNone, kNone),                                                              // 15
    Half(4, kNone, kFloatRed, kFloatGreen, kNone),                                                        // 16
    Half(8, kFloatAlpha, kFloatRed, kFloatGreen, kFloatBlue),                                             // 17
    Float(4, kNone, kFloatRed, kNone, kNone),                                                             // 18
    Float(8, kNone, kFloatRed, kFloatGreen, kNone),                                                       // 19
    Float(16, kFloatAlpha, kFloatRed, kFloatGreen, kFloatBlue),                                           // 20
    kDefaultLayout,                                                                                       // 21
    kDefaultLayout,                                                                                       // 22
    Float(12, kNone, kFloatRed, kFloatGreen, kFloatBlue),                                                 // 23
};
} // namespace

// Code 1000 also gives 0, though it has a 4-byte layout.
int GetBytesPerPixelOfFormat(int format)
{
    if (!InRange(format, 0, kTextureFormatCount - 1))
        return 0;
    return kBytesPerPixel[format];
}

int GetTextureFormatRowBytes(int width, int format)
{
    // Widths come from files: a row that no int can hold (or a negative width) has no size.
    const int64_t bytes = static_cast<int64_t>(width) * GetBytesPerPixelOfFormat(format);
    // The product is formed in 64 bits so that this test sees the true value: 134217728 pixels of
    // 16 bytes are 2147483648, one more than an int holds, and give 0; one pixel fewer fits.
    if (bytes < 0 || bytes > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(bytes);
}

bool IsValidTextureFormat(int format)
{
    // The gaps are 0, 28, 29 and 37..40. Valid does not mean a pixel size exists: code 10 passes
    // and has 0 bytes per pixel.
    return InRange(format, 1, 27) || InRange(format, 30, 36) || InRange(format, 41, 61);
}

int GetTextureFormatBlockSize(int format)
{
    // Validity is not checked: 28 and 29 give 4 although IsValidTextureFormat refuses them.
    const bool blocks4 =
        InRange(format, 10, 12) || InRange(format, 24, 29) || InRange(format, 34, 36) || InRange(format, 41, 47);
    return blocks4 ? 4 : 1;
}

// Not the same answer as GetTextureFormatBlockSize: code 30 gives 16 here and 1 there, code 28
// gives 1 here and 4 there.
int GetTextureFormatSizeClass(int format)
{
    if (format == 30 || format == 31)
        return 16;
    if (format == 32 || format == 33 || format == 60 || format == 61)
        return 8;
    if (InRange(format, 10, 12) || InRange(format, 24, 27) || InRange(format, 34, 36) || InRange(format, 41, 47))
        return 4;
    return 1;
}

bool IsTextureFormatInRange15To17(int format)
{
    return InRange(format, 15, 17);
}

bool IsTextureFormatInSet6_18_19_20_23(int format)
{
    return format == 6 || InRange(format, 18, 20) || format == 23;
}

bool IsHalfFloatOrTextureFormat24(int format)
{
    // True does not promise a float layout: for 24, GetTexturePixelLayout returns the default
    // integer one.
    return IsTextureFormatInRange15To17(format) || IsTextureFormatInSet6_18_19_20_23(format) || format == 24;
}

// Cannot be replaced by looking at a layout's alpha channel: code 10 shares the default layout
// with its 8 alpha bits, yet is not in this set.
bool IsTextureFormatInAlphaSet(int format)
{
    switch (format)
    {
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
    case 9:
    case 11:
    case 12:
    case 13:
    case 14:
    case 17:
    case 20:
    case 25:
    case 31:
    case 33:
    case 36:
    case 46:
    case 47:
    case 61:
        return true;
    default:
        return InRange(format, 54, 59);
    }
}

bool IsRenderTextureFormat1Or3(int format)
{
    return format == 1 || format == 3;
}

bool IsFormatAllowedForDevice(int format, int deviceKind)
{
    switch (format)
    {
    case 3:
    case 4:
    case 5:
    case 6:
    case 17:
    case 20:
        return true;
    case 0:
    case 1:
    {
        const bool kindWithAlpha8 = deviceKind == 8 || deviceKind == 11 || deviceKind == 16;
        // Exactly one of codes 0 and 1 is allowed for any device kind: kind 8 takes 1 and refuses
        // 0, kind 2 takes 0 and refuses 1. The kind matters for no other code.
        return (format == 1) == kindWithAlpha8;
    }
    default:
        return false;
    }
}

const TexturePixelLayout& GetTexturePixelLayout(int format)
{
    // Tested before the range, which would otherwise send 1000 to the default. Unknown codes get a
    // usable layout rather than a failure, so a caller that must reject them has to ask
    // IsValidTextureFormat. The reference is to a constant and stays valid for the whole run.
    if (format == 1000)
        return kLayout1000;
    if (!InRange(format, 0, kOwnLayoutCount - 1))
        return kDefaultLayout;
    return kPixelLayouts[format];
}
