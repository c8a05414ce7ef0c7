/*
 * Checks the texture-format queries, size arithmetic, block copies and HDR decode constants
 * against expectations written out by hand. Tables at the top hold per-code facts and channel
 * layouts, and the table-driven tests loop over them, streaming the failing code into the message.
 * Sizes are compared with a second implementation of the size rules in this file, and then with
 * worked examples. The tests share only constant tables and depend on no order, so a new format
 * code means extending the tables, the reference sizes and the code sets spelled out inside
 * individual tests.
 */
#include "Runtime/Core/Image/TextureFormat.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace
{
// One expected answer set per format code. The fields are filled by position, so reordering them
// silently changes the meaning of the rows: {10, 0, 4, 4, true, false} reads as code 10, no bytes
// per pixel, 4-pixel blocks, size class 4, valid, no alpha.
struct FormatRow
{
    int code;
    int bytesPerPixel;
    int blockSize;
    int sizeClass;
    bool valid;
    bool alpha;
};

// Every code of the format table, written out from the format documentation.
constexpr FormatRow kFormatRows[] = {
    {0, 0, 1, 1, false, false},  {1, 1, 1, 1, true, true},    {2, 2, 1, 1, true, true},    {3, 3, 1, 1, true, false},
    {4, 4, 1, 1, true, true},    {5, 4, 1, 1, true, true},    {6, 16, 1, 1, true, true},   {7, 2, 1, 1, true, false},
    {8, 3, 1, 1, true, false},   {9, 2, 1, 1, true, true},    {10, 0, 4, 4, true, false},  {11, 0, 4, 4, true, true},
    {12, 0, 4, 4, true, true},   {13, 2, 1, 1, true, true},   {14, 4, 1, 1, true, true},   {15, 2, 1, 1, true, false},
    {16, 4, 1, 1, true, false},  {17, 8, 1, 1, true, true},   {18, 4, 1, 1, true, false},  {19, 8, 1, 1, true, false},
    {20, 16, 1, 1, true, true},  {21, 2, 1, 1, true, false},  {22, 0, 1, 1, true, false},  {23, 12, 1, 1, true, false},
    {24, 0, 4, 4, true, false},  {25, 0, 4, 4, true, true},   {26, 0, 4, 4, true, false},  {27, 0, 4, 4, true, false},
    {28, 0, 4, 1, false, false}, {29, 0, 4, 1, false, false}, {30, 0, 1, 16, true, false}, {31, 0, 1, 16, true, true},
    {32, 0, 1, 8, true, false},  {33, 0, 1, 8, true, true},   {34, 0, 4, 4, true, false},  {35, 0, 4, 4, true, false},
    {36, 0, 4, 4, true, true},   {37, 0, 1, 1, false, false}, {38, 0, 1, 1, false, false}, {39, 0, 1, 1, false, false},
    {40, 0, 1, 1, false, false}, {41, 0, 4, 4, true, false},  {42, 0, 4, 4, true, false},  {43, 0, 4, 4, true, false},
    {44, 0, 4, 4, true, false},  {45, 0, 4, 4, true, false},  {46, 0, 4, 4, true, true},   {47, 0, 4, 4, true, true},
    {48, 0, 1, 1, true, false},  {49, 0, 1, 1, true, false},  {50, 0, 1, 1, true, false},  {51, 0, 1, 1, true, false},
    {52, 0, 1, 1, true, false},  {53, 0, 1, 1, true, false},  {54, 0, 1, 1, true, true},   {55, 0, 1, 1, true, true},
    {56, 0, 1, 1, true, true},   {57, 0, 1, 1, true, true},   {58, 0, 1, 1, true, true},   {59, 0, 1, 1, true, true},
    {60, 0, 1, 8, true, false},  {61, 0, 1, 8, true, true},
};

// The two sets are disjoint, and code 24 is in neither although it counts as floating point, so
// the table test adds it by hand.
const std::set<int> kHalfFormats = {15, 16, 17};
const std::set<int> kFloatFormats = {6, 18, 19, 20, 23};

// Codes that a damaged or newer file may carry.
constexpr int kUnknownCodes[] = {-1, -62, 62, 63, 64, 100, 999, 1001, 4096, INT_MIN, INT_MAX};

// Being in the unnamed namespace, this operator is not found by argument-dependent lookup from
// inside gtest's templates. That is why layouts are compared as EXPECT_TRUE(a == b) and not with
// EXPECT_EQ.
bool operator==(const TextureChannelLayout& a, const TextureChannelLayout& b)
{
    return a.bitCount == b.bitCount && a.shift == b.shift && a.mask == b.mask;
}

// Float and half channels are described by component index, not by bits: index 2 gives {1, 2, 4},
// where 4 is 1 << 2. The letter in the name is the usual position in R, G, B, A order, so a format
// that stores its channels in another order uses the constants crosswise.
constexpr TextureChannelLayout kNone = {0, 0, 0};
constexpr TextureChannelLayout kR = {1, 0, 1};
constexpr TextureChannelLayout kG = {1, 1, 2};
constexpr TextureChannelLayout kB = {1, 2, 4};
constexpr TextureChannelLayout kA = {1, 3, 8};

// Stands for the three exclusive flags of a layout record, so a row cannot ask for two of them at
// once.
enum Kind
{
    kInteger,
    kFloat,
    kHalf
};

// Expected layout of one code. Alpha comes before the colours in the initialisers, whatever the
// storage order of the format.
struct LayoutRow
{
    int code;
    Kind kind;
    int bytes;
    TextureChannelLayout alpha, red, green, blue;
};

// Masks of integer rows follow from count and shift: a 6-bit channel at shift 5 has mask 0x3F << 5
// = 0x07E0. Shifts count from the low bit of the little-endian word, so shift 0 is the first byte
// in memory for the 8-bit-per-channel formats.
const LayoutRow kLayoutRows[] = {
    {1, kInteger, 1, {8, 0, 0xFF}, kNone, kNone, kNone},
    {2, kInteger, 2, {4, 12, 0xF000}, {4, 8, 0x0F00}, {4, 4, 0x00F0}, {4, 0, 0x000F}},
    {3, kInteger, 3, kNone, {8, 0, 0xFF}, {8, 8, 0xFF00}, {8, 16, 0xFF0000}},
    {5, kInteger, 4, {8, 0, 0xFF}, {8, 8, 0xFF00}, {8, 16, 0xFF0000}, {8, 24, 0xFF000000}},
    {6, kFloat, 16, kR, kG, kB, kA}, // stored A, R, G, B: alpha is component 0 … blue component 3
    {7, kInteger, 2, kNone, {5, 11, 0xF800}, {6, 5, 0x07E0}, {5, 0, 0x001F}},
    {8, kInteger, 3, kNone, {8, 16, 0xFF0000}, {8, 8, 0xFF00}, {8, 0, 0xFF}},
    {13, kInteger, 2, {4, 0, 0x000F}, {4, 12, 0xF000}, {4, 8, 0x0F00}, {4, 4, 0x00F0}},
    {14, kInteger, 4, {8, 24, 0xFF000000}, {8, 16, 0xFF0000}, {8, 8, 0xFF00}, {8, 0, 0xFF}},
    {15, kHalf, 2, kNone, kR, kNone, kNone},
    {16, kHalf, 4, kNone, kR, kG, kNone},
    {17, kHalf, 8, kA, kR, kG, kB},
    {18, kFloat, 4, kNone, kR, kNone, kNone},
    {19, kFloat, 8, kNone, kR, kG, kNone},
    {20, kFloat, 16, kA, kR, kG, kB},
    {23, kFloat, 12, kNone, kR, kG, kB},
    {1000, kInteger, 4, {8, 0, 0xFF}, {8, 24, 0xFF000000}, {8, 16, 0xFF0000}, {8, 8, 0xFF00}},
};

// The fallback record, with red in the lowest byte and alpha in the highest. Its code of -1 is
// never looked up, since ExpectLayout takes the code to query as a separate argument.
const LayoutRow kOtherLayout = {-1, kInteger, 4, {8, 24, 0xFF000000}, {8, 0, 0xFF}, {8, 8, 0xFF00}, {8, 16, 0xFF0000}};

// Compares all three kind flags, so a record with two flags set fails as well as one with the
// wrong flag. The code under test is the first argument and expected.code is ignored, which lets
// many codes share one expected row.
void ExpectLayout(int code, const LayoutRow& expected)
{
    const TextureFormatLayout& layout = GetTextureFormatLayout(code);
    EXPECT_EQ(layout.isInteger, expected.kind == kInteger) << "code " << code;
    EXPECT_EQ(layout.isFloat, expected.kind == kFloat) << "code " << code;
    EXPECT_EQ(layout.isHalf, expected.kind == kHalf) << "code " << code;
    EXPECT_EQ(layout.bytesPerPixel, expected.bytes) << "code " << code;
    EXPECT_TRUE(layout.alpha == expected.alpha) << "alpha of code " << code;
    EXPECT_TRUE(layout.red == expected.red) << "red of code " << code;
    EXPECT_TRUE(layout.green == expected.green) << "green of code " << code;
    EXPECT_TRUE(layout.blue == expected.blue) << "blue of code " << code;
    // No row carries a luminance field because the expected value is the same empty channel for
    // all of them.
    EXPECT_TRUE(layout.luminance == kNone) << "luminance channel of code " << code;
}
} // namespace

