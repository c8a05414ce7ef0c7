#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Runtime/Camera/BillboardCameraParams.h"
#include "Runtime/Camera/CameraCulling.h"
#include "Runtime/Camera/CameraDepthTextures.h"
#include "Runtime/Camera/CameraPixelTestSupport.h"
#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Camera/CameraStereoRender.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Camera/RenderLoops/DepthPass.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ShadowMapJobHeader.h"
#include "Runtime/Camera/ShadowMapRendering.h"
#include "Runtime/Camera/ShadowMapSetup.h"
#include "Runtime/Camera/ShadowSupport.h"
#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Interfaces/IVRDevice.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Log/LogMessageStore.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Blit.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/CommandBuffer/CommandBufferRecorder.h"
#include "Runtime/Graphics/CommandBuffer/RenderingCommandBuffer.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Testing/LogCapture.h"

namespace
{
std::vector<std::pair<int, int>>& EventLog()
{
    static std::vector<std::pair<int, int>> s_Log;
    return s_Log;
}
// Logs the event with the passes applied so far.
void LogLightEvent(int eventID)
{
    EventLog().emplace_back(eventID, GetGfxDevice().GetFrameStats().draws.setPassCalls);
}

// A diffuse ground receiving the cube's shadow under a coloured sun, flat ambient, seen from above at an angle; the
// expected colours lit and shaded, and the ground's points inside and outside the shadow square x, z in ±0.5.
struct ShadowedGround
{
    static constexpr float kInside[5][2] = {{0, 0}, {-0.25f, -0.25f}, {0.25f, -0.25f}, {-0.25f, 0.25f}, {0.25f, 0.25f}};
    static constexpr float kOutside[5][2] = {{1.5f, 0}, {-1.5f, 0}, {1.5f, -1.0f}, {-1.5f, 0.5f}, {0, -1.5f}};
    Material* material = nullptr;
    Light* sun = nullptr;
    Camera* camera = nullptr;
    Vector3f shaded;
    Vector3f lit;
};

// A unit cube one unit above a ground plane that casts no shadow, a sun straight down, a camera looking at them,
// drawn with the unlit shader's caster pass.
class ShadowMapPixelTest : public CameraTestBase
{
protected:
    void SetUp() override
    {
        CameraTestBase::SetUp();
        Light::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        CreateLightManager();
        // Camera renders run the real cull and loops.
        InstallCameraRender();
        m_Screen.SetScreenSize(64, 64);
        m_Quality.Reset();
        m_Quality.GetCurrent().shadows = 2;
        m_Quality.GetCurrent().shadowProjection = 1;
        m_Quality.GetCurrent().shadowDistance = 20.0f;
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

    // What Start made goes while the test's device still exists: declared after it, on every way out of a test.
    class FinishScope
    {
    public:
        explicit FinishScope(ShadowMapPixelTest& test) : m_Test(test) {}
        ~FinishScope() { m_Test.Finish(); }
        FinishScope(const FinishScope&) = delete;
        FinishScope& operator=(const FinishScope&) = delete;

    private:
        ShadowMapPixelTest& m_Test;
    };

    bool Start(GLESTestDevice& device)
    {
        if (!m_Scene.Start(device, {"BlitCopy", "BlitCopyDepth", "Diffuse", "Unlit"}))
            return false;
        m_Diffuse = m_Scene.Loaded("Diffuse");
        m_Unlit = m_Scene.Loaded("Unlit");
        return true;
    }
    void Finish()
    {
        if (!m_Scene.Started())
            return;
        m_Scene.ReleaseSceneObjects();
        m_Scene.Finish();
    }

    // A box mesh of the given half sizes around its origin (outward faces), drawn unlit.
    MeshRenderer& AddBox(const Vector3f& centre, const Vector3f& half, int castShadows, Material* shared = nullptr)
    {
        // Without its buffers on the device the mesh's node draws nothing: the scene uploads them.
        Mesh* mesh = &m_Scene.MakeBoxMesh(half, true);
        Material* material = shared;
        if (material == nullptr)
        {
            material = Material::CreateMaterial(m_Unlit, 0);
            m_Scene.objects.insert(m_Scene.objects.begin(), material);
        }
        GameObject& gameObject = CreateGameObject("box", {"Transform", "MeshFilter", "MeshRenderer"});
        m_Scene.gameObjects.push_back(&gameObject);
        gameObject.QueryTransform()->SetPosition(centre);
        static_cast<MeshFilter*>(gameObject.QueryComponentByType(&TypeOf::MeshFilter))
            ->SetSharedMeshID(mesh->GetInstanceID());
        auto* renderer = static_cast<MeshRenderer*>(gameObject.QueryComponentByType(&TypeOf::MeshRenderer));
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(material->GetInstanceID(), 0);
        renderer->SetCastShadows(castShadows);
        return *renderer;
    }

    Light& AddSun()
    {
        GameObject& gameObject = CreateGameObject("sun", {"Transform", "Light"});
        m_Scene.gameObjects.push_back(&gameObject);
        Light& light = *static_cast<Light*>(gameObject.QueryComponentByType(&TypeOf::Light));
        light.SetType(kLightDirectional);
        light.SetShadows(1);
        Transform& transform = *gameObject.QueryTransform();
        transform.SetPosition(Vector3f(0, 10, 0));
        transform.SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.5707963f)); // forward (0, 0, 1) → (0, -1, 0)
        light.TransformChanged();
        return light;
    }

    // The depths of a depth texture as bytes (0 near, 255 far), row by row from the bottom, read through the depth
    // copy into a colour texture of its size.
    static std::vector<uint8_t> ReadDepths(RenderTexture& depth)
    {
        const int width = depth.GetWidth();
        const int height = depth.GetHeight();
        RenderTexture* colour = GetRenderTexturePool().GetTemporary(width, height, 0, kRTFormatARGB32, 0, 1, 0, 1);
        EXPECT_NE(nullptr, colour);
        if (colour == nullptr)
            return {};
        Graphics::BlitTexture(*gShaderPassContext, &depth, colour);
        RenderTexture::SetActive(colour);
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
        ImageReference image(width, height, width * 4, kTexFormatRGBA32, pixels.data());
        EXPECT_TRUE(static_cast<GfxDeviceGLES&>(GetGfxDevice()).ReadbackImage(image, 0, 0, width, height, 0, 0));
        RenderTexture::SetActive(nullptr);
        GetRenderTexturePool().ReleaseTemporary(colour);
        std::vector<uint8_t> depths(pixels.size());
        for (size_t i = 0; i < pixels.size(); ++i)
            depths[i] = static_cast<uint8_t>(pixels[i] & 0xFFu);
        return depths;
    }

