/*
 * Runs the global render manager over test cameras and checks which ones cull and render, in what
 * order, and which one stays current. The fixture's log collects entries such as "cull:a" and
 * "render:a"; the pass helpers run one render loop and reduce the log to the names rendered,
 * emptying it afterwards. Interference by scripts is imitated with a hook that runs inside a
 * camera's cull and disables, adds or destroys cameras while the loop is walking its lists. Fake
 * VR devices and particle modules live on a test's stack, so each must be uninstalled before its
 * test returns.
 */
#include "Runtime/Graphics/RenderManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Interfaces/IParticleSystem.h"
#include "Runtime/Core/Interfaces/IVRDevice.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Graphics/MeshIntermediateRenderer.h"

namespace
{
using RenderOrder = std::vector<std::string>;

class RenderManagerTest : public CameraTestBase
{
protected:
    void SetUp() override
    {
        CameraTestBase::SetUp();
        // The expected lists name all the cameras of a pass, so one left over in the shared
        // manager would show up in them. A fatal failure in SetUp keeps the test body from
        // running.
        ASSERT_EQ(0u, GetRenderManager().GetCameraCount()) << "a camera outlived an earlier test";
    }

    // The cameras rendered by one pass, by name.
    static RenderOrder Rendered()
    {
        RenderOrder names;
        // Keeps log order and drops cull entries; cutting seven characters turns "render:zero"
        // into "zero". A test that cares about culls compares Calls() itself, and must do so
        // before a pass helper empties it.
        for (const std::string& call : Calls())
            if (call.starts_with("render:"))
                names.push_back(call.substr(7));
        Calls().clear();
        return names;
    }
    static RenderOrder ScreenPass()
    {
        GetRenderManager().RenderScreenCameras(0);
        return Rendered();
    }
    static RenderOrder TexturePass()
    {
        GetRenderManager().RenderTextureTargetCameras();
        return Rendered();
    }
};

// Depths 1, 0, 1 and -2 sort to -2, 0, 1, 1, and the two equal ones keep their order of addition.
// None has a target texture, so the texture pass finds nothing.
TEST_F(RenderManagerTest, EqualDepthsRenderInTheOrderTheyWereAdded)
{
    MakeCamera("first1", 1.0f);
    MakeCamera("zero", 0.0f);
    MakeCamera("second1", 1.0f);
    MakeCamera("minus", -2.0f);
    EXPECT_EQ((RenderOrder{"minus", "zero", "first1", "second1"}), ScreenPass());
    EXPECT_EQ(RenderOrder{}, TexturePass());
}

// A VR device that is loaded or not; it never renders eyes.
class RenderManagerFakeVRDevice final : public IVRDevice
{
public:
    bool AcceptPlayerPause(int) override { return true; }
    void PlayerPauseChanged(bool) override {}
    bool ClaimRunInBackground(bool) override { return false; }
    bool GetEnabled() const override { return enabled; }
    // Tests flip this while the device is installed; GetEnabled reads it at each call, so cameras
    // change between stereo and plain rendering without being registered again.
    bool enabled = true;
};

TEST_F(RenderManagerTest, AStereoCameraIsMadeCurrentButNotRenderedWithoutAStereoRender)
{
    RenderManagerFakeVRDevice device;
    // Kept so that the last line can put it back: the slot would otherwise still point at the
    // local device after the test returned.
    IVRDevice* previous = GetIVRDevice();
    SetIVRDevice(&device);
    Camera& screen = MakeCamera("screen");
    Camera& texture = MakeCamera("texture");
    texture.SetTargetTexture(&MakeTargetTexture(16, 16));
    EXPECT_TRUE(screen.IsStereoEnabled());
    EXPECT_FALSE(texture.IsStereoEnabled()) << "a texture camera renders one eye";
    // The list is empty because the plain render is not called for a stereo camera. The next check
    // shows that the camera still had its turn.
    EXPECT_EQ(RenderOrder{}, ScreenPass());
    EXPECT_EQ(&screen, GetRenderManager().GetCurrentCamera());
    EXPECT_EQ(RenderOrder{"texture"}, TexturePass());

    device.enabled = false;
    EXPECT_FALSE(screen.IsStereoEnabled());
    EXPECT_EQ(RenderOrder{"screen"}, ScreenPass());
    SetIVRDevice(previous);
}

// With the rendering stage's stereo entry installed, the stereo camera takes that road instead of the plain render.
TEST_F(RenderManagerTest, AStereoCameraRendersThroughTheStereoEntry)
{
    RenderManagerFakeVRDevice device;
    IVRDevice* previous = GetIVRDevice();
    SetIVRDevice(&device);
    // Works on a copy of the installed entry, so the cull and render functions that write the log
    // stay in place and only the stereo road is added.
    CameraRenderEntry entry = GetCameraRenderEntry();
    entry.renderStereo = [](Camera& camera)
    {
        // Checked from inside the call: the manager has to make the camera current before it hands
        // it to the stereo entry.
        EXPECT_EQ(&camera, GetRenderManager().GetCurrentCamera());
        // The "render:" prefix lets Rendered() pick the call up; what remains is "stereo-screen",
        // which tells this road from a plain render of the same camera.
        Calls().push_back("render:stereo-" + NameOf(camera));
    };
    SetCameraRenderEntry(entry);
    MakeCamera("screen");
    EXPECT_EQ(RenderOrder{"stereo-screen"}, ScreenPass());
    // The stereo entry is still installed here, so it is the device's state that sends the camera
    // back to the plain render.
    device.enabled = false;
    EXPECT_EQ(RenderOrder{"screen"}, ScreenPass());
    entry.renderStereo = nullptr;
    SetCameraRenderEntry(entry);
    SetIVRDevice(previous);
}

TEST_F(RenderManagerTest, TargetTextureCamerasRenderOnlyInTheTexturePass)
{
    MakeCamera("screen");
    // The depth of -5 has no effect on the screen pass while the camera draws into a texture. Once
    // the texture is taken away the camera joins the screen list, and the same depth puts it ahead
    // of the camera at 0.
    Camera& offscreen = MakeCamera("offscreen", -5.0f);
    offscreen.SetTargetTexture(&MakeTargetTexture(64, 32));
    EXPECT_EQ(RenderOrder{"offscreen"}, TexturePass());
    EXPECT_EQ(RenderOrder{"screen"}, ScreenPass());

    offscreen.SetTargetTexture(nullptr);
    EXPECT_EQ(RenderOrder{}, TexturePass());
    EXPECT_EQ((RenderOrder{"offscreen", "screen"}), ScreenPass());
}

TEST_F(RenderManagerTest, CameraDisabledDuringTheLoopIsSkippedAndLeavesWhenTheLoopEnds)
{
    MakeCamera("a", 0.0f);
    Camera& b = MakeCamera("b", 1.0f);
    DuringCull() = [&b](Camera& camera)
    {
        // The removal of b is queued because the loop is walking the list. When its turn comes b
        // is still listed but disabled, so it is not even culled; the raw log is compared to show
        // that.
        if (NameOf(camera) == "a")
            b.SetEnabled(false);
    };
    GetRenderManager().RenderScreenCameras(0);
    EXPECT_EQ((RenderOrder{"cull:a", "render:a"}), Calls());
    // The queued removal has been applied by the time the loop returns, which leaves only the
    // other camera.
    EXPECT_EQ(1u, GetRenderManager().GetOnscreenCameras().size());
}

TEST_F(RenderManagerTest, CameraDisabledByItsOwnCullIsNotRendered)
{
    Camera& a = MakeCamera("a");
    // The camera is enabled when its cull starts and disabled when it ends, so the manager must
    // ask again between the cull and the render.
    DuringCull() = [](Camera& camera) { camera.SetEnabled(false); };
    GetRenderManager().RenderScreenCameras(0);
    EXPECT_EQ((RenderOrder{"cull:a"}), Calls());
    EXPECT_EQ(0u, GetRenderManager().GetCameraCount());
    EXPECT_EQ(nullptr, GetRenderManager().GetCurrentCamera()) << "its removal cleared the current camera";
    a.SetEnabled(true);
    // The hook has to go before the next pass, or the camera just enabled would disable itself
    // again.
    DuringCull() = nullptr;
    GetRenderManager().RenderScreenCameras(0);
    EXPECT_EQ(&a, GetRenderManager().GetCurrentCamera()) << "the last camera rendered stays current";
}

TEST_F(RenderManagerTest, CameraAddedDuringTheLoopRendersFromTheNextLoop)
{
    MakeCamera("a");
    DuringCull() = [this](Camera&)
    {
        DuringCull() = nullptr;
        MakeCamera("late", -1.0f);
    };
    // The late camera's depth of -1 would place it before the running one, but the addition waits
    // in the queue. The second pass finds it in its sorted place.
    EXPECT_EQ(RenderOrder{"a"}, ScreenPass());
    EXPECT_EQ((RenderOrder{"late", "a"}), ScreenPass());
}

TEST_F(RenderManagerTest, AddedAndRemovedInOneLoopTheLaterCallWins)
{
    Camera& a = MakeCamera("a");
    Camera& b = MakeCamera("b", 1.0f);
    DuringCull() = [&b](Camera& camera)
    {
        if (NameOf(camera) != "a")
            return;
        // Queues a removal of b and then an addition; the addition came last, so b stays
        // registered. It is enabled again when its turn comes and so renders in this very loop,
        // while the camera that disabled itself does not.
        b.SetEnabled(false);
        b.SetEnabled(true);
        camera.SetEnabled(false);
    };
    EXPECT_EQ(RenderOrder{"b"}, ScreenPass());
    // Without this the first camera would disable itself again in the last pass, where it is
    // expected to render.
    DuringCull() = nullptr;
    EXPECT_EQ(RenderOrder{"b"}, ScreenPass());
    a.SetEnabled(true);
    EXPECT_EQ((RenderOrder{"a", "b"}), ScreenPass());
}

TEST_F(RenderManagerTest, RemovingTheCurrentCameraMakesTheFirstScreenCameraCurrent)
{
    Camera& a = MakeCamera("a", 0.0f);
    Camera& b = MakeCamera("b", 1.0f);
    RenderManager& manager = GetRenderManager();
    manager.SetCurrentCamera(&b);
    // No loop is running, so the removal applies at once and the first camera of the screen list
    // takes over. Removing that one too leaves no candidate, hence null.
    b.SetEnabled(false);
    EXPECT_EQ(&a, manager.GetCurrentCamera());
    a.SetEnabled(false);
    EXPECT_EQ(nullptr, manager.GetCurrentCamera());
}

// A camera re-registered by its own cull (a new depth, a lost target texture) is still the one being rendered.
TEST_F(RenderManagerTest, ACameraReregisteredByItsOwnCullStaysCurrentWhileItRenders)
{
    // The lambdas below capture nothing, so they report through a static. It outlives the test
    // body and is therefore cleared before use.
    static std::vector<std::string> s_CurrentWhileRendering;
    s_CurrentWhileRendering.clear();
    MakeCamera("first", 0.0f);
    MakeCamera("moved", 1.0f);
    SetCameraRenderEntry({[](Camera& camera, CullResults&)
                          {
                              // A new depth takes the camera out of the lists and puts it back,
                              // here in the middle of its own turn. That removal must not clear
                              // the current camera before the render function reads it.
                              if (NameOf(camera) == "moved")
                                  camera.SetDepth(5.0f);
                          },
                          [](Camera& camera, CullResults&, int)
                          {
                              const Camera* current = GetRenderManager().GetCurrentCamera();
                              s_CurrentWhileRendering.push_back(NameOf(camera) + ":" +
                                                                (current != nullptr ? NameOf(*current) : "none"));
                          }});
    GetRenderManager().RenderScreenCameras(0);
    EXPECT_EQ((std::vector<std::string>{"first:first", "moved:moved"}), s_CurrentWhileRendering);
    const Camera* current = GetRenderManager().GetCurrentCamera();
    ASSERT_NE(nullptr, current);
    EXPECT_EQ("moved", NameOf(*current)) << "the last camera rendered stays current";
}

TEST_F(RenderManagerTest, CamerasOfAnotherDisplayNeverRender)
{
    MakeCamera("main");
    Camera& second = MakeCamera("second");
    second.SetTargetDisplay(1);
    EXPECT_EQ(RenderOrder{"main"}, ScreenPass());
    // Called directly because ScreenPass always asks for display 0. The second camera belongs to
    // display 1, yet a pass for that display renders nothing.
    GetRenderManager().RenderScreenCameras(1);
    EXPECT_EQ(RenderOrder{}, Rendered());
}

TEST_F(RenderManagerTest, DepthChangesReorderEnabledCamerasAtOnceAndDisabledOnesWhenEnabled)
{
    MakeCamera("a", 0.0f);
    Camera& b = MakeCamera("b", 1.0f);
    Camera& c = MakeCamera("c", 2.0f);
    // The depths become 0, 5 and 2, so the order changes to a, c, b without b being disabled and
    // enabled.
    b.SetDepth(5.0f);
    EXPECT_EQ((RenderOrder{"a", "c", "b"}), ScreenPass());

    c.SetEnabled(false);
    // A disabled camera is in no list, and changing its depth must not put it into one. The value
    // of -1 counts from the moment the camera is enabled, when it goes to the front.
    c.SetDepth(-1.0f);
    EXPECT_EQ((RenderOrder{"a", "b"}), ScreenPass());
    c.SetEnabled(true);
    EXPECT_EQ((RenderOrder{"c", "a", "b"}), ScreenPass());
}

TEST_F(RenderManagerTest, DestroyedCamerasAreSkippedAndForgotten)
{
    MakeCamera("a");
    Camera& b = MakeCamera("b", 1.0f);
    DuringCull() = [&b](Camera& camera)
    {
        // The list under the walk still holds the identifier of b, which no longer finds a camera,
        // so its turn passes without a call.
        if (NameOf(camera) == "a")
            DestroyGameObjectHierarchy(b.GetGameObject());
    };
    EXPECT_EQ(RenderOrder{"a"}, ScreenPass());
    EXPECT_EQ(1u, GetRenderManager().GetCameraCount());
}

// A script's pre-cull that destroys its own camera: the loop must not touch the freed camera afterwards.
TEST_F(RenderManagerTest, CameraDestroyedByItsOwnCullIsNeitherRenderedNorTouched)
{
    MakeCamera("doomed", 0.0f);
    MakeCamera("after", 1.0f);
    DuringCull() = [](Camera& camera)
    {
        if (NameOf(camera) == "doomed")
            DestroyGameObjectHierarchy(camera.GetGameObject());
    };
    int callbacks = 0;
    // The counter travels through userData because the callback is a plain function pointer and
    // can capture nothing.
    GetRenderManager().RenderScreenCameras(
        0, [](Camera&, void* count) { ++*static_cast<int*>(count); }, &callbacks);
    EXPECT_EQ((RenderOrder{"cull:doomed", "cull:after", "render:after"}), Calls());
    EXPECT_EQ(1, callbacks) << "the callback follows only a camera that still exists";
    EXPECT_EQ(1u, GetRenderManager().GetCameraCount());
}

TEST_F(RenderManagerTest, FanOutsReachTheCamerasTheyName)
{
    Camera& screen = MakeCamera("screen");
    Camera& offscreen = MakeCamera("offscreen");
    RenderTexture& texture = MakeTargetTexture(64, 32);
    offscreen.SetTargetTexture(&texture);
    RenderManager& manager = GetRenderManager();

    EXPECT_FALSE(manager.AnyCameraWantsMotionVectors());
    // A camera drawing into a texture counts as well. The answer follows the enabled cameras:
    // disabling this one turns it back to false although its mode is unchanged.
    offscreen.SetDepthTextureMode(Camera::kDepthTextureDepth | Camera::kDepthTextureMotionVectors);
    EXPECT_TRUE(manager.AnyCameraWantsMotionVectors());
    offscreen.SetEnabled(false);
    EXPECT_FALSE(manager.AnyCameraWantsMotionVectors());
    offscreen.SetEnabled(true);

    // The screen gives 1000 / 500 = 2 and the texture 64 / 32 = 2.
    m_Screen.SetScreenSize(1000, 500);
    manager.UpdateCameraAspects();
    EXPECT_FLOAT_EQ(2.0f, screen.GetAspect());
    EXPECT_FLOAT_EQ(2.0f, offscreen.GetAspect()) << "set from its texture, not the screen";

    // Losing its texture makes the camera an on-screen one, so it changes lists: two on screen,
    // none off screen.
    manager.OnTargetTextureDestroyed(texture);
    EXPECT_EQ(0, offscreen.GetTargetTextureInstanceID());
    EXPECT_EQ(2u, manager.GetOnscreenCameras().size());
    EXPECT_EQ(0u, manager.GetOffscreenCameras().size());
}
} // namespace

