// The main display's rendering surface against the real OpenGL ES device, made the way the player makes
// it: the shell's context from the API choice, the device adopting the main display's context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <type_traits>

#include "Classes/DisplayManager.h"
#include "Classes/GlesHelper.h"
#include "Classes/RenderingSurface.h"
#include "Classes/UI/VantoView.h"
#include "Runtime/GfxDevice/GLES/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLESShell.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/GLES/TextureGLES.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/LowerResBlitTexture.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Player/DisplaySurfaceGlue.h"
#include "Runtime/Player/GLESContextGlue.h"
#include "Shims/OS/GLContext.h"
#include "Shims/OS/Views.h"
#include "Testing/GLES/GLESTestContext.h"

namespace
{
// Hands out the context that SetUp kept as the selected one. It is a different context from the
// main display's, in which the device renders.
void* DisplaySurfaceShellContext()
{
    return GetSelectedEAGLContext();
}

// Lets the device have the main display's surface and context made during its own creation. The
// surface record is made once, so a repeated call adds no second one.
void DisplaySurfaceInitMain()
{
    DisplayManager::Instance().GetMainDisplay()->InitRendering();
}

// Has a context to give only after the main display's rendering was initialised, since that step
// creates it.
void* DisplaySurfaceMainContext()
{
    return GetMainEAGLContext();
}

// The untyped pointer comes from the two context hooks above, which both start from a GLContext
// pointer, so the cast back is exact.
bool DisplaySurfaceMakeCurrent(void* context)
{
    return osshim::GLContext::SetCurrent(static_cast<osshim::GLContext*>(context));
}

// Frames that reached the shell's present hook; SetUp sets it back to zero for each test.
int s_DisplaySurfacePresents = 0;
void DisplaySurfacePresent(const VantoFrameStats&)
{
    ++s_DisplaySurfacePresents;
}

// Uses the byte order of ScreenPixel, red lowest and alpha 255 on top: (10, 200, 30) becomes
// 0xFF1EC80A. Components must stay within 0 to 255, as a larger one would spill into its
// neighbour.
uint32_t PackDisplayColor(int r, int g, int b)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | 255u << 24;
}

