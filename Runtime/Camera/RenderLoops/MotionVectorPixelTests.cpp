#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Camera/BuiltinPassShaders.h"
#include "Runtime/Camera/CameraPixelTestSupport.h"
#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Camera/RenderLoops/MotionVectorLoop.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/TextureGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Blit.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/CommandBuffer/CommandBufferRecorder.h"
#include "Runtime/Graphics/CommandBuffer/RenderingCommandBuffer.h"
#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
// What the test reads of the motion-vectors texture while it is still the loop's (after the opaque image effects).
struct MotionProbe
{
    Camera* camera = nullptr;
    GLESTestDevice* device = nullptr;
    bool sawTexture = false;
    int depthFormat = -1;
    int width = 0;
    int height = 0;
    std::vector<float> pixels; // RG per pixel, bottom row first
};

MotionProbe& Probe()
{
    static MotionProbe s_Probe;
    return s_Probe;
}

// A script that destroys a shader from inside the render.
Shader*& DoomedMotionShader()
{
    static Shader* s_Shader = nullptr;
    return s_Shader;
}
void DestroyMotionShader(int)
{
    if (Shader* shader = std::exchange(DoomedMotionShader(), nullptr))
        DestroyAndFreeObject(shader);
}

void ReadMotionVectors(int)
{
    MotionProbe& probe = Probe();
    RenderTexture* texture = GetRenderLoopTarget(GetCameraRenderLoop(*probe.camera), kMotionVectorsSlot);
    probe.sawTexture = texture != nullptr;
    if (texture == nullptr)
        return;
    probe.depthFormat = texture->GetDepthFormat();
    probe.width = texture->GetWidth();
    probe.height = texture->GetHeight();
    const GLESEntryPoints& raw = probe.device->Context().Raw();
    GLint previous = 0;
    raw.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    raw.glGenFramebuffers(1, &framebuffer);
    raw.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    raw.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               QueryTextureGLES(texture->GetTextureID())->name, 0);
    std::vector<float> rgba(static_cast<size_t>(probe.width * probe.height * 4));
    raw.glReadPixels(0, 0, probe.width, probe.height, GL_RGBA, GL_FLOAT, rgba.data());
    raw.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    raw.glDeleteFramebuffers(1, &framebuffer);
    probe.pixels.clear();
    for (size_t i = 0; i < rgba.size(); i += 4)
    {
        probe.pixels.push_back(rgba[i]);
        probe.pixels.push_back(rgba[i + 1]);
    }
}

// Half-float accuracy around the motions measured here (a few tenths of the screen) and the rasteriser's sampling.
constexpr float kMotionTolerance = 2e-3f;

// An object shader with a motion-vector pass of its own, which writes a fixed motion.
constexpr const char* kOwnMotionDescription = R"({
  "name": "Test/OwnMotion",
  "properties": [],
  "subShaders": [
    { "tags": { "RenderType": "Opaque" },
      "passes": [
        { "name": "UNLIT", "state": { "zTest": 4, "zWrite": 1, "cull": 2 } },
        { "name": "SHADOWCASTER", "tags": { "LightMode": "ShadowCaster" }, "state": { "zTest": 4, "zWrite": 1, "cull": 2 } },
        { "name": "MOTIONVECTORS", "tags": { "LightMode": "MotionVectors" }, "defines": [ "PASS_MOTION" ],
          "state": { "zTest": 4, "zWrite": 0, "cull": 2 } } ] }
  ]
})";
constexpr const char* kOwnMotionGlsl = R"(#version 100
#ifdef VERTEX
attribute vec4 in_POSITION0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp float _MotionVectorDepthBias;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
#ifdef PASS_MOTION
    gl_Position.z += _MotionVectorDepthBias * gl_Position.w;
#endif
}
#endif
#ifdef FRAGMENT
void main()
{
#ifdef PASS_MOTION
    gl_FragColor = vec4(0.25, -0.125, 0.0, 1.0);
#else
    gl_FragColor = vec4(1.0, 1.0, 1.0, 1.0);
#endif
}
#endif
)";

