/*
 * Pins down the answers of the texture format queries for codes 0 to 61, for codes outside that
 * range and for row sizes that do not fit an int. Two hand-written tables hold the expectations:
 * kFormatRows for sizes, validity and alpha, and kLayoutRows with kOtherLayout for the channel
 * layouts. The tests loop over these and pass layouts to ExpectLayout, which compares one code
 * with one row. A changed format has to be entered in the tables and also in the code lists that
 * the tests spell out themselves.
 */
#include "Runtime/Graphics/TextureFormat.h"

#include <climits>
#include <limits>
#include <set>

#include <gtest/gtest.h>

namespace
{
// The fields vary independently. Rows with blockSize 4 have bytesPerPixel 0, but so does code 22
// with blockSize 1. sizeClass need not follow blockSize either: code 30 has block size 1 and class
// 16, code 28 block size 4 and class 1.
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

// The two sets share no code, and 24 is in neither although IsHalfFloatOrTextureFormat24 accepts
// it.
const std::set<int> kHalfFormats = {15, 16, 17};
const std::set<int> kFloatFormats = {6, 18, 19, 20, 23};

// Codes that a damaged or newer file may carry.
constexpr int kUnknownCodes[] = {-1, -62, 62, 63, 100, 999, 1000, 1001, 4096, INT_MIN, INT_MAX};

// Works because the tests write a == b themselves. EXPECT_EQ would compare inside gtest's
// templates, where an operator from this unnamed namespace is not found.
bool operator==(const TextureChannelLayout& a, const TextureChannelLayout& b)
{
    return a.bitCount == b.bitCount && a.shift == b.shift && a.mask == b.mask;
}

constexpr TextureChannelLayout kNone = {0, 0, 0};
// Half and float rows count whole channels instead of bits: shift is the channel's index and mask
// is 1 << shift, so alpha at index 3 has mask 8.
constexpr TextureChannelLayout kR = {1, 0, 1};
constexpr TextureChannelLayout kG = {1, 1, 2};
constexpr TextureChannelLayout kB = {1, 2, 4};
constexpr TextureChannelLayout kA = {1, 3, 8};

enum Kind
{
    kInteger,
    kFloat,
    kHalf
};

// bytes belongs to the layout and can differ from FormatRow::bytesPerPixel: code 9 has 2 bytes per
// pixel there, yet its layout is the default one with 4.
struct LayoutRow
{
    int code;
    Kind kind;
    int bytes;
    TextureChannelLayout alpha, red, green, blue;
};

// In integer rows the mask is bitCount ones moved up by shift. Code 7 has 6 green bits at shift 5:
// 0x3F << 5 = 0x07E0. Code 1000 has a layout although it is no code of the format table.
const LayoutRow kLayoutRows[] = {
    {1, kInteger, 1, {8, 0, 0xFF}, kNone, kNone, kNone},
    {2, kInteger, 2, {4, 12, 0xF000}, {4, 8, 0x0F00}, {4, 4, 0x00F0}, {4, 0, 0x000F}},
    {3, kInteger, 3, kNone, {8, 0, 0xFF}, {8, 8, 0xFF00}, {8, 16, 0xFF0000}},
    {5, kInteger, 4, {8, 0, 0xFF}, {8, 8, 0xFF00}, {8, 16, 0xFF0000}, {8, 24, 0xFF000000}},
    {6, kFloat, 16, kA, kR, kG, kB},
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

// The code field is a placeholder here; ExpectLayout gets the code as its own argument, so this
// one row serves every code without a layout of its own.
const LayoutRow kOtherLayout = {-1, kInteger, 4, {8, 24, 0xFF000000}, {8, 0, 0xFF}, {8, 8, 0xFF00}, {8, 16, 0xFF0000}};

// Uses EXPECT checks throughout, so one run reports each wrong field together with its code.
void ExpectLayout(int code, const LayoutRow& expected)
{
    const TexturePixelLayout& layout = GetTexturePixelLayout(code);
    EXPECT_EQ(layout.isInteger, expected.kind == kInteger) << "code " << code;
    EXPECT_EQ(layout.isFloat, expected.kind == kFloat) << "code " << code;
    EXPECT_EQ(layout.isHalf, expected.kind == kHalf) << "code " << code;
    EXPECT_EQ(layout.bytesPerPixel, expected.bytes) << "code " << code;
    EXPECT_TRUE(layout.alpha == expected.alpha) << "alpha of code " << code;
    EXPECT_TRUE(layout.red == expected.red) << "red of code " << code;
    EXPECT_TRUE(layout.green == expected.green) << "green of code " << code;
    EXPECT_TRUE(layout.blue == expected.blue) << "blue of code " << code;
    EXPECT_TRUE(layout.reserved == kNone) << "reserved channel of code " << code;
}
} // namespace

TEST(TextureFormat, EveryCodeAnswersItsTableRow)
{
    for (const FormatRow& row : kFormatRows)
    {
        const int code = row.code;
        EXPECT_EQ(GetBytesPerPixelOfFormat(code), row.bytesPerPixel) << "code " << code;
        // An odd width shows any padding: 7 pixels of code 3 must give 21 bytes, not 24.
        EXPECT_EQ(GetTextureFormatRowBytes(7, code), 7 * row.bytesPerPixel) << "code " << code;
        EXPECT_EQ(GetTextureFormatBlockSize(code), row.blockSize) << "code " << code;
        EXPECT_EQ(GetTextureFormatSizeClass(code), row.sizeClass) << "code " << code;
        EXPECT_EQ(IsValidTextureFormat(code), row.valid) << "code " << code;
        EXPECT_EQ(IsTextureFormatInAlphaSet(code), row.alpha) << "code " << code;

        const bool half = kHalfFormats.count(code) != 0;
        const bool isFloat = kFloatFormats.count(code) != 0;
        EXPECT_EQ(IsTextureFormatInRange15To17(code), half) << "code " << code;
        EXPECT_EQ(IsTextureFormatInSet6_18_19_20_23(code), isFloat) << "code " << code;
        EXPECT_EQ(IsHalfFloatOrTextureFormat24(code), half || isFloat || code == 24) << "code " << code;
        EXPECT_EQ(IsRenderTextureFormat1Or3(code), code == 1 || code == 3) << "code " << code;
    }
}

// Codes 10 and 47 have 0 bytes per pixel, so their row size is 0 at any width, while code 5 gives
// 256 * 4 = 1024.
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
    // The exact edge: 134217727 * 16 = 2147483632 still fits, and one more pixel gives 2147483648,
    // one above the largest int.
    EXPECT_EQ(GetTextureFormatRowBytes(largest / 16, 20), (largest / 16) * 16);
    EXPECT_EQ(GetTextureFormatRowBytes(largest / 16 + 1, 20), 0);
    EXPECT_EQ(GetTextureFormatRowBytes(largest, 5), 0);
    EXPECT_EQ(GetTextureFormatRowBytes(largest, 1), largest);
    EXPECT_EQ(GetTextureFormatRowBytes(-1, 5), 0);
    EXPECT_EQ(GetTextureFormatRowBytes(std::numeric_limits<int>::min(), 20), 0);
}