// Runs each test on a real device for the API version given as the parameter. SetUp replaces
// process-wide hooks, operations, capabilities and the device factory, keeping the old values in
// the members for TearDown. When no context or device can be made, m_Device stays null, and each
// test has to ask Ready before touching a surface.
class DisplaySurfaceTest : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        GLESTestContext::SetEnvironment();
        osshim::ResetViewEnvironment();
        osshim::Screen screen = osshim::GetMainScreen();
        // At scale 1 the screen is 64 by 48 pixels, so the coordinates given to ScreenPixel run
        // from 0 to 63 and from 0 to 47.
        screen.bounds = {0.0, 0.0, 64.0, 48.0};
        screen.scale = 1.0;
        osshim::SetMainScreen(screen);
        DisplayManager::Destroy();
        m_View = std::make_unique<VantoRenderingView>(osshim::Rect{0.0, 0.0, 64.0, 48.0});
        m_Window = std::make_unique<osshim::Window>(osshim::Rect{0.0, 0.0, 64.0, 48.0});
        // The view has to be known before rendering is initialised, because the surface record is
        // made for the view's layer.
        DisplayManager::Instance().GetMainDisplay()->CreateWithWindowAndView(m_Window.get(), m_View.get());

        osshim::GLContext* shell = CreateSharedEAGLContext(nullptr, GetParam());
        // Returning here leaves m_SavedCaps null, which tells TearDown that no hooks, factory or
        // device were changed.
        if (shell == nullptr)
        {
            m_Reason = osshim::LastGLContextError();
            return;
        }
        KeepSelectedEAGLContext(shell);
        GLESContextShellHooks hooks;
        hooks.getShellContext = &DisplaySurfaceShellContext;
        hooks.initMainDisplayRendering = &DisplaySurfaceInitMain;
        hooks.getMainDisplayContext = &DisplaySurfaceMainContext;
        hooks.makeCurrent = &DisplaySurfaceMakeCurrent;
        hooks.present = &DisplaySurfacePresent;
        m_SavedHooks = SetGLESContextShellHooks(hooks);
        // Default operations replace whatever was set before, so each test begins from the same
        // state.
        m_SavedOperations = SetGLESShellOperations(GLESShellOperations());
        InstallGLESContextGlue();
        // Copied before the device is created, so that TearDown can put back the values from
        // before this test.
        m_SavedCaps = std::make_unique<GraphicsCaps>(GetGraphicsCaps());
        m_SavedFactory = RegisterGfxDeviceGLES();
        SetRenderingApiAlias(GetParam());
        // The cast relies on the OpenGL ES factory registered just above. A failed creation gives
        // null, which the cast keeps and Ready then reports.
        m_Device = static_cast<GfxDeviceGLES*>(CreateGfxDevice(0));
        if (m_Device != nullptr)
            InitRenderingGLES(GetParam());
        s_DisplaySurfacePresents = 0;
    }

    void TearDown() override
    {
        if (m_SavedCaps != nullptr)
        {
            // The engine buffers go while their device still exists, and the device goes while its
            // hooks are still installed; only then are the old ones put back. A test that has
            // already destroyed both makes these two calls run a second time.
            DestroyEngineBuffersAllDisplays();
            DestroyGfxDevice();
            SetGLESDeviceFactory(m_SavedFactory);
            SetGLESShellOperations(m_SavedOperations);
            SetGLESContextShellHooks(m_SavedHooks);
            ResetGLESContextGlue();
            SetRenderingApiAlias(0);
            GetGraphicsCaps() = *m_SavedCaps;
        }
        // The manager ends after the device, because its main connection owns the context the
        // device rendered in.
        DisplayManager::Destroy();
        osshim::GLContext::SetCurrent(nullptr);
        KeepSelectedEAGLContext(nullptr);
        osshim::ResetViewEnvironment();
    }

    // Without a device the test is skipped, but when CI is exactly "true" a failure is recorded
    // too, so a build machine that lost its driver does not pass unnoticed. An unset variable
    // counts as not being on CI.
    bool Ready()
    {
        if (m_Device != nullptr)
            return true;
        const char* ci = std::getenv("CI");
        if (ci != nullptr && std::string(ci) == "true")
            ADD_FAILURE() << "no OpenGL ES device: " << m_Reason;
        return false;
    }

    DisplayConnection& Main() { return *DisplayManager::Instance().GetMainDisplay(); }
    VantoDisplaySurfaceGLES& Surface() { return *Main().GetSurfaceGLES(); }

    // What the view does: rebuild, then hand the engine the frame's buffers.
    void Recreate(const RenderingSurfaceParams& params)
    {
        // The rebuild may replace the colour and depth buffers, so they are read from the surface
        // only afterwards; handing them over first would leave the engine drawing into the old
        // ones.
        Main().RecreateSurface(params);
        ApplyMainSurfaceToEngine(Surface().renderColorBuffer, Surface().renderDepthBuffer);
    }

    void ClearFrame(int r, int g, int b)
    {
        // Dividing by 255 makes the colour return unchanged from an 8-bit buffer: 200 becomes
        // about 0.784 and is stored as 200 again.
        const ColorRGBAf color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
        m_Device->BeginFrame();
        m_Device->Clear(1 | 2, &color, 1.0f, 0);
        m_Device->Finish();
    }

    uint32_t ScreenPixel(int x, int y)
    {
        const GLESEntryPoints& gl = GetProcessGLESEntryPoints();
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, Surface().systemFramebuffer);
        // A failed read leaves these zeros in place, and zero never equals a packed colour, whose
        // alpha is 255.
        uint8_t pixel[4] = {};
        gl.glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        // The framebuffer was bound directly, not through the device, so this notification follows
        // before the device is used again.
        NotifyCurrentContextGLES();
        return uint32_t(pixel[0]) | uint32_t(pixel[1]) << 8 | uint32_t(pixel[2]) << 16 | uint32_t(pixel[3]) << 24;
    }

    // The connection only borrows the view and window. As members they outlast TearDown, where the
    // manager holding their addresses ends.
    std::unique_ptr<VantoRenderingView> m_View;
    std::unique_ptr<osshim::Window> m_Window;
    GfxDeviceGLES* m_Device = nullptr;
    // This text stands when a context was made but the device was not; a failed context replaces
    // it with the platform's error.
    std::string m_Reason = "the OpenGL ES device could not be made";
    GLESContextShellHooks m_SavedHooks;
    GLESShellOperations m_SavedOperations;
    std::unique_ptr<GraphicsCaps> m_SavedCaps;
    RealGfxDeviceFactory m_SavedFactory = nullptr;
};