// Unit boxes drawn with Unlit before a 64 × 64 camera, rendered through the camera's own render with the motion
// vectors' shader named by the graphics settings; "frames" end as the player loop ends them, keeping each renderer's
// matrix and the camera's view-projection as the previous ones.
class MotionVectorPixelTest : public CameraTestBase, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        CameraTestBase::SetUp();
        // Renderers hear their transform move.
        Renderer::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        InstallCameraRender();
        m_Screen.SetScreenSize(64, 64);
        Probe() = MotionProbe();
    }
    void TearDown() override
    {
        Finish();
        CameraTestBase::TearDown();
    }

    // Ends the test's objects before its device goes.
    class FinishScope
    {
    public:
        explicit FinishScope(MotionVectorPixelTest& test) : m_Test(test) {}
        ~FinishScope() { m_Test.Finish(); }
        FinishScope(const FinishScope&) = delete;
        FinishScope& operator=(const FinishScope&) = delete;

    private:
        MotionVectorPixelTest& m_Test;
    };

    bool Start(GLESTestDevice& device)
    {
        if (!m_Scene.Start(device, {"BlitCopy", "BlitCopyDepth", "Unlit", "Internal-MotionVectors"}))
            return false;
        m_Unlit = m_Scene.Loaded("Unlit");
        m_Motion = m_Scene.Loaded("Internal-MotionVectors");
        for (int tier = 0; tier < GraphicsSettings::kTierCount; ++tier)
            m_Graphics.GetTierSettings(tier).renderingPath = 1;
        m_Graphics.GetBuiltinShaderSettings(kBuiltinMotionVectors) = {1,
                                                                      PPtr<ShaderReference>(m_Motion->GetInstanceID())};
        m_PreviousGraphics = GetManagerByIndex(ManagerContext::kGraphicsSettings);
        SetManagerByIndex(ManagerContext::kGraphicsSettings, &m_Graphics);
        Probe().device = &device;
        return true;
    }
    void Finish()
    {
        if (!m_Scene.Started())
            return;
        m_Scene.ReleaseSceneObjects();
        // The kept pass material would outlive its shader and answer for the next test's settings.
        if (Material* material = GetBuiltinPassMaterial(kBuiltinMotionVectors))
            DestroyAndFreeObject(material);
        SetManagerByIndex(ManagerContext::kGraphicsSettings, m_PreviousGraphics);
        m_Scene.Finish();
    }

    bool MotionUsable() const
    {
        const GraphicsCaps& caps = GetGraphicsCaps();
        return caps.supportsDepthTextures && caps.supportsRenderTextureFormat[kRTFormatDepth] &&
               MotionVectorsSupported();
    }

    MeshRenderer& AddBox(const Vector3f& centre, Shader* shader, int motionMode = 1)
    {
        Mesh* mesh = &m_Scene.MakeBoxMesh(Vector3f(0.5f, 0.5f, 0.5f), false);
        Material* material = Material::CreateMaterial(shader, 0);
        m_Scene.objects.insert(m_Scene.objects.begin(), material);
        GameObject& gameObject = CreateGameObject("box", {"Transform", "MeshFilter", "MeshRenderer"});
        m_Scene.gameObjects.push_back(&gameObject);
        gameObject.QueryTransform()->SetPosition(centre);
        static_cast<MeshFilter*>(gameObject.QueryComponentByType(&TypeOf::MeshFilter))
            ->SetSharedMeshID(mesh->GetInstanceID());
        auto* renderer = static_cast<MeshRenderer*>(gameObject.QueryComponentByType(&TypeOf::MeshRenderer));
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(material->GetInstanceID(), 0);
        renderer->SetMotionVectors(motionMode);
        m_RendererIDs.push_back(renderer->GetInstanceID());
        return *renderer;
    }

    Camera& AddCamera(int depthTextureMode)
    {
        Camera& camera = MakeCamera("view");
        camera.SetFov(60.0f);
        camera.SetNear(0.5f);
        camera.SetFar(20.0f);
        camera.SetClearFlags(Camera::kClearSolidColor);
        camera.SetBackgroundColor({0.0f, 0.0f, 0.0f, 1});
        camera.SetDepthTextureMode(depthTextureMode);
        TransformOf(camera).SetPosition(Vector3f(0, 0, -4));
        auto* buffer = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "probe");
        CommandBufferRecorder(*buffer).PluginCallback(&ReadMotionVectors, 0);
        EXPECT_TRUE(camera.GetCommandBuffers().Add(kCameraEventAfterImageEffectsOpaque, *buffer));
        buffer->Release();
        Probe().camera = &camera;
        return camera;
    }

    // Renders the camera, then ends the frame as the player loop does while a camera wants motion vectors: each
    // renderer (the test's own: the shared scene may hold other tests' leftovers) keeps its matrix as the previous one.
    void RenderFrame(Camera& camera)
    {
        CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");
        for (int32_t id : m_RendererIDs)
            if (Object* renderer = FindObjectInRegistry(id))
                static_cast<MeshRenderer*>(renderer)->UpdatePreviousMatrix();
        camera.StorePreviousViewProjection();
    }

    // The motion the texture holds at the pixel a world point falls on now.
    static Vector2f MotionAt(Camera& camera, const Vector3f& world)
    {
        const MotionProbe& probe = Probe();
        const Vector3f screen = camera.WorldToViewportPoint(world);
        const int x = std::clamp(int(screen.x * float(probe.width)), 0, probe.width - 1);
        const int y = std::clamp(int(screen.y * float(probe.height)), 0, probe.height - 1);
        const size_t i = static_cast<size_t>(y * probe.width + x) * 2;
        return i + 1 < probe.pixels.size() ? Vector2f(probe.pixels[i], probe.pixels[i + 1]) : Vector2f(99.0f, 99.0f);
    }

    // The screen motion (in 0..1 units) of a world point between two view-projections.
    static Vector2f ExpectedMotion(const Matrix4x4f& now, const Matrix4x4f& before, const Vector3f& nowPoint,
                                   const Vector3f& beforePoint)
    {
        const Vector4f a = now.MultiplyVector4(Vector4f(nowPoint.x, nowPoint.y, nowPoint.z, 1.0f));
        const Vector4f b = before.MultiplyVector4(Vector4f(beforePoint.x, beforePoint.y, beforePoint.z, 1.0f));
        return Vector2f((a.x / a.w - b.x / b.w) * 0.5f, (a.y / a.w - b.y / b.w) * 0.5f);
    }

    static void ExpectMotion(const Vector2f& expected, const Vector2f& actual, const char* what)
    {
        EXPECT_NEAR(expected.x, actual.x, kMotionTolerance) << what;
        EXPECT_NEAR(expected.y, actual.y, kMotionTolerance) << what;
    }

    GraphicsSettings m_Graphics{kMemTest};
    Object* m_PreviousGraphics = nullptr;
    CameraPixelScene m_Scene;
    Shader* m_Unlit = nullptr;
    Shader* m_Motion = nullptr;
    std::vector<int32_t> m_RendererIDs;
};