TEST(TextureFormat, EveryCodeAnswersItsTableRow)
{
    for (const FormatRow& row : kFormatRows)
    {
        const int code = row.code;
        EXPECT_EQ(GetBytesPerPixelOfFormat(code), row.bytesPerPixel) << "code " << code;
        // A width of 7 shows that rows are not rounded up to an alignment: 7 pixels of 3 bytes
        // must give 21, not 24.
        EXPECT_EQ(GetTextureFormatRowBytes(7, code), 7 * row.bytesPerPixel) << "code " << code;
        EXPECT_EQ(GetTextureFormatBlockSize(code), row.blockSize) << "code " << code;
        EXPECT_EQ(GetTextureFormatSizeClass(code), row.sizeClass) << "code " << code;
        EXPECT_EQ(IsValidTextureFormat(code), row.valid) << "code " << code;
        EXPECT_EQ(TextureFormatHasAlpha(code), row.alpha) << "code " << code;

        const bool half = kHalfFormats.count(code) != 0;
        const bool isFloat = kFloatFormats.count(code) != 0;
        EXPECT_EQ(IsTextureFormatInRange15To17(code), half) << "code " << code;
        EXPECT_EQ(IsTextureFormatInSet6_18_19_20_23(code), isFloat) << "code " << code;
        // Three sources make up the floating-point set: the half formats, the float formats and
        // block-compressed code 24.
        EXPECT_EQ(IsFloatingPointTextureFormat(code), half || isFloat || code == 24) << "code " << code;
        EXPECT_EQ(IsRenderTextureFormat1Or3(code), code == 1 || code == 3) << "code " << code;
    }
}

