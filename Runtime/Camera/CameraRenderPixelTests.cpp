/*
 * Draws on a GLES test device with a 64×64 back buffer and reads pixels back to see where camera
 * clears land. Each test installs the device with a swap, works in an inner block and restores the
 * swap last, so textures and scopes go while the device is still installed. The first test calls
 * the clear directly. The other two install the camera render with a loop hook whose only work is
 * that clear, so the colour a standalone render leaves comes from it alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
// Red sits in the lowest byte, so (0, 255, 0, 255) packs to 0xFF00FF00. The arguments must lie in
// 0 to 255, since a larger one would spill into the next channel.
uint32_t CameraPixel(int r, int g, int b, int a)
{
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16) |
           (static_cast<uint32_t>(a) << 24);
}

// Compares channel by channel and allows one step of rounding: 54 or 56 passes for 55. A
// difference of the packed numbers could not tell one step of blue from a large change in red.
bool CameraPixelNear(uint32_t actual, uint32_t expected)
{
    for (int channel = 0; channel < 4; ++channel)
    {
        const int a = static_cast<int>((actual >> (8 * channel)) & 0xFF);
        const int e = static_cast<int>((expected >> (8 * channel)) & 0xFF);
        // Two signed comparisons stand for the absolute difference; 54 against 56 fails on the
        // second.
        if (a - e > 1 || e - a > 1)
            return false;
    }
    return true;
}

class CameraRenderPixelTest : public CameraTestBase
{
protected:
    void SetUp() override
    {
        // The screen belongs to the base fixture, so its size is set after the base's set-up. It
        // equals the back buffer's, so 0.25 of the width is pixel 16.
        CameraTestBase::SetUp();
        m_Screen.SetScreenSize(64, 64);
    }
};
} // namespace

// A camera over the middle of a 64×64 back buffer clears its own pixels only, in the colour space's colour.
TEST_F(CameraRenderPixelTest, ASolidColourClearFillsTheCameraRectangleAndLeavesTheRest)
{
    GLESTestDevice device(3, 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    GfxDeviceTestSwap swap;
    swap.Install(gfx);
    {
        // Red goes everywhere first, so a pixel that the camera's clear misses still reads 255, 0,
        // 0.
        const ColorRGBAf red(1.0f, 0.0f, 0.0f, 1.0f);
        gfx.SetViewport(RectInt{0, 0, 64, 64});
        gfx.Clear(7, &red, 1.0f, 0);
        Camera& camera = MakeCamera("main");
        camera.SetNormalizedViewportRect(Rectf(0.25f, 0.25f, 0.5f, 0.5f));
        camera.SetClearFlags(Camera::kClearSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.3f));
        // A partial viewport, as the camera's render sets it.
        gfx.SetViewport(RectInt{16, 16, 32, 32});
        {
            // The scope covers the clear alone; the colour is converted while the clear runs.
            ScopedLightColorSpace linear(1);
            CameraClearTarget(camera, false);
        }
        // 0.5 is about 0.214 in linear space, and 0.214 × 255 gives 55. Alpha is not converted:
        // 0.3 × 255 is 76.5, read as 77 within the tolerance.
        const uint32_t inside = CameraPixel(55, 55, 55, 77);
        const uint32_t outside = CameraPixel(255, 0, 0, 255);
        EXPECT_TRUE(CameraPixelNear(device.ReadPixel(32, 32), inside)) << std::hex << device.ReadPixel(32, 32);
        // 16 and 47 are the first and last pixels of the rectangle, since 16 + 32 - 1 = 47.
        EXPECT_TRUE(CameraPixelNear(device.ReadPixel(16, 16), inside)) << std::hex << device.ReadPixel(16, 16);
        EXPECT_TRUE(CameraPixelNear(device.ReadPixel(47, 47), inside)) << std::hex << device.ReadPixel(47, 47);
        // The first four points lie one pixel beyond each edge, at 15 and 48; the last two lie
        // near corners of the back buffer.
        const int outsidePoints[][2] = {{15, 32}, {48, 32}, {32, 15}, {32, 48}, {2, 2}, {62, 62}};
        for (const auto& point : outsidePoints)
            EXPECT_TRUE(CameraPixelNear(device.ReadPixel(point[0], point[1]), outside))
                << point[0] << "," << point[1] << " " << std::hex << device.ReadPixel(point[0], point[1]);

        // Clear flags 4 clear nothing.
        camera.SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
        // The background is blue by now, so a clear that ran after all would change the pixel read
        // below.
        camera.SetClearFlags(Camera::kClearNothing);
        CameraClearTarget(camera, false);
        EXPECT_TRUE(CameraPixelNear(device.ReadPixel(32, 32), inside));
    }
    swap.Restore();
}

namespace
{
// The stand-in loop of these tests: the current camera clears its target.
void CameraPixelClearLoop(RenderLoop&, int, CullResults&, ShadowMapCache&, int)
{
    if (Camera* camera = GetRenderManager().GetCurrentCamera())
        CameraClearTarget(*camera, false);
}

class CameraRenderTargetPixelTest : public CameraRenderPixelTest
{
protected:
    void SetUp() override
    {
        CameraRenderPixelTest::SetUp();
        // The render entry and the hook are both needed: the first leads a standalone render into
        // the loop, the second makes that loop clear.
        InstallCameraRender();
        CameraRenderLoop::Hooks hooks;
        hooks.run = &CameraPixelClearLoop;
        CameraRenderLoop::SetHooks(hooks);
    }
    void TearDown() override
    {
        // Empty hooks keep this loop out of the renders of later tests.
        CameraRenderLoop::SetHooks({});
        CameraRenderPixelTest::TearDown();
    }

    // The size is set after Reset, which sets defaults, and before the awake call. The list keeps
    // the pointer for DestroyRenderTextures, which a test calls itself.
    RenderTexture& MakeRenderTexture(int width, int height)
    {
        auto* texture =
            static_cast<RenderTexture*>(Object::AssignNewInstanceID(VANTO_NEW(RenderTexture, kMemTest)(kMemTest)));
        texture->Reset();
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->AwakeFromLoad(0);
        m_RenderTextures.push_back(texture);
        return *texture;
    }
    // Must run before the surface map is cleaned up and while the device is installed; TearDown
    // does not call it. Unbinding first means that no texture is destroyed while it is the active
    // one.
    void DestroyRenderTextures()
    {
        RenderTexture::SetActive(nullptr);
        for (RenderTexture* texture : m_RenderTextures)
            DestroyAndFreeObject(texture);
        m_RenderTextures.clear();
    }

    std::vector<RenderTexture*> m_RenderTextures;
};
// The pixel of the device's active target, binding it first (the device binds targets when it next draws).
uint32_t ActiveTargetPixel(GfxDeviceGLES& device, int x, int y)
{
    uint32_t pixel = 0;
    // The image wraps the local variable, so the readback writes straight into it; a readback that
    // writes nothing leaves 0.
    ImageReference image(1, 1, 4, kTexFormatRGBA32, &pixel);
    EXPECT_TRUE(device.ReadbackImage(image, x, y, 1, 1, 0, 0));
    return pixel;
}
} // namespace

// A camera with a render texture clears that texture, not the back buffer, and the render puts the back buffer
// back as the active target.
TEST_F(CameraRenderTargetPixelTest, ARenderTextureCameraRendersIntoItsTexture)
{
    GLESTestDevice device(3, 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    GfxDeviceTestSwap swap;
    swap.Install(gfx);
    RenderTexture::InitializeSurfaceMap();
    {
        ScopedLightColorSpace gamma(0);
        const ColorRGBAf red(1.0f, 0.0f, 0.0f, 1.0f);
        gfx.SetViewport(RectInt{0, 0, 64, 64});
        gfx.Clear(7, &red, 1.0f, 0);
        RenderTexture& texture = MakeRenderTexture(32, 32);
        Camera& camera = MakeCamera("main");
        camera.SetClearFlags(Camera::kClearSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
        camera.SetTargetTexture(&texture);
        CameraStandaloneRender(camera, 4, nullptr, "");

        // Null stands for the back buffer, so the next read takes its pixel, which is still red.
        EXPECT_EQ(nullptr, RenderTexture::GetActive());
        EXPECT_TRUE(CameraPixelNear(ActiveTargetPixel(gfx, 5, 5), CameraPixel(255, 0, 0, 255)))
            << std::hex << ActiveTargetPixel(gfx, 5, 5);
        ASSERT_TRUE(texture.IsCreated());
        RenderTexture::SetActive(&texture);
        // Both corners and the middle: the camera keeps its full rectangle, so the whole 32×32
        // texture is green.
        const int targetPoints[][2] = {{0, 0}, {16, 16}, {31, 31}};
        for (const auto& point : targetPoints)
            EXPECT_TRUE(CameraPixelNear(ActiveTargetPixel(gfx, point[0], point[1]), CameraPixel(0, 255, 0, 255)))
                << point[0] << "," << point[1] << " " << std::hex << ActiveTargetPixel(gfx, point[0], point[1]);
        DestroyRenderTextures();
    }
    RenderTexture::CleanupSurfaceMap();
    swap.Restore();
}

// A standalone render into another texture leaves the device as it found it: the active texture bound again,
// its viewport and scissor in force, so that a clear after the render lands where it would have before.
TEST_F(CameraRenderTargetPixelTest, AStandaloneRenderRestoresTheDeviceStateItFound)
{
    GLESTestDevice device(3, 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    GfxDeviceTestSwap swap;
    swap.Install(gfx);
    RenderTexture::InitializeSurfaceMap();
    {
        ScopedLightColorSpace gamma(0);
        RenderTexture& found = MakeRenderTexture(32, 32);
        RenderTexture& other = MakeRenderTexture(16, 16);
        ASSERT_TRUE(RenderTexture::SetActive(&found));
        const RectInt viewport{0, 0, 32, 32};
        const RectInt scissor{2, 2, 8, 8};
        gfx.SetViewport(viewport);
        const ColorRGBAf blue(0.0f, 0.0f, 1.0f, 1.0f);
        gfx.Clear(7, &blue, 1.0f, 0);
        // Set only after the blue clear, which therefore fills the whole texture. From here on,
        // pixels 2 to 9 in each direction are open to clears.
        gfx.SetScissorRect(scissor);

        Camera& camera = MakeCamera("main");
        camera.SetClearFlags(Camera::kClearSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
        camera.SetTargetTexture(&other);
        CameraStandaloneRender(camera, 4, nullptr, "");

        EXPECT_EQ(&found, RenderTexture::GetActive());
        EXPECT_EQ(viewport, gfx.GetViewport());
        EXPECT_TRUE(gfx.IsScissorEnabled());
        EXPECT_EQ(scissor, gfx.GetScissorRect());
        // The render went to the other texture only.
        EXPECT_TRUE(CameraPixelNear(ActiveTargetPixel(gfx, 20, 20), CameraPixel(0, 0, 255, 255)))
            << std::hex << ActiveTargetPixel(gfx, 20, 20);
        // A clear now is scissored into the texture that was active before.
        const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
        // Pixel 4, 4 lies inside the scissor and turns white, while 20, 20 lies outside and stays
        // blue.
        gfx.Clear(1, &white, 1.0f, 0);
        EXPECT_TRUE(CameraPixelNear(ActiveTargetPixel(gfx, 4, 4), CameraPixel(255, 255, 255, 255)))
            << std::hex << ActiveTargetPixel(gfx, 4, 4);
        EXPECT_TRUE(CameraPixelNear(ActiveTargetPixel(gfx, 20, 20), CameraPixel(0, 0, 255, 255)))
            << std::hex << ActiveTargetPixel(gfx, 20, 20);
        // The middle of the 16×16 texture shows that the green clear did run, and where.
        RenderTexture::SetActive(&other);
        EXPECT_TRUE(CameraPixelNear(ActiveTargetPixel(gfx, 8, 8), CameraPixel(0, 255, 0, 255)))
            << std::hex << ActiveTargetPixel(gfx, 8, 8);
        DestroyRenderTextures();
    }
    RenderTexture::CleanupSurfaceMap();
    swap.Restore();
}