INSTANTIATE_TEST_SUITE_P(Levels, MotionVectorPixelTest, ::testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

// Mesa's two-channel half-float answer at each context level: the motion vectors draw into it wherever it is offered.
TEST_P(MotionVectorPixelTest, MesaOffersTheTwoChannelHalfFloatTarget)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool es3 = caps.glesLevel >= 2;
    const bool extension = device.Device().GetApi().HasExtension("GL_EXT_color_buffer_half_float");
    RecordProperty("halfFloatExtension", extension ? 1 : 0);
    EXPECT_EQ(es3 || extension, caps.supportsRenderTextureFormat[kRTFormatMotionVectors]);
}

// A box moved by a known amount between two frames reads back its screen motion; with the camera still, the
// background holds no motion. The same holds whether the motion vectors use the camera target's depth (a plain
// target), or their own (the back buffer, a multisampled target).
TEST_P(MotionVectorPixelTest, AMovedObjectReadsBackItsScreenMotion)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!MotionUsable())
        GTEST_SKIP() << "no depth textures or two-channel half-float targets";
    const struct
    {
        const char* name;
        int antiAliasing; // 0: the back buffer
        bool ownDepth;
    } cases[] = {{"back buffer", 0, true}, {"target", 1, false}, {"multisampled target", 2, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.antiAliasing > 1 && (GetGraphicsCaps().msaaSampleMask[0] & (1u << c.antiAliasing)) == 0)
            continue;
        Camera& camera = AddCamera(Camera::kDepthTextureDepth | Camera::kDepthTextureMotionVectors);
        RenderTexture* target = nullptr;
        if (c.antiAliasing > 0)
        {
            target = &MakeTargetTexture(64, 64);
            target->SetDepthFormat(2);
            target->SetAntiAliasing(c.antiAliasing);
            ASSERT_TRUE(target->Create(nullptr, nullptr));
            camera.SetTargetTexture(target);
        }
        MeshRenderer& box = AddBox(Vector3f(0, 0, 0), m_Unlit);
        RenderFrame(camera);
        const Vector3f moved(0.4f, -0.2f, 0.0f);
        box.GetGameObject().QueryTransform()->SetPosition(moved);
        CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");
        ASSERT_TRUE(Probe().sawTexture);
        EXPECT_EQ(c.ownDepth, Probe().depthFormat != 0);
        const Matrix4x4f viewProjection = camera.CalculateMotionViewProjection();
        // The front face's centre, seen by the camera, now and before the move.
        const Vector3f face(0.0f, 0.0f, -0.5f);
        ExpectMotion(ExpectedMotion(viewProjection, viewProjection, moved + face, face), MotionAt(camera, moved + face),
                     "the box's front face");
        ExpectMotion(Vector2f(0.0f, 0.0f), MotionAt(camera, Vector3f(-1.5f, 1.2f, 0.0f)), "the still background");
        camera.SetTargetTexture(nullptr);
        // Its surfaces go while the device is still there.
        if (target != nullptr)
            DestroyAndFreeObject(target);
        DestroyGameObjectHierarchy(camera.GetGameObject());
        DestroyGameObjectHierarchy(box.GetGameObject());
        m_Scene.gameObjects.pop_back();
    }
}

