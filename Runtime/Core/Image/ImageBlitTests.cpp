/*
 * Checks the blitter on small images whose expected bytes can be worked out by hand: format
 * conversion, overlap copying, channel clearing, scaling, resampling and mip chains. Most tests
 * wrap plain vectors in views or fill an Image, blit, and compare exact values. Destinations often
 * start with a filler pattern, so a missing or stray write shows up. Refused operations are
 * checked both through the captured log and through untouched pixels.
 */
#include "Runtime/Core/Image/ImageBlit.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Image/Image.h"
#include "Runtime/Core/Image/PixelKernels.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Testing/LogCapture.h"

namespace
{
// Converts one pixel given as bytes from one format to another through 1×1 views.
std::vector<uint8_t> ConvertOnePixel(int from, const std::vector<uint8_t>& pixel, int to)
{
    std::vector<uint8_t> source(pixel);
    // The filler 0xCD would survive in the result if the conversion wrote nothing or too few
    // bytes.
    std::vector<uint8_t> result(static_cast<size_t>(GetBytesPerPixelOfFormat(to)), 0xCD);
    const ImageReference sourceView(1, 1, static_cast<int>(source.size()), from, source.data());
    ImageReference resultView(1, 1, static_cast<int>(result.size()), to, result.data());
    // The default mode is used; with both views 1×1 no scaling could happen in any case.
    resultView.BlitImage(sourceView);
    return result;
}

std::vector<uint8_t> FloatBytes(std::initializer_list<float> values)
{
    std::vector<uint8_t> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
}

// Copies the bytes instead of casting the pointer, which avoids alignment and aliasing trouble.
std::vector<float> BytesAsFloats(const std::vector<uint8_t>& bytes)
{
    std::vector<float> values(bytes.size() / 4);
    std::memcpy(values.data(), bytes.data(), bytes.size());
    return values;
}
} // namespace