    // The ground, the unit cube (its top face at height 2) and the sun over them, seen by a camera.
    Light& AddCubeScene()
    {
        AddBox(Vector3f(0, 0, 0), Vector3f(6, 0.05f, 6), 0);
        AddBox(Vector3f(0, 1.5f, 0), Vector3f(0.5f, 0.5f, 0.5f), 1);
        Light& sun = AddSun();
        Camera& camera = MakeCamera("view");
        camera.SetFov(60.0f);
        camera.SetNear(0.5f);
        camera.SetFar(50.0f);
        TransformOf(camera).SetPosition(Vector3f(0, 6, -6));
        TransformOf(camera).SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.7853982f));
        m_View = &camera;
        return sun;
    }

    // Logs the light's two shadow-map events.
    static void LogEventsOf(Light& light)
    {
        for (int event : {0, 1})
        {
            auto* buffer = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "log");
            CommandBufferRecorder(*buffer).PluginCallback(&LogLightEvent, event);
            EXPECT_TRUE(light.GetLightData().m_CommandBuffers.Add(event, *buffer));
            buffer->Release();
        }
    }

    // The camera's cull, then the job of its one shadowed light (null where there is none).
    static ShadowMapJobHeader* CullAndPrepareShadowedLight(Camera& camera, CullResults& results)
    {
        CameraCull(camera, results, 0);
        EXPECT_NE(nullptr, results.activeLights);
        if (results.activeLights == nullptr)
            return nullptr;
        const ActiveLight* shadowed = nullptr;
        for (const ActiveLight& light : results.activeLights->lights)
            if (light.shadowSlot >= 0)
                shadowed = &light;
        EXPECT_NE(nullptr, shadowed) << "the sun's shadows are visible";
        if (shadowed == nullptr)
            return nullptr;
        static const AABB s_Bounds(Vector3f(0, 0, 0), Vector3f(1e4f, 1e4f, 1e4f));
        return PrepareShadowMapJob(results, *shadowed, &s_Bounds);
    }

    // The ground of AddCubeScene drawn diffuse and receiving shadows, under a coloured sun (quality shadow distance
    // 10); `settings` takes the flat ambient.
    ShadowedGround AddShadowedGround(RenderSettings& settings)
    {
        m_Quality.GetCurrent().shadowDistance = 10.0f;
        settings.Reset();
        settings.m_AmbientMode = kAmbientFlat;
        settings.m_AmbientSkyColor = ColorRGBAf(0.2f, 0.25f, 0.3f, 1.0f);
        settings.PushAmbientVectors();
        const Vector3f ambient(0.2f, 0.25f, 0.3f);
        const Vector3f albedo(0.9f, 0.8f, 0.7f);
        const Vector3f colour(0.5f, 0.45f, 0.35f);
        ShadowedGround scene;
        scene.material = Material::CreateMaterial(m_Diffuse, 0);
        m_Scene.objects.insert(m_Scene.objects.begin(), scene.material);
        scene.material->SetColor(FastPropertyName("_Color"), {albedo.x, albedo.y, albedo.z, 1.0f});
        AddBox(Vector3f(0, 0, 0), Vector3f(6, 0.05f, 6), 0, scene.material).SetReceiveShadows(true);
        AddBox(Vector3f(0, 1.5f, 0), Vector3f(0.5f, 0.5f, 0.5f), 1);
        scene.sun = &AddSun();
        scene.sun->SetColor(ColorRGBAf(colour.x, colour.y, colour.z, 1.0f));
        Camera& camera = MakeCamera("view");
        camera.SetFov(60.0f);
        camera.SetNear(0.5f);
        camera.SetFar(50.0f);
        camera.SetClearFlags(Camera::kClearSolidColor);
        camera.SetBackgroundColor({0, 0, 0, 1});
        TransformOf(camera).SetPosition(Vector3f(0, 6, -6));
        TransformOf(camera).SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.7853982f));
        scene.camera = &camera;
        scene.shaded = Vector3f(albedo.x * ambient.x, albedo.y * ambient.y, albedo.z * ambient.z);
        scene.lit = Vector3f(albedo.x * (ambient.x + colour.x), albedo.y * (ambient.y + colour.y),
                             albedo.z * (ambient.z + colour.z));
        return scene;
    }

    // Inside the shadow square the ground is shaded when `shadowed`, lit otherwise; outside it always lit. The points
    // keep at least two map texels from the square's edge, and the outside ones are away from where the cube hides
    // the ground from the camera.
    static void ExpectGround(GLESTestDevice& device, const ShadowedGround& scene, bool shadowed)
    {
        const auto expectAt = [&](float x, float z, const Vector3f& expected, const char* what)
        {
            const Vector4f clip = scene.camera->GetWorldToClipMatrix().MultiplyVector4(Vector4f(x, 0.05f, z, 1.0f));
            const int px = int(std::floor((clip.x / clip.w * 0.5f + 0.5f) * 64.0f));
            const int py = int(std::floor((clip.y / clip.w * 0.5f + 0.5f) * 64.0f));
            const uint32_t pixel = device.ReadPixel(px, py);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(std::min(expected[c], 1.0f) * 255.0f, float((pixel >> (8 * c)) & 0xFFu), 2.0f)
                    << what << " at " << x << ", " << z << " channel " << c;
        };
        for (const auto& p : ShadowedGround::kInside)
            expectAt(p[0], p[1], shadowed ? scene.shaded : scene.lit, "inside");
        for (const auto& p : ShadowedGround::kOutside)
            expectAt(p[0], p[1], scene.lit, "outside");
    }

    QualitySettings m_Quality{kMemTest};
    Object* m_PreviousQuality = nullptr;
    CameraPixelScene m_Scene;
    Shader* m_Unlit = nullptr;
    Shader* m_Diffuse = nullptr;
    Camera* m_View = nullptr;
};

// The copy reads a depth texture's stored depth, not a comparison against it.
class ShadowMapLevelPixelTest : public ShadowMapPixelTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(ShadowMapLevelPixelTest, ADepthTextureClearedToAKnownDepthIsCopiedAsThatDepth)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    for (const float known : {0.25f, 0.75f})
    {
        SCOPED_TRACE(known);
        RenderTexture* depth = GetRenderTexturePool().GetTemporary(8, 8, 1, kRTFormatDepth, 0, 1, 0, 1);
        ASSERT_NE(nullptr, depth);
        depth->SetFilterMode(0);
        ASSERT_TRUE(depth->IsCreated() || depth->Create());
        RenderTexture::SetActive(depth);
        const ColorRGBAf black(0, 0, 0, 0);
        GetGfxDevice().Clear(2, &black, known, 0);
        const std::vector<uint8_t> depths = ReadDepths(*depth);
        GetRenderTexturePool().ReleaseTemporary(depth);
        ASSERT_EQ(64u, depths.size());
        for (const uint8_t value : depths)
            ASSERT_NEAR(known * 255.0f, float(value), 1.5f);
    }
}

TEST_F(ShadowMapPixelTest, ASunsMapIsDrawnBetweenItsLightEventsWithTheCubeInsideIt)
{
    GLESTestDevice device(3, 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    Light& sun = AddCubeScene();
    auto* before = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "before");
    CommandBufferRecorder(*before).PluginCallback(&LogLightEvent, 0);
    auto* after = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "after");
    CommandBufferRecorder(*after).PluginCallback(&LogLightEvent, 1);
    ASSERT_TRUE(sun.GetLightData().m_CommandBuffers.Add(1, *after));
    ASSERT_TRUE(sun.GetLightData().m_CommandBuffers.Add(0, *before));
    before->Release();
    after->Release();

    CullResults results;
    ShadowMapJobHeader* header = CullAndPrepareShadowedLight(*m_View, results);
    ASSERT_NE(nullptr, header);
    const int castersBefore = GetGfxDevice().GetFrameStats().draws.shadowCasters;
    RenderTexture* map = RenderShadowMap(*header, *gShaderPassContext);
    ASSERT_NE(nullptr, map);
    ASSERT_EQ(1u, header->casters.size()) << "the ground casts nothing";
    const ShadowCascadeInfo& cascade = header->cascades[0];
    ASSERT_TRUE(cascade.valid);
    // The cube's one part was counted, and the cascade's bias holds the depth term of the projection the device
    // computed from the cascade's.
    EXPECT_EQ(1, GetGfxDevice().GetFrameStats().draws.shadowCasters - castersBefore);
    const Vector4f bias = GetGfxDevice().GetBuiltinVector(50);
    GetGfxDevice().SetProjectionMatrix(cascade.projection);
    const float m22 = GetGfxDevice().GetDeviceProjectionMatrix().Get(2, 2);
    EXPECT_NE(0.0f, header->shadowBias);
    EXPECT_FLOAT_EQ(-(header->shadowBias * m22), bias.x);
    EXPECT_EQ(1.0f, bias.y);
    EXPECT_FLOAT_EQ(header->shadowNormalBias * ShadowNormalBiasSoftScale(*header, GetGraphicsCaps()) *
                        std::max(cascade.texelSizeX, cascade.texelSizeY),
                    bias.z);
    // The light events ran in order around the casters' draws.
    ASSERT_EQ(2u, EventLog().size());
    EXPECT_EQ(0, EventLog()[0].first);
    EXPECT_EQ(1, EventLog()[1].first);
    EXPECT_GT(EventLog()[1].second, EventLog()[0].second);

    // Where the cube's top face lands in the map, and its window depth there.
    const int size = header->width;
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, depth = 0.0f;
    for (float x : {-0.5f, 0.5f})
        for (float z : {-0.5f, 0.5f})
        {
            const Vector4f clip = cascade.worldToClip.MultiplyVector4(Vector4f(x, 2.0f, z, 1.0f));
            const float px = (clip.x / clip.w * 0.5f + 0.5f) * float(size);
            const float py = (clip.y / clip.w * 0.5f + 0.5f) * float(size);
            minX = std::min(minX, px);
            maxX = std::max(maxX, px);
            minY = std::min(minY, py);
            maxY = std::max(maxY, py);
            depth = clip.z / clip.w * 0.5f + 0.5f;
        }
    // The map is the pooled depth texture of the computed size, and the cube's top lands inside it, nearer the
    // light than the far end.
    EXPECT_EQ(std::string("Shadowmap"), map->GetName());
    EXPECT_TRUE(map->IsDepthTexture());
    EXPECT_EQ(header->width, map->GetWidth());
    EXPECT_GT(minX, 1.0f);
    EXPECT_LT(maxX, float(size - 1));
    EXPECT_GT(minY, 1.0f);
    EXPECT_LT(maxY, float(size - 1));
    EXPECT_GT(depth, 0.0f);
    EXPECT_LT(depth, 1.0f);
    GetRenderTexturePool().ReleaseTemporary(map);
    ReleaseShadowMapJob(header);
}

