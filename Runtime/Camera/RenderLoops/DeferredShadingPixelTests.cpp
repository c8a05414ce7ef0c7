#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Camera/BuiltinPassShaders.h"
#include "Runtime/Camera/CameraPixelTestSupport.h"
#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Camera/CameraStereoRender.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Interfaces/IVRDevice.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Blit.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/CommandBuffer/CommandBufferRecorder.h"
#include "Runtime/Graphics/CommandBuffer/RenderingCommandBuffer.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/ReflectionProbeManager.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Resources/BuiltinResourcesTestSupport.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
std::vector<int>& EventLog()
{
    static std::vector<int> s_Log;
    return s_Log;
}
void LogDeferredEvent(int eventID)
{
    EventLog().push_back(eventID);
}

GameObject*& DoomedDeferredCamera()
{
    static GameObject* s_Camera = nullptr;
    return s_Camera;
}
// Destroys the camera from inside its own render, at the event the buffer is attached to.
void DestroyDeferredCameraAt(int eventID)
{
    EventLog().push_back(eventID);
    if (GameObject* camera = std::exchange(DoomedDeferredCamera(), nullptr))
        DestroyGameObjectHierarchy(*camera);
}

// Light events go into the log negated, beside the camera's.
void LogLightEvent(int eventID)
{
    EventLog().push_back(-eventID);
}

// The reflection cube and the ambient vectors the device holds at a camera event; before the reflections the ambient
// is overwritten, so that only the reflections pass can have set what the event after it sees.
struct ProbeStateSeen
{
    TextureID cube = 0;
    Vector4f ambient[7];
};
std::map<int, ProbeStateSeen>& ProbeStates()
{
    static std::map<int, ProbeStateSeen> s_States;
    return s_States;
}
void ReadProbeState(int eventID)
{
    GfxDevice& device = GetGfxDevice();
    ProbeStateSeen& seen = ProbeStates()[eventID];
    seen.cube = device.GetBuiltinTextureID(kBuiltinTextureSpecCube0);
    for (int i = 0; i < 7; ++i)
        seen.ambient[i] = device.GetBuiltinVector(kBuiltinVectorSHAr + i);
    if (eventID == kCameraEventBeforeReflections)
        for (int i = 0; i < 7; ++i)
            device.SetBuiltinVector(kBuiltinVectorSHAr + i, Vector4f(7.0f, 7.0f, 7.0f, 7.0f));
}

// A script that destroys a shader from inside the render, at the event the buffer is attached to.
Shader*& DoomedShader()
{
    static Shader* s_Shader = nullptr;
    return s_Shader;
}
void DestroyShaderAt(int eventID)
{
    EventLog().push_back(eventID);
    if (Shader* shader = std::exchange(DoomedShader(), nullptr))
        DestroyAndFreeObject(shader);
}

// Both eyes see with the camera's own view and projection; the one cull for both eyes has a wider projection. Records
// the viewports the loops hand it.
class DeferredSameEyesDevice final : public IVRDevice
{
public:
    bool AcceptPlayerPause(int) override { return true; }
    void PlayerPauseChanged(bool) override {}
    bool ClaimRunInBackground(bool) override { return false; }
    bool GetEnabled() const override { return true; }
    Matrix4x4f GetEyeViewMatrix(const Camera&, int) const override { return view; }
    Matrix4x4f GetEyeProjectionMatrix(const Camera&, int) const override { return eyeProjection; }
    void GetCombinedCullingMatrices(const Camera&, Matrix4x4f& cullView, Matrix4x4f& projection,
                                    float& separation) const override
    {
        cullView = view;
        projection = cullProjection;
        separation = 0.0f;
    }
    float GetEyeAspect(const Rectf&, int, int) const override { return 1.0f; }
    int GetEyeTextureWidth() const override { return 64; }
    int GetEyeTextureHeight() const override { return 64; }
    void SetCameraViewport(const Rectf& rect) override { viewports.push_back(rect); }

    Matrix4x4f view;
    Matrix4x4f eyeProjection;
    Matrix4x4f cullProjection;
    std::vector<Rectf> viewports;
};

// The camera whose projection a light's map event records.
Camera*& StereoMapCamera()
{
    static Camera* s_Camera = nullptr;
    return s_Camera;
}
std::vector<Matrix4x4f>& StereoMapProjections()
{
    static std::vector<Matrix4x4f> s_Projections;
    return s_Projections;
}
bool& RemoveDeviceAtStereoMap()
{
    static bool s_Remove = false;
    return s_Remove;
}
void RecordStereoMapProjection(int eventID)
{
    EventLog().push_back(-eventID);
    StereoMapProjections().push_back(StereoMapCamera()->GetProjectionMatrix());
    if (std::exchange(RemoveDeviceAtStereoMap(), false))
        SetIVRDevice(nullptr);
}

bool SameDeferredMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m_Data[i] - b.m_Data[i]) > 1e-5f)
            return false;
    return true;
}

// What the reflections buffer holds when the probes are drawn: read at event 22, while it is still the target.
struct ReflectionsReadback
{
    GLESTestDevice* device = nullptr;
    std::vector<std::pair<int, int>> points;
    std::vector<uint32_t> pixels;
};
ReflectionsReadback& Readback()
{
    static ReflectionsReadback s_Readback;
    return s_Readback;
}
void ReadReflectionsBuffer(int eventID)
{
    EventLog().push_back(eventID);
    ReflectionsReadback& readback = Readback();
    readback.pixels.clear();
    for (const auto& [x, y] : readback.points)
        readback.pixels.push_back(readback.device->ReadPixel(x, y));
}

// The capability record's deferred-shading answer for one scope (Mesa's own record says no).
class DeferredCapsScope
{
public:
    explicit DeferredCapsScope(bool on) : m_Saved(GetGraphicsCaps().renderingPath3Supported)
    {
        GetGraphicsCaps().renderingPath3Supported = on;
    }
    ~DeferredCapsScope() { GetGraphicsCaps().renderingPath3Supported = m_Saved; }
    DeferredCapsScope(const DeferredCapsScope&) = delete;
    DeferredCapsScope& operator=(const DeferredCapsScope&) = delete;

private:
    bool m_Saved;
};

// The capability record's legacy deferred answer for one scope (Mesa's own record says no).
class LegacyCapsScope
{
public:
    explicit LegacyCapsScope(bool on) : m_Saved(GetGraphicsCaps().renderingPath2Supported)
    {
        GetGraphicsCaps().renderingPath2Supported = on;
    }
    ~LegacyCapsScope() { GetGraphicsCaps().renderingPath2Supported = m_Saved; }
    LegacyCapsScope(const LegacyCapsScope&) = delete;
    LegacyCapsScope& operator=(const LegacyCapsScope&) = delete;

private:
    bool m_Saved;
};

// A record that says the device has native shadow maps, as one that shows shadows would (Mesa's says no).
class ShadowMapCapsScope
{
public:
    ShadowMapCapsScope()
        : m_Native(GetGraphicsCaps().hasNativeShadowMap),
          m_Format(GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatShadowMap])
    {
        GetGraphicsCaps().hasNativeShadowMap = GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatShadowMap] = true;
    }
    ~ShadowMapCapsScope()
    {
        GetGraphicsCaps().hasNativeShadowMap = m_Native;
        GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatShadowMap] = m_Format;
    }
    ShadowMapCapsScope(const ShadowMapCapsScope&) = delete;
    ShadowMapCapsScope& operator=(const ShadowMapCapsScope&) = delete;

private:
    bool m_Native;
    bool m_Format;
};

// What the light-buffer slot holds when the final pass begins.
struct LightBufferSeen
{
    Camera* camera = nullptr;
    std::string name;
    int width = 0;
    int height = 0;
};
LightBufferSeen& SeenLightBuffer()
{
    static LightBufferSeen s_Seen;
    return s_Seen;
}
void ReadLightBufferSlot(int eventID)
{
    EventLog().push_back(eventID);
    LightBufferSeen& seen = SeenLightBuffer();
    RenderTexture* texture = GetRenderLoopTarget(GetCameraRenderLoop(*seen.camera), 8);
    seen.name = texture != nullptr ? texture->GetName() : "";
    seen.width = texture != nullptr ? texture->GetWidth() : 0;
    seen.height = texture != nullptr ? texture->GetHeight() : 0;
}

