/*
 * Checks views and the images that own their pixels: which views have pixels, how windows are
 * clipped, when buffers are reused, and what flipping, placing and padding do to each byte. Most
 * pixel tests fill a small Alpha8 image with values that encode their own position, run one
 * operation and compare positions afterwards. Cases at the edges (empty views, windows near
 * INT_MAX, offsets wholly outside) sit beside the ordinary ones.
 */
#include "Runtime/Core/Image/Image.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Image/TextureFormat.h"

namespace
{
// An Alpha8 image whose pixel at (x, y) holds y * 16 + x: every pixel says where it came from.
void FillImageWithPositions(ImageReference& image)
{
    // Values are distinct only while both coordinates stay below 16, which holds for the images
    // here; (4, 2) gives 0x24.
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            image.GetRowPtr(y)[x] = static_cast<uint8_t>(y * 16 + x);
}

uint8_t ImagePixelAt(const ImageReference& image, int x, int y)
{
    return image.GetRowPtr(y)[x];
}
} // namespace

TEST(ImageReference, ViewsHavePixelsOnlyForPositiveSizesAndImageFormats)
{
    uint8_t pixels[64] = {};
    struct Row
    {
        int width, height, format;
        void* data;
        bool hasPixels;
    };
    const Row rows[] = {
        {2, 2, kTexFormatRGBA32, pixels, true},         {2, 2, kTexFormatRGBAFloat, pixels, true},
        {2, 2, kTexFormatABGR32, pixels, true},         {2, 2, kTexFormatRGBA32, nullptr, false},
        {0, 2, kTexFormatRGBA32, pixels, false},        {2, -1, kTexFormatRGBA32, pixels, false},
        {2, 2, kTexFormatNone, pixels, false},          {2, 2, kTexFormatDXT5, pixels, false},
        {2, 2, kTexFormatR16, pixels, false},           {2, 2, kTexFormatReserved22, pixels, false},
        {2, 2, kTexFormatASTC_RGBA_4x4, pixels, false}, {2, 2, -5, pixels, false},
    };
    for (const Row& row : rows)
    {
        // Init looks at size, format and pointer but not at the pitch, so one pitch of 8 serves
        // all rows; no pixel is read through these views.
        const ImageReference view(row.width, row.height, 8, row.format, row.data);
        EXPECT_EQ(view.GetImageData() != nullptr, row.hasPixels) << "format " << row.format << " " << row.width;
        EXPECT_EQ(view.GetWidth(), row.width);
        EXPECT_EQ(view.GetFormat(), row.format);
    }
}

TEST(ImageReference, ClippingMovesANegativeOriginWithoutShorteningTheWindow)
{
    Image image(10, 8, kTexFormatRGBA32);
    // The origin -2 becomes 0 while the width stays 4; the height of 10 from row 3 is cut to 8 - 3
    // = 5. The window keeps the image's pitch of 40 bytes.
    const ImageReference window = image.ClipImage(-2, 3, 4, 10);
    EXPECT_EQ(window.GetWidth(), 4);
    EXPECT_EQ(window.GetHeight(), 5);
    EXPECT_EQ(window.GetRowBytes(), 40);
    EXPECT_EQ(window.GetImageData(), image.GetRowPtr(3));

    // From (7, 6) only 10 - 7 = 3 columns and 8 - 6 = 2 rows are left, and the start lies 7 pixels
    // of 4 bytes into row 6.
    const ImageReference inside = image.ClipImage(7, 6, 10, 10);
    EXPECT_EQ(inside.GetWidth(), 3);
    EXPECT_EQ(inside.GetHeight(), 2);
    EXPECT_EQ(inside.GetImageData(), image.GetRowPtr(6) + 7 * 4);

    // The origin 12 is clamped to 10, which leaves a width of 0 and so no pixel pointer.
    const ImageReference outside = image.ClipImage(12, 0, 4, 4);
    EXPECT_EQ(outside.GetWidth(), 0);
    EXPECT_EQ(outside.GetImageData(), nullptr);

    // 1 + 0x7FFFFFFF does not fit in an int; summed in 64 bits it is cut to the image's edges,
    // leaving 9 × 7.
    const ImageReference huge = image.ClipImage(1, 1, 0x7FFFFFFF, 0x7FFFFFFF);
    EXPECT_EQ(huge.GetWidth(), 9);
    EXPECT_EQ(huge.GetHeight(), 7);

    const ImageReference empty(0, 5, 0, kTexFormatRGB24, nullptr);
    const ImageReference clippedEmpty = empty.ClipImage(0, 0, 3, 3);
    EXPECT_EQ(clippedEmpty.GetWidth(), 0);
    EXPECT_EQ(clippedEmpty.GetHeight(), 0);
    EXPECT_EQ(clippedEmpty.GetRowBytes(), 0);
    EXPECT_EQ(clippedEmpty.GetFormat(), kTexFormatRGB24);
}