// The map of the cube under the sun, read back: inside the square the cube's top face projects to (from the
// cascade's matrices) it holds that face's depth, outside it the clear value; a texel of slack at the edges.
TEST_P(ShadowMapLevelPixelTest, TheSunsMapHoldsTheCubesDepthInsideItsSquareAndTheClearValueOutside)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    AddCubeScene();
    CullResults results;
    ShadowMapJobHeader* header = CullAndPrepareShadowedLight(*m_View, results);
    ASSERT_NE(nullptr, header);
    RenderTexture* map = RenderShadowMap(*header, *gShaderPassContext);
    ASSERT_NE(nullptr, map);
    ASSERT_EQ(1, header->cascadeCount);
    const ShadowCascadeInfo& cascade = header->cascades[0];
    ASSERT_TRUE(cascade.valid);
    const int width = header->width;
    const int height = header->height;
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, minDepth = 1.0f, maxDepth = 0.0f;
    for (float x : {-0.5f, 0.5f})
        for (float z : {-0.5f, 0.5f})
        {
            const Vector4f clip = cascade.worldToClip.MultiplyVector4(Vector4f(x, 2.0f, z, 1.0f));
            minX = std::min(minX, (clip.x / clip.w * 0.5f + 0.5f) * float(width));
            maxX = std::max(maxX, (clip.x / clip.w * 0.5f + 0.5f) * float(width));
            minY = std::min(minY, (clip.y / clip.w * 0.5f + 0.5f) * float(height));
            maxY = std::max(maxY, (clip.y / clip.w * 0.5f + 0.5f) * float(height));
            minDepth = std::min(minDepth, clip.z / clip.w * 0.5f + 0.5f);
            maxDepth = std::max(maxDepth, clip.z / clip.w * 0.5f + 0.5f);
        }
    // The square lies inside the map and the face is nearer than the clear value by more than the readback's step.
    ASSERT_GT(minX, 2.0f);
    ASSERT_LT(maxX, float(width - 2));
    ASSERT_GT(minY, 2.0f);
    ASSERT_LT(maxY, float(height - 2));
    ASSERT_LT(maxDepth * 255.0f, 250.0f);
    ASSERT_GT(maxX - minX, 4.0f) << "the square spans several texels";

    const std::vector<uint8_t> depths = ReadDepths(*map);
    GetRenderTexturePool().ReleaseTemporary(map);
    ReleaseShadowMapJob(header);
    ASSERT_EQ(static_cast<size_t>(width) * static_cast<size_t>(height), depths.size());
    int inside = 0, outside = 0, wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float cx = float(x) + 0.5f;
            const float cy = float(y) + 0.5f;
            const float value = float(depths[static_cast<size_t>(y) * static_cast<size_t>(width) + x]);
            const bool in = cx > minX + 1.0f && cx < maxX - 1.0f && cy > minY + 1.0f && cy < maxY - 1.0f;
            const bool out = cx < minX - 1.0f || cx > maxX + 1.0f || cy < minY - 1.0f || cy > maxY + 1.0f;
            bool right = true;
            if (in)
            {
                ++inside;
                right = value >= minDepth * 255.0f - 1.5f && value <= maxDepth * 255.0f + 1.5f;
            }
            else if (out)
            {
                ++outside;
                right = value == 255.0f;
            }
            if (!right && ++wrong <= 5)
                ADD_FAILURE() << "texel (" << x << ", " << y << ") holds " << value << (in ? " inside" : " outside")
                              << "; the face's depth is " << minDepth * 255.0f << " to " << maxDepth * 255.0f;
        }
    EXPECT_EQ(0, wrong);
    EXPECT_GT(inside, 0);
    EXPECT_GT(outside, 0);
}

// The cube over the ground under the sun, through the camera's whole render with a diffuse ground: ground pixels
// well inside the square the cube shades are albedo × ambient, those well outside albedo × (ambient + colour), as
// the diffuse shader's header computes them; with the quality level's shadows off every ground pixel is lit, and so
// it is when the ground is transparent.
// Mesa advertises no native shadow maps, so the record says it has them (the shadow-map format too); without shadow
// samplers the map is not a comparison texture and receivers compare depths themselves. Put back when it goes.
class NativeShadowMapsScope
{
public:
    NativeShadowMapsScope()
        : m_Caps(GetGraphicsCaps()), m_Native(m_Caps.hasNativeShadowMap),
          m_Format(m_Caps.supportsRenderTextureFormat[kRTFormatShadowMap])
    {
        m_Caps.hasNativeShadowMap = m_Caps.supportsRenderTextureFormat[kRTFormatShadowMap] = true;
    }
    ~NativeShadowMapsScope()
    {
        m_Caps.hasNativeShadowMap = m_Native;
        m_Caps.supportsRenderTextureFormat[kRTFormatShadowMap] = m_Format;
    }
    NativeShadowMapsScope(const NativeShadowMapsScope&) = delete;
    NativeShadowMapsScope& operator=(const NativeShadowMapsScope&) = delete;

private:
    GraphicsCaps& m_Caps;
    bool m_Native;
    bool m_Format;
};

// Settings whose tiers draw forward with cascades, installed for one scope.
class CascadeTierScope
{
public:
    CascadeTierScope()
    {
        for (int tier = 0; tier < GraphicsSettings::kTierCount; ++tier)
        {
            m_Settings.GetTierSettings(tier).useCascadedShadowMaps = true;
            m_Settings.GetTierSettings(tier).renderingPath = 1;
        }
    }
    GraphicsSettings& Settings() { return m_Settings; }

private:
    GraphicsSettings m_Settings{kMemTest};
    ManagerScope m_Installed{ManagerContext::kGraphicsSettings, &m_Settings};
};

// Mesa advertises no native shadow maps, so the record says it has them; without shadow samplers the map is not a
// comparison texture and the ground compares depths itself.
TEST_P(ShadowMapLevelPixelTest, TheGroundUnderTheCubeIsShadedWhereTheCubeHidesTheSun)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    ASSERT_NE(nullptr, m_Diffuse);
    const NativeShadowMapsScope native;
    BuildSettings ownBuild(kMemTest);
    const ManagerScope build(ManagerContext::kBuildSettings, &ownBuild);
    ScopedLightColorSpace gamma(0);
    RenderSettings settings(kMemTest);
    const ShadowedGround scene = AddShadowedGround(settings);
    for (const bool shadows : {true, false})
    {
        SCOPED_TRACE(shadows ? "shadows" : "no shadows");
        m_Quality.GetCurrent().shadows = shadows ? 2 : 0;
        CameraStandaloneRender(*scene.camera, kCameraRenderSetViewport, nullptr, "");
        ExpectGround(device, scene, shadows);
    }
    // A transparent list collects no receivers: the same ground drawn in queue 3000 is lit under the cube too.
    scene.material->SetCustomRenderQueue(3000);
    m_Quality.GetCurrent().shadows = 2;
    CameraStandaloneRender(*scene.camera, kCameraRenderSetViewport, nullptr, "");
    ExpectGround(device, scene, false);
}

// With the tier's screen-space shadows the sun's map is resolved on screen by the settings' collector between the
// light's events 2 and 3, and the ground samples that mask: the same colours as sampling the map. Without a
// collector the message is reported once and the light casts nothing, frame after frame.
TEST_P(ShadowMapLevelPixelTest, TheGroundSamplesTheScreenSpaceMaskTheCollectorResolves)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    ASSERT_NE(nullptr, m_Diffuse);
    if (!GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatDepth])
        GTEST_SKIP() << "no depth render textures";
    std::string error;
    Shader* collector = LoadAuthoredShader("Internal-ScreenSpaceShadows", error);
    ASSERT_NE(nullptr, collector) << error;
    m_Scene.objects.insert(m_Scene.objects.begin(), collector);
    const NativeShadowMapsScope native;
    BuildSettings ownBuild(kMemTest);
    const ManagerScope build(ManagerContext::kBuildSettings, &ownBuild);
    CascadeTierScope tiers;
    GraphicsSettings& graphics = tiers.Settings();
    ScopedLightColorSpace gamma(0);
    RenderSettings settings(kMemTest);
    const ShadowedGround scene = AddShadowedGround(settings);
    for (int event : {2, 3})
    {
        auto* buffer = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "mask");
        CommandBufferRecorder(*buffer).PluginCallback(&LogLightEvent, event);
        ASSERT_TRUE(scene.sun->GetLightData().m_CommandBuffers.Add(event, *buffer));
        buffer->Release();
    }
    m_Quality.GetCurrent().shadows = 2;

    graphics.GetBuiltinShaderSettings(kBuiltinScreenSpaceShadows) = {1,
                                                                     PPtr<ShaderReference>(collector->GetInstanceID())};
    // The second frame is orthographic: its depth texture holds linear depth.
    for (int frame = 0; frame < 2; ++frame)
    {
        SCOPED_TRACE(frame);
        scene.camera->SetOrthographic(frame == 1);
        scene.camera->SetOrthographicSize(3.0f);
        EventLog().clear();
        CameraStandaloneRender(*scene.camera, kCameraRenderSetViewport, nullptr, "");
        ExpectGround(device, scene, true);
        ASSERT_EQ(2u, EventLog().size()) << "once per camera render";
        EXPECT_EQ(2, EventLog()[0].first);
        EXPECT_EQ(3, EventLog()[1].first);
        EXPECT_GT(EventLog()[1].second, EventLog()[0].second) << "the collector's pass between them";
    }

    scene.camera->SetOrthographic(false);

    // Soft shadows where the device's shader level allows them: the collector's 5 × 5 filter leaves pixels across the
    // square's edge part shaded; hard shadows leave each one or the other.
    scene.sun->SetShadows(2);
    CameraStandaloneRender(*scene.camera, kCameraRenderSetViewport, nullptr, "");
    // Across the square's edge x = 0.5: a filtered edge has pixels between the two colours, a hard one none.
    int between = 0;
    for (float x = 0.2f; x <= 0.8f; x += 0.02f)
    {
        const Vector4f clip = scene.camera->GetWorldToClipMatrix().MultiplyVector4(Vector4f(x, 0.05f, 0.0f, 1.0f));
        const int px = int(std::floor((clip.x / clip.w * 0.5f + 0.5f) * 64.0f));
        const int py = int(std::floor((clip.y / clip.w * 0.5f + 0.5f) * 64.0f));
        const float red = float(device.ReadPixel(px, py) & 0xFFu);
        if (red > scene.shaded.x * 255.0f + 5.0f && red < scene.lit.x * 255.0f - 5.0f)
            ++between;
    }
    if (GetGraphicsCaps().shaderCaps >= 30)
        EXPECT_GT(between, 0) << "the edge is filtered";
    else
        EXPECT_EQ(0, between) << "hard shadows below shader level 30";
    scene.sun->SetShadows(1);

    graphics.GetBuiltinShaderSettings(kBuiltinScreenSpaceShadows) = {0, PPtr<ShaderReference>()};
    ClearLogMessagesOnce();
    LogCapture log;
    for (int frame = 0; frame < 2; ++frame)
    {
        SCOPED_TRACE(frame);
        CameraStandaloneRender(*scene.camera, kCameraRenderSetViewport, nullptr, "");
        ExpectGround(device, scene, false);
    }
    EXPECT_EQ(1u, log.CountOf("Screenspace cascaded shadow map support is disabled in graphics settings"));
}