// A diffuse ground and cube under a coloured sun and flat ambient, seen by a 64 × 64 camera, drawn forward and then
// with deferred shading through the authored G-buffer pass and "Hidden/Internal-DeferredShading".
class DeferredShadingPixelTest : public CameraTestBase, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        CameraTestBase::SetUp();
        Light::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        CreateLightManager();
        InstallCameraRender();
        m_Screen.SetScreenSize(64, 64);
        m_Quality.Reset();
        m_Quality.GetCurrent().shadows = 0;
        m_Quality.GetCurrent().shadowDistance = 20.0f;
        m_Quality.GetCurrent().pixelLightCount = 4;
        m_PreviousQuality = GetManagerByIndex(ManagerContext::kQualitySettings);
        SetManagerByIndex(ManagerContext::kQualitySettings, &m_Quality);
        EventLog().clear();
    }
    void TearDown() override
    {
        Finish();
        SetManagerByIndex(ManagerContext::kQualitySettings, m_PreviousQuality);
        CameraTestBase::TearDown();
    }

    class FinishScope
    {
    public:
        explicit FinishScope(DeferredShadingPixelTest& test) : m_Test(test) {}
        ~FinishScope() { m_Test.Finish(); }
        FinishScope(const FinishScope&) = delete;
        FinishScope& operator=(const FinishScope&) = delete;

    private:
        DeferredShadingPixelTest& m_Test;
    };

    // Shaders are read with the deferred capability on, so that their "Deferred" passes are kept.
    bool Start(GLESTestDevice& device)
    {
        const DeferredCapsScope caps(true);
        if (!m_Scene.Start(device,
                           {"BlitCopy", "BlitCopyDepth", "Diffuse", "Unlit", "Internal-DeferredShading",
                            "Internal-CombineDepthNormals", "Internal-StencilWrite", "Internal-DeferredReflections",
                            "Internal-PrePassLighting", "Internal-ScreenSpaceShadows"}))
            return false;
        m_Diffuse = m_Scene.Loaded("Diffuse");
        m_Unlit = m_Scene.Loaded("Unlit");
        m_Deferred = m_Scene.Loaded("Internal-DeferredShading");
        m_Reflections = m_Scene.Loaded("Internal-DeferredReflections");
        m_Legacy = m_Scene.Loaded("Internal-PrePassLighting");
        for (int tier = 0; tier < GraphicsSettings::kTierCount; ++tier)
            m_Graphics.GetTierSettings(tier).renderingPath = 1;
        m_Graphics.GetBuiltinShaderSettings(kBuiltinDeferredShading) = {
            1, PPtr<ShaderReference>(m_Deferred->GetInstanceID())};
        // As the sample bundle's settings have it: a sun's map drawn by a deferred light is resolved on screen.
        m_Graphics.GetBuiltinShaderSettings(kBuiltinScreenSpaceShadows) = {
            1, PPtr<ShaderReference>(m_Scene.Loaded("Internal-ScreenSpaceShadows")->GetInstanceID())};
        m_GraphicsScope = std::make_unique<ManagerScope>(ManagerContext::kGraphicsSettings, &m_Graphics);
        return true;
    }
    void Finish()
    {
        if (!m_Scene.Started())
            return;
        m_Scene.ReleaseSceneObjects();
        // The passes keep their materials across cameras: with a pass on and no shader each answers the one it
        // kept, which goes with the test's shaders.
        for (int type = 0; type < kBuiltinShaderTypeCount; ++type)
        {
            m_Graphics.GetBuiltinShaderSettings(type) = {1, PPtr<ShaderReference>(0)};
            if (Material* material = GetBuiltinPassMaterial(type))
                DestroyAndFreeObject(material);
        }
        m_GraphicsScope.reset();
        m_Scene.Finish();
    }

    // A box of the given half sizes (outward faces) drawn with `material` on `layer`.
    MeshRenderer& AddBox(const Vector3f& centre, const Vector3f& half, Material& material, int layer = 0,
                         int castShadows = 0)
    {
        Mesh* mesh = &m_Scene.MakeBoxMesh(half, true);
        GameObject& gameObject = CreateGameObject("box", {"Transform", "MeshFilter", "MeshRenderer"});
        m_Scene.gameObjects.push_back(&gameObject);
        gameObject.SetLayer(layer);
        gameObject.QueryTransform()->SetPosition(centre);
        static_cast<MeshFilter*>(gameObject.QueryComponentByType(&TypeOf::MeshFilter))
            ->SetSharedMeshID(mesh->GetInstanceID());
        auto* renderer = static_cast<MeshRenderer*>(gameObject.QueryComponentByType(&TypeOf::MeshRenderer));
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(material.GetInstanceID(), 0);
        renderer->SetCastShadows(castShadows);
        return *renderer;
    }

    Material& MakeMaterial(Shader* shader, const ColorRGBAf& color)
    {
        Material* material = Material::CreateMaterial(shader, 0);
        m_Scene.objects.insert(m_Scene.objects.begin(), material);
        material->SetColor(FastPropertyName("_Color"), color);
        return *material;
    }

    Light& AddLight(int type, const Vector3f& position, const Quaternionf& rotation, const ColorRGBAf& color)
    {
        GameObject& gameObject = CreateGameObject("light", {"Transform", "Light"});
        m_Scene.gameObjects.push_back(&gameObject);
        Light& light = *static_cast<Light*>(gameObject.QueryComponentByType(&TypeOf::Light));
        light.SetType(type);
        light.SetShadows(0);
        light.SetColor(color);
        Transform& transform = *gameObject.QueryTransform();
        transform.SetPosition(position);
        transform.SetRotation(rotation);
        light.TransformChanged();
        return light;
    }

    // The ground, a cube on it (on `cubeLayer`) and the sun at an angle, seen from above at 45°.
    Camera& AddLitScene(int cubeLayer = 0)
    {
        m_Settings.Reset();
        m_Settings.m_AmbientMode = kAmbientFlat;
        m_Settings.m_AmbientSkyColor = ColorRGBAf(0.2f, 0.25f, 0.3f, 1.0f);
        Material& ground = MakeMaterial(m_Diffuse, {0.9f, 0.8f, 0.7f, 1.0f});
        Material& cube = MakeMaterial(m_Diffuse, {0.4f, 0.6f, 0.8f, 1.0f});
        AddBox(Vector3f(0, 0, 0), Vector3f(6, 0.05f, 6), ground);
        AddBox(Vector3f(0, 0.55f, 0), Vector3f(0.5f, 0.5f, 0.5f), cube, cubeLayer);
        m_Sun =
            &AddLight(kLightDirectional, Vector3f(0, 10, 0),
                      AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.1f) * AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.5f),
                      {0.5f, 0.45f, 0.35f, 1.0f});
        Camera& camera = MakeCamera("view");
        camera.SetFov(60.0f);
        camera.SetNear(0.5f);
        camera.SetFar(50.0f);
        camera.SetClearFlags(Camera::kClearSolidColor);
        camera.SetBackgroundColor({0.1f, 0.1f, 0.1f, 1});
        TransformOf(camera).SetPosition(Vector3f(0, 4, -4));
        TransformOf(camera).SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.7853982f));
        return camera;
    }

    // The published depth-normals texture's pixel under a world point.
    static uint32_t ReadDepthNormals(GLESTestDevice& device, const Camera& camera, const Vector3f& world)
    {
        const int offset = gShaderPassContext->properties.FindTexture(FastPropertyName("_CameraDepthNormalsTexture"));
        EXPECT_GE(offset, 0);
        if (offset < 0)
            return 0;
        const TextureID published = gShaderPassContext->properties.GetTextureValueAt(offset).textureID;
        RenderTexture* texture = nullptr;
        dynamic_array<Object*> textures(kMemTest);
        Object::FindObjectsOfType(&TypeOf::RenderTexture, textures, false);
        for (Object* object : textures)
            if (static_cast<RenderTexture*>(object)->GetTextureID() == published)
                texture = static_cast<RenderTexture*>(object);
        EXPECT_NE(nullptr, texture);
        if (texture == nullptr)
            return 0;
        EXPECT_STREQ("Camera DepthNormals", texture->GetName());
        RenderTexture::SetActive(texture);
        const auto [px, py] = PixelOf(camera, world);
        uint32_t pixel = 0;
        ImageReference image(1, 1, 4, kTexFormatRGBA32, &pixel);
        EXPECT_TRUE(device.Device().ReadbackImage(image, px, py, 1, 1, 0, 0));
        RenderTexture::SetActive(nullptr);
        return pixel;
    }

    // The linear depth a depth-normals pixel holds in its last two channels.
    static float DecodedDepth(uint32_t pixel)
    {
        return float((pixel >> 16) & 0xFFu) / 255.0f + float((pixel >> 24) & 0xFFu) / 65025.0f;
    }

    // The pixel a world point falls on.
    static std::pair<int, int> PixelOf(const Camera& camera, const Vector3f& world)
    {
        const Vector4f clip = camera.GetWorldToClipMatrix().MultiplyVector4(Vector4f(world.x, world.y, world.z, 1.0f));
        return {int(std::floor((clip.x / clip.w * 0.5f + 0.5f) * 64.0f)),
                int(std::floor((clip.y / clip.w * 0.5f + 0.5f) * 64.0f))};
    }

    // The pixel at the centre of the cube's top face.
    static uint32_t CubeTop(GLESTestDevice& device, const Camera& camera)
    {
        const auto [px, py] = PixelOf(camera, Vector3f(0.0f, 1.05f, 0.0f));
        return device.ReadPixel(px, py);
    }

    // A 4 × 4 cube texture of one colour.
    Cubemap& MakeColourCube(const ColorRGBA32& colour)
    {
        auto* cube = static_cast<Cubemap*>(Object::AssignNewInstanceID(VANTO_NEW(Cubemap, kMemTest)(kMemTest)));
        cube->Reset();
        m_Scene.objects.insert(m_Scene.objects.begin(), cube);
        EXPECT_TRUE(cube->InitTexture(4, 4, kTexFormatRGBA32, 0));
        SharedTextureData& image = *cube->GetImage();
        uint8_t* texel = image.GetBytes();
        for (int i = 0; i < 6 * 16; ++i, texel += 4)
        {
            texel[0] = colour.r;
            texel[1] = colour.g;
            texel[2] = colour.b;
            texel[3] = colour.a;
        }
        cube->Apply(false, false);
        return *cube;
    }

    std::vector<uint32_t> Render(GLESTestDevice& device, Camera& camera, int path)
    {
        camera.SetRenderingPath(path);
        CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");
        std::vector<uint32_t> pixels;
        for (int y = 2; y < 64; y += 5)
            for (int x = 2; x < 64; x += 5)
                pixels.push_back(device.ReadPixel(x, y));
        return pixels;
    }

    static void ExpectSameImage(const std::vector<uint32_t>& forward, const std::vector<uint32_t>& deferred,
                                int tolerance = 2)
    {
        ASSERT_EQ(forward.size(), deferred.size());
        int worst = 0;
        for (size_t i = 0; i < forward.size(); ++i)
            for (int c = 0; c < 3; ++c)
            {
                const int a = int((forward[i] >> (8 * c)) & 0xFFu);
                const int b = int((deferred[i] >> (8 * c)) & 0xFFu);
                worst = std::max(worst, std::abs(a - b));
                EXPECT_NEAR(a, b, tolerance) << "sample " << i << " channel " << c << std::hex << " forward "
                                             << forward[i] << " deferred " << deferred[i];
            }
        RecordProperty("worst", worst);
    }

    // The legacy-deferred loop's lighting shader, the one the scene loaded.
    void UseLegacyDeferredLighting()
    {
        m_Graphics.GetBuiltinShaderSettings(kBuiltinLegacyDeferredLighting) = {
            1, PPtr<ShaderReference>(m_Legacy->GetInstanceID())};
    }

    // The authored depth-normals shader as the built-in one, kept among the scene's objects.
    void UseDepthNormalsShader()
    {
        std::string error;
        Shader* depthNormals = LoadAuthoredShader("Internal-DepthNormals", error);
        ASSERT_NE(nullptr, depthNormals) << error;
        m_Scene.objects.insert(m_Scene.objects.begin(), depthNormals);
        m_Graphics.GetBuiltinShaderSettings(kBuiltinDepthNormals) = {
            1, PPtr<ShaderReference>(depthNormals->GetInstanceID())};
    }

    bool DeferredUsable() const
    {
        const GraphicsCaps& caps = GetGraphicsCaps();
        // The four-target G-buffer needs ES 3.
        return caps.glesLevel >= 2 && caps.maxMRTs >= 4 && caps.supportsDepthTextures &&
               caps.supportsRenderTextureFormat[kRTFormatDepth];
    }

    QualitySettings m_Quality{kMemTest};
    Object* m_PreviousQuality = nullptr;
    RenderSettings m_Settings{kMemTest};
    GraphicsSettings m_Graphics{kMemTest};
    std::unique_ptr<ManagerScope> m_GraphicsScope;
    CameraPixelScene m_Scene;
    Shader* m_Unlit = nullptr;
    Shader* m_Diffuse = nullptr;
    Shader* m_Deferred = nullptr;
    Shader* m_Reflections = nullptr;
    Shader* m_Legacy = nullptr;
    Light* m_Sun = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Levels, DeferredShadingPixelTest, ::testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

