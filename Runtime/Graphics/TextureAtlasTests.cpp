#include "Runtime/Graphics/TextureAtlas.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/TextureGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureReadbackTestSupport.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Testing/LogCapture.h"

namespace
{
using Texel = std::array<uint8_t, 4>; // R, G, B, A

// A texture whose texel (x, y) of level 0 is `texel(x, y)`, stored in `format` (RGBA32 or ARGB32), its mip
// chain rebuilt when it has one.
Texture2D* MakeTexture(int width, int height, int format, int flags, const std::function<Texel(int, int)>& texel)
{
    auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
    EXPECT_TRUE(texture->InitTexture(width, height, format, flags));
    uint8_t* bytes = texture->GetImage()->GetBytes();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const Texel t = texel(x, y);
            uint8_t* at = bytes + (static_cast<size_t>(y) * width + x) * 4;
            const Texel stored = format == kTexFormatARGB32 ? Texel{t[3], t[0], t[1], t[2]} : t;
            std::memcpy(at, stored.data(), 4);
        }
    texture->RebuildMipMap();
    return texture;
}

// A DXT1 texture of one solid colour per 4 × 4 block: both end points the 565 colour, every index 0.
Texture2D* MakeSolidDXT1(int size, uint16_t color565, int flags)
{
    auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
    EXPECT_TRUE(texture->InitTexture(size, size, kTexFormatDXT1, flags));
    SharedTextureData& image = *texture->GetImage();
    for (size_t block = 0; block + 8 <= image.GetByteCount(); block += 8)
    {
        uint8_t* at = image.GetBytes() + block;
        at[0] = at[2] = static_cast<uint8_t>(color565 & 0xFF);
        at[1] = at[3] = static_cast<uint8_t>(color565 >> 8);
        std::memset(at + 4, 0, 4);
    }
    return texture;
}

// The ARGB32 atlas texel at (x, y) of level 0, as R, G, B, A.
Texel AtlasTexel(const Texture2D& atlas, int x, int y)
{
    const uint8_t* at = atlas.GetImage()->GetBytes() + (static_cast<size_t>(y) * atlas.GetDataWidth() + x) * 4;
    return {at[1], at[2], at[3], at[0]};
}

class TextureAtlasTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        m_Swap.Install(m_Device);
        GetGraphicsCaps().maxTextureSize = 4096;
        m_Atlas = Keep(static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest))));
    }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
        m_Swap.Restore();
    }
    Texture2D* Keep(Texture2D* texture)
    {
        m_Objects.push_back(texture);
        return texture;
    }

    NullGfxDevice m_Device;
    GfxDeviceTestSwap m_Swap;
    std::vector<Object*> m_Objects;
    Texture2D* m_Atlas = nullptr;
};

Texel Ramp(int index, int x, int y)
{
    return {static_cast<uint8_t>(index * 60 + 10), static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 5), 255};
}

// Four 256² textures: 512² in quadrants, each holding its texture's texels.
TEST_F(TextureAtlasTest, FourEqualTexturesFillTheQuadrantsOfTheSmallestSquare)
{
    std::vector<Texture2D*> textures;
    for (int i = 0; i < 4; ++i)
        textures.push_back(
            Keep(MakeTexture(256, 256, kTexFormatARGB32, 0, [i](int x, int y) { return Ramp(i, x % 64, y % 40); })));
    Rectf rectangles[4];
    ASSERT_TRUE(PackTextures(*m_Atlas, 2048, 4, textures.data(), rectangles, 0, false, false));
    EXPECT_EQ(512, m_Atlas->GetDataWidth());
    EXPECT_EQ(512, m_Atlas->GetDataHeight());
    EXPECT_EQ(kTexFormatARGB32, m_Atlas->GetTextureFormat());
    std::set<std::pair<float, float>> corners;
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const Rectf& r = rectangles[i];
        EXPECT_EQ(0.5f, r.width);
        EXPECT_EQ(0.5f, r.height);
        corners.insert({r.x, r.y});
        const int left = static_cast<int>(r.x * 512);
        const int bottom = static_cast<int>(r.y * 512);
        for (int y = 0; y < 256; y += 17)
            for (int x = 0; x < 256; x += 13)
                ASSERT_EQ(Ramp(i, x % 64, y % 40), AtlasTexel(*m_Atlas, left + x, bottom + y)) << x << "," << y;
    }
    EXPECT_EQ((std::set<std::pair<float, float>>{{0.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 0.5f}}), corners);
}

