/*
 * Runs whole frames through PlayerLoop and compares what the slots, the graphics device, the
 * screen and the modules were asked to do with expected lists. The fixtures build on each other:
 * the first gives an empty slot table and a fake clock, the second adds the core slots with a
 * recording device and screen, and the third adds recording modules. Each one installs pointers to
 * its own members in process-wide places and takes them out again in TearDown. Time moves only
 * through Frame, which makes the number of fixed steps predictable.
 */
#include <gtest/gtest.h>

#include <gc/gc.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Interfaces/IRenderingFrame.h"
#include "Runtime/Core/Interfaces/IScriptWebRequests.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/EngineSplashScreen.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Graphics/MeshIntermediateRenderer.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Sprites/SplashLogoTestSupport.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Player/EngineEntryPoints.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Time/DelayedCallManager.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Time/TimeSinceStartup.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace
{
// At file level because slot functions are plain pointers and cannot carry a reference to the
// fixture.
std::vector<std::string> s_Calls;
double s_PlayerLoopFakeNow = 0.0;

double PlayerLoopFakeNow()
{
    return s_PlayerLoopFakeNow;
}

// The slot is a template argument because slot functions take no parameters; each instance is a
// separate function that records its own slot's name.
template <PlayerLoopSlot Slot> void Record()
{
    s_Calls.push_back(GetPlayerLoopSlotInfo(Slot).name);
}

// Runs each test over an empty slot table and a time manager on a hand-driven clock, and puts the
// process's table back afterwards.
class PlayerLoopTest : public ::testing::Test
{
protected:
    // The table is saved before it is emptied. The fake clock is installed before the time manager
    // is reset, so the reset cannot pick up real time.
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        m_Saved = GetPlayerLoopSlots();
        GetPlayerLoopSlots() = PlayerLoopSlots{};
        s_PlayerLoopFakeNow = 1.0;
        SetTimeSinceStartupSource(&PlayerLoopFakeNow);
        time.ResetTime(true);
        SetManagerByIndex(ManagerContext::kTimeManager, &time);
        s_Calls.clear();
    }
    void TearDown() override
    {
        // The manager table must not keep pointers to objects that end with the test. The
        // delayed-call manager is cleared here as well, because one test registers a local one.
        GetPlayerLoopSlots() = m_Saved;
        SetManagerByIndex(ManagerContext::kTimeManager, nullptr);
        SetManagerByIndex(ManagerContext::kDelayedCallManager, nullptr);
        SetTimeSinceStartupSource(nullptr);
    }

    // Moves the clock first and then runs the frame, so the frame already sees the added seconds;
    // 0.0 runs a frame with the clock standing still.
    void Frame(double realSeconds)
    {
        s_PlayerLoopFakeNow += realSeconds;
        PlayerLoop();
    }

    TimeManager time{kMemTest};

private:
    PlayerLoopSlots m_Saved;
};

// The slots are filled out of order on purpose: the expected list follows the enum, not the order
// of assignment.
TEST_F(PlayerLoopTest, FilledSlotsRunInTableOrderAroundTheFixedStepLoop)
{
    PlayerLoopFunction* frame = GetPlayerLoopSlots().frame;
    // The core slots are not registered in this test, so this function has to update the time
    // manager itself before the fixed-step loop asks for steps.
    frame[kUpdateFrameTime] = []
    {
        Record<kUpdateFrameTime>();
        GetTimeManager().Update();
    };
    frame[kResetFrameStats] = &Record<kResetFrameStats>;
    frame[kBehaviourUpdate] = &Record<kBehaviourUpdate>;
    frame[kDelayedCallsFixed] = &Record<kDelayedCallsFixed>;
    frame[kFixedBehaviourUpdate] = &Record<kFixedBehaviourUpdate>;
    frame[kDelayedCallsFrameStart] = &Record<kDelayedCallsFrameStart>;

    Frame(0.0); // first frame after a reset: time stays, one fixed step at time 0
    EXPECT_EQ((std::vector<std::string>{"UpdateFrameTime", "DelayedCallsFrameStart", "FixedBehaviourUpdate",
                                        "DelayedCallsFixed", "BehaviourUpdate", "ResetFrameStats"}),
              s_Calls);
}