// Mesa's record offers neither deferred path at either level, so a camera asking for one renders forward; an
// orthographic camera renders forward even where the device has the path.
TEST_P(DeferredShadingPixelTest, MesaRendersTheDeferredPathsForwardAndOrthographicCamerasAlways)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_FALSE(caps.renderingPath2Supported);
    EXPECT_FALSE(caps.renderingPath3Supported);
    Camera& camera = MakeCamera("view");
    for (int path : {2, 3})
    {
        camera.SetRenderingPath(path);
        EXPECT_EQ(1, camera.CalculateRenderingPath()) << path;
    }
    const DeferredCapsScope deferred(true);
    camera.SetRenderingPath(3);
    EXPECT_EQ(3, camera.CalculateRenderingPath());
    camera.SetOrthographic(true);
    EXPECT_EQ(1, camera.CalculateRenderingPath());
}

// The lit scene drawn deferred equals the forward image within ±2 per channel: with the sun alone, then with a point
// light around the camera (its volume through both planes: a screen quad), which the forward loop adds in its add
// pass.
TEST_P(DeferredShadingPixelTest, TheLitSceneDrawnDeferredEqualsTheForwardImage)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!DeferredUsable())
        GTEST_SKIP() << "the G-buffer needs ES 3, four colour targets and depth textures";
    const DeferredCapsScope caps(true);
    ScopedLightColorSpace gamma(0);
    const ManagerScope settings(ManagerContext::kRenderSettings, &m_Settings);
    Camera& camera = AddLitScene();
    {
        SCOPED_TRACE("sun");
        const std::vector<uint32_t> forward = Render(device, camera, 1);
        const std::vector<uint32_t> deferred = Render(device, camera, 3);
        ExpectSameImage(forward, deferred);
    }
    Light& lamp = AddLight(kLightPoint, Vector3f(0.5f, 3.0f, -2.5f), Quaternionf::identity(), {0.6f, 0.3f, 0.2f, 1});
    lamp.SetRange(80.0f);
    {
        SCOPED_TRACE("sun and lamp");
        const std::vector<uint32_t> forward = Render(device, camera, 1);
        const std::vector<uint32_t> deferred = Render(device, camera, 3);
        ExpectSameImage(forward, deferred);
    }
}

// A camera with no opaque objects still takes the G-buffer, runs its one (empty) job and fires the G-buffer, light
// and final-pass events in order; an object whose shader has no deferred pass is drawn by the forward loop after
// the deferred image, in its own colour.
TEST_P(DeferredShadingPixelTest, NoOpaqueObjectsStillFireTheEventsAndUnlitObjectsAreDrawnForward)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!DeferredUsable())
        GTEST_SKIP() << "the G-buffer needs ES 3, four colour targets and depth textures";
    const DeferredCapsScope caps(true);
    ScopedLightColorSpace gamma(0);
    const ManagerScope settings(ManagerContext::kRenderSettings, &m_Settings);
    m_Settings.Reset();
    AddLight(kLightDirectional, Vector3f(0, 10, 0), AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.5707963f), {1, 1, 1, 1});
    Camera& camera = MakeCamera("view");
    camera.SetClearFlags(Camera::kClearSolidColor);
    camera.SetBackgroundColor({0.0f, 0.0f, 1.0f, 1});
    camera.SetNear(0.5f);
    camera.SetFar(50.0f);
    TransformOf(camera).SetPosition(Vector3f(0, 0, -5));
    for (int event : {4, 5, 6, 7, 8, 9})
    {
        auto* buffer = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "log");
        CommandBufferRecorder(*buffer).PluginCallback(&LogDeferredEvent, event);
        ASSERT_TRUE(camera.GetCommandBuffers().Add(event, *buffer));
        buffer->Release();
    }
    camera.SetRenderingPath(3);
    CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");
    EXPECT_EQ((std::vector<int>{4, 5, 6, 7, 8, 9}), EventLog());
    EXPECT_EQ(0xFFFF0000u, device.ReadPixel(32, 32) | 0xFF000000u) << "the background keeps the camera's clear";

    // Unlit has no deferred pass: the forward loop draws the box after the deferred image.
    Material& unlit = MakeMaterial(m_Unlit, {1.0f, 0.0f, 0.0f, 1.0f});
    AddBox(Vector3f(0, 0, 0), Vector3f(1, 1, 1), unlit);
    EventLog().clear();
    CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");
    EXPECT_EQ((std::vector<int>{4, 5, 6, 7, 8, 9}), EventLog());
    const uint32_t centre = device.ReadPixel(32, 32);
    EXPECT_EQ(0xFFu, centre & 0xFFu) << std::hex << centre;
    EXPECT_EQ(0u, (centre >> 16) & 0xFFu) << std::hex << centre;
}

// Lights that leave layers out: the sun excludes layer 3 (the cube's), a fill light layer 1, so layer 1 takes stencil
// bit 3 and layer 3 bit 2. The deferred image still equals the forward one, and the cube's top, which the sun lit
// before, is darker: the sun's pass skipped the pixels whose bit 2 is set.
TEST_P(DeferredShadingPixelTest, ALightLeavingOutALayerLeavesItsObjectsUnlitThroughTheirStencilBit)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!DeferredUsable())
        GTEST_SKIP() << "the G-buffer needs ES 3, four colour targets and depth textures";
    const DeferredCapsScope caps(true);
    ScopedLightColorSpace gamma(0);
    const ManagerScope settings(ManagerContext::kRenderSettings, &m_Settings);
    Camera& camera = AddLitScene(3);
    Light& fill = AddLight(kLightDirectional, Vector3f(0, 5, 0), AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.3f),
                           {0.1f, 0.2f, 0.3f, 1});
    fill.SetCullingMask(~(1u << 1));
    Render(device, camera, 3);
    const uint32_t litTop = CubeTop(device, camera);
    m_Sun->SetCullingMask(~(1u << 3));
    const std::vector<uint32_t> forward = Render(device, camera, 1);
    const std::vector<uint32_t> deferred = Render(device, camera, 3);
    ExpectSameImage(forward, deferred);
    const uint32_t excludedTop = CubeTop(device, camera);
    EXPECT_LT(excludedTop & 0xFFu, (litTop & 0xFFu) - 20) << std::hex << litTop << " " << excludedTop;
}

std::vector<std::pair<int, bool>>& FogAtForwardEvents()
{
    static std::vector<std::pair<int, bool>> log;
    return log;
}

void RecordFogAtForwardEvent(Camera&, int cameraEvent, RenderNodeQueue&)
{
    if (cameraEvent == kCameraEventBeforeForwardOpaque || cameraEvent == kCameraEventBeforeForwardAlpha)
        FogAtForwardEvents().emplace_back(cameraEvent, GetRenderSettingsPtr()->GetUseFog());
}

// The objects the G-buffer leaves to the forward loop are drawn with the fog off (the deferred image has its fog
// already); the transparent loop after them has it back. Without leftovers the opaque forward loop does not run.
TEST_P(DeferredShadingPixelTest, LeftoverForwardObjectsAreDrawnWithoutFogAndTheFogComesBack)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!DeferredUsable())
        GTEST_SKIP() << "the G-buffer needs ES 3, four colour targets and depth textures";
    const DeferredCapsScope caps(true);
    ScopedLightColorSpace gamma(0);
    const ManagerScope settings(ManagerContext::kRenderSettings, &m_Settings);
    m_Settings.Reset();
    m_Settings.SetUseFog(true);
    AddLight(kLightDirectional, Vector3f(0, 10, 0), AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.5707963f), {1, 1, 1, 1});
    Camera& camera = MakeCamera("view");
    camera.SetClearFlags(Camera::kClearSolidColor);
    camera.SetNear(0.5f);
    camera.SetFar(50.0f);
    TransformOf(camera).SetPosition(Vector3f(0, 0, -5));
    camera.SetRenderingPath(3);
    struct HandlerScope
    {
        HandlerScope() { SetCameraEventHandler(&RecordFogAtForwardEvent); }
        ~HandlerScope() { SetCameraEventHandler(nullptr); }
    } handler;
    const std::vector<std::pair<int, bool>> transparentOnly{{kCameraEventBeforeForwardAlpha, true}};
    FogAtForwardEvents().clear();
    CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");
    EXPECT_EQ(transparentOnly, FogAtForwardEvents()) << "no leftovers: no opaque forward loop";

    Material& unlit = MakeMaterial(m_Unlit, {1.0f, 0.0f, 0.0f, 1.0f});
    AddBox(Vector3f(0, 0, 0), Vector3f(1, 1, 1), unlit);
    FogAtForwardEvents().clear();
    CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");
    const std::vector<std::pair<int, bool>> expected{{kCameraEventBeforeForwardOpaque, false},
                                                     {kCameraEventBeforeForwardAlpha, true}};
    EXPECT_EQ(expected, FogAtForwardEvents());
    EXPECT_TRUE(m_Settings.GetUseFog());
    EXPECT_EQ(0xFFu, device.ReadPixel(32, 32) & 0xFFu) << "the leftover box is still drawn";
}

// A high-dynamic-range camera accumulates the lights one-one in its own target (no "Deferred GBuffer" target 3,
// no final pass): the same image as its forward render.
TEST_P(DeferredShadingPixelTest, AHighDynamicRangeCameraAccumulatesTheLightsInItsOwnTarget)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!DeferredUsable())
        GTEST_SKIP() << "the G-buffer needs ES 3, four colour targets and depth textures";
    const DeferredCapsScope caps(true);
    ScopedLightColorSpace gamma(0);
    const ManagerScope settings(ManagerContext::kRenderSettings, &m_Settings);
    Camera& camera = AddLitScene();
    Light& lamp = AddLight(kLightPoint, Vector3f(0.5f, 3.0f, -2.5f), Quaternionf::identity(), {0.6f, 0.3f, 0.2f, 1});
    lamp.SetRange(80.0f);
    camera.SetHDR(true);
    camera.SetRenderingPath(3);
    if (!camera.CalculateUsingHDR())
        GTEST_SKIP() << "no high-dynamic-range render textures";
    const std::vector<uint32_t> forward = Render(device, camera, 1);
    const std::vector<uint32_t> deferred = Render(device, camera, 3);
    ExpectSameImage(forward, deferred);
}