TEST_P(DisplaySurfaceTest, TheDeviceRendersInTheMainDisplaysContext)
{
    if (!Ready())
        GTEST_SKIP() << m_Reason;
    ASSERT_NE(nullptr, Main().GetSurface());
    // After set-up the current context is the surface's own, and the next check shows that it is
    // not the selected shell context.
    EXPECT_EQ(Surface().context, osshim::GLContext::Current());
    EXPECT_NE(GetSelectedEAGLContext(), Surface().context);
    EXPECT_EQ(GetParam(), Surface().api);
}

TEST_P(DisplaySurfaceTest, RecreatingWithTheSameParametersRebuildsNothing)
{
    if (!Ready())
        GTEST_SKIP() << m_Reason;
    RenderingSurfaceParams params;
    Recreate(params);
    // The counts are running totals of builds for each part, so equal snapshots mean that nothing
    // was rebuilt in between.
    const SurfaceBuildCounts first = GetSurfaceBuildCounts();
    Recreate(params);
    const SurfaceBuildCounts second = GetSurfaceBuildCounts();
    EXPECT_EQ(first.system, second.system);
    EXPECT_EQ(first.target, second.target);
    EXPECT_EQ(first.depth, second.depth);
    EXPECT_EQ(first.engine, second.engine);
    // A render size of 0 with the target matching the screen is no change either.
    params.renderWidth = 64;
    // An explicit 64 by 48 and a size of 0 both come to the screen's size, so neither switch may
    // build a target.
    params.renderHeight = 48;
    Recreate(params);
    params.renderWidth = params.renderHeight = 0;
    Recreate(params);
    EXPECT_EQ(first.target, GetSurfaceBuildCounts().target);
}

TEST_P(DisplaySurfaceTest, ATargetOfTheScreensSizeRendersIntoTheScreenFramebuffer)
{
    if (!Ready())
        GTEST_SKIP() << m_Reason;
    Recreate(RenderingSurfaceParams());
    // With target and screen the same size there is no separate target: the engine's colour buffer
    // is the screen's renderbuffer itself, as the last of these checks shows, and presenting has
    // nothing to copy.
    EXPECT_EQ(0u, Surface().targetFramebuffer);
    EXPECT_EQ(nullptr, Surface().systemColorBuffer);
    EXPECT_EQ(nullptr, Surface().systemDepthBuffer);
    EXPECT_EQ(Surface().systemColorRenderbuffer, AsGLES(Surface().renderColorBuffer)->buffer);
    ClearFrame(10, 200, 30);
    PreparePresentGLES(&Surface());
    EXPECT_EQ(PackDisplayColor(10, 200, 30), ScreenPixel(5, 5));
    // The last pixel of the 64 by 48 screen shows that the clear covered all of it.
    EXPECT_EQ(PackDisplayColor(10, 200, 30), ScreenPixel(63, 47));
}