// With the camera moved, an unmoved box keeps the camera's motion in mode 1 (left out) and mode 0 (camera only),
// and reads zero motion in mode 2 (force no motion); a box whose shader has its own motion-vector pass is drawn with
// it though it did not move. With no objects the camera quad alone fills the target with the camera's motion.
TEST_P(MotionVectorPixelTest, StillObjectsFollowTheirModeAndOwnPassesAreUsed)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!MotionUsable())
        GTEST_SKIP() << "no depth textures or two-channel half-float targets";
    std::string error;
    Shader* own = LoadBakedShader(kOwnMotionDescription, kOwnMotionGlsl, error);
    ASSERT_NE(nullptr, own) << error;
    m_Scene.objects.push_back(own);

    Camera& camera = AddCamera(Camera::kDepthTextureDepth | Camera::kDepthTextureMotionVectors);
    const struct
    {
        const char* name;
        int mode;
        bool ownPass;
    } cases[] = {{"no objects", -1, false},
                 {"mode 0", 0, false},
                 {"mode 1", 1, false},
                 {"mode 2", 2, false},
                 {"own pass", 1, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MeshRenderer* box = c.mode >= 0 ? &AddBox(Vector3f(0, 0, 0), c.ownPass ? own : m_Unlit, c.mode) : nullptr;
        TransformOf(camera).SetPosition(Vector3f(0, 0, -4));
        RenderFrame(camera);
        const Matrix4x4f before = camera.GetPreviousViewProjectionMatrix();
        TransformOf(camera).SetPosition(Vector3f(0.3f, 0.1f, -4));
        CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");
        ASSERT_TRUE(Probe().sawTexture);
        const Matrix4x4f now = camera.CalculateMotionViewProjection();
        // The box's front face lies at z = -0.5; the background at the far plane straight ahead.
        const Vector3f face(0.0f, 0.0f, -0.5f);
        const Vector3f far = camera.ViewportToWorldPoint(Vector3f(0.1f, 0.1f, camera.GetFar()));
        ExpectMotion(ExpectedMotion(now, before, far, far), MotionAt(camera, far), "the background");
        Vector2f expected = ExpectedMotion(now, before, face, face);
        if (c.mode == 2)
            expected = Vector2f(0.0f, 0.0f);
        else if (c.ownPass)
            expected = Vector2f(0.25f, -0.125f);
        if (c.mode >= 0)
            ExpectMotion(expected, MotionAt(camera, face), "the box");
        if (box != nullptr)
        {
            DestroyGameObjectHierarchy(box->GetGameObject());
            m_Scene.gameObjects.pop_back();
        }
    }
}