// Point lights drawn as the built-in spheres: one inside the view (its volume marked in the stencil first, so only
// the surfaces inside it are lit) and one around the near plane (its back faces, tested greater); with a spot light
// as the pyramid. Each image equals the forward one.
TEST_P(DeferredShadingPixelTest, LightsDrawnAsVolumesLightWhatForwardLights)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!DeferredUsable())
        GTEST_SKIP() << "the G-buffer needs ES 3, four colour targets and depth textures";
    ScopedBuiltinResourcesFile resources;
    std::string error;
    ASSERT_TRUE(resources.Open(error)) << error;
    const DeferredCapsScope caps(true);
    ScopedLightColorSpace gamma(0);
    const ManagerScope settings(ManagerContext::kRenderSettings, &m_Settings);
    Camera& camera = AddLitScene();
    const std::vector<uint32_t> sunOnly = Render(device, camera, 3);
    // The forward falloff does not reach zero at the range (1 / 26 there) while a volume ends at it: the lights are
    // dim enough that what forward adds beyond the range stays within the tolerance.
    const auto expectLitAndEqual = [&](const char* what)
    {
        SCOPED_TRACE(what);
        const std::vector<uint32_t> forward = Render(device, camera, 1);
        const std::vector<uint32_t> deferred = Render(device, camera, 3);
        ExpectSameImage(forward, deferred);
        int lit = 0;
        for (size_t i = 0; i < deferred.size(); ++i)
            lit += int((deferred[i] & 0xFFu) > (sunOnly[i] & 0xFFu) + 4u);
        EXPECT_GT(lit, 3) << "the light reaches part of the scene: " << lit;
    };
    Light& inside = AddLight(kLightPoint, Vector3f(1.0f, 0.8f, 0.5f), Quaternionf::identity(), {0.15f, 0.1f, 0.05f, 1});
    inside.SetRange(3.0f);
    expectLitAndEqual("inside the view");
    inside.GetGameObject().SetActive(false);
    Light& near = AddLight(kLightPoint, Vector3f(0.0f, 3.0f, -3.0f), Quaternionf::identity(), {0.15f, 0.1f, 0.05f, 1});
    near.SetRange(6.0f);
    expectLitAndEqual("around the near plane");
}

// The sun's hard shadow from the map the camera's shadow stage drew: the ground under a floating cube is shaded in
// the deferred image exactly where the forward one shades it. Mesa has no native shadow maps, so the record says it
// has them, as a device that shows shadows would.
TEST_P(DeferredShadingPixelTest, TheSunsShadowFallsWhereTheForwardImageHasIt)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!DeferredUsable())
        GTEST_SKIP() << "the G-buffer needs ES 3, four colour targets and depth textures";
    const DeferredCapsScope caps(true);
    const ShadowMapCapsScope shadowMaps;
    BuildSettings build(kMemTest);
    const ManagerScope builds(ManagerContext::kBuildSettings, &build);
    ScopedLightColorSpace gamma(0);
    const ManagerScope settings(ManagerContext::kRenderSettings, &m_Settings);
    m_Quality.GetCurrent().shadows = 1;
    m_Quality.GetCurrent().shadowProjection = 1;
    Camera& camera = AddLitScene();
    Material& caster = MakeMaterial(m_Unlit, {1, 1, 1, 1});
    AddBox(Vector3f(0.5f, 2.0f, -1.5f), Vector3f(0.5f, 0.5f, 0.5f), caster, 0, 1);
    const std::vector<uint32_t> unshadowed = Render(device, camera, 3);
    m_Sun->SetShadows(1);
    const std::vector<uint32_t> forward = Render(device, camera, 1);
    const std::vector<uint32_t> deferred = Render(device, camera, 3);
    ExpectSameImage(forward, deferred);
    int shaded = 0;
    for (size_t i = 0; i < deferred.size(); ++i)
        shaded += int((deferred[i] & 0xFFu) + 20u < (unshadowed[i] & 0xFFu));
    EXPECT_GT(shaded, 0) << "the cube's shadow darkens part of the ground";
    int forwardShaded = 0;
    for (size_t i = 0; i < forward.size(); ++i)
        forwardShaded += int((forward[i] & 0xFFu) + 20u < (unshadowed[i] & 0xFFu));
    EXPECT_EQ(forwardShaded, shaded);
}

// Both deferred loops draw a shadowed light's map themselves when they reach the light, between the lights' events
// 6 and 7 (the light's events 0 and 1 bracket it), and give it back to the pool when no forward object samples it;
// the shadow falls as in the forward image. A quality level without shadows draws none.
TEST_P(DeferredShadingPixelTest, EachLoopDrawsALightsMapWhenItReachesTheLight)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!DeferredUsable())
        GTEST_SKIP() << "the G-buffer needs ES 3, four colour targets and depth textures";
    const DeferredCapsScope caps(true);
    const LegacyCapsScope legacy(true);
    const ShadowMapCapsScope shadowMaps;
    BuildSettings build(kMemTest);
    const ManagerScope builds(ManagerContext::kBuildSettings, &build);
    ScopedLightColorSpace gamma(0);
    const ManagerScope settings(ManagerContext::kRenderSettings, &m_Settings);
    UseLegacyDeferredLighting();
    m_Quality.GetCurrent().shadows = 1;
    m_Quality.GetCurrent().shadowProjection = 1;
    Camera& camera = AddLitScene();
    Material& caster = MakeMaterial(m_Diffuse, {1, 1, 1, 1});
    AddBox(Vector3f(0.5f, 2.0f, -1.5f), Vector3f(0.5f, 0.5f, 0.5f), caster, 0, 1);
    const std::vector<uint32_t> unshadowed = Render(device, camera, 3);
    m_Sun->SetShadows(1);
    for (int event : {0, 1})
    {
        auto* buffer = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "map");
        CommandBufferRecorder(*buffer).PluginCallback(&LogLightEvent, event + 10);
        ASSERT_TRUE(m_Sun->GetLightData().m_CommandBuffers.Add(event, *buffer));
        buffer->Release();
    }
    for (int event : {5, 6, 7})
    {
        auto* buffer = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "lights");
        CommandBufferRecorder(*buffer).PluginCallback(&LogDeferredEvent, event);
        ASSERT_TRUE(camera.GetCommandBuffers().Add(event, *buffer));
        buffer->Release();
    }
    EventLog().clear();
    const std::vector<uint32_t> forward = Render(device, camera, 1);
    EXPECT_EQ((std::vector<int>{-10, -11}), EventLog()) << "the forward camera's stage draws the map first";
    for (int path : {3, 2})
    {
        SCOPED_TRACE("path " + std::to_string(path));
        EventLog().clear();
        const std::vector<uint32_t> image = Render(device, camera, path);
        EXPECT_EQ((std::vector<int>{5, 6, -10, -11, 7}), EventLog());
        EXPECT_EQ(0u, GetRenderTexturePool().GetInUseCount()) << "the map went back after its light";
        ExpectSameImage(forward, image, path == 2 ? 4 : 2);
        int shaded = 0;
        for (size_t i = 0; i < image.size(); ++i)
            shaded += int((image[i] & 0xFFu) + 20u < (unshadowed[i] & 0xFFu));
        EXPECT_GT(shaded, 0) << "the cube's shadow darkens part of the ground";
    }
    // A quality level without shadows draws no map, and the light is unshadowed.
    m_Quality.GetCurrent().shadows = 0;
    for (int path : {3, 2})
    {
        SCOPED_TRACE("no shadows, path " + std::to_string(path));
        EventLog().clear();
        const std::vector<uint32_t> image = Render(device, camera, path);
        EXPECT_EQ((std::vector<int>{5, 6, 7}), EventLog());
        ExpectSameImage(unshadowed, image, path == 2 ? 4 : 0);
    }
}