TEST(ImageBlit, ConversionTable)
{
    // One conversion: the bytes of the source pixel, the expected bytes of the result, and a label
    // printed on failure.
    struct Row
    {
        const char* what;
        int from;
        std::vector<uint8_t> pixel;
        int to;
        std::vector<uint8_t> expected;
    };
    // Packed pixels are listed low byte first: {0x41, 0x08} is 0x0841, red 1, green 2, blue 1, and
    // widening 1 from 5 bits gives 1 << 3 | 1 >> 2 = 8. Channels a source lacks are filled in:
    // RFloat gives green, blue and alpha 1, while Alpha8 gives black. Floats are clamped and
    // rounded, so 0.25 becomes 63.75 and then 64.
    const Row rows[] = {
        {"565 red to ARGB32", kTexFormatRGB565, {0x00, 0xF8}, kTexFormatARGB32, {0xFF, 0xFF, 0x00, 0x00}},
        {"565 widening replicates top bits", kTexFormatRGB565, {0x41, 0x08}, kTexFormatRGB24, {0x08, 0x08, 0x08}},
        {"ARGB32 to ARGB4444", kTexFormatARGB32, {0x80, 0xFF, 0x80, 0x00}, kTexFormatARGB4444, {0x80, 0x8F}},
        {"RGBA4444 to RGB24 via ARGB32", kTexFormatRGBA4444, {0x3F, 0x12}, kTexFormatRGB24, {0x11, 0x22, 0x33}},
        {"ARGB4444 to RGB565 (4 to 5 and 6 bits)", kTexFormatARGB4444, {0xFF, 0xFF}, kTexFormatRGB565, {0xFF, 0xFF}},
        {"Alpha8 to ARGB32 is black with alpha", kTexFormatAlpha8, {0x7F}, kTexFormatARGB32, {0x7F, 0, 0, 0}},
        {"ARGB32 to Alpha8 keeps alpha", kTexFormatARGB32, {0x42, 1, 2, 3}, kTexFormatAlpha8, {0x42}},
        {"missing alpha is opaque", kTexFormatRGB24, {1, 2, 3}, kTexFormatBGRA32, {3, 2, 1, 0xFF}},
        {"missing alpha is opaque in 4444", kTexFormatBGR24, {0x10, 0x20, 0x30}, kTexFormatRGBA4444, {0x1F, 0x32}},
        {"byte orders", kTexFormatRGBA32, {1, 2, 3, 4}, kTexFormatABGR32, {4, 3, 2, 1}},
        {"byte orders back", kTexFormatABGR32, {4, 3, 2, 1}, kTexFormatBGR24, {3, 2, 1}},
        {"RFloat 0.5 to ARGB32", kTexFormatRFloat, FloatBytes({0.5f}), kTexFormatARGB32, {255, 128, 255, 255}},
        {"floats clamp",
         kTexFormatRGBAFloat,
         FloatBytes({-1.0f, 2.0f, 0.25f, 1.0f}),
         kTexFormatRGBA32,
         {0, 255, 64, 255}},
        {"ARGBFloat order",
         kTexFormatARGBFloat,
         FloatBytes({0.0f, 1.0f, 0.0f, 0.0f}),
         kTexFormatRGBA32,
         {255, 0, 0, 0}},
        {"half 1.0 and 0.5", kTexFormatRGHalf, {0x00, 0x3C, 0x00, 0x38}, kTexFormatRGB24, {255, 128, 255}},
        {"RGB24 to RGBAHalf",
         kTexFormatRGB24,
         {255, 0, 51},
         kTexFormatRGBAHalf,
         {0x00, 0x3C, 0x00, 0x00, 0x66, 0x32, 0x00, 0x3C}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ConvertOnePixel(row.from, row.pixel, row.to), row.expected) << row.what;
}

TEST(ImageBlit, FloatToFloatCopiesChannelsByName)
{
    // 0x3800 and 0xC000 are the halves 0.5 and -2; the blue and alpha that RGHalf lacks arrive as
    // 1.
    const std::vector<float> rgba =
        BytesAsFloats(ConvertOnePixel(kTexFormatRGHalf, {0x00, 0x38, 0x00, 0xC0}, kTexFormatRGBAFloat));
    EXPECT_EQ(rgba, (std::vector<float>{0.5f, -2.0f, 1.0f, 1.0f}));
    // Values above 1 must survive, and alpha moves from last to first place.
    const std::vector<float> argb =
        BytesAsFloats(ConvertOnePixel(kTexFormatRGBAFloat, FloatBytes({1.5f, 2.5f, 3.5f, 4.5f}), kTexFormatARGBFloat));
    EXPECT_EQ(argb, (std::vector<float>{4.5f, 1.5f, 2.5f, 3.5f}));
    // Unclamped between float formats, and narrowed to the nearest half.
    const std::vector<uint8_t> half =
        ConvertOnePixel(kTexFormatRFloat, FloatBytes({1.0f + 1.0f / 1024.0f * 0.75f}), kTexFormatRHalf);
    EXPECT_EQ(half, (std::vector<uint8_t>{0x01, 0x3C}));
}

// Each byte must come back unchanged from a trip through a reordered 8-bit format and then a float
// or half one. Halves step by at most 1/2048 below 1, much finer than 1/255, so rounding recovers
// the original byte.
TEST(ImageBlit, IntegerFormatsRoundTripThroughEveryEightBitFormat)
{
    const int eightBit[] = {kTexFormatRGBA32, kTexFormatARGB32, kTexFormatBGRA32, kTexFormatABGR32};
    // Four different bytes, so a swap of any two channels is noticed.
    const std::vector<uint8_t> pixel = {0x12, 0x34, 0x56, 0x78};
    for (int via : eightBit)
        for (int back : {kTexFormatRGBAFloat, kTexFormatRGBAHalf})
        {
            const std::vector<uint8_t> there = ConvertOnePixel(kTexFormatRGBA32, pixel, via);
            const std::vector<uint8_t> wide = ConvertOnePixel(via, there, back);
            EXPECT_EQ(ConvertOnePixel(back, wide, kTexFormatRGBA32), pixel) << via << " " << back;
        }
}

// A 4×4 source into an 8×2 destination overlaps in 4×2 pixels, so the right half of each
// destination row keeps its filler.
TEST(ImageBlit, ModeZeroWritesOnlyTheOverlap)
{
    Image source(4, 4, kTexFormatRGBA32);
    std::memset(source.GetImageData(), 0x11, 64);
    Image destination(8, 2, kTexFormatRGBA32);
    std::memset(destination.GetImageData(), 0xEE, 64);
    destination.BlitImage(source);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(destination.GetRowPtr(y)[x * 4], x < 4 ? 0x11 : 0xEE) << x << "," << y;

    // Converted the same way, and into a window whose rows are longer than it.
    Image wide(8, 2, kTexFormatRGB24);
    std::memset(wide.GetImageData(), 0xEE, 48);
    // The window covers columns 1 and 2 of an RGB24 image, bytes 3 to 8 of each row. Bytes 2 and 9
    // lie just outside and would be hit if the blit took the window's width for its stride.
    ImageReference window = wide.ClipImage(1, 0, 2, 2);
    window.BlitImage(source);
    EXPECT_EQ(wide.GetRowPtr(1)[2], 0xEE);
    EXPECT_EQ(wide.GetRowPtr(1)[3], 0x11);
    EXPECT_EQ(wide.GetRowPtr(1)[8], 0x11);
    EXPECT_EQ(wide.GetRowPtr(1)[9], 0xEE);
}

// The same-format copy needs no pixel kernels and goes through; the conversion to RGBA32 does need
// them and must leave all 8 filler bytes.
TEST(ImageBlit, YUY2CopiesOnlyToItself)
{
    std::vector<uint8_t> yuy2 = {1, 2, 3, 4};
    std::vector<uint8_t> copy(4, 0);
    std::vector<uint8_t> rgba(8, 0xCD);
    const ImageReference source(2, 1, 4, kTexFormatYUY2, yuy2.data());
    ImageReference same(2, 1, 4, kTexFormatYUY2, copy.data());
    ImageReference other(2, 1, 8, kTexFormatRGBA32, rgba.data());
    same.BlitImage(source);
    other.BlitImage(source);
    EXPECT_EQ(copy, yuy2);
    EXPECT_EQ(rgba, std::vector<uint8_t>(8, 0xCD));
}

TEST(ImageBlit, ClearingChannels)
{
    Image rgb(2, 2, kTexFormatRGB24);
    std::memset(rgb.GetImageData(), 0x33, 12);
    // Mask 2 selects alpha alone, which RGB24 does not have, so no byte may change.
    rgb.ClearImage(ColorRGBA32(1, 2, 3, 4), 2);
    EXPECT_EQ(std::vector<uint8_t>(rgb.GetImageData(), rgb.GetImageData() + 12), std::vector<uint8_t>(12, 0x33));

    Image argb(3, 2, kTexFormatARGB4444);
    // Each value keeps its top 4 bits: alpha 7, red 1, green 3 and blue 5 make 0x7135. Mask 3
    // covers all 16 bits, so the image's uninitialised pixels do not matter.
    argb.ClearImage(ColorRGBA32(0x12, 0x34, 0x56, 0x78), 3);
    for (int i = 0; i < 6; ++i)
    {
        const uint8_t* p = argb.GetImageData() + i * 2;
        ASSERT_EQ(p[0] | p[1] << 8, 0x7135) << i;
    }

    // Colour only: the alpha byte of RGBA32 stays.
    Image rgba(1, 1, kTexFormatRGBA32);
    std::memset(rgba.GetImageData(), 0x99, 4);
    rgba.ClearImage(ColorRGBA32(1, 2, 3, 4), 1);
    EXPECT_EQ(std::vector<uint8_t>(rgba.GetImageData(), rgba.GetImageData() + 4),
              (std::vector<uint8_t>{1, 2, 3, 0x99}));

    // Float formats have no integer channel masks to clear through, so the call logs an error and
    // leaves the zeroed pixels alone.
    Image floats(1, 1, kTexFormatRGBAFloat);
    std::memset(floats.GetImageData(), 0, 16);
    LogCapture capture;
    floats.ClearImage(ColorRGBA32(255, 255, 255, 255), 3);
    EXPECT_TRUE(capture.Contains("Clearing float images not supported in player"));
    EXPECT_EQ(floats.GetImageData()[0], 0);
}

// Halving 4 to 2 samples at 0.5 and 2.5, so each result averages a 2×2 block. The expected values
// are built with the kernel's two truncations, since one division by 4 could differ by one.
TEST(ImageBlit, BilinearHalvingGivesBoxAverages)
{
    Image source(4, 4, kTexFormatRGBA32);
    // Gives neighbouring bytes and channels unequal values, with sums both odd and even, so the
    // truncation matters.
    for (int i = 0; i < 64; ++i)
        source.GetImageData()[i] = static_cast<uint8_t>((i * 37) % 251);
    Image half(2, 2, kTexFormatRGBA32);
    half.BlitImage(source, kImageBlitBilinear);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            for (int c = 0; c < 4; ++c)
            {
                const auto at = [&](int sx, int sy) { return source.GetRowPtr(sy)[sx * 4 + c]; };
                // Truncated across, then down, each with weights 128.
                const int top = (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y)) / 2;
                const int bottom = (at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1)) / 2;
                ASSERT_EQ(half.GetRowPtr(y)[x * 4 + c], (top + bottom) / 2) << x << "," << y << " channel " << c;
            }
}