TEST(Image, BuffersAreKeptWhenLargeEnoughAndPaddedWithZeros)
{
    Image image(16, 16, kTexFormatRGBA32);
    ASSERT_NE(image.GetImageData(), nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(image.GetImageData()) % 16, 0u);
    EXPECT_EQ(image.GetRowBytes(), 64);
    for (int i = 0; i < GetImagePadding(); ++i)
        ASSERT_EQ(image.GetImageData()[16 * 64 + i], 0);

    // 8 × 8 needs less than the 16 × 16 buffer holds, so the pointer must stay the same while the
    // pitch shrinks to 8 × 4 = 32.
    uint8_t* first = image.GetImageData();
    image.Reformat(8, 8, kTexFormatRGBA32, false);
    EXPECT_EQ(image.GetImageData(), first);
    EXPECT_EQ(image.GetRowBytes(), 32);
    // The bytes behind the new last row are the padding now.
    for (int i = 0; i < GetImagePadding(); ++i)
        ASSERT_EQ(image.GetImageData()[8 * 32 + i], 0);

    image.Reformat(16, 16, kTexFormatRGBA32, false);
    image.Reformat(8, 8, kTexFormatRGBA32, true);
    EXPECT_EQ(image.GetWidth(), 8);
    image.Reformat(32, 32, kTexFormatRGBA32, false);
    EXPECT_EQ(image.GetWidth(), 32);
    EXPECT_EQ(image.GetRowBytes(), 128);
    std::memset(image.GetImageData(), 0x5A, 32 * 128); // the whole new buffer is there

    // A compressed format gives an image without pixels that still reports its size and format.
    image.Reformat(4, 4, kTexFormatDXT5, false);
    EXPECT_EQ(image.GetImageData(), nullptr);
    EXPECT_EQ(image.GetWidth(), 4);
    EXPECT_EQ(image.GetFormat(), kTexFormatDXT5);

    const Image none(0, 4, kTexFormatRGBA32);
    EXPECT_EQ(none.GetImageData(), nullptr);
    // A row beyond int gets no buffer rather than a short one.
    const Image tooWide(0x7FFFFFFF / 8, 1, kTexFormatRGBAFloat);
    // 268435455 pixels of 16 bytes would make a row of 4294967280 bytes.
    EXPECT_EQ(tooWide.GetImageData(), nullptr);
}

TEST(Image, AssignAndReformatImageKeepThePixels)
{
    Image source(5, 3, kTexFormatAlpha8);
    FillImageWithPositions(source);
    Image copy;
    copy.Assign(source, false);
    ASSERT_EQ(copy.GetWidth(), 5);
    ASSERT_EQ(copy.GetFormat(), kTexFormatAlpha8);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(ImagePixelAt(copy, x, y), ImagePixelAt(source, x, y));
    // Assigning an image to itself must not lose the pixels: (4, 2) still holds 2 × 16 + 4 = 0x24.
    copy.Assign(copy, true);
    EXPECT_EQ(ImagePixelAt(copy, 4, 2), 0x24);

    copy.ReformatImage(5, 3, kTexFormatRGBA32, kImageBlitCopy);
    ASSERT_EQ(copy.GetFormat(), kTexFormatRGBA32);
    // Pixel (4, 2) again, now 4 bytes wide: the Alpha8 value must arrive in the alpha byte, with
    // red at 0.
    const uint8_t* pixel = copy.GetRowPtr(2) + 4 * 4;
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[3], 0x24);
}