// A shadowed local light's map (a point light's cube map of distances, a spot light's depth map), drawn when either
// deferred loop reaches the light, darkens the ground behind a floating box (seen from the light) and nothing the light
// sees directly, in both dynamic ranges; the map goes back to the pool after it.
TEST_P(DeferredShadingPixelTest, ALocalLightsShadowDarkensTheGroundBehindABox)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!DeferredUsable())
        GTEST_SKIP() << "the G-buffer needs ES 3, four colour targets and depth textures";
    const GraphicsCaps& record = GetGraphicsCaps();
    const bool cubeMaps = record.supportsRenderTextureFormat[14] || record.supportsRenderTextureFormat[12] ||
                          record.supportsRenderTextureFormat[15];
    ScopedBuiltinResourcesFile resources; // the volumes' meshes
    std::string error;
    ASSERT_TRUE(resources.Open(error)) << error;
    const DeferredCapsScope caps(true);
    const LegacyCapsScope legacy(true);
    const ShadowMapCapsScope shadowMaps;
    BuildSettings build(kMemTest);
    const ManagerScope builds(ManagerContext::kBuildSettings, &build);
    ScopedLightColorSpace gamma(0);
    const ManagerScope settings(ManagerContext::kRenderSettings, &m_Settings);
    UseLegacyDeferredLighting();
    m_Quality.GetCurrent().shadows = 1;
    Camera& camera = AddLitScene();
    m_Sun->SetEnabled(false);
    Material& caster = MakeMaterial(m_Diffuse, {1, 1, 1, 1});
    AddBox(Vector3f(2.0f, 1.2f, 0.8f), Vector3f(0.3f, 0.3f, 0.3f), caster, 0, 1);
    Light& lamp = AddLight(kLightPoint, Vector3f(2.0f, 3.0f, -1.0f), Quaternionf::identity(), {1, 1, 1, 1});
    lamp.SetRange(40.0f);
    // A spot light at the lamp, looking down at the box, wide enough to light the open ground too.
    Light& spot = AddLight(kLightSpot, Vector3f(2.0f, 3.0f, -1.0f),
                           AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.7853982f), {1, 1, 1, 1});
    spot.SetRange(40.0f);
    spot.SetSpotAngle(110.0f);
    const auto sample = [&](const Vector3f& world)
    {
        const auto [x, y] = PixelOf(camera, world);
        return device.ReadPixel(x, y) & 0xFFu;
    };
    const Vector3f behind(2.0f, 0.05f, 1.95f); // on the line from the lamp through the box's centre
    const Vector3f open(-1.5f, 0.05f, 2.5f);
    struct Case
    {
        Light* light;
        int path;
        bool hdr;
    };
    const Case cases[] = {{&lamp, 3, false}, {&lamp, 2, false}, {&spot, 3, false}, {&spot, 2, false},
                          {&lamp, 3, true},  {&lamp, 2, true},  {&spot, 3, true},  {&spot, 2, true}};
    for (const Case& c : cases)
    {
        const int path = c.path;
        Light& light = *c.light;
        SCOPED_TRACE(std::string(&light == &lamp ? "point" : "spot") + ", path " + std::to_string(path) +
                     (c.hdr ? ", high dynamic range" : ""));
        if (&light == &lamp && !cubeMaps)
            continue; // cube shadow maps need a float colour target
        camera.SetHDR(c.hdr);
        camera.SetRenderingPath(path);
        if (c.hdr && !camera.CalculateUsingHDR())
            continue;
        lamp.SetEnabled(&light == &lamp);
        spot.SetEnabled(&light == &spot);
        light.SetShadows(0);
        const std::vector<uint32_t> unshadowed = Render(device, camera, path);
        const uint32_t behindLit = sample(behind);
        const uint32_t openLit = sample(open);
        light.SetShadows(1);
        const std::vector<uint32_t> shadowed = Render(device, camera, path);
        EXPECT_EQ(0u, GetRenderTexturePool().GetInUseCount()) << "the map went back after its light";
        EXPECT_LT(sample(behind) + 40u, behindLit) << "the box's shadow falls behind it";
        EXPECT_NEAR(int(sample(open)), int(openLit), 2) << "ground the lamp sees directly stays lit";
        int darker = 0;
        int lighter = 0;
        for (size_t i = 0; i < shadowed.size(); ++i)
        {
            darker += int((shadowed[i] & 0xFFu) + 20u < (unshadowed[i] & 0xFFu));
            lighter += int((shadowed[i] & 0xFFu) > (unshadowed[i] & 0xFFu) + 2u);
        }
        EXPECT_GT(darker, 0);
        EXPECT_EQ(0, lighter) << "a shadow only takes light away";
        // A build without local lights' shadows leaves them unshadowed.
        build.hasLocalLightShadows = false;
        const std::vector<uint32_t> withoutLocal = Render(device, camera, path);
        build.hasLocalLightShadows = true;
        ExpectSameImage(unshadowed, withoutLocal, 0);
    }
    camera.SetHDR(false);
}

// A soft sun shadow from a depth map averages four taps half a texel apart: its edge on the ground passes through
// values between the lit and the shadowed ground, wider than a hard shadow's edge, whose ground pixels are either.
TEST_P(DeferredShadingPixelTest, ASoftShadowsEdgeBlendsBetweenLitAndShadowedGround)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!DeferredUsable())
        GTEST_SKIP() << "the G-buffer needs ES 3, four colour targets and depth textures";
    const DeferredCapsScope caps(true);
    const LegacyCapsScope legacy(true);
    const ShadowMapCapsScope shadowMaps;
    BuildSettings build(kMemTest);
    const ManagerScope builds(ManagerContext::kBuildSettings, &build);
    ScopedLightColorSpace gamma(0);
    const ManagerScope settings(ManagerContext::kRenderSettings, &m_Settings);
    UseLegacyDeferredLighting();
    m_Quality.GetCurrent().shadows = 2;
    m_Quality.GetCurrent().shadowProjection = 1;
    Camera& camera = AddLitScene();
    Material& caster = MakeMaterial(m_Diffuse, {1, 1, 1, 1});
    AddBox(Vector3f(0.5f, 2.0f, -1.5f), Vector3f(0.5f, 0.5f, 0.5f), caster, 0, 1);
    int path = 3;
    const auto whole = [&]()
    {
        camera.SetRenderingPath(path);
        CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                pixels.push_back(device.ReadPixel(x, y) & 0xFFu);
        return pixels;
    };
    for (const int p : {3, 2})
    {
        SCOPED_TRACE("path " + std::to_string(p));
        path = p;
        m_Sun->SetShadows(0);
        const std::vector<uint32_t> unshadowed = whole();
        // The lit ground's red: the most common value of the unshadowed image.
        std::map<uint32_t, int> counts;
        for (uint32_t red : unshadowed)
            ++counts[red];
        const uint32_t lit =
            std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
        struct Edge
        {
            int shadowed = 0;
            int between = 0;
        };
        const auto edge = [&](int shadowType)
        {
            m_Sun->SetShadows(shadowType);
            const std::vector<uint32_t> image = whole();
            EXPECT_EQ(0u, GetRenderTexturePool().GetInUseCount());
            uint32_t darkest = lit;
            for (size_t i = 0; i < image.size(); ++i)
                if (unshadowed[i] == lit)
                    darkest = std::min(darkest, image[i]);
            Edge result;
            for (size_t i = 0; i < image.size(); ++i)
                if (unshadowed[i] == lit)
                {
                    result.shadowed += int(image[i] + 2u < lit);
                    result.between += int(image[i] > darkest + 2u && image[i] + 2u < lit);
                }
            return result;
        };
        const Edge hard = edge(1);
        const Edge soft = edge(2);
        EXPECT_GT(hard.shadowed, 0) << "the hard shadow darkens the ground";
        EXPECT_GT(soft.shadowed, 0) << "the soft shadow darkens the ground";
        EXPECT_GT(soft.between, hard.between) << "the soft edge is wider";
    }
}

// A deferred camera asking for depth and normals gets them combined from its depth and G-buffer, a legacy-deferred one
// from the depth-normals shader over its objects: either way the ground's view normal and depth ÷ far, as the forward
// camera's depth-normals pass encodes them.
TEST_P(DeferredShadingPixelTest, TheDepthNormalsTextureCombinesTheDepthAndTheGBuffersNormals)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!DeferredUsable())
        GTEST_SKIP() << "the G-buffer needs ES 3, four colour targets and depth textures";
    ASSERT_NO_FATAL_FAILURE(UseDepthNormalsShader());
    UseLegacyDeferredLighting();
    const DeferredCapsScope caps(true);
    const LegacyCapsScope legacy(true);
    ScopedLightColorSpace gamma(0);
    const ManagerScope settings(ManagerContext::kRenderSettings, &m_Settings);
    Camera& camera = AddLitScene();
    camera.SetDepthTextureMode(Camera::kDepthTextureDepthNormals);
    for (int path : {3, 2})
    {
        SCOPED_TRACE(path);
        Render(device, camera, path);
        // A ground point: its view normal is the world up seen from the camera pitched 45° down.
        const Vector3f ground(1.5f, 0.05f, 1.0f);
        uint32_t pixel = 0;
        ASSERT_NO_FATAL_FAILURE(pixel = ReadDepthNormals(device, camera, ground));
        const Vector3f up = camera.GetWorldToCameraMatrix().MultiplyVector3(Vector3f(0, 1, 0));
        EXPECT_NEAR((up.x * 0.5f + 0.5f) * 255.0f, float(pixel & 0xFFu), 3.0f);
        EXPECT_NEAR((up.y * 0.5f + 0.5f) * 255.0f, float((pixel >> 8) & 0xFFu), 3.0f);
        const float depth = -camera.GetWorldToCameraMatrix().MultiplyPoint3(ground).z / camera.GetFar();
        EXPECT_NEAR(depth, DecodedDepth(pixel), 2.0f / 255.0f);
    }
}

// Objects the deferred loops leave to the forward loop are added to the depth-normals texture after it: an unlit
// box (no deferred pass) standing on the ground shows its own top there, not the ground behind it.
TEST_P(DeferredShadingPixelTest, LeftoverForwardObjectsAreAddedToTheDepthNormalsTexture)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!DeferredUsable())
        GTEST_SKIP() << "the G-buffer needs ES 3, four colour targets and depth textures";
    ASSERT_NO_FATAL_FAILURE(UseDepthNormalsShader());
    UseLegacyDeferredLighting();
    const DeferredCapsScope caps(true);
    const LegacyCapsScope legacy(true);
    ScopedLightColorSpace gamma(0);
    const ManagerScope settings(ManagerContext::kRenderSettings, &m_Settings);
    Camera& camera = AddLitScene();
    AddBox(Vector3f(1.5f, 0.55f, 1.0f), Vector3f(0.5f, 0.5f, 0.5f), MakeMaterial(m_Unlit, {1, 0, 0, 1}));
    camera.SetDepthTextureMode(Camera::kDepthTextureDepthNormals);
    const Vector3f top(1.5f, 1.05f, 1.0f);
    const float topDepth = -camera.GetWorldToCameraMatrix().MultiplyPoint3(top).z / camera.GetFar();
    for (int path : {3, 2})
    {
        SCOPED_TRACE(path);
        Render(device, camera, path);
        uint32_t pixel = 0;
        ASSERT_NO_FATAL_FAILURE(pixel = ReadDepthNormals(device, camera, top));
        EXPECT_NEAR(topDepth, DecodedDepth(pixel), 2.0f / 255.0f);
        const Vector3f up = camera.GetWorldToCameraMatrix().MultiplyVector3(Vector3f(0, 1, 0));
        EXPECT_NEAR((up.y * 0.5f + 0.5f) * 255.0f, float((pixel >> 8) & 0xFFu), 3.0f);
    }
}