GameObject*& DoomedSun()
{
    static GameObject* s_Sun = nullptr;
    return s_Sun;
}

void DestroySunBeforeItsMask(int)
{
    if (GameObject* sun = std::exchange(DoomedSun(), nullptr))
        DestroyGameObjectHierarchy(*sun);
}

// A light's command buffer that destroys the light before its mask is collected: the mask is still collected from
// the light's data and the frame finishes; the next frame has no sun.
TEST_P(ShadowMapLevelPixelTest, ASunDestroyedByItsOwnMaskEventFinishesTheFrame)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    ASSERT_NE(nullptr, m_Diffuse);
    if (!GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatDepth])
        GTEST_SKIP() << "no depth render textures";
    std::string error;
    Shader* collector = LoadAuthoredShader("Internal-ScreenSpaceShadows", error);
    ASSERT_NE(nullptr, collector) << error;
    m_Scene.objects.insert(m_Scene.objects.begin(), collector);
    const NativeShadowMapsScope native;
    BuildSettings ownBuild(kMemTest);
    const ManagerScope build(ManagerContext::kBuildSettings, &ownBuild);
    CascadeTierScope tiers;
    GraphicsSettings& graphics = tiers.Settings();
    graphics.GetBuiltinShaderSettings(kBuiltinScreenSpaceShadows) = {1,
                                                                     PPtr<ShaderReference>(collector->GetInstanceID())};
    ScopedLightColorSpace gamma(0);
    RenderSettings settings(kMemTest);
    const ShadowedGround scene = AddShadowedGround(settings);
    m_Quality.GetCurrent().shadows = 2;
    auto* buffer = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "doom");
    CommandBufferRecorder(*buffer).PluginCallback(&DestroySunBeforeItsMask, 2);
    ASSERT_TRUE(scene.sun->GetLightData().m_CommandBuffers.Add(2, *buffer));
    buffer->Release();
    DoomedSun() = &scene.sun->GetGameObject();
    m_Scene.gameObjects.erase(std::find(m_Scene.gameObjects.begin(), m_Scene.gameObjects.end(), DoomedSun()));
    CameraStandaloneRender(*scene.camera, kCameraRenderSetViewport, nullptr, "");
    EXPECT_EQ(nullptr, DoomedSun()) << "the event ran";
    CameraStandaloneRender(*scene.camera, kCameraRenderSetViewport, nullptr, "");
    // No sun: the ground is ambient only, everywhere.
    ShadowedGround unlit = scene;
    unlit.lit = scene.shaded;
    ExpectGround(device, unlit, true);
}

// Both eyes with the camera's own view and projection over the 64 × 64 screen; the one cull for both eyes has a
// wider projection.
class SameEyesDevice final : public IVRDevice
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

    Matrix4x4f view;
    Matrix4x4f eyeProjection;
    Matrix4x4f cullProjection;
};

// Installs a VR device and the camera the map's event reads, and takes both away again.
class StereoDeviceScope
{
public:
    StereoDeviceScope(IVRDevice& device, Camera& camera) : m_Previous(GetIVRDevice())
    {
        SetIVRDevice(&device);
        StereoShadowCamera() = &camera;
    }
    ~StereoDeviceScope()
    {
        SetIVRDevice(m_Previous);
        StereoShadowCamera() = nullptr;
    }
    StereoDeviceScope(const StereoDeviceScope&) = delete;
    StereoDeviceScope& operator=(const StereoDeviceScope&) = delete;

    static Camera*& StereoShadowCamera()
    {
        static Camera* s_Camera = nullptr;
        return s_Camera;
    }

private:
    IVRDevice* m_Previous;
};

std::vector<Matrix4x4f>& MapDrawProjections()
{
    static std::vector<Matrix4x4f> s_Projections;
    return s_Projections;
}

bool& RemoveDeviceAtMapDraw()
{
    static bool s_Remove = false;
    return s_Remove;
}

void RecordMapDrawProjection(int)
{
    MapDrawProjections().push_back(StereoDeviceScope::StereoShadowCamera()->GetProjectionMatrix());
    if (std::exchange(RemoveDeviceAtMapDraw(), false))
        SetIVRDevice(nullptr);
}

bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m_Data[i] - b.m_Data[i]) > 1e-5f)
            return false;
    return true;
}

// A stereo camera culled once for both eyes: the sun's map is drawn once, while the camera holds the cull's
// matrices, and serves both eyes; with the tier's screen-space shadows each eye collects its own mask, and both
// go back to the pool with the render. The camera has its own matrices back and the last eye shows the shadow.
// A device removed while the first eye draws the map ends the render with nothing left in use.
TEST_P(ShadowMapLevelPixelTest, AStereoCameraDrawsTheMapWithTheCullsMatricesAndEachEyeCollectsItsMask)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    ASSERT_NE(nullptr, m_Diffuse);
    if (!GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatDepth])
        GTEST_SKIP() << "no depth render textures";
    std::string error;
    Shader* collector = LoadAuthoredShader("Internal-ScreenSpaceShadows", error);
    ASSERT_NE(nullptr, collector) << error;
    m_Scene.objects.insert(m_Scene.objects.begin(), collector);
    const NativeShadowMapsScope native;
    BuildSettings ownBuild(kMemTest);
    const ManagerScope build(ManagerContext::kBuildSettings, &ownBuild);
    GraphicsSettings graphics(kMemTest);
    const ManagerScope graphicsScope(ManagerContext::kGraphicsSettings, &graphics);
    graphics.GetBuiltinShaderSettings(kBuiltinScreenSpaceShadows) = {1,
                                                                     PPtr<ShaderReference>(collector->GetInstanceID())};
    ScopedLightColorSpace gamma(0);
    RenderSettings settings(kMemTest);
    const ShadowedGround scene = AddShadowedGround(settings);
    m_Quality.GetCurrent().shadows = 2;
    for (int event : {0, 2})
    {
        auto* buffer = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "stereo");
        CommandBufferRecorder(*buffer).PluginCallback(event == 0 ? &RecordMapDrawProjection : &LogLightEvent, event);
        ASSERT_TRUE(scene.sun->GetLightData().m_CommandBuffers.Add(event, *buffer));
        buffer->Release();
    }

    Camera& camera = *scene.camera;
    camera.SetAspect(1.0f);
    SameEyesDevice vr;
    vr.view = camera.GetWorldToCameraMatrix();
    vr.eyeProjection = camera.GetProjectionMatrix();
    camera.SetFov(80.0f);
    vr.cullProjection = camera.GetProjectionMatrix();
    camera.SetFov(60.0f);
    ASSERT_FALSE(SameMatrix(vr.eyeProjection, vr.cullProjection));
    const StereoDeviceScope stereo(vr, camera);
    RenderTexturePool& pool = GetRenderTexturePool();

    // Sampling the map, then sampling a mask per eye.
    for (bool screenSpace : {false, true})
    {
        SCOPED_TRACE(screenSpace ? "screen-space" : "map");
        for (int tier = 0; tier < GraphicsSettings::kTierCount; ++tier)
        {
            graphics.GetTierSettings(tier).renderingPath = 1; // forward
            graphics.GetTierSettings(tier).useCascadedShadowMaps = screenSpace;
        }
        MapDrawProjections().clear();
        EventLog().clear();
        const size_t inUse = pool.GetInUseCount();
        CameraRenderStereo(camera, kCameraRenderSetViewport, 0, &CameraRenderEye, nullptr);
        ASSERT_EQ(1u, MapDrawProjections().size()) << "one map for both eyes";
        EXPECT_TRUE(SameMatrix(vr.cullProjection, MapDrawProjections()[0])) << "drawn with the cull's projection";
        EXPECT_TRUE(SameMatrix(vr.eyeProjection, camera.GetProjectionMatrix())) << "the camera's own is back";
        EXPECT_EQ(screenSpace ? 2u : 0u, EventLog().size()) << "a mask per eye";
        EXPECT_EQ(inUse, pool.GetInUseCount()) << "the masks and the map went back to the pool";
        ExpectGround(device, scene, true);

        SetIVRDevice(&vr);
        RemoveDeviceAtMapDraw() = true;
        CameraRenderStereo(camera, kCameraRenderSetViewport, 0, &CameraRenderEye, nullptr);
        EXPECT_EQ(nullptr, GetIVRDevice()) << "the map's event ran";
        EXPECT_EQ(inUse, pool.GetInUseCount()) << "the cached map went back when the device went";
        EXPECT_TRUE(SameMatrix(vr.eyeProjection, camera.GetProjectionMatrix()));
        SetIVRDevice(&vr);
    }
}

