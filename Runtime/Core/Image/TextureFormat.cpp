/*
 * Answers questions about numeric texture format codes: how a pixel is laid out, how many bytes an
 * image or mip chain takes, and which class a code belongs to. Two tables indexed by the code
 * supply pixel sizes and channel layouts, with one extra layout kept outside them for
 * kTexFormatABGR32. CalculateImageSize is the base of the size functions: the whole-block and mip
 * chain variants call it and adjust or sum its result. The two block copy functions work out their
 * own row strides from block counts, and the last two functions return decode constants per
 * encoding. The tables are constant and nothing else is kept between calls, so no call order is
 * needed.
 */
#include "Runtime/Core/Image/TextureFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "Runtime/Core/Math/ColorSpaceConversion.h"

namespace
{
constexpr int kTextureFormatCount = 62;

// Indexed directly by format code, so the position of an entry is its meaning. The slots after 23
// are zero-initialised, which makes their pixel size 0, and CalculateImageSize then yields 0 for
// such a code unless its switch or the ASTC branch handles it.
constexpr int32_t kBytesPerPixel[kTextureFormatCount] = {
    0,  1, 2, 3,  4, 4, 16, 2, 3, 2, // 0..9
    0,  0, 0, 2,  4, 2, 4,  8, 4, 8, // 10..19
    16, 2, 0, 12,                    // 20..23
    // 24..61: compressed or unassigned
};

// Both ends are inclusive, so InRange(format, 15, 17) accepts 15, 16 and 17.
bool InRange(int format, int first, int last)
{
    return format >= first && format <= last;
}

// An absent channel: with a zero mask, extraction gives 0 whatever the pixel holds.
constexpr TextureChannelLayout kNone = {0, 0, 0};

// The mask is already in place within the pixel, so a channel is read as (pixel & mask) >> shift.
// For Bits(6, 5, 0x07E0), the pixel 0xFFFF gives 0x07E0 >> 5 = 63, the top value of 6 bits.
constexpr TextureChannelLayout Bits(uint32_t count, uint32_t shift, uint32_t mask)
{
    return {count, shift, mask};
}

// Float and half channels: (1, component index, 1 << component index).
constexpr TextureChannelLayout Component(uint32_t index)
{
    return {1, index, 1u << index};
}
constexpr TextureChannelLayout kFloatRed = Component(0);
constexpr TextureChannelLayout kFloatGreen = Component(1);
constexpr TextureChannelLayout kFloatBlue = Component(2);
constexpr TextureChannelLayout kFloatAlpha = Component(3);

// Integer, Float and Half differ in which one of the three leading flags is true. Channels are
// passed in the order alpha, red, green, blue, which is not the order they have in memory.
constexpr TextureFormatLayout Integer(int32_t bytes, TextureChannelLayout a, TextureChannelLayout r,
                                      TextureChannelLayout g, TextureChannelLayout b)
{
    return {true, false, false, bytes, kNone, a, r, g, b};
}

constexpr TextureFormatLayout Float(int32_t bytes, TextureChannelLayout a, TextureChannelLayout r,
                                    TextureChannelLayout g, TextureChannelLayout b)
{
    return {false, true, false, bytes, kNone, a, r, g, b};
}

constexpr TextureFormatLayout Half(int32_t bytes, TextureChannelLayout a, TextureChannelLayout r,
                                   TextureChannelLayout g, TextureChannelLayout b)
{
    return {false, false, true, bytes, kNone, a, r, g, b};
}

// Red sits in the lowest byte and alpha in the highest. This is also the fallback of
// GetTextureFormatLayout, so its 4 bytes say nothing about the real size of a code that merely
// falls back to it; GetBytesPerPixelOfFormat gives 0 for code 10, for example.
constexpr TextureFormatLayout kDefaultLayout =
    Integer(4, Bits(8, 24, 0xFF000000u), Bits(8, 0, 0xFFu), Bits(8, 8, 0xFF00u), Bits(8, 16, 0xFF0000u));

// The default layout with its channels in reverse: alpha in the lowest byte, red in the highest.
constexpr TextureFormatLayout kLayout1000 =
    Integer(4, Bits(8, 0, 0xFFu), Bits(8, 24, 0xFF000000u), Bits(8, 16, 0xFF0000u), Bits(8, 8, 0xFF00u));

// Codes 0..23; codes without a layout of their own use the default one.
constexpr int kOwnLayoutCount = 24;
// The index is the format code, so entries cannot be reordered or dropped. The Half entries are
// 15..17 and the Float entries 6, 18..20 and 23, the same sets that the two numbered predicates
// further down test; a change here has to be matched there.
constexpr TextureFormatLayout kPixelLayouts[kOwnLayoutCount] = {
    kDefaultLayout,                                                                                       // 0
    Integer(1, Bits(8, 0, 0xFFu), kNone, kNone, kNone),                                                   // 1
    Integer(2, Bits(4, 12, 0xF000u), Bits(4, 8, 0x0F00u), Bits(4, 4, 0x00F0u), Bits(4, 0, 0x000Fu)),      // 2
    Integer(3, kNone, Bits(8, 0, 0xFFu), Bits(8, 8, 0xFF00u), Bits(8, 16, 0xFF0000u)),                    // 3
    kDefaultLayout,                                                                                       // 4
    Integer(4, Bits(8, 0, 0xFFu), Bits(8, 8, 0xFF00u), Bits(8, 16, 0xFF0000u), Bits(8, 24, 0xFF000000u)), // 5
    Float(16, Component(0), Component(1), Component(2), Component(3)),                                    // 6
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

// Sides come from files: a size past 64 bits reads as the largest size, which no block holds.
uint64_t SaturatingMultiply(uint64_t a, uint64_t b)
{
    // Dividing the maximum by b detects the overflow before it happens, and the b != 0 test has to
    // come first to keep that division defined.
    return b != 0 && a > std::numeric_limits<uint64_t>::max() / b ? std::numeric_limits<uint64_t>::max() : a * b;
}

uint64_t SaturatingAdd(uint64_t a, uint64_t b)
{
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

// Rounds up to whole blocks: size 5 with edge 4 gives (5 + 3) / 4 = 2, and size 0 gives 0.
// Widening first keeps the addition from overflowing int. A negative size would turn into a huge
// count, so callers clamp or reject it beforehand.
uint64_t BlockCount(int size, int edge)
{
    return (static_cast<uint64_t>(size) + static_cast<uint64_t>(edge) - 1) / static_cast<uint64_t>(edge);
}

// Bytes of the 4-bit formats sized from their padded pixel count.
uint64_t PaddedBits(int width, int height, int minWidth, int minHeight, int bitsPerPixel)
{
    // Small sides are raised to the minimum, but larger ones are not rounded up to a multiple of
    // it. A 5x5 image with 4x4 minimums and 4 bits per pixel counts 25 pixels, 100 bits, hence 13
    // bytes.
    const uint64_t w = static_cast<uint64_t>(std::max(width, minWidth));
    const uint64_t h = static_cast<uint64_t>(std::max(height, minHeight));
    // w * h needs no guard, since two positive ints multiply to less than 2^62; only the factor of
    // bits can pass 64 bits.
    const uint64_t bits = SaturatingMultiply(w * h, static_cast<uint64_t>(bitsPerPixel));
    // A saturated value is passed on whole, because dividing it by 8 would make it look like an
    // ordinary size. Adding the remainder separately avoids the overflow that bits + 7 could
    // cause.
    return bits == std::numeric_limits<uint64_t>::max() ? bits : bits / 8 + (bits % 8 != 0 ? 1 : 0);
}

// floor(log2) of the nibble values 0..15; -1 for 0.
constexpr int kNibbleLog2[16] = {-1, 0, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3};

// Halves the search range at each step until a nibble is left for the table. For 300, the shift by
// 8 leaves 1 and base 8, the shift by 4 is skipped, and 8 + 0 = 8, as 256 <= 300 < 512. Zero gives
// -1.
int HighestBit(uint32_t value)
{
    int base = 0;
    if (value >> 16)
    {
        value >>= 16;
        base += 16;
    }
    if (value >> 8)
    {
        value >>= 8;
        base += 8;
    }
    if (value >> 4)
    {
        value >>= 4;
        base += 4;
    }
    return base + kNibbleLog2[value];
}

// Bytes of one block of the block-compressed codes CopyCompressedImageWithPadding handles.
int CompressedBlockBytes(int format)
{
    switch (format)
    {
    case kTexFormatDXT1:
    case kTexFormatBC4:
    case kTexFormatETC_RGB4:
    case kTexFormatATC_RGB4:
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1:
        return 8;
    // Every other code counts as 16 bytes, including codes that are not block-compressed at all,
    // so the caller has to pass a suitable format.
    default:
        return 16;
    }
}

// 2^2.2 and 5^2.2, stored by their exact bits.
constexpr float kDoubleLDRLinear = 4.59479380f;
constexpr float kRGBMLinearRange = 34.4932442f;
} // namespace

int GetBytesPerPixelOfFormat(int format)
{
    // Answered ahead of the range check, so this code needs no slot in the table.
    if (format == kTexFormatABGR32)
        return kLayout1000.bytesPerPixel;
    if (!InRange(format, 0, kTextureFormatCount - 1))
        return 0;
    return kBytesPerPixel[format];
}

// The product is formed in 64 bits and then checked against int. A width of 200000000 at 16 bytes
// per pixel is 3200000000, past 2147483647, and gives 0. Zero also results for codes without a
// per-pixel size, so callers cannot tell these cases apart.
int GetTextureFormatRowBytes(int width, int format)
{
    // Widths come from files: a row that no int can hold (or a negative width) has no size.
    const int64_t bytes = static_cast<int64_t>(width) * GetBytesPerPixelOfFormat(format);
    if (bytes < 0 || bytes > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(bytes);
}

// Returns a reference to a constant with static lifetime, so it may be kept. Unknown codes get the
// default layout rather than an error; check the code with IsValidTextureFormat if that matters.
const TextureFormatLayout& GetTextureFormatLayout(int format)
{
    if (format == kTexFormatABGR32)
        return kLayout1000;
    if (!InRange(format, 0, kOwnLayoutCount - 1))
        return kDefaultLayout;
    return kPixelLayouts[format];
}

// The gaps are 0, 28, 29 and 37..40.
bool IsValidTextureFormat(int format)
{
    return InRange(format, 1, 27) || InRange(format, 30, 36) || InRange(format, 41, 61);
}

// Covers 28 and 29 too, which IsValidTextureFormat rejects, so true here does not imply a valid
// code.
bool IsCompressedTextureFormat(int format)
{
    return InRange(format, 10, 12) || InRange(format, 24, 36) || InRange(format, 41, 59);
}

// Not the complement of IsCompressedTextureFormat: some codes fail both tests, so neither can be
// replaced by negating the other.
bool IsUncompressedImageFormat(int format)
{
    return InRange(format, 1, 8) || InRange(format, 13, 21) || format == kTexFormatRGBFloat ||
           format == kTexFormatABGR32;
}

bool IsTextureFormatInRange15To17(int format)
{
    return InRange(format, 15, 17);
}

bool IsTextureFormatInSet6_18_19_20_23(int format)
{
    return format == 6 || InRange(format, 18, 20) || format == 23;
}

// BC6H is block-compressed, so true does not promise that pixels can be read as separate float or
// half channels.
bool IsFloatingPointTextureFormat(int format)
{
    return IsTextureFormatInRange15To17(format) || IsTextureFormatInSet6_18_19_20_23(format) ||
           format == kTexFormatBC6H;
}

bool TextureFormatHasAlpha(int format)
{
    // The limit is the width of the 64-bit set, not the number of formats: shifting by a negative
    // amount or by 64 and more is undefined. Codes 62 and 63 pass this check and find a clear bit.
    if (!InRange(format, 0, 63))
        return false;
    // Bits 1, 2, 4, 5, 6, 9, 11, 12, 13, 14, 17, 20, 25, 31, 33, 36, 46, 47, 54..59, 61.
    constexpr uint64_t kAlphaFormats = (1ull << 1) | (1ull << 2) | (1ull << 4) | (1ull << 5) | (1ull << 6) |
                                       (1ull << 9) | (1ull << 11) | (1ull << 12) | (1ull << 13) | (1ull << 14) |
                                       (1ull << 17) | (1ull << 20) | (1ull << 25) | (1ull << 31) | (1ull << 33) |
                                       (1ull << 36) | (1ull << 46) | (1ull << 47) | (0x3Full << 54) | (1ull << 61);
    return ((kAlphaFormats >> format) & 1u) != 0;
}

// A result of 1 does not mean uncompressed: 30..33 and 48..59 count as compressed in
// IsCompressedTextureFormat and still give 1 here.
int GetTextureFormatBlockSize(int format)
{
    const bool blocks4 =
        InRange(format, 10, 12) || InRange(format, 24, 29) || InRange(format, 34, 36) || InRange(format, 41, 47);
    return blocks4 ? 4 : 1;
}

// Not interchangeable with GetTextureFormatBlockSize: code 30 gives 16 here and 1 there.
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

// Returns 0 for a code outside the ASTC range, which callers use as the test for ASTC.
int GetASTCBlockEdge(int format)
{
    static constexpr int kEdges[6] = {4, 5, 6, 8, 10, 12};
    if (!InRange(format, kTexFormatASTC_RGB_4x4, kTexFormatASTC_RGBA_12x12))
        return 0;
    // Relies on the RGB codes and then the RGBA codes following each other, six apiece, in the
    // same order of block sizes. Offset 7 wraps to 1 and gives edge 5, as offset 1 does.
    return kEdges[(format - kTexFormatASTC_RGB_4x4) % 6];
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
        // Exactly one of codes 0 and 1 is allowed for a given device kind: kind 8 accepts 1 and
        // refuses 0, while kind 2 accepts 0 and refuses 1.
        return (format == 1) == kindWithAlpha8;
    }
    default:
        return false;
    }
}

// Sides below 1 give 0. The block products stay within 64 bits, as two int sides in 4x4 blocks at
// 16 bytes reach at most 2^62; the padded and per-pixel paths can go past that and saturate
// instead.
uint64_t CalculateImageSize(int width, int height, int format)
{
    if (width < 1 || height < 1)
        return 0;
    switch (format)
    {
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case kTexFormatBC6H:
    case kTexFormatBC7:
    case kTexFormatBC5:
    case kTexFormatATC_RGBA8:
        return BlockCount(width, 4) * BlockCount(height, 4) * 16;
    case kTexFormatDXT1:
    case kTexFormatBC4:
    case kTexFormatATC_RGB4:
        return BlockCount(width, 4) * BlockCount(height, 4) * 8;
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
        return PaddedBits(width, height, 16, 8, 2);
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        return PaddedBits(width, height, 8, 8, 4);
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1:
    case kTexFormatETC_RGB4:
    case kTexFormatETC_RGB4_Alt:
        return PaddedBits(width, height, 4, 4, 4);
    case kTexFormatEAC_RG:
    case kTexFormatEAC_RG_SIGNED:
    case kTexFormatETC2_RGBA8:
    case kTexFormatETC_RGBA8_Alt:
        return PaddedBits(width, height, 4, 4, 8);
    case kTexFormatYUY2:
        return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 2;
    default:
        break;
    }
    if (const int edge = GetASTCBlockEdge(format); edge != 0)
        return BlockCount(width, edge) * BlockCount(height, edge) * 16;
    return SaturatingMultiply(static_cast<uint64_t>(height) * static_cast<uint64_t>(width),
                              static_cast<uint64_t>(GetBytesPerPixelOfFormat(format)));
}

uint64_t CalculateWholeBlockImageSize(int width, int height, int format)
{
    const uint64_t size = CalculateImageSize(width, height, format);
    if (size == 0 || GetTextureFormatBlockSize(format) != 4)
        return size;
    // Formats sized by padded pixel count can come out smaller than their block grid. A 5x5 image
    // at 4 bits per pixel is 13 bytes by that count, but covers 2 * 2 blocks of 8 bytes, so 32 is
    // returned.
    return std::max(size, BlockCount(width, 4) * BlockCount(height, 4) * CalculateImageSize(4, 4, format));
}

// The largest side decides: 256x64x1 has highest bits 8, 6 and 0, giving 9 levels. Sides of zero
// or less count as -1, so the result is 0 when no side is positive.
int CalculateMipMapCount(int width, int height, int depth)
{
    const auto bit = [](int value) { return value > 0 ? HighestBit(static_cast<uint32_t>(value)) : -1; };
    return 1 + std::max({bit(width), bit(height), bit(depth)});
}

// Halves both sides per level with a floor of 1 and sums the sizes. A 4x4 image at 4 bytes per
// pixel with 3 levels takes 64 + 16 + 4 = 84 bytes. Levels beyond the full chain each add another
// 1x1 image.
uint64_t CalculateMipChainSize(int width, int height, int format, int levelCount)
{
    if (width == 0 || height == 0 || levelCount < 1)
        return 0;
    uint64_t total = 0;
    for (int level = 0; level < levelCount; ++level)
    {
        // Shifts past the width of int leave nothing but the 1-pixel floor.
        const int shift = std::min(level, 31);
        total =
            SaturatingAdd(total, CalculateImageSize(std::max(width >> shift, 1), std::max(height >> shift, 1), format));
    }
    return total;
}

uint64_t CalculateImageMipMapSize(int width, int height, int format)
{
    return CalculateMipChainSize(width, height, format, CalculateMipMapCount(width, height, 1));
}

// Works in rows of blocks, not pixels. Copying 8x8 to 16x16 with 8-byte blocks moves 2 rows of 16
// bytes into rows of 32. The buffers must not overlap and must hold their full block grids.
// Without zeroFill the uncovered destination bytes keep their former content.
void CopyCompressedImageWithPadding(int format, const uint8_t* source, int sourceWidth, int sourceHeight,
                                    uint8_t* destination, int destWidth, int destHeight, bool zeroFill)
{
    const int astcEdge = GetASTCBlockEdge(format);
    const int edge = astcEdge != 0 ? astcEdge : 4;
    const size_t blockBytes = static_cast<size_t>(CompressedBlockBytes(format));
    const size_t sourceRow = BlockCount(std::max(sourceWidth, 0), edge) * blockBytes;
    const size_t destRow = BlockCount(std::max(destWidth, 0), edge) * blockBytes;
    const size_t sourceRows = BlockCount(std::max(sourceHeight, 0), edge);
    const size_t destRows = BlockCount(std::max(destHeight, 0), edge);
    // A destination narrower or shorter than the source keeps what fits.
    const size_t copied = std::min(sourceRow, destRow);
    const size_t rows = std::min(sourceRows, destRows);
    for (size_t row = 0; row < rows; ++row)
    {
        std::memcpy(destination + row * destRow, source + row * sourceRow, copied);
        if (zeroFill)
            std::memset(destination + row * destRow + copied, 0, destRow - copied);
    }
    // Clears the block rows below the copied ones; the loop has only cleared the right-hand
    // remainder of the rows it visited.
    if (zeroFill && destRows > rows)
        std::memset(destination + rows * destRow, 0, (destRows - rows) * destRow);
}

// Turns each 8-byte block into a 16-byte one. The destination needs room for every source block
// row at its own stride, as no destination height is passed, and blocks to the right of the copied
// ones are left untouched.
void ExpandDXT1BlocksToDXT5(const uint8_t* source, int width, int height, uint8_t* destination, int destWidth)
{
    const size_t blocksPerRow = BlockCount(std::max(width, 0), 4);
    const size_t blockRows = BlockCount(std::max(height, 0), 4);
    const size_t destRow = BlockCount(std::max(destWidth, 0), 4) * 16;
    // A destination narrower than the source keeps the blocks that fit its rows.
    const size_t copied = std::min(blocksPerRow, destRow / 16);
    for (size_t row = 0; row < blockRows; ++row)
    {
        const uint8_t* from = source + row * blocksPerRow * 8;
        uint8_t* to = destination + row * destRow;
        for (size_t block = 0; block < copied; ++block, from += 8, to += 16)
        {
            // A DXT5 block starts with 8 bytes of alpha. With all bits set, both endpoints are 255
            // and every index is 7, which decodes to 255 when the first endpoint is not above the
            // second, so the block is opaque.
            std::memset(to, 0xFF, 8);
            std::memcpy(to + 8, from, 8);
        }
    }
}

Vector4f GetTextureDecodeValues(int encoding, bool linear)
{
    switch (encoding)
    {
    case 1:
    case 7:
        return {linear ? kDoubleLDRLinear : 2.0f, 1.0f, 0.0f, 0.0f};
    case 2:
    case 5:
        return {linear ? kRGBMLinearRange : 5.0f, linear ? 2.2f : 1.0f, 0.0f, 1.0f};
    case 4:
        return {2.0f, 1.0f, -1.0f, 0.0f};
    default:
        return {1.0f, 1.0f, 0.0f, 0.0f};
    }
}

// The counterpart of GetTextureDecodeValues that folds an intensity into the first component.
// Encoding 4 and unlisted encodings ignore the intensity, whereas encoding 0 has its own case here
// and is scaled.
Vector4f GetTextureDecodeValuesWithIntensity(int encoding, bool linear, int colorSpace, float intensity)
{
    // colorSpace matters only where base is used: encoding 0, and encodings 2 and 5 when linear is
    // false. The other conversions depend on linear alone.
    const float base = colorSpace == 1 ? GammaToLinearSpace(intensity) : intensity;
    switch (encoding)
    {
    case 0:
        return {base, 1.0f, 0.0f, 0.0f};
    case 1:
    case 7:
        // The doubling happens before the conversion, so the factor 2 is converted together with
        // the intensity.
        return {linear ? GammaToLinearSpace(2.0f * intensity) : 2.0f * intensity, 1.0f, 0.0f, 0.0f};
    case 2:
    case 5:
        // kRGBMLinearRange is already a linear value, so only the intensity is converted before
        // multiplying. With linear false, colorSpace other than 1 and intensity 3, the first
        // component is 3 * 5 = 15.
        return {linear ? GammaToLinearSpace(intensity) * kRGBMLinearRange : base * 5.0f, linear ? 2.2f : 1.0f, 0.0f,
                1.0f};
    case 4:
        return {2.0f, 1.0f, -1.0f, 0.0f};
    default:
        return {1.0f, 1.0f, 0.0f, 0.0f};
    }
}