TEST_F(PlayerLoopTest, FixedSlotsLoopAsOftenAsTheTimeManagerSays)
{
    // Static because a lambda that becomes a plain function pointer cannot capture a local; it is
    // set to zero separately so that a repeated run starts afresh.
    static int s_FixedSteps;
    s_FixedSteps = 0;
    GetPlayerLoopSlots().frame[kUpdateFrameTime] = [] { GetTimeManager().Update(); };
    GetPlayerLoopSlots().frame[kPhysicsFixedStep] = [] { ++s_FixedSteps; };
    Frame(0.0);
    EXPECT_EQ(1, s_FixedSteps);
    Frame(0.0); // nominal 0.02: one more step
    EXPECT_EQ(2, s_FixedSteps);
    Frame(0.1); // five steps of 0.02
    EXPECT_EQ(7, s_FixedSteps);
    // A third of a second holds 16.67 steps of 0.02, so the time left over from earlier frames
    // decides between 16 and 17.
    Frame(5.0); // clamped to a third of a second: 16 or 17 steps
    EXPECT_GE(s_FixedSteps, 7 + 16);
    EXPECT_LE(s_FixedSteps, 7 + 17);
}

TEST_F(PlayerLoopTest, ReentryIsRefusedAndTheRunningFrameGoesOn)
{
    // The inner PlayerLoop call logs the error and returns before any slot runs. BehaviourUpdate
    // is therefore recorded once, and ResetFrameStats after it shows that the outer frame was
    // completed.
    GetPlayerLoopSlots().frame[kBehaviourUpdate] = []
    {
        Record<kBehaviourUpdate>();
        PlayerLoop();
    };
    GetPlayerLoopSlots().frame[kResetFrameStats] = &Record<kResetFrameStats>;
    LogCapture log;
    Frame(0.0);
    EXPECT_EQ((std::vector<std::string>{"BehaviourUpdate", "ResetFrameStats"}), s_Calls);
    EXPECT_EQ(1u, log.CountOf("An abnormal situation has occurred: the PlayerLoop internal function has been called "
                              "recursively. Please contact Customer Support with a sample project so that we can "
                              "reproduce the problem and troubleshoot it."));
}

int s_DelayedRuns = 0;
bool CountDelayed(Object*, void*)
{
    ++s_DelayedRuns;
    return true;
}

// Uses the real core slots instead of hand-written ones, so the clock and the delayed calls are
// driven as in a running player.
TEST_F(PlayerLoopTest, CoreSlotsAdvanceTheClockAndRunDelayedCalls)
{
    RegisterCorePlayerLoopSlots();
    DelayedCallManager calls(kMemTest);
    SetManagerByIndex(ManagerContext::kDelayedCallManager, &calls);
    GameObject& target = CreateGameObject("Target", {});
    s_DelayedRuns = 0;
    // The first call is due after 0.05 seconds and then repeats every 0.05. The ten frames end at
    // 0.18, before a fourth call at 0.20.
    calls.CallDelayed(&CountDelayed, target.GetInstanceID(), nullptr, nullptr, kRunDynamicFrameRate, 0.05f, 0.05f);
    for (int i = 0; i < 10; ++i)
        Frame(0.02);
    EXPECT_EQ(10, time.GetFrameCount());
    // Frame time 0.02 × 9 after the reset frame: due at 0.05, 0.10 and 0.15.
    EXPECT_EQ(3, s_DelayedRuns);
    // Pending calls go before their target is destroyed, since the repeating call would otherwise
    // still name it.
    calls.ClearAll();
    DestroyGameObjectHierarchy(target);
}

// The null device, with what the frame asks of it written down.
class PlayerLoopRecordingDevice final : public NullGfxDevice
{
public:
    // BeginFrame and EndFrame also pass the call on to the null device, because the tests ask
    // IsInsideFrame after the frame.
    void BeginFrame() override
    {
        calls.push_back("BeginFrame");
        NullGfxDevice::BeginFrame();
    }
    void EndFrame() override
    {
        calls.push_back("EndFrame");
        NullGfxDevice::EndFrame();
    }
    void EndGeometryJobFrame() override { calls.push_back("EndGeometryJobFrame"); }
    void EndDynamicVBOFrame(unsigned) override { calls.push_back("EndDynamicVBOFrame"); }
    void SetInvertProjectionMatrix(bool invert) override
    {
        calls.push_back(invert ? "InvertProjection" : "UprightProjection");
    }
    void PresentToScreen(const int*) override { calls.push_back("PresentToScreen"); }
    void ResetFrameStats() override { calls.push_back("ResetFrameStats"); }
    // Of the colour only red is written down, with the six decimals of std::to_string: a red of
    // 0.25, depth 1 and stencil 0 give "Clear 7 0.250000 1.000000 0" for flags 7. The colour
    // pointer is read without a check, so it must not be null.
    void Clear(unsigned flags, const ColorRGBAf* color, float depth, int stencil) override
    {
        calls.push_back("Clear " + std::to_string(flags) + " " + std::to_string(color->r) + " " +
                        std::to_string(depth) + " " + std::to_string(stencil));
    }
    bool IsDeviceValid() const override { return valid; }
    // A device marked invalid cannot be brought back, so it stays lost for the whole frame.
    bool RestoreDevice() override { return false; }
    RenderSurfaceBase* GetBackBufferColorSurface() const override { return backBuffer; }
    // Only the first colour target is looked at, and it is told apart from others by its address.
    void SetRenderTargetsImpl(const RenderTargetSetup& setup) override
    {
        calls.push_back(setup.color[0] == backBuffer ? "BackBuffer" : "OtherTarget");
    }
    void SetRenderer(GfxDeviceRenderer renderer) { m_Renderer = renderer; }