TEST_P(DisplaySurfaceTest, ASmallerTargetIsCopiedOverTheWholeScreen)
{
    if (!Ready())
        GTEST_SKIP() << m_Reason;
    RenderingSurfaceParams params;
    params.renderWidth = 32;
    params.renderHeight = 24;
    Recreate(params);
    // Half the screen's size in each direction needs a texture of its own, which presenting then
    // stretches over the screen.
    ASSERT_NE(0u, Surface().targetTexture);
    ASSERT_NE(nullptr, Surface().systemColorBuffer);
    ClearFrame(70, 80, 90);
    ShellScreenManager screen;
    ScreenManager* previousScreen = GetScreenManagerPtr();
    // The copy takes its blit texture from the current screen manager. The local one is installed
    // only for the copy and replaced before it goes out of scope, but its texture can still be
    // examined through the object.
    SetScreenManager(&screen);
    PreparePresentGLES(&Surface());
    SetScreenManager(previousScreen);
    // A flat colour filtered linearly stays that colour at every pixel centre.
    for (const auto& [x, y] : {std::pair{1, 1}, std::pair{32, 24}, std::pair{62, 46}})
        EXPECT_EQ(PackDisplayColor(70, 80, 90), ScreenPixel(x, y)) << x << "," << y;
    // The copy samples through the screen's blit texture, which keeps the copied size; the surface's record
    // under its id lasts only for the copy.
    const LowerResBlitTexture* blit = screen.FindLowerResBlitTexture();
    ASSERT_NE(nullptr, blit);
    EXPECT_NE(0u, blit->GetTextureID());
    EXPECT_EQ(32, blit->GetDataWidth());
    EXPECT_EQ(24, blit->GetGPUHeight());
    // The texel size is the inverse of the copied size, not of the screen's: 1/32 and 1/24 rather
    // than 1/64 and 1/48.
    EXPECT_FLOAT_EQ(1.0f / 32.0f, blit->GetTexelSize().x);
    EXPECT_FLOAT_EQ(1.0f / 24.0f, blit->GetTexelSize().y);
    EXPECT_EQ(nullptr, QueryTextureGLES(blit->GetTextureID()));

    // The copy's blitter is the shell's; the device's destruction deletes its program.
    const GLuint program = GetDisplayBlitter().program;
    ASSERT_NE(0u, program);
    // The shell and the device each keep a blitter with its own program, so deleting one does not
    // remove the other.
    EXPECT_NE(program, m_Device->GetFrameBuffer().Blitter().program);
    const GLESSymbolLookup lookup = GetProcessGLESSymbolLookup();
    auto isProgram = reinterpret_cast<PFNGLISPROGRAMPROC>(lookup.symbol("glIsProgram", lookup.userData));
    EXPECT_TRUE(isProgram(program));
    DestroyEngineBuffersAllDisplays();
    DestroyGfxDevice();
    // The device is gone, so the pointer is cleared. TearDown goes by the saved capabilities and
    // still restores everything else.
    m_Device = nullptr;
    EXPECT_EQ(0u, GetDisplayBlitter().program);
    // The query can still be made because the context belongs to the main display's connection,
    // which lasts until TearDown, and not to the device.
    EXPECT_FALSE(isProgram(program));
}

TEST_P(DisplaySurfaceTest, MultisamplingWithATargetResolvesIntoItAndCopiesTheResolvedBuffer)
{
    if (!Ready())
        GTEST_SKIP() << m_Reason;
    RenderingSurfaceParams params;
    params.msaaSamples = 4;
    params.renderWidth = 32;
    params.renderHeight = 24;
    Recreate(params);
    if (!msaaSupported)
    {
        // API 2 on Mesa has no APPLE multisampling: nothing is multisampled whatever was asked.
        EXPECT_EQ(0, Surface().msaaSamples);
        EXPECT_EQ(0u, Surface().msaaFramebuffer);
        const long targets = GetSurfaceBuildCounts().target;
        // Asking for 2 samples instead of 4 still comes to 0 here, so the changed request must not
        // rebuild the target.
        params.msaaSamples = 2;
        Recreate(params);
        EXPECT_EQ(targets, GetSurfaceBuildCounts().target);
        return;
    }
    EXPECT_EQ(4, Surface().msaaSamples);
    ASSERT_NE(0u, Surface().msaaFramebuffer);
    ASSERT_NE(nullptr, Surface().resolvedColorBuffer);
    // The engine draws into the multisampled renderbuffer. Presenting resolves it into the 32 by
    // 24 buffer and copies that one to the 64 by 48 screen.
    EXPECT_EQ(Surface().msaaRenderbuffer, AsGLES(Surface().renderColorBuffer)->buffer);
    ClearFrame(200, 100, 50);
    PreparePresentGLES(&Surface());
    EXPECT_EQ(PackDisplayColor(200, 100, 50), ScreenPixel(3, 3));
    EXPECT_EQ(PackDisplayColor(200, 100, 50), ScreenPixel(60, 44));
}

