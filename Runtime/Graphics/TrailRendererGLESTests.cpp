// A trail moved along x and seen head-on by an orthographic camera covers on OpenGL ES the rectangle its width
// and points give.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/DeviceStateDescs.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/LineParameters.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Graphics/MeshRendererTestSupport.h"
#include "Runtime/Graphics/TrailRenderer.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Testing/GLES/GLESBoundProgram.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
// Drives one trail from sampling to pixels on a real OpenGL ES device, once per level the suite is
// instantiated with. Ten transform moves, each followed by an update, fill the ring; the prepare
// step then builds the ribbon, and only after that can the render node take its copy of the
// geometry cache. The node's own callback draws with a bound vertex colour program, and the target
// is read back pixel by pixel. The camera, trail and screen manager are local to the test, so the
// teardown at its end has to run before they go.
class TrailRendererGLES : public ::testing::TestWithParam<int>
{
};

// The camera 10 units in front of the trail's plane, one unit a pixel of the 64 × 64 target. The trail of width 2
// is sampled at x = 16, 19, ..., 43 (ten frames, step 3) along y = 32.
TEST_P(TrailRendererGLES, TrailMovedAlongXCoversItsRibbonRectangle)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    InitializeMeshRendererClassesForTests();
    Camera::InitializeClass();
    TrailRenderer::InitializeClass();
    GetMessageHandler().ResolveCallbacks();
    ShellScreenManager screen;
    screen.SetScreenSize(64, 64);
    SetScreenManager(&screen);
    StaticVertexFormat::ResolveAll();

    GameObject& eye = CreateGameObject("camera", {"Transform", "Camera"});
    eye.QueryTransform()->SetPosition(Vector3f(32.0f, 32.0f, -10.0f));
    auto& camera = *static_cast<Camera*>(eye.QueryComponentByType(&TypeOf::Camera));
    camera.SetOrthographic(true);
    // The size is half the visible height: 64 units over 64 pixels, so with the camera at (32, 32)
    // world x and y equal pixel coordinates.
    camera.SetOrthographicSize(32.0f);
    camera.SetNear(1.0f);
    camera.SetFar(100.0f);
    GameObject& mover = CreateGameObject("trail", {"Transform", "TrailRenderer"});
    auto& trail = *static_cast<TrailRenderer*>(mover.QueryComponentByType(&TypeOf::TrailRenderer));
    trail.GetParametersForWrite().widthMultiplier = 2.0f;
    for (int frame = 0; frame < 10; ++frame)
    {
        mover.QueryTransform()->SetPosition(Vector3f(16.0f + 3.0f * static_cast<float>(frame), 32.0f, 0.0f));
        // Each position needs its own update, because a sample is taken there and not when the
        // transform moves.
        trail.UpdateTrail(0.1f * static_cast<float>(frame));
    }
    // No sample is lost: each step of 3 exceeds the default minimum distance of 0.1, and the
    // oldest is 0.9 s old against a lifetime of 5 s.
    ASSERT_EQ(10, trail.GetPointCount());

    BaseRenderer* renderers[1] = {&trail};
    TrailRenderer::PrepareGeometryJobs(renderers, 1, &camera, camera.GetWorldToCameraMatrix());
    RenderNodeQueue queue;
    RenderNodeCullEntry entry;
    entry.renderer = &trail;
    entry.nodeIndex = static_cast<uint32_t>(queue.AddNode());
    ASSERT_NE(-1, trail.FillRenderNode(queue, entry));

    // View and projection are set by hand; the world matrix is left to the draw callback, which
    // sets the identity.
    gfx.SetProjectionMatrix(camera.GetProjectionMatrix());
    gfx.SetViewMatrix(camera.GetWorldToCameraMatrix());
    RasterStateDesc noCulling;
    // Without culling, the result does not depend on which way the strip winds.
    noCulling.cullMode = kCullOff;
    gfx.SetRasterState(gfx.CreateRasterState(noCulling));
    GLESBoundProgram program(gfx, kGLESVertexColourText);
    ASSERT_TRUE(program.Valid());
    program.Bind();
    const ColorRGBAf black{0.0f, 0.0f, 0.0f, 1.0f};
    gfx.Clear(7, &black, 1.0f, 0);
    const uint32_t channels[1] = {(1u << kVertexChannelPosition) | (1u << kVertexChannelColor)};
    queue.GetNode(0).drawCallback(queue.GetNodes(), 0, channels, 0);

    // x 16..43, y 31..33: pixel centres inside are white, outside black; the edge pixels may go either way.
    int covered = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const bool inside = x >= 16 && x < 43 && y >= 31 && y < 33;
            const bool edge = x == 15 || x == 16 || x == 42 || x == 43 || y == 30 || y == 33;
            const uint32_t pixel = device.ReadPixel(x, y) & 0xFFFFFF;
            covered += pixel == 0xFFFFFFu ? 1 : 0;
            if (edge)
                continue;
            EXPECT_EQ(inside ? 0xFFFFFFu : 0u, pixel) << x << "," << y;
            if (::testing::Test::HasFailure())
                break;
        }
    // Columns 16 to 42 times rows 31 and 32 give 54 pixels. Edge pixels skipped above are still
    // counted here, hence the tolerance.
    EXPECT_NEAR(27 * 2, covered, 4);

    queue.Clear();
    DestroyGameObjectHierarchy(mover);
    DestroyGameObjectHierarchy(eye);
    Renderer::ProcessPendingRenderers(true);
    TrailRenderer::CleanupClass();
    // The declarations were made through this test's device, which is destroyed when the function
    // returns.
    GetVertexFormatCache().ForgetDeclarations();
    SetScreenManager(nullptr);
    ResetMessageHandlerForTests();
}

// The parameter goes to the test device as its level and names the instances ES2 and ES3.
INSTANTIATE_TEST_SUITE_P(Levels, TrailRendererGLES, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