    std::vector<std::string> calls;
    bool valid = true;
    // Only compared, never used.
    RenderSurfaceBase* backBuffer = reinterpret_cast<RenderSurfaceBase*>(&calls);
};

// A screen whose resolution changes are written down.
class PlayerLoopRecordingScreen final : public ShellScreenManager
{
public:
    // Reports success without changing any size, so the screen keeps the dimensions the fixture
    // gave it.
    bool SetResolutionImmediate(int32_t width, int32_t height, bool fullScreen, int32_t) override
    {
        applied.push_back(std::to_string(width) + "x" + std::to_string(height) + (fullScreen ? " full" : ""));
        return true;
    }
    std::vector<std::string> applied;
};

// The core slots against the null device, a screen and an input manager.
class PlayerLoopCoreSlotsTest : public PlayerLoopTest
{
protected:
    // The base SetUp has to come first: it empties the slot table and would wipe out the core
    // slots if they were registered before it.
    void SetUp() override
    {
        PlayerLoopTest::SetUp();
        RegisterCorePlayerLoopSlots();
        SetGfxDevice(&device);
        m_PreviousScreen = GetScreenManagerPtr();
        SetScreenManager(&screen);
        screen.SetScreenSize(640, 480);
        SetManagerByIndex(ManagerContext::kInputManager, &input);
    }
    // Takes the members out of the global places before they are destroyed. Rendering is switched
    // on again because tests turn it off and the switch outlives them; the base class restores the
    // slot table last.
    void TearDown() override
    {
        SetManagerByIndex(ManagerContext::kInputManager, nullptr);
        SetScreenManager(m_PreviousScreen);
        SetGfxDevice(nullptr);
        SetRenderingEnabled(true);
        PlayerLoopTest::TearDown();
    }

    PlayerLoopRecordingDevice device;
    PlayerLoopRecordingScreen screen;
    InputManager input{kMemTest};

private:
    ScreenManager* m_PreviousScreen = nullptr;
};

// The edges count as inside, so 0 and the full 640 and 480 are accepted while half a pixel beyond
// is not.
TEST_F(PlayerLoopCoreSlotsTest, CursorIsInsideUpToTheScreenEdges)
{
    struct Case
    {
        float x, y;
        bool inside;
    };
    const Case cases[] = {
        {0.0f, 0.0f, true},    {640.0f, 480.0f, true}, {320.0f, 200.0f, true}, {-0.5f, 10.0f, false},
        {10.0f, -0.5f, false}, {-1.0f, -1.0f, false},  {640.5f, 10.0f, false}, {10.0f, 480.5f, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.x) + ", " + std::to_string(test.y));
        // Starts from the opposite answer, so the check passes only if the frame really wrote the
        // value.
        screen.SetCursorInsideWindow(!test.inside);
        input.mousePosition = Vector2f(test.x, test.y);
        Frame(0.02);
        EXPECT_EQ(test.inside, screen.GetCursorInsideWindow());
    }
}

TEST_F(PlayerLoopCoreSlotsTest, PendingResolutionRequestIsAppliedOnceAtTheEndOfTheFrame)
{
    Frame(0.02);
    EXPECT_TRUE(screen.applied.empty());
    // The request names only the full-screen state; the 640 by 480 in the result is the current
    // screen size. The second frame afterwards adds no entry, which shows that the request was
    // used up.
    screen.RequestSetFullscreen(true);
    Frame(0.02);
    Frame(0.02);
    EXPECT_EQ(std::vector<std::string>{"640x480 full"}, screen.applied);
}