// A camera asking for its depth: the depth texture holds the window depth of a wall at a known distance (within
// the 8-bit step of the readback), computed from the camera's projection; a wall of queue 2501 is not drawn, one
// of queue 2500 is, and one whose shader has no caster pass is not. Soft particles follow the camera's projection.
TEST_P(ShadowMapLevelPixelTest, TheCameraDepthTextureHoldsTheAnalyticDepthOfAWall)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatDepth])
        GTEST_SKIP() << "no depth render textures";
    m_Quality.GetCurrent().shadows = 0;
    m_Quality.GetCurrent().softParticles = true;
    Material* opaque = Material::CreateMaterial(m_Unlit, 0);
    Material* beyond = Material::CreateMaterial(m_Unlit, 0);
    m_Scene.objects.insert(m_Scene.objects.begin(), opaque);
    m_Scene.objects.insert(m_Scene.objects.begin(), beyond);
    opaque->SetCustomRenderQueue(2500);
    beyond->SetCustomRenderQueue(2501);
    // Walls facing the camera: z = 2 in the lower left of the view, z = 1.5 in the lower right, and over the upper
    // half one whose shader has no caster pass.
    AddBox(Vector3f(-2.0f, -2.0f, 2.05f), Vector3f(2.0f, 2.0f, 0.05f), 0, opaque);
    AddBox(Vector3f(2.0f, -2.0f, 1.55f), Vector3f(2.0f, 2.0f, 0.05f), 0, beyond);
    std::string error;
    Shader* noCaster = LoadAuthoredShader("Internal-DepthNormals", error);
    ASSERT_NE(nullptr, noCaster) << error;
    m_Scene.objects.insert(m_Scene.objects.begin(), noCaster);
    ASSERT_EQ(nullptr, noCaster->GetShadowCasterPass(noCaster->GetActiveSubShaderIndex()).first);
    Material* uncast = Material::CreateMaterial(noCaster, 0);
    m_Scene.objects.insert(m_Scene.objects.begin(), uncast);
    AddBox(Vector3f(0, 2.0f, 2.05f), Vector3f(4.0f, 2.0f, 0.05f), 0, uncast);
    Camera& camera = MakeCamera("depth");
    camera.SetFov(90.0f);
    camera.SetNear(0.5f);
    camera.SetFar(50.0f);
    camera.SetDepthTextureMode(Camera::kDepthTextureDepth);
    GetRenderManager().SetCurrentCamera(&camera);

    const auto windowDepth = [&](float z)
    {
        const Vector4f clip = camera.GetProjectionMatrix().MultiplyVector4(Vector4f(0, 0, -z, 1));
        return clip.z / clip.w * 0.5f + 0.5f;
    };
    for (const bool orthographic : {false, true})
    {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        camera.SetOrthographic(orthographic);
        camera.SetOrthographicSize(4.0f);
        CullResults results;
        CameraCull(camera, results, 0);
        CameraDepthTextures textures;
        RenderCameraDepthTextures(camera, results, GetOrCreateSharedRendererScene(results), *gShaderPassContext,
                                  textures);
        EXPECT_EQ(!orthographic, gShaderPassContext->keywords.IsEnabled(kShaderKeywordSoftParticlesOn));
        ASSERT_NE(nullptr, textures.depth);
        EXPECT_EQ(std::string("Camera DepthTexture"), textures.depth->GetName());
        const int bound = gShaderPassContext->properties.FindTexture(FastPropertyName("_CameraDepthTexture"));
        ASSERT_GE(bound, 0);
        EXPECT_EQ(textures.depth->GetTextureID(), gShaderPassContext->properties.GetTextureValueAt(bound).textureID);
        const int width = textures.depth->GetWidth();
        const std::vector<uint8_t> depths = ReadDepths(*textures.depth);
        ASSERT_EQ(size_t(width) * size_t(textures.depth->GetHeight()), depths.size());
        const int row = textures.depth->GetHeight() / 4;
        const int top = textures.depth->GetHeight() * 3 / 4;
        EXPECT_NEAR(windowDepth(2.0f) * 255.0f, float(depths[size_t(row * width + width / 4)]), 1.5f) << "queue 2500";
        EXPECT_NEAR(255.0f, float(depths[size_t(row * width + width * 3 / 4)]), 1.0f) << "queue 2501 is not drawn";
        EXPECT_NEAR(255.0f, float(depths[size_t(top * width + width / 2)]), 1.0f) << "no caster pass, no depth";
        results.SyncFences();
    }
    GetRenderManager().SetCurrentCamera(nullptr);
}

// The list forms draw exactly the list's slots, at the list's distance keys, shadows-only ones too: of three walls
// (left, right shadows-only, top) a list of the left and right ones leaves depth there and none on the top; the
// replacement form over the same list with the caster-less depth-normals shader writes colour only where listed.
TEST_P(ShadowMapLevelPixelTest, TheListFormsDrawOnlyTheListedSlots)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatDepth])
        GTEST_SKIP() << "no depth render textures";
    m_Quality.GetCurrent().shadows = 0;
    AddBox(Vector3f(-2.0f, -2.0f, 2.05f), Vector3f(2.0f, 2.0f, 0.05f), 0);
    AddBox(Vector3f(2.0f, -2.0f, 1.55f), Vector3f(2.0f, 2.0f, 0.05f), 3); // shadows only
    AddBox(Vector3f(0, 2.0f, 2.05f), Vector3f(4.0f, 2.0f, 0.05f), 0);
    std::string error;
    Shader* depthNormals = LoadAuthoredShader("Internal-DepthNormals", error);
    ASSERT_NE(nullptr, depthNormals) << error;
    m_Scene.objects.insert(m_Scene.objects.begin(), depthNormals);
    Camera& camera = MakeCamera("list");
    camera.SetFov(90.0f);
    camera.SetNear(0.5f);
    camera.SetFar(50.0f);
    GetRenderManager().SetCurrentCamera(&camera);
    CullResults results;
    CameraCull(camera, results, 0);
    SharedRendererScene& scene = GetOrCreateSharedRendererScene(results);
    SyncFence(scene.fillFence);
    dynamic_array<RenderObjectData> list(kMemTempAlloc);
    for (int i = 0; i < scene.nodeQueue.GetNodeCount(); ++i)
    {
        const RenderNode& node = scene.nodeQueue.GetNode(i);
        if (node.worldAABB.m_Center.y > 0.0f)
            continue; // the top wall is not listed
        RenderObjectData object{};
        object.nodeIndex = static_cast<uint32_t>(i);
        object.materialIndex = 0;
        object.shader = node.materials[0].sharedData->shader;
        object.shaderID = object.shader->GetInstanceID();
        object.distanceKey = node.worldAABB.m_Center.z;
        list.push_back(object);
    }
    ASSERT_EQ(2u, list.size());
    const auto windowDepth = [&](float z)
    {
        const Vector4f clip = camera.GetProjectionMatrix().MultiplyVector4(Vector4f(0, 0, -z, 1));
        return clip.z / clip.w * 0.5f + 0.5f;
    };
    const int quarter = 16;
    const int top = 48;
    {
        SCOPED_TRACE("depth");
        RenderTexture* depth = GetRenderTexturePool().GetTemporary(64, 64, 2, kRTFormatDepth, 0, 1, 0, 1);
        ASSERT_NE(nullptr, depth);
        depth->SetFilterMode(0);
        RenderTexture::SetActive(depth, 0, -1, 0, 0);
        const ColorRGBAf white(1, 1, 1, 1);
        GetGfxDevice().Clear(7, &white, 1.0f, 0);
        CameraSetupRender(camera, *gShaderPassContext, GetCameraRenderMatrices(camera), 0);
        RenderDepthPassForList(dynamic_array<RenderObjectData>(kMemTempAlloc), scene, ReplacementShaderInfo(), false,
                               *gShaderPassContext);
        RenderDepthPassForList(list, scene, ReplacementShaderInfo(), false, *gShaderPassContext);
        const std::vector<uint8_t> depths = ReadDepths(*depth);
        GetRenderTexturePool().ReleaseTemporary(depth);
        ASSERT_EQ(64u * 64u, depths.size());
        EXPECT_NEAR(windowDepth(2.0f) * 255.0f, float(depths[quarter * 64 + quarter]), 1.5f) << "left";
        EXPECT_NEAR(windowDepth(1.5f) * 255.0f, float(depths[quarter * 64 + 48]), 1.5f) << "shadows only, listed";
        EXPECT_NEAR(255.0f, float(depths[top * 64 + 32]), 1.0f) << "not listed";
    }
    {
        SCOPED_TRACE("replacement");
        RenderTexture* colour = GetRenderTexturePool().GetTemporary(64, 64, 24, kRTFormatARGB32, 0, 1, 0, 1);
        ASSERT_NE(nullptr, colour);
        RenderTexture::SetActive(colour);
        const ColorRGBAf black(0, 0, 0, 0);
        GetGfxDevice().Clear(7, &black, 1.0f, 0);
        CameraSetupRender(camera, *gShaderPassContext, GetCameraRenderMatrices(camera), 0);
        RenderReplacementPassForList(list, scene, *depthNormals, "RenderType", *gShaderPassContext);
        std::vector<uint32_t> pixels(64 * 64);
        ImageReference image(64, 64, 64 * 4, kTexFormatRGBA32, pixels.data());
        ASSERT_TRUE(static_cast<GfxDeviceGLES&>(GetGfxDevice()).ReadbackImage(image, 0, 0, 64, 64, 0, 0));
        RenderTexture::SetActive(nullptr);
        GetRenderTexturePool().ReleaseTemporary(colour);
        // The walls face the camera: view normal (0, 0, 1) encodes to (128, 128) in red and green.
        for (const int x : {quarter, 48})
        {
            const uint32_t pixel = pixels[size_t(quarter * 64 + x)];
            EXPECT_NEAR(127.5f, float(pixel & 0xFFu), 1.5f) << x;
            EXPECT_NEAR(127.5f, float((pixel >> 8) & 0xFFu), 1.5f) << x;
        }
        EXPECT_EQ(0u, pixels[size_t(top * 64 + 32)]) << "not listed";
    }
    results.SyncFences();
    GetRenderManager().SetCurrentCamera(nullptr);
}