TEST_P(DisplaySurfaceTest, NoDepthStencilGivesAStoragelessDepthSurface)
{
    if (!Ready())
        GTEST_SKIP() << m_Reason;
    RenderingSurfaceParams params;
    params.noDepthStencil = true;
    Recreate(params);
    EXPECT_EQ(0u, Surface().depthRenderbuffer);
    // The engine is handed a depth surface even without depth; only its storage is missing, so
    // that is what has to be tested.
    EXPECT_FALSE(HasStorage(Surface().renderDepthBuffer));
    // Only the depth setting changes between the two rebuilds, so this alone has to bring the
    // renderbuffer back.
    params.noDepthStencil = false;
    Recreate(params);
    EXPECT_NE(0u, Surface().depthRenderbuffer);
    EXPECT_TRUE(HasStorage(Surface().renderDepthBuffer));
}

TEST_P(DisplaySurfaceTest, PresentingShowsTheScreenRenderbufferAndCarriesOutAResolutionRequest)
{
    if (!Ready())
        GTEST_SKIP() << m_Reason;
    Recreate(RenderingSurfaceParams());
    // The platform's count runs on across tests, so only the difference is checked.
    const long shown = osshim::GetPresentedRenderbufferCount();
    // Fractions are dropped, not rounded: 16.7 by 12.2 gives a 16 by 12 target. The request only
    // marks the surface; the rebuild happens in Present.
    Main().RequestRenderingResolution(16.7, 12.2);
    EXPECT_TRUE(Main().NeedsRecreateSurface());
    Main().Present();
    EXPECT_EQ(shown + 1, osshim::GetPresentedRenderbufferCount());
    EXPECT_FALSE(Main().NeedsRecreateSurface());
    EXPECT_EQ(16u, Surface().targetWidth);
    EXPECT_EQ(12u, Surface().targetHeight);
    // The stored request is already the whole number 16, not the 16.7 that was asked for.
    EXPECT_EQ(16.0, Main().GetRequestedRenderingWidth());
}

TEST_P(DisplaySurfaceTest, TheEnginesPresentReachesTheShellWithTheFrame)
{
    if (!Ready())
        GTEST_SKIP() << m_Reason;
    Recreate(RenderingSurfaceParams());
    // The device's present goes through the glue to the installed hook, which here only counts and
    // shows nothing on the screen.
    m_Device->PresentFrame();
    EXPECT_EQ(1, s_DisplaySurfacePresents);
}

// Each test runs once for API 2 and once for API 3, with names ending in ES2 and ES3.
INSTANTIATE_TEST_SUITE_P(Api, DisplaySurfaceTest, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });

TEST(GLESContextGlue, WithoutAShellContextTheDeviceDoesNotStart)
{
    GLESTestContext::SetEnvironment();
    // Default hooks provide no shell context. There is no fixture here, so the test saves the
    // process-wide state itself and puts it back at the end.
    const GLESContextShellHooks savedHooks = SetGLESContextShellHooks(GLESContextShellHooks());
    const GLESShellOperations savedOperations = SetGLESShellOperations(GLESShellOperations());
    InstallGLESContextGlue();
    const RealGfxDeviceFactory savedFactory = RegisterGfxDeviceGLES();
    SetRenderingApiAlias(3);
    EXPECT_FALSE(InitBackendGLESContext(3));
    // The failed context must also stop the ordinary way of creating a device: the result is null
    // and no device is registered.
    EXPECT_EQ(nullptr, CreateGfxDevice(0));
    EXPECT_FALSE(IsGfxDeviceCreated());
    SetRenderingApiAlias(0);
    SetGLESDeviceFactory(savedFactory);
    SetGLESShellOperations(savedOperations);
    SetGLESContextShellHooks(savedHooks);
    ResetGLESContextGlue();
}

