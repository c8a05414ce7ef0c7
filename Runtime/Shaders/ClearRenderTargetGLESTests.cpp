/*
 * Runs the clears on a GLES test device and checks the pixels read back, counting GL calls where a
 * device clear has to be told from a quad. The fixture bakes the clear shader and serves it
 * through the built-in shader loader, because the quad path draws nothing without it. It also
 * keeps the render textures that Make hands out and destroys them in teardown. Tests that change
 * the global graphics caps put the old value back themselves, so later tests see the device's own
 * answers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/GfxDevice/GLES/BlitProgramGLES.h"
#include "Runtime/GfxDevice/GLES/FrameBufferGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Shaders/ClearRenderTarget.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Testing/GLES/GLESCallCounter.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
// The loader lambda in SetUp captures nothing, so it reads the shader from here and not from a
// fixture member.
Shader* s_RTClearShader = nullptr;

// A device of API 3 with the built-in clear shader served as a built-in resource, the render-texture
// surface map, and helpers to make render textures and read targets back.
class ClearTargetGLESTest : public ::testing::Test
{
protected:
    ClearTargetGLESTest() : m_Device(3) {}

    void SetUp() override
    {
        VANTO_REQUIRE_GLES_DEVICE(m_Device);
        EnsureAllTypesInitialized();
        // The back buffer's viewport is the screen's.
        m_Screen.SetScreenSize(m_Device.Width(), m_Device.Height());
        SetScreenManager(&m_Screen);
        RenderTexture::InitializeSurfaceMap();
        s_RTClearShader = BakeClearShader();
        ASSERT_NE(nullptr, s_RTClearShader);
        // Only the clear shader's resource name is answered; any other built-in shader comes back
        // as null.
        Shader::SetBuiltinShaderLoader(
            [](const char* name) { return std::string(name) == "Internal-Clear.shader" ? s_RTClearShader : nullptr; });
        // Compares addresses, so a clear shader left over from an earlier test would fail here.
        ASSERT_EQ(s_RTClearShader, Shader::GetClearShader());
        m_Ready = true;
    }
    // The active target is released before the textures are destroyed, so none of them goes while
    // it is being drawn to. The surface map is cleaned up only after the textures are gone.
    void TearDown() override
    {
        if (!m_Ready)
            return;
        RenderTexture::SetActive(nullptr);
        for (RenderTexture* texture : m_Textures)
            DestroyAndFreeObject(texture);
        DestroyAndFreeObject(s_RTClearShader);
        s_RTClearShader = nullptr;
        Shader::SetBuiltinShaderLoader(nullptr);
        RenderTexture::CleanupSurfaceMap();
        SetScreenManager(nullptr);
    }

    // Uses EXPECT because a gtest ASSERT returns without a value and so cannot stand in a function
    // that returns one. SetUp asserts on the result instead.
    static Shader* BakeClearShader()
    {
        std::string error;
        Shader* shader = LoadAuthoredShader("Internal-Clear", error);
        EXPECT_NE(nullptr, shader) << error;
        return shader;
    }

    // Reset comes before the setters so that it cannot undo them. The surfaces are not asked for
    // here: a test gets them by calling Create or by making the texture active. The fixture keeps
    // ownership, so tests must not destroy the returned texture.
    RenderTexture& Make(int width, int height, int samples = 1, bool mipMap = false)
    {
        auto* texture =
            static_cast<RenderTexture*>(Object::AssignNewInstanceID(VANTO_NEW(RenderTexture, kMemTest)(kMemTest)));
        texture->Reset();
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetAntiAliasing(samples);
        texture->SetMipMap(mipMap);
        texture->AwakeFromLoad(0);
        m_Textures.push_back(texture);
        return *texture;
    }

    // The active target's pixels, bottom row first.
    std::vector<uint32_t> ReadTarget(int width, int height)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        // The row length of width * 4 bytes matches one uint32_t a pixel in the buffer above.
        ImageReference image(width, height, width * 4, kTexFormatRGBA32, pixels.data());
        EXPECT_TRUE(m_Device.Device().ReadbackImage(image, 0, 0, width, height, 0, 0));
        return pixels;
    }

    // Packs red into the lowest byte and alpha into the highest, which is how RGBA bytes read as a
    // little-endian integer. Pixel(255, 128, 0) gives 0xFF0080FF.
    static uint32_t Pixel(int r, int g, int b, int a = 255)
    {
        return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 |
               static_cast<uint32_t>(a) << 24;
    }

    GLESTestDevice m_Device;
    ShellScreenManager m_Screen;
    std::vector<RenderTexture*> m_Textures;
    // Set as the last step of SetUp, so TearDown does its work only after a complete setup.
    bool m_Ready = false;
};

TEST_F(ClearTargetGLESTest, MesaAnswersPinTheCreationRules)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_EQ(4, caps.maxAntiAliasing);
    EXPECT_EQ(2u | 4u | 16u, caps.msaaSampleMask[0]);
    EXPECT_EQ(2u | 4u | 16u, caps.msaaDepthSampleMask[2]);
    EXPECT_TRUE(caps.needsResolveSurface);
    EXPECT_TRUE(caps.renderTargetKeepsRowOrder);
    EXPECT_FALSE(caps.clearsHonourViewport);
    EXPECT_EQ(0, GetGfxDevice().GetDefaultRTFormat());

    RenderTexture& eight = Make(64, 64, 8);
    ASSERT_TRUE(eight.Create());
    // Eight samples were asked for, but the device's maximum is 4, so the surface is made with 4.
    EXPECT_EQ(4, eight.GetColorSurface()->samples);
    ASSERT_NE(nullptr, eight.GetResolvedColorSurface());

    // Halving on a device whose maximum is overridden: the texture is made at the reduced size.
    const int maximum = caps.maxRenderTextureSize;
    GetGraphicsCaps().maxRenderTextureSize = 32;
    RenderTexture& large = Make(128, 128);
    EXPECT_TRUE(large.Create());
    // 128 is halved to 64 and then to 32, where it meets the lowered maximum. The texture's own
    // width follows, not just that of its surface.
    EXPECT_EQ(32, large.GetColorSurface()->width);
    EXPECT_EQ(32, large.GetWidth());
    GetGraphicsCaps().maxRenderTextureSize = maximum;

    RenderTexture& defaulted = Make(16, 16);
    defaulted.SetColorFormat(7);
    // The 7 set above does not come back as such; the getter answers with the device's default
    // format.
    EXPECT_EQ(GetGfxDevice().GetDefaultRTFormat(), defaulted.GetColorFormat());
}

TEST_F(ClearTargetGLESTest, DeviceAndQuadClearsLeaveTheSamePixelsInside)
{
    RenderTexture& target = Make(64, 64);
    RenderTexture::SetActive(&target);
    const ColorRGBAf blue(0, 0, 1, 1);
    const ColorRGBAf orange(1, 0.5f, 0, 1);
    GLESCallCounter counter(m_Device.Device().GetApi());

    // Blue goes first so that the orange clear has something to replace.
    ClearRenderTarget(kClearTargetColor, blue, 1.0f, 0, nullptr);
    ClearRenderTarget(kClearTargetColor, orange, 1.0f, 0, nullptr);
    EXPECT_EQ(2, counter.Count("glClear")) << "a full viewport is cleared by the device";
    const std::vector<uint32_t> byDevice = ReadTarget(64, 64);

    // Fills the whole target with blue while the viewport is still full; the border that the
    // smaller viewport leaves out must keep this colour.
    ClearRenderTarget(kClearTargetColor, blue, 1.0f, 0, nullptr);
    m_Device.Device().SetViewport({1, 1, 62, 62});
    // Drops the glClear of the blue fill, so the zero below speaks for the orange clear alone.
    counter.Reset();
    ClearRenderTarget(kClearTargetColor, orange, 1.0f, 0, nullptr);
    EXPECT_EQ(0, counter.Count("glClear")) << "one pixel less is cleared with the quad";
    const std::vector<uint32_t> byQuad = ReadTarget(64, 64);
    // The green of 0.5 becomes 0.5 * 255 = 127.5, stored as 128.
    const uint32_t expected = Pixel(255, 128, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            // The viewport starts at 1 and is 62 long, so it covers pixels 1 to 62 and leaves a
            // border one pixel wide.
            const bool inside = x >= 1 && x < 63 && y >= 1 && y < 63;
            ASSERT_EQ(expected, byDevice[y * 64 + x]) << x << "," << y;
            ASSERT_EQ(inside ? expected : Pixel(0, 0, 255), byQuad[y * 64 + x]) << x << "," << y;
        }

    // A device whose clears keep to the viewport clears by itself.
    const bool honour = GetGraphicsCaps().clearsHonourViewport;
    // The viewport is still the smaller one, so it is this cap alone that moves the clear from the
    // quad to the device.
    GetGraphicsCaps().clearsHonourViewport = true;
    counter.Reset();
    ClearRenderTarget(kClearTargetColor, blue, 1.0f, 0, nullptr);
    EXPECT_EQ(1, counter.Count("glClear"));
    GetGraphicsCaps().clearsHonourViewport = honour;
}

TEST_F(ClearTargetGLESTest, MipLevelTwoComparesWithTheLevelsSize)
{
    RenderTexture& target = Make(256, 256, 1, true);
    ASSERT_TRUE(target.Create());
    // Level 2 of a 256 texture is 256 >> 2 = 64 pixels wide, and the viewport is set to that size.
    RenderTexture::SetActive(&target, 2);
    const RectInt viewport = m_Device.Device().GetViewport();
    EXPECT_EQ(64, viewport.width);
    EXPECT_EQ(64, viewport.height);
    GLESCallCounter counter(m_Device.Device().GetApi());
    ClearRenderTarget(kClearTargetColor | kClearTargetDepth, ColorRGBAf(1, 0, 0, 1), 1.0f, 0, nullptr);
    // Had the viewport of 64 been compared with the full 256, the quad would have been chosen and
    // no glClear counted.
    EXPECT_EQ(1, counter.Count("glClear"));
}

TEST_F(ClearTargetGLESTest, RenderedTextureReadsBackAndSamplesExactly)
{
    RenderTexture& target = Make(64, 64);
    RenderTexture::SetActive(&target);
    GfxDeviceGLES& gfx = m_Device.Device();
    // Bottom half red, top half green, each drawn with the clear quad.
    gfx.SetViewport({0, 0, 64, 32});
    ClearWithQuad(kClearTargetColor, ColorRGBAf(1, 0, 0, 1), nullptr);
    gfx.SetViewport({0, 32, 64, 32});
    ClearWithQuad(kClearTargetColor, ColorRGBAf(0, 1, 0, 1), nullptr);
    const std::vector<uint32_t> inTexture = ReadTarget(64, 64);
    // Rows run from the bottom: index 31 * 64 + 63 is the last pixel of the red half, and 32 * 64
    // the first of the green.
    EXPECT_EQ(Pixel(255, 0, 0), inTexture[0]);
    EXPECT_EQ(Pixel(255, 0, 0), inTexture[31 * 64 + 63]);
    EXPECT_EQ(Pixel(0, 255, 0), inTexture[32 * 64]);
    EXPECT_EQ(Pixel(0, 255, 0), inTexture[63 * 64 + 63]);

    // Second pass: the texture sampled onto the back buffer keeps its rows.
    RenderTexture::SetActive(nullptr);
    // The projection is not inverted for the back buffer, so the red half is expected in its lower
    // rows just as in the texture.
    EXPECT_FALSE(gfx.GetInvertProjectionMatrix());
    BlitProgramGLES& blit = gfx.GetFrameBuffer().Blitter();
    ASSERT_TRUE(CreateBlitProgram(gfx.GetApi(), gfx, blit, kBlitOutputOpaque, false));
    // The blitter draws straight through GL: the switched target is bound first.
    gfx.GetFrameBuffer().PrepareForRendering();
    BlitTexture(gfx.GetApi(), gfx, blit, target.GetTextureID());
    EXPECT_EQ(Pixel(255, 0, 0), m_Device.ReadPixel(5, 5));
    EXPECT_EQ(Pixel(255, 0, 0), m_Device.ReadPixel(60, 28));
    EXPECT_EQ(Pixel(0, 255, 0), m_Device.ReadPixel(5, 36));
    EXPECT_EQ(Pixel(0, 255, 0), m_Device.ReadPixel(60, 60));
}

TEST_F(ClearTargetGLESTest, FourSampleTargetResolvesOnSwitchToAnEdgeFreeColour)
{
    RenderTexture& target = Make(64, 64, 4);
    RenderTexture::SetActive(&target);
    ASSERT_EQ(4, target.GetColorSurface()->samples);
    // Black lies under the colour, so a sample that the quad missed would darken the resolved
    // pixel.
    ClearRenderTarget(kClearTargetColor, ColorRGBAf(0, 0, 0, 1), 1.0f, 0, nullptr);
    ClearWithQuad(kClearTargetColor, ColorRGBAf(0.25f, 0.5f, 0.75f, 1), nullptr);
    // Leaving the target resolves it into the texture the blit samples.
    GfxDeviceGLES& gfx = m_Device.Device();
    // Made just before the switch, so the single glBlitFramebuffer counted is the resolve and not
    // some earlier call.
    GLESCallCounter counter(gfx.GetApi());
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(1, counter.Count("glBlitFramebuffer"));
    BlitProgramGLES& blit = gfx.GetFrameBuffer().Blitter();
    ASSERT_TRUE(CreateBlitProgram(gfx.GetApi(), gfx, blit, kBlitOutputOpaque, false));
    // The blitter draws straight through GL: the switched target is bound first.
    gfx.GetFrameBuffer().PrepareForRendering();
    BlitTexture(gfx.GetApi(), gfx, blit, target.GetTextureID());
    // 0.25, 0.5 and 0.75 times 255 are 63.75, 127.5 and 191.25, stored as 64, 128 and 191.
    const uint32_t expected = Pixel(64, 128, 191);
    // The four corners and the centre: a quad that fell short of the target's edges would show at
    // the corners first.
    for (const auto& [x, y] :
         {std::pair{0, 0}, std::pair{63, 0}, std::pair{0, 63}, std::pair{63, 63}, std::pair{32, 32}})
        EXPECT_EQ(expected, m_Device.ReadPixel(x, y)) << x << "," << y;
}
} // namespace

namespace
{
TEST_F(ClearTargetGLESTest, ContextReloadLetsRenderTexturesGoAndTheyDrawAgain)
{
    RenderTexture& target = Make(32, 32);
    RenderTexture::SetActive(&target);
    // Create is never called here; making the texture active is what created it.
    ASSERT_TRUE(target.IsCreated());
    GfxDeviceGLES& gfx = m_Device.Device();
    gfx.ReloadResources();
    // The RenderTexture object outlives the reload and only its surfaces are gone, so the same
    // reference can be made active again below.
    EXPECT_FALSE(target.IsCreated());
    EXPECT_EQ(nullptr, RenderTexture::GetActive(0));
    // Made again on first use, and drawing into it works.
    RenderTexture::SetActive(&target);
    ASSERT_TRUE(target.IsCreated());
    ClearRenderTarget(kClearTargetColor, ColorRGBAf(0, 1, 0, 1), 1.0f, 0, nullptr);
    const std::vector<uint32_t> pixels = ReadTarget(32, 32);
    EXPECT_EQ(Pixel(0, 255, 0), pixels[0]);
    // The last pixel of the top row; with the first pixel above, it checks opposite corners of the
    // target.
    EXPECT_EQ(Pixel(0, 255, 0), pixels[32 * 32 - 1]);
}
} // namespace