// A texture given twice is packed once and both inputs share its rectangle; a null input gets none.
TEST_F(TextureAtlasTest, DuplicatesArePackedOnceAndNullInputsGetNoRectangle)
{
    Texture2D* a = Keep(MakeTexture(64, 64, kTexFormatARGB32, 0, [](int x, int y) { return Ramp(1, x, y); }));
    Texture2D* b = Keep(MakeTexture(64, 64, kTexFormatARGB32, 0, [](int x, int y) { return Ramp(2, x, y); }));
    Texture2D* inputs[] = {a, nullptr, b, a};
    Rectf rectangles[4];
    ASSERT_TRUE(PackTextures(*m_Atlas, 2048, 4, inputs, rectangles, 0, false, false));
    // Two textures' area: 128 × 64, not three textures' 128 × 128 (or more).
    EXPECT_EQ(128, m_Atlas->GetDataWidth());
    EXPECT_EQ(64, m_Atlas->GetDataHeight());
    EXPECT_EQ(rectangles[0], rectangles[3]);
    EXPECT_EQ(Rectf(0.0f, 0.0f, 0.0f, 0.0f), rectangles[1]);
    EXPECT_NE(rectangles[0], rectangles[2]);
}

// A side above the maximum is halved to fit before packing and its texels scaled into the place; a maximum
// that is not a power of two counts as the one below it.
TEST_F(TextureAtlasTest, ATextureLargerThanTheMaximumIsReducedToFit)
{
    const struct
    {
        int maximum, width;
    } cases[] = {{1024, 1024}, {1000, 512}, {4096, 4096}};
    // Columns of one colour per row band: scaling across x keeps every texel exact.
    const auto rows = [](int, int y) { return Texel{static_cast<uint8_t>(y * 4), 90, 200, 255}; };
    Texture2D* wide = Keep(MakeTexture(4096, 64, kTexFormatARGB32, 0, rows));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.maximum);
        Rectf rectangle;
        ASSERT_TRUE(PackTextures(*m_Atlas, c.maximum, 1, &wide, &rectangle, 0, false, false));
        EXPECT_EQ(c.width, m_Atlas->GetDataWidth());
        EXPECT_EQ(Rectf(0.0f, 0.0f, 1.0f, 64.0f / static_cast<float>(m_Atlas->GetDataHeight())), rectangle);
        for (int y = 0; y < 64; y += 7)
            for (int x : {0, c.width / 3, c.width - 1})
                EXPECT_EQ(rows(x, y), AtlasTexel(*m_Atlas, x, y)) << x << "," << y;
    }
}

// Textures that do not fit at the maximum shrink by quarters; when they never fit the packing fails and
// leaves the rectangles as they were.
TEST_F(TextureAtlasTest, TexturesShrinkToFitTheMaximumOrThePackingFails)
{
    std::vector<Texture2D*> textures;
    for (int i = 0; i < 5; ++i)
        textures.push_back(Keep(MakeTexture(8, 8, kTexFormatARGB32, 0, [i](int x, int y) { return Ramp(i, x, y); })));
    Rectf rectangles[5];
    ASSERT_TRUE(PackTextures(*m_Atlas, 8, 2, textures.data(), rectangles, 0, false, false));
    EXPECT_EQ(8, m_Atlas->GetDataWidth());
    EXPECT_EQ(8, m_Atlas->GetDataHeight());
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(0.5f, rectangles[i].width);
        EXPECT_EQ(0.5f, rectangles[i].height);
    }
    // Five can never fit 8 × 8: they stop shrinking at 4 × 4.
    const Rectf untouched(0.25f, 0.25f, 0.25f, 0.25f);
    std::fill(std::begin(rectangles), std::end(rectangles), untouched);
    EXPECT_FALSE(PackTextures(*m_Atlas, 8, 5, textures.data(), rectangles, 0, false, false));
    for (const Rectf& rectangle : rectangles)
        EXPECT_EQ(untouched, rectangle);
}