TEST(ImageBlit, EnlargingMeetsTheEndPixels)
{
    // 2×1 to 4×1 samples at 0, 21845, 43690 and 65535 in 16.16: the float blit shows the fractions exactly.
    std::vector<float> source = {0.0f, 1.0f};
    // Starts at -1, a value no blend of 0 and 1 can give.
    std::vector<float> result(4, -1.0f);
    const ImageReference sourceView(2, 1, 8, kTexFormatRFloat, source.data());
    ImageReference resultView(4, 1, 16, kTexFormatRFloat, result.data());
    // The step is 65536 / 3 truncated to 21845, so the last sample falls 1/65536 short of the end
    // pixel.
    resultView.BlitImage(sourceView, kImageBlitBilinear);
    EXPECT_EQ(result, (std::vector<float>{0.0f, 21845.0f / 65536.0f, 43690.0f / 65536.0f, 65535.0f / 65536.0f}));

    // Alpha8 with 8-bit weights: the top 8 bits of each fraction (0, 85, 170, 255).
    std::vector<uint8_t> bytes = {0, 255};
    // The expected bytes are truncated products with the value 255: 255 × 85 / 256 = 84.7 gives
    // 84, and the last pixel reaches 254, not 255.
    std::vector<uint8_t> wide(4, 0xCD);
    const ImageReference byteSource(2, 1, 2, kTexFormatAlpha8, bytes.data());
    ImageReference byteResult(4, 1, 4, kTexFormatAlpha8, wide.data());
    byteResult.BlitImage(byteSource, kImageBlitBilinear);
    EXPECT_EQ(wide, (std::vector<uint8_t>{0, 84, 169, 254}));

    // Point scaling 4×1 to 2×1 takes the columns under the centres: 1 and 3.
    std::vector<uint8_t> four = {10, 20, 30, 40};
    // With step 131072 and start 65536 the indices are 1 and 3; starting at 0 would have picked 10
    // and 30.
    std::vector<uint8_t> two(2, 0);
    ImageReference pointResult(2, 1, 2, kTexFormatAlpha8, two.data());
    pointResult.BlitImage(ImageReference(4, 1, 4, kTexFormatAlpha8, four.data()), kImageBlitPoint);
    EXPECT_EQ(two, (std::vector<uint8_t>{20, 40}));
}