TEST_F(ShadowMapPixelTest, MotionVectorsWithoutDepthAddTheDepthBitWithAWarning)
{
    Camera& camera = MakeCamera("modes");
    for (const auto& [asked, stored, warned] :
         {std::tuple{4, 5, true}, std::tuple{6, 7, true}, std::tuple{2, 2, false}, std::tuple{5, 5, false}})
    {
        LogCapture log;
        camera.SetDepthTextureMode(asked);
        EXPECT_EQ(stored, camera.GetDepthTextureMode()) << asked;
        EXPECT_EQ(warned ? 1u : 0u,
                  log.CountOf("Motion vectors require depth texture. Adding this flag to depthTexureMode"))
            << asked;
    }
}

// The depth-and-normals texture through the replacement pass: a wall facing the camera gives the view normal
// (0, 0, 1) and its depth over the far plane; a shadows-only wall is drawn too (the replacement pass takes every
// node). With the graphics settings' depth-normals pass off nothing is rendered and the global keeps its texture.
TEST_P(ShadowMapLevelPixelTest, TheDepthNormalsTextureHoldsTheViewNormalAndDepthOfAWall)
{
    GLESTestDevice device(GetParam(), 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    if (!GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatDepth])
        GTEST_SKIP() << "no depth render textures";
    std::string error;
    Shader* depthNormals = LoadAuthoredShader("Internal-DepthNormals", error);
    ASSERT_NE(nullptr, depthNormals) << error;
    m_Scene.objects.insert(m_Scene.objects.begin(), depthNormals);
    GraphicsSettings graphics(kMemTest);
    struct GraphicsScope
    {
        Object* saved;
        ~GraphicsScope() { SetManagerByIndex(ManagerContext::kGraphicsSettings, saved); }
    } graphicsScope{GetManagerByIndex(ManagerContext::kGraphicsSettings)};
    SetManagerByIndex(ManagerContext::kGraphicsSettings, &graphics);
    m_Quality.GetCurrent().shadows = 0;
    AddBox(Vector3f(-2.0f, 0, 2.05f), Vector3f(2.0f, 4.0f, 0.05f), 0);
    AddBox(Vector3f(2.0f, 0, 4.05f), Vector3f(2.0f, 4.0f, 0.05f), 3); // shadows only
    Camera& camera = MakeCamera("normals");
    camera.SetFov(90.0f);
    camera.SetNear(0.5f);
    camera.SetFar(10.0f);
    camera.SetDepthTextureMode(Camera::kDepthTextureDepthNormals);
    GetRenderManager().SetCurrentCamera(&camera);
    const FastPropertyName global("_CameraDepthNormalsTexture");
    for (const int mode : {1, 0})
    {
        SCOPED_TRACE(mode);
        graphics.GetBuiltinShaderSettings(kBuiltinDepthNormals) = {
            mode, PPtr<ShaderReference>(depthNormals->GetInstanceID())};
        const int before = gShaderPassContext->properties.FindTexture(global);
        const int32_t boundBefore =
            before >= 0 ? gShaderPassContext->properties.GetTextureValueAt(before).textureID : -1;
        CullResults results;
        CameraCull(camera, results, 0);
        CameraDepthTextures textures;
        RenderCameraDepthTextures(camera, results, GetOrCreateSharedRendererScene(results), *gShaderPassContext,
                                  textures);
        EXPECT_EQ(nullptr, textures.depth) << "only depth and normals were asked for";
        if (mode == 0)
        {
            EXPECT_EQ(nullptr, textures.depthNormals);
            const int after = gShaderPassContext->properties.FindTexture(global);
            EXPECT_EQ(boundBefore, after >= 0 ? gShaderPassContext->properties.GetTextureValueAt(after).textureID : -1);
            results.SyncFences();
            continue;
        }
        ASSERT_NE(nullptr, textures.depthNormals);
        EXPECT_EQ(std::string("Camera DepthNormalsTexture"), textures.depthNormals->GetName());
        const int width = textures.depthNormals->GetWidth();
        const int height = textures.depthNormals->GetHeight();
        RenderTexture::SetActive(textures.depthNormals);
        std::vector<uint32_t> pixels(size_t(width) * size_t(height));
        ImageReference image(width, height, width * 4, kTexFormatRGBA32, pixels.data());
        ASSERT_TRUE(static_cast<GfxDeviceGLES&>(GetGfxDevice()).ReadbackImage(image, 0, 0, width, height, 0, 0));
        RenderTexture::SetActive(nullptr);
        const auto channel = [](uint32_t p, int c) { return float((p >> (8 * c)) & 0xFFu); };
        for (const auto& [x, z] : {std::pair{width / 4, 2.0f}, std::pair{width * 3 / 4, 4.0f}})
        {
            const uint32_t p = pixels[size_t((height / 2) * width + x)];
            EXPECT_NEAR(127.5f, channel(p, 0), 1.5f) << x;
            EXPECT_NEAR(127.5f, channel(p, 1), 1.5f) << x;
            const float depth = channel(p, 2) / 255.0f + channel(p, 3) / (255.0f * 255.0f);
            EXPECT_NEAR(z / 10.0f, depth, 2.0f / 255.0f) << x;
        }
        results.SyncFences();
    }
    GetRenderManager().SetCurrentCamera(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShadowMapLevelPixelTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return "Level" + std::to_string(info.param - 1); });