// A camera destroyed by a script at one of the deferred loops' events (the reflections' too, and the legacy light
// buffer's) ends its render there: no later event runs, nothing the loop took stays in use (its shadow job ends too),
// and the next camera renders normally.
TEST_P(DeferredShadingPixelTest, ACameraDestroyedAtALoopEventEndsItsRenderCleanly)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!DeferredUsable())
        GTEST_SKIP() << "the G-buffer needs ES 3, four colour targets and depth textures";
    const DeferredCapsScope caps(true);
    const LegacyCapsScope legacy(true);
    // The sun's shadow job is in flight from the classification to its light: a camera gone before then ends it.
    const ShadowMapCapsScope shadowMaps;
    BuildSettings build(kMemTest);
    const ManagerScope builds(ManagerContext::kBuildSettings, &build);
    m_Quality.GetCurrent().shadows = 1;
    ScopedLightColorSpace gamma(0);
    const ManagerScope settings(ManagerContext::kRenderSettings, &m_Settings);
    m_Graphics.GetBuiltinShaderSettings(kBuiltinDeferredReflections) = {
        1, PPtr<ShaderReference>(m_Reflections->GetInstanceID())};
    UseLegacyDeferredLighting();
    AddLitScene();
    m_Sun->SetShadows(1);
    Material& caster = MakeMaterial(m_Diffuse, {1, 1, 1, 1});
    AddBox(Vector3f(0.5f, 2.0f, -1.5f), Vector3f(0.5f, 0.5f, 0.5f), caster, 0, 1);
    struct Case
    {
        int path;
        int doomedAt;
    };
    const Case cases[] = {{3, 4}, {3, 5}, {3, 21}, {3, 22}, {3, 6}, {3, 7}, {3, 8},
                          {3, 9}, {2, 4}, {2, 5},  {2, 6},  {2, 7}, {2, 8}, {2, 9}};
    for (const Case& c : cases)
    {
        const int doomedAt = c.doomedAt;
        SCOPED_TRACE("path " + std::to_string(c.path) + ", event " + std::to_string(doomedAt));
        Camera& camera = MakeCamera("doomed");
        camera.SetNear(0.5f);
        camera.SetFar(50.0f);
        TransformOf(camera).SetPosition(Vector3f(0, 4, -4));
        TransformOf(camera).SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.7853982f));
        camera.SetRenderingPath(c.path);
        for (int event : {4, 5, 21, 22, 6, 7, 8, 9})
        {
            auto* buffer = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "doom");
            const CommandBufferStream::PluginCallbackFunction callback =
                event == doomedAt ? &DestroyDeferredCameraAt : &LogDeferredEvent;
            CommandBufferRecorder(*buffer).PluginCallback(callback, event);
            ASSERT_TRUE(camera.GetCommandBuffers().Add(event, *buffer));
            buffer->Release();
        }
        DoomedDeferredCamera() = &camera.GetGameObject();
        EventLog().clear();
        CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");
        ASSERT_FALSE(EventLog().empty());
        EXPECT_EQ(doomedAt, EventLog().back()) << "nothing after the event that destroyed the camera";
        EXPECT_EQ(0u, GetRenderTexturePool().GetInUseCount());
    }
    Camera& survivor = MakeCamera("survivor");
    TransformOf(survivor).SetPosition(Vector3f(0, 4, -4));
    TransformOf(survivor).SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.7853982f));
    const std::vector<uint32_t> forward = Render(device, survivor, 1);
    const std::vector<uint32_t> deferred = Render(device, survivor, 3);
    ExpectSameImage(forward, deferred);
}
// Graphics settings naming no deferred-shading shader leave a deferred camera nothing to light with: it draws its
// whole scene forward, as a forward camera does, rather than an empty image.
TEST_P(DeferredShadingPixelTest, WithoutTheLightingShaderADeferredCameraDrawsItsSceneForward)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!DeferredUsable())
        GTEST_SKIP() << "the G-buffer needs ES 3, four colour targets and depth textures";
    const DeferredCapsScope caps(true);
    ScopedLightColorSpace gamma(0);
    const ManagerScope settings(ManagerContext::kRenderSettings, &m_Settings);
    Camera& camera = AddLitScene();
    m_Graphics.GetBuiltinShaderSettings(kBuiltinDeferredShading) = {1, PPtr<ShaderReference>(0)};
    const std::vector<uint32_t> forward = Render(device, camera, 1);
    const std::vector<uint32_t> deferred = Render(device, camera, 3);
    ExpectSameImage(forward, deferred);
}
// With job workers the sort and the classification run on them while the main thread sets up the G-buffer: the
// image still equals the forward one.
TEST_P(DeferredShadingPixelTest, TheSortAndClassificationOnTheWorkersGiveTheSameImage)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!DeferredUsable())
        GTEST_SKIP() << "the G-buffer needs ES 3, four colour targets and depth textures";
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
    const DeferredCapsScope caps(true);
    ScopedLightColorSpace gamma(0);
    const ManagerScope settings(ManagerContext::kRenderSettings, &m_Settings);
    Camera& camera = AddLitScene();
    Material& cube = MakeMaterial(m_Diffuse, {0.3f, 0.7f, 0.4f, 1.0f});
    for (int i = 0; i < 40; ++i)
        AddBox(Vector3f(-2.0f + 0.5f * float(i % 8), 0.2f, -1.0f + 0.5f * float(i / 8)), Vector3f(0.15f, 0.15f, 0.15f),
               cube);
    const std::vector<uint32_t> forward = Render(device, camera, 1);
    const std::vector<uint32_t> deferred = Render(device, camera, 3);
    ExpectSameImage(forward, deferred);
}

// The reflections buffer as the probes leave it, read at event 22: the cube's top, a far ground point and the
// background. A probe round both planes is a screen quad, one through the near plane its box's back faces, one
// between the planes is marked first; lower importance draws first and, of equal importance, the larger box; a blend
// distance of 0 still shows the probe inside its box. The background holds no surface and stays clear.
TEST_P(DeferredShadingPixelTest, ProbesFillTheReflectionsBufferByTheirVolumesAndOrder)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!DeferredUsable())
        GTEST_SKIP() << "the G-buffer needs ES 3, four colour targets and depth textures";
    ScopedBuiltinResourcesFile resources;
    std::string error;
    ASSERT_TRUE(resources.Open(error)) << error;
    const DeferredCapsScope caps(true);
    ScopedLightColorSpace gamma(0);
    const ManagerScope settings(ManagerContext::kRenderSettings, &m_Settings);
    ReflectionProbeManager* manager = GetReflectionProbeManagerPtr();
    ASSERT_NE(nullptr, manager);
    m_Graphics.GetBuiltinShaderSettings(kBuiltinDeferredReflections) = {
        1, PPtr<ShaderReference>(m_Reflections->GetInstanceID())};
    Camera& camera = AddLitScene();
    const int32_t red = MakeColourCube({200, 40, 40, 255}).GetInstanceID();
    const int32_t green = MakeColourCube({40, 200, 80, 255}).GetInstanceID();
    auto* buffer = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "read");
    CommandBufferRecorder(*buffer).PluginCallback(&ReadReflectionsBuffer, kCameraEventAfterReflections);
    ASSERT_TRUE(camera.GetCommandBuffers().Add(kCameraEventAfterReflections, *buffer));
    buffer->Release();
    Readback().device = &device;
    Readback().points = {
        PixelOf(camera, Vector3f(0.0f, 1.05f, 0.0f)), PixelOf(camera, Vector3f(3.0f, 0.05f, 2.0f)), {32, 62}};

    struct Probe
    {
        Vector3f centre;
        float size;
        int importance;
        float blend;
        int32_t cube;
    };
    struct Case
    {
        const char* name;
        std::vector<Probe> probes;
        int32_t top;    // the colour the cube's top reads, 0 for none
        int32_t ground; // and the far ground point
    };
    const Vector3f origin(0.0f, 0.0f, 0.0f);
    const Vector3f cubeCentre(0.0f, 0.55f, 0.0f);
    const Case cases[] = {
        {"round both planes: a screen quad", {{origin, 200.0f, 1, 1.0f, red}}, red, red},
        {"through the near plane: back faces", {{origin, 40.0f, 1, 1.0f, red}}, red, red},
        {"between the planes: marked, blend distance 0", {{cubeCentre, 2.0f, 1, 0.0f, green}}, green, 0},
        {"equal importance: the smaller over the larger",
         {{cubeCentre, 2.0f, 1, 0.0f, green}, {origin, 40.0f, 1, 1.0f, red}},
         green,
         red},
        {"higher importance drawn last", {{cubeCentre, 2.0f, 1, 0.0f, green}, {origin, 40.0f, 2, 1.0f, red}}, red, red},
    };
    const auto expected = [](int32_t cube, int32_t red) -> std::vector<int>
    {
        if (cube == 0)
            return {0, 0, 0};
        return cube == red ? std::vector<int>{200, 40, 40} : std::vector<int>{40, 200, 80};
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<ReflectionProbeRecord>> records;
        for (const Probe& probe : c.probes)
        {
            auto& record = *records.emplace_back(std::make_unique<ReflectionProbeRecord>());
            record.mode = ReflectionProbeRecord::kModeCustom;
            record.customTexture = probe.cube;
            record.boxSize = Vector3f(probe.size, probe.size, probe.size);
            record.boxOffset = probe.centre;
            record.importance = probe.importance;
            record.blendDistance = probe.blend;
            manager->AddProbe(record);
        }
        manager->Update();
        EventLog().clear();
        Render(device, camera, 3);
        for (auto& record : records)
            manager->RemoveProbe(*record);
        manager->Update();
        EXPECT_EQ((std::vector<int>{kCameraEventAfterReflections}), EventLog());
        ASSERT_EQ(3u, Readback().pixels.size());
        const std::vector<int> wanted[3] = {expected(c.top, red), expected(c.ground, red), {0, 0, 0}};
        for (int i = 0; i < 3; ++i)
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(wanted[i][channel], int((Readback().pixels[i] >> (8 * channel)) & 0xFFu), 2)
                    << "point " << i << " channel " << channel << std::hex << " read " << Readback().pixels[i];
    }
    Readback() = ReflectionsReadback();
}