// A motion-vector shader of fewer than three passes draws no motion vectors (a camera cannot ask for them without
// depth: its depth texture mode adds the depth bit).
TEST_P(MotionVectorPixelTest, AShaderOfFewerThanThreePassesDrawsNoMotionVectors)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!MotionUsable())
        GTEST_SKIP() << "no depth textures or two-channel half-float targets";
    AddBox(Vector3f(0, 0, 0), m_Unlit);
    Camera& camera = AddCamera(Camera::kDepthTextureDepth | Camera::kDepthTextureMotionVectors);
    CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");
    EXPECT_TRUE(Probe().sawTexture);
    Probe().sawTexture = false;
    m_Graphics.GetBuiltinShaderSettings(kBuiltinMotionVectors) = {1, PPtr<ShaderReference>(m_Unlit->GetInstanceID())};
    CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");
    EXPECT_FALSE(Probe().sawTexture) << "a two-pass shader";
}
// More moved objects than one slice holds, sorted by a job worker and drawn in several slices: each reads back its own
// motion.
TEST_P(MotionVectorPixelTest, ManyMovedObjectsSortedOnTheWorkersEachReadTheirMotion)
{
    GLESTestDevice device(GetParam(), 128, 128);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    m_Screen.SetScreenSize(128, 128);
    ASSERT_TRUE(Start(device));
    if (!MotionUsable())
        GTEST_SKIP() << "no depth textures or two-channel half-float targets";
    struct OwnedJobSystem
    {
        bool owned = !HasJobQueue();
        ~OwnedJobSystem()
        {
            if (owned && HasJobQueue())
                DestroyJobSystem();
        }
    } jobSystem;
    if (!HasJobQueue())
        CreateJobSystem();
    Camera& camera = AddCamera(Camera::kDepthTextureDepth | Camera::kDepthTextureMotionVectors);
    constexpr int kSide = 16; // 256 objects: two slices of at least 128
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < kSide * kSide; ++i)
    {
        const Vector3f at(-1.5f + 0.2f * float(i % kSide), -1.5f + 0.2f * float(i / kSide), 0.0f);
        MeshRenderer& box = AddBox(at, m_Unlit);
        box.GetGameObject().QueryTransform()->SetLocalScale(Vector3f(0.12f, 0.12f, 0.12f));
        boxes.push_back(&box);
    }
    RenderFrame(camera);
    const Vector3f offset(0.04f, 0.03f, 0.0f);
    for (MeshRenderer* box : boxes)
    {
        Transform& transform = *box->GetGameObject().QueryTransform();
        transform.SetPosition(transform.GetPosition() + offset);
    }
    CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");
    ASSERT_TRUE(Probe().sawTexture);
    const Matrix4x4f viewProjection = camera.CalculateMotionViewProjection();
    for (size_t i = 0; i < boxes.size(); i += 17)
    {
        SCOPED_TRACE(i);
        const Vector3f face = boxes[i]->GetGameObject().QueryTransform()->GetPosition() + Vector3f(0.0f, 0.0f, -0.06f);
        ExpectMotion(ExpectedMotion(viewProjection, viewProjection, face, face - offset), MotionAt(camera, face),
                     "a moved box");
    }
}

// A script destroys a moved box's shader after the opaque objects, once the box is drawn and before the motion vectors:
// the box gets none (its pixels read no motion) and nothing reads the freed shader (ASan runs this too).
TEST_P(MotionVectorPixelTest, AShaderDestroyedBeforeTheMotionVectorsDrawsNoneOfIt)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!MotionUsable())
        GTEST_SKIP() << "no depth textures or two-channel half-float targets";
    std::string error;
    Shader* copy = LoadAuthoredShader("Unlit", error);
    ASSERT_NE(nullptr, copy) << error;
    Camera& camera = AddCamera(Camera::kDepthTextureDepth | Camera::kDepthTextureMotionVectors);
    MeshRenderer& box = AddBox(Vector3f(0, 0, 0), copy);
    RenderFrame(camera);
    const Vector3f moved(0.4f, -0.2f, 0.0f);
    box.GetGameObject().QueryTransform()->SetPosition(moved);
    auto* buffer = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "kill");
    CommandBufferRecorder(*buffer).PluginCallback(&DestroyMotionShader, 0);
    ASSERT_TRUE(camera.GetCommandBuffers().Add(kCameraEventAfterForwardOpaque, *buffer));
    buffer->Release();
    DoomedMotionShader() = copy;
    CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");
    EXPECT_EQ(nullptr, DoomedMotionShader()) << "the event ran";
    ASSERT_TRUE(Probe().sawTexture);
    ExpectMotion(Vector2f(0.0f, 0.0f), MotionAt(camera, moved + Vector3f(0.0f, 0.0f, -0.5f)), "the box's front face");
}
} // namespace