TEST(ImageReference, FlipsSwapRowsAndLeaveTheMiddleRowInPlace)
{
    Image oneRow(3, 1, kTexFormatAlpha8);
    FillImageWithPositions(oneRow);
    FlipImageY(oneRow);
    EXPECT_EQ(ImagePixelAt(oneRow, 2, 0), 2);

    Image odd(3, 3, kTexFormatAlpha8);
    FillImageWithPositions(odd);
    FlipImageY(odd);
    for (int x = 0; x < 3; ++x)
    {
        EXPECT_EQ(ImagePixelAt(odd, x, 0), 0x20 + x);
        EXPECT_EQ(ImagePixelAt(odd, x, 1), 0x10 + x);
        EXPECT_EQ(ImagePixelAt(odd, x, 2), x);
    }

    // 3-byte pixels and a window narrower than its rows: bytes beyond the window stay.
    Image wide(4, 3, kTexFormatRGB24);
    // Each row is filled with its number plus one, so a byte tells which row it came from. The
    // window covers 3 of 4 pixels, 9 of 12 bytes: byte 8 is swapped, while byte 9 keeps its row's
    // value.
    for (int y = 0; y < 3; ++y)
        std::memset(wide.GetRowPtr(y), y + 1, 12);
    ImageReference window = wide.ClipImage(0, 0, 3, 3);
    FlipImageY(window);
    EXPECT_EQ(wide.GetRowPtr(0)[0], 3);
    EXPECT_EQ(wide.GetRowPtr(0)[8], 3);
    EXPECT_EQ(wide.GetRowPtr(0)[9], 1);
    EXPECT_EQ(wide.GetRowPtr(2)[9], 3);

    // A half row is 2 pixels of 8 bytes; looking at its last byte shows that the swap covers all
    // 16 and not just one unit per pixel.
    Image half(2, 2, kTexFormatRGBAHalf);
    std::memset(half.GetRowPtr(0), 0x11, 16);
    std::memset(half.GetRowPtr(1), 0x22, 16);
    FlipImageY(half);
    EXPECT_EQ(half.GetRowPtr(0)[15], 0x22);
    EXPECT_EQ(half.GetRowPtr(1)[0], 0x11);
}

TEST(ImageReference, BlitAtNegativeOffsetsCopiesOnlyTheOverlap)
{
    Image source(8, 8, kTexFormatAlpha8);
    FillImageWithPositions(source);
    Image destination(8, 8, kTexFormatAlpha8);
    // 0xEE would be position (14, 14), which an 8 × 8 source does not have, so it marks untouched
    // pixels.
    std::memset(destination.GetImageData(), 0xEE, 64);
    // Source pixel (4, 4) lands on (0, 0), and only a 4 × 4 area overlaps.
    destination.BlitImageAt(-4, -4, source);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            const uint8_t expected = x < 4 && y < 4 ? static_cast<uint8_t>((y + 4) * 16 + x + 4) : 0xEE;
            ASSERT_EQ(ImagePixelAt(destination, x, y), expected) << x << "," << y;
        }

    // Past the right and top edges, converting on the way.
    Image colour(8, 8, kTexFormatRGBA32);
    std::memset(colour.GetImageData(), 0, 8 * 32);
    // Only columns 6 and 7 of row 7 overlap. They receive source pixels (0, 0) and (1, 0), whose
    // alphas are 0x00 and 0x01; row 6 stays zero.
    colour.BlitImageAt(6, 7, source);
    EXPECT_EQ(colour.GetRowPtr(7)[6 * 4 + 3], 0x00);
    EXPECT_EQ(colour.GetRowPtr(7)[7 * 4 + 3], 0x01);
    EXPECT_EQ(colour.GetRowPtr(6)[7 * 4 + 3], 0x00);

    // Entirely outside: nothing.
    destination.BlitImageAt(8, 0, source);
    // At -8 the source ends exactly where the destination begins: left and right are both 0, which
    // counts as no overlap.
    destination.BlitImageAt(-8, 0, source);
    destination.BlitImageAt(0x7FFFFFF0, 0x7FFFFFF0, source);
    EXPECT_EQ(ImagePixelAt(destination, 7, 7), 0xEE);
}

TEST(ImageReference, PaddingExtendsTheLastUsedColumnAndRow)
{
    Image image(4, 3, kTexFormatAlpha8);
    FillImageWithPositions(image);
    Image unchanged(4, 3, kTexFormatAlpha8);
    FillImageWithPositions(unchanged);
    // With the whole view in use there is no column or row left to fill, so nothing may change.
    PadImageEdges(unchanged, 4, 3);
    EXPECT_EQ(std::memcmp(unchanged.GetImageData(), image.GetImageData(), 12), 0);

    PadImageEdges(image, 2, 2);
    // Columns 2 and 3 repeat column 1, and row 2 repeats row 1; the area outside both used ranges
    // takes the corner value 0x11.
    const uint8_t expected[3][4] = {{0x00, 0x01, 0x01, 0x01}, {0x10, 0x11, 0x11, 0x11}, {0x10, 0x11, 0x11, 0x11}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(ImagePixelAt(image, x, y), expected[y][x]) << x << "," << y;
}