TEST(ImageBlit, ScalingConvertsOnTheWay)
{
    // RGB565 white-and-black halved into RGBA32 works in ARGB32 with 8-bit weights.
    std::vector<uint8_t> source = {0xFF, 0xFF, 0x00, 0x00};
    std::vector<uint8_t> result(4, 0xCD);
    ImageReference to(1, 1, 4, kTexFormatRGBA32, result.data());
    // Averaging in RGB565 itself would give red 31 / 2 = 15, which widens to 123. The expected 127
    // shows that the pixels were widened to 8 bits before blending.
    to.BlitImage(ImageReference(2, 1, 4, kTexFormatRGB565, source.data()), kImageBlitBilinear);
    EXPECT_EQ(result, (std::vector<uint8_t>{127, 127, 127, 255}));

    // An integer source into a float destination is widened, then blended.
    std::vector<float> floats(4, -1.0f);
    // The widened pixels are 1 and 0 in each colour, with alpha 1 in both because RGB565 has none,
    // hence 0.5 and an alpha still at 1.
    ImageReference floatResult(1, 1, 16, kTexFormatRGBAFloat, floats.data());
    floatResult.BlitImage(ImageReference(2, 1, 4, kTexFormatRGB565, source.data()), kImageBlitBilinear);
    EXPECT_FLOAT_EQ(floats[0], 0.5f);
    EXPECT_FLOAT_EQ(floats[3], 1.0f);
}

// 2×2 to 1×1 forces scaling, because at equal sizes the same pair of formats would simply be
// converted.
TEST(ImageBlit, ScalingBetweenDifferentFloatFormatsIsRefused)
{
    std::vector<float> source(4, 0.5f);
    // A recognisable pattern that must still be there after the refused blit.
    std::vector<uint16_t> result(1, 0xABCD);
    ImageReference to(1, 1, 2, kTexFormatRHalf, result.data());
    LogCapture capture;
    to.BlitImage(ImageReference(2, 2, 8, kTexFormatRFloat, source.data()), kImageBlitBilinear);
    EXPECT_TRUE(capture.Contains("Bilinear floating-point blitter is not supported for different pixel formats"));
    EXPECT_EQ(result[0], 0xABCD);
}