// Probes around one light's map: the light going while its set-up job runs, a light with no caster, and the
// cascade count changing from one frame to the next.
TEST_F(ShadowMapPixelTest, ALightDestroyedWhileItsSetUpJobRunsStillGetsItsMapDrawn)
{
    GLESTestDevice device(3, 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    AddCubeScene();
    CullResults results;
    ShadowMapJobHeader* header = CullAndPrepareShadowedLight(*m_View, results);
    ASSERT_NE(nullptr, header);
    GameObject* sun = m_Scene.gameObjects.back();
    m_Scene.gameObjects.pop_back();
    DestroyGameObjectHierarchy(*sun);
    RenderTexture* map = RenderShadowMap(*header, *gShaderPassContext);
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(1u, header->casters.size());
    const std::vector<uint8_t> depths = ReadDepths(*map);
    EXPECT_NE(depths.end(), std::find_if(depths.begin(), depths.end(), [](uint8_t d) { return d < 250; }))
        << "the cube is drawn";
    GetRenderTexturePool().ReleaseTemporary(map);
    ReleaseShadowMapJob(header);
}

// Without a caster there is nothing to draw: no map, and the camera's render draws the light unshadowed.
TEST_F(ShadowMapPixelTest, AShadowedLightWithoutCastersGetsNoMapAndTheCameraStillRenders)
{
    GLESTestDevice device(3, 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    LogEventsOf(AddCubeScene());
    // The cube (second object) casts nothing now.
    static_cast<MeshRenderer*>(m_Scene.gameObjects[1]->QueryComponentByType(&TypeOf::MeshRenderer))->SetCastShadows(0);
    {
        CullResults results;
        EXPECT_EQ(nullptr, CullAndPrepareShadowedLight(*m_View, results));
    }
    const int64_t freeBefore = GetRenderTexturePool().GetFreeCount();
    CameraStandaloneRender(*m_View, kCameraRenderSetViewport, nullptr, "");
    EXPECT_EQ(freeBefore, GetRenderTexturePool().GetFreeCount()) << "no map was taken from the pool";
    EXPECT_TRUE(EventLog().empty()) << "no map, no shadow-map events";
}

TEST_F(ShadowMapPixelTest, TheCascadeCountChangingBetweenFramesResizesTheMapAndDrawsEveryCascade)
{
    GLESTestDevice device(3, 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    // The camera's shadow stage draws maps only where receivers may sample them.
    const NativeShadowMapsScope native;
    BuildSettings ownBuild(kMemTest);
    const ManagerScope build(ManagerContext::kBuildSettings, &ownBuild);
    const CascadeTierScope tier;
    LogEventsOf(AddCubeScene());
    for (const int count : {1, 2, 1, 4})
    {
        SCOPED_TRACE(count);
        m_Quality.GetCurrent().shadowCascades = count;
        CullResults results;
        ShadowMapJobHeader* header = CullAndPrepareShadowedLight(*m_View, results);
        ASSERT_NE(nullptr, header);
        ASSERT_EQ(count, header->cascadeCount);
        RenderTexture* map = RenderShadowMap(*header, *gShaderPassContext);
        ASSERT_NE(nullptr, map);
        EXPECT_EQ(header->width, map->GetWidth());
        EXPECT_EQ(header->height, map->GetHeight());
        EXPECT_EQ(count == 2 ? header->width / 2 : header->width, header->height);
        for (int k = 0; k < count; ++k)
            EXPECT_TRUE(header->cascades[k].valid) << "cascade " << k;
        const std::vector<uint8_t> depths = ReadDepths(*map);
        EXPECT_NE(depths.end(), std::find_if(depths.begin(), depths.end(), [](uint8_t d) { return d < 250; }))
            << "the cube is drawn";
        GetRenderTexturePool().ReleaseTemporary(map);
        ReleaseShadowMapJob(header);
        // The camera's own render draws the map again, between the light's events.
        EventLog().clear();
        CameraStandaloneRender(*m_View, kCameraRenderSetViewport, nullptr, "");
        ASSERT_EQ(2u, EventLog().size());
        EXPECT_GT(EventLog()[1].second, EventLog()[0].second);
    }
}
// Casters enough for three device commands: the light's after-casters buffer runs once for the map, not once per
// command, and a texture it binds as "current target" is the map.
TEST_F(ShadowMapPixelTest, TheAfterCastersEventRunsOncePerMapWithTheMapAsItsCurrentTarget)
{
    GLESTestDevice device(3, 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    const bool ownJobs = !HasJobQueue();
    if (ownJobs)
        CreateWorkerJobQueue("Shadow Jobs", "Shadow Worker", 4);
    struct JobsScope
    {
        bool own;
        bool jobified;
        ~JobsScope()
        {
            gShaderPassContext->jobifiedRendering = jobified;
            if (own)
                DestroyJobSystem();
        }
    } jobs{ownJobs, gShaderPassContext->jobifiedRendering};
    if (GetJobQueueThreadCount() < 3)
        GTEST_SKIP() << "three workers needed";
    gShaderPassContext->jobifiedRendering = true;

    Light& sun = AddCubeScene();
    Material* shared = Material::CreateMaterial(m_Unlit, 0);
    m_Scene.objects.insert(m_Scene.objects.begin(), shared);
    for (int i = 0; i < 299; ++i)
        AddBox(Vector3f(float(i % 20) * 0.3f - 3.0f, 1.0f, float(i / 20) * 0.3f - 2.0f), Vector3f(0.1f, 0.1f, 0.1f), 1,
               shared);
    const FastPropertyName afterMap("_AfterMapTarget");
    auto* after = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "after");
    CommandBufferRecorder recorder(*after);
    recorder.PluginCallback(&LogLightEvent, 1);
    recorder.SetGlobalTexture(afterMap.index, CommandBufferRecorder::Builtin(2));
    ASSERT_TRUE(sun.GetLightData().m_CommandBuffers.Add(1, *after));
    after->Release();

    CullResults results;
    ShadowMapJobHeader* header = CullAndPrepareShadowedLight(*m_View, results);
    ASSERT_NE(nullptr, header);
    SyncFence(header->setupFence);
    ASSERT_EQ(300u, header->casters.size());
    ASSERT_EQ(3, ComputeShadowSliceCount(false, GetJobQueueThreadCount(), 300));
    RenderTexture* map = RenderShadowMap(*header, *gShaderPassContext);
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(1u, EventLog().size()) << "once per map";
    const int bound = gShaderPassContext->properties.FindTexture(afterMap);
    ASSERT_GE(bound, 0);
    EXPECT_EQ(map->GetTextureID(), gShaderPassContext->properties.GetTextureValueAt(bound).textureID);
    GetRenderTexturePool().ReleaseTemporary(map);
    ReleaseShadowMapJob(header);
}

// The billboard vectors each caster draw saw, in the order drawn.
std::vector<Vector4f>& BillboardParamsSeen()
{
    static std::vector<Vector4f> s_Seen;
    return s_Seen;
}

RenderNode::DrawCallback& OriginalCasterDraw()
{
    static RenderNode::DrawCallback s_Draw = nullptr;
    return s_Draw;
}

int BillboardParamsSlot()
{
    int slot = -1;
    EXPECT_TRUE(FindBuiltinVectorParam("vanto_BillboardCameraParams", &slot));
    return slot;
}

// The world clip planes each caster draw saw: the left one, then the far one.
std::vector<std::pair<Vector4f, Vector4f>>& ClipPlanesSeen()
{
    static std::vector<std::pair<Vector4f, Vector4f>> s_Seen;
    return s_Seen;
}

int ClipPlaneSlot(int plane)
{
    int slot = -1;
    EXPECT_TRUE(FindBuiltinVectorParam(("vanto_CameraWorldClipPlanes" + std::to_string(plane)).c_str(), &slot));
    return slot;
}

void RecordBillboardThenDraw(const RenderNode* nodes, int nodeIndex, const uint32_t* channels, int subMesh)
{
    GfxDevice& device = GetGfxDevice();
    BillboardParamsSeen().push_back(device.GetBuiltinVector(BillboardParamsSlot()));
    ClipPlanesSeen().emplace_back(device.GetBuiltinVector(ClipPlaneSlot(0)), device.GetBuiltinVector(ClipPlaneSlot(5)));
    OriginalCasterDraw()(nodes, nodeIndex, channels, subMesh);
}

// The planes, as the device keeps them, of a projection and a view.
std::pair<Vector4f, Vector4f> ClipPlanesOf(const Matrix4x4f& projection, const Matrix4x4f& view)
{
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedProjection = device.GetProjectionMatrix();
    device.SetProjectionMatrix(projection);
    Matrix4x4f clip = device.GetDeviceProjectionMatrix();
    device.SetProjectionMatrix(savedProjection);
    clip *= view;
    Plane planes[6];
    ExtractProjectionPlanes(clip, planes);
    const auto vector = [](const Plane& p) { return Vector4f(p.m_Normal.x, p.m_Normal.y, p.m_Normal.z, p.m_Distance); };
    return {vector(planes[0]), vector(planes[5])};
}

// Billboards drawn into a map face the light: a point light's faces see the light's position with the
// camera-position keyword, a sun's cascade its own view from the origin; the camera's values are back afterwards.
// The world clip planes each draw sees are those of the face or cascade being drawn.
TEST_F(ShadowMapPixelTest, CasterDrawsSeeTheLightsBillboardOrientationAndTheCamerasIsRestored)
{
    GLESTestDevice device(3, 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    Light& sun = AddCubeScene();
    const int slot = BillboardParamsSlot();
    ASSERT_GE(slot, 0);
    const int keyword = GetShaderKeywordMap().Create("BILLBOARD_FACE_CAMERA_POS");
    for (const bool point : {false, true})
    {
        SCOPED_TRACE(point ? "point" : "sun");
        if (point)
        {
            sun.SetType(kLightPoint);
            sun.SetRange(10.0f);
            sun.GetGameObject().QueryTransform()->SetPosition(Vector3f(0.5f, 4.0f, 0.25f));
            sun.TransformChanged();
        }
        // The camera's orientation: facing its position, from (7, 8, 9).
        Matrix4x4f cameraView = Matrix4x4f::identity;
        cameraView.SetTranslate(Vector3f(-7, -8, -9));
        const float cameraAngle =
            SetBillboardCameraParams(gShaderPassContext->keywords, GetGfxDevice(), true, cameraView, Vector3f(7, 8, 9));
        CullResults results;
        ShadowMapJobHeader* header = CullAndPrepareShadowedLight(*m_View, results);
        ASSERT_NE(nullptr, header);
        SyncFence(header->setupFence);
        ASSERT_EQ(1u, header->casters.size());
        RenderNode& cube = header->nodeQueue.GetNode(static_cast<int>(header->casters[0].nodeIndex));
        OriginalCasterDraw() = cube.drawCallback;
        ASSERT_NE(nullptr, OriginalCasterDraw());
        cube.drawCallback = &RecordBillboardThenDraw;
        BillboardParamsSeen().clear();
        ClipPlanesSeen().clear();
        RenderTexture* map = RenderShadowMap(*header, *gShaderPassContext);
        ASSERT_NE(nullptr, map);
        ASSERT_FALSE(BillboardParamsSeen().empty());
        EXPECT_EQ(Vector4f(7, 8, 9, cameraAngle), GetGfxDevice().GetBuiltinVector(slot));
        EXPECT_TRUE(gShaderPassContext->keywords.IsEnabled(keyword));
        for (const Vector4f& seen : BillboardParamsSeen())
        {
            if (point)
            {
                // The identity view: the tangent is (-1, 0, 0), a quarter turn.
                EXPECT_FLOAT_EQ(0.5f, seen.x);
                EXPECT_FLOAT_EQ(4.0f, seen.y);
                EXPECT_FLOAT_EQ(0.25f, seen.z);
                EXPECT_NEAR(1.5707963f, seen.w, 1e-5f);
            }
            else
            {
                ShaderKeywordSet scratch;
                const float angle = SetBillboardCameraParams(scratch, GetGfxDevice(), false,
                                                             header->cascades[0].worldToView, Vector3f::zero);
                EXPECT_EQ(Vector4f(0, 0, 0, angle), seen);
            }
        }
        // Each draw's planes are those of one face (point) or of the cascade (sun).
        for (const auto& [left, far] : ClipPlanesSeen())
        {
            bool matched = false;
            for (int face = 0; face < (point ? 6 : 1); ++face)
            {
                const auto expected =
                    point ? ClipPlanesOf(header->cubeFaceProjections[face], header->cubeFaceViews[face])
                          : ClipPlanesOf(header->cascades[0].projection, header->cascades[0].worldToView);
                const auto near = [](const Vector4f& a, const Vector4f& b)
                {
                    for (int i = 0; i < 4; ++i)
                        if (std::abs(a[i] - b[i]) > 1e-4f * std::max(1.0f, std::abs(b[i])))
                            return false;
                    return true;
                };
                matched = matched || (near(left, expected.first) && near(far, expected.second));
            }
            EXPECT_TRUE(matched) << "left " << left.x << ", " << left.y << ", " << left.z << ", " << left.w;
        }
        GetRenderTexturePool().ReleaseTemporary(map);
        ReleaseShadowMapJob(header);
    }
}

void RecordClipPlanes(int)
{
    GfxDevice& device = GetGfxDevice();
    ClipPlanesSeen().emplace_back(device.GetBuiltinVector(ClipPlaneSlot(0)), device.GetBuiltinVector(ClipPlaneSlot(5)));
}

// The camera's draws after its shadow maps see the camera's own clip planes again, not the last map's.
TEST_F(ShadowMapPixelTest, TheCamerasClipPlanesComeBackAfterItsShadowMaps)
{
    GLESTestDevice device(3, 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    // The camera's shadow stage draws maps only where receivers may sample them.
    const NativeShadowMapsScope native;
    BuildSettings ownBuild(kMemTest);
    const ManagerScope build(ManagerContext::kBuildSettings, &ownBuild);
    AddCubeScene();
    auto* buffer = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "planes");
    CommandBufferRecorder(*buffer).PluginCallback(&RecordClipPlanes, 0);
    ASSERT_TRUE(m_View->GetCommandBuffers().Add(kCameraEventBeforeForwardOpaque, *buffer));
    buffer->Release();
    ClipPlanesSeen().clear();
    const int castersBefore = GetGfxDevice().GetFrameStats().draws.shadowCasters;
    CameraStandaloneRender(*m_View, kCameraRenderSetViewport, nullptr, "");
    ASSERT_GT(GetGfxDevice().GetFrameStats().draws.shadowCasters, castersBefore) << "a map was drawn";
    ASSERT_EQ(1u, ClipPlanesSeen().size());
    const auto expected = ClipPlanesOf(m_View->GetProjectionMatrix(), m_View->GetWorldToCameraMatrix());
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(expected.first[i], ClipPlanesSeen()[0].first[i],
                    1e-4f * std::max(1.0f, std::abs(expected.first[i])));
        EXPECT_NEAR(expected.second[i], ClipPlanesSeen()[0].second[i],
                    1e-4f * std::max(1.0f, std::abs(expected.second[i])));
    }
}

// By Mesa's own record (no native shadow maps) no receiver may sample a map, so a shadowed sun gets none drawn; with
// the record saying it has them, the same frame draws the map.
TEST_F(ShadowMapPixelTest, NoMapIsDrawnWhereTheDeviceRulesShadowsOut)
{
    GLESTestDevice device(3, 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    BuildSettings ownBuild(kMemTest);
    const ManagerScope build(ManagerContext::kBuildSettings, &ownBuild);
    AddCubeScene();
    if (ShadowsSupported())
        GTEST_SKIP() << "the device supports shadows by its own record";
    for (const bool native : {false, true})
    {
        SCOPED_TRACE(native ? "record overridden" : "own record");
        std::unique_ptr<NativeShadowMapsScope> scope;
        if (native)
            scope = std::make_unique<NativeShadowMapsScope>();
        const int before = GetGfxDevice().GetFrameStats().draws.shadowCasters;
        CameraStandaloneRender(*m_View, kCameraRenderSetViewport, nullptr, "");
        EXPECT_EQ(native, GetGfxDevice().GetFrameStats().draws.shadowCasters > before);
    }
}

// Small casters of one material, with the build's dynamic batching off and on: each is drawn without batching,
// and the map holds the same depths either way.
TEST_F(ShadowMapPixelTest, SmallCastersOfOneMaterialLeaveTheSameMapWithAndWithoutDynamicBatching)
{
    GLESTestDevice device(3, 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    BuildSettings ownBuild(kMemTest);
    Object* const savedBuild = GetManagerByIndex(ManagerContext::kBuildSettings);
    SetManagerByIndex(ManagerContext::kBuildSettings, &ownBuild);
    AddCubeScene();
    Material* shared = Material::CreateMaterial(m_Unlit, 0);
    m_Scene.objects.insert(m_Scene.objects.begin(), shared);
    for (float x : {-3.0f, -1.5f, 1.5f, 3.0f})
        AddBox(Vector3f(x, 1.5f, 2.0f), Vector3f(0.25f, 0.25f, 0.25f), 1, shared);
    std::vector<uint8_t> maps[2];
    int draws[2] = {};
    for (const bool batching : {false, true})
    {
        SCOPED_TRACE(batching);
        ownBuild.enableDynamicBatching = batching;
        CullResults results;
        ShadowMapJobHeader* header = CullAndPrepareShadowedLight(*m_View, results);
        ASSERT_NE(nullptr, header);
        ASSERT_EQ(5u, header->casters.size());
        const int before = GetGfxDevice().GetFrameStats().draws.calls;
        RenderTexture* map = RenderShadowMap(*header, *gShaderPassContext);
        ASSERT_NE(nullptr, map);
        draws[batching] = GetGfxDevice().GetFrameStats().draws.calls - before;
        maps[batching] = ReadDepths(*map);
        GetRenderTexturePool().ReleaseTemporary(map);
        ReleaseShadowMapJob(header);
    }
    SetManagerByIndex(ManagerContext::kBuildSettings, savedBuild);
    EXPECT_EQ(5, draws[0]);
    EXPECT_LE(draws[1], draws[0]);
    EXPECT_EQ(maps[0], maps[1]);
}

// Casters of one material whose LOD fades differ in sign do not share a batch: each change of fade mode applies
// the pass again with that mode's keywords. Equal fades keep the one pass of the material.
TEST_F(ShadowMapPixelTest, CastersOfOneMaterialWithDifferentFadeSignsEachGetThePassAgain)
{
    GLESTestDevice device(3, 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    AddCubeScene();
    Material* shared = Material::CreateMaterial(m_Unlit, 0);
    m_Scene.objects.insert(m_Scene.objects.begin(), shared);
    for (float x : {-3.0f, -1.5f, 1.5f, 3.0f})
        AddBox(Vector3f(x, 1.5f, 2.0f), Vector3f(0.25f, 0.25f, 0.25f), 1, shared);
    int passes[2] = {};
    for (const bool mixed : {false, true})
    {
        SCOPED_TRACE(mixed);
        CullResults results;
        ShadowMapJobHeader* header = CullAndPrepareShadowedLight(*m_View, results);
        ASSERT_NE(nullptr, header);
        ASSERT_EQ(5u, header->casters.size());
        float fade = 0.5f;
        for (const ShadowCasterEntry& caster : header->casters)
        {
            header->nodeQueue.GetNode(static_cast<int>(caster.nodeIndex)).lodFade = mixed ? fade : 0.0f;
            fade = -fade;
        }
        const int before = GetGfxDevice().GetFrameStats().draws.setPassCalls;
        RenderTexture* map = RenderShadowMap(*header, *gShaderPassContext);
        ASSERT_NE(nullptr, map);
        passes[mixed] = GetGfxDevice().GetFrameStats().draws.setPassCalls - before;
        GetRenderTexturePool().ReleaseTemporary(map);
        ReleaseShadowMapJob(header);
    }
    // Two materials (the cube's and the boxes'); with mixed signs every box but the first changes mode.
    EXPECT_EQ(2, passes[0]);
    EXPECT_GE(passes[1], passes[0] + 3);
}
} // namespace