TEST_F(PlayerLoopCoreSlotsTest, DeviceFrameIsBegunFlushedEndedPresentedAndItsStatsReset)
{
    Frame(0.02);
    // The whole list is compared, so an additional device call or a changed order fails the test.
    // The back buffer appears twice: once before the frame begins and once before it ends.
    const std::vector<std::string> frame = {"BackBuffer",         "BeginFrame",      "EndGeometryJobFrame",
                                            "EndDynamicVBOFrame", "BackBuffer",      "EndFrame",
                                            "UprightProjection",  "PresentToScreen", "ResetFrameStats"};
    EXPECT_EQ(frame, device.calls);
    EXPECT_FALSE(device.IsInsideFrame());

    // A frame not to be rendered only resets the statistics.
    device.calls.clear();
    // The statistics must be reset even when nothing is drawn, so this one call remains.
    SetRenderingEnabled(false);
    Frame(0.02);
    EXPECT_EQ(std::vector<std::string>{"ResetFrameStats"}, device.calls);
}

// While the start-up logos show, each rendered frame clears the screen to the splash background after the
// display's GUI; once the fade begins the frame is no longer cleared, and when the sequence is over nothing
// is drawn.
TEST_F(PlayerLoopCoreSlotsTest, SplashSequenceClearsEachRenderedFrameUntilItFades)
{
    // Lives on the stack, so the previous settings pointer is put back before the test ends.
    PlayerSettings settings(kMemTest);
    settings.GetSplashScreen().m_SplashScreenBackgroundColor = ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f);
    Object* previousSettings = GetManagerByIndex(ManagerContext::kPlayerSettings);
    SetManagerByIndex(ManagerContext::kPlayerSettings, &settings);
    // The sequence shows logos only with the engine's own logo loaded.
    const ScopedSplashEngineLogo engineLogo(nullptr, 64.0f, 64.0f);
    EngineSplashScreen& splash = GetEngineSplashScreen();
    // The splash screen is one object for the process; assigning a new one removes state left by
    // an earlier sequence.
    splash = EngineSplashScreen();
    splash.Begin();

    const std::string clear = "Clear 7 " + std::to_string(0.25f) + " " + std::to_string(1.0f) + " 0";
    // Counts in the device's current list on each call, so it still works after the list has been
    // cleared between steps.
    auto clears = [&] { return std::count(device.calls.begin(), device.calls.end(), clear); };
    Frame(0.02);
    EXPECT_EQ(1, clears());
    const auto cleared = std::find(device.calls.begin(), device.calls.end(), clear);
    // The clear has to fall between BeginFrame and EndFrame, so positions are compared as well as
    // the count.
    EXPECT_LT(std::find(device.calls.begin(), device.calls.end(), "BeginFrame"), cleared);
    EXPECT_GT(std::find(device.calls.begin(), device.calls.end(), "EndFrame"), cleared);

    device.calls.clear();
    // The fade alone stops the clearing, while the sequence is still running; the further second
    // then brings it to its done state.
    splash.BeginFadeOut();
    Frame(0.02);
    EXPECT_EQ(0, clears());
    Frame(1.0);
    EXPECT_EQ(EngineSplashScreen::kDone, splash.GetState());

    device.calls.clear();
    // A new sequence would clear again, so a count of zero here comes from the rendering switch
    // and not from a finished splash.
    splash = EngineSplashScreen();
    splash.Begin();
    SetRenderingEnabled(false);
    Frame(0.02);
    EXPECT_EQ(0, clears());

    splash = EngineSplashScreen();
    SetManagerByIndex(ManagerContext::kPlayerSettings, previousSettings);
}

// The camera and overlay callbacks are plain functions without user data and reach the test's
// device through this pointer. It has to be set before either is installed.
PlayerLoopRecordingDevice* s_PlayerLoopCameraDevice = nullptr;

// Replaces the real camera rendering with a note of the camera's name, so the test sees which
// cameras are rendered and when without drawing anything.
void PlayerLoopRecordCameraRender(Camera& camera, CullResults&, int)
{
    s_PlayerLoopCameraDevice->calls.push_back(std::string("Render ") + camera.GetGameObject().GetName());
}

void PlayerLoopRecordOverlays(int display)
{
    s_PlayerLoopCameraDevice->calls.push_back("Overlays " + std::to_string(display));
}