// A filter whose weights add up to one leaves a constant image constant. The three formats cover
// an 8-bit and a float format filtered directly, and RGB565, which is filtered through RGB24 in
// both directions.
TEST(ImageBlit, ResamplingKeepsAFlatImageFlat)
{
    for (int format : {kTexFormatRGBA32, kTexFormatRGB565, kTexFormatRGBAFloat})
    {
        Image source(8, 8, kTexFormatRGBA32);
        // Full alpha makes premultiplying the colours a no-op, so the flat colour is all that is
        // measured.
        source.ClearImage(ColorRGBA32(200, 100, 50, 255), 3);
        Image converted(8, 8, format);
        converted.BlitImage(source);
        Image smaller(3, 5, format);
        smaller.BlitImage(converted, kImageBlitResample);
        Image back(3, 5, kTexFormatRGBA32);
        // Back to RGBA32 at the same size, so that one set of expected bytes serves all three
        // formats.
        back.BlitImage(smaller);
        for (int i = 0; i < 15; ++i)
        {
            const uint8_t* p = back.GetImageData() + i * 4;
            // RGB565 keeps 5 bits of red and blue, steps of about 8, so a round trip can move a
            // value that far; the others may be off by one through rounding.
            const int tolerance = format == kTexFormatRGB565 ? 8 : 1;
            ASSERT_NEAR(p[0], 200, tolerance) << "format " << format;
            ASSERT_NEAR(p[1], 100, tolerance) << "format " << format;
            ASSERT_NEAR(p[2], 50, tolerance) << "format " << format;
            ASSERT_EQ(p[3], 255) << "format " << format;
        }
    }
}

TEST(ImageBlit, MipmapsOfA3DTextureAveragePairsOfSlices)
{
    // 4×4×3 Alpha8: level 1 is 2×2×1 from slices 0 and 1; slice 2 takes no part.
    std::vector<uint8_t> data(4 * 4 * 3 + 2 * 2 * 1 + 1, 0xEE);
    std::fill(data.begin(), data.begin() + 16, 10);
    std::fill(data.begin() + 16, data.begin() + 32, 30);
    std::fill(data.begin() + 32, data.begin() + 48, 250);
    CreateMipMap(data.data(), 4, 4, 3, kTexFormatAlpha8);
    // (10 + 30) / 2 = 20 in each pixel; if the 250 of slice 2 were used, the value would be
    // higher.
    for (int i = 48; i < 52; ++i)
        EXPECT_EQ(data[static_cast<size_t>(i)], 20) << i;
    // The third and last level, 1×1×1, halves level 1.
    EXPECT_EQ(data[52], 20);
}

// Also covers input that CreateMipMap must leave alone: a block-compressed format and sizes below
// 1.
TEST(ImageBlit, MipmapChainsOf2DImagesAndTheirLimits)
{
    std::vector<uint8_t> data(16 + 4 + 1, 0);
    for (int i = 0; i < 16; ++i)
        data[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 16);
    CreateMipMap(data.data(), 4, 4, 1, kTexFormatAlpha8);
    // Pixels 0, 1, 4 and 5 hold 0, 16, 64 and 80: the rows average to 8 and 72, and those to 40.
    EXPECT_EQ(data[16], (((0 + 16) / 2) + ((64 + 80) / 2)) / 2);
    // Built from the finished level 1, not from level 0, so truncation adds up along the chain:
    // 40, 72, 168 and 200 give 120.
    EXPECT_EQ(data[20], (((data[16] + data[17]) / 2) + ((data[18] + data[19]) / 2)) / 2);

    // The filler must stay unchanged throughout, including the bytes after the first block, where
    // further levels would go.
    std::vector<uint8_t> dxt(16 + 16 + 16, 0x5A);
    CreateMipMap(dxt.data(), 4, 4, 1, kTexFormatDXT5);
    EXPECT_EQ(dxt, std::vector<uint8_t>(48, 0x5A));

    LogCapture capture;
    CreateMipMap(data.data(), 0, 4, 1, kTexFormatAlpha8);
    EXPECT_TRUE(capture.Contains("Invalid width (0) or height (4) used for creating mipmaps."));
    // Taken after the zero-width call, so the comparison at the end covers the two calls with
    // negative sizes.
    const std::vector<uint8_t> before = data;
    CreateMipMap(data.data(), -4, 4, 1, kTexFormatAlpha8);
    EXPECT_TRUE(capture.Contains("Invalid width (-4) or height (4) used for creating mipmaps."));
    CreateMipMap(data.data(), 4, -8, 1, kTexFormatRGBA32);
    EXPECT_EQ(data, before);
}