TEST(TextureFormat, CompressedFormatsHaveNoRowBytes)
{
    EXPECT_EQ(GetTextureFormatRowBytes(256, 10), 0);
    EXPECT_EQ(GetTextureFormatRowBytes(256, 47), 0);
    EXPECT_EQ(GetTextureFormatRowBytes(256, 5), 1024);
    EXPECT_EQ(GetTextureFormatRowBytes(0, 20), 0);
}

// Widths read from files can be anything: a row beyond int (format 20 has 16 bytes per pixel) or a negative
// width has no size instead of an overflowed one.
TEST(TextureFormat, RowBytesThatDoNotFitAnIntAreZero)
{
    const int largest = std::numeric_limits<int>::max();
    // 2147483647 / 16 is 134217727, whose row takes 2147483632 bytes and still fits. One more
    // pixel makes 2147483648, one past the largest int, so the answer must drop to 0.
    EXPECT_EQ(GetTextureFormatRowBytes(largest / 16, 20), (largest / 16) * 16);
    EXPECT_EQ(GetTextureFormatRowBytes(largest / 16 + 1, 20), 0);
    EXPECT_EQ(GetTextureFormatRowBytes(largest, 5), 0);
    // With one byte per pixel the row is exactly the largest int, so the limit itself must still
    // be accepted.
    EXPECT_EQ(GetTextureFormatRowBytes(largest, 1), largest);
    EXPECT_EQ(GetTextureFormatRowBytes(-1, 5), 0);
    EXPECT_EQ(GetTextureFormatRowBytes(std::numeric_limits<int>::min(), 20), 0);
}

TEST(TextureFormat, UnknownCodesFromFilesAnswerAsUnsupported)
{
    for (int code : kUnknownCodes)
    {
        EXPECT_EQ(GetBytesPerPixelOfFormat(code), 0) << "code " << code;
        EXPECT_EQ(GetTextureFormatRowBytes(64, code), 0) << "code " << code;
        EXPECT_FALSE(IsValidTextureFormat(code)) << "code " << code;
        EXPECT_EQ(GetTextureFormatBlockSize(code), 1) << "code " << code;
        EXPECT_EQ(GetTextureFormatSizeClass(code), 1) << "code " << code;
        EXPECT_FALSE(TextureFormatHasAlpha(code)) << "code " << code;
        EXPECT_FALSE(IsFloatingPointTextureFormat(code)) << "code " << code;
        // Kinds 8 and 16 both belong to the group that accepts code 1 in place of code 0.
        EXPECT_FALSE(IsFormatAllowedForDevice(code, 8)) << "code " << code;
        EXPECT_FALSE(IsFormatAllowedForDevice(code, 16)) << "code " << code;
        EXPECT_FALSE(IsCompressedTextureFormat(code)) << "code " << code;
        EXPECT_FALSE(IsUncompressedImageFormat(code)) << "code " << code;
        EXPECT_EQ(CalculateImageSize(4, 4, code), 0u) << "code " << code;
        // The layout query has no failure answer: an unknown code yields a 4-byte record while
        // GetBytesPerPixelOfFormat gives 0. Callers have to test validity separately and cannot
        // read it from the layout.
        ExpectLayout(code, kOtherLayout);
    }
}

