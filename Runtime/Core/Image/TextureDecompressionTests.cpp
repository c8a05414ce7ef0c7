#include "Runtime/Core/Image/TextureDecompression.h"

#include <astcenc.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Image/ASTCTestBlocks.h"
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
        // Random bytes (mostly error blocks) and real blocks, whose pixels differ.
        for (const bool real : {false, true})
        {
            const std::vector<uint8_t> blocks =
                real ? CompressASTCTestBlocks(edge, width, height, static_cast<uint32_t>(format))
                     : DecompressionTestBlocks(static_cast<size_t>(CalculateImageSize(width, height, format)),
                                               static_cast<uint32_t>(format));
            ASSERT_FALSE(blocks.empty()) << "the reference library did not compress format " << format;

            astcenc_config config;
            astcenc_context* context = nullptr;
            ASSERT_EQ(astcenc_config_init(ASTCENC_PRF_LDR, static_cast<unsigned>(edge), static_cast<unsigned>(edge), 1,
                                          ASTCENC_PRE_FASTEST, ASTCENC_FLG_DECOMPRESS_ONLY, &config),
                      ASTCENC_SUCCESS);
            ASSERT_EQ(astcenc_context_alloc(&config, 1, &context), ASTCENC_SUCCESS);
            std::vector<uint8_t> reference(static_cast<size_t>(width * height * 4));
            void* slices[1] = {reference.data()};
            astcenc_image image = {static_cast<unsigned>(width), static_cast<unsigned>(height), 1, ASTCENC_TYPE_U8,
                                   slices};
            const astcenc_swizzle identity = {ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
            ASSERT_EQ(astcenc_decompress_image(context, blocks.data(), blocks.size(), &image, &identity, 0),
                      ASTCENC_SUCCESS);
            astcenc_context_free(context);

            EXPECT_EQ(DecodeLevelForTest(format, blocks, width, height, width, height), reference)
                << "format " << format;
            const int narrowWidth = width - 3, shortHeight = height - 1;
            const std::vector<uint8_t> narrow =
                DecodeLevelForTest(format, blocks, width, height, narrowWidth, shortHeight);
            for (int y = 0; y < shortHeight; ++y)
                for (int x = 0; x < narrowWidth * 4; ++x)
                    ASSERT_EQ(narrow[static_cast<size_t>(y * narrowWidth * 4 + x)],
                              reference[static_cast<size_t>(y * width * 4 + x)])
                        << "format " << format << " at " << x << "," << y;
        }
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
    const int formats[] = {kTexFormatETC_RGB4,      kTexFormatETC2_RGBA8,  kTexFormatASTC_RGB_4x4,
                           kTexFormatASTC_RGBA_8x8, kTexFormatPVRTC_RGBA2, kTexFormatPVRTC_RGB4};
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

namespace
{
// One PVRTC block: the modulation word, then the colour word, both little-endian.
void PutPvrtcBlock(std::vector<uint8_t>& data, size_t index, uint32_t modulation, uint32_t color)
{
    for (int i = 0; i < 4; ++i)
    {
        data[index * 8 + static_cast<size_t>(i)] = static_cast<uint8_t>(modulation >> (8 * i));
        data[index * 8 + 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(color >> (8 * i));
    }
}

// Opaque colour A is RGB 5:5:4 in bits 14..1 with bit 15 set; opaque colour B RGB 5:5:5 in bits 30..16
// with bit 31 set. Bit 0 is the block's mode flag.
constexpr uint32_t kPvrtcRedA = 0x8000u | 31u << 10;
constexpr uint32_t kPvrtcBlueB = 0x80000000u | 31u << 16;

std::vector<uint8_t> SolidPvrtcLevel(size_t blocks, uint32_t modulation, uint32_t color)
{
    std::vector<uint8_t> data(blocks * 8);
    for (size_t i = 0; i < blocks; ++i)
        PutPvrtcBlock(data, i, modulation, color);
    return data;
}

std::vector<uint8_t> PvrtcPixel(const std::vector<uint8_t>& pixels, int width, int x, int y)
{
    const auto at = pixels.begin() + (y * width + x) * 4;
    return {at, at + 4};
}
} // namespace

// Every pixel of a level of identical blocks blends A (red) and B (blue) by its modulation value: weights
// 0, 3, 5, 8 eighths of B, or 0, 4, 4, 8 in the punch-through mode where value 2 is transparent.
TEST(TextureDecompression, PVRTCModulationWeights)
{
    const struct
    {
        uint32_t modulation, color;
        uint8_t expected[4];
    } cases[] = {
        {0x00000000u, kPvrtcRedA | kPvrtcBlueB, {255, 0, 0, 255}},
        {0x55555555u, kPvrtcRedA | kPvrtcBlueB, {159, 0, 95, 255}},
        {0xAAAAAAAAu, kPvrtcRedA | kPvrtcBlueB, {95, 0, 159, 255}},
        {0xFFFFFFFFu, kPvrtcRedA | kPvrtcBlueB, {0, 0, 255, 255}},
        {0x55555555u, kPvrtcRedA | kPvrtcBlueB | 1u, {127, 0, 127, 255}},
        {0xAAAAAAAAu, kPvrtcRedA | kPvrtcBlueB | 1u, {127, 0, 127, 0}},
        {0xFFFFFFFFu, kPvrtcRedA | kPvrtcBlueB | 1u, {0, 0, 255, 255}},
        // Translucent A: ARGB 3:4:4:3, alpha 7 widens to 14 of 15 (238).
        {0x00000000u, 0x7F00u | kPvrtcBlueB, {255, 0, 0, 238}},
        // Translucent B: ARGB 3:4:4:4, alpha 3 → 6 (102), green 15 → 255.
        {0xFFFFFFFFu, kPvrtcRedA | 0x30F00000u, {0, 255, 0, 102}},
    };
    for (const auto& c : cases)
        for (const int format : {kTexFormatPVRTC_RGB4, kTexFormatPVRTC_RGBA4})
        {
            const std::vector<uint8_t> pixels =
                DecodeLevelForTest(format, SolidPvrtcLevel(4, c.modulation, c.color), 8, 8, 8, 8);
            for (int i = 0; i < 64; ++i)
                ASSERT_EQ(PvrtcPixel(pixels, 8, i % 8, i / 8), std::vector<uint8_t>(c.expected, c.expected + 4))
                    << std::hex << c.modulation << " " << c.color << " pixel " << std::dec << i;
        }
}

// Colours sit at the block centres in Morton order (y the lower bit); between centres they blend
// bilinearly, and the grid wraps at its edges.
TEST(TextureDecompression, PVRTCBlockCentresAndMortonOrder)
{
    // A 16×8 level at 4 bpp: a 4×2 grid. Morton index = (y & 1) | (x & 1) << 1 | (x >> 1) << 2.
    const int gridWidth = 4, gridHeight = 2;
    std::vector<uint8_t> data(gridWidth * gridHeight * 8);
    int red[gridWidth][gridHeight];
    for (int bx = 0; bx < gridWidth; ++bx)
        for (int by = 0; by < gridHeight; ++by)
        {
            red[bx][by] = 3 + 4 * (bx * gridHeight + by);
            const size_t index = static_cast<size_t>((by & 1) | (bx & 1) << 1 | (bx >> 1) << 2);
            PutPvrtcBlock(data, index, 0, 0x8000u | static_cast<uint32_t>(red[bx][by]) << 10 | kPvrtcBlueB);
        }
    const std::vector<uint8_t> pixels = DecodeLevelForTest(kTexFormatPVRTC_RGBA4, data, 16, 8, 16, 8);
    const auto widen = [](int v) { return (v << 3) | (v >> 2); };
    for (int bx = 0; bx < gridWidth; ++bx)
        for (int by = 0; by < gridHeight; ++by)
            EXPECT_EQ(pixels[static_cast<size_t>(((4 * by + 2) * 16 + 4 * bx + 2) * 4)], widen(red[bx][by]))
                << "centre of block " << bx << "," << by;
    // Pixel (0, 0) lies a half block from four centres, all wrapped: blocks (3, 1), (0, 1), (3, 0), (0, 0)
    // weigh 4/16 each; the value is 5-bit × 16, widened by repeating its top bits.
    const int sum = 4 * (red[3][1] + red[0][1] + red[3][0] + red[0][0]);
    EXPECT_EQ(pixels[0], (sum >> 6) + (sum >> 1));
    // Pixel (5, 3): three quarters of the way from (0, 0)'s centre towards (1, 0)'s, a quarter towards (0, 1).
    const int blend = 3 * 1 * red[0][0] + 3 * 3 * red[1][0] + 1 * 1 * red[0][1] + 1 * 3 * red[1][1];
    EXPECT_EQ(pixels[static_cast<size_t>((3 * 16 + 5) * 4)], (blend >> 6) + (blend >> 1));
}

// A 2×2 level still has a grid of 2×2 blocks (32 bytes); it writes 2×2 pixels and nothing more.
TEST(TextureDecompression, PVRTCMinimumGrid)
{
    std::vector<uint8_t> data(32);
    PutPvrtcBlock(data, 0, 0, kPvrtcRedA | kPvrtcBlueB);
    for (size_t i = 1; i < 4; ++i)
        PutPvrtcBlock(data, i, 0, 0x8000u | kPvrtcBlueB);
    const std::vector<uint8_t> pixels = DecodeLevelForTest(kTexFormatPVRTC_RGB4, data, 2, 2, 2, 2);
    ASSERT_EQ(pixels.size(), 16u);
    // The red block's share of (x, y): (x + 2)(y + 2) of 16, in 5-bit × 16 units.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
        {
            const int v = 31 * (x + 2) * (y + 2);
            EXPECT_EQ(PvrtcPixel(pixels, 2, x, y), (std::vector<uint8_t>{uint8_t((v >> 6) + (v >> 1)), 0, 0, 255}))
                << x << "," << y;
        }
}

// 2 bpp: one bit per pixel (weight 0 or 8), or 2-bit values on the even squares of a checkerboard with the
// odd squares averaged from four, two horizontal or two vertical neighbours, as bits 0 and 20 say.
TEST(TextureDecompression, PVRTCTwoBitModulation)
{
    const uint32_t colors = kPvrtcRedA | kPvrtcBlueB;
    // Direct: pixel (3, 1) of every block is B.
    const std::vector<uint8_t> direct =
        DecodeLevelForTest(kTexFormatPVRTC_RGB2, SolidPvrtcLevel(4, 1u << 11, colors), 16, 8, 16, 8);
    for (int i = 0; i < 16 * 8; ++i)
    {
        const bool b = i % 8 == 3 && (i / 16) % 4 == 1;
        ASSERT_EQ(PvrtcPixel(direct, 16, i % 16, i / 16),
                  (std::vector<uint8_t>{uint8_t(b ? 0 : 255), 0, uint8_t(b ? 255 : 0), 255}))
            << i;
    }

    // Interpolated: the even square (2, 0) holds value 3 (weight 8), the others 0. Its value is bits 2-3.
    const struct
    {
        const char* name;
        uint32_t modulation;
        int weightAt10, weightAt21; // of pixels (1, 0) and (2, 1)
    } cases[] = {
        {"four neighbours", 0x0000000Cu, 2, 2},
        // Bit 0 set (bit 1, clear, stands in for pixel (0, 0)'s low bit), bit 20 clear.
        {"horizontal", 0x0000000Du, 4, 0},
        // Bits 0 and 20 set; bit 21, clear, stands in for bit 20.
        {"vertical", 0x0010000Du, 0, 4},
    };
    for (const auto& c : cases)
    {
        const std::vector<uint8_t> pixels =
            DecodeLevelForTest(kTexFormatPVRTC_RGBA2, SolidPvrtcLevel(4, c.modulation, colors | 1u), 16, 8, 16, 8);
        const auto expected = [](int weight) {
            return std::vector<uint8_t>{uint8_t(255 * (8 - weight) >> 3), 0, uint8_t(255 * weight >> 3), 255};
        };
        EXPECT_EQ(PvrtcPixel(pixels, 16, 2, 0), expected(8)) << c.name;
        EXPECT_EQ(PvrtcPixel(pixels, 16, 0, 0), expected(0)) << c.name;
        EXPECT_EQ(PvrtcPixel(pixels, 16, 4, 2), expected(0)) << c.name;
        EXPECT_EQ(PvrtcPixel(pixels, 16, 1, 0), expected(c.weightAt10)) << c.name;
        EXPECT_EQ(PvrtcPixel(pixels, 16, 2, 1), expected(c.weightAt21)) << c.name;
        // The same in the next block across, at (3, 0) whose upper neighbour wraps to row 7, and below.
        EXPECT_EQ(PvrtcPixel(pixels, 16, 9, 0), expected(c.weightAt10)) << c.name;
        EXPECT_EQ(PvrtcPixel(pixels, 16, 3, 0), expected(c.weightAt10)) << c.name;
        EXPECT_EQ(PvrtcPixel(pixels, 16, 3, 4), expected(c.weightAt10)) << c.name;
    }
}

namespace
{
// PVRTC decoded one pixel at a time straight from the format's definition, with no neighbourhood reuse:
// the four blocks around the pixel, each colour bilinear between their centres, the modulation of the
// pixel's own block (interpolated ones from their neighbours across block edges), all over a wrapping grid.
class PvrtcPixelReference
{
public:
    PvrtcPixelReference(const std::vector<uint8_t>& data, bool twoBpp, int width, int height)
        : m_Data(data), m_TwoBpp(twoBpp), m_BlockWidth(twoBpp ? 8 : 4), m_GridWidth(std::max(width / m_BlockWidth, 2)),
          m_GridHeight(std::max(height / 4, 2))
    {
    }

    std::array<uint8_t, 4> Pixel(int x, int y) const
    {
        const int px = x - m_BlockWidth / 2, py = y - 2;
        const int bx = px < 0 ? -1 : px / m_BlockWidth, by = py < 0 ? -1 : py / 4;
        const int fx = px - bx * m_BlockWidth, fy = py - by * 4;
        const int area = m_BlockWidth * 4;
        std::array<uint8_t, 4> out{};
        const int weight = Weight(x, y);
        for (int c = 0; c < 4; ++c)
        {
            int value[2];
            for (int image = 0; image < 2; ++image)
            {
                const int sum = Channel(bx, by, image, c) * (m_BlockWidth - fx) * (4 - fy) +
                                Channel(bx + 1, by, image, c) * fx * (4 - fy) +
                                Channel(bx, by + 1, image, c) * (m_BlockWidth - fx) * fy +
                                Channel(bx + 1, by + 1, image, c) * fx * fy;
                // In units of 1/16 of a 5-bit (4-bit alpha) step, then widened to 8 bits by bit repetition.
                const int sixteenths = sum * 16 / area;
                value[image] = c == 3 ? (sixteenths >> 4) + sixteenths : (sixteenths >> 6) + (sixteenths >> 1);
            }
            out[static_cast<size_t>(c)] = static_cast<uint8_t>((value[0] * (8 - weight) + value[1] * weight) >> 3);
        }
        if (!m_TwoBpp && ModeFlag(x / 4, y / 4) && StoredValue(x, y) == 2)
            out[3] = 0;
        return out;
    }

private:
    uint32_t Word(int bx, int by, int which) const
    {
        bx = ((bx % m_GridWidth) + m_GridWidth) % m_GridWidth;
        by = ((by % m_GridHeight) + m_GridHeight) % m_GridHeight;
        size_t index = 0;
        int bit = 0;
        for (; (1 << bit) < std::min(m_GridWidth, m_GridHeight); ++bit)
            index |= static_cast<size_t>((by >> bit & 1) << (2 * bit) | (bx >> bit & 1) << (2 * bit + 1));
        index |= static_cast<size_t>((m_GridWidth > m_GridHeight ? bx : by) >> bit) << (2 * bit);
        if ((index + 1) * 8 > m_Data.size())
            return 0;
        const uint8_t* p = m_Data.data() + index * 8 + which * 4;
        return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
    }

    bool ModeFlag(int bx, int by) const { return (Word(bx, by, 1) & 1) != 0; }

    // Channel c (r, g, b, a) of colour A (image 0) or B as 5 bits (alpha 4).
    int Channel(int bx, int by, int image, int c) const
    {
        const uint32_t color = image == 0 ? Word(bx, by, 1) & 0xFFFFu : Word(bx, by, 1) >> 16;
        const auto widen = [](uint32_t v, int bits) { return static_cast<int>(v << (5 - bits) | v >> (2 * bits - 5)); };
        if (color & 0x8000u)
        {
            const int fields[4] = {static_cast<int>(color >> 10 & 31), static_cast<int>(color >> 5 & 31),
                                   image == 0 ? widen(color >> 1 & 15, 4) : static_cast<int>(color & 31), 15};
            return fields[c];
        }
        const int fields[4] = {widen(color >> 8 & 15, 4), widen(color >> 4 & 15, 4),
                               image == 0 ? widen(color >> 1 & 7, 3) : widen(color & 15, 4),
                               static_cast<int>(color >> 12 & 7) * 2};
        return fields[c];
    }

    // The pixel's stored 2-bit value (4 bpp, or the 2 bpp interpolated mode where (x ^ y) is even) or bit.
    int StoredValue(int x, int y) const
    {
        x = ((x % (m_GridWidth * m_BlockWidth)) + m_GridWidth * m_BlockWidth) % (m_GridWidth * m_BlockWidth);
        y = ((y % (m_GridHeight * 4)) + m_GridHeight * 4) % (m_GridHeight * 4);
        uint32_t modulation = Word(x / m_BlockWidth, y / 4, 0);
        const int lx = x % m_BlockWidth, ly = y % 4;
        if (!m_TwoBpp)
            return static_cast<int>(modulation >> (2 * (ly * 4 + lx)) & 3);
        if (!ModeFlag(x / 8, y / 4))
            return (modulation >> (ly * 8 + lx) & 1) != 0 ? 3 : 0;
        if (modulation & 1)
            modulation = (modulation & ~(1u << 20)) | ((modulation >> 21 & 1) << 20);
        modulation = (modulation & ~1u) | (modulation >> 1 & 1);
        return static_cast<int>(modulation >> (2 * (ly * 4 + lx / 2)) & 3);
    }

    int Weight(int x, int y) const
    {
        static constexpr int kWeights[4] = {0, 3, 5, 8};
        static constexpr int kPunchWeights[4] = {0, 4, 4, 8};
        const bool flag = ModeFlag(x / m_BlockWidth, y / 4);
        if (!m_TwoBpp)
            return (flag ? kPunchWeights : kWeights)[StoredValue(x, y)];
        if (!flag || ((x ^ y) & 1) == 0)
            return kWeights[StoredValue(x, y)];
        const int left = kWeights[StoredValue(x - 1, y)], right = kWeights[StoredValue(x + 1, y)];
        const int up = kWeights[StoredValue(x, y - 1)], down = kWeights[StoredValue(x, y + 1)];
        const uint32_t modulation = Word(x / 8, y / 4, 0);
        if ((modulation & 1) == 0)
            return (left + right + up + down + 2) / 4;
        return (modulation & (1u << 20)) != 0 ? (up + down + 1) / 2 : (left + right + 1) / 2;
    }

    const std::vector<uint8_t>& m_Data;
    bool m_TwoBpp;
    int m_BlockWidth, m_GridWidth, m_GridHeight;
};
} // namespace

// Random blocks (every mode, colour form and fill code mixed) over square and oblong grids, and into a
// narrower and shorter destination, decode as the pixel-at-a-time reference does.
TEST(TextureDecompression, PVRTCRandomBlocksEqualAPixelAtATimeDecode)
{
    const struct
    {
        int width, height, destWidth, destHeight;
    } sizes[] = {{32, 32, 32, 32}, {64, 16, 64, 16}, {16, 64, 16, 64}, {8, 8, 8, 8},
                 {4, 4, 4, 4},     {2, 2, 2, 2},     {32, 16, 13, 7},  {16, 8, 16, 8}};
    for (const int format : {kTexFormatPVRTC_RGB2, kTexFormatPVRTC_RGBA2, kTexFormatPVRTC_RGB4, kTexFormatPVRTC_RGBA4})
        for (const auto& s : sizes)
        {
            const bool twoBpp = format <= kTexFormatPVRTC_RGBA2;
            const std::vector<uint8_t> blocks =
                DecompressionTestBlocks(CalculateImageSize(s.width, s.height, format),
                                        static_cast<uint32_t>(format * 1000 + s.width + s.height));
            const std::vector<uint8_t> pixels =
                DecodeLevelForTest(format, blocks, s.width, s.height, s.destWidth, s.destHeight);
            const PvrtcPixelReference reference(blocks, twoBpp, s.width, s.height);
            for (int y = 0; y < std::min(s.height, s.destHeight); ++y)
                for (int x = 0; x < std::min(s.width, s.destWidth); ++x)
                {
                    const auto at = pixels.begin() + (y * s.destWidth + x) * 4;
                    const std::array<uint8_t, 4> expected = reference.Pixel(x, y);
                    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), at))
                        << "format " << format << " " << s.width << "x" << s.height << " pixel " << x << "," << y
                        << ": " << int(at[0]) << " " << int(at[1]) << " " << int(at[2]) << " " << int(at[3])
                        << " expected " << int(expected[0]) << " " << int(expected[1]) << " " << int(expected[2]) << " "
                        << int(expected[3]);
                }
        }
}