TEST(GLESContextGlue, TheContextIsNeverLost)
{
    // Starting from true shows that the check itself clears the flag; a true result with the flag
    // cleared means carrying on without rebuilding anything.
    bool recreate = true;
    EXPECT_TRUE(CheckGLESContextLost(recreate));
    EXPECT_FALSE(recreate);
    EXPECT_TRUE(IsGLESFrameReady());
}

TEST(GLESContextGlue, FrameStatisticsAreCopiedFieldByField)
{
    // A device without graphics is enough, as only its statistics are read. It is a local, so it
    // has to be unregistered before the test ends.
    NullGfxDevice device;
    SetGfxDevice(&device);
    GfxDeviceStats& stats = device.GetFrameStats();
    // Times are in seconds here and in microseconds in the copy: 1.5 becomes 1500000. The three
    // values are exact in binary, so the conversion cannot blur the comparison.
    stats.timing.start = 1.5;
    stats.timing.frameTime = 0.25f;
    stats.timing.workerTime = 0.125f;
    stats.timing.active = true;
    stats.renderTextureBytes = 4096;
    // The counters from here on get different values, so two fields swapped in the copy would be
    // noticed.
    stats.totals.kept = 11;
    stats.totals.perFrame[0] = 12;
    stats.totals.perFrame[1] = 13;
    stats.draws.calls = 21;
    stats.draws.ranges = 22;
    stats.draws.primitives = 23;
    stats.draws.vertices = 24;
    stats.draws.dynamicBatchingTicks = 25;
    stats.draws.setPassCalls = 26;
    stats.draws.dynamicBatches = 27;
    stats.draws.dynamicBatchedMeshes = 28;
    stats.frame.renderTargetChanges = 29;
    stats.screen.width = 64;
    stats.screen.height = 48;
    stats.screen.samples = 4;
    stats.grabCount = 3;
    VantoFrameStats frame;
    FillFrameStats(frame);
    SetGfxDevice(nullptr);
    EXPECT_EQ(1500000u, frame.gpuStartMicroseconds);
    EXPECT_EQ(250000u, frame.gpuFrameMicroseconds);
    EXPECT_EQ(125000u, frame.workerMicroseconds);
    EXPECT_EQ(4096u, frame.renderTextureBytes);
    EXPECT_EQ(11u, frame.keptTotal);
    EXPECT_EQ(12u, frame.perFrameTotal0);
    // The flag is a bool in the device's statistics and arrives as the number 1.
    EXPECT_EQ(1, frame.timingActive);
    EXPECT_EQ(21, frame.drawCalls);
    EXPECT_EQ(13u, frame.perFrameTotal1);
    EXPECT_EQ(22, frame.drawRanges);
    EXPECT_EQ(23, frame.primitives);
    EXPECT_EQ(24, frame.vertices);
    EXPECT_EQ(25u, frame.dynamicBatchingTicks);
    EXPECT_EQ(26, frame.setPassCalls);
    EXPECT_EQ(27, frame.dynamicBatches);
    EXPECT_EQ(28, frame.dynamicBatchedMeshes);
    EXPECT_EQ(29, frame.renderTargetChanges);
    EXPECT_EQ(64, frame.screenWidth);
    EXPECT_EQ(48, frame.screenHeight);
    EXPECT_EQ(4, frame.screenSamples);
    EXPECT_EQ(3, frame.grabCount);
    // Without a time manager the timing part stays zero.
    EXPECT_EQ(0u, frame.frameIndex);
}
} // namespace
