/*
 * Pins down how single pixels and rectangles are encoded, decoded, wrapped, blended and refused,
 * format by format. Expected bytes are worked out by hand for the uncompressed formats, while
 * reads from compressed levels are compared with a decode of the whole level by
 * DecompressTextureLevel. Refusals are checked through LogCapture, which counts the exact message,
 * together with the result that must come back or the bytes that must stay unchanged. The tests
 * share no level data, but those that encode half channels call InitFloatToHalfTables before they
 * do so.
 */
#include "Runtime/Core/Image/PixelAccess.h"

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Image/ASTCTestBlocks.h"
#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureDecompression.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Math/HalfConversion.h"
#include "Testing/LogCapture.h"

namespace
{
// Expected from both the single-pixel write and the rectangle write, though the two accept
// different formats: BGRA32 passes the first and is refused by the second.
const char* const kPixelAccessWriteMessage =
    "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats";
// Expected from single-pixel, bilinear and rectangle reads alike. The text has to match the logged
// one, so a change of wording must be made on both sides.
const char* const kPixelAccessReadMessage = "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, "
                                            "Alpha8, RGBAFloat, RGBAHalf or one of supported compressed formats.";

// Gives back just the bytes that one pixel of the format occupies, so the tables can compare whole
// vectors, length included.
std::vector<uint8_t> EncodedPixel(const ColorRGBAf& color, int format)
{
    // 16 bytes hold the widest pixel used here, four floats. The 0xCD filling makes a channel byte
    // that was not written show up as a mismatch instead of passing as 0.
    std::vector<uint8_t> bytes(16, 0xCD);
    WritePixelFromColor(bytes.data(), color, format);
    bytes.resize(static_cast<size_t>(GetBytesPerPixelOfFormat(format)));
    return bytes;
}

// The standard fixes the output sequence of mt19937, so a seed gives the same bytes on every
// platform and a failure can be repeated.
std::vector<uint8_t> PixelAccessRandomBytes(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(random());
    return bytes;
}

// The tolerance is tight on purpose: 1/31 is 0.03226 and the replicated byte 8/255 is 0.03137, so
// 1e-5 still tells an exact channel division from one that went through bytes.
void ExpectColorNear(const ColorRGBAf& actual, const ColorRGBAf& expected, const char* what)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what;
}
} // namespace