// The objects' probe state as each pass draws them: the G-buffer and the legacy normals pass carry the reflection cube
// the objects select (in the G-buffer the black cube when the reflections pass draws them instead), the G-buffer also
// the scene's ambient probe; the reflections pass sets the ambient again for its own draws.
TEST_P(DeferredShadingPixelTest, EachPassDrawsWithTheObjectsProbesAndTheReflectionsWithTheAmbient)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!DeferredUsable())
        GTEST_SKIP() << "the G-buffer needs ES 3, four colour targets and depth textures";
    ScopedBuiltinResourcesFile resources;
    std::string error;
    ASSERT_TRUE(resources.Open(error)) << error;
    const DeferredCapsScope caps(true);
    const LegacyCapsScope legacy(true);
    ScopedLightColorSpace gamma(0);
    const ManagerScope settings(ManagerContext::kRenderSettings, &m_Settings);
    UseLegacyDeferredLighting();
    ReflectionProbeManager* manager = GetReflectionProbeManagerPtr();
    ASSERT_NE(nullptr, manager);
    Camera& camera = AddLitScene();
    Cubemap& red = MakeColourCube({200, 40, 40, 255});
    ReflectionProbeRecord record;
    record.mode = ReflectionProbeRecord::kModeCustom;
    record.customTexture = red.GetInstanceID();
    record.boxSize = Vector3f(200.0f, 200.0f, 200.0f);
    manager->AddProbe(record);
    manager->Update();
    for (int event : {5, int(kCameraEventBeforeReflections), int(kCameraEventAfterReflections)})
    {
        auto* buffer = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "probes");
        CommandBufferRecorder(*buffer).PluginCallback(&ReadProbeState, event);
        ASSERT_TRUE(camera.GetCommandBuffers().Add(event, *buffer));
        buffer->Release();
    }
    m_Settings.RebuildAmbientProbe();
    const SphericalHarmonicsL2 ambient = m_Settings.GetAmbientProbeForRendering();
    ASSERT_GT(ambient.GetCoefficient(0, 0), 0.0f) << "the flat ambient gives a probe";
    const auto expectAmbient = [&ambient](const ProbeStateSeen& seen)
    {
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_FLOAT_EQ(ambient.GetCoefficient(c, 0) - ambient.GetCoefficient(c, 6), seen.ambient[c].w) << c;
            EXPECT_FLOAT_EQ(ambient.GetCoefficient(c, 3), seen.ambient[c].x) << c;
        }
        EXPECT_EQ(Vector4f(ambient.GetCoefficient(0, 8), ambient.GetCoefficient(1, 8), ambient.GetCoefficient(2, 8), 1),
                  seen.ambient[6]);
    };
    for (const bool reflectionsPass : {false, true})
        for (int path : {3, 2})
        {
            SCOPED_TRACE(std::string(reflectionsPass ? "reflections pass" : "no reflections pass") + ", path " +
                         std::to_string(path));
            m_Graphics.GetBuiltinShaderSettings(kBuiltinDeferredReflections) = {
                reflectionsPass ? 1 : 0, PPtr<ShaderReference>(m_Reflections->GetInstanceID())};
            ProbeStates().clear();
            Render(device, camera, path);
            ASSERT_EQ(1u, ProbeStates().count(5));
            // The legacy loop has no reflections pass: its objects always carry their own cube.
            const TextureID cube =
                reflectionsPass && path == 3 ? GetBuiltinTextures().GetBlackCubeTextureID() : red.GetTextureID();
            EXPECT_EQ(cube, ProbeStates()[5].cube);
            // The legacy normals pass writes no lighting, so it carries no ambient.
            if (path == 3)
                expectAmbient(ProbeStates()[5]);
            ASSERT_EQ(reflectionsPass && path == 3 ? 1u : 0u, ProbeStates().count(kCameraEventAfterReflections));
            if (reflectionsPass && path == 3)
                expectAmbient(ProbeStates()[kCameraEventAfterReflections]);
        }
    manager->RemoveProbe(record);
    manager->Update();
}

// A diffuse surface has no specular colour, so the reflections composed into the light target (G-buffer target 3, or
// the camera's own in high dynamic range) leave the deferred image equal to the forward one, and the reflections'
// events come between the G-buffer's and the lights'.
TEST_P(DeferredShadingPixelTest, ReflectionsComposeByTheSurfacesSpecularColourBetweenTheirEvents)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!DeferredUsable())
        GTEST_SKIP() << "the G-buffer needs ES 3, four colour targets and depth textures";
    const DeferredCapsScope caps(true);
    ScopedLightColorSpace gamma(0);
    const ManagerScope settings(ManagerContext::kRenderSettings, &m_Settings);
    ReflectionProbeManager* manager = GetReflectionProbeManagerPtr();
    ASSERT_NE(nullptr, manager);
    m_Graphics.GetBuiltinShaderSettings(kBuiltinDeferredReflections) = {
        1, PPtr<ShaderReference>(m_Reflections->GetInstanceID())};
    Camera& camera = AddLitScene();
    for (int event : {4, 5, 21, 22, 6, 7, 8, 9})
    {
        auto* buffer = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "log");
        CommandBufferRecorder(*buffer).PluginCallback(&LogDeferredEvent, event);
        ASSERT_TRUE(camera.GetCommandBuffers().Add(event, *buffer));
        buffer->Release();
    }
    ReflectionProbeRecord record;
    record.mode = ReflectionProbeRecord::kModeCustom;
    record.customTexture = MakeColourCube({255, 255, 255, 255}).GetInstanceID();
    record.boxSize = Vector3f(40.0f, 40.0f, 40.0f);
    manager->AddProbe(record);
    manager->Update();
    for (const bool hdr : {false, true})
    {
        SCOPED_TRACE(hdr ? "high dynamic range" : "low dynamic range");
        camera.SetHDR(hdr);
        camera.SetRenderingPath(3);
        if (hdr && !camera.CalculateUsingHDR())
            continue;
        const std::vector<uint32_t> forward = Render(device, camera, 1);
        EventLog().clear();
        const std::vector<uint32_t> deferred = Render(device, camera, 3);
        EXPECT_EQ((std::vector<int>{4, 5, 21, 22, 6, 7, 8, 9}), EventLog());
        ExpectSameImage(forward, deferred);
    }
    manager->RemoveProbe(record);
    manager->Update();
}

// A script destroys a shader at one of the loop's events: a G-buffer object's at event 4, before its draws, or a
// forward object's at a later event, before the forward loop draws it. Its objects are then not drawn (the image is
// the one without them) and nothing reads the freed shader (ASan runs this too). A G-buffer object whose shader goes
// at event 5 was drawn already; the passes after it must still not read the shader.
TEST_P(DeferredShadingPixelTest, AShaderDestroyedAtALoopEventIsNotDrawnAfterwards)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!DeferredUsable())
        GTEST_SKIP() << "the G-buffer needs ES 3, four colour targets and depth textures";
    const DeferredCapsScope caps(true);
    ScopedLightColorSpace gamma(0);
    const ManagerScope settings(ManagerContext::kRenderSettings, &m_Settings);
    m_Graphics.GetBuiltinShaderSettings(kBuiltinDeferredReflections) = {
        1, PPtr<ShaderReference>(m_Reflections->GetInstanceID())};
    Camera& camera = AddLitScene();
    struct Case
    {
        const char* file; // a copy of it draws the extra box
        int event;
        bool drawnBefore;
    };
    const Case cases[] = {
        {"Diffuse", kCameraEventBeforeGBuffer, false},   {"Diffuse", kCameraEventAfterGBuffer, true},
        {"Unlit", kCameraEventAfterGBuffer, false},      {"Unlit", kCameraEventBeforeLighting, false},
        {"Unlit", kCameraEventBeforeReflections, false}, {"Unlit", kCameraEventAfterReflections, false},
        {"Unlit", kCameraEventAfterLighting, false},     {"Unlit", kCameraEventBeforeFinalPass, false},
        {"Unlit", kCameraEventAfterFinalPass, false}};
    const std::vector<uint32_t> without = Render(device, camera, 3);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + " at event " + std::to_string(c.event));
        DeferredCapsScope read(true);
        std::string error;
        Shader* copy = LoadAuthoredShader(c.file, error);
        ASSERT_NE(nullptr, copy) << error;
        Material& material = MakeMaterial(copy, {1.0f, 0.0f, 1.0f, 1.0f});
        MeshRenderer& box = AddBox(Vector3f(0.0f, 1.0f, -1.5f), Vector3f(0.6f, 0.6f, 0.6f), material);
        EXPECT_NE(without, Render(device, camera, 3)) << "the box is drawn while its shader lives";
        auto* buffer = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "kill");
        CommandBufferRecorder(*buffer).PluginCallback(&DestroyShaderAt, c.event);
        ASSERT_TRUE(camera.GetCommandBuffers().Add(c.event, *buffer));
        DoomedShader() = copy;
        EventLog().clear();
        const std::vector<uint32_t> after = Render(device, camera, 3);
        EXPECT_EQ(nullptr, DoomedShader()) << "the event ran";
        EXPECT_EQ((std::vector<int>{c.event}), EventLog());
        if (!c.drawnBefore)
            ExpectSameImage(without, after);
        camera.GetCommandBuffers().Remove(c.event, *buffer);
        buffer->Release();
        box.SetEnabled(false);
    }
}

// When either deferred loop's lights reach the sun and draw its map, the map is resolved on screen by the collector
// (between the light's events 2 and 3, once), on a tier with screen-space cascades or without, and the sun's pass
// samples that mask: the image equals the forward one (whose receivers sample the same mask, or the map itself).
TEST_P(DeferredShadingPixelTest, TheSunsMapResolvedOnScreenShadesAsTheForwardImage)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!DeferredUsable())
        GTEST_SKIP() << "the G-buffer needs ES 3, four colour targets and depth textures";
    const DeferredCapsScope caps(true);
    const LegacyCapsScope legacy(true);
    const ShadowMapCapsScope shadowMaps;
    BuildSettings build(kMemTest);
    const ManagerScope builds(ManagerContext::kBuildSettings, &build);
    ScopedLightColorSpace gamma(0);
    const ManagerScope settings(ManagerContext::kRenderSettings, &m_Settings);
    UseLegacyDeferredLighting();
    m_Quality.GetCurrent().shadows = 1;
    m_Quality.GetCurrent().shadowProjection = 1;
    Camera& camera = AddLitScene();
    // A deferred caster: the forward loop draws nothing, so only the lights can have resolved the mask.
    Material& caster = MakeMaterial(m_Diffuse, {1, 1, 1, 1});
    AddBox(Vector3f(0.5f, 2.0f, -1.5f), Vector3f(0.5f, 0.5f, 0.5f), caster, 0, 1);
    const std::vector<uint32_t> unshadowed = Render(device, camera, 3);
    m_Sun->SetShadows(1);
    for (int event : {2, 3})
    {
        auto* buffer = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "mask");
        CommandBufferRecorder(*buffer).PluginCallback(&LogLightEvent, event);
        ASSERT_TRUE(m_Sun->GetLightData().m_CommandBuffers.Add(event, *buffer));
        buffer->Release();
    }
    // Whether or not the tier resolves cascades on screen, the map the light draws itself becomes its mask.
    for (const bool cascades : {true, false})
    {
        SCOPED_TRACE(cascades ? "cascaded tier" : "tier without cascades");
        for (int tier = 0; tier < GraphicsSettings::kTierCount; ++tier)
            m_Graphics.GetTierSettings(tier).useCascadedShadowMaps = cascades;
        const std::vector<uint32_t> forward = Render(device, camera, 1);
        for (int path : {3, 2})
        {
            SCOPED_TRACE("path " + std::to_string(path));
            EventLog().clear();
            const std::vector<uint32_t> deferred = Render(device, camera, path);
            EXPECT_EQ((std::vector<int>{-2, -3}), EventLog()) << "the collector ran once, between the light's events";
            EXPECT_EQ(0u, GetRenderTexturePool().GetInUseCount()) << "the mask went back after its light";
            ExpectSameImage(forward, deferred, path == 2 ? 4 : 2);
            int shaded = 0;
            for (size_t i = 0; i < deferred.size(); ++i)
                shaded += int((deferred[i] & 0xFFu) + 20u < (unshadowed[i] & 0xFFu));
            EXPECT_GT(shaded, 0) << "the caster's shadow darkens part of the ground";
        }
    }
}