// Unknown codes must get the same size, validity and alpha answers as code 0. The list has
// negative codes and 62, the first one past the table, so a lookup has to check both ends.
TEST(TextureFormat, UnknownCodesFromFilesAnswerAsUnsupported)
{
    for (int code : kUnknownCodes)
    {
        EXPECT_EQ(GetBytesPerPixelOfFormat(code), 0) << "code " << code;
        EXPECT_EQ(GetTextureFormatRowBytes(64, code), 0) << "code " << code;
        EXPECT_FALSE(IsValidTextureFormat(code)) << "code " << code;
        EXPECT_EQ(GetTextureFormatBlockSize(code), 1) << "code " << code;
        EXPECT_EQ(GetTextureFormatSizeClass(code), 1) << "code " << code;
        EXPECT_FALSE(IsTextureFormatInAlphaSet(code)) << "code " << code;
        EXPECT_FALSE(IsHalfFloatOrTextureFormat24(code)) << "code " << code;
        EXPECT_FALSE(IsFormatAllowedForDevice(code, 8)) << "code " << code;
        EXPECT_FALSE(IsFormatAllowedForDevice(code, 16)) << "code " << code;
        // 1000 is unknown to the format queries but has its own row in kLayoutRows.
        if (code != 1000)
            ExpectLayout(code, kOtherLayout);
    }
}

TEST(TextureFormat, PixelLayoutsOfTheListedCodes)
{
    for (const LayoutRow& row : kLayoutRows)
        ExpectLayout(row.code, row);
}

// The default layout also covers valid codes, such as 4, and block formats, such as 10, so getting
// it says nothing about validity.
TEST(TextureFormat, UnlistedCodesShareTheDefaultLayout)
{
    for (int code : {0, 4, 9, 10, 11, 12, 21, 22, 24, 47, 61})
        ExpectLayout(code, kOtherLayout);
}

// Both layouts take 4 bytes and differ only in order: 1000 has alpha at shift 0 and red at 24, the
// default has them the other way round.
TEST(TextureFormat, Layout1000AndTheDefaultLayoutOrderChannelsDifferently)
{
    const TexturePixelLayout& layout1000 = GetTexturePixelLayout(1000);
    const TexturePixelLayout& other = GetTexturePixelLayout(999);
    EXPECT_EQ(layout1000.bytesPerPixel, 4);
    EXPECT_EQ(other.bytesPerPixel, 4);
    EXPECT_FALSE(layout1000.alpha == other.alpha);
    EXPECT_FALSE(layout1000.red == other.red);
}

// Holds for listed codes only. The default layout has 8 alpha bits even for code 10, which is not
// in the alpha set. 1000 is left out because it has alpha bits but is unknown to the set.
TEST(TextureFormat, AlphaSetMatchesTheAlphaEntriesOfTheListedLayouts)
{
    for (const LayoutRow& row : kLayoutRows)
    {
        if (row.code == 1000)
            continue;
        const bool hasAlpha = GetTexturePixelLayout(row.code).alpha.bitCount != 0;
        EXPECT_EQ(IsTextureFormatInAlphaSet(row.code), hasAlpha) << "code " << row.code;
    }
}

// Six codes are allowed for each kind tried here. Code 1 is added for kinds 8, 11 and 16, and code
// 0 for the others, although IsValidTextureFormat rejects 0.
TEST(TextureFormat, FormatsAllowedPerDeviceKind)
{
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