// Packed words are stored low byte first. For the mixed colour in ARGB4444 the channels become a
// 9, r 15, g 3 and b 0 (clamped from -0.5), which is the word 0x9F30 and therefore the bytes 0x30,
// 0x9F.
TEST(PixelAccess, EncodingTable)
{
    // Comes before the first half channel is encoded.
    InitFloatToHalfTables();
    // 0.5 lies between two steps at each packed width and must round up: 7.5 to 8 in four bits,
    // 15.5 to 16 in five and 31.5 to 32 in six. As 565 that is 0x8000 + 0x0400 + 0x0010 = 0x8410.
    const ColorRGBAf half(0.5f, 0.5f, 0.5f, 0.5f);
    // One channel at the top, one below zero and two in between, all different, so swapped
    // channels change the bytes. In 565 green is 0.2 × 63 = 12.6, rounded to 13, which gives
    // 0xF800 + 0x01A0 = 0xF9A0.
    const ColorRGBAf mixed(1.0f, 0.2f, -0.5f, 0.6f);
    // 1 + 0.75 of a half's last mantissa step: truncated, not rounded up.
    const float justAboveOne = 1.0f + 0.75f / 1024.0f;
    const struct
    {
        const char* name;
        ColorRGBAf color;
        int format;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"4444 halves", half, kTexFormatARGB4444, {0x88, 0x88}},
        {"565 halves", half, kTexFormatRGB565, {0x10, 0x84}},
        {"ARGB4444 order", mixed, kTexFormatARGB4444, {0x30, 0x9F}},
        {"RGBA4444 order", mixed, kTexFormatRGBA4444, {0x09, 0xF3}},
        {"565 order", mixed, kTexFormatRGB565, {0xA0, 0xF9}},
        {"Alpha8 takes alpha", mixed, kTexFormatAlpha8, {153}},
        {"RGB24", mixed, kTexFormatRGB24, {255, 51, 0}},
        {"RGBA32 clamps 2.0", ColorRGBAf(2.0f, 0, 0, 1), kTexFormatRGBA32, {255, 0, 0, 255}},
        {"ARGB32", mixed, kTexFormatARGB32, {153, 255, 51, 0}},
        {"BGR24", mixed, kTexFormatBGR24, {0, 51, 255}},
        {"BGRA32", mixed, kTexFormatBGRA32, {0, 51, 255, 153}},
        {"ABGR32", mixed, kTexFormatABGR32, {153, 0, 51, 255}},
        {"RHalf truncates", ColorRGBAf(justAboveOne, 0, 0, 0), kTexFormatRHalf, {0x00, 0x3C}},
        {"RGHalf", ColorRGBAf(-2.0f, 0.5f, 0, 0), kTexFormatRGHalf, {0x00, 0xC0, 0x00, 0x38}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodedPixel(c.color, c.format), c.expected) << c.name;

    // Float formats store the channels unclamped, ARGBFloat alpha first.
    const ColorRGBAf wide(2.0f, -1.0f, 0.25f, 3.0f);
    const struct
    {
        int format;
        std::vector<float> expected;
    } floats[] = {{kTexFormatRFloat, {2.0f}},
                  {kTexFormatRGFloat, {2.0f, -1.0f}},
                  {kTexFormatRGBFloat, {2.0f, -1.0f, 0.25f}},
                  {kTexFormatRGBAFloat, {2.0f, -1.0f, 0.25f, 3.0f}},
                  {kTexFormatARGBFloat, {3.0f, 2.0f, -1.0f, 0.25f}}};
    for (const auto& f : floats)
    {
        // The vector's length is part of the check: the number of floats recovered from it must
        // equal the number of channels in the table.
        const std::vector<uint8_t> bytes = EncodedPixel(wide, f.format);
        std::vector<float> stored(bytes.size() / 4);
        std::memcpy(stored.data(), bytes.data(), bytes.size());
        EXPECT_EQ(stored, f.expected) << f.format;
    }

    LogCapture capture;
    // A block format, a format of one 16-bit channel and a format that shares chroma between
    // pixels: none can be written pixel by pixel. All 16 bytes must keep their filling, and each
    // call logs once.
    for (const int format : {kTexFormatDXT1, kTexFormatR16, kTexFormatYUY2})
    {
        std::vector<uint8_t> bytes(16, 0xCD);
        WritePixelFromColor(bytes.data(), half, format);
        EXPECT_EQ(bytes, std::vector<uint8_t>(16, 0xCD)) << format;
    }
    EXPECT_EQ(capture.CountOf(kPixelAccessWriteMessage), 3u);
}