// Block-compressed inputs of one kind keep their blocks; a mix of DXT1 and DXT5 packs into DXT5 with the DXT1
// blocks widened; a mix of mip-mapped and plain DXT1 textures packs into an ARGB32 atlas.
TEST_F(TextureAtlasTest, CompressedInputsKeepTheirBlocksUnlessTheirMipMapsDiffer)
{
    constexpr uint16_t kRed = 0xF800;
    constexpr uint16_t kBlue = 0x001F;
    Texture2D* redMips = Keep(MakeSolidDXT1(16, kRed, Texture2D::kMipMaps));
    Texture2D* blueMips = Keep(MakeSolidDXT1(16, kBlue, Texture2D::kMipMaps));
    Texture2D* bluePlain = Keep(MakeSolidDXT1(16, kBlue, 0));
    Rectf rectangles[2];

    Texture2D* same[] = {redMips, blueMips};
    ASSERT_TRUE(PackTextures(*m_Atlas, 2048, 2, same, rectangles, 0, false, false));
    EXPECT_EQ(kTexFormatDXT1, m_Atlas->GetTextureFormat());
    EXPECT_EQ(32, m_Atlas->GetDataWidth());
    EXPECT_EQ(16, m_Atlas->GetDataHeight());
    // Block (column, row) of level 0 holds the end points of the texture placed there.
    for (int i = 0; i < 2; ++i)
    {
        const int column = static_cast<int>(rectangles[i].x * 32) / 4;
        const uint8_t* block = m_Atlas->GetImage()->GetBytes() + static_cast<size_t>(column + 3 * 8) * 8;
        EXPECT_EQ(i == 0 ? kRed : kBlue, static_cast<uint16_t>(block[0] | block[1] << 8)) << i;
    }

    // Mixed mip maps: uncompressed. This build decodes no DXT blocks, so the two places stay cleared.
    Texture2D* mixed[] = {redMips, bluePlain};
    ASSERT_TRUE(PackTextures(*m_Atlas, 2048, 2, mixed, rectangles, 0, false, false));
    EXPECT_EQ(kTexFormatARGB32, m_Atlas->GetTextureFormat());
    EXPECT_EQ(32, m_Atlas->GetDataWidth());
    EXPECT_EQ(0.5f, rectangles[0].width);
    EXPECT_EQ(0.5f, rectangles[1].width);
    EXPECT_EQ((Texel{0, 0, 0, 0}), AtlasTexel(*m_Atlas, 3, 3));

    // DXT1 and DXT5: DXT5 blocks, the DXT1 colours after an opaque alpha half.
    Texture2D* dxt5 = Keep(MakeSolidDXT1(16, kBlue, Texture2D::kMipMaps));
    ASSERT_TRUE(dxt5->InitTexture(16, 16, kTexFormatDXT5, Texture2D::kMipMaps));
    std::memset(dxt5->GetImage()->GetBytes(), 0x5A, dxt5->GetImage()->GetByteCount());
    Texture2D* kinds[] = {redMips, dxt5};
    ASSERT_TRUE(PackTextures(*m_Atlas, 2048, 2, kinds, rectangles, 0, false, false));
    EXPECT_EQ(kTexFormatDXT5, m_Atlas->GetTextureFormat());
    const int redColumn = static_cast<int>(rectangles[0].x * 32) / 4;
    const uint8_t* widened = m_Atlas->GetImage()->GetBytes() + static_cast<size_t>(redColumn) * 16;
    EXPECT_EQ((std::array<uint8_t, 12>{255, 255, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0xF8}),
              (std::array<uint8_t, 12>{widened[0], widened[1], widened[2], widened[3], widened[4], widened[5],
                                       widened[6], widened[7], widened[8], widened[9], widened[10], widened[11]}));
    const int otherColumn = static_cast<int>(rectangles[1].x * 32) / 4;
    EXPECT_EQ(0x5A, m_Atlas->GetImage()->GetBytes()[static_cast<size_t>(otherColumn) * 16 + 3]);
}

// With padding, block-aligned places still end: one 4 × 4 DXT1 texture with padding 1 needs an 8 × 8 atlas.
TEST_F(TextureAtlasTest, ACompressedTextureWithPaddingGetsABlockAlignedPlace)
{
    Texture2D* red = Keep(MakeSolidDXT1(4, 0xF800, 0));
    Rectf rectangle;
    ASSERT_TRUE(PackTextures(*m_Atlas, 2048, 1, &red, &rectangle, 1, false, false));
    EXPECT_EQ(kTexFormatDXT1, m_Atlas->GetTextureFormat());
    EXPECT_EQ(8, m_Atlas->GetDataWidth());
    EXPECT_EQ(8, m_Atlas->GetDataHeight());
    EXPECT_EQ((std::array{0.0f, 0.0f, 0.5f, 0.5f}),
              (std::array{rectangle.x, rectangle.y, rectangle.width, rectangle.height}));
    EXPECT_EQ(0xF800,
              static_cast<uint16_t>(m_Atlas->GetImage()->GetBytes()[0] | m_Atlas->GetImage()->GetBytes()[1] << 8));
}

