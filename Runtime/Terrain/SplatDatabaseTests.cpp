/*
 * Checks alphamap creation, weight extraction, mip selection and the baked pixels of both
 * generated maps against values worked out by hand. The fixture builds solid-colour textures, so
 * results depend on weights and rounding and not on tiling or the mip level chosen. Every texture
 * a test registers is remembered by instance ID and destroyed in TearDown. Log messages are
 * captured where a test expects particular reports or none.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Terrain/TerrainTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
class SplatDatabaseTest : public TerrainSceneTest
{
protected:
    void TearDown() override
    {
        // Textures are looked up by ID instead of being kept as pointers, so one that is already
        // gone, or an ID of 0, is simply skipped. This runs before the base fixture's own
        // teardown.
        for (const int32_t id : m_TextureIDs)
            if (Object* texture = FindObjectInRegistry(id))
                DestroyAndFreeObject(texture);
        TerrainSceneTest::TearDown();
    }

    // A readable RGBA32 texture with mip maps, every pixel `color`.
    Texture2D& MakeSolidTexture(int size, const ColorRGBA32& color)
    {
        auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
        m_TextureIDs.push_back(texture->GetInstanceID());
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(size, size, 4, Texture2D::kMipMaps, 1));
        const std::vector<ColorRGBA32> pixels(static_cast<size_t>(size) * size, color);
        texture->SetPixels32(0, pixels.data(), static_cast<int>(pixels.size()));
        // The bake may read a layer from a lower mip level, so the whole chain has to hold the
        // colour, not just level 0.
        texture->RebuildMipMap();
        return *texture;
    }

    // The data's alphamaps are forgotten with the test.
    void KeepAlphamaps(const SplatDatabase& splats)
    {
        // CreateMissingAlphamaps registers new objects that the splat database does not destroy
        // with its base maps, so the test has to take them over.
        for (const PPtr<Texture2D>& alphamap : splats.m_AlphaTextures)
            m_TextureIDs.push_back(alphamap.GetInstanceID());
    }

    static std::vector<ColorRGBA32> Pixels(const Texture2D& texture)
    {
        std::vector<ColorRGBA32> pixels(static_cast<size_t>(texture.GetDataWidth()) * texture.GetDataHeight());
        EXPECT_TRUE(texture.GetPixels32(0, pixels.data(), static_cast<int>(pixels.size())));
        return pixels;
    }

    static void AddLayer(SplatDatabase& splats, const Texture2D* texture, const Vector4f& specularMetallic = {})
    {
        SplatPrototype layer;
        // A null texture becomes a reference with ID 0, which gives a layer that resolves to
        // nothing.
        layer.texture = PPtr<Texture2D>(texture != nullptr ? texture->GetInstanceID() : 0);
        layer.specularMetallic = specularMetallic;
        splats.m_Splats.push_back(layer);
    }

    std::vector<int32_t> m_TextureIDs;
};

bool SameColor(const ColorRGBA32& a, const ColorRGBA32& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST_F(SplatDatabaseTest, WithoutLayersTheBaseMapIsWhiteTheSpecularMapZeroAndNoAlphamapIsMade)
{
    TerrainData& data = MakeData();
    SplatDatabase& splats = data.GetSplatDatabase();
    splats.m_BaseMapResolution = 64;
    // Zero layers need zero alphamaps, so this goes straight to the bake, which also records the
    // colour space. The GetBaseMap call below therefore returns the map without baking again.
    splats.AwakeFromLoad();
    EXPECT_TRUE(splats.m_AlphaTextures.empty());
    EXPECT_FALSE(splats.m_BaseMapDirty);
    Texture2D* base = splats.GetBaseMap();
    ASSERT_NE(nullptr, base);
    EXPECT_EQ(64, base->GetDataWidth());
    for (const ColorRGBA32& pixel : Pixels(*base))
        ASSERT_TRUE(SameColor(ColorRGBA32(255, 255, 255, 255), pixel));
    ASSERT_NE(nullptr, splats.GetBaseSpecularMap());
    // The default alphamap resolution of 512 does not limit the size here: min(512, 64 / 4) = 16.
    EXPECT_EQ(16, splats.GetBaseSpecularMap()->GetDataWidth()) << "a quarter of the base map";
    for (const ColorRGBA32& pixel : Pixels(*splats.GetBaseSpecularMap()))
        ASSERT_TRUE(SameColor(ColorRGBA32(0, 0, 0, 0), pixel));
    // The flags are set by RegisterBaseMaps, so this also shows that the map was registered.
    EXPECT_EQ(61u, base->GetHideFlags());
}

TEST_F(SplatDatabaseTest, MissingAlphamapsAreMadeTheFirstRedTheOthersBlackAndTheNextDrawRegeneratesTheBaseMap)
{
    TerrainData& data = MakeData();
    Terrain& terrain = MakeTerrain(&data);
    terrain.m_SplatMapDistance = 0.0f;
    SplatDatabase& splats = data.GetSplatDatabase();
    splats.m_AlphamapResolution = 8;
    splats.m_BaseMapResolution = 16;
    for (int k = 0; k < 5; ++k)
        AddLayer(splats, nullptr);
    // Five layers need two alphamaps; the list holds one slot, which resolves to nothing.
    splats.m_AlphaTextures.push_back(PPtr<Texture2D>(0));
    splats.CreateMissingAlphamaps();
    KeepAlphamaps(splats);
    ASSERT_EQ(2u, splats.m_AlphaTextures.size());
    EXPECT_TRUE(splats.m_BaseMapDirty);
    const Texture2D* first = splats.m_AlphaTextures[0].Resolve();
    const Texture2D* second = splats.m_AlphaTextures[1].Resolve();
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(8, first->GetDataWidth());
    EXPECT_EQ(5, first->GetTextureFormat());
    // The name carries the list's length after it was grown to two, not the slot's index.
    EXPECT_STREQ("SplatAlpha 2", first->GetName());
    EXPECT_TRUE(SameColor(ColorRGBA32(255, 0, 0, 0), Pixels(*first)[0]));
    // Index 63 is the last texel of the 8 x 8 map, which shows that the fill reaches the end.
    EXPECT_TRUE(SameColor(ColorRGBA32(0, 0, 0, 0), Pixels(*second)[63]));

    // Capture starts after the alphamaps exist, so the counts below cover only the bake that
    // culling sets off. One message per missing layer shows that it ran once.
    LogCapture log;
    Cull(MakeCamera("Main"));
    EXPECT_FALSE(splats.m_BaseMapDirty) << "the pass before drawing regenerated it";
    EXPECT_EQ(1u, log.CountOf("TerrainData is missing splat texture 0."));
    EXPECT_EQ(1u, log.CountOf("TerrainData is missing splat texture 4."));
    // Missing layers sample white; all the weight is on layer 0.
    EXPECT_TRUE(SameColor(ColorRGBA32(254, 254, 254, 254), Pixels(*splats.GetBaseMap())[0]));
}

TEST_F(SplatDatabaseTest, TheBaseSpecularMapIsAQuarterOfTheBaseMapAtMostTheAlphamapSize)
{
    struct Case
    {
        int baseMap;
        int alphamap;
        int specular;
    };
    // The quarters are 128, 128 and 8. The alphamap size is the smaller value in the first and
    // third case, the quarter in the second.
    for (const Case& c : {Case{512, 64, 64}, Case{512, 256, 128}, Case{32, 4, 4}})
    {
        TerrainData& data = MakeData();
        SplatDatabase& splats = data.GetSplatDatabase();
        splats.m_BaseMapResolution = c.baseMap;
        splats.m_AlphamapResolution = c.alphamap;
        splats.RegenerateBaseMap(false);
        ASSERT_NE(nullptr, splats.GetBaseSpecularMap());
        EXPECT_EQ(c.specular, splats.GetBaseSpecularMap()->GetDataWidth()) << c.baseMap << " " << c.alphamap;
    }
}

TEST_F(SplatDatabaseTest, ALayerIsReadFromTheMipLevelNearestOneTexelPerBaseMapPixel)
{
    // 1024 x 1024 tiled 100 times over 512 pixels: 1048576 / (5 * 5) = 41943 texels a pixel, half of log2 is 7.
    EXPECT_EQ(7, SelectSplatMipLevel(1024, 1024, 512, 100.0, 100.0, 11));
    // Four levels are numbered 0 to 3, so the computed 7 drops to 3.
    EXPECT_EQ(3, SelectSplatMipLevel(1024, 1024, 512, 100.0, 100.0, 4)) << "clamped to the levels there are";
    // One tile covers 512 x 512 pixels, and 256 texels divided by that is 0 in integers. Level 0
    // is then returned without taking a logarithm of zero.
    EXPECT_EQ(0, SelectSplatMipLevel(16, 16, 512, 1.0, 1.0, 5)) << "fewer texels than pixels";
}

TEST_F(SplatDatabaseTest, TwoLayersOnTheAlphamapsHalvesBlendIntoTheBaseMapWithoutOverflow)
{
    TerrainData& data = MakeData(); // 33 x 33 samples at scale 2 x 3: 64 x 96 units
    SplatDatabase& splats = data.GetSplatDatabase();
    splats.m_AlphamapResolution = 8;
    splats.m_BaseMapResolution = 16;
    splats.m_MaterialRequiresMetallic = true;
    AddLayer(splats, &MakeSolidTexture(4, ColorRGBA32(255, 0, 0, 255)), Vector4f(0, 0, 0, 1.0f));
    AddLayer(splats, &MakeSolidTexture(4, ColorRGBA32(0, 0, 255, 255)), Vector4f(0, 0, 0, 0.5f));
    // Columns 0..3 weigh layer 0 fully, columns 4..7 layer 1, one texel splits 128 / 127.
    Texture2D& alphamap = MakeSolidTexture(8, ColorRGBA32(0, 0, 0, 0));
    std::vector<ColorRGBA32> weights(64);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            weights[static_cast<size_t>(row) * 8 + column] =
                column < 4 ? ColorRGBA32(255, 0, 0, 0) : ColorRGBA32(0, 255, 0, 0);
    // A single split texel at the corner exercises the rounding of both products without
    // disturbing the pixels checked elsewhere.
    weights[0] = ColorRGBA32(128, 127, 0, 0);
    alphamap.SetPixels32(0, weights.data(), 64);
    splats.m_AlphaTextures.push_back(PPtr<Texture2D>(alphamap.GetInstanceID()));

    LogCapture log;
    splats.RegenerateBaseMap(false);
    // An empty log shows that the alphamap's size matched and that both layer textures were found
    // and read.
    EXPECT_EQ(0u, log.Count());
    const std::vector<ColorRGBA32> base = Pixels(*splats.GetBaseMap());
    ASSERT_EQ(256u, base.size());
    // Base-map pixel (x, y) reads alphamap texel (x / 2, y / 2).
    EXPECT_TRUE(SameColor(ColorRGBA32(254, 0, 0, 254), base[1 * 16 + 3]));
    // Pixel (12, 9) reads alphamap texel (6, 4), in the half that belongs to layer 1. Full weight
    // gives 254 and not 255, because 255 * 255 >> 8 truncates.
    EXPECT_TRUE(SameColor(ColorRGBA32(0, 0, 254, 254), base[9 * 16 + 12]));
    // Alpha adds both layers, 127 + 126 = 253. Blending squared values would have given about 180
    // for red, so this also pins down the byte path.
    EXPECT_TRUE(SameColor(ColorRGBA32(127, 0, 126, 253), base[0])) << "255 x 128 >> 8 and 255 x 127 >> 8";

    // Metallic as grey: 1 on the left, 0.5 (128) on the right, alpha forced opaque then weighted.
    const std::vector<ColorRGBA32> specular = Pixels(*splats.GetBaseSpecularMap());
    ASSERT_EQ(16u, specular.size());
    // Four specular pixels span eight alphamap texels, so pixel (1, 1) reads texel (2, 2), clear
    // of the split corner.
    EXPECT_TRUE(SameColor(ColorRGBA32(254, 254, 254, 254), specular[1 * 4 + 1]));
    // Pixel (3, 2) reads texel (6, 4), where layer 1 has full weight: 128 * 255 >> 8 = 127, and
    // the forced alpha gives 254.
    EXPECT_TRUE(SameColor(ColorRGBA32(127, 127, 127, 254), specular[2 * 4 + 3]));
}

TEST_F(SplatDatabaseTest, AlphamapsThatDoNotFitAreReportedAndWeighNothing)
{
    TerrainData& data = MakeData();
    SplatDatabase& splats = data.GetSplatDatabase();
    splats.m_AlphamapResolution = 8;
    for (int k = 0; k < 9; ++k)
        AddLayer(splats, nullptr);
    splats.m_AlphaTextures.push_back(PPtr<Texture2D>(MakeSolidTexture(4, ColorRGBA32(255, 0, 0, 0)).GetInstanceID()));
    // This map matches the stored resolution of 8, but no longer fits once the first map has
    // lowered it to 4. Its green channel of 9 would show up as layer 5 if it were read.
    splats.m_AlphaTextures.push_back(PPtr<Texture2D>(MakeSolidTexture(8, ColorRGBA32(0, 9, 0, 0)).GetInstanceID()));
    splats.m_AlphaTextures.push_back(PPtr<Texture2D>(0));
    LogCapture log;
    dynamic_array<uint8_t> weights(kMemTest);
    splats.GetAlphamapWeights(weights, false);
    EXPECT_EQ(4, splats.m_AlphamapResolution) << "the first alphamap's size is taken";
    EXPECT_EQ(1u, log.CountOf("splatdatabase alphamap 0 texture size doesn't match alphamap resolution setting: please "
                              "resave the terrain asset."));
    EXPECT_EQ(1u, log.CountOf("splatdatabase alphamap 1 texture size doesn't match to other alphamap textures."));
    // The size check and the read report separately, so the misfit second map and the null third
    // one each produce two messages.
    EXPECT_EQ(1u, log.CountOf("splatdatabase alphamap 1 is invalid"));
    EXPECT_EQ(1u, log.CountOf("splatdatabase alphamap 2 is null"));
    EXPECT_EQ(1u, log.CountOf("splatdatabase alphamap 2 is invalid"));
    // Sixteen texels of the corrected 4 x 4 resolution times nine layers; the array keeps room for
    // layers whose alphamap was rejected.
    ASSERT_EQ(size_t(16 * 9), weights.size());
    for (size_t t = 0; t < 16; ++t)
    {
        EXPECT_EQ(255, weights[t * 9 + 0]);
        // Layers 1 to 3 are zero in the first map itself, while layers 4 to 8 are zero because
        // their alphamaps were skipped.
        for (size_t k = 1; k < 9; ++k)
            ASSERT_EQ(0, weights[t * 9 + k]) << "texel " << t << " layer " << k;
    }
}
} // namespace
