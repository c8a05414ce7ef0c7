/*
 * Checks what a camera's cull and render do, on a null device that records calls and with the
 * render loop replaced by hooks. The base fixture's hooks append words such as "begin" and "run:1"
 * to one shared list, which tests compare to see which steps ran and in what order. A shared
 * function lets a test act in the middle of a render, and a probe component lets it act from
 * script messages, often to destroy an object the cull or render is using. These slots are static
 * and outlive a test, so set-up empties them. Further fixtures add managed classes for the natives
 * and a record of each cubemap face.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Camera/CameraCulling.h"
#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Camera/CameraRenderToCubemap.h"
#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/CullingGroup.h"
#include "Runtime/Graphics/ImageFilters.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshIntermediateRenderer.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingExceptionTestSupport.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Shaders/GrabPass.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace
{
// Records clears with the scissor rectangle they ran under.
class CameraRenderTestDevice final : public NullGfxDevice
{
public:
    // One recorded clear. The colour is held by value, because the caller's pointer need not
    // outlive the call.
    struct ClearCall
    {
        unsigned flags;
        ColorRGBAf color;
        RectInt scissor;
    };
    void Clear(unsigned clearFlags, const ColorRGBAf* color, float depth, int stencil) override
    {
        // The scissor is read at the moment of the call, as the camera's clear turns it off again
        // before a test can look. A null colour is stored as a default one.
        clears.push_back({clearFlags, color != nullptr ? *color : ColorRGBAf(), GetScissorRect()});
        NullGfxDevice::Clear(clearFlags, color, depth, stencil);
    }
    // Counts the attempt even when it is refused, so a test can tell a frame that failed from one
    // that was not tried. A refused begin does not reach the base, which leaves the device outside
    // a frame.
    void BeginFrame() override
    {
        ++beginFrames;
        if (!refuseFrames)
            NullGfxDevice::BeginFrame();
    }
    // Passed on to the base even after a refused begin, since the render ends the frame it tried.
    void EndFrame() override
    {
        ++endFrames;
        NullGfxDevice::EndFrame();
    }
    void SetRenderTargetHintPlatform(RenderSurfaceBase* surface, int hint, int value) override
    {
        // Keeps the surface and the hint's number only; the value goes to the base unrecorded.
        hints.emplace_back(surface, hint);
        NullGfxDevice::SetRenderTargetHintPlatform(surface, hint, value);
    }
    std::vector<ClearCall> clears;
    std::vector<std::pair<RenderSurfaceBase*, int>> hints;
    // A device that cannot begin a frame (a lost surface).
    bool refuseFrames = false;
    // Includes the refused attempts.
    int beginFrames = 0;
    int endFrames = 0;
};

// The hooks capture nothing and reach the list through this function. Nested renders append to the
// same list, so their words stand between those of the outer render.
std::vector<std::string>& CameraRenderLoopCalls()
{
    static std::vector<std::string> s_Calls;
    return s_Calls;
}

// Called from the loop's run hook, so it acts after "begin" and before the image filters. While it
// is empty, the hook only records its word.
std::function<void()>& CameraRenderDuringRun()
{
    static std::function<void()> s_DuringRun;
    return s_DuringRun;
}

// Searches the built-in vectors by name and gives -1 when none matches, so callers must pass a
// name from that table.
int CameraRenderTestVectorIndex(const char* name)
{
    for (int i = 0; i < kBuiltinVectorCount; ++i)
        if (std::string(GetBuiltinVectorParamName(i)) == name)
            return i;
    return -1;
}

// The fixture that the others build on: recording device, own quality settings, camera render and
// loop hooks.
class CameraRenderTest : public CameraTestBase
{
protected:
    void SetUp() override
    {
        CameraTestBase::SetUp();
        // Installed after the base's set-up and restored last in TearDown, so the base cleans up
        // with this device still in place.
        m_Swap.Install(m_Device);
        m_Quality.Reset();
        // The former manager is kept so that TearDown can put it back; tests change anti-aliasing
        // and billboard settings on m_Quality without touching it.
        m_PreviousQuality = GetManagerByIndex(ManagerContext::kQualitySettings);
        SetManagerByIndex(ManagerContext::kQualitySettings, &m_Quality);
        InstallCameraRender();
        // The list and the function are static, so what an earlier test left in them would show up
        // here.
        CameraRenderLoopCalls().clear();
        CameraRenderDuringRun() = nullptr;
        CameraRenderLoop::Hooks hooks;
        hooks.beginRender = [](Camera&, SharedRendererScene&, RenderLoop&)
        { CameraRenderLoopCalls().push_back("begin"); };
        hooks.run = [](RenderLoop&, int path, CullResults&, ShadowMapCache&, int)
        {
            // The path is written into the word, so "run:1" shows which rendering path the camera
            // settled on.
            CameraRenderLoopCalls().push_back("run:" + std::to_string(path));
            // Runs after the word is recorded, so a render nested in it lists its own words after
            // the outer "run".
            if (CameraRenderDuringRun())
                CameraRenderDuringRun()();
        };
        hooks.cleanup = [](RenderLoop&) { CameraRenderLoopCalls().push_back("cleanup"); };
        hooks.runImageFilters = [](RenderLoop&, RenderTexture* destination, bool afterOpaque)
        {
            // Tells the filters after the opaque geometry from the final ones, and a null
            // destination, the screen, from a texture.
            CameraRenderLoopCalls().push_back(std::string("filters:") + (afterOpaque ? "opaque" : "final") +
                                              (destination != nullptr ? ":texture" : ":screen"));
        };
        CameraRenderLoop::SetHooks(hooks);
    }
    void TearDown() override
    {
        // The hooks go first, so nothing the rest of the teardown does is recorded.
        CameraRenderLoop::SetHooks({});
        CameraTestBase::TearDown();
        SetManagerByIndex(ManagerContext::kQualitySettings, m_PreviousQuality);
        m_Swap.Restore();
    }

    // Reads the value last handed to the device, so the constants must have been set before.
    Vector4f BuiltinVector(const char* name) { return m_Device.GetBuiltinVector(CameraRenderTestVectorIndex(name)); }

    CameraRenderTestDevice m_Device;
    GfxDeviceTestSwap m_Swap;
    QualitySettings m_Quality{kMemTest};
    Object* m_PreviousQuality = nullptr;
};
} // namespace

// The plain order of a render, which other tests vary.
TEST_F(CameraRenderTest, ARenderHandsTheCulledCameraToItsLoopThenReleases)
{
    Camera& camera = MakeCamera("main");
    // Path 1 needs no device support, so it comes out again as "run:1".
    camera.SetRenderingPath(1);
    CullResults results;
    camera.Cull(results);
    // A render of results that are not valid would leave the list empty and hide the cause.
    ASSERT_TRUE(results.isValid);
    camera.Render(results, 4);
    const std::vector<std::string> expected = {"begin", "run:1", "filters:final:screen", "cleanup"};
    EXPECT_EQ(expected, CameraRenderLoopCalls());
    // The shared scene stays with the results even after the loop's "cleanup".
    ASSERT_NE(nullptr, results.sharedScene);
    // A flag left set would make the camera's next render refuse itself.
    EXPECT_FALSE(camera.IsRendering());
}

TEST_F(CameraRenderTest, ACameraCullsTheFramesCodeIssuedDrawsWithItsFrustumAndLayers)
{
    Camera& camera = MakeCamera("main");
    // The pools must exist before the first draw is created, and they are destroyed at the end.
    CreateIntermediateRendererPools();
    Matrix4x4f ahead = Matrix4x4f::identity;
    ahead.SetTranslate(Vector3f(0, 0, 5));
    Matrix4x4f behind = Matrix4x4f::identity;
    behind.SetTranslate(Vector3f(0, 0, -5));
    // The last argument is null, so the draw belongs to no single camera and goes to the global
    // list.
    ASSERT_NE(nullptr, MeshIntermediateRenderer::Create(ahead, nullptr, 0, 0, 1, true, 0, nullptr));
    ASSERT_NE(nullptr, MeshIntermediateRenderer::Create(behind, nullptr, 0, 0, 1, true, 0, nullptr));
    // Clears bit 9 only, so the third draw, on layer 9, is hidden although it lies in view.
    camera.SetCullingMask(~(1u << 9));
    ASSERT_NE(nullptr, MeshIntermediateRenderer::Create(ahead, nullptr, 0, 9, 1, true, 0, nullptr));
    {
        // The block lets the results go before the pools they refer to.
        CullResults results;
        CameraCull(camera, results, 0);
        // The cull may still be running on workers; its output can be read only after the fence.
        SyncFence(results.sceneCullingFence);
        const VisibleIndices& visible = results.sceneCullOutput.lists[kRendererSourceGlobalIntermediate];
        ASSERT_EQ(1, visible.count);
        EXPECT_EQ(0, visible.indices[0]);
        // All three draws were handed to the cull, so the single visible one is the work of
        // frustum and mask: index 1 lies behind the camera and index 2 is on the hidden layer.
        EXPECT_EQ(3, results.cullingParameters.sources[kRendererSourceGlobalIntermediate].count);
    }
    DestroyIntermediateRendererPools();
}

// A draw issued for one camera is culled by that camera alone, and the render manager drops it after that
// camera's turn; the pools going take what a camera still holds.
TEST_F(CameraRenderTest, ACamerasOwnDrawsAreCulledByItAloneAndGoAfterItsTurn)
{
    Camera& main = MakeCamera("main");
    // The second argument sets it apart from the first camera, whose call leaves it at its
    // default.
    Camera& other = MakeCamera("other", 1.0f);
    CreateIntermediateRendererPools();
    Matrix4x4f ahead = Matrix4x4f::identity;
    ahead.SetTranslate(Vector3f(0, 0, 5));
    // Naming a camera as the last argument puts the draw in that camera's own list.
    ASSERT_NE(nullptr, MeshIntermediateRenderer::Create(ahead, nullptr, 0, 0, 1, true, 0, &other));
    for (Camera* camera : {&main, &other})
    {
        CullResults results;
        CameraCull(*camera, results, 0);
        SyncFence(results.sceneCullingFence);
        // The first camera gets 0 both as input and as output, so the draw is not even offered to
        // it.
        const int expected = camera == &other ? 1 : 0;
        EXPECT_EQ(expected, results.cullingParameters.sources[kRendererSourceCameraIntermediate].count);
        EXPECT_EQ(expected, results.sceneCullOutput.lists[kRendererSourceCameraIntermediate].count);
        EXPECT_EQ(0, results.cullingParameters.sources[kRendererSourceGlobalIntermediate].count);
    }
    // Both cameras take their turn here; the draw has to last until the second one's.
    GetRenderManager().RenderScreenCameras(0);
    EXPECT_EQ(0, other.GetIntermediateRenderers().GetCount());

    // A render from a script drops the camera's own draws too.
    ASSERT_NE(nullptr, MeshIntermediateRenderer::Create(ahead, nullptr, 0, 0, 1, true, 0, &other));
    CameraStandaloneRender(other, 4, nullptr, "");
    EXPECT_EQ(0, other.GetIntermediateRenderers().GetCount());

    // This camera does not render again, so its draw is still held when the pools go.
    ASSERT_NE(nullptr, MeshIntermediateRenderer::Create(ahead, nullptr, 0, 0, 1, true, 0, &main));
    DestroyIntermediateRendererPools();
    EXPECT_EQ(0, main.GetIntermediateRenderers().GetCount());
}

TEST_F(CameraRenderTest, ResultsThatAreNotValidRenderNothing)
{
    Camera& camera = MakeCamera("main");
    // Results that no cull has filled are not valid, which is what the render looks at.
    CullResults results;
    camera.Render(results, 4);
    EXPECT_TRUE(CameraRenderLoopCalls().empty());
}

// The frame's cull respects the enabled flag, while a script may cull a disabled camera on
// request.
TEST_F(CameraRenderTest, DisabledCamerasAreCulledOnlyByStandaloneCulls)
{
    Camera& camera = MakeCamera("main");
    camera.SetEnabled(false);
    CullResults managerCull;
    CameraCull(camera, managerCull, 0);
    EXPECT_FALSE(managerCull.isValid);
    CullResults standalone;
    CameraStandaloneCull(camera, nullptr, "", standalone);
    EXPECT_TRUE(standalone.isValid);
    // No replacement shader and no tag were given, and -1 stands for no tag.
    EXPECT_EQ(-1, standalone.replacement.tagID);
}

TEST_F(CameraRenderTest, AFarPlaneEqualToTheNearPlaneCullsAndRendersNothing)
{
    Camera& camera = MakeCamera("main");
    // A view volume without depth: the cull leaves its results invalid, and the render then does
    // nothing with them.
    camera.SetFar(camera.GetNear());
    CullResults results;
    camera.Cull(results);
    EXPECT_FALSE(results.isValid);
    camera.Render(results, 4);
    EXPECT_TRUE(CameraRenderLoopCalls().empty());
}

TEST_F(CameraRenderTest, LayerCullDistancesOfZeroUseTheFarPlaneAndSphericalOnesAreHandedOverAsStored)
{
    Camera& camera = MakeCamera("main");
    // Away from the origin, the distance stored in a plane differs from the distance to the
    // camera, so a mix-up of the two would show.
    TransformOf(camera).SetPosition(Vector3f(3.0f, 4.0f, 5.0f));
    // The initializer sets each layer to 0, the value for no limit of its own; only layer 1 gets
    // one.
    float distances[Camera::kLayerCount] = {};
    distances[1] = 50.0f;
    distances[2] = 0.0f;
    camera.SetLayerCullDistances(distances);
    SceneCullingParameters planar;
    CalculateCameraCullingParameters(camera, planar);
    EXPECT_EQ(SceneCullingParameters::kLayerCullPlanar, planar.layerCullMode);
    // In planar mode the values are plane distances that include the camera's position. Their
    // difference does not: layer 2 reaches the far plane and layer 1 reaches 50, which leaves far
    // minus 50.
    EXPECT_NEAR(camera.GetFar() - 50.0f, planar.layerFarCullDistances[2] - planar.layerFarCullDistances[1], 1e-3f);
    // The far plane of a layer at distance 0 is the camera's far plane.
    EXPECT_NEAR(planar.cullingPlanes[5].m_Distance, planar.layerFarCullDistances[0], 1e-3f);
    // In spherical mode the values are plain radii, so the 0 of layer 0 stays 0 and is not
    // replaced by the far distance.
    camera.SetLayerCullSpherical(true);
    SceneCullingParameters spherical;
    CalculateCameraCullingParameters(camera, spherical);
    EXPECT_EQ(SceneCullingParameters::kLayerCullSpherical, spherical.layerCullMode);
    EXPECT_EQ(0.0f, spherical.layerFarCullDistances[0]);
    EXPECT_EQ(50.0f, spherical.layerFarCullDistances[1]);
}

TEST_F(CameraRenderTest, RenderingACameraFromInsideItsOwnRenderWarnsAndRendersNothingMore)
{
    Camera& camera = MakeCamera("main");
    CullResults results;
    camera.Cull(results);
    LogCapture log;
    // The inner results were never culled, yet the warning is expected: the check for a running
    // render comes before the check for valid results.
    CameraRenderDuringRun() = [&camera]
    {
        CullResults inner;
        camera.Render(inner, 4);
    };
    camera.Render(results, 4);
    EXPECT_EQ(1u, log.CountOf("Attempting to render from a camera that is currently rendering. Create a copy of the "
                              "camera (Camera.CopyFrom) if you wish to do this."));
    // Only the outer render reached the loop.
    EXPECT_EQ(1, std::count(CameraRenderLoopCalls().begin(), CameraRenderLoopCalls().end(), "begin"));
}

// A script renders a second camera inside the first one's render: the inner render takes its own grab textures and
// gives back only those; the outer camera's stay taken, and its named grab still finds its own texture.
TEST_F(CameraRenderTest, ACameraRenderedInsideAnotherKeepsTheOuterCamerasGrabTexturesTaken)
{
    // Grab textures are render textures, so the capabilities have to allow them and the surface
    // map has to exist before the first one is made.
    AllowRenderTexturesForTests(GetGraphicsCaps());
    RenderTexture::InitializeSurfaceMap();
    Camera& outer = MakeCamera("outer");
    Camera& inner = MakeCamera("inner");
    const int32_t name = FastPropertyName("_CameraRenderTestGrab").index;
    RenderTexture* outerNamed = nullptr;
    RenderTexture* outerDefault = nullptr;
    RenderTexture* innerNamed = nullptr;
    bool reusedAfterInner = false;
    size_t inUseAfterInner = 0;
    // Runs once for each camera. outerNamed is still null in the outer run and set in the nested
    // one, which tells the two apart.
    CameraRenderDuringRun() = [&]
    {
        bool reused = false;
        if (outerNamed == nullptr)
        {
            // Must be assigned before the inner render below, or the nested run would take this
            // branch too and start yet another render.
            outerNamed = ShaderLab::GetGrabTexture(outer, name, false, false, reused);
            outerDefault = ShaderLab::GetGrabTexture(outer, name, true, false, reused);
            CullResults innerResults;
            inner.Cull(innerResults);
            inner.Render(innerResults, 4);
            // Counted after the inner render has ended and before the outer one has.
            inUseAfterInner = GetRenderTexturePool().GetInUseCount();
            // The same camera and name must give the same texture and report it as reused.
            reusedAfterInner = ShaderLab::GetGrabTexture(outer, name, false, false, reused) == outerNamed && reused;
            return;
        }
        // The same name asked for by the other camera must give a new texture, as the outer camera
        // still draws with its own.
        innerNamed = ShaderLab::GetGrabTexture(inner, name, false, false, reused);
        EXPECT_FALSE(reused) << "the inner render took the outer one's texture";
        EXPECT_NE(nullptr, ShaderLab::GetGrabTexture(inner, name, true, false, reused));
        // Two textures of the outer camera and two of the inner one.
        EXPECT_EQ(4u, GetRenderTexturePool().GetInUseCount());
    };
    CullResults results;
    outer.Cull(results);
    outer.Render(results, 4);
    ASSERT_TRUE(outerNamed != nullptr && outerDefault != nullptr && innerNamed != nullptr);
    EXPECT_NE(outerNamed, innerNamed);
    // The inner render's two went back, the outer camera's two did not: 4 - 2 = 2.
    EXPECT_EQ(2u, inUseAfterInner) << "the inner render gave back the outer camera's textures";
    EXPECT_TRUE(reusedAfterInner);
    EXPECT_EQ(0u, GetRenderTexturePool().GetInUseCount()) << "the outer render's end gives back its own";
    // The function refers to locals of this test, so it is emptied before they go.
    CameraRenderDuringRun() = nullptr;
    // The pool still holds the returned textures; it is emptied while the surface map exists.
    CleanupRenderTexturePool();
    RenderTexture::CleanupSurfaceMap();
}

TEST_F(CameraRenderTest, ZBufferParamsFollowNearFarAndReversedDepth)
{
    Camera& camera = MakeCamera("main");
    camera.SetNear(0.3f);
    camera.SetFar(1000.0f);
    struct Case
    {
        bool reversed;
        Vector4f expected;
    };
    // With near 0.3 and far 1000, far / near is 3333.33. Normal depth gives x = 1 - 3333.33 and y
    // = 3333.33; reversed depth gives x = 3333.33 - 1 and y = 1. In both, z and w are x and y
    // divided by far.
    for (const Case& test : {Case{false, Vector4f(-3332.33f, 3333.33f, -3.33233f, 3.33333f)},
                             Case{true, Vector4f(3332.33f, 1.0f, 3.33233f, 0.001f)}})
    {
        // Set before the constants are, because they are computed from the capabilities at that
        // moment.
        GetGraphicsCaps().usesReversedZBuffer = test.reversed;
        SetCameraShaderConstants(camera, GetCameraRenderMatrices(camera));
        const Vector4f actual = BuiltinVector("_ZBufferParams");
        EXPECT_NEAR(test.expected.x, actual.x, 0.01f) << test.reversed;
        EXPECT_NEAR(test.expected.y, actual.y, 0.01f) << test.reversed;
        // z and w are a thousand times smaller than x and y, so they get tighter tolerances.
        EXPECT_NEAR(test.expected.z, actual.z, 1e-4f) << test.reversed;
        EXPECT_NEAR(test.expected.w, actual.w, 1e-5f) << test.reversed;
    }
}

// Billboards face the camera by its orientation, and its position when the quality level asks.
TEST_F(CameraRenderTest, CameraConstantsCarryTheBillboardOrientationAndFacing)
{
    Camera& camera = MakeCamera("main");
    camera.GetGameObject().QueryTransform()->SetPosition(Vector3f(4.0f, 5.0f, 6.0f));
    // A global context may already exist; only one made here is destroyed at the end.
    const bool ownsContext = gShaderPassContext == nullptr;
    if (ownsContext)
        ShaderPassContext::CreateGlobal();
    const int keyword = GetShaderKeywordMap().Create("BILLBOARD_FACE_CAMERA_POS");
    // True comes first, so the second pass has to turn the keyword off and not just leave it off.
    for (const bool facePosition : {true, false})
    {
        m_Quality.GetCurrent().billboardsFaceCameraPosition = facePosition;
        SetCameraShaderConstants(camera, GetCameraRenderMatrices(camera));
        EXPECT_EQ(facePosition, gShaderPassContext->keywords.IsEnabled(keyword));
        // Looking along +z: the billboard axis is the camera's right, at an angle of three quarters of a turn.
        const Vector4f tangent = BuiltinVector("vanto_BillboardTangent");
        EXPECT_NEAR(1.0f, tangent.x, 1e-5f);
        EXPECT_NEAR(0.0f, tangent.z, 1e-5f);
        const Vector4f params = BuiltinVector("vanto_BillboardCameraParams");
        // The position is passed in x, y and z whether or not the keyword is on.
        EXPECT_EQ(Vector3f(4.0f, 5.0f, 6.0f), Vector3f(params.x, params.y, params.z));
        // Three quarters of a turn is 1.5π, about 4.712.
        EXPECT_NEAR(1.5f * 3.14159265f, params.w, 1e-5f);
    }
    if (ownsContext)
        ShaderPassContext::DestroyGlobal();
}

TEST_F(CameraRenderTest, HDRNeedsTheFlagAFormatAndNoForwardAntiAliasing)
{
    Camera& camera = MakeCamera("main");
    camera.SetRenderingPath(1);
    GraphicsCaps& caps = GetGraphicsCaps();
    // The test switches support for the very format the device would pick, so the cases do not
    // depend on which one that is.
    const int format = m_Device.GetDefaultHDRRTFormat();
    struct Case
    {
        bool flag;
        bool formatSupported;
        int antiAliasing;
        bool expected;
    };
    // The second case meets all three conditions. Each of the others breaks one: anti-aliasing on
    // the forward path, the format, then the flag.
    for (const Case& test : {Case{true, true, 2, false}, Case{true, true, 0, true}, Case{true, false, 0, false},
                             Case{false, true, 0, false}})
    {
        camera.SetHDR(test.flag);
        caps.supportsRenderTextureFormat[format] = test.formatSupported;
        m_Quality.GetCurrent().antiAliasing = test.antiAliasing;
        EXPECT_EQ(test.expected, camera.CalculateUsingHDR())
            << test.flag << " " << test.formatSupported << " " << test.antiAliasing;
    }
}

TEST_F(CameraRenderTest, DeferredPathsFallBackToForwardWithoutSupportOrForOrthographicCameras)
{
    Camera& camera = MakeCamera("main");
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.renderingPath2Supported = true;
    // Path 2 is supported and path 3 is not, yet a camera that asks for 3 gets 1: the fallback
    // does not stop at 2.
    caps.renderingPath3Supported = false;
    camera.SetRenderingPath(3);
    EXPECT_EQ(1, camera.CalculateRenderingPath());
    camera.SetRenderingPath(2);
    EXPECT_EQ(2, camera.CalculateRenderingPath());
    // The support for path 2 has not changed since the last check, so the projection alone causes
    // the fallback.
    camera.SetOrthographic(true);
    EXPECT_EQ(1, camera.CalculateRenderingPath());
    // Path 0 needs no fallback and comes back as it was, even for an orthographic camera.
    camera.SetRenderingPath(0);
    EXPECT_EQ(0, camera.CalculateRenderingPath());
}

TEST_F(CameraRenderTest, TargetChoiceFollowsTargetClearFlagsAndFilters)
{
    Camera& camera = MakeCamera("main");
    camera.SetRenderingPath(1);
    // Anti-aliasing is off, so the choices below come from clear flags, filters and target alone.
    m_Quality.GetCurrent().antiAliasing = 0;
    // A depth-only clear keeps the colour already on screen, so the camera has to draw on top of
    // it directly.
    camera.SetClearFlags(Camera::kClearDepthOnly);
    EXPECT_TRUE(camera.RendersDirectlyToBackBuffer(camera.NeedsIntermediateTarget()));
    camera.SetClearFlags(Camera::kClearSolidColor);
    EXPECT_FALSE(camera.RendersDirectlyToBackBuffer(false));
    // The same holds without a clear, unless an intermediate is needed, which the argument says
    // and which wins.
    camera.SetClearFlags(Camera::kClearNothing);
    EXPECT_TRUE(camera.RendersDirectlyToBackBuffer(false));
    EXPECT_FALSE(camera.RendersDirectlyToBackBuffer(true));
    ImageFilter opaque;
    // The list only needs some component to order the filter by, and the camera is one.
    opaque.behaviour = &camera;
    // A filter that runs after the opaque geometry is enough to need an intermediate; none is
    // needed at the end of the render.
    opaque.afterOpaque = 1;
    camera.AddImageFilter(opaque);
    EXPECT_TRUE(camera.NeedsIntermediateTarget());
    camera.RemoveImageFilter(opaque);
    EXPECT_FALSE(camera.NeedsIntermediateTarget());
    // The clear flags would still allow the back buffer; the camera's own texture rules it out.
    camera.SetTargetTexture(&MakeTargetTexture(64, 64));
    EXPECT_FALSE(camera.RendersDirectlyToBackBuffer(false));
}

// A deferred camera renders into an intermediate even without filters. Its surfaces get the multi-sample hint only
// when the device resolves its own multi-sampled back buffer, the intermediate is multi-sampled and no filter list
// holds anything (a filter then owns the intermediate).
TEST_F(CameraRenderTest, AnIntermediateWithoutFiltersIsHintedOnlyWhenTheDeviceResolvesItsBackBuffer)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    // Render textures, multi-sampling and path 2 all have to be supported, or the camera would get
    // no multi-sampled intermediate and the cases would test nothing.
    AllowRenderTexturesForTests(caps);
    caps.supportsRenderTextures = 1;
    caps.hasMultisampling = true;
    caps.renderingPath2Supported = true;
    // All bits set allow each sample count for each format.
    for (uint32_t& mask : caps.msaaSampleMask)
        mask = ~0u;
    for (uint32_t& mask : caps.msaaDepthSampleMask)
        mask = ~0u;
    Camera& camera = MakeCamera("deferred");
    camera.SetRenderingPath(2);
    // No filter has been added yet, so the deferred path alone asks for the intermediate.
    ASSERT_TRUE(camera.NeedsIntermediateTarget());
    // The filters' temporaries take the current camera's size.
    GetRenderManager().SetCurrentCamera(&camera);
    ImageFilter filter;
    filter.behaviour = &camera;
    struct Case
    {
        bool resolves;
        int antiAliasing;
        bool filtered;
        // The number of hints expected: two, for colour and depth, or none.
        size_t hints;
    };
    for (const Case& c :
         {Case{true, 4, false, 2}, Case{false, 4, false, 0}, Case{true, 1, false, 0}, Case{true, 4, true, 0}})
    {
        caps.resolvesMultisampledBackBuffer = c.resolves;
        // Only the last case adds the filter; it equals the first in all else, so the filter alone
        // takes the hints away.
        if (c.filtered)
            camera.AddImageFilter(filter);
        ImageFilterLists& filters = camera.GetImageFilters();
        // Makes the temporary that the set-up below picks as its target, so it has to come first.
        // The sample count is passed here and not through the quality settings.
        filters.Prepare(true, false, c.antiAliasing);
        RenderTexture* intermediate = filters.GetFirstTemporary();
        ASSERT_NE(nullptr, intermediate);
        // Only hints given by the set-up count, not those from preparing the filters.
        m_Device.hints.clear();
        ShaderPassContext context;
        CameraSetupRender(camera, context, GetCameraRenderMatrices(camera), 0);
        EXPECT_EQ(intermediate, camera.GetCurrentTargetTexture());
        // An assertion, because the two entries are read by index next.
        ASSERT_EQ(c.hints, m_Device.hints.size()) << c.resolves << " " << c.antiAliasing << " " << c.filtered;
        if (c.hints == 2)
        {
            // The 4 is the hint's number, not the sample count of the case; the device does not
            // record the value.
            EXPECT_EQ(std::make_pair(intermediate->GetColorSurface(), 4), m_Device.hints[0]);
            EXPECT_EQ(std::make_pair(intermediate->GetDepthSurface(), 4), m_Device.hints[1]);
        }
        // The camera lets go of the temporary before it returns to the pool, so it does not keep a
        // target that others may be given.
        camera.SetCurrentTargetTexture(nullptr);
        filters.ReleaseTemporaries();
        // Called in each case, also where nothing was added: removing a filter that is not listed
        // changes nothing.
        camera.RemoveImageFilter(filter);
    }
    GetRenderManager().SetCurrentCamera(nullptr);
    CleanupRenderTexturePool();
}

TEST_F(CameraRenderTest, ClearsFollowTheClearFlagsWithinTheCameraRectangle)
{
    Camera& camera = MakeCamera("main");
    // On the 800×600 screen this is x 200, y 150, width 400 and height 300.
    camera.SetNormalizedViewportRect(Rectf(0.25f, 0.25f, 0.5f, 0.5f));
    camera.SetBackgroundColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.3f));
    struct Case
    {
        uint32_t clearFlags;
        bool colorOnly;
        int expectedClears;
        unsigned expectedBits;
    };
    // A solid colour clears with bits 7 and depth only with 6. A colour-only request keeps bit 1
    // of these: 7 leaves 1, while 6 leaves 0 and so no clear at all.
    for (const Case& test : {Case{Camera::kClearSolidColor, false, 1, 7u}, Case{Camera::kClearDepthOnly, false, 1, 6u},
                             Case{Camera::kClearNothing, false, 0, 0u}, Case{Camera::kClearDepthOnly, true, 0, 0u},
                             Case{Camera::kClearSolidColor, true, 1, 1u}})
    {
        m_Device.clears.clear();
        camera.SetClearFlags(test.clearFlags);
        CameraClearTarget(camera, test.colorOnly);
        // An assertion, since the first entry is read below; the cases without a clear leave the
        // loop before that.
        ASSERT_EQ(static_cast<size_t>(test.expectedClears), m_Device.clears.size()) << test.clearFlags;
        if (test.expectedClears == 0)
            continue;
        EXPECT_EQ(test.expectedBits, m_Device.clears[0].flags);
        const RectInt expectedScissor{200, 150, 400, 300};
        EXPECT_EQ(expectedScissor, m_Device.clears[0].scissor);
        // The scissor is switched off again after the clear, so later draws are not cut to this
        // rectangle.
        EXPECT_FALSE(m_Device.IsScissorEnabled());
    }
}

TEST_F(CameraRenderTest, BackgroundColoursAreClearedInLinearSpaceWhenThePlayerIsLinear)
{
    Camera& camera = MakeCamera("main");
    camera.SetBackgroundColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.3f));
    {
        // The inner block ends this scope before the gamma scope below begins.
        ScopedLightColorSpace linear(1);
        const ColorRGBAf color = GetCameraClearColor(camera);
        // 0.5 in gamma space is about 0.214 in linear space; alpha keeps its 0.3.
        EXPECT_NEAR(0.214f, color.r, 1e-3f);
        EXPECT_NEAR(0.214f, color.b, 1e-3f);
        EXPECT_FLOAT_EQ(0.3f, color.a);
    }
    ScopedLightColorSpace gamma(0);
    EXPECT_FLOAT_EQ(0.5f, GetCameraClearColor(camera).r);
}

TEST_F(CameraRenderTest, ImageFiltersRunInComponentOrderAndAreListedOnce)
{
    Camera& first = MakeCamera("first");
    Camera& second = MakeCamera("second");
    // The camera components sit at position 1 of their game objects, the transforms at 0.
    ImageFilter late;
    late.behaviour = &first;
    ImageFilter early;
    // The transform of the other object comes before its camera component, so this filter must
    // sort ahead of the late one.
    early.behaviour = TransformOf(second).GetGameObjectPtr()->QueryComponentByType(&TypeOf::Transform);
    ImageFilterLists lists;
    // The late filter is added first, so the order checked below cannot come from the order of the
    // calls. The third call adds one that is already listed and must not make a second entry.
    lists.Add(late);
    lists.Add(early);
    lists.Add(late);
    ASSERT_EQ(2u, lists.GetAfterEverything().size());
    EXPECT_EQ(early.behaviour, lists.GetAfterEverything()[0].behaviour);
    EXPECT_EQ(late.behaviour, lists.GetAfterEverything()[1].behaviour);
    ImageFilter absent;
    // This component was never added; removing it has to leave both entries alone.
    absent.behaviour = &second;
    lists.Remove(absent);
    EXPECT_EQ(2u, lists.GetAfterEverything().size());
    // The filters left afterOpaque at its default, so they went to the other list.
    EXPECT_TRUE(lists.GetAfterOpaque().empty());
}

TEST_F(CameraRenderTest, AStandaloneRenderRestoresTheDeviceStateItFound)
{
    Camera& camera = MakeCamera("main");
    // The camera's own rectangle is 400, 300, 400, 300, far from the values set below, so a state
    // that is not restored shows.
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0.5f, 0.5f, 0.5f));
    const RectInt viewport{1, 2, 30, 40};
    const RectInt scissor{3, 4, 5, 6};
    m_Device.SetViewport(viewport);
    m_Device.SetScissorRect(scissor);
    // Element 12 of the matrix holds the x translation, here 1, and is compared at the end.
    Matrix4x4f view = Matrix4x4f::identity;
    view.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
    m_Device.SetViewMatrix(view);
    CameraStandaloneRender(camera, 4, nullptr, "");
    EXPECT_EQ((std::vector<std::string>{"begin", "run:1", "filters:final:screen", "cleanup"}), CameraRenderLoopCalls());
    EXPECT_EQ(viewport, m_Device.GetViewport());
    EXPECT_TRUE(m_Device.IsScissorEnabled());
    EXPECT_EQ(scissor, m_Device.GetScissorRect());
    EXPECT_EQ(view.m_Data[12], m_Device.GetViewMatrix().m_Data[12]);
}

// A standalone render whose device cannot begin a frame renders nothing, ends the frame it tried and leaves the
// camera that was current before it current, with or without the state save.
TEST_F(CameraRenderTest, AStandaloneRenderWithoutAFrameRendersNothingAndKeepsTheCurrentCamera)
{
    // Two cameras, so that the one that was current can be told from the one that renders.
    Camera& previous = MakeCamera("previous");
    Camera& camera = MakeCamera("standalone");
    const RectInt viewport{1, 2, 30, 40};
    for (Camera* current : {&previous, static_cast<Camera*>(nullptr)})
        for (int flags : {4, 4 | 16})
        {
            SCOPED_TRACE(std::string(current != nullptr ? "a current camera" : "none current") + ", flags " +
                         std::to_string(flags));
            CameraRenderLoopCalls().clear();
            // Takes the device out of its frame, so the render has to begin one itself. It stands
            // before the counters are set to 0 and is not counted.
            m_Device.EndFrame();
            m_Device.SetViewport(viewport);
            m_Device.refuseFrames = true;
            m_Device.beginFrames = 0;
            m_Device.endFrames = 0;
            // Each case sets its own current camera, null included, as the render must bring back
            // just that.
            GetRenderManager().SetCurrentCamera(current);
            CameraStandaloneRender(camera, flags, nullptr, "");
            // Set back at once, so later frames begin normally.
            m_Device.refuseFrames = false;
            EXPECT_TRUE(CameraRenderLoopCalls().empty());
            EXPECT_EQ(current, GetRenderManager().GetCurrentCamera());
            // One attempt and one end: the render does not try again, and it closes the frame it
            // failed to open.
            EXPECT_EQ(1, m_Device.beginFrames);
            EXPECT_EQ(1, m_Device.endFrames);
            EXPECT_FALSE(m_Device.IsInsideFrame());
            EXPECT_EQ(viewport, m_Device.GetViewport());
        }
    GetRenderManager().SetCurrentCamera(nullptr);
}

TEST_F(CameraRenderTest, ACameraReplacementShaderIsCulledWithItsTagUnlessTheRequestNamesOne)
{
    Camera& camera = MakeCamera("main");
    // The shaders need no contents, as only their identifiers and the tags are compared.
    auto* own = static_cast<Shader*>(Object::Produce(&TypeOf::Shader, 0, kMemShader, kCreateObjectDefault));
    auto* requested = static_cast<Shader*>(Object::Produce(&TypeOf::Shader, 0, kMemShader, kCreateObjectDefault));
    camera.SetReplacementShader(own->GetInstanceID(), "RenderType");
    {
        CullResults results;
        // The frame's cull takes no shader as an argument, so it uses the camera's own with the
        // camera's tag.
        CameraCull(camera, results, 0);
        EXPECT_EQ(own->GetInstanceID(), results.replacement.shaderID);
        EXPECT_EQ(GetShaderTagID("RenderType"), results.replacement.tagID);
    }
    camera.SetReplacementShader(own->GetInstanceID(), "");
    {
        CullResults results;
        CameraCull(camera, results, 0);
        // An empty tag is stored as -1, for no tag, and is not looked up as a name.
        EXPECT_EQ(-1, results.replacement.tagID);
    }
    {
        CullResults results;
        // The request's shader and tag both win over the camera's own.
        CameraStandaloneCull(camera, requested, "Queue", results);
        EXPECT_EQ(requested->GetInstanceID(), results.replacement.shaderID);
        EXPECT_EQ(GetShaderTagID("Queue"), results.replacement.tagID);
    }
    // The results above ended with their blocks, so no cull still names these shaders.
    DestroyAndFreeObject(own);
    DestroyAndFreeObject(requested);
}

namespace
{
// A component that runs the test's action when its game object gets a camera script message. It poses as a
// class no camera test otherwise creates, so message callbacks can be registered for it.
class CameraScriptProbe final : public Vanto::Component
{
public:
    explicit CameraScriptProbe(MemLabelIdentifier label) : Component(label) {}
    // Must be the type that Register uses, as callbacks are found by it.
    const TypeRecord* GetType() const override { return &TypeOf::AudioListener; }
    // Declares the renderer message; the callbacks for it and for the camera's messages come from
    // Register.
    int32_t GetSupportedMessages() override { return kHasOnWillRenderObject; }

    // Shared by all probes, because the callbacks are static functions. An action that acts for
    // one object only has to check the receiver itself.
    static std::function<void(const char*, Object&)>& Action()
    {
        static std::function<void(const char*, Object&)> s_Action;
        return s_Action;
    }
    static void Attach(GameObject& gameObject)
    {
        // The probe gets its identifier before it is attached. No pointer is kept here, as the
        // game object holds it from then on.
        auto* probe = VANTO_NEW(CameraScriptProbe, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(probe);
        gameObject.AttachComponent(*probe);
    }
    static void Register()
    {
        MessageHandler& handler = GetMessageHandler();
        // The template number picks the name that OnMessage reports, so 0 to 3 must follow the
        // order of its name table.
        handler.RegisterMessageCallback(&TypeOf::AudioListener, kOnPreCull, &OnMessage<0>, nullptr);
        handler.RegisterMessageCallback(&TypeOf::AudioListener, kOnPreRender, &OnMessage<1>, nullptr);
        handler.RegisterMessageCallback(&TypeOf::AudioListener, kOnPostRender, &OnMessage<2>, nullptr);
        handler.RegisterMessageCallback(&TypeOf::AudioListener, kOnWillRenderObject, &OnMessage<3>, nullptr);
        // Comes after the registrations, which it puts into effect.
        handler.ResolveCallbacks();
    }

private:
    template <int kMessage> static void OnMessage(Object* receiver, int, const MessageData&)
    {
        static const char* const kNames[] = {"OnPreCull", "OnPreRender", "OnPostRender", "OnWillRenderObject"};
        // Without an action the message is ignored, so probes left from an earlier step do no
        // harm.
        if (Action())
            Action()(kNames[kMessage], *receiver);
    }
};

// Adds the probe's callbacks and cleans up game objects that a test's scripts may or may not have
// destroyed.
class CameraScriptLifetimeTest : public CameraRenderTest
{
protected:
    void SetUp() override
    {
        CameraRenderTest::SetUp();
        CameraScriptProbe::Register();
        CameraScriptProbe::Action() = nullptr;
    }
    void TearDown() override
    {
        // Emptied before the objects are destroyed, so no action runs on a test's dead locals.
        CameraScriptProbe::Action() = nullptr;
        // Looked up by identifier, because a test may already have destroyed the object; then
        // there is nothing to do.
        for (int32_t id : m_Extra)
            if (Object* object = FindObjectInRegistry(id))
                DestroyGameObjectHierarchy(*static_cast<GameObject*>(object));
        CameraRenderTest::TearDown();
    }

    // Identifiers and not pointers, as these objects can die during a test.
    std::vector<int32_t> m_Extra;
};
} // namespace

// A script that destroys its camera from one of the camera's messages ends that camera's cull or render there:
// nothing after it touches the camera, its render loop or its shadow maps. The destruction itself gives back
// what the render held.
TEST_F(CameraScriptLifetimeTest, ACameraDestroyedByItsOwnScriptsEndsItsCullOrRenderThere)
{
    struct Case
    {
        const char* message;
        bool standalone;
        std::vector<std::string> loopCalls;
    };
    // Before the loop starts nothing is recorded. In "OnPostRender" the loop has already run, so
    // "cleanup" comes from the destruction, and the image filters are missing because the render
    // stops there.
    const std::vector<Case> cases = {
        {"OnPreCull", false, {}},
        {"OnPreCull", true, {}},
        {"OnPreRender", false, {}},
        {"OnPreRender", true, {}},
        {"OnPostRender", false, {"begin", "run:1", "cleanup"}},
        {"OnPostRender", true, {"begin", "run:1", "cleanup"}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.message) + (test.standalone ? " standalone" : ""));
        CameraRenderLoopCalls().clear();
        Camera& camera = MakeCamera("doomed");
        camera.SetRenderingPath(1);
        // Taken while the camera lives; after its destruction the reference must not be used, and
        // the identifier alone can be looked up.
        const int32_t cameraID = camera.GetInstanceID();
        CameraScriptProbe::Attach(camera.GetGameObject());
        CameraScriptProbe::Action() = [&](const char* message, Object&)
        {
            // Acts for the tested message only; the lookup keeps a second such message from
            // destroying the camera twice.
            if (std::string(message) == test.message)
                if (Object* object = FindObjectInRegistry(cameraID))
                    DestroyObjectWithChecks(object);
        };
        const RectInt viewport{1, 2, 30, 40};
        m_Device.SetViewport(viewport);
        if (test.standalone)
        {
            CameraStandaloneRender(camera, 4, nullptr, "");
            // The saved viewport comes back although the camera that was rendered is gone.
            EXPECT_EQ(viewport, m_Device.GetViewport());
        }
        else
        {
            CullResults results;
            camera.Cull(results);
            // A camera destroyed in "OnPreCull" leaves invalid results, and this check then keeps
            // the dead reference from being called.
            if (results.isValid)
                camera.Render(results, 4);
        }
        CameraScriptProbe::Action() = nullptr;
        EXPECT_EQ(nullptr, FindObjectInRegistry(cameraID));
        EXPECT_EQ(test.loopCalls, CameraRenderLoopCalls());
    }
}

// "OnWillRenderObject" scripts that destroy another listed renderer or the camera: the destroyed renderer gets no
// message and leaves the lists; a destroyed camera leaves its results invalid.
TEST_F(CameraScriptLifetimeTest, RenderersAndCamerasDestroyedInOnWillRenderObjectAreNotTouchedAgain)
{
    for (const bool destroyCamera : {false, true})
    {
        SCOPED_TRACE(destroyCamera ? "camera" : "renderer");
        Camera& camera = MakeCamera("main");
        const int32_t cameraID = camera.GetInstanceID();
        // The script destroys by identifier, since one of these renderers will be gone at the end.
        std::vector<int32_t> rendererIDs;
        for (const char* name : {"first", "second"})
        {
            GameObject& gameObject = CreateGameObject(name, {"Transform", "MeshFilter", "MeshRenderer"});
            m_Extra.push_back(gameObject.GetInstanceID());
            // Both sit in front of the camera, so both are visible and due a message.
            gameObject.QueryTransform()->SetPosition(Vector3f(0.0f, 0.0f, 5.0f));
            CameraScriptProbe::Attach(gameObject);
            rendererIDs.push_back(gameObject.QueryComponentByType(&TypeOf::Renderer)->GetInstanceID());
        }
        int messages = 0;
        CameraScriptProbe::Action() = [&](const char* message, Object& receiver)
        {
            // The count goes up for this message alone, as the first test short-circuits for
            // others. Only the first message destroys something.
            if (std::string(message) != "OnWillRenderObject" || ++messages != 1)
                return;
            const GameObject* own = static_cast<Vanto::Component&>(receiver).GetGameObjectPtr();
            for (int32_t id : destroyCamera ? std::vector<int32_t>{cameraID} : rendererIDs)
            {
                auto* target = static_cast<Vanto::Component*>(FindObjectInRegistry(id));
                // Skips the renderer whose message is being handled, so in the renderer case just
                // the other one goes.
                if (target != nullptr && target->GetGameObjectPtr() != own)
                    DestroyObjectWithChecks(target);
            }
        };
        CullResults results;
        camera.Cull(results);
        CameraScriptProbe::Action() = nullptr;
        if (destroyCamera)
        {
            // Losing the camera does not stop the round of messages: both renderers are told, and
            // only then are the results found invalid.
            EXPECT_EQ(2, messages);
            EXPECT_FALSE(results.isValid);
            EXPECT_EQ(nullptr, FindObjectInRegistry(cameraID));
        }
        else
        {
            // The first renderer's script destroyed the other one before its turn.
            EXPECT_EQ(1, messages);
            EXPECT_TRUE(results.isValid);
            // The destroyed renderer is out of the list as well, so the count falls from 2 to 1.
            EXPECT_EQ(1, results.willRenderCount);
        }
        // Done in each pass, so the second one starts with its own two renderers only.
        for (int32_t id : m_Extra)
            if (Object* object = FindObjectInRegistry(id))
                DestroyGameObjectHierarchy(*static_cast<GameObject*>(object));
        m_Extra.clear();
    }
}

// A mirror rendered by a script from inside the frame's cull of another camera: renderers queued before it stay
// queued (the scene refuses additions until the outer render ends) and enter at the next camera, none dropped.
TEST_F(CameraScriptLifetimeTest, ACameraRenderedInsideAnotherCamerasCullLeavesQueuedRenderersQueued)
{
    Camera& outer = MakeCamera("outer");
    Camera& mirror = MakeCamera("mirror");
    // Disabled, so the mirror renders only when the script asks for it.
    mirror.SetEnabled(false);
    GameObject& tile = CreateGameObject("tile", {"Transform", "MeshFilter", "MeshRenderer"});
    m_Extra.push_back(tile.GetInstanceID());
    tile.QueryTransform()->SetPosition(Vector3f(0.0f, 0.0f, 5.0f));
    CameraScriptProbe::Attach(tile);
    // Puts the tile into the scene now. The next renderer is made after this call and so stays in
    // the queue.
    Renderer::ProcessPendingRenderers(true);
    GameObject& late = CreateGameObject("late", {"Transform", "MeshFilter", "MeshRenderer"});
    m_Extra.push_back(late.GetInstanceID());
    const auto& lateRenderer = *static_cast<Renderer*>(late.QueryComponentByType(&TypeOf::Renderer));
    ASSERT_EQ(-1, lateRenderer.GetSceneHandle()) << "queued, not yet in the scene";

    int mirrorRenders = 0;
    CameraScriptProbe::Action() = [&](const char* message, Object&)
    {
        // The mirror's own cull tells the tile too: it starts no render of its own.
        if (std::string(message) != "OnWillRenderObject" || GetRenderManager().GetCurrentCamera() == &mirror ||
            mirrorRenders != 0)
            return;
        // Raised before the render, so messages sent during it find 1 and start no further render.
        ++mirrorRenders;
        CameraStandaloneRender(mirror, 4, nullptr, "");
    };
    LogCapture log;
    RendererScene& scene = GetRendererScene();
    // Marks the scene as rendering, as a frame does; from here until it is called with false, the
    // scene refuses additions.
    scene.BeginRendering(true);
    CullResults results;
    outer.Cull(results);
    scene.BeginRendering(false);
    CameraScriptProbe::Action() = nullptr;
    EXPECT_EQ(1, mirrorRenders);
    // The mirror's render would cause this warning, and the loss of the renderer, if it emptied
    // the queue while the outer cull runs.
    EXPECT_EQ(0u, log.CountOf("Enabling or adding a Renderer during rendering; this is not allowed. Renderer 'late' "
                              "will not be added."));
    // Still waiting: neither the mirror's render nor the outer cull has added it.
    EXPECT_EQ(-1, lateRenderer.GetSceneHandle());
    Renderer::ProcessPendingRenderers(false);
    EXPECT_NE(-1, lateRenderer.GetSceneHandle()) << "the next camera's turn adds it";
}

// A cull on worker threads: its list job reads the visible renderers' flags, and the main thread then writes
// them when it tells the renderers they became visible; it waits for the job first (the thread sanitizer sees the
// race otherwise).
TEST_F(CameraRenderTest, AThreadedCullTellsRenderersTheyBecameVisibleOnlyAfterItsListJob)
{
    // The queue is made only when there is none, and only then destroyed, so one that others share
    // is left running.
    const bool ownsJobs = !HasJobQueue();
    if (ownsJobs)
        CreateWorkerJobQueue("Cull Jobs", "Cull Worker", 4);
    Camera& camera = MakeCamera("main");
    // A new renderer each time, so that every cull tells one it became visible.
    for (int i = 0; i < 50; ++i)
    {
        GameObject& gameObject = CreateGameObject("seen", {"Transform", "MeshFilter", "MeshRenderer"});
        gameObject.QueryTransform()->SetPosition(Vector3f(0.0f, 0.0f, 5.0f));
        const auto& renderer = *static_cast<Renderer*>(gameObject.QueryComponentByType(&TypeOf::Renderer));
        CullResults results;
        camera.Cull(results);
        EXPECT_TRUE(results.isValid);
        // The flag was written during the cull, on this thread, so it can be read without a fence.
        EXPECT_TRUE(renderer.IsVisible());
        DestroyGameObjectHierarchy(gameObject);
    }
    // The last renderer and its results are gone by now, so no job can still refer to them.
    if (ownsJobs)
        DestroyJobSystem();
}

// A mesh renderer destroyed by a script between its cull and its render stays in the visible lists with its scene
// entry pending removal: node preparation passes over it without reading the freed renderer (a read shows as a
// use-after-free under the address sanitizer) and prepares the others.
TEST_F(CameraScriptLifetimeTest, ARendererDestroyedAfterItsCullIsLeftOutOfNodePreparation)
{
    MeshRenderer::InitializeClass();
    GetMessageHandler().ResolveCallbacks();
    // One triangle shared by both renderers; without a mesh they would have nothing to prepare
    // nodes from.
    auto* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest)));
    const Vector3f positions[3] = {{-1.0f, -1.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    mesh->SetVertices(positions, 3);
    mesh->SetSubMeshCount(1, false);
    const uint32_t triangle[3] = {0, 1, 2};
    ASSERT_TRUE(mesh->SetIndices(triangle, 3, 0, kPrimitiveTriangles, true));
    for (const char* destroyIn : {"OnWillRenderObject", "OnPreRender"})
    {
        SCOPED_TRACE(destroyIn);
        Camera& camera = MakeCamera("main");
        std::vector<int32_t> rendererIDs;
        for (const char* name : {"kept", "doomed"})
        {
            GameObject& gameObject = CreateGameObject(name, {"Transform", "MeshFilter", "MeshRenderer"});
            m_Extra.push_back(gameObject.GetInstanceID());
            gameObject.QueryTransform()->SetPosition(Vector3f(0.0f, 0.0f, 5.0f));
            static_cast<MeshFilter*>(gameObject.QueryComponentByType(&TypeOf::MeshFilter))
                ->SetSharedMeshID(mesh->GetInstanceID());
            auto* renderer = static_cast<MeshRenderer*>(gameObject.QueryComponentByType(&TypeOf::MeshRenderer));
            // One slot for the single submesh; it gets no material, as nothing is drawn here.
            renderer->SetMaterialCount(1);
            rendererIDs.push_back(renderer->GetInstanceID());
        }
        // The camera's messages go to its own game object and the renderer's to that of the
        // visible object, so the probe sits where the tested message arrives. The kept object
        // listens, not the doomed one.
        GameObject& listener =
            std::string(destroyIn) == "OnPreRender"
                ? camera.GetGameObject()
                : *static_cast<Vanto::Component*>(FindObjectInRegistry(rendererIDs[0]))->GetGameObjectPtr();
        CameraScriptProbe::Attach(listener);
        CameraScriptProbe::Action() = [&](const char* message, Object&)
        {
            // The lookup makes a repeated message harmless once the renderer is gone.
            if (std::string(message) == destroyIn)
                if (Object* doomed = FindObjectInRegistry(rendererIDs[1]))
                    DestroyObjectWithChecks(doomed);
        };
        CullResults results;
        camera.Cull(results);
        ASSERT_TRUE(results.isValid);
        // The doomed renderer still counts, even where "OnWillRenderObject" destroyed it during
        // this cull, so the render has to cope with its entry.
        EXPECT_EQ(2, results.sceneCullOutput.GetTotalCount());
        camera.Render(results, 4);
        CameraScriptProbe::Action() = nullptr;
        EXPECT_EQ(nullptr, FindObjectInRegistry(rendererIDs[1]));
        ASSERT_NE(nullptr, results.sharedScene);
        const RenderNodeQueue& queue = results.sharedScene->nodeQueue;
        // Two were visible and one node is left: the entry of the dead renderer is passed over and
        // takes no place in the queue.
        ASSERT_EQ(1, queue.GetNodeCount());
        EXPECT_EQ(rendererIDs[0], queue.GetNode(0).rendererInstanceID);
        for (int32_t id : m_Extra)
            if (Object* object = FindObjectInRegistry(id))
                DestroyGameObjectHierarchy(*static_cast<GameObject*>(object));
        m_Extra.clear();
    }
    // Settles the removals still pending before the shared mesh is freed.
    Renderer::ProcessPendingRenderers(true);
    DestroyAndFreeObject(mesh);
}

// A script's render with a replacement shader that the cull's own scripts destroy ("OnPreCull" runs before the
// cull looks at the shader, "OnWillRenderObject" after): the cull keeps the identifier it was given, which now
// names nothing, and never takes a shader made in the freed one's place.
TEST_F(CameraScriptLifetimeTest, AReplacementShaderDestroyedByTheCullsScriptsIsNotTakenForAnother)
{
    for (const char* destroyIn : {"OnPreCull", "OnWillRenderObject"})
    {
        SCOPED_TRACE(destroyIn);
        Camera& camera = MakeCamera("replaced");
        GameObject& visible = CreateGameObject("visible", {"Transform", "MeshFilter", "MeshRenderer"});
        m_Extra.push_back(visible.GetInstanceID());
        visible.QueryTransform()->SetPosition(Vector3f(0.0f, 0.0f, 5.0f));
        // "OnPreCull" reaches the camera's game object, the other message the renderer's, so the
        // visible object is needed for the second case.
        CameraScriptProbe::Attach(std::string(destroyIn) == "OnPreCull" ? camera.GetGameObject() : visible);
        auto* replacement = static_cast<Shader*>(Object::Produce(&TypeOf::Shader, 0, kMemShader, kCreateObjectDefault));
        // Read before the cull, since its scripts free the shader.
        const int32_t replacementID = replacement->GetInstanceID();
        Shader* madeInItsPlace = nullptr;
        CameraScriptProbe::Action() = [&](const char* message, Object&)
        {
            // The second condition limits the script to one run; another would destroy the same
            // shader twice.
            if (std::string(message) != destroyIn || madeInItsPlace != nullptr)
                return;
            DestroyObjectWithChecks(replacement);
            // Made right after the other is freed, so it may well get the same address. A cull
            // that kept the pointer would then take it for the requested shader; the identifier
            // differs.
            madeInItsPlace =
                static_cast<Shader*>(Object::Produce(&TypeOf::Shader, 0, kMemShader, kCreateObjectDefault));
        };
        {
            // The block ends the results before the new shader is destroyed.
            CullResults results;
            CameraStandaloneCull(camera, replacement, "RenderType", results);
            CameraScriptProbe::Action() = nullptr;
            ASSERT_NE(nullptr, madeInItsPlace) << "the script ran";
            EXPECT_TRUE(results.isValid);
            // The identifier is kept in two places, and both must still be the one that was passed
            // in.
            EXPECT_EQ(replacementID, results.replacement.shaderID);
            EXPECT_EQ(replacementID, results.renderingParams.replacement.shaderID);
            EXPECT_EQ(nullptr, FindObjectInRegistry(replacementID));
        }
        DestroyAndFreeObject(madeInItsPlace);
        for (int32_t id : m_Extra)
            if (Object* object = FindObjectInRegistry(id))
                DestroyGameObjectHierarchy(*static_cast<GameObject*>(object));
        m_Extra.clear();
    }
}

// A cubemap render whose scripts destroy its camera or its target stops there: the freed one is not touched
// again, the temporary goes back and the render reports it did not finish.
TEST_F(CameraScriptLifetimeTest, ACubemapRenderStopsAtTheFaceWhoseScriptsDestroyItsCameraOrTarget)
{
    GetGraphicsCaps().supportsRenderTextures = 1;
    struct Case
    {
        const char* message;
        bool destroyCamera;
        std::vector<std::string> loopCalls;
    };
    // In the first three cases the first face stops before its loop. In the last, the camera
    // survives and finishes that face, filters into the temporary included, and the lost target
    // then stops the remaining five.
    const std::vector<Case> cases = {
        {"OnPreCull", true, {}},
        {"OnPreRender", true, {}},
        {"OnPreCull", false, {}},
        {"OnPostRender", false, {"begin", "run:1", "filters:final:texture", "cleanup"}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.message) + (test.destroyCamera ? " camera" : " target"));
        CameraRenderLoopCalls().clear();
        Camera& camera = MakeCamera("probe");
        camera.SetRenderingPath(1);
        // Unlike the 90 degrees the faces use, so a field of view that is not put back shows.
        camera.SetFov(47.0f);
        const int32_t cameraID = camera.GetInstanceID();
        auto* cube =
            static_cast<RenderTexture*>(Object::AssignNewInstanceID(VANTO_NEW(RenderTexture, kMemTest)(kMemTest)));
        cube->Reset();
        cube->SetWidth(16);
        cube->SetHeight(16);
        cube->SetDimension(kTexDimCube);
        cube->AwakeFromLoad(0);
        // Both identifiers are taken before the render, after which either object may be dead.
        const int32_t cubeID = cube->GetInstanceID();
        CameraScriptProbe::Attach(camera.GetGameObject());
        CameraScriptProbe::Action() = [&](const char* message, Object&)
        {
            if (std::string(message) == test.message)
                if (Object* object = FindObjectInRegistry(test.destroyCamera ? cameraID : cubeID))
                    DestroyObjectWithChecks(object);
        };
        // 63 has the six lowest bits set, one for each face.
        EXPECT_FALSE(camera.RenderToCubemap(cube, 63, nullptr, nullptr));
        CameraScriptProbe::Action() = nullptr;
        EXPECT_EQ(test.loopCalls, CameraRenderLoopCalls()) << "no face after the one that destroyed it";
        EXPECT_EQ(0u, GetRenderTexturePool().GetInUseCount());
        EXPECT_EQ(nullptr, FindObjectInRegistry(test.destroyCamera ? cameraID : cubeID));
        // Rendering faces can flip the winding; the device must have its normal mode back even
        // after an early stop.
        EXPECT_FALSE(GetGfxDevice().GetUserBackfaceMode());
        // Only the last two cases destroy the cube, so it is freed here just when it is still
        // registered.
        if (Object* object = FindObjectInRegistry(cubeID))
            DestroyAndFreeObject(object);
        // The reference is used only after the registry confirms that the camera lives.
        if (FindObjectInRegistry(cameraID) != nullptr)
        {
            EXPECT_EQ(47.0f, camera.GetFov()) << "the camera comes back whole";
            DestroyGameObjectHierarchy(camera.GetGameObject());
        }
    }
}

// The camera's own target, active before the render, destroyed by a face's script: the faces go on into the cube,
// and neither the camera nor the device gets the freed target back.
TEST_F(CameraScriptLifetimeTest, ACubemapRenderWhoseScriptsDestroyTheCamerasOwnTargetPutsNoFreedTargetBack)
{
    GetGraphicsCaps().supportsRenderTextures = 1;
    const auto makeTarget = [](int dimension)
    {
        auto* texture =
            static_cast<RenderTexture*>(Object::AssignNewInstanceID(VANTO_NEW(RenderTexture, kMemTest)(kMemTest)));
        texture->Reset();
        texture->SetWidth(16);
        texture->SetHeight(16);
        texture->SetDimension(dimension);
        texture->AwakeFromLoad(0);
        return texture;
    };
    Camera& camera = MakeCamera("probe");
    camera.SetRenderingPath(1);
    camera.SetFov(47.0f);
    RenderTexture* own = makeTarget(kTexDim2D);
    const int32_t ownID = own->GetInstanceID();
    camera.SetTargetTexture(own);
    RenderTexture* cube = makeTarget(kTexDimCube);
    CameraScriptProbe::Attach(camera.GetGameObject());
    CameraScriptProbe::Action() = [&](const char* message, Object&)
    {
        // The message comes once for each of the six faces; after the first, the lookup finds
        // nothing and the script does no more.
        if (std::string(message) == "OnPostRender")
            if (Object* object = FindObjectInRegistry(ownID))
                DestroyObjectWithChecks(object);
    };
    // Makes the doomed texture the active one too, so both the camera and the device have it to
    // put back.
    ASSERT_TRUE(RenderTexture::SetActive(own));
    // True, unlike a lost cube or camera: the faces do not need the camera's own target.
    EXPECT_TRUE(camera.RenderToCubemap(cube, 63, nullptr, nullptr));
    CameraScriptProbe::Action() = nullptr;
    // The back buffer takes the place of the freed texture.
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
    EXPECT_EQ(6, std::count(CameraRenderLoopCalls().begin(), CameraRenderLoopCalls().end(), "run:1"));
    // The camera keeps no pointer to it either; its other settings come back as usual.
    EXPECT_EQ(nullptr, camera.GetTargetTexture());
    EXPECT_EQ(47.0f, camera.GetFov());
    EXPECT_EQ(0u, GetRenderTexturePool().GetInUseCount());
    DestroyAndFreeObject(cube);
    DestroyGameObjectHierarchy(camera.GetGameObject());
}

TEST_F(CameraRenderTest, TheGUILayerDrawsAfterTheLoopOnlyWhenEnabled)
{
    GUILayer::InitializeClass();
    Camera& camera = MakeCamera("main");
    auto* layer = static_cast<GUILayer*>(AddComponent(camera.GetGameObject(), 92, nullptr, nullptr));
    ASSERT_NE(nullptr, layer);
    GameObject& badge = CreateGameObject("badge", {"Transform", "GUITexture"});
    const int32_t elementID = badge.QueryComponentByType(&TypeOf::GUITexture)->GetInstanceID();
    // The layer's draw brings the queued element into the set; the camera's render is what calls it.
    const auto listed = [elementID] { return GetGUIElementSet()->GetElements().count(elementID) != 0; };
    // Disabled comes first: once the element is in the set it stays there, and the disabled case
    // could no longer be seen.
    for (const bool enabled : {false, true})
    {
        layer->SetEnabled(enabled);
        // Checked in the middle of the loop, so in the enabled pass the element must enter the set
        // after it.
        CameraRenderDuringRun() = [&] { EXPECT_FALSE(listed()); };
        CullResults results;
        camera.Cull(results);
        camera.Render(results, 4);
        EXPECT_EQ(enabled, listed());
    }
    // The element goes before the class-wide state that it uses is cleaned up.
    DestroyGameObjectHierarchy(badge);
    GUILayer::CleanupClass();
    GUITexture::CleanupClass();
}

namespace camerarendertests
{
// Managed side of a native object for these tests; the camera's class derives from it and so has
// the same field.
class ManagedRenderObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedRenderObject)
public:
    // Registered below under the name "m_CachedPtr".
    void* cachedPtr = nullptr;
};
class ManagedRenderCamera : public ManagedRenderObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedRenderCamera)
};
// The managed culling group: its static SendEvents runs the test's handler.
class ManagedRenderCullingGroup : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedRenderCullingGroup)
public:
    // Takes three parameters because the lookup in the culling group test asks for a method with
    // three; it uses none of them.
    static void SendEvents(ManagedRenderCullingGroup*, void*, int32_t)
    {
        if (Handler())
            Handler()();
    }
    // Static, since the method that runs it is static as well.
    static std::function<void()>& Handler()
    {
        static std::function<void()> s_Handler;
        return s_Handler;
    }
    // Filled by the "Init" native through the field name "m_Ptr"; the test reads the native group
    // from it.
    void* pointer = nullptr;
};
} // namespace camerarendertests

using camerarendertests::ManagedRenderCamera;
using camerarendertests::ManagedRenderCullingGroup;
using camerarendertests::ManagedRenderObject;

SCRIPTRT_CLASS(ManagedRenderObject, "CameraRenderTests.dll", "VantoEngine", "Object", ::scriptrt::ManagedObject)
{
    c.AddField("m_CachedPtr", &ManagedRenderObject::cachedPtr, ::scriptrt::kFieldPrivate);
}
// Adds no field of its own; the pointer comes from the base class.
SCRIPTRT_CLASS(ManagedRenderCamera, "CameraRenderTests.dll", "VantoEngine", "Camera", ManagedRenderObject) {}
SCRIPTRT_CLASS(ManagedRenderCullingGroup, "CameraRenderTests.dll", "VantoEngine", "CullingGroup",
               ::scriptrt::ManagedObject)
{
    c.AddField("m_Ptr", &ManagedRenderCullingGroup::pointer, ::scriptrt::kFieldPrivate);
    c.AddMethod<&ManagedRenderCullingGroup::SendEvents>("SendEvents");
}

namespace
{
// The two natives that render a camera from a script.
class CameraRenderBindingsTest : public CameraRenderTest
{
protected:
    void SetUp() override
    {
        CameraRenderTest::SetUp();
        // The script runtime has to be up before the assembly can be opened.
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly("CameraRenderTests.dll");
        ASSERT_NE(nullptr, image);
        SetLoadedScriptingImages(&image, 1);
        // Ties the native types to the managed classes above, so a wrapper made for a camera is a
        // ManagedRenderCamera.
        SetScriptingClassForNativeType(TypeOf::Object, ManagedRenderObject::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Camera, ManagedRenderCamera::StaticClass());
        // Makes the natives resolvable by name, which the tests rely on.
        RegisterAllInternalCalls();
    }
    void TearDown() override
    {
        // The cameras go while the assemblies of their wrappers are still loaded.
        CameraRenderTest::TearDown();
        ClearLoadedScriptingAssemblies();
    }
};

TEST_F(CameraRenderBindingsTest, ScriptsRenderACameraNowIntoItsOwnRectangle)
{
    Camera& camera = MakeCamera("scripted");
    camera.SetRenderingPath(1);
    // The right half of the 800×600 screen: x 400, y 0, width 400, height 600.
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 1.0f));
    ScriptingObject* self = GetOrCreateScriptingWrapper(&camera);
    // The pointer is called directly, so its type must match the signature of the native exactly.
    auto* render =
        reinterpret_cast<void (*)(ScriptingObject*)>(scriptrt::ResolveInternalCall("VantoEngine.Camera::Render"));
    auto* withShader = reinterpret_cast<void (*)(ScriptingObject*, ScriptingObject*, ICallString)>(
        scriptrt::ResolveInternalCall("VantoEngine.Camera::RenderWithShader"));
    ASSERT_NE(nullptr, render);
    ASSERT_NE(nullptr, withShader);
    std::vector<RectInt> viewports;
    // Reads the viewport inside the loop, since it is put back before the native returns.
    CameraRenderDuringRun() = [&] { viewports.push_back(m_Device.GetViewport()); };
    const RectInt before{1, 2, 3, 4};
    m_Device.SetViewport(before);

    render(self);
    // A null shader is allowed: the camera then renders without a replacement.
    withShader(self, nullptr, ICallString(CreateScriptingStringFromCString("RenderType")));
    CameraRenderDuringRun() = nullptr;
    ASSERT_EQ(2u, viewports.size()) << "each native culls and renders once";
    for (const RectInt& viewport : viewports)
        EXPECT_EQ((RectInt{400, 0, 400, 600}), viewport);
    EXPECT_EQ(before, m_Device.GetViewport()) << "the render state comes back afterwards";
    EXPECT_EQ("System.NullReferenceException: ", scriptingtests::Raised([&] { render(nullptr); }));
}

// A culling group's handler that destroys a visible renderer and enables another one: the cull lists the
// renderers that live after the handler, each once, by handles the scene still has.
TEST_F(CameraRenderBindingsTest, ACullingGroupsHandlerMayDestroyAndEnableRenderersOfTheCull)
{
    CommonScriptingClasses& common = *CommonScriptingClasses::GetOrCreate();
    // These classes are shared beyond this test, so the method is kept and put back at the end.
    const ScriptingMethod previousSendEvents = common.cullingGroupSendEvents;
    // The 3 is the number of parameters of SendEvents.
    common.cullingGroupSendEvents = {
        scriptrt::ClassGetMethodFromName(ManagedRenderCullingGroup::StaticClass(), "SendEvents", 3), 0};
    Camera& camera = MakeCamera("main");
    std::vector<GameObject*> objects;
    for (const char* name : {"doomed", "kept", "woken"})
    {
        GameObject& gameObject = CreateGameObject(name, {"Transform", "MeshFilter", "MeshRenderer"});
        gameObject.QueryTransform()->SetPosition(Vector3f(0.0f, 0.0f, 5.0f));
        objects.push_back(&gameObject);
    }
    auto* woken = static_cast<Renderer*>(objects[2]->QueryComponentByType(&TypeOf::Renderer));
    // Disabled before the cull, so it can be listed only if the handler's change is taken into
    // account.
    woken->SetEnabled(false);
    // The handler works with identifiers, as it may run again after the object has gone.
    const int32_t doomedID = objects[0]->GetInstanceID();
    const int32_t wokenID = woken->GetInstanceID();

    auto* wrapper =
        static_cast<ManagedRenderCullingGroup*>(scriptrt::ObjectNew(ManagedRenderCullingGroup::StaticClass()));
    // Makes the native group and stores it in the wrapper, so it must run before the pointer is
    // read.
    reinterpret_cast<void (*)(ScriptingObject*)>(scriptrt::ResolveInternalCall("VantoEngine.CullingGroup::Init"))(
        wrapper);
    auto& group = *static_cast<CullingGroup*>(wrapper->pointer);
    // Centred where the renderers stand, with radius 1, so the camera sees it and the group has an
    // event to send.
    const Vector4f sphere(0.0f, 0.0f, 5.0f, 1.0f);
    group.SetSpheres(&sphere, 1);
    group.SetTargetCamera(camera.GetInstanceID());
    int handled = 0;
    ManagedRenderCullingGroup::Handler() = [&]
    {
        ++handled;
        // Both lookups allow repeated runs: a destroyed object is not found, and enabling a
        // renderer again changes nothing.
        if (Object* doomed = FindObjectInRegistry(doomedID))
            DestroyGameObjectHierarchy(*static_cast<GameObject*>(doomed));
        if (auto* renderer = static_cast<Renderer*>(FindObjectInRegistry(wokenID)))
            renderer->SetEnabled(true);
    };
    {
        CullResults results;
        camera.Cull(results);
        ManagedRenderCullingGroup::Handler() = nullptr;
        // Without a run of the handler the list below would prove nothing.
        EXPECT_LT(0, handled);
        ASSERT_TRUE(results.isValid);
        RendererScene& scene = GetRendererScene();
        const VisibleIndices& visible = results.sceneCullOutput.lists[kRendererSourceDynamicScene];
        std::vector<std::string> listed;
        for (int i = 0; i < visible.count; ++i)
        {
            // The handler changed the scene's entries, so each index must still lie within their
            // present number before it is used.
            ASSERT_LT(visible.indices[i], scene.GetDynamicCount());
            const BaseRenderer* renderer = scene.GetDynamicEntries()[visible.indices[i]].renderer;
            ASSERT_NE(nullptr, renderer);
            listed.push_back(static_cast<const Renderer*>(renderer)->GetGameObject().GetName());
        }
        // The order within the scene is not part of what is tested.
        std::sort(listed.begin(), listed.end());
        // A renderer listed twice would show as a third name.
        EXPECT_EQ((std::vector<std::string>{"kept", "woken"}), listed);
    }
    // Undoes "Init" for the native group while the wrapper still exists.
    reinterpret_cast<void (*)(ScriptingObject*)>(scriptrt::ResolveInternalCall("VantoEngine.CullingGroup::Dispose"))(
        wrapper);
    common.cullingGroupSendEvents = previousSendEvents;
    // The first object is left out, because the handler has destroyed it.
    for (GameObject* gameObject : {objects[1], objects[2]})
        DestroyGameObjectHierarchy(*gameObject);
}
} // namespace

namespace
{
// What the camera looked like at each face's render.
struct CubemapFaceRender
{
    float fov;
    float aspect;
    Matrix4x4f view;
    // The instance identifier of the target, 0 for none; the texture itself may have gone back to
    // the pool by the time it is compared.
    int32_t target;
};

// Records the camera's state from inside each face's loop, the only time the temporary values can
// be seen.
class CameraRenderToCubemapTest : public CameraRenderTest
{
protected:
    void SetUp() override
    {
        CameraRenderTest::SetUp();
        GetGraphicsCaps().supportsRenderTextures = 1;
        m_Camera = &MakeCamera("probe");
        // Not at the origin, so the faces' views must contain the camera's position.
        m_Camera->GetGameObject().QueryTransform()->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
        CameraRenderDuringRun() = [this]
        {
            m_Faces.push_back({m_Camera->GetFov(), m_Camera->GetAspect(), m_Camera->GetWorldToCameraMatrix(),
                               m_Camera->GetTargetTextureInstanceID()});
        };
    }
    void TearDown() override
    {
        // The function refers to this fixture and so goes before it does.
        CameraRenderDuringRun() = nullptr;
        for (Object* object : m_Textures)
            DestroyAndFreeObject(object);
        CameraRenderTest::TearDown();
    }
    // The height stays 16, so the default width gives the square a cube needs, and 32 gives an
    // aspect of 2.
    RenderTexture& MakeTarget(int dimension, int width = 16)
    {
        auto* texture =
            static_cast<RenderTexture*>(Object::AssignNewInstanceID(VANTO_NEW(RenderTexture, kMemTest)(kMemTest)));
        texture->Reset();
        texture->SetWidth(width);
        texture->SetHeight(16);
        texture->SetDimension(dimension);
        texture->AwakeFromLoad(0);
        m_Textures.push_back(texture);
        return *texture;
    }
    // Keeps the loop runs only, so a test can compare paths without the other steps.
    std::vector<std::string> Runs() const
    {
        std::vector<std::string> runs;
        for (const std::string& call : CameraRenderLoopCalls())
            if (call.rfind("run:", 0) == 0)
                runs.push_back(call);
        return runs;
    }

    Camera* m_Camera = nullptr;
    std::vector<CubemapFaceRender> m_Faces;
    std::vector<Object*> m_Textures;
};
} // namespace

TEST_F(CameraRenderToCubemapTest, AllSixFacesRenderInOrderAndTheCameraComesBackWhole)
{
    Camera& camera = *m_Camera;
    camera.SetFov(47.0f);
    // A texture of 32×16, whose aspect differs from the 1 that the faces use.
    RenderTexture& own = MakeTarget(kTexDim2D, 32);
    camera.SetTargetTexture(&own);
    camera.UpdateAspect(); // follows the rectangle: 2
    const float aspect = camera.GetAspect();
    ASSERT_EQ(2.0f, aspect);
    camera.SetRenderingPath(1);
    RenderTexture& cube = MakeTarget(kTexDimCube);

    EXPECT_TRUE(camera.RenderToCubemap(&cube, 63, nullptr, nullptr));
    ASSERT_EQ(6u, m_Faces.size());
    Matrix4x4f toOrigin;
    // The inverse of the camera's position; each face's view first moves the world by it.
    toOrigin.SetTranslate(Vector3f(-1.0f, -2.0f, -3.0f));
    for (int face = 0; face < 6; ++face)
    {
        // Six square views of 90 degrees together cover all directions without overlap.
        EXPECT_EQ(90.0f, m_Faces[face].fov);
        EXPECT_EQ(1.0f, m_Faces[face].aspect);
        EXPECT_NE(own.GetInstanceID(), m_Faces[face].target) << "faces go to a temporary";
        EXPECT_NE(0, m_Faces[face].target);
        // The orientation is multiplied by the translation on its right, so points are moved first
        // and turned afterwards.
        Matrix4x4f expected = GetCubemapFaceOrientation(face);
        expected *= toOrigin;
        // Compared exactly, so the view has to be built by the same product.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(expected.m_Data[i], m_Faces[face].view.m_Data[i]) << "face " << face;
        // The look direction (minus the third row) of face +X, -X, +Y, -Y, +Z, -Z.
        const Vector3f look(-m_Faces[face].view.Get(2, 0), -m_Faces[face].view.Get(2, 1),
                            -m_Faces[face].view.Get(2, 2));
        const Vector3f axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        EXPECT_EQ(axes[face], look) << "face " << face;
    }
    EXPECT_EQ(47.0f, camera.GetFov());
    EXPECT_EQ(aspect, camera.GetAspect());
    // Setting an aspect for the faces must not end the automatic one for good.
    EXPECT_TRUE(camera.GetAutoAspect());
    EXPECT_EQ(own.GetInstanceID(), camera.GetTargetTextureInstanceID());
    EXPECT_EQ(1, camera.GetRenderingPath());
    EXPECT_FALSE(GetGfxDevice().GetUserBackfaceMode());
    EXPECT_EQ(0u, GetRenderTexturePool().GetInUseCount()) << "the temporary went back";
    // The view follows the transform again.
    camera.GetGameObject().QueryTransform()->SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    // The view set for the last face no longer holds; with no rotation, a camera at x = 5 gives
    // -5.
    EXPECT_EQ(Vector3f(-5.0f, 0.0f, 0.0f), camera.GetWorldToCameraMatrix().GetPosition());
}

TEST_F(CameraRenderToCubemapTest, TheMaskPicksFacesAndZeroRendersNothing)
{
    RenderTexture& cube = MakeTarget(kTexDimCube);
    // An empty mask counts as success, and the camera renders no face.
    EXPECT_TRUE(m_Camera->RenderToCubemap(&cube, 0, nullptr, nullptr));
    EXPECT_TRUE(m_Faces.empty());
    EXPECT_GE(GetRenderTexturePool().GetFreeCount(), 1) << "a temporary was taken and returned";
    EXPECT_EQ(0u, GetRenderTexturePool().GetInUseCount());
    // Bits 2 and 5 pick the third and the sixth face, and the faces keep their order.
    EXPECT_TRUE(m_Camera->RenderToCubemap(&cube, (1 << 2) | (1 << 5), nullptr, nullptr));
    ASSERT_EQ(2u, m_Faces.size());
    // The look direction is minus the third row, so -1 here means looking along +Y, and the 1
    // below means looking along -Z.
    EXPECT_EQ(-1.0f, m_Faces[0].view.Get(2, 1)) << "+Y";
    EXPECT_EQ(1.0f, m_Faces[1].view.Get(2, 2)) << "-Z";
}

TEST_F(CameraRenderToCubemapTest, ADeferredCameraRendersFacesForwardAndStaysDeferred)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    // Both deferred paths are supported, so the faces go forward because of the cubemap render and
    // not for lack of support.
    caps.renderingPath2Supported = true;
    caps.renderingPath3Supported = true;
    m_Camera->SetRenderingPath(3);
    RenderTexture& cube = MakeTarget(kTexDimCube);
    EXPECT_TRUE(m_Camera->RenderToCubemap(&cube, 63, nullptr, nullptr));
    // Six times path 1; the setting itself comes back as 3.
    EXPECT_EQ(std::vector<std::string>(6, "run:1"), Runs());
    EXPECT_EQ(3, m_Camera->GetRenderingPath());
}

TEST_F(CameraRenderToCubemapTest, TargetsThatAreNoCubeAreRefusedWithTheirMessage)
{
    RenderTexture& flat = MakeTarget(kTexDim2D);
    auto* unreadable = static_cast<Cubemap*>(Object::AssignNewInstanceID(VANTO_NEW(Cubemap, kMemTest)(kMemTest)));
    unreadable->Reset();
    m_Textures.push_back(unreadable);
    // The format is one that is accepted, so only the missing readability can refuse this cubemap.
    ASSERT_TRUE(unreadable->InitTexture(16, 16, kTexFormatRGBA32, 0));
    unreadable->SetIsReadable(false);
    auto* wrongFormat = static_cast<Cubemap*>(Object::AssignNewInstanceID(VANTO_NEW(Cubemap, kMemTest)(kMemTest)));
    wrongFormat->Reset();
    m_Textures.push_back(wrongFormat);
    ASSERT_TRUE(wrongFormat->InitTexture(16, 16, kTexFormatRGB565, 0));
    // Readable, so the check of the format is what refuses this one.
    wrongFormat->SetIsReadable(true);
    m_Camera->SetFov(33.0f);
    struct Case
    {
        Texture* target;
        const char* message;
    } cases[] = {
        {&flat, "Render texture must be a cubemap"},
        {unreadable, "Unable to render to cubemap, make sure it's marked as'Readable'"},
        {wrongFormat, "Unsupported texture format to render to cubemap - needs to be RGBA32, ARGB32, RGB24, RGBAFloat "
                      "or RGBAHalf"},
        {nullptr, "A valid Cubemap texture or render texture must be provided"},
    };
    for (const Case& c : cases)
    {
        // A fresh capture for each case, so the count covers one call only.
        LogCapture log;
        EXPECT_FALSE(m_Camera->RenderToCubemap(c.target, 63, nullptr, nullptr)) << c.message;
        // An assertion, because the first message is read next.
        ASSERT_EQ(1u, log.Count()) << c.message;
        EXPECT_EQ(c.message, log.Messages()[0].text);
    }
    EXPECT_TRUE(m_Faces.empty());
    // A refused call leaves the camera's settings as they were.
    EXPECT_EQ(33.0f, m_Camera->GetFov());
}