// The render slot renders the texture cameras, then on the back buffer the screen cameras of display 0 and the
// display's overlays; without cameras the back buffer and the overlays still come.
TEST_F(PlayerLoopCoreSlotsTest, RenderSlotRendersTextureCamerasThenScreenCamerasThenOverlays)
{
    s_PlayerLoopCameraDevice = &device;
    SetCameraRenderEntry({nullptr, &PlayerLoopRecordCameraRender});
    GetPlayerLoopSlots().canvasRenderOverlays = &PlayerLoopRecordOverlays;
    // With no camera present the overlays directly follow BeginFrame. Only the first entries are
    // compared, because the end of the frame is covered by another test.
    Frame(0.02);
    const std::vector<std::string> empty = {"BackBuffer", "BeginFrame", "Overlays 0"};
    EXPECT_EQ(empty, std::vector<std::string>(device.calls.begin(), device.calls.begin() + 3));

    GameObject& screenCamera = CreateGameObject("Screen", {"Transform", "Camera"});
    GameObject& secondDisplay = CreateGameObject("Second", {"Transform", "Camera"});
    // Sends this camera to display 1; the expected list for display 0 has no "Render Second".
    static_cast<Camera*>(secondDisplay.QueryComponentByType(&TypeOf::Camera))->SetTargetDisplay(1);
    device.calls.clear();
    Frame(0.02);
    const std::vector<std::string> rendered = {"BackBuffer", "BeginFrame", "Render Screen", "Overlays 0"};
    EXPECT_EQ(rendered, std::vector<std::string>(device.calls.begin(), device.calls.begin() + 4));

    // The callback is removed while the test's device still exists.
    SetCameraRenderEntry({});
    DestroyGameObjectHierarchy(screenCamera);
    DestroyGameObjectHierarchy(secondDisplay);
}

// Last frame's view-projection is kept by the frame's first slot, and only while some camera asks for motion
// vectors.
TEST_F(PlayerLoopCoreSlotsTest, TheFirstSlotKeepsViewProjectionsOnlyForMotionVectors)
{
    GameObject& gameObject = CreateGameObject("Moving", {"Transform", "Camera"});
    Camera& camera = *static_cast<Camera*>(gameObject.QueryComponentByType(&TypeOf::Camera));
    // A copy, because the getter's later results are compared with this starting value.
    const Matrix4x4f atStart = camera.GetPreviousViewProjectionMatrix();
    // Moving the camera makes its current view-projection differ from the stored one, so a store
    // by the frame would be visible.
    gameObject.QueryTransform()->SetPosition(Vector3f(0.0f, 0.0f, 10.0f));
    Frame(0.02);
    EXPECT_EQ(0, std::memcmp(&atStart, &camera.GetPreviousViewProjectionMatrix(), sizeof(Matrix4x4f)))
        << "no camera draws motion vectors";

    camera.SetDepthTextureMode(Camera::kDepthTextureDepth | Camera::kDepthTextureMotionVectors);
    Frame(0.02);
    const Matrix4x4f kept = camera.GetPreviousViewProjectionMatrix();
    EXPECT_NE(0, std::memcmp(&atStart, &kept, sizeof(Matrix4x4f)));
    // Storing by hand must change nothing: the matrix the frame kept is already that of the moved
    // camera. This rules out a frame that stored some other matrix.
    camera.StorePreviousViewProjection();
    EXPECT_EQ(0, std::memcmp(&kept, &camera.GetPreviousViewProjectionMatrix(), sizeof(Matrix4x4f)))
        << "the slot stored the moved camera's matrix";
    DestroyGameObjectHierarchy(gameObject);
}

// In batch mode no camera renders: the frame-skip slot drops each camera's own draws as a render would have.
TEST_F(PlayerLoopCoreSlotsTest, ABatchModeFrameDropsEachCamerasOwnDraws)
{
    ASSERT_NE(nullptr, GetIRenderingFrame()) << "the graphics area publishes its frame slots at start-up";
    GameObject& gameObject = CreateGameObject("Viewer", {"Transform", "Camera"});
    Camera& camera = *static_cast<Camera*>(gameObject.QueryComponentByType(&TypeOf::Camera));
    // The pools have to exist before a renderer is created, and they are destroyed only after the
    // camera that owned the draw is gone.
    CreateIntermediateRendererPools();
    ASSERT_NE(nullptr, MeshIntermediateRenderer::Create(Matrix4x4f::identity, nullptr, 0, 0, 1, true, 0, &camera));
    // Batch mode is a process-wide switch, so it is turned off directly after the one frame that
    // needs it.
    SetBatchMode(true);
    Frame(0.02);
    SetBatchMode(false);
    EXPECT_EQ(0, camera.GetIntermediateRenderers().GetCount());
    DestroyGameObjectHierarchy(gameObject);
    DestroyIntermediateRendererPools();
}