TEST(TextureFormat, PixelLayoutsOfTheListedCodes)
{
    for (const LayoutRow& row : kLayoutRows)
        ExpectLayout(row.code, row);
}

TEST(TextureFormat, UnlistedCodesShareTheDefaultLayout)
{
    // For these codes the record's bytesPerPixel is not the storage size. Code 9 answers 4 here
    // but takes 2 bytes per pixel, and code 10 answers 4 but has no per-pixel size at all, so
    // sizes must come from the size functions.
    for (int code : {0, 4, 9, 10, 11, 12, 21, 22, 24, 47, 61})
        ExpectLayout(code, kOtherLayout);
}

TEST(TextureFormat, Layout1000AndTheDefaultLayoutOrderChannelsDifferently)
{
    const TextureFormatLayout& layout1000 = GetTextureFormatLayout(1000);
    const TextureFormatLayout& other = GetTextureFormatLayout(999);
    EXPECT_EQ(layout1000.bytesPerPixel, 4);
    EXPECT_EQ(GetBytesPerPixelOfFormat(1000), 4);
    EXPECT_EQ(CalculateImageSize(3, 2, 1000), 24u);
    EXPECT_FALSE(IsValidTextureFormat(1000));
    EXPECT_EQ(other.bytesPerPixel, 4);
    // Both records describe four 8-bit channels in 4 bytes and differ just in order: alpha sits at
    // shift 0 for 1000 and at shift 24 in the fallback.
    EXPECT_FALSE(layout1000.alpha == other.alpha);
    EXPECT_FALSE(layout1000.red == other.red);
}

TEST(TextureFormat, AlphaSetMatchesTheAlphaEntriesOfTheListedLayouts)
{
    for (const LayoutRow& row : kLayoutRows)
    {
        // 1000 is outside the texture codes 0..61, so its alpha channel is not compared with the
        // texture alpha set. Unlisted codes cannot be compared either: code 10 has no alpha, yet
        // the fallback layout it answers has 8 alpha bits.
        if (row.code == 1000)
            continue;
        const bool hasAlpha = GetTextureFormatLayout(row.code).alpha.bitCount != 0;
        EXPECT_EQ(TextureFormatHasAlpha(row.code), hasAlpha) << "code " << row.code;
    }
}

TEST(TextureFormat, FormatsAllowedPerDeviceKind)
{
    // These kinds accept code 1 and refuse code 0; the kinds in the next list do the opposite. The
    // remaining accepted codes are the same for both groups.
    const int kindsWithAlpha8[] = {8, 11, 16};
    const int otherKinds[] = {0, 4, 17, 21};
    for (int code = 0; code < 62; ++code)
    {
        const bool always = code == 3 || code == 4 || code == 5 || code == 6 || code == 17 || code == 20;
        for (int kind : kindsWithAlpha8)
            EXPECT_EQ(IsFormatAllowedForDevice(code, kind), always || code == 1) << "code " << code << " kind " << kind;
        for (int kind : otherKinds)
            EXPECT_EQ(IsFormatAllowedForDevice(code, kind), always || code == 0) << "code " << code << " kind " << kind;
    }
}