// A compressed texture in an uncompressed atlas is decoded into its place.
TEST_F(TextureAtlasTest, ACompressedTextureInAnUncompressedAtlasIsDecodedIntoItsPlace)
{
    auto* etc = Keep(static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest))));
    ASSERT_TRUE(etc->InitTexture(16, 16, kTexFormatETC_RGB4));
    SharedTextureData& blocks = *etc->GetImage();
    for (size_t i = 0; i < blocks.GetByteCount(); ++i)
        blocks.GetBytes()[i] = static_cast<uint8_t>(i * 29 + 3);
    Texture2D* plain = Keep(MakeTexture(16, 16, kTexFormatARGB32, 0, [](int x, int y) { return Ramp(3, x, y); }));
    Texture2D* inputs[] = {etc, plain};
    Rectf rectangles[2];
    ASSERT_TRUE(PackTextures(*m_Atlas, 2048, 2, inputs, rectangles, 0, false, false));
    EXPECT_EQ(kTexFormatARGB32, m_Atlas->GetTextureFormat());
    std::vector<uint8_t> decoded(16 * 16 * 4);
    ImageReference expected(16, 16, 16 * 4, kTexFormatRGBA32, decoded.data());
    ASSERT_TRUE(etc->ExtractImage(expected, kImageBlitCopy, false, 0));
    const int left = static_cast<int>(rectangles[0].x * static_cast<float>(m_Atlas->GetDataWidth()));
    int differing = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const uint8_t* e = expected.GetRowPtr(y) + x * 4;
            differing += AtlasTexel(*m_Atlas, left + x, y) == Texel{e[0], e[1], e[2], e[3]} ? 0 : 1;
        }
    EXPECT_EQ(0, differing);
}

TEST(AtlasNode, InsertTakesLeavesDepthFirstAndRefusesWhatCannotFit)
{
    AtlasNode root;
    root.width = 64.0f;
    root.height = 64.0f;
    const AtlasNode* a = root.Insert(32.0f, 32.0f, false, 0.0f, 0.0f);
    const AtlasNode* b = root.Insert(32.0f, 32.0f, false, 0.0f, 0.0f);
    const AtlasNode* c = root.Insert(64.0f, 32.0f, false, 0.0f, 0.0f);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    ASSERT_NE(nullptr, c);
    EXPECT_EQ((std::array{0.0f, 0.0f, 32.0f, 32.0f}), (std::array{a->x, a->y, a->width, a->height}));
    EXPECT_EQ((std::array{32.0f, 0.0f, 32.0f, 32.0f}), (std::array{b->x, b->y, b->width, b->height}));
    EXPECT_EQ((std::array{0.0f, 32.0f, 64.0f, 32.0f}), (std::array{c->x, c->y, c->width, c->height}));
    EXPECT_EQ(nullptr, root.Insert(1.0f, 1.0f, false, 0.0f, 0.0f));
    root.Reset();
    // Padding is kept beside each place; aligned places start on multiples of 4.
    const AtlasNode* padded = root.Insert(30.0f, 30.0f, false, 2.0f, 2.0f);
    ASSERT_NE(nullptr, padded);
    const AtlasNode* next = root.Insert(30.0f, 30.0f, false, 2.0f, 2.0f);
    ASSERT_NE(nullptr, next);
    EXPECT_EQ(32.0f, next->x);
    root.Reset();
    ASSERT_NE(nullptr, root.Insert(5.0f, 5.0f, true, 0.0f, 0.0f));
    const AtlasNode* aligned = root.Insert(5.0f, 5.0f, true, 0.0f, 0.0f);
    ASSERT_NE(nullptr, aligned);
    EXPECT_EQ(0.0f, std::fmod(aligned->x, 4.0f));
    EXPECT_EQ(0.0f, std::fmod(aligned->y, 4.0f));
    EXPECT_EQ(8.0f, aligned->x + aligned->y);
}