// A window resize reported by the shell reaches the cameras whose aspect follows the screen, not the ones
// given an aspect of their own.
TEST_F(PlayerLoopCoreSlotsTest, ScreenResizeFromTheShellUpdatesFollowingCameraAspects)
{
    GameObject& followingObject = CreateGameObject("Following", {"Transform", "Camera"});
    GameObject& fixedObject = CreateGameObject("Fixed", {"Transform", "Camera"});
    Camera& following = *static_cast<Camera*>(followingObject.QueryComponentByType(&TypeOf::Camera));
    Camera& fixed = *static_cast<Camera*>(fixedObject.QueryComponentByType(&TypeOf::Camera));
    // Setting an aspect explicitly takes this camera out of the group that follows the screen.
    fixed.SetAspect(0.5f);
    EXPECT_FLOAT_EQ(640.0f / 480.0f, following.GetAspect());

    // 1000 by 500 gives an aspect of 2 for the following camera, up from 640 / 480, about 1.33;
    // the fixed one keeps 0.5.
    UpdateScreenOrientationAndSizeEntry(1000, 500, kLandscapeLeft);
    EXPECT_FLOAT_EQ(2.0f, following.GetAspect());
    EXPECT_FLOAT_EQ(0.5f, fixed.GetAspect());

    DestroyGameObjectHierarchy(followingObject);
    DestroyGameObjectHierarchy(fixedObject);
}

// The renderer side and the scripts' web requests as modules that write down what the frame asks.
class PlayerLoopRecordingModules final : public IRenderingFrame, public IScriptWebRequests
{
public:
    void UpdateRenderNodeQueue() override { calls.push_back("UpdateRenderNodeQueue"); }
    void ClearRenderNodeQueue() override { calls.push_back("ClearRenderNodeQueue"); }
    void CollectTemporaryRenderTextures(int unusedFrames) override
    {
        calls.push_back("CollectTemporaryRenderTextures " + std::to_string(unusedFrames));
    }
    void UpdateProceduralMaterials() override { calls.push_back("UpdateProceduralMaterials"); }
    void UpdateSceneRenderers() override { calls.push_back("UpdateSceneRenderers"); }
    void UpdateSpriteRenderers() override { calls.push_back("UpdateSpriteRenderers"); }
    void BatchModeCameraUpdate() override { calls.push_back("BatchModeCameraUpdate"); }
    void UpdateCaptureScreenshot() override { calls.push_back("UpdateCaptureScreenshot"); }
    void ReloadAllShaders() override { calls.push_back("ReloadAllShaders"); }
    void ReleaseFinishedRequests() override { calls.push_back("ReleaseFinishedRequests"); }

    // Static so that the text-rendering hook, a plain function, can add to the same list.
    static std::vector<std::string> calls;
};
std::vector<std::string> PlayerLoopRecordingModules::calls;

void PlayerLoopRecordTextRendering()
{
    PlayerLoopRecordingModules::calls.push_back("TextRenderingFrameHook");
}

class PlayerLoopModuleSlotsTest : public PlayerLoopCoreSlotsTest
{
protected:
    // The hook is set after the base SetUp, which empties the slot table it lives in. The
    // rendering frame already published is kept so that TearDown can put it back.
    void SetUp() override
    {
        PlayerLoopCoreSlotsTest::SetUp();
        PlayerLoopRecordingModules::calls.clear();
        m_PublishedRenderingFrame = GetIRenderingFrame();
        SetIRenderingFrame(&modules);
        SetIScriptWebRequests(&modules);
        GetPlayerLoopSlots().textRenderingFrameHook = &PlayerLoopRecordTextRendering;
    }
    // Batch mode is turned off here because the last case to set it need not be the one that
    // leaves it off. The module pointers go before the object they point to is destroyed.
    void TearDown() override
    {
        SetBatchMode(false);
        SetIRenderingFrame(m_PublishedRenderingFrame);
        SetIScriptWebRequests(nullptr);
        PlayerLoopCoreSlotsTest::TearDown();
    }
    IRenderingFrame* m_PublishedRenderingFrame = nullptr;

    PlayerLoopRecordingModules modules;
};