namespace
{
// The size rules written independently of the implementation: block grids for the block formats, the
// padded bit count for the PVRTC and 4-/8-bit ETC/EAC formats, pixels × bytes for everything else.
uint64_t ReferenceImageSize(int w, int h, int code)
{
    // Must come before the padding rules, since std::max would otherwise turn an empty 0 × 7 level
    // into a full minimum-size one.
    if (w < 1 || h < 1)
        return 0;
    // Adding edge - 1 before dividing rounds a partly covered block up: 13 pixels with edge 12
    // give (13 + 11) / 12 = 2 blocks.
    const auto blocks = [&](int edge, uint64_t bytes)
    { return static_cast<uint64_t>((w + edge - 1) / edge) * static_cast<uint64_t>((h + edge - 1) / edge) * bytes; };
    // Sides are raised to a minimum, not rounded to blocks, and the bit total is rounded up to a
    // byte. 5 × 5 at 4 bits is 100 bits, so 13 bytes; 1 × 1 at 2 bits with a 16 × 8 minimum is 256
    // bits, so 32 bytes.
    const auto bits = [&](int minW, int minH, uint64_t perPixel) {
        return (static_cast<uint64_t>(std::max(w, minW)) * static_cast<uint64_t>(std::max(h, minH)) * perPixel + 7) / 8;
    };
    const std::set<int> block16 = {11, 12, 24, 25, 27, 36};
    const std::set<int> block8 = {10, 26, 35};
    const std::set<int> etc4 = {34, 41, 42, 45, 46, 60};
    const std::set<int> etc8 = {43, 44, 47, 61};
    if (block16.count(code))
        return blocks(4, 16);
    if (block8.count(code))
        return blocks(4, 8);
    if (code == 30 || code == 31)
        return bits(16, 8, 2);
    if (code == 32 || code == 33)
        return bits(8, 8, 4);
    if (etc4.count(code))
        return bits(4, 4, 4);
    if (etc8.count(code))
        return bits(4, 4, 8);
    if (code >= 48 && code <= 59)
    {
        // The two ASTC runs, 48..53 and 54..59, list the same six edges, so the remainder picks
        // the edge for both: code 56 gives (56 - 48) % 6 = 2 and edge 6. A block takes 16 bytes
        // whatever its edge.
        const int edges[6] = {4, 5, 6, 8, 10, 12};
        return blocks(edges[(code - 48) % 6], 16);
    }
    // Indexed by code. Entries 10 to 12 are placeholders, as those codes have returned above,
    // while 22 is a real zero. Codes with no rule, such as 28, 29, 37 and 62, end at 0.
    const int bytes[24] = {0, 1, 2, 3, 4, 4, 16, 2, 3, 2, 0, 0, 0, 2, 4, 2, 4, 8, 4, 8, 16, 2, 0, 12};
    return code >= 0 && code < 24
               ? static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * static_cast<uint64_t>(bytes[code])
               : 0;
}
} // namespace

TEST(TextureFormat, ImageSizesOfEveryFormatAndOddSizeMatchTheSizeRules)
{
    // The sides straddle the block edges and padding minimums, for example 3, 4, 5 and 15, 16, 17,
    // where a rounding slip shows. ASSERT stops at the first mismatch, which matters with 64 codes
    // times 289 sizes.
    const int sizes[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 13, 15, 16, 17, 31, 33, 100, 257};
    for (int code = -1; code <= 62; ++code)
        for (int w : sizes)
            for (int h : sizes)
                ASSERT_EQ(CalculateImageSize(w, h, code), ReferenceImageSize(w, h, code))
                    << "code " << code << " size " << w << "x" << h;
}

TEST(TextureFormat, ImageSizeExamples)
{
    EXPECT_EQ(CalculateImageSize(5, 5, kTexFormatDXT1), 32u);
    EXPECT_EQ(CalculateImageSize(5, 5, kTexFormatETC_RGB4), 13u);
    EXPECT_EQ(CalculateImageSize(1, 1, kTexFormatPVRTC_RGBA2), 32u);
    EXPECT_EQ(CalculateImageSize(1, 1, kTexFormatPVRTC_RGB4), 32u);
    EXPECT_EQ(CalculateImageSize(13, 13, kTexFormatASTC_RGB_12x12), 64u);
    EXPECT_EQ(CalculateImageSize(0, 7, kTexFormatRGBA32), 0u);
    EXPECT_EQ(CalculateImageSize(4, 4, 28), 0u);
    EXPECT_EQ(CalculateImageSize(-3, 4, kTexFormatRGBA32), 0u);
    // Two bytes per pixel without rounding the odd width up to a pixel pair: 3 × 2 × 2 = 12.
    EXPECT_EQ(CalculateImageSize(3, 2, kTexFormatYUY2), 12u);
    // 64-bit arithmetic: a level of float pixels past 4 GiB.
    EXPECT_EQ(CalculateImageSize(32768, 32768, kTexFormatRGBAFloat), 32768ull * 32768ull * 16ull);
}

// The 4-bit ETC and EAC formats are sized from their padded pixel count (a 6×6 level 18 bytes), while
// their decoders and GL read whole 4×4 blocks (32 bytes for 6×6). The two agree for every side that is
// a multiple of 4 or at most 4, so power-of-two mip chains hold whole blocks at every level; a level with
// another side needs its whole blocks, which the size understates.
TEST(TextureFormat, SizesPastSixtyFourBitsSaturateInsteadOfWrapping)
{
    constexpr uint64_t kLargest = std::numeric_limits<uint64_t>::max();
    constexpr int kSide = 1 << 30;
    // The product is 2^30 × 2^30 × 16 = 2^64, which would wrap to exactly 0 and look like an empty
    // level.
    EXPECT_EQ(CalculateImageSize(kSide, kSide, kTexFormatRGBAFloat), kLargest);
    // At 8 bits per pixel the bit count is about 2^65, so it leaves the 64-bit range before any
    // division by 8.
    EXPECT_EQ(CalculateImageSize(INT_MAX, INT_MAX, kTexFormatEAC_RG), kLargest);
    EXPECT_EQ(CalculateMipChainSize(kSide, kSide, kTexFormatRGBAFloat, 1), kLargest);
    // Here the sum is what overflows: level 0 takes 2^64 - 2^34 + 4 bytes and just fits, and
    // adding the second level of about 2^62 bytes goes past the limit.
    EXPECT_EQ(CalculateMipChainSize(INT_MAX, INT_MAX, kTexFormatRGBA32, 2), kLargest);
}

