/*
 * Runs the sheet's texture-object setters on one 2D test texture whose own id and data size (41,
 * 64x32) differ from the ones it reports through its overrides (42, 128x48), so the stored values
 * show which pair a setter took. The checks read the binding back from the sheet, along with the
 * companion vectors named after the texture with "_TexelSize", "_HDR" and "_ST". A new sheet is
 * built for each table row, while the texture belongs to the fixture and keeps its state through a
 * test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "Runtime/GfxDevice/ColorSpaceTestSupport.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/TestData/SheetTestTexture.h"

namespace
{
// A missing vector is recorded as a failure, and a default vector is returned so that a negative
// offset never reaches the value lookup and the remaining checks still run.
Vector4f TextureObjectSheetVector(const ShaderPropertySheet& sheet, const char* name)
{
    const int offset = sheet.FindVector(FastPropertyName(name));
    EXPECT_GE(offset, 0) << name;
    return offset < 0 ? Vector4f{} : sheet.GetVectorValueAt(offset);
}

void ExpectTextureObjectSheetVector(const Vector4f& expected, const Vector4f& actual, const char* label)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x) << label;
    EXPECT_FLOAT_EQ(expected.y, actual.y) << label;
    EXPECT_FLOAT_EQ(expected.z, actual.z) << label;
    EXPECT_FLOAT_EQ(expected.w, actual.w) << label;
}

class ShaderPropertySheetTextureObjects : public ::testing::Test
{
protected:
    // The texture is an engine object held by reference, so it has to be freed explicitly. The
    // test framework builds a new fixture for each test, so a usage mode or color space set in one
    // test does not reach the next.
    void TearDown() override { DestroyAndFreeObject(&m_Texture); }

    SheetTestTexture& m_Texture = SheetTestTexture::Make();
};
} // namespace

TEST_F(ShaderPropertySheetTextureObjects, EachSetterBindsItsIdAndSizeAndOnlyTheScaleOffsetFormsWriteST)
{
    const FastPropertyName name("_ObjectSheetTex");
    struct Row
    {
        const char* label;
        std::function<void(ShaderPropertySheet&, const Texture&)> set;
        int32_t id;
        float width, height;
        std::optional<Vector4f> scaleOffset; // none: the sheet holds no "_ST" vector
    };
    // The row that calls SetTextureAt itself expects (1, 1, 0, 0) because FindOrAddTexture has
    // already given the sheet a default "_ST". The bare form adds its slot through
    // FindOrAddBareTexture, which leaves that vector out.
    const Row rows[] = {
        {"SetTexture keeps the scale and offset",
         [&](ShaderPropertySheet& sheet, const Texture& texture)
         {
             // The scale and offset go in first, so finding them unchanged afterwards shows that
             // SetTexture does not reset them.
             sheet.SetTextureScaleOffset(name, 2, 3, 0.5f, 0.25f);
             sheet.SetTexture(name, &texture);
         },
         41, 64, 32, Vector4f{2, 3, 0.5f, 0.25f}},
        {"SetTextureWithScaleOffset",
         [&](ShaderPropertySheet& sheet, const Texture& texture) {
             sheet.SetTextureWithScaleOffset(name, &texture, {4, 5}, {0.125f, 0.25f});
         },
         41, 64, 32, Vector4f{4, 5, 0.125f, 0.25f}},
        {"SetGUITextureWithScaleOffset takes the reported id and nominal size",
         [&](ShaderPropertySheet& sheet, const Texture& texture) {
             sheet.SetGUITextureWithScaleOffset(name, &texture, {4, 5}, {0.125f, 0.25f});
         },
         42, 128, 48, Vector4f{4, 5, 0.125f, 0.25f}},
        {"SetTextureAt without the own id",
         [&](ShaderPropertySheet& sheet, const Texture& texture)
         { sheet.SetTextureAt(sheet.FindOrAddTexture(name), name, &texture, false); },
         42, 128, 48, Vector4f{1, 1, 0, 0}},
        {"SetTextureWithoutScaleOffset",
         [&](ShaderPropertySheet& sheet, const Texture& texture)
         { sheet.SetTextureWithoutScaleOffset(name, &texture); },
         41, 64, 32, std::nullopt},
    };
    for (const Row& row : rows)
    {
        // With a sheet shared between rows, an "_ST" left by an earlier row would break the last
        // row's check that none exists.
        ShaderPropertySheet sheet(kMemTest);
        row.set(sheet, m_Texture);
        const int offset = sheet.FindTexture(name);
        // Stops the test here, since the offset is used as an index right below.
        ASSERT_GE(offset, 0) << row.label;
        const ShaderTextureValue& value = sheet.GetTextureValueAt(offset);
        EXPECT_EQ(row.id, value.textureID) << row.label;
        EXPECT_EQ(kTexDim2D, value.dimension) << row.label;
        EXPECT_EQ(0, value.vrUsage) << row.label;
        // The first two components come from GetTexelSize whichever id is chosen; only the last
        // two follow the choice. The GUI row therefore expects (1/64, 1/32, 128, 48), not 1/128
        // and 1/48.
        ExpectTextureObjectSheetVector({1.0f / 64, 1.0f / 32, row.width, row.height},
                                       TextureObjectSheetVector(sheet, "_ObjectSheetTex_TexelSize"), row.label);
        ExpectTextureObjectSheetVector({1, 1, 0, 0}, TextureObjectSheetVector(sheet, "_ObjectSheetTex_HDR"), row.label);
        if (row.scaleOffset)
            ExpectTextureObjectSheetVector(*row.scaleOffset, TextureObjectSheetVector(sheet, "_ObjectSheetTex_ST"),
                                           row.label);
        else
            EXPECT_LT(sheet.FindVector(FastPropertyName("_ObjectSheetTex_ST")), 0) << row.label;
    }
}

TEST_F(ShaderPropertySheetTextureObjects, ANullTextureUnbindsAndLeavesTheScaleOffset)
{
    const FastPropertyName name("_ObjectSheetNullTex");
    ShaderPropertySheet sheet(kMemTest);
    // Mode 2 decodes with a w of 1, so reading (1, 1, 0, 0) after the unbind proves that the HDR
    // vector was rewritten and not just left over.
    m_Texture.SetUsageModeNoApply(2);
    sheet.SetTextureWithScaleOffset(name, &m_Texture, {2, 2}, {0.5f, 0.5f});
    // Null goes through SetTextureNone, which keeps the slot: the name is still found, with id and
    // dimension 0 and a texel size of (1, 1, 1, 1).
    sheet.SetTexture(name, nullptr);
    const ShaderTextureValue& value = sheet.GetTextureValueAt(sheet.FindTexture(name));
    EXPECT_EQ(0, value.textureID);
    EXPECT_EQ(0, value.dimension);
    ExpectTextureObjectSheetVector({1, 1, 1, 1}, TextureObjectSheetVector(sheet, "_ObjectSheetNullTex_TexelSize"),
                                   "texel size");
    ExpectTextureObjectSheetVector({1, 1, 0, 0}, TextureObjectSheetVector(sheet, "_ObjectSheetNullTex_HDR"), "HDR");
    ExpectTextureObjectSheetVector({2, 2, 0.5f, 0.5f}, TextureObjectSheetVector(sheet, "_ObjectSheetNullTex_ST"),
                                   "scale and offset");

    // A null texture on a sheet that has never seen the name still adds the slot, and the bare
    // form still adds no "_ST".
    ShaderPropertySheet bare(kMemTest);
    bare.SetTextureWithoutScaleOffset(name, nullptr);
    EXPECT_EQ(0, bare.GetTextureValueAt(bare.FindTexture(name)).textureID);
    EXPECT_LT(bare.FindVector(FastPropertyName("_ObjectSheetNullTex_ST")), 0);
}

TEST_F(ShaderPropertySheetTextureObjects, TheHDRDecodeIsLinearOnlyForALinearTextureInLinearSpace)
{
    const FastPropertyName name("_ObjectSheetHDRTex");
    m_Texture.SetUsageModeNoApply(2);
    struct Row
    {
        int32_t activeSpace;
        int storedSpace;
        float expectedY; // the RGBM decode's exponent: 2.2 only when decoding to linear
    };
    // The first two rows each fail one half of the condition, the active space or the stored one,
    // and keep the exponent at 1. Only the last meets both.
    for (const Row row : {Row{0, 1, 1.0f}, Row{1, 0, 1.0f}, Row{1, 1, 2.2f}})
    {
        // Both color spaces must be set before SetTexture, because the decode values are computed
        // during that call and stored as plain numbers.
        ScopedActiveColorSpace space(row.activeSpace);
        m_Texture.SetStoredColorSpaceNoDirty(row.storedSpace);
        ShaderPropertySheet sheet(kMemTest);
        sheet.SetTexture(name, &m_Texture);
        const Vector4f hdr = TextureObjectSheetVector(sheet, "_ObjectSheetHDRTex_HDR");
        EXPECT_FLOAT_EQ(row.expectedY, hdr.y) << row.activeSpace << "/" << row.storedSpace;
        EXPECT_FLOAT_EQ(1.0f, hdr.w) << row.activeSpace << "/" << row.storedSpace;
    }
}