TEST_F(PlayerLoopModuleSlotsTest, RegisteredModulesAreCalledFromTheirSlotsWhenTheirConditionsHold)
{
    struct Case
    {
        const char* name;
        bool rendering;
        bool deviceValid;
        bool batchMode;
        GfxDeviceRenderer renderer;
        std::vector<std::string> calls;
    };
    // The calls expected even when the frame is not rendered. The other cases add to these: the
    // render-node queue update needs rendering enabled, and the sprite update also needs a valid
    // device.
    const std::vector<std::string> always = {"ReleaseFinishedRequests", "CollectTemporaryRenderTextures 15",
                                             "TextRenderingFrameHook",  "UpdateProceduralMaterials",
                                             "UpdateSceneRenderers",    "ClearRenderNodeQueue",
                                             "ReloadAllShaders"};
    // Each case differs from the rendered frame in one condition. A lost device loses only the
    // sprite update, batch mode gains the camera update and the Metal renderer gains the
    // screenshot capture.
    const Case cases[] = {
        {"rendered frame",
         true,
         true,
         false,
         kGfxRendererNull,
         {"ReleaseFinishedRequests", "UpdateRenderNodeQueue", "CollectTemporaryRenderTextures 15",
          "TextRenderingFrameHook", "UpdateProceduralMaterials", "UpdateSceneRenderers", "UpdateSpriteRenderers",
          "ClearRenderNodeQueue", "ReloadAllShaders"}},
        {"frame not rendered", false, true, false, kGfxRendererNull, always},
        {"device lost",
         true,
         false,
         false,
         kGfxRendererNull,
         {"ReleaseFinishedRequests", "UpdateRenderNodeQueue", "CollectTemporaryRenderTextures 15",
          "TextRenderingFrameHook", "UpdateProceduralMaterials", "UpdateSceneRenderers", "ClearRenderNodeQueue",
          "ReloadAllShaders"}},
        {"batch mode",
         true,
         true,
         true,
         kGfxRendererNull,
         {"ReleaseFinishedRequests", "UpdateRenderNodeQueue", "CollectTemporaryRenderTextures 15",
          "TextRenderingFrameHook", "UpdateProceduralMaterials", "UpdateSceneRenderers", "UpdateSpriteRenderers",
          "BatchModeCameraUpdate", "ClearRenderNodeQueue", "ReloadAllShaders"}},
        {"metal device",
         true,
         true,
         false,
         kGfxRendererMetal,
         {"ReleaseFinishedRequests", "UpdateRenderNodeQueue", "CollectTemporaryRenderTextures 15",
          "TextRenderingFrameHook", "UpdateProceduralMaterials", "UpdateSceneRenderers", "UpdateSpriteRenderers",
          "UpdateCaptureScreenshot", "ClearRenderNodeQueue", "ReloadAllShaders"}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        PlayerLoopRecordingModules::calls.clear();
        // All four conditions are set for each case, so none is carried over from the case before.
        SetRenderingEnabled(test.rendering);
        device.valid = test.deviceValid;
        device.SetRenderer(test.renderer);
        SetBatchMode(test.batchMode);
        LogCapture log;
        Frame(0.02);
        EXPECT_EQ(test.calls, PlayerLoopRecordingModules::calls);
    }
}

TEST_F(PlayerLoopCoreSlotsTest, FramesRunWithoutTheOptionalModules)
{
    // The graphics area publishes its rendering frame at start-up; this test runs the frame without it.
    IRenderingFrame* const published = GetIRenderingFrame();
    SetIRenderingFrame(nullptr);
    ASSERT_EQ(GetIScriptWebRequests(), nullptr);
    // Two frames, so that anything the first leaves behind is also met by a frame without the
    // modules.
    Frame(0.02);
    Frame(0.02);
    EXPECT_FALSE(device.IsInsideFrame());
    SetIRenderingFrame(published);
}

// An object whose finaliser counts: what it keeps stays until its finaliser has run.
class PlayerLoopFinalised final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(PlayerLoopFinalised)
public:
    static inline int s_Finalised = 0;
    // Counts first and then lets the base class do its own finalising.
    void Finalize() override
    {
        ++s_Finalised;
        ManagedObject::Finalize();
    }
};
SCRIPTRT_CLASS(PlayerLoopFinalised, "PlayerLoopTests.dll", "PlayerLoop", "PlayerLoopFinalised", scriptrt::ManagedObject)
{
    c.Finalizer();
}