TEST(TextureFormat, FourBitETCSizesAndWholeBlocks)
{
    EXPECT_EQ(CalculateImageSize(6, 6, kTexFormatETC_RGB4), 18u);
    EXPECT_EQ(CalculateImageSize(5, 5, kTexFormatETC2_RGB), 13u);
    for (const int format : {kTexFormatETC_RGB4, kTexFormatETC2_RGB, kTexFormatETC2_RGBA1, kTexFormatEAC_R})
        for (int w = 1; w <= 64; ++w)
            for (int h = 1; h <= 64; ++h)
            {
                const uint64_t blocks = static_cast<uint64_t>((w + 3) / 4) * static_cast<uint64_t>((h + 3) / 4) * 8;
                // Sides below 4 count as aligned because they are raised to 4, so 2 × 8 agrees
                // with whole blocks while 6 × 8 does not. The assertion works both ways: sizes
                // must match for aligned sides and differ for the others.
                const bool aligned = (w % 4 == 0 || w < 4) && (h % 4 == 0 || h < 4);
                ASSERT_EQ(CalculateImageSize(w, h, format) == blocks, aligned)
                    << "format " << format << " " << w << "x" << h;
            }
    // 256×64 down to 1×1: whole blocks at every level (8×2 two blocks, the last three one each).
    EXPECT_EQ(CalculateMipChainSize(256, 64, kTexFormatETC_RGB4, 9),
              (256u * 64 + 128 * 32 + 64 * 16 + 32 * 8 + 16 * 4) / 2 + 16 + 8 + 8 + 8);
}

TEST(TextureFormat, MipCounts)
{
    struct Row
    {
        int w, h, d, levels;
    };
    // The largest edge alone decides: 5 is binary 101, so {0, 5, 0} has 3 levels, and in {-4, 2,
    // 1} the negative side loses to 2. Depth counts too, giving 5 levels for 4 × 4 × 16.
    const Row rows[] = {{1, 1, 1, 1},      {256, 64, 1, 9},   {3, 1, 1, 2},        {4, 4, 16, 5},
                        {256, 2, 1, 9},    {1024, 1, 1, 11},  {0, 0, 0, 0},        {0, 5, 0, 3},
                        {65535, 1, 1, 16}, {65536, 1, 1, 17}, {1, 1, INT_MAX, 31}, {-4, 2, 1, 2}};
    for (const Row& row : rows)
        EXPECT_EQ(CalculateMipMapCount(row.w, row.h, row.d), row.levels) << row.w << "x" << row.h << "x" << row.d;
    // Every value against the bit length.
    for (int v = 1; v < 5000; ++v)
    {
        int bits = 0;
        for (int x = v; x != 0; x >>= 1)
            ++bits;
        ASSERT_EQ(CalculateMipMapCount(v, 1, 1), bits) << v;
    }
}

TEST(TextureFormat, MipChainSizes)
{
    // The narrow side stays at 1 while the other keeps halving: 256 + 64 + 16 + 8 + 4 + 2 + 1 =
    // 351 over 7 levels.
    EXPECT_EQ(CalculateImageMipMapSize(4, 64, kTexFormatAlpha8), 351u);
    EXPECT_EQ(CalculateMipChainSize(4, 64, kTexFormatAlpha8, 7), 351u);
    EXPECT_EQ(CalculateMipChainSize(4, 64, kTexFormatAlpha8, 2), 256u + 64u);
    EXPECT_EQ(CalculateMipChainSize(4, 64, kTexFormatAlpha8, 0), 0u);
    // A zero side is not raised to 1 as a shrunken side is, so an empty image has an empty chain.
    EXPECT_EQ(CalculateMipChainSize(0, 64, kTexFormatAlpha8, 3), 0u);
    // DXT1 levels never shrink below one 8-byte block: 8×8 → 4 blocks, then 1, 1, 1.
    EXPECT_EQ(CalculateImageMipMapSize(8, 8, kTexFormatDXT1), 32u + 8u + 8u + 8u);
    // More levels than the chain has keep adding 1×1 levels; huge counts do not shift out of range.
    EXPECT_EQ(CalculateMipChainSize(2, 2, kTexFormatRGBA32, 40), 16u + 4u * 39u);
}