namespace
{
int s_RenderManagerAfterRenderCalls = 0;

TEST_F(RenderManagerTest, TheAfterRenderCallbackRunsOnceAfterEachCamera)
{
    MakeCamera("a");
    MakeCamera("b", 1.0f);
    s_RenderManagerAfterRenderCalls = 0;
    SetAfterCameraRenderCallback([] { ++s_RenderManagerAfterRenderCalls; });
    EXPECT_EQ((RenderOrder{"a", "b"}), ScreenPass());
    // After the callback is taken out, another pass leaves the count at 2.
    SetAfterCameraRenderCallback(nullptr);
    EXPECT_EQ(2, s_RenderManagerAfterRenderCalls);
    ScreenPass();
    EXPECT_EQ(2, s_RenderManagerAfterRenderCalls);
}
} // namespace

namespace
{
// The particle module as rendering sees it: it counts the job syncs asked of it.
class CountingParticleModule final : public IParticleSystem
{
public:
    void SyncJobs() override { ++syncs; }
    int syncs = 0;
};

TEST_F(RenderManagerTest, ScenePreparationCompletesTheParticleJobsFirst)
{
    CountingParticleModule particles;
    SetIParticleSystem(&particles);
    PrepareSceneForRendering();
    // Uninstalled before the second preparation, which then has no module to sync; the count
    // therefore stays at 1.
    SetIParticleSystem(nullptr);
    EXPECT_EQ(1, particles.syncs);
    PrepareSceneForRendering();
    EXPECT_EQ(1, particles.syncs) << "without a particle module the preparation goes on without it";
}

// A frame that is not rendered drops every camera's own draws, texture cameras' included.
TEST_F(RenderManagerTest, AFrameNotRenderedDropsEachCamerasOwnDraws)
{
    Camera& screen = MakeCamera("screen");
    Camera& offscreen = MakeCamera("offscreen");
    offscreen.SetTargetTexture(&MakeTargetTexture(64, 32));
    // The pools have to exist before the first draw is created, and are taken down once the counts
    // have been checked.
    CreateIntermediateRendererPools();
    for (Camera* camera : {&screen, &offscreen})
        ASSERT_NE(nullptr, MeshIntermediateRenderer::Create(Matrix4x4f::identity, nullptr, 0, 0, 1, true, 0, camera));
    // A null camera files the draw with the global ones instead of any camera's list, which is why
    // clearing the cameras' data leaves it alone.
    ASSERT_NE(nullptr, MeshIntermediateRenderer::Create(Matrix4x4f::identity, nullptr, 0, 0, 1, true, 0, nullptr));
    GetRenderManager().ClearCameraFrameData();
    EXPECT_EQ(0, screen.GetIntermediateRenderers().GetCount());
    EXPECT_EQ(0, offscreen.GetIntermediateRenderers().GetCount());
    EXPECT_EQ(1, GetGlobalIntermediateRenderers().GetCount()) << "the frame's draws wait for the frame's end";
    DestroyIntermediateRendererPools();
}

// Each render loop drops a camera's own draws after its turn, and disabling a camera drops them at once.
TEST_F(RenderManagerTest, ACamerasOwnDrawsLastUntilTheEndOfItsTurn)
{
    Camera& screen = MakeCamera("screen");
    Camera& offscreen = MakeCamera("offscreen");
    offscreen.SetTargetTexture(&MakeTargetTexture(64, 32));
    CreateIntermediateRendererPools();
    const auto draw = [](Camera& camera)
    { return MeshIntermediateRenderer::Create(Matrix4x4f::identity, nullptr, 0, 0, 1, true, 0, &camera); };
    ASSERT_NE(nullptr, draw(screen));
    ASSERT_NE(nullptr, draw(offscreen));
    TexturePass();
    EXPECT_EQ(0, offscreen.GetIntermediateRenderers().GetCount());
    EXPECT_EQ(1, screen.GetIntermediateRenderers().GetCount()) << "the texture pass leaves screen cameras alone";
    ScreenPass();
    EXPECT_EQ(0, screen.GetIntermediateRenderers().GetCount());
    // The screen pass has used up the first draw, so a new one is needed to show that disabling
    // drops it without a render loop.
    ASSERT_NE(nullptr, draw(screen));
    screen.SetEnabled(false);
    EXPECT_EQ(0, screen.GetIntermediateRenderers().GetCount());
    DestroyIntermediateRendererPools();
}
} // namespace