// Kept out of line so that the object pointers live in a stack frame that is gone on return.
// Inlined, they could remain in the test's own frame, where the conservative scan would find them
// and keep the objects alive.
__attribute__((noinline)) void PlayerLoopDropFinalisedObjects(int count)
{
    for (int i = 0; i < count; ++i)
        scriptrt::ObjectNew(PlayerLoopFinalised::StaticClass());
}

TEST_F(PlayerLoopCoreSlotsTest, TheFrameRunsTheFinalisersOfWhatTheCollectorFoundUnreachable)
{
    if (!scriptrt::CollectionEnabled())
        GTEST_SKIP() << "this build's heap only grows: nothing is ever found unreachable";
    constexpr int kDropped = 1000;
    PlayerLoopDropFinalisedObjects(kDropped);
    // Set to zero after the objects are dropped, so the count covers only finalisers that run from
    // here on.
    PlayerLoopFinalised::s_Finalised = 0;
    // A collection of the collector's own (as an allocation starts one): finalisers wait to be asked.
    GC_gcollect();
    // The collection alone must run no finaliser; that makes the frame below the one responsible
    // for the count.
    EXPECT_EQ(0, PlayerLoopFinalised::s_Finalised);
    Frame(0.02);
    // The conservative stack scan may keep a few.
    EXPECT_GT(PlayerLoopFinalised::s_Finalised, kDropped / 2);
}

// The settings are changed between two frames to show that they are handed over each time, not
// only when first seen.
TEST_F(PlayerLoopCoreSlotsTest, EveryFrameHandsTheUploadSettingsToTheDevice)
{
    QualitySettings settings(kMemTest);
    settings.Reset();
    settings.GetCurrent().asyncUploadTimeSlice = 5;
    settings.GetCurrent().asyncUploadBufferSize = 12;
    SetManagerByIndex(ManagerContext::kQualitySettings, &settings);
    Frame(0.02);
    EXPECT_EQ(5, device.GetAsyncUploadTimeSlice());
    EXPECT_EQ(12, device.GetAsyncUploadBufferSize());
    settings.GetCurrent().asyncUploadTimeSlice = 1;
    Frame(0.02);
    EXPECT_EQ(1, device.GetAsyncUploadTimeSlice());
    // The settings object is local, so the manager table must let go of it before the test
    // returns.
    SetManagerByIndex(ManagerContext::kQualitySettings, nullptr);
}

// A plain increment is enough because both jobs are scheduled for the main thread only.
void PlayerLoopCountMainThreadJob(void* userData)
{
    ++*static_cast<int*>(userData);
}

TEST_F(PlayerLoopCoreSlotsTest, EachFrameRunsOneQueuedMainThreadJobGroup)
{
    // Creates a job system only if none is running and later destroys only its own, so one shared
    // with other tests is left alone.
    const bool ownJobSystem = !HasJobQueue();
    if (ownJobSystem)
        CreateJobSystem();
    int runs = 0;
    JobFence first;
    JobFence second;
    // Two separate fences make two groups. One frame runs the first and leaves the second queued,
    // so the count goes from 1 to 2 over two frames.
    ScheduleJob(first, &PlayerLoopCountMainThreadJob, &runs, kJobScheduleMainThreadOnly);
    ScheduleJob(second, &PlayerLoopCountMainThreadJob, &runs, kJobScheduleMainThreadOnly);
    Frame(0.02);
    EXPECT_EQ(1, runs);
    Frame(0.02);
    EXPECT_EQ(2, runs);
    EXPECT_TRUE(IsFenceDone(first));
    EXPECT_TRUE(IsFenceDone(second));
    // Both fences are finished by now, and both are synced before the job system may be destroyed.
    SyncFence(first);
    SyncFence(second);
    if (ownJobSystem)
        DestroyJobSystem();
}

// Samples the first slot, one in the fixed-step range and the last, number 75. A row missing from
// the name table would shift the later names and show up in the last one.
TEST_F(PlayerLoopTest, EverySlotKnowsItsNameAndFiller)
{
    EXPECT_STREQ("UpdateFrameTime", GetPlayerLoopSlotInfo(kUpdateFrameTime).name);
    EXPECT_STREQ("physics", GetPlayerLoopSlotInfo(kPhysicsFixedStep).filledBy);
    EXPECT_STREQ("ResetFrameStats", GetPlayerLoopSlotInfo(kResetFrameStats).name);
    EXPECT_EQ(76, kPlayerLoopSlotCount);
}
} // namespace