TEST(TextureFormat, CompressedAndImageFormatSets)
{
    for (int code = 0; code < 62; ++code)
    {
        // Codes 60 and 61 are outside this set although they have sizes, and codes 9 and 22 are
        // valid textures but not image formats. Validity, compression and image use are therefore
        // separate questions.
        const bool compressed = (code >= 10 && code <= 12) || (code >= 24 && code <= 36) || (code >= 41 && code <= 59);
        const bool image = (code >= 1 && code <= 8) || (code >= 13 && code <= 21) || code == 23;
        EXPECT_EQ(IsCompressedTextureFormat(code), compressed) << "code " << code;
        EXPECT_EQ(IsUncompressedImageFormat(code), image) << "code " << code;
    }
    EXPECT_TRUE(IsUncompressedImageFormat(kTexFormatABGR32));
    EXPECT_FALSE(IsCompressedTextureFormat(kTexFormatABGR32));
}

TEST(TextureFormat, CompressedLevelsArePaddedIntoALargerBlockGrid)
{
    // A 5×5 DXT1 level (2×2 blocks) into an 12×9 grid (3×3 blocks); block bytes tell where they land.
    std::vector<uint8_t> source(32);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(i + 1);
    std::vector<uint8_t> padded(3 * 3 * 8, 0xEE);
    CopyCompressedImageWithPadding(kTexFormatDXT1, source.data(), 5, 5, padded.data(), 12, 9, true);
    for (int row = 0; row < 3; ++row)
        for (int byte = 0; byte < 24; ++byte)
        {
            // Source rows are 16 bytes and destination rows 24, so row 1 must be read from source
            // byte 16 and land at byte 24. Bytes 16 to 23 of a row, and the whole third row, are
            // padding.
            const uint8_t expected = row < 2 && byte < 16 ? source[static_cast<size_t>(row * 16 + byte)] : 0;
            ASSERT_EQ(padded[static_cast<size_t>(row * 24 + byte)], expected) << "row " << row << " byte " << byte;
        }
    // Without the fill the padding keeps what was there.
    std::fill(padded.begin(), padded.end(), 0xEE);
    CopyCompressedImageWithPadding(kTexFormatDXT1, source.data(), 5, 5, padded.data(), 12, 9, false);
    // Byte 16 is padding to the right of the first source row, byte 48 starts the block row below
    // the source, and byte 24 is the first block of the second row.
    EXPECT_EQ(padded[16], 0xEE);
    EXPECT_EQ(padded[48], 0xEE);
    EXPECT_EQ(padded[24], source[16]);

    // ASTC 6×6 uses its own block edge: 13×7 → 3×2 blocks of 16 bytes into 4×2 blocks.
    std::vector<uint8_t> astc(3 * 2 * 16, 0x11);
    std::vector<uint8_t> astcPadded(4 * 2 * 16, 0xEE);
    CopyCompressedImageWithPadding(kTexFormatASTC_RGBA_6x6, astc.data(), 13, 7, astcPadded.data(), 24, 12, true);
    // Source rows take 48 bytes and destination rows 64. Byte 47 ends the copied part of row 0, 48
    // starts its padding, 64 starts row 1, and 127 is the last padding byte.
    EXPECT_EQ(astcPadded[47], 0x11);
    EXPECT_EQ(astcPadded[48], 0x00);
    EXPECT_EQ(astcPadded[64], 0x11);
    EXPECT_EQ(astcPadded[127], 0x00);
}

