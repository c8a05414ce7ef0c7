/*
 * Exercises the GLES device as a whole: context levels, creation messages and plugin events,
 * clears with exact readback, the refusal of compute features, thread ownership, context loss and
 * teardown. The parameterized tests run once for each API number listed at the instantiation, the
 * lifecycle tests on the test device's default. Each test owns a GLESTestDevice whose scope bounds
 * the life of the device, so checks on shutdown come after the enclosing block. Printed lines and
 * plugin events are gathered in global vectors, which the test using them clears first.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/GLES/TextureGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NativePluginCallbacks.h"
#include "Testing/GLES/GLESCallCounter.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Testing/LogCapture.h"
#include "Testing/ScopedCommandLine.h"

namespace
{
// Both levels the shell asks for: API 2 gives level 1, API 3 level 2 (Mesa answers 3.2 to both).
class GfxDeviceGLESLevelTest : public testing::TestWithParam<int>
{
};

// Red goes in the lowest byte and alpha in the highest, the layout ReadPixel returns: (1, 2, 3, 4)
// packs to 0x04030201.
uint32_t PackDeviceGLESColor(int r, int g, int b, int a)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

// Dividing by 255 is the inverse of how GL stores a normalized 8-bit channel, so whole byte values
// come back unchanged after a clear.
ColorRGBAf DeviceGLESColor(int r, int g, int b, int a)
{
    return ColorRGBAf(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

// Global because the print override is a plain function pointer and has no other place to keep its
// results.
std::vector<std::string> s_DeviceGLESPrinted;

bool DeviceGLESPrintCapture(int, const char* format, va_list args)
{
    // Longer messages are cut to 511 characters and stay terminated.
    char text[512];
    vsnprintf(text, sizeof(text), format, args);
    s_DeviceGLESPrinted.emplace_back(text);
    return false;
}

std::vector<int> s_DeviceGLESPluginEvents;

void DeviceGLESPluginEvent(int eventType)
{
    s_DeviceGLESPluginEvents.push_back(eventType);
}
} // namespace

TEST(GfxDeviceGLESLevels, KindAndApiGiveTheContextLevel)
{
    struct Case
    {
        int kind, api, level;
        const char* name;
    };
    // For kind 11 the API number decides the level, and both 5 and 7 give level 4. The other kinds
    // are checked with API 3 and still give different levels, so there the kind decides.
    const Case cases[] = {
        {11, 3, 2, " <OpenGL ES 3.0>"}, {11, 7, 4, " <OpenGL ES 3.1 AEP>"},
        {11, 2, 1, " <OpenGL ES 2.0>"}, {11, 5, 4, " <OpenGL ES 3.1 AEP>"},
        {17, 3, 12, " <OpenGL 4.5>"},   {8, 3, 1, " <OpenGL ES 2.0>"},
        {16, 3, 0, " <OpenGL>"},
    };
    for (const Case& c : cases)
    {
        const int level = GetGLESContextLevelForKind(c.kind, c.api);
        EXPECT_EQ(c.level, level) << c.kind << " " << c.api;
        EXPECT_STREQ(c.name, GetGLESContextLevelName(level)) << c.kind << " " << c.api;
    }
    // The switch changes the name of level 2 but not that of level 0. It holds until the end of
    // the test, which is why the table is checked first.
    ScopedCommandLine clamped({"-force-clamped"});
    EXPECT_STREQ(" <OpenGL ES 3.0 (no extensions)>", GetGLESContextLevelName(2));
    EXPECT_STREQ(" <OpenGL>", GetGLESContextLevelName(0));
}

TEST_P(GfxDeviceGLESLevelTest, CreationPrintsItsLineAndTellsThePlugins)
{
    s_DeviceGLESPrinted.clear();
    s_DeviceGLESPluginEvents.clear();
    // The callback and the print override must be in place before the device is constructed,
    // because the initialize event and the log line come from its construction.
    GetPluginDeviceEventCallbacks().Register(&DeviceGLESPluginEvent);
    const ConsolePrintOverride saved = SetConsolePrintOverride(&DeviceGLESPrintCapture);
    {
        GLESTestDevice device(GetParam());
        // Restored as soon as construction ends, so later messages are no longer captured.
        SetConsolePrintOverride(saved);
        VANTO_REQUIRE_GLES_DEVICE(device);
        const int level = GetParam() == 2 ? 1 : 2;
        EXPECT_EQ(level, device.Device().GetBackendLevel());
        EXPECT_EQ(GetParam() == 2 ? kGfxRendererOpenGLES20 : kGfxRendererOpenGLES3x, device.Device().GetRenderer());
        const GraphicsCaps& caps = GetGraphicsCaps();
        char expected[256];
        // The level names begin with a space, so two spaces follow "Context level". The search
        // compares whole strings, including the line break at the end.
        snprintf(expected, sizeof(expected),
                 "OPENGL LOG: Creating OpenGL ES %d.%d graphics device ; Context level %s ; Context handle %d\n",
                 caps.glMajorVersion, caps.glMinorVersion, GetGLESContextLevelName(level),
                 static_cast<int>(device.Context().NativeHandle()));
        EXPECT_NE(std::find(s_DeviceGLESPrinted.begin(), s_DeviceGLESPrinted.end(), expected),
                  s_DeviceGLESPrinted.end());
        EXPECT_EQ(std::vector<int>{kGfxDeviceEventInitialize}, s_DeviceGLESPluginEvents);
        EXPECT_EQ(1, GLESTestDevice::InitCalls());
    }
    // The device was destroyed at the end of the block above, so the shutdown event has been
    // recorded by now.
    SetConsolePrintOverride(saved);
    GetPluginDeviceEventCallbacks().Unregister(&DeviceGLESPluginEvent);
    if (!s_DeviceGLESPluginEvents.empty())
    {
        EXPECT_EQ((std::vector<int>{kGfxDeviceEventInitialize, kGfxDeviceEventShutdown}), s_DeviceGLESPluginEvents);
    }
}

TEST_P(GfxDeviceGLESLevelTest, ClearReadsBackExactlyOnTheBackBuffer)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    // The values cover both ends of the byte range and their neighbours, where rounding errors
    // would show. For k = 255 the colour is (255, 0, 127, 255), since k / 2 is an integer
    // division.
    for (int k : {0, 1, 17, 128, 254, 255})
    {
        gfx.BeginFrame();
        const ColorRGBAf color = DeviceGLESColor(k, 255 - k, k / 2, 255);
        gfx.Clear(7, &color, 1.0f, 0);
        EXPECT_EQ(PackDeviceGLESColor(k, 255 - k, k / 2, 255), device.ReadPixel(3, 5)) << k;
        uint8_t rgba[4 * 4 * 4] = {};
        ASSERT_TRUE(gfx.CaptureScreenshot(0, 0, 4, 4, rgba));
        EXPECT_EQ(k, rgba[0]);
        // Green of the last of the 16 pixels, so the first and the last pixel of the capture are
        // both checked.
        EXPECT_EQ(255 - k, rgba[4 * 15 + 1]);
        gfx.EndFrame();
    }
}

TEST_P(GfxDeviceGLESLevelTest, ClearReadsBackExactlyOnATextureSurface)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    const TextureID texture = gfx.AllocTextureID();
    RenderSurfaceBase* color = gfx.CreateRenderColorSurface(texture, 16, 8, 1, 1, 2, 0, 0);
    RenderSurfaceBase* depth = gfx.CreateRenderDepthSurface(0, 16, 8, 1, 2, 2, 0);
    ASSERT_EQ(0u, color->flags & kRenderSurfaceCreationFailed);
    RenderTargetSetup setup;
    InitRenderPassSetupGLES(setup, color, depth);
    gfx.SetRenderTargets(setup);
    EXPECT_EQ(color, gfx.GetActiveRenderColorSurface(0));
    for (int k : {3, 77, 200})
    {
        // All four channels differ, so swapped channels are noticed: k = 200 gives (200, 201, 202,
        // 55). The alpha below 255 also shows that the surface stores alpha.
        const ColorRGBAf value = DeviceGLESColor(k, k + 1, k + 2, 255 - k);
        gfx.Clear(1, &value, 1.0f, 0);
        std::vector<uint8_t> pixels(16 * 8 * 4);
        ImageReference image(16, 8, 16 * 4, 4, pixels.data());
        ASSERT_TRUE(gfx.ReadbackImage(image, 0, 0, 16, 8, 0, 0));
        EXPECT_EQ(k, pixels[0]);
        EXPECT_EQ(k + 1, pixels[1]);
        EXPECT_EQ(k + 2, pixels[2]);
        EXPECT_EQ(255 - k, pixels[3]);
        // The last byte of the image is the alpha of its last pixel, which shows that the readback
        // filled the whole 16 by 8 area.
        EXPECT_EQ(255 - k, pixels.back());
    }
    // Both surfaces are still the active render targets when they are destroyed.
    gfx.DestroyRenderSurface(color);
    gfx.DestroyRenderSurface(depth);
}

// Levels 1 and 2 have no compute: a created buffer has no GL buffer and takes no data, and scripts are given no
// random-write target to bind. The targets themselves are device state: slots 0 to 7, the last set kind wins.
TEST_P(GfxDeviceGLESLevelTest, LevelsWithoutComputeRefuseComputeBuffers)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    EXPECT_FALSE(GetGraphicsCaps().supportsComputeShaders);
    EXPECT_EQ(0, GetGraphicsCaps().maxRandomWriteTargets);
    // The ID stays usable without a GL buffer behind it: setting data, asking for the native
    // pointer, destroying and freeing are all called on it.
    const ComputeBufferID buffer = gfx.CreateComputeBufferID();
    gfx.CreateComputeBuffer(buffer, 16, 4, 2);
    const float data[16] = {1.0f};
    gfx.SetComputeBufferData(buffer, data, sizeof(data));
    EXPECT_EQ(nullptr, gfx.GetNativeComputeBufferPointer(buffer));
    gfx.DestroyComputeBuffer(buffer);
    gfx.FreeComputeBufferID(buffer);

    LogCapture log;
    // Slot 8 is one past the last valid slot. The call logs one error and sets nothing.
    gfx.SetRandomWriteTargetTexture(8, 5);
    EXPECT_EQ(1u, log.CountOf("Random write target index out of bounds"));
    EXPECT_FALSE(gfx.HasRandomWriteTargets());
    gfx.SetRandomWriteTargetTexture(7, 5);
    gfx.SetRandomWriteTargetTexture(3, 6);
    gfx.SetRandomWriteTargetBuffer(3, 9);
    // The highest used slot stays 7 although slot 3 was set later.
    EXPECT_EQ(7, gfx.GetState().randomWriteHighest);
    EXPECT_EQ(0u, gfx.GetState().randomWriteTextures[3]) << "the buffer replaces the texture";
    EXPECT_EQ(9u, gfx.GetState().randomWriteBuffers[3]);
    gfx.ClearRandomWriteTargets();
    EXPECT_FALSE(gfx.HasRandomWriteTargets());
    EXPECT_EQ(0u, gfx.GetState().randomWriteTextures[7]);
    EXPECT_EQ(0u, gfx.GetState().randomWriteBuffers[3]);

    // No programs and no constant buffers either.
    const char kernel[] = "#version 310 es\nlayout(local_size_x = 1) in;\nvoid main() {}\n";
    // The length leaves out the terminating zero of the array.
    EXPECT_EQ(nullptr, gfx.CreateComputeProgram(reinterpret_cast<const uint8_t*>(kernel), sizeof(kernel) - 1));
    const unsigned sizes[2] = {16, 64};
    // Filled with a non-zero value so that the zeros below prove that the call wrote both IDs.
    ComputeConstantBufferID ids[2] = {7, 7};
    gfx.CreateComputeConstantBuffers(2, sizes, ids);
    EXPECT_EQ(0u, ids[0]);
    EXPECT_EQ(0u, ids[1]);
}

// No OpenGL ES context gives a skin-pose buffer: GPU skinning stays on the CPU.
TEST_P(GfxDeviceGLESLevelTest, NoContextGivesSkinPoseBuffers)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    EXPECT_EQ(nullptr, gfx.CreateGPUSkinPoseBuffer());
    // Callers may pass the null result straight back to the delete function.
    gfx.DeleteGPUSkinPoseBuffer(nullptr);
}

// Each TEST_P above runs twice, with API 2 and with API 3.
INSTANTIATE_TEST_SUITE_P(Api, GfxDeviceGLESLevelTest, testing::Values(2, 3));

TEST(GfxDeviceGLESLifecycle, OwnershipMovesTheContextAndPresentAsksTheShell)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    // Releasing leaves no context current on this thread, and acquiring makes the device's context
    // current again with exactly one call to the shell.
    gfx.ReleaseThreadOwnership();
    EXPECT_EQ(kGLESNoContext, GetCurrentGLESNativeContext());
    const int before = GLESTestDevice::MakeCurrentCalls();
    gfx.AcquireThreadOwnership();
    EXPECT_EQ(before + 1, GLESTestDevice::MakeCurrentCalls());
    EXPECT_EQ(device.Context().NativeHandle(), GetCurrentGLESNativeContext());
    gfx.PresentFrame();
    EXPECT_EQ(1, GLESTestDevice::PresentCalls());
    // After a restore every state is applied in full again, and the target still clears.
    EXPECT_TRUE(gfx.RestoreDevice());
    // The restore only marks the framebuffer switch as pending. The clear that follows has to
    // carry it out before it can reach the target.
    EXPECT_TRUE(gfx.GetFrameBuffer().IsSwitchPending());
    const ColorRGBAf color = DeviceGLESColor(9, 8, 7, 255);
    gfx.Clear(1, &color, 1.0f, 0);
    EXPECT_EQ(PackDeviceGLESColor(9, 8, 7, 255), device.ReadPixel(1, 1));
}

TEST(GfxDeviceGLESLifecycle, AfterAContextLossTheDeviceRebuildsWhatItNeeds)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    GfxBuffer* buffer = gfx.CreateVertexBuffer();
    gfx.UpdateBuffer(buffer, 0, 0, 64, nullptr, false);
    // The buffer is deleted before the reload, so the pool may be holding its storage for reuse.
    // Storage from a lost context must not be handed out again, hence the free count of 0.
    gfx.DeleteBuffer(buffer);
    gfx.ReloadResources();
    EXPECT_EQ(0u, BufferManagerGLES::Get().FreeCount(kDataStaticVertex));
    EXPECT_NE(nullptr, gfx.GetDynamicVBO());
    RenderSurfaceBase* color = gfx.CreateRenderColorSurface(gfx.AllocTextureID(), 4, 4, 1, 1, 2, 0, 0);
    RenderTargetSetup setup;
    InitRenderPassSetupGLES(setup, color, nullptr);
    gfx.SetRenderTargets(setup);
    const ColorRGBAf value = DeviceGLESColor(1, 2, 3, 4);
    gfx.Clear(1, &value, 1.0f, 0);
    std::vector<uint8_t> pixels(4 * 4 * 4);
    ImageReference image(4, 4, 16, 4, pixels.data());
    ASSERT_TRUE(gfx.ReadbackImage(image, 0, 0, 4, 4, 0, 0));
    EXPECT_EQ(3, pixels[2]);
    gfx.DestroyRenderSurface(color);
    // The shell's back buffer is still the one drawn to.
    const ColorRGBAf back = DeviceGLESColor(40, 50, 60, 255);
    // No new targets are set after the colour surface is destroyed, so the device has to return to
    // the back buffer by itself.
    gfx.Clear(1, &back, 1.0f, 0);
    EXPECT_EQ(PackDeviceGLESColor(40, 50, 60, 255), device.ReadPixel(2, 2));
}

TEST(GfxDeviceGLESLifecycle, TheDeviceTakesWhatWasLeftBehindWithIt)
{
    TextureID texture = 0;
    {
        GLESTestDevice device;
        VANTO_REQUIRE_GLES_DEVICE(device);
        GfxDeviceGLES& gfx = device.Device();
        // The texture, the index buffer and the constant buffer are left unreleased on purpose, so
        // that the device's destruction has to clean them up.
        texture = gfx.AllocTextureID();
        const uint8_t texel[4] = {1, 2, 3, 4};
        gfx.UploadTexture2D(texture, 2, texel, sizeof(texel), 1, 1, 4, 1, 0, 0, 0);
        GfxBuffer* buffer = gfx.CreateIndexBuffer();
        gfx.UpdateBuffer(buffer, 0, 0, 16, nullptr, false);
        const float constants[4] = {};
        gfx.UpdateConstantBuffer(3, sizeof(constants), constants);
        ASSERT_NE(nullptr, QueryTextureGLES(texture));
    }
    // Nothing is left to leak or to reach a freed pool (AddressSanitizer runs check it).
    EXPECT_EQ(nullptr, BufferManagerGLES::GetIfCreated());
}