// The float and the byte read are checked side by side because they widen packed channels
// differently. Fields are divided by their own maximum for floats and replicated to eight bits for
// bytes.
TEST(PixelAccess, DecodingTable)
{
    const uint8_t alpha[] = {128};
    ExpectColorNear(ReadPixelAsColor(alpha, kTexFormatAlpha8), ColorRGBAf(1, 1, 1, 128 / 255.0f), "Alpha8");
    EXPECT_EQ(ReadPixelAsColor32(alpha, kTexFormatAlpha8), ColorRGBA32(255, 255, 255, 128));
    // 565 0x0821: r 1, g 1, b 1 → r/31, g/63, b/31 as floats; bit replication as bytes.
    const uint8_t rgb565[] = {0x21, 0x08};
    ExpectColorNear(ReadPixelAsColor(rgb565, kTexFormatRGB565), ColorRGBAf(1 / 31.0f, 1 / 63.0f, 1 / 31.0f, 1), "565");
    EXPECT_EQ(ReadPixelAsColor32(rgb565, kTexFormatRGB565), ColorRGBA32(8, 4, 8, 255));
    const uint8_t argb4444[] = {0x21, 0x43}; // a 4, r 3, g 2, b 1
    ExpectColorNear(ReadPixelAsColor(argb4444, kTexFormatARGB4444),
                    ColorRGBAf(3 / 15.0f, 2 / 15.0f, 1 / 15.0f, 4 / 15.0f), "ARGB4444");
    // The word is 0x4321, and a four-bit value widens by × 17, so r 3 becomes 51. The next line
    // reads the same word as RGBA4444, where the top four bits are red and the lowest are alpha.
    EXPECT_EQ(ReadPixelAsColor32(argb4444, kTexFormatARGB4444), ColorRGBA32(51, 34, 17, 68));
    EXPECT_EQ(ReadPixelAsColor32(argb4444, kTexFormatRGBA4444), ColorRGBA32(68, 51, 34, 17));
    const uint8_t bytes[] = {10, 20, 30, 40};
    EXPECT_EQ(ReadPixelAsColor32(bytes, kTexFormatARGB32), ColorRGBA32(20, 30, 40, 10));
    EXPECT_EQ(ReadPixelAsColor32(bytes, kTexFormatBGRA32), ColorRGBA32(30, 20, 10, 40));
    EXPECT_EQ(ReadPixelAsColor32(bytes, kTexFormatBGR24), ColorRGBA32(30, 20, 10, 255));
    // Alpha comes first in memory. The float read returns 2 and -1 as stored, while the byte read
    // clamps them to 255 and 0 and rounds 63.75 to 64 and 127.5 to 128.
    const float argbFloat[] = {0.5f, 2.0f, -1.0f, 0.25f};
    ExpectColorNear(ReadPixelAsColor(reinterpret_cast<const uint8_t*>(argbFloat), kTexFormatARGBFloat),
                    ColorRGBAf(2.0f, -1.0f, 0.25f, 0.5f), "ARGBFloat");
    EXPECT_EQ(ReadPixelAsColor32(reinterpret_cast<const uint8_t*>(argbFloat), kTexFormatARGBFloat),
              ColorRGBA32(255, 0, 64, 128));
    ExpectColorNear(ReadPixelAsColor(reinterpret_cast<const uint8_t*>(argbFloat), kTexFormatRGFloat),
                    ColorRGBAf(0.5f, 2.0f, 1, 1), "RGFloat");
    const uint8_t halves[] = {0x00, 0x38, 0x00, 0xC0}; // 0.5, -2
    // Channels the format lacks read as 1, so the second half in the array must not appear in
    // green here.
    ExpectColorNear(ReadPixelAsColor(halves, kTexFormatRHalf), ColorRGBAf(0.5f, 1, 1, 1), "RHalf");
    ExpectColorNear(ReadPixelAsColor(halves, kTexFormatRGHalf), ColorRGBAf(0.5f, -2.0f, 1, 1), "RGHalf");

    LogCapture capture;
    // ABGR32 can be written but not read, so it gets white and a message, just like a format
    // number outside the known range. One refusal comes from the float read and one from the byte
    // read, hence the count of 2.
    ExpectColorNear(ReadPixelAsColor(bytes, kTexFormatABGR32), ColorRGBAf(1, 1, 1, 1), "ABGR32 read");
    EXPECT_EQ(ReadPixelAsColor32(bytes, kTexFormatRHalf + 100), ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(capture.CountOf(kPixelAccessReadMessage), 2u);
}

// Every writable format that can also be read gives back what it stored, at its precision.
TEST(PixelAccess, WriteThenReadRoundTrips)
{
    InitFloatToHalfTables();
    const ColorRGBAf color(0.2f, 0.4f, 0.6f, 0.8f);
    // Tolerances follow the way each format stores a value: half a step where it rounds, zero
    // where floats are kept exactly. Half channels truncate, and below 1.0 their step is at most
    // 1/2048, so 1/1024 leaves room. For 565 the five-bit step covers green's finer one as well.
    const struct
    {
        int format;
        float tolerance;
        ColorRGBAf expected;
    } cases[] = {
        {kTexFormatRGBA32, 0.5f / 255, color},
        {kTexFormatARGB32, 0.5f / 255, color},
        {kTexFormatBGRA32, 0.5f / 255, color},
        {kTexFormatRGB24, 0.5f / 255, ColorRGBAf(0.2f, 0.4f, 0.6f, 1)},
        {kTexFormatBGR24, 0.5f / 255, ColorRGBAf(0.2f, 0.4f, 0.6f, 1)},
        {kTexFormatARGB4444, 0.5f / 15, color},
        {kTexFormatRGBA4444, 0.5f / 15, color},
        {kTexFormatRGB565, 0.5f / 31, ColorRGBAf(0.2f, 0.4f, 0.6f, 1)},
        {kTexFormatRGBAHalf, 1.0f / 1024, color},
        {kTexFormatRGBAFloat, 0.0f, color},
        {kTexFormatARGBFloat, 0.0f, color},
        {kTexFormatRGBFloat, 0.0f, ColorRGBAf(0.2f, 0.4f, 0.6f, 1)},
    };
    // Formats without alpha must read it back as 1 although 0.8 was written, which is why the
    // expected colour is a column of its own.
    for (const auto& c : cases)
    {
        std::vector<uint8_t> bytes(16);
        WritePixelFromColor(bytes.data(), color, c.format);
        const ColorRGBAf read = ReadPixelAsColor(bytes.data(), c.format);
        EXPECT_NEAR(read.r, c.expected.r, c.tolerance) << c.format;
        EXPECT_NEAR(read.g, c.expected.g, c.tolerance) << c.format;
        EXPECT_NEAR(read.b, c.expected.b, c.tolerance) << c.format;
        EXPECT_NEAR(read.a, c.expected.a, c.tolerance) << c.format;
    }
}

// Reads and writes have to agree on how a coordinate outside the level is brought inside, for both
// modes and on both axes.
TEST(PixelAccess, SinglePixelsRepeatOrClamp)
{
    // An 8×8 RGBA32 level whose pixel (x, y) holds (x, y, 0, 255).
    std::vector<uint8_t> level(8 * 8 * 4);
    for (int i = 0; i < 64; ++i)
        level[static_cast<size_t>(i * 4)] = static_cast<uint8_t>(i % 8),
                                      level[static_cast<size_t>(i * 4 + 1)] = static_cast<uint8_t>(i / 8),
                                      level[static_cast<size_t>(i * 4 + 3)] = 255;
    // Repeat needs a remainder that is never negative: -17 becomes -17 + 24 = 7, where the %
    // operator of C++ would give -1. Negative rows are included because they would otherwise
    // address memory before the level.
    const struct
    {
        int x, y;
        bool clamp;
        int expectedX, expectedY;
    } cases[] = {{-1, 0, false, 7, 0},  {-1, 0, true, 0, 0},   {8, 9, false, 0, 1},  {8, 9, true, 7, 7},
                 {-17, 3, false, 7, 3}, {3, -100, true, 3, 0}, {-9, -9, false, 7, 7}};
    for (const auto& c : cases)
    {
        const ColorRGBAf p = GetImagePixel(level.data(), 8, 8, kTexFormatRGBA32, c.clamp, c.x, c.y);
        EXPECT_EQ(p.r * 255.0f, static_cast<float>(c.expectedX)) << c.x << "," << c.y << " clamp " << c.clamp;
        EXPECT_EQ(p.g * 255.0f, static_cast<float>(c.expectedY)) << c.x << "," << c.y << " clamp " << c.clamp;
    }

    // Writes wrap the same way: (-1, 8) with repeat is (7, 0); 4444 and 565 encodings land at that pixel.
    std::vector<uint8_t> packed(8 * 8 * 2, 0);
    // The third argument is the row size in bytes, 8 pixels × 2. Pixel (7, 0) therefore starts at
    // byte 14.
    ImageReference view(8, 8, 16, kTexFormatRGB565, packed.data());
    SetImagePixel(view, -1, 8, false, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(packed[14], 0x10);
    EXPECT_EQ(packed[15], 0x84);
    ImageReference view4444(8, 8, 16, kTexFormatARGB4444, packed.data());
    // Clamping (20, -3) also ends at (7, 0), so this write has to replace the 565 bytes just
    // checked. The second view shares the same memory under another format.
    SetImagePixel(view4444, 20, -3, true, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(packed[14], 0x88);
    EXPECT_EQ(packed[15], 0x88);
}

// The position is u × width without a half-pixel shift. Its whole part picks the pixel and its
// fraction weighs the next one, so on two pixels u = 0.25 gives 0.5, an even mix of 0.2 and 0.6.
TEST(PixelAccess, BilinearReads)
{
    // A 2×1 RGBAFloat level: red 0.2 then 0.6.
    const float level[] = {0.2f, 0.0f, 0.0f, 1.0f, 0.6f, 1.0f, 0.0f, 1.0f};
    const uint8_t* data = reinterpret_cast<const uint8_t*>(level);
    // u = v = 0 is the first pixel exactly; u = 0.5 the second (fx = 1, tx = 0).
    EXPECT_EQ(GetImagePixelBilinear(data, 2, 1, kTexFormatRGBAFloat, false, 0, 0).r, 0.2f);
    EXPECT_EQ(GetImagePixelBilinear(data, 2, 1, kTexFormatRGBAFloat, false, 0.5f, 0).r, 0.6f);
    // Halfway between them, and at the right edge where x + 1 repeats to pixel 0 or clamps to pixel 1.
    EXPECT_NEAR(GetImagePixelBilinear(data, 2, 1, kTexFormatRGBAFloat, false, 0.25f, 0).r, 0.4f, 1e-6f);
    EXPECT_NEAR(GetImagePixelBilinear(data, 2, 1, kTexFormatRGBAFloat, false, 0.75f, 0).r, 0.4f, 1e-6f);
    EXPECT_NEAR(GetImagePixelBilinear(data, 2, 1, kTexFormatRGBAFloat, true, 0.75f, 0).r, 0.6f, 1e-6f);
    EXPECT_NEAR(GetImagePixelBilinear(data, 2, 1, kTexFormatRGBAFloat, false, 0.25f, 0).g, 0.5f, 1e-6f);

    // ETC: inside the level from one 2×2 block read, at the edge pixel by pixel; both equal the mix of
    // the single-pixel reads.
    const std::vector<uint8_t> blocks = PixelAccessRandomBytes(4 * 8, 7);
    // 0.3 and 0.4 give the position (2.4, 3.2), whose four pixels lie in rows 3 and 4 and so
    // straddle two block rows. 0.95 gives 7.6, where the neighbours in column 8 and row 8 repeat
    // to 0.
    for (const auto& [u, v] : {std::pair{0.3f, 0.4f}, std::pair{0.95f, 0.95f}})
    {
        const float fx = u * 8, fy = v * 8;
        const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
        const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
        ColorRGBAf c[4];
        // Bit 0 of i selects the column and bit 1 the row, the order in which the mix below takes
        // the four colours.
        for (int i = 0; i < 4; ++i)
            c[i] = GetImagePixel(blocks.data(), 8, 8, kTexFormatETC_RGB4, false, x0 + (i & 1), y0 + (i >> 1));
        const float expected = (c[0].g * (1 - tx) + c[1].g * tx) * (1 - ty) + (c[2].g * (1 - tx) + c[3].g * tx) * ty;
        EXPECT_NEAR(GetImagePixelBilinear(blocks.data(), 8, 8, kTexFormatETC_RGB4, false, u, v).g, expected, 1e-6f)
            << u << "," << v;
    }

    // Coordinates that are no numbers read the first pixel instead of converting NaN to an integer.
    EXPECT_EQ(GetImagePixelBilinear(data, 2, 1, kTexFormatRGBAFloat, false, std::nanf(""), 0).r, 0.2f);
    EXPECT_EQ(GetImagePixelBilinear(data, 2, 1, kTexFormatRGBAFloat, true, 0, -INFINITY).r, 0.2f);
    // A position of 6e9 does not fit an int, so it has to be limited while still a float. With
    // clamping it ends on the last pixel.
    EXPECT_NEAR(GetImagePixelBilinear(data, 2, 1, kTexFormatRGBAFloat, true, 3.0e9f, 0).r, 0.6f, 1e-6f);
    // A finite coordinate whose position overflows to infinity likewise, not a NaN blend.
    EXPECT_EQ(GetImagePixelBilinear(data, 2, 1, kTexFormatRGBAFloat, false, 3.0e38f, 0).r, 0.2f);
    EXPECT_EQ(GetImagePixelBilinear(data, 2, 1, kTexFormatRGBAFloat, true, 0, -3.0e38f).r, 0.2f);

    LogCapture capture;
    // DXT5 is not among the readable formats. The call logs once, not once for each of the four
    // pixels it would blend.
    const ColorRGBAf dxt = GetImagePixelBilinear(blocks.data(), 8, 8, kTexFormatDXT5, false, 0.5f, 0.5f);
    ExpectColorNear(dxt, ColorRGBAf(1, 1, 1, 1), "DXT5 bilinear");
    EXPECT_EQ(capture.CountOf(kPixelAccessReadMessage), 1u);
}

// Checks the message as well as the refusal, since the message tells which rule was applied when a
// rectangle breaks several.
TEST(PixelAccess, RectangleRefusals)
{
    std::vector<uint8_t> level(4 * 4 * 4, 0x40);
    std::vector<ColorRGBAf> colors(16);
    std::vector<ColorRGBA32> colors32(16);
    // Each row goes through both rectangle reads, so one message is expected from each. With x =
    // 2147483647 the sum x + width overflows an int, so the bounds check must not rely on that
    // sum. RGBA4444 is refused here although single pixels of it can be read.
    const struct
    {
        int format, x, y, width, height;
        const char* message;
    } reads[] = {
        // The y message replaces the x one.
        {kTexFormatRGBA32, 2, 2, 4, 4, "Texture rectangle is out of bounds (2 + 4 > 4)"},
        {kTexFormatRGBA32, -1, 0, 2, 2, "Texture rectangle is out of bounds (-1 < 0)"},
        {kTexFormatRGBA32, -1, 3, 2, 2, "Texture rectangle is out of bounds (3 + 2 > 4)"},
        {kTexFormatRGBA32, 0, -2, 2, 2, "Texture rectangle is out of bounds (-2 < 0)"},
        {kTexFormatRGBA32, 2147483647, 0, 2, 2, "Texture rectangle is out of bounds (2147483647 + 2 > 4)"},
        {kTexFormatRGBA32, 0, 0, 0, 2, "Width and height must be positive"},
        {kTexFormatRGBA32, 0, 0, 2, -1, "Width and height must be positive"},
        {kTexFormatDXT5, 0, 0, 4, 4, kPixelAccessReadMessage},
        {kTexFormatRGBA4444, 0, 0, 2, 2, kPixelAccessReadMessage},
        // PVRTC only as a whole level.
        {kTexFormatPVRTC_RGB4, 0, 0, 2, 2, kPixelAccessReadMessage},
    };
    for (const auto& r : reads)
    {
        LogCapture capture;
        EXPECT_FALSE(GetImagePixelBlock(level.data(), 4, 4, r.format, r.x, r.y, r.width, r.height, colors.data()));
        EXPECT_FALSE(GetImagePixelBlock32(level.data(), 4, 4, r.format, r.x, r.y, r.width, r.height, colors32.data()));
        // Asserting the total first shows that a refusal logs exactly one message, so the replaced
        // x message does not appear next to the y one.
        ASSERT_EQ(capture.Count(), 2u) << r.message;
        EXPECT_EQ(capture.CountOf(r.message), 2u) << r.message;
    }

    // In the row with width -4 the product is -16, which an array of 16 would satisfy, so the sign
    // needs its own check. BGRA32 and ARGB4444 are refused here although WritePixelFromColor
    // encodes both.
    const struct
    {
        int format, x, y, width, height, length;
        const char* message;
    } writes[] = {
        {kTexFormatRGBA32, 0, 0, 4, 4, 15, "Array size must be at least width*height"},
        {kTexFormatRGBA32, 0, 0, -4, 4, 16, "Width and height must be positive"},
        {kTexFormatRGBA32, 1, 0, 4, 4, 16, "Texture rectangle is out of bounds"},
        {kTexFormatETC_RGB4, 0, 0, 4, 4, 16, kPixelAccessWriteMessage},
        {kTexFormatBGRA32, 0, 0, 4, 4, 16, kPixelAccessWriteMessage},
        {kTexFormatARGB4444, 0, 0, 2, 2, 16, kPixelAccessWriteMessage},
    };
    // Compared after each refused call, so a write that stored some rows before failing would be
    // noticed.
    const std::vector<uint8_t> before = level;
    for (const auto& w : writes)
    {
        LogCapture capture;
        EXPECT_FALSE(
            SetImagePixelBlock(level.data(), 4, 4, w.format, w.x, w.y, w.width, w.height, w.length, colors.data()));
        EXPECT_EQ(capture.CountOf(w.message), 1u) << w.message;
        EXPECT_EQ(level, before) << w.message;
    }
}

TEST(PixelAccess, RectanglesOfUncompressedLevels)
{
    // Write a 2×3 rectangle at (1, 1) of a 4×4 level, read it back by both reads; the rest is untouched.
    for (const int format : {kTexFormatRGBA32, kTexFormatARGB32, kTexFormatRGBAFloat, kTexFormatRGBAHalf,
                             kTexFormatRGB565, kTexFormatAlpha8, kTexFormatRGB24})
    {
        InitFloatToHalfTables();
        const size_t bpp = static_cast<size_t>(GetBytesPerPixelOfFormat(format));
        std::vector<uint8_t> level(16 * bpp, 0);
        std::vector<ColorRGBAf> written(6);
        // Red rises by 0.2 per pixel while green falls, so all six colours differ and a swapped
        // row or column is visible.
        for (size_t i = 0; i < 6; ++i)
            written[i] = ColorRGBAf(static_cast<float>(i) / 5.0f, 1.0f - static_cast<float>(i) / 5.0f, 0.0f, 1.0f);
        ASSERT_TRUE(SetImagePixelBlock(level.data(), 4, 4, format, 1, 1, 2, 3, 6, written.data())) << format;
        std::vector<ColorRGBAf> read(6);
        std::vector<ColorRGBA32> read32(6);
        ASSERT_TRUE(GetImagePixelBlock(level.data(), 4, 4, format, 1, 1, 2, 3, read.data())) << format;
        ASSERT_TRUE(GetImagePixelBlock32(level.data(), 4, 4, format, 1, 1, 2, 3, read32.data())) << format;
        for (size_t i = 0; i < 6; ++i)
        {
            const ColorRGBAf single = GetImagePixel(level.data(), 4, 4, format, true, 1 + int(i % 2), 1 + int(i / 2));
            EXPECT_EQ(read[i].r, single.r) << format << " " << i;
            EXPECT_EQ(read[i].a, single.a) << format << " " << i;
            // Computes the address independently of the rectangle code. For i = 3 it is row 2,
            // column 2, so pixel 2 × 4 + 2 = 10 of the level.
            EXPECT_EQ(read32[i], ReadPixelAsColor32(level.data() + ((1 + i / 2) * 4 + 1 + i % 2) * bpp, format));
            // Alpha8 stores no red and reads it as 1, so comparing it with the written red makes
            // no sense. For the others, half a five-bit step is the coarsest error.
            if (format != kTexFormatAlpha8)
            {
                EXPECT_NEAR(read[i].r, written[i].r, 0.5f / 31) << format << " " << i;
            }
        }
        // Columns 0 and 3 of the four rows. The rectangle itself covers pixels 5, 6, 9, 10, 13 and
        // 14, so a row that starts too early or runs too long lands in this list.
        for (const int untouched : {0, 3, 4, 7, 8, 11, 12, 15})
            for (size_t b = 0; b < bpp; ++b)
                EXPECT_EQ(level[static_cast<size_t>(untouched) * bpp + b], 0) << format << " pixel " << untouched;
    }
}

// Regions start at a block boundary and span whole blocks of the format's real edge, so reads at any
// origin equal the whole-level decode (ASTC too, whose rows must not start inside a block).
TEST(PixelAccess, CompressedRectanglesEqualTheWholeLevelDecode)
{
    std::vector<int> formats = {kTexFormatETC_RGB4, kTexFormatETC2_RGB, kTexFormatETC2_RGBA1, kTexFormatETC2_RGBA8};
    // Relies on the ASTC values being consecutive, from the first RGB size to the last RGBA one.
    for (int format = kTexFormatASTC_RGB_4x4; format <= kTexFormatASTC_RGBA_12x12; ++format)
        formats.push_back(format);
    for (const int format : formats)
    {
        const int astcEdge = GetASTCBlockEdge(format);
        const int edge = astcEdge != 0 ? astcEdge : 4;
        // The width is never a multiple of the edge, so the last block column is always cut off by
        // the level's border. With edge 4 the level is 11 × 9 pixels in 3 × 3 blocks, which is 72
        // bytes, or 144 for ETC2_RGBA8.
        const int width = 2 * edge + 3, height = edge + 5;
        const size_t blocks = static_cast<size_t>((width + edge - 1) / edge * ((height + edge - 1) / edge));
        const std::vector<uint8_t> data =
            astcEdge != 0 ? CompressASTCTestBlocks(edge, width, height, static_cast<uint32_t>(format))
                          : PixelAccessRandomBytes(blocks * (format == kTexFormatETC2_RGBA8 ? 16 : 8),
                                                   static_cast<uint32_t>(format));
        ASSERT_FALSE(data.empty()) << "the reference library did not compress format " << format;
        std::vector<uint8_t> whole(static_cast<size_t>(width * height * 4));
        ASSERT_TRUE(
            DecompressTextureLevel(format, kTexFormatRGBA32, width, height, data.data(), width, height, whole.data()));
        const auto wholePixel = [&](int x, int y)
        {
            const uint8_t* p = &whole[static_cast<size_t>((y * width + x) * 4)];
            return ColorRGBA32(p[0], p[1], p[2], p[3]);
        };
        // With edge 4 the first rectangle spans columns 3 to 8 and so touches three block columns.
        // The second starts in the second block row and ends exactly at the right and bottom
        // borders. The last two are the whole level and its final pixel, which lies in a partly
        // covered block.
        const struct
        {
            int x, y, w, h;
        } rects[] = {{edge - 1, 1, edge + 2, 3},
                     {1, edge + 1, width - 1, 4},
                     {0, 0, width, height},
                     {width - 1, height - 1, 1, 1}};
        for (const auto& r : rects)
        {
            std::vector<ColorRGBA32> colors(static_cast<size_t>(r.w * r.h));
            std::vector<ColorRGBAf> floats(colors.size());
            ASSERT_TRUE(GetImagePixelBlock32(data.data(), width, height, format, r.x, r.y, r.w, r.h, colors.data()));
            ASSERT_TRUE(GetImagePixelBlock(data.data(), width, height, format, r.x, r.y, r.w, r.h, floats.data()));
            for (int i = 0; i < r.w * r.h; ++i)
            {
                const ColorRGBA32 expected = wholePixel(r.x + i % r.w, r.y + i / r.w);
                ASSERT_EQ(colors[static_cast<size_t>(i)], expected) << "format " << format << " pixel " << i;
                // Exact equality holds because the float read is expected to be the decoded byte
                // divided by 255, with no other rounding.
                ASSERT_EQ(floats[static_cast<size_t>(i)].g, expected.g / 255.0f) << "format " << format;
            }
        }
        // Single reads near block borders, at the end of the first row and close to the bottom
        // must find the same pixel as the whole decode.
        for (const auto& [x, y] : {std::pair{edge + 1, edge - 1}, std::pair{width - 1, 0}, std::pair{3, height - 2}})
            EXPECT_EQ(ColorRGBA32(GetImagePixel(data.data(), width, height, format, true, x, y)), wholePixel(x, y))
                << "format " << format << " at " << x << "," << y;
    }

    // PVRTC: the whole level only, equal to its decode.
    const std::vector<uint8_t> pvrtc = PixelAccessRandomBytes(128, 32);
    std::vector<uint8_t> decoded(16 * 16 * 4);
    DecompressTextureLevel(kTexFormatPVRTC_RGBA4, kTexFormatRGBA32, 16, 16, pvrtc.data(), 16, 16, decoded.data());
    std::vector<ColorRGBA32> colors(256);
    ASSERT_TRUE(GetImagePixelBlock32(pvrtc.data(), 16, 16, kTexFormatPVRTC_RGBA4, 0, 0, 16, 16, colors.data()));
    // The colours can be compared as raw memory because ColorRGBA32 holds r, g, b, a as four
    // bytes, the layout of the RGBA32 decode.
    EXPECT_EQ(std::memcmp(colors.data(), decoded.data(), decoded.size()), 0);
}
