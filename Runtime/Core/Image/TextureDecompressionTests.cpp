#include "Runtime/Core/Image/TextureDecompression.h"

#include <astcenc.h>

#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Image/TextureFormat.h"

namespace
{
std::vector<uint8_t> DecodeLevelForTest(int format, const std::vector<uint8_t>& blocks, int width, int height,
                                        int destWidth, int destHeight, bool* decoded = nullptr)
{
    // Guard bytes behind the destination catch writes past it.
    std::vector<uint8_t> pixels(static_cast<size_t>(destWidth * destHeight * 4) + 64, 0xCD);
    const bool result = DecompressTextureLevel(format, kTexFormatRGBA32, width, height, blocks.data(), destWidth,
                                               destHeight, pixels.data());
    if (decoded != nullptr)
        *decoded = result;
    for (size_t i = pixels.size() - 64; i < pixels.size(); ++i)
        EXPECT_EQ(pixels[i], 0xCD) << "guard byte " << i;
    pixels.resize(pixels.size() - 64);
    return pixels;
}

std::vector<uint8_t> DecompressionTestBlocks(size_t bytes, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> blocks(bytes);
    for (uint8_t& b : blocks)
        b = static_cast<uint8_t>(random());
    return blocks;
}
} // namespace

TEST(TextureDecompression, HandBuiltETCBlocks)
{
    // Individual mode, base 0, table 0, every index 0: +2 everywhere.
    const std::vector<uint8_t> zero(8, 0);
    const std::vector<uint8_t> zeroPixels = DecodeLevelForTest(kTexFormatETC_RGB4, zero, 4, 4, 4, 4);
    for (size_t i = 0; i < 64; ++i)
        ASSERT_EQ(zeroPixels[i], i % 4 == 3 ? 255 : 2) << i;

    // Differential mode: base 5-bit 16 (132) in both halves, table 7, every index 3 (-183): clamped to 0.
    // Byte 3 holds table 1 (bits 39..37), table 2 (36..34), diff (33) and flip (32).
    const std::vector<uint8_t> dark = {0x80, 0x80, 0x80, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF};
    const std::vector<uint8_t> darkPixels = DecodeLevelForTest(kTexFormatETC2_RGB, dark, 4, 4, 4, 4);
    for (size_t i = 0; i < 64; ++i)
        ASSERT_EQ(darkPixels[i], i % 4 == 3 ? 255 : 0) << i;

    // Punch-through without the opaque flag: index 2 (msb 1, lsb 0) is transparent black, index 0 the
    // base colour itself (no modifier).
    const std::vector<uint8_t> punch = {0x80, 0x80, 0x80, 0x00, 0xFF, 0xFF, 0x00, 0x00};
    const std::vector<uint8_t> punchPixels = DecodeLevelForTest(kTexFormatETC2_RGBA1, punch, 4, 4, 4, 4);
    EXPECT_EQ(std::vector<uint8_t>(punchPixels.begin(), punchPixels.begin() + 4), (std::vector<uint8_t>{0, 0, 0, 0}));
    const std::vector<uint8_t> punchBase = {0x80, 0x80, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00};
    const std::vector<uint8_t> basePixels = DecodeLevelForTest(kTexFormatETC2_RGBA1, punchBase, 4, 4, 4, 4);
    EXPECT_EQ(std::vector<uint8_t>(basePixels.begin(), basePixels.begin() + 4),
              (std::vector<uint8_t>{132, 132, 132, 255}));

    // EAC alpha: base 100, multiplier 2, table 0, every index 7 (+14): 128.
    std::vector<uint8_t> alpha = {100, 0x20, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    alpha.insert(alpha.end(), zero.begin(), zero.end());
    const std::vector<uint8_t> alphaPixels = DecodeLevelForTest(kTexFormatETC2_RGBA8, alpha, 4, 4, 4, 4);
    for (size_t i = 3; i < 64; i += 4)
        ASSERT_EQ(alphaPixels[i], 128) << i;
}

TEST(TextureDecompression, ETCLevelsAreClippedToTheDestination)
{
    // A 6×6 level (2×2 blocks): the right blocks write 2 columns, the bottom blocks 2 rows.
    const std::vector<uint8_t> blocks = DecompressionTestBlocks(4 * 8, 34);
    const std::vector<uint8_t> whole = DecodeLevelForTest(kTexFormatETC_RGB4, blocks, 8, 8, 8, 8);
    const std::vector<uint8_t> clipped = DecodeLevelForTest(kTexFormatETC_RGB4, blocks, 6, 6, 6, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6 * 4; ++x)
            ASSERT_EQ(clipped[static_cast<size_t>(y * 24 + x)], whole[static_cast<size_t>(y * 32 + x)])
                << x << "," << y;
    // A destination narrower than the level, even one whose width is a multiple of 4: nothing past it.
    const std::vector<uint8_t> narrow = DecodeLevelForTest(kTexFormatETC_RGB4, blocks, 8, 8, 3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3 * 4; ++x)
            ASSERT_EQ(narrow[static_cast<size_t>(y * 12 + x)], whole[static_cast<size_t>(y * 32 + x)]) << x << "," << y;
}

TEST(TextureDecompression, FormatsWithoutADecoderWriteNothing)
{
    const std::vector<uint8_t> blocks(64, 0x12);
    const int formats[] = {
        kTexFormatDXT1, kTexFormatDXT5, kTexFormatBC7, kTexFormatATC_RGB4, kTexFormatEAC_R, kTexFormatRGBA32, 37, -1};
    for (int format : formats)
    {
        bool decoded = true;
        const std::vector<uint8_t> pixels = DecodeLevelForTest(format, blocks, 4, 4, 4, 4, &decoded);
        EXPECT_FALSE(decoded) << format;
        EXPECT_EQ(pixels, std::vector<uint8_t>(64, 0xCD)) << format;
    }
}

// Every ASTC format equals the library's own decode of the same blocks, at odd sizes and into a
// destination narrower and shorter than the level.
TEST(TextureDecompression, ASTCEqualsTheReferenceLibrary)
{
    for (int format = kTexFormatASTC_RGB_4x4; format <= kTexFormatASTC_RGBA_12x12; ++format)
    {
        const int edge = GetASTCBlockEdge(format);
        const int width = 2 * edge + 3, height = edge + 1;
        const std::vector<uint8_t> blocks = DecompressionTestBlocks(
            static_cast<size_t>(CalculateImageSize(width, height, format)), static_cast<uint32_t>(format));

        astcenc_config config;
        astcenc_context* context = nullptr;
        ASSERT_EQ(astcenc_config_init(ASTCENC_PRF_LDR, static_cast<unsigned>(edge), static_cast<unsigned>(edge), 1,
                                      ASTCENC_PRE_FASTEST, ASTCENC_FLG_DECOMPRESS_ONLY, &config),
                  ASTCENC_SUCCESS);
        ASSERT_EQ(astcenc_context_alloc(&config, 1, &context), ASTCENC_SUCCESS);
        std::vector<uint8_t> reference(static_cast<size_t>(width * height * 4));
        void* slices[1] = {reference.data()};
        astcenc_image image = {static_cast<unsigned>(width), static_cast<unsigned>(height), 1, ASTCENC_TYPE_U8, slices};
        const astcenc_swizzle identity = {ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
        ASSERT_EQ(astcenc_decompress_image(context, blocks.data(), blocks.size(), &image, &identity, 0),
                  ASTCENC_SUCCESS);
        astcenc_context_free(context);

        EXPECT_EQ(DecodeLevelForTest(format, blocks, width, height, width, height), reference) << "format " << format;
        const int narrowWidth = width - 3, shortHeight = height - 1;
        const std::vector<uint8_t> narrow = DecodeLevelForTest(format, blocks, width, height, narrowWidth, shortHeight);
        for (int y = 0; y < shortHeight; ++y)
            for (int x = 0; x < narrowWidth * 4; ++x)
                ASSERT_EQ(narrow[static_cast<size_t>(y * narrowWidth * 4 + x)],
                          reference[static_cast<size_t>(y * width * 4 + x)])
                    << "format " << format << " at " << x << "," << y;
    }
}

// Empty and negative levels or destinations write nothing and are not failures: the decoders clip to the
// destination, and a destination of no pixels takes none.
TEST(TextureDecompression, EmptyOrNegativeSizesWriteNothing)
{
    const std::vector<uint8_t> blocks = DecompressionTestBlocks(4 * 16, 47);
    const struct
    {
        int width, height, destWidth, destHeight;
    } cases[] = {{8, 8, -4, 2}, {8, 8, 2, -4}, {8, 8, 0, 8}, {8, 8, 8, 0}, {0, 8, 8, 8}, {8, -1, 8, 8}, {-8, -8, 8, 8}};
    const int formats[] = {kTexFormatETC_RGB4, kTexFormatETC2_RGBA8, kTexFormatASTC_RGB_4x4, kTexFormatASTC_RGBA_8x8};
    for (int format : formats)
        for (const auto& c : cases)
        {
            std::vector<uint8_t> pixels(256, 0xCD);
            EXPECT_TRUE(DecompressTextureLevel(format, kTexFormatRGBA32, c.width, c.height, blocks.data(), c.destWidth,
                                               c.destHeight, pixels.data()))
                << format;
            EXPECT_EQ(pixels, std::vector<uint8_t>(256, 0xCD))
                << "format " << format << " level " << c.width << "x" << c.height << " into " << c.destWidth << "x"
                << c.destHeight;
        }
}