// A stereo camera culled once for both eyes through either deferred loop: each eye hands the camera's viewport to the
// VR device as the objects start; the sun's map is drawn once, while the camera holds the cull's matrices, and kept
// for the second eye; on either tier each eye collects its own mask from its depth, which its lights sample, and the
// map stays for the other eye. The image equals the mono one and the pool is empty after the frame.
TEST_P(DeferredShadingPixelTest, AStereoCameraDrawsTheSunsMapOnceWithTheCullsMatricesForBothEyes)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!DeferredUsable())
        GTEST_SKIP() << "the G-buffer needs ES 3, four colour targets and depth textures";
    const DeferredCapsScope caps(true);
    const LegacyCapsScope legacy(true);
    const ShadowMapCapsScope shadowMaps;
    BuildSettings build(kMemTest);
    const ManagerScope builds(ManagerContext::kBuildSettings, &build);
    ScopedLightColorSpace gamma(0);
    const ManagerScope settings(ManagerContext::kRenderSettings, &m_Settings);
    UseLegacyDeferredLighting();
    m_Quality.GetCurrent().shadows = 1;
    m_Quality.GetCurrent().shadowProjection = 1;
    Camera& camera = AddLitScene();
    Material& caster = MakeMaterial(m_Diffuse, {1, 1, 1, 1});
    AddBox(Vector3f(0.5f, 2.0f, -1.5f), Vector3f(0.5f, 0.5f, 0.5f), caster, 0, 1);
    const std::vector<uint32_t> unshadowed = Render(device, camera, 3);
    m_Sun->SetShadows(1);
    for (int event : {0, 2})
    {
        auto* buffer = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "stereo");
        CommandBufferRecorder(*buffer).PluginCallback(event == 0 ? &RecordStereoMapProjection : &LogLightEvent, event);
        ASSERT_TRUE(m_Sun->GetLightData().m_CommandBuffers.Add(event, *buffer));
        buffer->Release();
    }

    camera.SetAspect(1.0f);
    DeferredSameEyesDevice vr;
    vr.view = camera.GetWorldToCameraMatrix();
    vr.eyeProjection = camera.GetProjectionMatrix();
    camera.SetFov(80.0f);
    vr.cullProjection = camera.GetProjectionMatrix();
    camera.SetFov(60.0f);
    ASSERT_FALSE(SameDeferredMatrix(vr.eyeProjection, vr.cullProjection));
    StereoMapCamera() = &camera;
    struct DeviceRestore
    {
        IVRDevice* previous = GetIVRDevice();
        ~DeviceRestore()
        {
            SetIVRDevice(previous);
            StereoMapCamera() = nullptr;
        }
    } restore;

    for (bool screenSpace : {false, true})
        for (int path : {3, 2})
        {
            SCOPED_TRACE(std::string(screenSpace ? "screen-space" : "map") + ", path " + std::to_string(path));
            for (int tier = 0; tier < GraphicsSettings::kTierCount; ++tier)
                m_Graphics.GetTierSettings(tier).useCascadedShadowMaps = screenSpace;
            SetIVRDevice(nullptr);
            const std::vector<uint32_t> mono = Render(device, camera, path);

            SetIVRDevice(&vr);
            vr.viewports.clear();
            StereoMapProjections().clear();
            EventLog().clear();
            CameraRenderStereo(camera, kCameraRenderSetViewport, 0, &CameraRenderEye, nullptr);
            ASSERT_EQ(2u, vr.viewports.size()) << "each eye hands over the viewport";
            for (const Rectf& rect : vr.viewports)
                EXPECT_EQ(camera.GetNormalizedViewportRect(), rect);
            ASSERT_EQ(1u, StereoMapProjections().size()) << "one map for both eyes";
            EXPECT_TRUE(SameDeferredMatrix(vr.cullProjection, StereoMapProjections()[0]))
                << "drawn with the cull's projection";
            EXPECT_TRUE(SameDeferredMatrix(vr.eyeProjection, camera.GetProjectionMatrix()))
                << "the camera's own is back";
            const size_t masks = size_t(std::count(EventLog().begin(), EventLog().end(), -2));
            EXPECT_EQ(2u, masks) << "a mask per eye, on either tier";
            EXPECT_EQ(0u, GetRenderTexturePool().GetInUseCount()) << "the map and the masks went back";
            std::vector<uint32_t> stereo;
            for (int y = 2; y < 64; y += 5)
                for (int x = 2; x < 64; x += 5)
                    stereo.push_back(device.ReadPixel(x, y));
            ExpectSameImage(mono, stereo);
            int shaded = 0;
            for (size_t i = 0; i < stereo.size(); ++i)
                shaded += int((stereo[i] & 0xFFu) + 20u < (unshadowed[i] & 0xFFu));
            EXPECT_GT(shaded, 0) << "the cube's shadow darkens part of the ground";

            // A device removed while the first eye draws the map ends the render with nothing left in use.
            SetIVRDevice(&vr);
            RemoveDeviceAtStereoMap() = true;
            CameraRenderStereo(camera, kCameraRenderSetViewport, 0, &CameraRenderEye, nullptr);
            EXPECT_EQ(nullptr, GetIVRDevice()) << "the map's event ran";
            EXPECT_EQ(0u, GetRenderTexturePool().GetInUseCount());
            EXPECT_TRUE(SameDeferredMatrix(vr.eyeProjection, camera.GetProjectionMatrix()));
        }
}

// The legacy light buffer: the lit scene drawn through the base pass, the light buffer and the final pass equals the
// forward image, with the sun alone (in both ranges) and with a point light around the camera; its events are the
// G-buffer's, the lights' and the final pass's.
TEST_P(DeferredShadingPixelTest, TheLitSceneDrawnThroughTheLightBufferEqualsTheForwardImage)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!DeferredUsable())
        GTEST_SKIP() << "the lights need depth textures";
    const LegacyCapsScope caps(true);
    ScopedLightColorSpace gamma(0);
    const ManagerScope settings(ManagerContext::kRenderSettings, &m_Settings);
    UseLegacyDeferredLighting();
    Camera& camera = AddLitScene();
    camera.SetRenderingPath(2);
    ASSERT_EQ(2, camera.CalculateRenderingPath());
    for (int event : {4, 5, 6, 7, 8, 9})
    {
        auto* buffer = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "log");
        CommandBufferRecorder(*buffer).PluginCallback(event == 8 ? &ReadLightBufferSlot : &LogDeferredEvent, event);
        ASSERT_TRUE(camera.GetCommandBuffers().Add(event, *buffer));
        buffer->Release();
    }
    SeenLightBuffer().camera = &camera;
    for (const bool hdr : {false, true})
    {
        SCOPED_TRACE(hdr ? "sun, high dynamic range" : "sun");
        camera.SetHDR(hdr);
        camera.SetRenderingPath(2);
        if (hdr && !camera.CalculateUsingHDR())
            continue;
        const std::vector<uint32_t> forward = Render(device, camera, 1);
        EventLog().clear();
        const std::vector<uint32_t> legacy = Render(device, camera, 2);
        EXPECT_EQ((std::vector<int>{4, 5, 6, 7, 8, 9}), EventLog());
        EXPECT_EQ("Light Buffer", SeenLightBuffer().name);
        ExpectSameImage(forward, legacy);
    }
    camera.SetHDR(false);
    {
        SCOPED_TRACE("sun and a point light around the camera");
        Light& lamp =
            AddLight(kLightPoint, Vector3f(0.5f, 3.0f, -2.5f), Quaternionf::identity(), {0.6f, 0.3f, 0.2f, 1});
        lamp.SetRange(80.0f);
        const std::vector<uint32_t> forward = Render(device, camera, 1);
        const std::vector<uint32_t> legacy = Render(device, camera, 2);
        // The low range's 8-bit buffer holds exp2(−light): one step at a buffer value v is 1 / (255 v ln 2) of light,
        // so where two lights add up the decoded light is a few steps coarser than the forward sum.
        ExpectSameImage(forward, legacy, 4);
    }
    SeenLightBuffer() = LightBufferSeen();
}

// Without lights a 16 × 16 "Fake Light Buffer" of no light stands in, so the objects show their ambient alone; an
// object whose shader has no legacy-deferred passes is drawn forward, by neither pass.
TEST_P(DeferredShadingPixelTest, WithoutLightsAFakeLightBufferStandsInAndUnlitObjectsAreDrawnForward)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!DeferredUsable())
        GTEST_SKIP() << "the lights need depth textures";
    const LegacyCapsScope caps(true);
    ScopedLightColorSpace gamma(0);
    const ManagerScope settings(ManagerContext::kRenderSettings, &m_Settings);
    UseLegacyDeferredLighting();
    Camera& camera = AddLitScene();
    m_Sun->SetEnabled(false);
    Material& unlit = MakeMaterial(m_Unlit, {1.0f, 0.0f, 0.0f, 1.0f});
    AddBox(Vector3f(-1.5f, 0.5f, -1.0f), Vector3f(0.3f, 0.3f, 0.3f), unlit);
    auto* buffer = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "seen");
    CommandBufferRecorder(*buffer).PluginCallback(&ReadLightBufferSlot, 8);
    ASSERT_TRUE(camera.GetCommandBuffers().Add(8, *buffer));
    buffer->Release();
    SeenLightBuffer().camera = &camera;
    const std::vector<uint32_t> forward = Render(device, camera, 1);
    const std::vector<uint32_t> legacy = Render(device, camera, 2);
    EXPECT_EQ("Fake Light Buffer", SeenLightBuffer().name);
    EXPECT_EQ(16, SeenLightBuffer().width);
    EXPECT_EQ(16, SeenLightBuffer().height);
    ExpectSameImage(forward, legacy);
    SeenLightBuffer() = LightBufferSeen();
}
} // namespace
