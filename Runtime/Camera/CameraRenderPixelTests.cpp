#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
uint32_t CameraPixel(int r, int g, int b, int a)
{
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16) |
           (static_cast<uint32_t>(a) << 24);
}

bool CameraPixelNear(uint32_t actual, uint32_t expected)
{
    for (int channel = 0; channel < 4; ++channel)
    {
        const int a = static_cast<int>((actual >> (8 * channel)) & 0xFF);
        const int e = static_cast<int>((expected >> (8 * channel)) & 0xFF);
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
            ScopedLightColorSpace linear(1);
            CameraClearTarget(camera, false);
        }
        const uint32_t inside = CameraPixel(55, 55, 55, 77);
        const uint32_t outside = CameraPixel(255, 0, 0, 255);
        EXPECT_TRUE(CameraPixelNear(device.ReadPixel(32, 32), inside)) << std::hex << device.ReadPixel(32, 32);
        EXPECT_TRUE(CameraPixelNear(device.ReadPixel(16, 16), inside)) << std::hex << device.ReadPixel(16, 16);
        EXPECT_TRUE(CameraPixelNear(device.ReadPixel(47, 47), inside)) << std::hex << device.ReadPixel(47, 47);
        for (const int* point : {(const int[]){15, 32}, (const int[]){48, 32}, (const int[]){32, 15},
                                 (const int[]){32, 48}, (const int[]){2, 2}, (const int[]){62, 62}})
            EXPECT_TRUE(CameraPixelNear(device.ReadPixel(point[0], point[1]), outside))
                << point[0] << "," << point[1] << " " << std::hex << device.ReadPixel(point[0], point[1]);

        // Clear flags 4 clear nothing.
        camera.SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
        camera.SetClearFlags(Camera::kClearNothing);
        CameraClearTarget(camera, false);
        EXPECT_TRUE(CameraPixelNear(device.ReadPixel(32, 32), inside));
    }
    swap.Restore();
}
