/*
 * Checks the GL translation tables by filling capabilities by hand, building from them and
 * comparing single rows by index. The first test builds into one table object three times under
 * different capabilities, so each build has to overwrite what the one before left. The second
 * builds once from default capabilities and looks rows up from both sides, by engine value and by
 * GL internal format. Row numbers are literals, so reordering the format table breaks these tests.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GLES/GLESTranslation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
TEST(GLESTranslation, FormatRowsFollowTheCapabilities)
{
    GLTranslationGLES tables;
    GraphicsCaps es2Plain;
    es2Plain.hasSRGBReadWrite = true;
    BuildTranslationTables(tables, es2Plain, 1);
    // ES 2.0 without storage: the unsized sRGB forms for both fields.
    EXPECT_EQ(GLenum(GL_SRGB_EXT), tables.GetGLFormat(2).internalFormat);
    // ES 2.0 texture uploads need the format to equal the internal format, so a plain GL_RGB here
    // would be rejected.
    EXPECT_EQ(GLenum(GL_SRGB_EXT), tables.GetGLFormat(2).format);
    EXPECT_EQ(GLenum(GL_SRGB_ALPHA_EXT), tables.GetGLFormat(4).internalFormat);
    EXPECT_EQ(GLenum(GL_SRGB_ALPHA_EXT), tables.GetGLFormat(4).format);
    // The extension's half-float enum has a different value from the core GL_HALF_FLOAT, so one
    // cannot stand in for the other.
    EXPECT_EQ(GLenum(GL_HALF_FLOAT_OES), tables.GetGLFormat(21).type);
    EXPECT_EQ(GLenum(GL_ETC1_RGB8_OES), tables.GetGLFormat(55).internalFormat);
    EXPECT_EQ(GLenum(GL_ALPHA), tables.GetGLFormat(13).internalFormat);

    GraphicsCaps es3;
    es3.glesHasTextureStorage = es3.hasSRGBReadWrite = es3.glesHasPackedDepthStencil = true;
    es3.glesBGRAMode = 2;
    BuildTranslationTables(tables, es3, 2);
    EXPECT_EQ(GLenum(GL_SRGB8_ALPHA8), tables.GetGLFormat(4).internalFormat);
    // With a sized internal format, only that field carries sRGB; the pixel format stays plain.
    EXPECT_EQ(GLenum(GL_RGBA), tables.GetGLFormat(4).format);
    // Alpha-only data in a red texture, read through swizzle row 7.
    EXPECT_EQ(GLenum(GL_R8), tables.GetGLFormat(13).internalFormat);
    EXPECT_EQ(GLenum(GL_RED), tables.GetGLFormat(13).format);
    EXPECT_EQ(7u, tables.GetGLFormat(13).swizzle);
    EXPECT_EQ(GLenum(GL_DEPTH24_STENCIL8), tables.GetGLFormat(31).internalFormat);
    EXPECT_TRUE(tables.IsDepthStencilFormat(31));
    EXPECT_NE(0u, tables.GetGLFormat(34).flags & kGLESFormatStorage);

    es3.glesVivanteWorkarounds = true;
    BuildTranslationTables(tables, es3, 2);
    // Comparing the whole flags word shows that both the storage and ETC bits are gone from these
    // rows, while row 40 keeps storage.
    for (int row = 34; row <= 39; ++row)
        EXPECT_EQ(uint32_t(kGLESFormatCompressed), tables.GetGLFormat(row).flags) << row;
    EXPECT_NE(0u, tables.GetGLFormat(40).flags & kGLESFormatStorage);
    EXPECT_EQ(kGLESInvalidEnum, tables.textureTarget[3]);
}

TEST(GLESTranslation, LookupsAndClassification)
{
    GLTranslationGLES tables;
    GraphicsCaps caps;
    BuildTranslationTables(tables, caps, 2);
    EXPECT_EQ(4, tables.GetRenderTextureFormatGLIndex(0, true));
    EXPECT_EQ(3, tables.GetRenderTextureFormatGLIndex(0, false));
    EXPECT_EQ(8, tables.GetTextureFormatGLIndex(14, true));
    EXPECT_EQ(31, tables.GetDepthFormatGLIndex(2));
    // Starting from -1, an alpha of 0 proves that the call wrote it.
    int color = -1;
    int alpha = -1;
    EXPECT_TRUE(tables.GetChannelCounts(20, &color, &alpha)); // RG16F
    EXPECT_EQ(2, color);
    EXPECT_EQ(0, alpha);
    EXPECT_FALSE(tables.GetChannelCounts(34, &color, &alpha)); // compressed: no pixel format
    EXPECT_FALSE(tables.GetChannelCounts(3, &color, nullptr));
    EXPECT_TRUE(tables.IsFloatFormat(19));
    EXPECT_TRUE(tables.IsIntegerFormat(27));
    EXPECT_FALSE(tables.IsDepthStencilFormat(30));

    struct Case
    {
        GLenum internalFormat;
        int index;
    };
    // The last entry matches no format and falls back to row 3.
    const Case cases[] = {{GL_ALPHA, 13},
                          {GL_ALPHA16, 14},
                          {GL_R16F, 19},
                          {GL_DEPTH_COMPONENT16, 30},
                          {GL_DEPTH24_STENCIL8, 31},
                          {GL_BGRA8_EXT, 7},
                          {GL_SRGB8_ALPHA8, 4},
                          {GL_COMPRESSED_SRGB8_ETC2, 3},
                          {GL_RGB565, 15},
                          {0x1234, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(c.index, tables.GetFormatIndexForInternalFormat(c.internalFormat)) << std::hex << c.internalFormat;
    EXPECT_EQ(kGLESInvalidEnum, GetGLESShaderStageIndex(GL_TEXTURE_2D));
    EXPECT_EQ(4u, GetGLESShaderStageIndex(GL_FRAGMENT_SHADER));
    // Four components do not fit in two bits, so the count is stored less one: 2 + (3 << 2) + (4
    // << 4) = 78.
    EXPECT_EQ(uint8_t(2 | 12 | 64), PackGLESVertexAttributeKey(2, 4, 4));
}
} // namespace
