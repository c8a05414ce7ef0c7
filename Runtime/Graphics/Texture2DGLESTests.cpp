/*
 * Draws small textures with known texels through the GLES blit program, reads the pixels back and
 * compares them with the bytes of the CPU image, so that upload, sampling state and readback are
 * checked together. Most tests follow one path: create a device, create the blit program, fill an
 * image, set its filter, apply it, blit, read back. Others count or log the GL calls made through
 * the device's API object, or query the raw context, to check bindings, filters and upload sizes.
 * The device has to outlive the surfaces and textures made on it, and a render target has to be
 * current before the blit that fills it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/BlitProgramGLES.h"
#include "Runtime/GfxDevice/GLES/FrameBufferGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/TextureGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Testing/GLES/GLESCallCounter.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Testing/LogCapture.h"
#include "Testing/ScopedCommandLine.h"

namespace
{
// The parameter goes straight to GLESTestDevice; the suite is instantiated with 2 and 3, so each
// TEST_P runs once for either value. The plain TEST cases pick a fixed value because they depend
// on particular capabilities.
class Texture2DGLESTest : public testing::TestWithParam<int>
{
};

// A readable RGBA32 texture whose texel (x, y) is (30x + 7, 40y + 11, 255 - 20(x + y), 255).
Texture2D* MakeRampTexture(int width, int height, int flags = 0)
{
    // The caller owns the returned texture and releases it with DestroyAndFreeObject.
    auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
    // EXPECT is used because the ASSERT macros return without a value, which a function returning
    // a pointer cannot do.
    EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, flags));
    // Only the CPU image is filled here. A caller that wants to draw the texture sets its filter
    // and calls Apply afterwards.
    uint8_t* bytes = texture->GetImage()->GetBytes();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t* texel = bytes + (y * width + x) * 4;
            // The casts keep the low eight bits, so the ramp is free of wrapping only for small
            // images: red fits up to x = 8 (247) and green up to y = 6 (251). In a 4 x 4 texture,
            // texel (3, 3) is (97, 131, 135, 255). The larger textures made here are not compared
            // with the formula.
            texel[0] = static_cast<uint8_t>(30 * x + 7);
            texel[1] = static_cast<uint8_t>(40 * y + 11);
            texel[2] = static_cast<uint8_t>(255 - 20 * (x + y));
            texel[3] = 255;
        }
    return texture;
}

// A colour target of the given size, current, and a view of its pixels after ReadbackAll.
struct TargetReadback
{
    // Constructing the object redirects drawing: the new surface is current when the constructor
    // ends, so blits that follow land in it. Build it before the blit it is meant to capture.
    TargetReadback(GfxDeviceGLES& gfx, int size) : gfx(gfx), size(size), pixels(static_cast<size_t>(size * size * 4))
    {
        surface = gfx.CreateRenderColorSurface(gfx.AllocTextureID(), size, size, 1, 1, 2, 0, 0);
        RenderTargetSetup setup;
        InitRenderPassSetupGLES(setup, surface, nullptr);
        setup.flags = kRenderTargetApplyNow;
        gfx.SetRenderTargets(setup);
    }
    // The surface is destroyed through the stored reference, so the device must still exist. The
    // tests get this by declaring the device first, as locals are destroyed in reverse order.
    ~TargetReadback() { gfx.DestroyRenderSurface(surface); }
    bool ReadbackAll()
    {
        // The image reference describes the memory of the pixels vector, with rows of size * 4
        // bytes and no padding, so the readback fills the vector that Pixel looks into.
        ImageReference image(size, size, size * 4, kTexFormatRGBA32, pixels.data());
        return gfx.ReadbackImage(image, 0, 0, size, size, 0, 0);
    }
    // Rows are tightly packed: with size 8, Pixel(3, 2) starts at byte (2 * 8 + 3) * 4 = 76. The
    // contents are zero until ReadbackAll has succeeded.
    const uint8_t* Pixel(int x, int y) const { return &pixels[static_cast<size_t>((y * size + x) * 4)]; }

    GfxDeviceGLES& gfx;
    int size;
    std::vector<uint8_t> pixels;
    RenderSurfaceBase* surface = nullptr;
};
} // namespace

TEST_P(Texture2DGLESTest, CheckersLandTexelExactWithNearestSampling)
{
    // Needed before Texture2D objects are created. The slot test below leaves it out because it
    // works with texture IDs alone.
    EnsureAllTypesInitialized();
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ApiGLES& api = gfx.GetApi();
    BlitProgramGLES& blit = gfx.GetFrameBuffer().Blitter();
    ASSERT_TRUE(CreateBlitProgram(api, gfx, blit, kBlitOutputOpaque, false));
    // Both texture sizes divide 64 evenly, giving cells of 32 and 16 pixels, so no cell border
    // falls inside a pixel.
    constexpr int kTarget = 64;
    RenderSurfaceBase* target = gfx.CreateRenderColorSurface(gfx.AllocTextureID(), kTarget, kTarget, 1, 1, 2, 0, 0);
    RenderTargetSetup setup;
    InitRenderPassSetupGLES(setup, target, nullptr);
    setup.flags = kRenderTargetApplyNow;
    gfx.SetRenderTargets(setup);
    std::vector<uint8_t> pixels(kTarget * kTarget * 4);
    // A view of the vector above, reused for both sizes; each readback overwrites the pixels of
    // the previous one.
    ImageReference image(kTarget, kTarget, kTarget * 4, kTexFormatRGBA32, pixels.data());

    for (int size : {2, 4})
    {
        SCOPED_TRACE(size);
        auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
        ASSERT_TRUE(texture->InitTexture(size, size, kTexFormatRGBA32));
        // Nearest filtering makes the byte-for-byte comparison possible; with linear filtering,
        // pixels near a cell border would mix neighbouring texels.
        texture->SetFilterMode(0);
        uint8_t* bytes = texture->GetImage()->GetBytes();
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                uint8_t* texel = bytes + (y * size + x) * 4;
                // Red encodes the column and green the row, with different offsets, so a swap of
                // the axes shows up as well as a shift. The largest values, 130 and 140 at index
                // 3, fit a byte.
                texel[0] = static_cast<uint8_t>(40 * x + 10);
                texel[1] = static_cast<uint8_t>(40 * y + 20);
                texel[2] = (x + y) % 2 == 0 ? 255 : 0;
                texel[3] = 255;
            }
        texture->Apply(false, false);

        const int cell = kTarget / size;
        BlitTexture(api, gfx, blit, texture->GetTextureID());
        ASSERT_TRUE(gfx.ReadbackImage(image, 0, 0, kTarget, kTarget, 0, 0));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                // Three pixels are checked in each cell: both ends of its first row and the middle
                // of its last. For size 4, texel (1, 2) has a 16-pixel cell and is checked at (16,
                // 32), (31, 32) and (24, 47).
                const uint8_t* texel = bytes + (y * size + x) * 4;
                // The cell's corners and centre all show its texel.
                for (const auto& [px, py] : {std::pair{x * cell, y * cell}, std::pair{x * cell + cell - 1, y * cell},
                                             std::pair{x * cell + cell / 2, y * cell + cell - 1}})
                {
                    const uint8_t* pixel = image.GetRowPtr(py) + px * 4;
                    EXPECT_EQ(0, std::memcmp(pixel, texel, 4)) << x << "," << y << " at " << px << "," << py;
                }
            }
        DestroyAndFreeObject(texture);
    }
    gfx.DestroyRenderSurface(target);
}

// Works below Texture2D, on bare texture IDs, and checks three things in turn: which parameter
// calls reach GL, which minification filter results, and whether the record of bound names stays
// right when a texture is deleted.
TEST_P(Texture2DGLESTest, TextureSlotsOnTheDevice)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ApiGLES& api = gfx.GetApi();
    // Sixteen bytes are one 2 x 2 RGBA32 image. The contents do not matter, as nothing in this
    // test is drawn.
    const uint8_t texels[16] = {};

    // Dimensions outside 2D..cube arrays change nothing.
    const TextureID unknown = gfx.AllocTextureID();
    {
        GLESCallCounter counter(api);
        gfx.SetTextureParams(unknown, 7, 1, 0, 0, false, false, 0.0f, 1);
        gfx.SetTextureParams(unknown, 1, 1, 0, 0, false, false, 0.0f, 1);
        EXPECT_EQ(counter.Total(), 0);
    }
    // Allocating an ID creates no GL texture, and the ignored parameter calls must not have
    // created one either.
    EXPECT_EQ(QueryTextureGLES(unknown), nullptr);

    // Trilinear without mip maps minifies bilinearly (no invalid enum left behind).
    const TextureID plain = gfx.AllocTextureID();
    gfx.UploadTexture2D(plain, 2, texels, sizeof texels, 2, 2, kTexFormatRGBA32, 1, 0, 0, 0);
    {
        GLESCallCounter counter(api);
        gfx.SetTextureParams(plain, 2, 2, 0, 0, false, false, 0.0f, 1);
        // The streamed message is evaluated only when the expectation fails, so Errors()[0] is
        // read only if there is at least one error.
        EXPECT_TRUE(counter.Errors().empty()) << counter.Errors()[0];
    }
    GLint filter = 0;
    // The query reports on whatever is bound to the active unit, so it relies on SetTextureParams
    // having left this texture bound there.
    device.Context().Raw().glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
    // The same call with the mip map argument true must now choose the mip-mapped filter. Only the
    // state is inspected, so it does not matter that one level was uploaded.
    gfx.SetTextureParams(plain, 2, 2, 0, 0, true, false, 0.0f, 1);
    device.Context().Raw().glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR_MIPMAP_LINEAR);

    // Bound on units 0 and 3, deleted: a new texture with the recycled GL name still binds on both.
    const TextureID first = gfx.AllocTextureID();
    gfx.UploadTexture2D(first, 2, texels, sizeof texels, 2, 2, kTexFormatRGBA32, 1, 0, 0, 0);
    // The GL name has to be taken now, because the lookup returns null once the texture is
    // deleted.
    const GLuint name = QueryTextureGLES(first)->name;
    const GfxTextureBinding bindFirst[2] = {{0, 0, first}, {3, 3, first}};
    gfx.SetTextures(0, 2, bindFirst);
    {
        // The same names again: only the unit switches cost calls; one unit twice costs none.
        GLESCallCounter counter(api);
        gfx.SetTextures(0, 2, bindFirst);
        EXPECT_EQ(counter.Count("glBindTexture"), 0);
        counter.Reset();
        // Unit 3 was the last one set, so it is already active and already holds this name. That
        // leaves neither a unit switch nor a bind to issue.
        gfx.SetTextures(0, 1, &bindFirst[1]);
        EXPECT_EQ(counter.Total(), 0);
    }
    gfx.DeleteTexture(first);
    EXPECT_EQ(QueryTextureGLES(first), nullptr);
    // The driver may not hand the name out again soon: the new texture takes it as a native one.
    const TextureID second = gfx.AllocTextureID();
    // Deleting a texture makes GL unbind it from the units of the current context. If the device
    // still believed the old name was bound on units 0 and 3, it would skip the binds for this
    // texture and the queries below would return 0.
    gfx.RegisterNativeTexture(second, reinterpret_cast<void*>(static_cast<uintptr_t>(name)), 2);
    const GfxTextureBinding bindSecond[2] = {{0, 0, second}, {3, 3, second}};
    gfx.SetTextures(0, 2, bindSecond);
    for (int unit : {0, 3})
    {
        // GL_TEXTURE_BINDING_2D is reported for the active unit only, hence the switch before each
        // query.
        device.Context().Raw().glActiveTexture(GL_TEXTURE0 + unit);
        GLint bound = 0;
        device.Context().Raw().glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), name) << "unit " << unit;
    }
    gfx.UnregisterNativeTexture(second);
    gfx.DeleteTexture(plain);
}

TEST_P(Texture2DGLESTest, BilinearSamplingGivesTheTexelAtItsCentreAndTheBlendBetween)
{
    EnsureAllTypesInitialized();
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    BlitProgramGLES& blit = gfx.GetFrameBuffer().Blitter();
    ASSERT_TRUE(CreateBlitProgram(gfx.GetApi(), gfx, blit, kBlitOutputOpaque, false));
    Texture2D* texture = MakeRampTexture(4, 4);
    texture->SetFilterMode(1);
    // Clamping makes samples beyond the outer texel centres repeat the edge texel, which is what
    // the clamped indices in axis expect. Repeating would blend in the opposite edge.
    texture->SetWrapMode(1);
    texture->Apply(false, false);
    const uint8_t* texels = texture->GetImage()->GetBytes();
    // Widened to int so that the weighted sums below work on plain channel values from 0 to 255.
    auto texel = [&](int x, int y, int c) { return static_cast<int>(texels[(y * 4 + x) * 4 + c]); };
    {
        // One pixel per texel: every pixel centre is a texel centre.
        TargetReadback target(gfx, 4);
        BlitTexture(gfx.GetApi(), gfx, blit, texture->GetTextureID());
        ASSERT_TRUE(target.ReadbackAll());
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(0, std::memcmp(target.Pixel(x, y), texels + (y * 4 + x) * 4, 4)) << x << "," << y;
    }
    {
        // Two pixels per texel: pixel 2i + 1 samples a quarter of the way from texel i to texel i + 1 (clamped).
        TargetReadback target(gfx, 8);
        BlitTexture(gfx.GetApi(), gfx, blit, texture->GetTextureID());
        ASSERT_TRUE(target.ReadbackAll());
        auto axis = [](int pixel, int& first, int& second, float& weight)
        {
            // Maps a pixel centre to texel units in which texel i has its centre at i. Pixel 3
            // gives 3.5 / 2 - 0.5 = 1.25, so it blends texels 1 and 2 with weight 0.25 on the
            // second.
            const float u = (static_cast<float>(pixel) + 0.5f) / 2.0f - 0.5f;
            first = std::clamp(static_cast<int>(std::floor(u)), 0, 3);
            second = std::clamp(static_cast<int>(std::floor(u)) + 1, 0, 3);
            // The weight comes from the unclamped position. At the edges this is harmless: pixel 0
            // gives u = -0.25 and weight 0.75, but both indices clamp to 0, so the blend is texel
            // 0 whatever the weight.
            weight = u - std::floor(u);
        };
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                int x0, x1, y0, y1;
                float wx, wy;
                axis(x, x0, x1, wx);
                axis(y, y0, y1, wy);
                // Alpha is 255 in the whole ramp, so blending it would prove nothing.
                for (int c = 0; c < 3; ++c)
                {
                    // For red at pixel (3, 0), texels 1 and 2 hold 37 and 67, so the expected
                    // value is 37 * 0.75 + 67 * 0.25 = 44.5.
                    const float top = texel(x0, y0, c) * (1 - wx) + texel(x1, y0, c) * wx;
                    const float bottom = texel(x0, y1, c) * (1 - wx) + texel(x1, y1, c) * wx;
                    const float expected = top * (1 - wy) + bottom * wy;
                    // One step of tolerance covers rounding to a byte and the limited precision of
                    // the filter weights in the hardware.
                    EXPECT_NEAR(target.Pixel(x, y)[c], expected, 1.0f) << x << "," << y << " channel " << c;
                }
            }
    }
    DestroyAndFreeObject(texture);
}

// Without non-power-of-two support for mip-mapped textures, a 6 x 5 texture samples through its padded copy:
// the texels unscaled in the corner of an 8 x 8 image, the last column and row repeated.
TEST(Texture2DGLES, RestrictedNonPowerOfTwoSamplesThePaddedCopy)
{
    EnsureAllTypesInitialized();
    // Has to come before the device, so that the switch is in force when the device is created.
    ScopedCommandLine clamped({"-force-clamped"});
    GLESTestDevice device(2);
    VANTO_REQUIRE_GLES_DEVICE(device);
    // A precondition: with a different level of support the padded copy is not what this test can
    // expect.
    ASSERT_EQ(GetGraphicsCaps().npotSupport, 1);
    GfxDeviceGLES& gfx = device.Device();
    BlitProgramGLES& blit = gfx.GetFrameBuffer().Blitter();
    ASSERT_TRUE(CreateBlitProgram(gfx.GetApi(), gfx, blit, kBlitOutputOpaque, false));
    Texture2D* texture = MakeRampTexture(6, 5, Texture2D::kMipMaps);
    texture->SetFilterMode(0);
    texture->Apply(false, false);
    ASSERT_TRUE(texture->HasPaddedCopy());
    // The padded copy stands in under the ordinary getter, so drawing code that asks for the
    // texture ID samples it without knowing about the padding.
    EXPECT_EQ(texture->GetTextureID(), texture->GetPaddedCopyTextureID());
    EXPECT_EQ(texture->GetGPUWidth(), 8);
    EXPECT_EQ(texture->GetGPUHeight(), 8);
    // The target matches the padded size, so one pixel shows one texel of the copy, padding
    // included.
    TargetReadback target(gfx, 8);
    BlitTexture(gfx.GetApi(), gfx, blit, texture->GetTextureID());
    ASSERT_TRUE(target.ReadbackAll());
    const uint8_t* texels = texture->GetImage()->GetBytes();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            // The CPU image keeps its 6 x 5 layout, so rows are 6 texels apart. Pixel (7, 6) lies
            // in the padding and must equal texel (5, 4), at byte (4 * 6 + 5) * 4 = 116.
            const uint8_t* expected = texels + (std::min(y, 4) * 6 + std::min(x, 5)) * 4;
            EXPECT_EQ(0, std::memcmp(target.Pixel(x, y), expected, 4)) << x << "," << y;
        }
    DestroyAndFreeObject(texture);
}

// ReadPixels reads what the back buffer holds: a clear, then a texture drawn into its corner.
TEST_P(Texture2DGLESTest, ReadPixelsFromTheBackBufferGivesWhatWasClearedAndDrawn)
{
    EnsureAllTypesInitialized();
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    BlitProgramGLES& blit = gfx.GetFrameBuffer().Blitter();
    ASSERT_TRUE(CreateBlitProgram(gfx.GetApi(), gfx, blit, kBlitOutputOpaque, false));
    Texture2D* source = MakeRampTexture(4, 4);
    source->SetFilterMode(0);
    source->Apply(false, false);

    gfx.BeginFrame();
    // Dividing whole byte values by 255 lets the clear be compared exactly after it is stored in
    // eight bits per channel.
    const ColorRGBAf clear(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1.0f);
    gfx.Clear(7, &clear, 1.0f, 0);
    // A 4 x 4 source over an 8 x 8 rectangle turns each texel into a block of 2 x 2 pixels;
    // nearest filtering keeps the blocks flat.
    BlitTextureRect(gfx.GetApi(), gfx, blit, 4, 4, source->GetTextureID(), 0, 0, 4, 4, RectInt{0, 0, 8, 8});
    // The destination starts with the ramp, not with the clear colour. No ramp texel has red 10,
    // so cleared pixels that ReadPixels failed to write would be noticed.
    Texture2D* read = MakeRampTexture(16, 16);
    LogCapture log;
    // Reads inside the frame, after the drawing and before EndFrame, while the back buffer still
    // holds this frame's pixels.
    read->ReadPixels(0, 0, 0, 16, 16, 0, 0, 0);
    EXPECT_EQ(log.Count(), 0u);
    gfx.EndFrame();
    const uint8_t* pixels = read->GetImage()->GetBytes();
    const uint8_t* texels = source->GetImage()->GetBytes();
    const uint8_t cleared[4] = {10, 20, 30, 255};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // Inside the corner, halving the coordinates undoes the enlargement: pixel (5, 2)
            // shows texel (2, 1), at byte (1 * 4 + 2) * 4 = 24. Outside it the clear colour must
            // be untouched.
            const uint8_t* expected = x < 8 && y < 8 ? texels + ((y / 2) * 4 + x / 2) * 4 : cleared;
            EXPECT_EQ(0, std::memcmp(pixels + (y * 16 + x) * 4, expected, 4)) << x << "," << y;
        }
    DestroyAndFreeObject(source);
    DestroyAndFreeObject(read);
}

// An sRGB texture sampled in linear rendering gives linear values: stored 128 reads as about 55.
TEST(Texture2DGLES, SRGBTexturesDecodeWhenSampledAndReadStoredValuesOtherwise)
{
    EnsureAllTypesInitialized();
    GLESTestDevice device(3);
    VANTO_REQUIRE_GLES_DEVICE(device);
    // The test switches decoding on and off for a texture that is already uploaded, which needs
    // this capability.
    ASSERT_TRUE(GetGraphicsCaps().glesHasTextureSRGBDecode);
    GfxDeviceGLES& gfx = device.Device();
    BlitProgramGLES& blit = gfx.GetFrameBuffer().Blitter();
    ASSERT_TRUE(CreateBlitProgram(gfx.GetApi(), gfx, blit, kBlitOutputOpaque, false));
    const uint8_t texels[16] = {128, 128, 128, 255, 128, 128, 128, 255, 128, 128, 128, 255, 128, 128, 128, 255};
    const TextureID texture = gfx.AllocTextureID();
    // The final argument is 1 here and 0 in the other uploads: the texture is stored as sRGB, and
    // the parameters set in the loop decide whether sampling decodes it.
    gfx.UploadTexture2D(texture, 2, texels, sizeof texels, 2, 2, kTexFormatRGBA32, 1, 0, 0, 1);
    // 128 / 255 is about 0.502; the sRGB curve gives ((0.502 + 0.055) / 1.055) ^ 2.4, about 0.216,
    // which is 55 of 255. Without decoding the stored 128 comes back.
    for (const auto& [sRGB, expected] : {std::pair{true, 55}, std::pair{false, 128}})
    {
        SCOPED_TRACE(sRGB);
        gfx.SetTextureParams(texture, 2, 0, 1, 0, false, sRGB, 0.0f, 1);
        TargetReadback target(gfx, 2);
        BlitTexture(gfx.GetApi(), gfx, blit, texture);
        ASSERT_TRUE(target.ReadbackAll());
        EXPECT_NEAR(target.Pixel(0, 0)[0], expected, 2);
        // Alpha is linear in sRGB formats, so it must stay the same in both passes.
        EXPECT_EQ(target.Pixel(0, 0)[3], 255);
    }
    gfx.DeleteTexture(texture);
}

// A lost context takes every GL texture with it; the reload uploads each texture's pixels again under a new
// name and never deletes under a dead one, which may already name an object of the new context.
TEST_P(Texture2DGLESTest, AfterAContextLossTexturesDrawTheSamePixelsAgain)
{
    EnsureAllTypesInitialized();
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ApiGLES& api = gfx.GetApi();
    // Calls through these entry points go around the ApiGLES object, which lets the test change GL
    // state without the device taking part.
    const GLESEntryPoints& raw = device.Context().Raw();
    Texture2D* textures[2] = {MakeRampTexture(4, 4), MakeRampTexture(2, 2)};
    for (Texture2D* texture : textures)
    {
        texture->SetFilterMode(0);
        texture->Apply(false, false);
    }
    // Creates the blit program on each call, so the same lambda works before and after the reload.
    // It returns a copy of the pixels, since the target is gone when it ends.
    const auto draw = [&](Texture2D* texture)
    {
        BlitProgramGLES& blit = gfx.GetFrameBuffer().Blitter();
        EXPECT_TRUE(CreateBlitProgram(api, gfx, blit, kBlitOutputOpaque, false));
        TargetReadback target(gfx, 8);
        BlitTexture(api, gfx, blit, texture->GetTextureID());
        EXPECT_TRUE(target.ReadbackAll());
        return target.pixels;
    };
    const std::vector<uint8_t> before[2] = {draw(textures[0]), draw(textures[1])};
    // Without this, a reload that exchanged the two textures could go unnoticed.
    ASSERT_NE(before[0], before[1]);

    GLuint dead[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        // Imitates the loss: the GL objects disappear while the device's records still carry their
        // names. The names are saved first because the reload replaces them.
        dead[i] = QueryTextureGLES(textures[i]->GetTextureID())->name;
        raw.glDeleteTextures(1, &dead[i]);
    }
    // The new context has already made a texture of its own under the second texture's dead name.
    const uint8_t survivor[4] = {200, 100, 50, 255};
    // Binding an unused name creates a new texture object under it, so dead[1] now belongs to
    // something the device did not make.
    raw.glBindTexture(GL_TEXTURE_2D, dead[1]);
    raw.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    raw.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // A single texel, so whichever pixel is sampled later shows exactly the survivor's colour.
    raw.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, survivor);
    raw.glBindTexture(GL_TEXTURE_2D, 0);
    {
        LogCapture log;
        gfx.ReloadResources();
        // The reload is expected to log this message exactly once; the capture also limits the
        // check to messages from the reload.
        EXPECT_EQ(log.CountOf("Cannot reload shaders on this platform"), 1u);
    }
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(draw(textures[i]), before[i]) << "texture " << i;
    const TextureID adopted = gfx.AllocTextureID();
    // Wraps the survivor in a texture ID so it can be drawn. Had the reload deleted dead[1], or
    // uploaded into it, the pixel compared below would no longer be the survivor's.
    gfx.RegisterNativeTexture(adopted, reinterpret_cast<void*>(static_cast<uintptr_t>(dead[1])), 2);
    {
        // No program is created here; the draws just above have already done so on the reloaded
        // device.
        BlitProgramGLES& blit = gfx.GetFrameBuffer().Blitter();
        TargetReadback target(gfx, 2);
        BlitTexture(api, gfx, blit, adopted);
        ASSERT_TRUE(target.ReadbackAll());
        EXPECT_EQ(0, std::memcmp(target.Pixel(1, 1), survivor, 4));
    }
    gfx.UnregisterNativeTexture(adopted);
    gfx.FreeTextureID(adopted);
    // The test made this object with raw calls, so it deletes it the same way, after the device
    // has let go of the name.
    raw.glDeleteTextures(1, &dead[1]);
    for (Texture2D* texture : textures)
        DestroyAndFreeObject(texture);
}

INSTANTIATE_TEST_SUITE_P(Api, Texture2DGLESTest, testing::Values(2, 3));

// What a logged upload shows: the width of the level-0 image and the anisotropy set last ("" when none).
struct Texture2DUploadSeen
{
    int topWidth = 0;
    std::string anisotropy;
};

// Scans the logged calls in order, so a later match replaces an earlier one. With no matching call
// the width stays 0, which makes a missing upload fail the comparison.
Texture2DUploadSeen ReadTexture2DUpload(const std::vector<std::string>& log)
{
    Texture2DUploadSeen seen;
    // Returns the argument with the given zero-based index as text. In "glTexImage2D(3553, 0,
    // 6408, 64, 64, ...)" index 3 is "64". The line must have that many arguments.
    const auto field = [](const std::string& line, int index)
    {
        std::string rest = line.substr(line.find('(') + 1);
        for (int i = 0; i < index; ++i)
            rest = rest.substr(rest.find(", ") + 2);
        // For the last argument there is no comma left and find returns npos, the largest value,
        // so the minimum falls on the closing parenthesis.
        return rest.substr(0, std::min(rest.find(','), rest.find(')')));
    };
    for (const std::string& line : log)
    {
        // A result of 0 from rfind starting at 0 means the line begins with the text. 3553 is
        // GL_TEXTURE_2D and 34046 the maximum anisotropy parameter. Both upload calls carry the
        // width at index 3, and requiring level 0 for glTexImage2D keeps smaller mips from
        // overwriting it.
        if (line.rfind("glTexStorage2D(3553, ", 0) == 0 || line.rfind("glTexImage2D(3553, 0, ", 0) == 0)
            seen.topWidth = std::stoi(field(line, 3));
        else if (line.rfind("glTexParameterf(3553, 34046, ", 0) == 0)
            seen.anisotropy = field(line, 2);
    }
    return seen;
}

// Changing the quality level uploads the textures again without the top mip levels the new level skips, and hands
// them its anisotropic filtering: forced on (at least 9) for mode 2, off for mode 0.
TEST_P(Texture2DGLESTest, ChangingTheQualityLevelChangesTheUploadedTopMipAndTheAnisotropy)
{
    EnsureAllTypesInitialized();
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    // The limit and the filtering mode are static state shared with other tests, so both are saved
    // here and put back at the end.
    const int savedLimit = Texture::GetMasterTextureLimit();
    const int savedMode = Texture::GetAnisotropicFilteringMode();
    QualitySettings settings(kMemTest);
    QualitySetting sharp;
    sharp.name = "Sharp";
    sharp.textureQuality = 0;
    sharp.anisotropicTextures = 0;
    QualitySetting soft = sharp;
    soft.name = "Soft";
    soft.textureQuality = 1;
    soft.anisotropicTextures = 2;
    // The order matters: index 0 is the sharp level and index 1 the soft one, as the rows below
    // use them.
    settings.GetLevels() = {sharp, soft};
    settings.ApplySettings();
    // Mip maps are required, since a lower quality level works by leaving out the top ones.
    Texture2D* texture = MakeRampTexture(64, 64, Texture2D::kMipMaps);
    texture->Apply(true, false);

    // Level 1 skips one mip, so the top image is 64 / 2 = 32 wide; going back to level 0 must
    // bring the full 64 again. Anisotropy is kept as text because it is compared with the logged
    // argument.
    const struct
    {
        int level;
        int topWidth;
        const char* anisotropy;
    } rows[] = {{1, 32, "9"}, {0, 64, "1"}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.level);
        // A new counter for each row, with logging on before the settings are applied, so the log
        // holds just the calls of this change.
        GLESCallCounter counter(gfx.GetApi());
        counter.SetLogging(true);
        settings.SetCurrentIndex(row.level);
        // Choosing the index comes first; applying the settings is the step whose uploads are read
        // from the log.
        settings.ApplySettings();
        const Texture2DUploadSeen seen = ReadTexture2DUpload(counter.Log());
        EXPECT_EQ(row.topWidth, seen.topWidth);
        EXPECT_EQ(row.anisotropy, seen.anisotropy);
        EXPECT_TRUE(counter.Errors().empty()) << counter.Errors()[0];
    }
    // Destroyed before the saved values are restored, so that restoring them does not involve this
    // texture.
    DestroyAndFreeObject(texture);
    Texture::SetMasterTextureLimit(savedLimit, false);
    Texture::SetAnisotropicFilteringMode(savedMode, true);
}
