#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceClient.h"
#include "Runtime/GfxDevice/GfxDeviceWorker.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
constexpr uint32_t kClientGLESRingSize = 1u << 20;

struct ClientGLESFrame
{
    std::vector<uint8_t> target;     // the 16×8 render texture, RGBA8
    std::vector<uint8_t> backBuffer; // the whole back buffer, RGBA8
};

RenderTargetSetup ClientGLESSetup(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    RenderTargetSetup setup;
    setup.color[0] = color;
    setup.colorCount = 1;
    setup.depth = depth;
    setup.cubeFace = -1;
    return setup;
}

// A frame of clears into the back buffer (whole, then under a scissor) and into a render texture, read
// back from both, presented, and the texture destroyed: the same calls for the GLES device and the client.
ClientGLESFrame DriveClientGLESFrame(GfxDevice& gfx, int width, int height)
{
    ClientGLESFrame frame;
    gfx.BeginFrame();
    gfx.SetRenderTargets(ClientGLESSetup(gfx.GetBackBufferColorSurface(), gfx.GetBackBufferDepthSurface()));
    gfx.SetViewport(RectInt{0, 0, width, height});
    const ColorRGBAf red(1.0f, 0.0f, 0.0f, 1.0f);
    gfx.Clear(7, &red, 1.0f, 0);
    gfx.SetScissorRect(RectInt{8, 4, 16, 12});
    const ColorRGBAf green(0.0f, 1.0f, 0.0f, 1.0f);
    gfx.Clear(1, &green, 1.0f, 0);
    gfx.DisableScissor();

    RenderSurfaceBase* target = gfx.CreateRenderColorSurface(gfx.AllocTextureID(), 16, 8, 1, 1, 2, 0, 0);
    RenderSurfaceBase* depth = gfx.CreateRenderDepthSurface(0, 16, 8, 1, 2, 2, 0);
    gfx.SetRenderTargets(ClientGLESSetup(target, depth));
    gfx.SetViewport(RectInt{0, 0, 16, 8});
    const ColorRGBAf blue(0.0f, 0.2f, 1.0f, 0.6f);
    gfx.Clear(7, &blue, 1.0f, 0);
    frame.target.assign(16 * 8 * 4, 0);
    ImageReference image(16, 8, 16 * 4, 4, frame.target.data());
    EXPECT_TRUE(gfx.ReadbackImage(image, 0, 0, 16, 8, 0, 0));

    gfx.SetRenderTargets(ClientGLESSetup(gfx.GetBackBufferColorSurface(), gfx.GetBackBufferDepthSurface()));
    frame.backBuffer.assign(static_cast<size_t>(width * height * 4), 0);
    EXPECT_TRUE(gfx.CaptureScreenshot(0, 0, width, height, frame.backBuffer.data()));
    gfx.EndFrame();
    gfx.PresentFrame();
    gfx.DestroyRenderSurface(target);
    gfx.DestroyRenderSurface(depth);
    return frame;
}

uint32_t ClientGLESPixel(const std::vector<uint8_t>& pixels, int width, int x, int y)
{
    const size_t at = static_cast<size_t>((y * width + x) * 4);
    return uint32_t(pixels[at]) | uint32_t(pixels[at + 1]) << 8 | uint32_t(pixels[at + 2]) << 16 |
           uint32_t(pixels[at + 3]) << 24;
}
} // namespace

TEST(GfxDeviceClientGLES, FramesBehindTheClientMatchDirectFramesPixelForPixel)
{
    ClientGLESFrame direct;
    {
        GLESTestDevice device;
        VANTO_REQUIRE_GLES_DEVICE(device);
        direct = DriveClientGLESFrame(device.Device(), device.Width(), device.Height());
    }
    // Readbacks hold what the clears made: they returned only after the work was done.
    EXPECT_EQ(0xFF0000FFu, ClientGLESPixel(direct.backBuffer, 64, 2, 2));
    EXPECT_EQ(0xFF00FF00u, ClientGLESPixel(direct.backBuffer, 64, 10, 6));
    EXPECT_EQ(0x99FF3300u, ClientGLESPixel(direct.target, 16, 3, 3));

    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    const int presentsBefore = GLESTestDevice::PresentCalls();
    {
        GfxDeviceClient client(true, 0, kClientGLESRingSize);
        client.AttachRealDevice(&device.Device(), false);
        for (int frame = 0; frame < 3; ++frame)
        {
            const ClientGLESFrame threaded = DriveClientGLESFrame(client, device.Width(), device.Height());
            EXPECT_EQ(direct.backBuffer, threaded.backBuffer) << frame;
            EXPECT_EQ(direct.target, threaded.target) << frame;
        }
    }
    EXPECT_EQ(3, GLESTestDevice::PresentCalls() - presentsBefore);
    // The device came back to this thread with the client's end.
    EXPECT_EQ(0xFF00FF00u, device.ReadPixel(10, 6));
}

TEST(GfxDeviceClientGLES, OwnershipLendsTheContextToTheCallingThread)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceClient client(true, 0, kClientGLESRingSize);
    client.AttachRealDevice(&device.Device(), false);
    const ColorRGBAf cyan(0.0f, 1.0f, 1.0f, 1.0f);
    client.Clear(1, &cyan, 1.0f, 0);
    client.AcquireThreadOwnership();
    // Direct GL on this thread now sees the worker's clear.
    EXPECT_EQ(0xFFFFFF00u, device.ReadPixel(5, 5));
    const ColorRGBAf yellow(1.0f, 1.0f, 0.0f, 1.0f);
    client.Clear(1, &yellow, 1.0f, 0);
    client.ReleaseThreadOwnership();
    uint8_t pixel[4] = {};
    ASSERT_TRUE(client.CaptureScreenshot(5, 5, 1, 1, pixel));
    EXPECT_EQ(255, pixel[0]);
    EXPECT_EQ(255, pixel[1]);
    EXPECT_EQ(0, pixel[2]);
}

TEST(GfxDeviceClientGLES, TeardownWithWorkInFlightHandsTheContextBack)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    {
        GfxDeviceClient client(true, 0, kClientGLESRingSize);
        client.AttachRealDevice(&device.Device(), false);
        const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
        client.BeginFrame();
        for (int i = 0; i < 100; ++i)
            client.Clear(1, &white, 1.0f, 0);
        client.InsertCPUFence();
        client.InsertCPUFence();
        client.PresentFrame();
    }
    EXPECT_EQ(0xFFFFFFFFu, device.ReadPixel(1, 1));
}