// An aligned split rounded up to a block edge can span its whole leaf (a 4-wide place with padding 1 in an 8-wide
// leaf rounds to 8): the leaf is then taken instead of split again without end.
TEST(AtlasNode, AnAlignedSplitThatSpansItsLeafTakesTheLeaf)
{
    const struct
    {
        float leafWidth, leafHeight, width, height, padding;
    } cases[] = {{8, 8, 4, 4, 1}, {8, 8, 4, 5, 1}, {8, 16, 4, 9, 1}, {16, 8, 4, 4, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.leafWidth << "x" << c.leafHeight << " <- " << c.width << "x" << c.height
                                        << " padding " << c.padding);
        AtlasNode root;
        root.width = c.leafWidth;
        root.height = c.leafHeight;
        const AtlasNode* placed = root.Insert(c.width, c.height, true, c.padding, c.padding);
        ASSERT_NE(nullptr, placed);
        EXPECT_TRUE(placed->taken);
        EXPECT_GE(placed->width, c.width + c.padding);
        EXPECT_GE(placed->height, c.height + c.padding);
        EXPECT_EQ(0.0f, std::fmod(placed->x, 4.0f));
        EXPECT_EQ(0.0f, std::fmod(placed->y, 4.0f));
    }
}

class TextureAtlasGLESTest : public testing::TestWithParam<int>
{
};

// Finished and uploaded on a real device, the atlas shows every packed texture's texels at its rectangle,
// level 0 and level 1.
TEST_P(TextureAtlasGLESTest, EveryPackedTextureReadsBackAtItsRectangle)
{
    EnsureAllTypesInitialized();
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    const int sizes[][2] = {{64, 32}, {32, 32}, {16, 48}, {8, 8}, {32, 16}};
    std::vector<Texture2D*> textures;
    for (int i = 0; i < 5; ++i)
        textures.push_back(MakeTexture(sizes[i][0], sizes[i][1], kTexFormatRGBA32, Texture2D::kMipMaps,
                                       [i](int x, int y) { return Ramp(i, x / 2 * 2, y / 2 * 2); }));
    auto* atlas = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
    Rectf rectangles[5];
    LogCapture log;
    ASSERT_TRUE(PackTextures(*atlas, 2048, 5, textures.data(), rectangles, 0, true, false));
    EXPECT_EQ(0u, log.Count());
    const int width = atlas->GetDataWidth();
    const int height = atlas->GetDataHeight();
    for (int level = 0; level < 2; ++level)
    {
        SCOPED_TRACE(level);
        const int levelWidth = width >> level;
        const std::vector<uint8_t> pixels = ReadTextureLevelRGBA(device, QueryTextureGLES(atlas->GetTextureID())->name,
                                                                 level, levelWidth, height >> level);
        for (int i = 0; i < 5; ++i)
        {
            const int left = static_cast<int>(rectangles[i].x * static_cast<float>(width)) >> level;
            const int bottom = static_cast<int>(rectangles[i].y * static_cast<float>(height)) >> level;
            EXPECT_EQ(sizes[i][0], static_cast<int>(rectangles[i].width * static_cast<float>(width)));
            EXPECT_EQ(sizes[i][1], static_cast<int>(rectangles[i].height * static_cast<float>(height)));
            const ImageReference source =
                ImageReference(sizes[i][0] >> level, sizes[i][1] >> level, (sizes[i][0] >> level) * 4, kTexFormatRGBA32,
                               textures[static_cast<size_t>(i)]->GetImage()->GetBytes() +
                                   CalculateMipChainSize(sizes[i][0], sizes[i][1], kTexFormatRGBA32, level));
            for (int y = 0; y < source.GetHeight(); ++y)
                for (int x = 0; x < source.GetWidth(); ++x)
                {
                    const uint8_t* got = &pixels[(static_cast<size_t>(bottom + y) * levelWidth + left + x) * 4];
                    ASSERT_EQ(0, std::memcmp(got, source.GetRowPtr(y) + x * 4, 4))
                        << "texture " << i << " at " << x << "," << y;
                }
        }
    }
    DestroyAndFreeObject(atlas);
    for (Texture2D* texture : textures)
        DestroyAndFreeObject(texture);
}

INSTANTIATE_TEST_SUITE_P(Api, TextureAtlasGLESTest, testing::Values(2, 3));
} // namespace
