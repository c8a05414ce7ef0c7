/*
 * Checks texture upload and storage by sending small, hand-computable images through the device
 * and reading the stored result back from GL. The usual path is AllocTextureID, an upload call,
 * QueryTextureGLES for the record with the GL name and stored format, then a read through a
 * temporary framebuffer. Where texels alone can't show what happened, a GLESCallCounter set up
 * before the upload counts the GL calls, and log or console hooks catch the messages. Tests that
 * need GL create their own GLESTestDevice; the mip count test works from translation tables alone.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "Runtime/Core/Image/TextureDecompression.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/TextureGLES.h"
#include "Runtime/GfxDevice/GLES/TextureStorageGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Testing/GLES/GLESCallCounter.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Testing/LogCapture.h"

namespace
{
// The RGBA8 texels of a 2D texture level (or a cube face), read through a framebuffer of its own.
std::vector<uint8_t> ReadTextureStorageTexels(GLESTestDevice& device, GLuint texture, GLenum target, int width,
                                              int height)
{
    const GLESEntryPoints& gl = device.Context().Raw();
    GLuint framebuffer = 0;
    gl.glGenFramebuffers(1, &framebuffer);
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    gl.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, texture, 0);
    // Four bytes per texel keep each row a multiple of 4, so GL's default pack alignment adds no
    // padding and the rows lie tightly packed.
    std::vector<uint8_t> texels(static_cast<size_t>(width * height * 4));
    gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.glDeleteFramebuffers(1, &framebuffer);
    // The framebuffer was bound through the raw entry points, behind the device's back, so the
    // device has to drop what it remembers of the GL state before it is used again.
    device.Device().InvalidateState();
    return texels;
}

// Collects across calls, so a test clears it before installing the hook.
std::string s_TextureStoragePrinted;

bool TextureStoragePrintCapture(int, const char* format, va_list args)
{
    // vsnprintf cuts a longer message at 511 characters and still terminates it, so the append
    // below stays within the array.
    char text[512];
    vsnprintf(text, sizeof(text), format, args);
    s_TextureStoragePrinted += text;
    return false;
}
} // namespace

TEST(TextureStorageGLES, CompressedRowsKeepTheirSmallestLevelsWholeBlocks)
{
    GLTranslationGLES translate;
    GraphicsCaps caps;
    caps.glesHasTextureStorage = true;
    BuildTranslationTables(translate, caps, 2);
    struct Case
    {
        int row, dimension, requested, expected;
    };
    // Each expected count is the requested one minus log2 of the smallest edge, but at least 1.
    // With edge 16, a 256 chain of 9 levels stops at 256, 128, 64, 32, 16, which is 9 - 4 = 5; 3
    // requested levels would give -1 and become 1.
    const Case cases[] = {
        {45, 2, 9, 5}, // PVRTC 2 bpp: smallest edge 16
        {49, 4, 9, 5}, // the same on a cube
        {47, 2, 9, 6}, // PVRTC 4 bpp, 2D: 8
        {47, 4, 9, 5}, // PVRTC 4 bpp otherwise: 16
        {57, 2, 3, 1}, // ETC2: 4
        {57, 2, 9, 7}, //
        {3, 2, 9, 9},  // uncompressed rows keep every level
        {45, 2, 1, 1}, // one level stays one
        {45, 2, 3, 1}, // never below one
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, GetTextureStorageMipCount(translate, c.row, c.dimension, c.requested)) << c.row;
    EXPECT_EQ(9, CalculateMipMapCount(256, 256, 1));
    EXPECT_EQ(1, CalculateMipMapCount(1, 1, 1));
    // The largest edge decides: 200, 100, 50, 25, 12, 6, 3, 1 makes 8 levels, though the edge of 3
    // reaches 1 much earlier.
    EXPECT_EQ(8, CalculateMipMapCount(3, 200, 7));
}

TEST(TextureStorageGLES, UploadFormatsThatNeedConversion)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    struct Case
    {
        int format, upload;
    };
    // The first three formats change on upload; the last three must come back unchanged.
    for (const Case c : {Case{2, 13}, Case{5, 4}, Case{8, 3}, Case{4, 4}, Case{3, 3}, Case{1, 1}})
        EXPECT_EQ(c.upload, GetUploadFormat(c.format)) << c.format;
}

TEST(TextureStorageGLES, ARGB32IsStoredAsRGBA32)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    // ARGB bytes: alpha first.
    const uint8_t argb[2 * 2 * 4] = {255, 10, 20, 30, 128, 40, 50, 60, 0, 70, 80, 90, 64, 1, 2, 3};
    const TextureID texture = gfx.AllocTextureID();
    gfx.UploadTexture2D(texture, 2, argb, sizeof(argb), 2, 2, 5, 1, 0, 0, 0);
    const TextureGLES* record = QueryTextureGLES(texture);
    ASSERT_NE(nullptr, record);
    // The record holds the row of the format actually stored, 4, and not of the format 5 passed
    // in.
    EXPECT_EQ(gfx.GetApi().translate.GetTextureFormatGLIndex(4, false), record->formatIndex);
    const std::vector<uint8_t> texels = ReadTextureStorageTexels(device, record->name, GL_TEXTURE_2D, 2, 2);
    // Each texel's first byte moves to the end: 255, 10, 20, 30 becomes 10, 20, 30, 255. Four
    // different alphas would show a texel that was skipped or converted twice.
    const std::vector<uint8_t> expected = {10, 20, 30, 255, 40, 50, 60, 128, 70, 80, 90, 0, 1, 2, 3, 64};
    EXPECT_EQ(expected, texels);
    gfx.DeleteTexture(texture);
    EXPECT_EQ(nullptr, QueryTextureGLES(texture));
}

// Format 6 holds alpha first: without a format of its own on the device it is stored as RGBA float.
TEST(TextureStorageGLES, ARGBFloatIsStoredAsRGBAFloat)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    if (!GetGraphicsCaps().supportsTextureFormat[20] || GetGraphicsCaps().supportsTextureFormat[6])
        GTEST_SKIP() << "the device stores format 6 another way";
    // All these values are exact binary fractions, even in half floats, so the result can be
    // compared without a tolerance.
    const float argb[2 * 4] = {0.25f, 1.0f, 0.5f, 0.0f, 1.0f, 0.125f, 0.75f, 0.375f};
    const TextureID texture = gfx.AllocTextureID();
    gfx.UploadTexture2D(texture, 2, reinterpret_cast<const uint8_t*>(argb), sizeof(argb), 2, 1, 6, 1, 0, 0, 0);
    const TextureGLES* record = QueryTextureGLES(texture);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(gfx.GetApi().translate.GetTextureFormatGLIndex(20, false), record->formatIndex);
    // Read here by hand because ReadTextureStorageTexels fetches bytes, which could not show float
    // texels exactly.
    const GLESEntryPoints& gl = device.Context().Raw();
    GLuint framebuffer = 0;
    gl.glGenFramebuffers(1, &framebuffer);
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    gl.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, record->name, 0);
    // The -1 fill occurs nowhere in the expected values, so a read that writes nothing can't pass.
    std::vector<float> texels(2 * 4, -1.0f);
    gl.glReadPixels(0, 0, 2, 1, GL_RGBA, GL_FLOAT, texels.data());
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.glDeleteFramebuffers(1, &framebuffer);
    gfx.InvalidateState();
    const std::vector<float> expected = {1.0f, 0.5f, 0.0f, 0.25f, 0.125f, 0.75f, 0.375f, 1.0f};
    EXPECT_EQ(expected, texels);
    gfx.DeleteTexture(texture);
}

TEST(TextureStorageGLES, ACubeUploadsSixFacesPerLevel)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    constexpr int kEdge = 4;
    // One face with its whole chain, 4×4, 2×2 and 1×1 texels of 4 bytes: 64 + 16 + 4 = 84 bytes.
    // It is also the slice size that tells the upload where the next face starts.
    constexpr size_t kFace = kEdge * kEdge * 4 + (kEdge / 2) * (kEdge / 2) * 4 + 4;
    std::vector<uint8_t> faces(6 * kFace);
    // Every face gets its own value, 0 to 200 in steps of 40, so a face stored in the wrong place
    // shows in its texels.
    for (int face = 0; face < 6; ++face)
        std::fill(faces.begin() + face * kFace, faces.begin() + (face + 1) * kFace, static_cast<uint8_t>(face * 40));
    const TextureID texture = gfx.AllocTextureID();
    GLESCallCounter counter(gfx.GetApi());
    gfx.UploadTextureCube(texture, faces.data(), faces.size(), kFace, kEdge, 4, 3, 0, 0, 0);
    const TextureGLES* record = QueryTextureGLES(texture);
    ASSERT_NE(nullptr, record);
    // For a cube the record's depth holds the number of faces.
    EXPECT_EQ(6, record->depth);
    EXPECT_EQ(3, record->mipCount);
    // Six faces times three levels. The two calls are added up so that the count holds whichever
    // of them the device uploads with.
    EXPECT_EQ(18, counter.Count("glTexSubImage2D") + counter.Count("glTexImage2D"));
    // GL numbers the cube face targets consecutively from positive X, so adding 3 selects the
    // fourth face, filled with 3 * 40 = 120.
    const std::vector<uint8_t> face3 =
        ReadTextureStorageTexels(device, record->name, GL_TEXTURE_CUBE_MAP_POSITIVE_X + 3, kEdge, kEdge);
    EXPECT_EQ(120, face3[0]);
    EXPECT_EQ(120, face3.back());
    gfx.DeleteTexture(texture);
}

TEST(TextureStorageGLES, SubRectangleUploadsReadBack)
{
    for (int api : {2, 3})
    {
        GLESTestDevice device(api);
        VANTO_REQUIRE_GLES_DEVICE(device);
        GfxDeviceGLES& gfx = device.Device();
        // The zero background makes any texel written outside the rectangles visible.
        std::vector<uint8_t> zeros(8 * 8 * 4, 0);
        const TextureID texture = gfx.AllocTextureID();
        gfx.UploadTexture2D(texture, 2, zeros.data(), zeros.size(), 8, 8, 4, 1, 0, 0, 0);
        // The texture's own format goes up as it is.
        uint8_t rgba[3 * 2 * 4];
        // Bytes 1 to 24 are all different and none is zero, so each one names its place in the
        // source.
        for (int i = 0; i < 24; ++i)
            rgba[i] = static_cast<uint8_t>(i + 1);
        // Level 0, corner (2, 3), size 3×2: columns 2 to 4 of rows 3 and 4.
        gfx.UploadTextureSubData2D(texture, rgba, sizeof(rgba), 0, 2, 3, 3, 2, 4, 0, 0, 0);
        // ARGB32 source: converted to RGBA32.
        const uint8_t argb[4] = {200, 100, 110, 120};
        gfx.UploadTextureSubData2D(texture, argb, sizeof(argb), 0, 7, 7, 1, 1, 5, 0, 0, 0);
        const std::vector<uint8_t> texels =
            ReadTextureStorageTexels(device, QueryTextureGLES(texture)->name, GL_TEXTURE_2D, 8, 8);
        auto at = [&texels](int x, int y) { return &texels[static_cast<size_t>((y * 8 + x) * 4)]; };
        EXPECT_EQ(1, at(2, 3)[0]) << api;
        EXPECT_EQ(4, at(2, 3)[3]) << api;
        // Texel (4, 4) is the rectangle's last: source texel 1 * 3 + 2 = 5 starts at byte 20,
        // which holds 21. The two zero checks below look just right and just left of the
        // rectangle.
        EXPECT_EQ(21, at(4, 4)[0]) << api;
        EXPECT_EQ(24, at(4, 4)[3]) << api;
        EXPECT_EQ(0, at(5, 4)[0]) << api;
        EXPECT_EQ(0, at(1, 3)[3]) << api;
        // 200, 100, 110, 120 arrives as 100, 110, 120, 200, in the texture's very last texel.
        EXPECT_EQ(100, at(7, 7)[0]) << api;
        EXPECT_EQ(200, at(7, 7)[3]) << api;
        gfx.DeleteTexture(texture);
    }
}

TEST(TextureStorageGLES, DataShorterThanItsLevelsIsRefused)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    std::vector<uint8_t> data(16 * 16 * 4);
    const TextureID texture = gfx.AllocTextureID();
    LogCapture log;
    GLESCallCounter counter(gfx.GetApi());
    // Two levels of 16×16 RGBA need 1280 bytes; 1024 are given.
    gfx.UploadTexture2D(texture, 2, data.data(), data.size(), 16, 16, 4, 2, 0, 0, 0);
    EXPECT_EQ(0, counter.Count("glTexSubImage2D") + counter.Count("glTexImage2D"));
    EXPECT_TRUE(log.Contains("Texture upload data is smaller than the texture's levels; nothing uploaded"));
    // The same 1024 bytes are exactly enough for one level, so this upload goes through. The
    // counter keeps adding up, so the 1 must stay 1 through the refusals that follow.
    gfx.UploadTexture2D(texture, 2, data.data(), data.size(), 16, 16, 4, 1, 0, 0, 0);
    EXPECT_EQ(1, counter.Count("glTexSubImage2D") + counter.Count("glTexImage2D"));
    // A 2×2 RGBA rectangle needs 16 bytes; 15 are one short.
    gfx.UploadTextureSubData2D(texture, data.data(), 15, 0, 0, 0, 2, 2, 4, 0, 0, 0);
    EXPECT_EQ(1, counter.Count("glTexSubImage2D") + counter.Count("glTexImage2D"));
    // The slice size fits one face, but six faces would need 6 * 1024 bytes and only 1024 are
    // there.
    gfx.UploadTextureCube(texture, data.data(), data.size(), data.size(), 16, 4, 1, 0, 0, 0);
    EXPECT_EQ(1, counter.Count("glTexSubImage2D") + counter.Count("glTexImage2D"));
    gfx.DeleteTexture(texture);
}

TEST(TextureStorageGLES, AMipCountBeyondTheChainKeepsTheLevelsThatExist)
{
    for (int api : {2, 3})
    {
        GLESTestDevice device(api);
        VANTO_REQUIRE_GLES_DEVICE(device);
        GfxDeviceGLES& gfx = device.Device();
        // A 4×4 texture has three levels; six are claimed (and their bytes given).
        std::vector<uint8_t> data(4 * 4 * 4 + 2 * 2 * 4 + 4 * 4, 77);
        const TextureID texture = gfx.AllocTextureID();
        // The six claimed levels take 64 + 16 + 4 * 4 = 96 bytes, just what is given. The size
        // check therefore has no reason to refuse, and the level count has to be cut to 3.
        gfx.UploadTexture2D(texture, 2, data.data(), data.size(), 4, 4, 4, 6, 0, 0, 0);
        const TextureGLES* record = QueryTextureGLES(texture);
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(3, record->mipCount) << api;
        const std::vector<uint8_t> texels = ReadTextureStorageTexels(device, record->name, GL_TEXTURE_2D, 4, 4);
        EXPECT_EQ(std::vector<uint8_t>(4 * 4 * 4, 77), texels) << api;
        // Immutable storage with more levels than the size allows is a GL error, which would
        // surface here.
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), device.Context().Raw().glGetError()) << api;
        gfx.DeleteTexture(texture);
    }
}

TEST(TextureStorageGLES, UnsupportedCompressedUploadsWarnAndSendNoCompressedData)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    // With support for format 30 the blocks would go up as they are, and nothing below would
    // apply.
    ASSERT_FALSE(GetGraphicsCaps().supportsTextureFormat[30]);
    std::vector<uint8_t> blocks(512, 0x55);
    const TextureID texture = gfx.AllocTextureID();
    s_TextureStoragePrinted.clear();
    const ConsolePrintOverride saved = SetConsolePrintOverride(&TextureStoragePrintCapture);
    GLESCallCounter counter(gfx.GetApi());
    gfx.UploadTexture2D(texture, 2, blocks.data(), blocks.size(), 32, 32, 30, 1, 0, 0, 0);
    // Restored before the checks, because a failing ASSERT returns from the test and would leave
    // the capture installed for later ones.
    SetConsolePrintOverride(saved);
    // Comparing the whole text also proves that the warning is printed once only.
    EXPECT_EQ("WARNING: PVRTC texture format is not supported, decompressing texture\n", s_TextureStoragePrinted);
    EXPECT_EQ(0, counter.Count("glCompressedTexImage2D") + counter.Count("glCompressedTexSubImage2D"));
    // The level arrives as its CPU decode in RGBA32.
    const TextureGLES* record = QueryTextureGLES(texture);
    ASSERT_NE(nullptr, record);
    std::vector<uint8_t> decoded(32 * 32 * 4);
    // The expected texels come from the engine's own decoder, so this checks that the decoded
    // level reaches the texture, not that the decoder is right.
    ASSERT_TRUE(DecompressTextureLevel(30, kTexFormatRGBA32, 32, 32, blocks.data(), 32, 32, decoded.data()));
    EXPECT_EQ(decoded, ReadTextureStorageTexels(device, record->name, GL_TEXTURE_2D, 32, 32));
    gfx.DeleteTexture(texture);
}
