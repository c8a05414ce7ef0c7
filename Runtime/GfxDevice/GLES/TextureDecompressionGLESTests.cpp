/*
 * These tests upload compressed texture data through the GLES device, draw it into an RGBA8 target
 * and compare the pixels read back with those of the CPU decoder. UploadAndDraw is the shared
 * path: it overrides the capability flag of one format to choose between native sampling and the
 * CPU fallback, uploads, restores the flag and lets DrawTextureAsRGBA8 fetch the pixels. Block
 * data comes from seeded generators, so a failure repeats with the same bytes. An empty pixel
 * vector stands for a failed draw or readback, so tests must rule it out before comparing two
 * drawn results.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "Runtime/Core/Image/ASTCTestBlocks.h"
#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureDecompression.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GLES/BlitProgramGLES.h"
#include "Runtime/GfxDevice/GLES/FrameBufferGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/TextureGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
// Draws a texture with nearest sampling into an RGBA8 target of its size and reads it back (bottom row
// first, as the texture's rows).
std::vector<uint8_t> DrawTextureAsRGBA8(GfxDeviceGLES& gfx, TextureID texture, int width, int height)
{
    ApiGLES& api = gfx.GetApi();
    BlitProgramGLES blit;
    if (!CreateBlitProgram(api, gfx, blit, kBlitOutputPassAlpha, false))
        return {};
    // Nearest filtering at a one-to-one size carries each texel to one pixel unchanged, which the
    // exact comparisons below depend on.
    gfx.SetTextureParams(texture, 2, 0, 1, 0, false, false, 0.0f, 1);
    RenderSurfaceBase* target = gfx.CreateRenderColorSurface(gfx.AllocTextureID(), width, height, 1, 1, 2, 0, 0);
    RenderTargetSetup setup;
    InitRenderPassSetupGLES(setup, target, nullptr);
    setup.flags = kRenderTargetApplyNow;
    gfx.SetRenderTargets(setup);
    gfx.SetBlendState(blit.blendState);
    gfx.SetDepthState(blit.depthState);
    gfx.SetRasterState(blit.rasterState);
    gfx.SetStencilState(blit.stencilState, 0);
    const GLESEntryPoints& gl = api.gl;
    api.UseProgram(blit.program, false);
    gl.glUniform1i(blit.texLocation, 0);
    // Offset 0 and scale 1 on both axes map the target onto the whole texture.
    const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    gl.glUniform4fv(blit.uvOffsetAndScaleLocation, 1, uv);
    api.ActiveTextureAndBind(0, QueryTextureGLES(texture)->name, 2);
    api.VertexAttribPointer(0, blit.vertexBuffer, 0, 4, 0, 16, 0);
    api.BindIndexBuffer(blit.indexBuffer);
    // Three indices make a single triangle, so that triangle has to cover the whole target by
    // itself.
    gl.glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, nullptr);
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4));
    ImageReference image(width, height, width * 4, kTexFormatRGBA32, pixels.data());
    const bool read = gfx.ReadbackImage(image, 0, 0, width, height, 0, 0);
    // The readback has to come before this, since it reads the target being destroyed. The sampled
    // texture stays alive; UploadAndDraw deletes it.
    gfx.DestroyRenderSurface(target);
    ReleaseBlitProgram(api, blit);
    return read ? pixels : std::vector<uint8_t>{};
}

// Uploads one level in `format`, natively or through the CPU fallback, and draws it.
std::vector<uint8_t> UploadAndDraw(GfxDeviceGLES& gfx, int format, const std::vector<uint8_t>& blocks, int width,
                                   int height, bool cpuFallback)
{
    // This is the process-wide capability record, not a copy, so the override below reaches
    // GetUploadFormat and the decompression check inside the upload. Passing false for cpuFallback
    // marks the format as supported whatever the driver said, so callers check native support
    // first.
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool supported = caps.supportsTextureFormat[format];
    caps.supportsTextureFormat[format] = !cpuFallback;
    const TextureID texture = gfx.AllocTextureID();
    gfx.UploadTexture2D(texture, 2, blocks.data(), blocks.size(), width, height, format, 1, 0, 0, 0);
    // The choice between native and fallback is made during the upload, so the flag can go back at
    // once. Left changed, it would make later support checks in this process answer wrongly.
    caps.supportsTextureFormat[format] = supported;
    std::vector<uint8_t> pixels = DrawTextureAsRGBA8(gfx, texture, width, height);
    gfx.DeleteTexture(texture);
    return pixels;
}

std::vector<uint8_t> RandomBlocks(size_t bytes, uint32_t seed)
{
    // The standard fixes the output sequence of mt19937, so a seed gives the same blocks on every
    // platform.
    std::mt19937 random(seed);
    std::vector<uint8_t> blocks(bytes);
    for (uint8_t& b : blocks)
        b = static_cast<uint8_t>(random());
    return blocks;
}

std::vector<uint8_t> DecodeOnCPU(int format, const std::vector<uint8_t>& blocks, int width, int height)
{
    // The non-zero fill makes pixels that the decoder fails to write show up as differences
    // instead of passing for black.
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 0xCD);
    EXPECT_TRUE(
        DecompressTextureLevel(format, kTexFormatRGBA32, width, height, blocks.data(), width, height, pixels.data()));
    return pixels;
}
} // namespace

// Mesa decodes ETC2 and EAC itself: random blocks (every mode occurs) drawn from a native upload equal
// our decode exactly, through the device's CPU fallback and directly.
TEST(TextureDecompressionGLES, ETCDecodesAsMesaDoes)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    const int formats[] = {kTexFormatETC_RGB4, kTexFormatETC2_RGB, kTexFormatETC2_RGBA1, kTexFormatETC2_RGBA8};
    // 16x16 is whole blocks, 6x6 has partial blocks on both axes, and 12x4 is not square, which
    // exposes swapped width and height.
    const int sizes[][2] = {{16, 16}, {6, 6}, {12, 4}};
    for (int format : formats)
    {
        // GTEST_SKIP returns from the whole test, so the first format without native support also
        // ends the formats after it.
        if (!GetGraphicsCaps().supportsTextureFormat[format])
            GTEST_SKIP() << "this context cannot sample format " << format << " natively";
        for (const auto& size : sizes)
        {
            // Whole blocks: a level that is not a multiple of 4 holds more than its padded pixel count.
            const size_t blockBytes = format == kTexFormatETC2_RGBA8 ? 16 : 8;
            // A 6x6 level rounds up to 2 by 2 blocks: 32 bytes at 8 bytes per block, 64 at 16.
            const std::vector<uint8_t> blocks =
                RandomBlocks(static_cast<size_t>((size[0] + 3) / 4 * ((size[1] + 3) / 4)) * blockBytes,
                             static_cast<uint32_t>(format));
            const std::vector<uint8_t> mesa = UploadAndDraw(gfx, format, blocks, size[0], size[1], false);
            const std::vector<uint8_t> ours = UploadAndDraw(gfx, format, blocks, size[0], size[1], true);
            // Two failed draws would both be empty and compare equal, so this has to stop the test
            // first.
            ASSERT_FALSE(mesa.empty());
            EXPECT_EQ(mesa, ours) << "format " << format << " " << size[0] << "x" << size[1];
            EXPECT_EQ(mesa, DecodeOnCPU(format, blocks, size[0], size[1]))
                << "format " << format << " " << size[0] << "x" << size[1];
        }
    }
}

// ASTC: Mesa's decoder and the reference library agree within 1 per channel on random blocks.
TEST(TextureDecompressionGLES, ASTCDecodesWithinOneOfMesa)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    for (int format = kTexFormatASTC_RGB_4x4; format <= kTexFormatASTC_RGBA_12x12; ++format)
    {
        if (!GetGraphicsCaps().supportsTextureFormat[format])
            GTEST_SKIP() << "this context cannot sample ASTC natively";
        // Neither 13 nor 7 is a multiple of any ASTC block edge, so every footprint is cut off at
        // both the right and the last row of blocks.
        const int width = 13, height = 7;
        // Random bytes (mostly error blocks) and real blocks from the reference library.
        for (const bool real : {false, true})
        {
            const std::vector<uint8_t> blocks =
                real ? CompressASTCTestBlocks(GetASTCBlockEdge(format), width, height, static_cast<uint32_t>(format))
                     : RandomBlocks(static_cast<size_t>(CalculateImageSize(width, height, format)),
                                    static_cast<uint32_t>(format));
            ASSERT_FALSE(blocks.empty()) << "format " << format;
            const std::vector<uint8_t> mesa = UploadAndDraw(gfx, format, blocks, width, height, false);
            const std::vector<uint8_t> ours = UploadAndDraw(gfx, format, blocks, width, height, true);
            // The loop that measures the worst difference indexes both vectors by the size of one,
            // so unequal sizes must stop here.
            ASSERT_EQ(mesa.size(), ours.size());
            // Both sides use the same decoder, so no tolerance applies: a difference here comes
            // from the upload or the draw, not from decoding.
            ASSERT_EQ(ours, DecodeOnCPU(format, blocks, width, height)) << "format " << format;
            // The texture was sampled, not left incomplete (which reads as opaque black).
            size_t coloured = 0;
            // Alpha is left out because opaque black has a non-zero alpha and would count as
            // coloured.
            for (size_t i = 0; i < mesa.size(); i += 4)
                coloured += (mesa[i] | mesa[i + 1] | mesa[i + 2]) != 0 ? 1 : 0;
            EXPECT_GT(coloured, 0u) << "format " << format;
            int worst = 0;
            for (size_t i = 0; i < mesa.size(); ++i)
                worst = std::max(worst, std::abs(int(mesa[i]) - int(ours[i])));
            EXPECT_LE(worst, 1) << "format " << format << (real ? " real blocks" : " random blocks");
        }
    }
}

// Mesa has no PVRTC: the device decodes it on the CPU, and the drawn texture equals that decode.
TEST(TextureDecompressionGLES, PVRTCSamplesAsItsCPUDecode)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    for (int format = kTexFormatPVRTC_RGB2; format <= kTexFormatPVRTC_RGBA4; ++format)
    {
        ASSERT_FALSE(GetGraphicsCaps().supportsTextureFormat[format]) << "Mesa samples PVRTC natively";
        // Size 4 lies below the smallest PVRTC level, which GetTextureLevelSizeGLES pads to 32
        // bytes at both bit rates. Size 32 needs no padding.
        for (const int size : {32, 4})
        {
            const std::vector<uint8_t> blocks = RandomBlocks(
                static_cast<size_t>(CalculateImageSize(size, size, format)), static_cast<uint32_t>(format + size));
            const std::vector<uint8_t> drawn = UploadAndDraw(gfx, format, blocks, size, size, true);
            ASSERT_FALSE(drawn.empty());
            EXPECT_EQ(drawn, DecodeOnCPU(format, blocks, size, size)) << "format " << format << " size " << size;
        }
    }
}

// A format without a decoder uploads transparent black, never what the scratch buffer held.
TEST(TextureDecompressionGLES, UndecodableFormatsUploadTransparentBlack)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    for (int format : {kTexFormatDXT5, kTexFormatATC_RGBA8})
    {
        // An 8x8 level is four blocks of 16 bytes, 64 in all. The non-zero bytes would show if
        // source data reached the texture.
        const std::vector<uint8_t> blocks(16 * 4, 0x77);
        const std::vector<uint8_t> pixels = UploadAndDraw(gfx, format, blocks, 8, 8, true);
        // The expected vector holds 256 zeros, so an empty result from a failed draw fails too.
        EXPECT_EQ(pixels, std::vector<uint8_t>(8 * 8 * 4, 0)) << "format " << format;
    }
}
