/*
 * Runs the unpacking over small byte arrays and compares every byte: once for the values, once for
 * the row pitch and the format check.
 */
#include "Runtime/Core/Image/NormalMapUnpack.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"

TEST(NormalMapUnpack, XMovesFromAlphaToRedAndZIsRebuilt)
{
    // (alpha, green) -> blue: z = sqrt(1 - x² - y²) × 255 truncated, 0 outside the unit circle.
    const struct
    {
        uint8_t alpha, green, blue;
    } cases[] = {{128, 128, 254}, {191, 128, 221}, {200, 60, 160}, {180, 180, 207},
                 {255, 128, 0},   {128, 255, 0},   {0, 0, 0}};
    // Red 17 and blue 99 are fillers that must not survive. For (200, 60), x is 0.569 and y is
    // -0.529, so z is 0.6296 × 255, truncated to 160.
    std::vector<uint8_t> pixels;
    for (const auto& c : cases)
        pixels.insert(pixels.end(), {17, c.green, 99, c.alpha});
    ImageReference view(static_cast<int>(std::size(cases)), 1, static_cast<int>(pixels.size()), kTexFormatRGBA32,
                        pixels.data());
    UnpackNormalMapImage(view);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(pixels[i * 4 + 0], cases[i].alpha);
        EXPECT_EQ(pixels[i * 4 + 1], cases[i].green);
        EXPECT_EQ(pixels[i * 4 + 2], cases[i].blue);
        EXPECT_EQ(pixels[i * 4 + 3], 255);
    }
}

TEST(NormalMapUnpack, RowsAreWalkedByTheirStrideAndOtherFormatsAreLeftAlone)
{
    // Two rows of one pixel, eight bytes apart: the bytes between the rows stay.
    std::vector<uint8_t> pixels = {0, 128, 0, 128, 7, 7, 7, 7, 0, 128, 0, 128};
    // A pitch of 8 with one 4-byte pixel per row leaves four bytes of 7 that a walk ignoring the
    // pitch would change.
    ImageReference rows(1, 2, 8, kTexFormatRGBA32, pixels.data());
    UnpackNormalMapImage(rows);
    EXPECT_EQ(pixels, (std::vector<uint8_t>{128, 128, 254, 255, 7, 7, 7, 7, 128, 128, 254, 255}));

    // ARGB32 also has 4 bytes per pixel, so only the format check keeps these bytes unchanged.
    std::vector<uint8_t> argb = {128, 0, 128, 0};
    ImageReference other(1, 1, 4, kTexFormatARGB32, argb.data());
    UnpackNormalMapImage(other);
    EXPECT_EQ(argb, (std::vector<uint8_t>{128, 0, 128, 0}));
}
