#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/BlitProgramGLES.h"
#include "Runtime/GfxDevice/GLES/FrameBufferGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/TextureGLES.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Testing/GLES/GLESCallCounter.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
class Texture2DGLESTest : public testing::TestWithParam<int>
{
};

} // namespace

TEST_P(Texture2DGLESTest, CheckersLandTexelExactWithNearestSampling)
{
    EnsureAllTypesInitialized();
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ApiGLES& api = gfx.GetApi();
    BlitProgramGLES& blit = gfx.GetFrameBuffer().Blitter();
    ASSERT_TRUE(CreateBlitProgram(api, gfx, blit, kBlitOutputOpaque, false));
    constexpr int kTarget = 64;
    RenderSurfaceBase* target = gfx.CreateRenderColorSurface(gfx.AllocTextureID(), kTarget, kTarget, 1, 1, 2, 0, 0);
    RenderTargetSetup setup;
    InitRenderPassSetupGLES(setup, target, nullptr);
    setup.flags = kRenderTargetApplyNow;
    gfx.SetRenderTargets(setup);
    std::vector<uint8_t> pixels(kTarget * kTarget * 4);
    ImageReference image(kTarget, kTarget, kTarget * 4, kTexFormatRGBA32, pixels.data());

    for (int size : {2, 4})
    {
        SCOPED_TRACE(size);
        auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
        ASSERT_TRUE(texture->InitTexture(size, size, kTexFormatRGBA32));
        texture->SetFilterMode(0);
        uint8_t* bytes = texture->GetImage()->GetBytes();
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                uint8_t* texel = bytes + (y * size + x) * 4;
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

TEST_P(Texture2DGLESTest, TextureSlotsOnTheDevice)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ApiGLES& api = gfx.GetApi();
    const uint8_t texels[16] = {};

    // Dimensions outside 2D..cube arrays change nothing.
    const TextureID unknown = gfx.AllocTextureID();
    {
        GLESCallCounter counter(api);
        gfx.SetTextureParams(unknown, 7, 1, 0, 0, false, false, 0.0f, 1);
        gfx.SetTextureParams(unknown, 1, 1, 0, 0, false, false, 0.0f, 1);
        EXPECT_EQ(counter.Total(), 0);
    }
    EXPECT_EQ(QueryTextureGLES(unknown), nullptr);

    // Trilinear without mip maps minifies bilinearly (no invalid enum left behind).
    const TextureID plain = gfx.AllocTextureID();
    gfx.UploadTexture2D(plain, 2, texels, sizeof texels, 2, 2, kTexFormatRGBA32, 1, 0, 0, 0);
    {
        GLESCallCounter counter(api);
        gfx.SetTextureParams(plain, 2, 2, 0, 0, false, false, 0.0f, 1);
        EXPECT_TRUE(counter.Errors().empty()) << counter.Errors()[0];
    }
    GLint filter = 0;
    device.Context().Raw().glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
    gfx.SetTextureParams(plain, 2, 2, 0, 0, true, false, 0.0f, 1);
    device.Context().Raw().glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR_MIPMAP_LINEAR);

    // Bound on units 0 and 3, deleted: a new texture with the recycled GL name still binds on both.
    const TextureID first = gfx.AllocTextureID();
    gfx.UploadTexture2D(first, 2, texels, sizeof texels, 2, 2, kTexFormatRGBA32, 1, 0, 0, 0);
    const GLuint name = QueryTextureGLES(first)->name;
    const GfxTextureBinding bindFirst[2] = {{0, 0, first}, {3, 3, first}};
    gfx.SetTextures(0, 2, bindFirst);
    {
        // The same names again: only the unit switches cost calls; one unit twice costs none.
        GLESCallCounter counter(api);
        gfx.SetTextures(0, 2, bindFirst);
        EXPECT_EQ(counter.Count("glBindTexture"), 0);
        counter.Reset();
        gfx.SetTextures(0, 1, &bindFirst[1]);
        EXPECT_EQ(counter.Total(), 0);
    }
    gfx.DeleteTexture(first);
    EXPECT_EQ(QueryTextureGLES(first), nullptr);
    // The driver may not hand the name out again soon: the new texture takes it as a native one.
    const TextureID second = gfx.AllocTextureID();
    gfx.RegisterNativeTexture(second, reinterpret_cast<void*>(static_cast<uintptr_t>(name)), 2);
    const GfxTextureBinding bindSecond[2] = {{0, 0, second}, {3, 3, second}};
    gfx.SetTextures(0, 2, bindSecond);
    for (int unit : {0, 3})
    {
        device.Context().Raw().glActiveTexture(GL_TEXTURE0 + unit);
        GLint bound = 0;
        device.Context().Raw().glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), name) << "unit " << unit;
    }
    gfx.UnregisterNativeTexture(second);
    gfx.DeleteTexture(plain);
}

INSTANTIATE_TEST_SUITE_P(Api, Texture2DGLESTest, testing::Values(2, 3));