TEST(TextureFormat, DXT1BlocksBecomeOpaqueDXT5Blocks)
{
    // 8×4 DXT1 (two blocks) into a DXT5 atlas row three blocks wide, two block rows.
    const uint8_t source[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    std::vector<uint8_t> atlas(3 * 16 * 2, 0);
    ExpandDXT1BlocksToDXT5(source, 8, 4, atlas.data(), 12);
    // A DXT5 block is 8 alpha bytes followed by 8 colour bytes. With alpha bytes of 0xFF, both
    // endpoints are 255 and each pixel index is 7, which decodes to 255, so all pixels are opaque.
    for (int block = 0; block < 2; ++block)
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ(atlas[static_cast<size_t>(block * 16 + i)], i < 8 ? 0xFF : source[block * 8 + i - 8]);
    // Byte 32 is the third block of the first row and byte 48 starts the second row. Neither is
    // covered by the source, so both must stay untouched.
    EXPECT_EQ(atlas[32], 0);
    EXPECT_EQ(atlas[48], 0);

    // 8×8 DXT1 (2×2 blocks) into a destination one block wide: the left column only, rows never spill
    // into the next row or past the end.
    uint8_t tall[32];
    for (int i = 0; i < 32; ++i)
        tall[i] = static_cast<uint8_t>(i + 1);
    // Two 16-byte blocks for the result, then 16 guard bytes whose pattern reveals a write past
    // the end.
    std::vector<uint8_t> narrow(2 * 16 + 16, 0xCD);
    ExpandDXT1BlocksToDXT5(tall, 8, 8, narrow.data(), 4);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ(narrow[static_cast<size_t>(row * 16 + i)], i < 8 ? 0xFF : tall[row * 16 + i - 8]) << row;
    // The source advances by its own 16-byte row even though half of it is clipped, so the second
    // output block comes from tall[16]; the guard bytes must be unchanged.
    EXPECT_EQ(std::vector<uint8_t>(narrow.begin() + 32, narrow.end()), std::vector<uint8_t>(16, 0xCD));
}

TEST(TextureFormat, DecodeValues)
{
    // The label matters because failures inside the lambda report the lambda's own line, not the
    // calling one.
    const auto expect = [](Vector4f v, float x, float y, float z, float w, const char* what)
    {
        EXPECT_FLOAT_EQ(v.x, x) << what;
        EXPECT_FLOAT_EQ(v.y, y) << what;
        EXPECT_FLOAT_EQ(v.z, z) << what;
        EXPECT_FLOAT_EQ(v.w, w) << what;
    };
    // In linear space the range is raised to the power 2.2: 5^2.2 is about 34.493 for encoding 2,
    // and 2^2.2 about 4.595 for encoding 1. In gamma space the plain 5 and 2 are returned.
    expect(GetTextureDecodeValues(2, true), 34.493244f, 2.2f, 0, 1, "encoding 2 linear");
    expect(GetTextureDecodeValues(5, false), 5, 1, 0, 1, "encoding 5 gamma");
    expect(GetTextureDecodeValues(1, true), 4.5947938f, 1, 0, 0, "encoding 1 linear");
    expect(GetTextureDecodeValues(7, false), 2, 1, 0, 0, "encoding 7 gamma");
    expect(GetTextureDecodeValues(3, true), 1, 1, 0, 0, "encoding 3 linear");
    expect(GetTextureDecodeValues(3, false), 1, 1, 0, 0, "encoding 3 gamma");
    expect(GetTextureDecodeValues(4, true), 2, 1, -1, 0, "encoding 4");
    expect(GetTextureDecodeValues(99, true), 1, 1, 0, 0, "unknown encoding");
    // EXPECT_FLOAT_EQ accepts a few units in the last place, so the bit patterns are compared as
    // well to pin the exact constants. memcpy reads the bits without breaking aliasing rules.
    uint32_t bits = 0;
    const float linearDouble = GetTextureDecodeValues(1, true).x;
    std::memcpy(&bits, &linearDouble, 4);
    EXPECT_EQ(bits, 0x4093088Du);
    const float linearRange = GetTextureDecodeValues(2, true).x;
    std::memcpy(&bits, &linearRange, 4);
    EXPECT_EQ(bits, 0x4209F915u);

    expect(GetTextureDecodeValuesWithIntensity(0, false, 0, 0.5f), 0.5f, 1, 0, 0, "intensity gamma");
    // Intensity goes through the sRGB curve, not a plain 2.2 power: ((0.5 + 0.055) / 1.055)^2.4 is
    // about 0.21404. Below the curve's threshold the value is divided by 12.92 instead, as the
    // 0.02 case shows.
    expect(GetTextureDecodeValuesWithIntensity(0, true, 1, 0.5f), 0.21404114f, 1, 0, 0, "intensity linear");
    expect(GetTextureDecodeValuesWithIntensity(0, true, 1, 1.0f), 1, 1, 0, 0, "intensity 1 exactly");
    expect(GetTextureDecodeValuesWithIntensity(0, true, 1, 0.02f), 0.02f / 12.92f, 1, 0, 0, "toe of the curve");
    expect(GetTextureDecodeValuesWithIntensity(1, true, 1, 1.0f), std::pow(2.0f, 2.2f), 1, 0, 0, "double LDR linear");
    expect(GetTextureDecodeValuesWithIntensity(1, false, 0, 0.75f), 1.5f, 1, 0, 0, "double LDR gamma");
    expect(GetTextureDecodeValuesWithIntensity(2, true, 1, 1.0f), 34.493244f, 2.2f, 0, 1, "RGBM linear");
    // In gamma space intensity multiplies the range directly, 5 × 2 = 10, and leaves the exponent
    // in y at 1.
    expect(GetTextureDecodeValuesWithIntensity(2, false, 0, 2.0f), 10, 1, 0, 1, "RGBM gamma");
    expect(GetTextureDecodeValuesWithIntensity(4, true, 1, 3.0f), 2, 1, -1, 0, "encoding 4 ignores intensity");
}
