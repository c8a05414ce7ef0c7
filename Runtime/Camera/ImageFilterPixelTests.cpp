#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogMessageStore.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/Blit.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/CommandBuffer/CommandBufferRecorder.h"
#include "Runtime/Graphics/CommandBuffer/RenderingCommandBuffer.h"
#include "Runtime/Graphics/CubemapUtilities.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/ReflectionProbeManager.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Testing/LogCapture.h"

namespace
{
uint32_t FilterPixel(int r, int g, int b, int a = 255)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

// The mesh a plug-in callback of an earlier buffer destroys, as a script called from a buffer might.
Object* s_DoomedMesh = nullptr;
void DestroyMeshPlugin(int)
{
    if (Object* mesh = std::exchange(s_DoomedMesh, nullptr))
        DestroyAndFreeObject(mesh);
}

// 1 - colour in every channel but alpha, for a filter whose result shows that it ran.
constexpr const char* kInvertDescription = R"({
  "name": "Hidden/Test Invert",
  "properties": [ { "name": "_MainTex", "type": "texture", "default": "white", "dimension": 2 } ],
  "subShaders": [ { "passes": [ { "name": "INVERT", "state": { "zTest": 8, "zWrite": 0, "cull": 0 } } ] } ]
})";
constexpr const char* kInvertGLSL = R"(#version 100
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _MainTex_ST;
varying highp vec2 vUV;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vUV = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _MainTex;
varying highp vec2 vUV;
void main() { vec4 c = texture2D(_MainTex, vUV); gl_FragColor = vec4(1.0 - c.rgb, c.a); }
#endif
)";

// What the filters of a test saw: for each call the source and the destination.
std::vector<std::pair<RenderTexture*, RenderTexture*>>& FilterCalls()
{
    static std::vector<std::pair<RenderTexture*, RenderTexture*>> s_Calls;
    return s_Calls;
}
Material*& InvertMaterial()
{
    static Material* s_Material = nullptr;
    return s_Material;
}

void RecordFilter(Object*, RenderTexture* source, RenderTexture* destination)
{
    FilterCalls().emplace_back(source, destination);
}

void InvertFilter(Object*, RenderTexture* source, RenderTexture* destination)
{
    FilterCalls().emplace_back(source, destination);
    Graphics::BlitWithMaterial(*gShaderPassContext, source, destination, *InvertMaterial(), -1,
                               Graphics::kBlitSetTarget, -1, {1, 1}, {0, 0});
}

// A filter whose behaviour destroys the camera it filters, on its first call.
Camera*& DoomedCamera()
{
    static Camera* s_Camera = nullptr;
    return s_Camera;
}
void DestroyingFilter(Object*, RenderTexture* source, RenderTexture* destination)
{
    FilterCalls().emplace_back(source, destination);
    if (Camera* camera = std::exchange(DoomedCamera(), nullptr))
        DestroyGameObjectHierarchy(*camera->GetGameObjectPtr());
}

// The stand-in loop: the current camera clears its target.
// The colour a cube face's render shows, by the axis the camera looks along: +X, -X, +Y, -Y, +Z, -Z.
const ColorRGBAf kFaceColours[6] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};

// The stand-in loop of a cube-face render: the target cleared in the colour of the direction the camera looks.
void ClearByLookDirectionLoop(RenderLoop&, int, CullResults&, ShadowMapCache&, int)
{
    Camera* camera = GetRenderManager().GetCurrentCamera();
    if (camera == nullptr)
        return;
    const Matrix4x4f& view = camera->GetWorldToCameraMatrix();
    const Vector3f look(-view.Get(2, 0), -view.Get(2, 1), -view.Get(2, 2));
    const Vector3f axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int face = 0; face < 6; ++face)
        if (Dot(look, axes[face]) > 0.99f)
        {
            GetGfxDevice().Clear(7, &kFaceColours[face], 1.0f, 0);
            return;
        }
}

void ClearOnlyLoop(RenderLoop&, int, CullResults&, ShadowMapCache&, int)
{
    if (Camera* camera = GetRenderManager().GetCurrentCamera())
        CameraClearTarget(*camera, false);
}

// The stand-in loop of a camera with after-opaque filters only: the clear, then those filters.
void ClearFilterOnlyLoop(RenderLoop& loop, int, CullResults&, ShadowMapCache&, int)
{
    if (Camera* camera = GetRenderManager().GetCurrentCamera())
    {
        CameraClearTarget(*camera, false);
        CameraRenderLoop::RunImageFilters(loop, nullptr, true);
    }
}

Material*& TransparentMaterial()
{
    static Material* s_Material = nullptr;
    return s_Material;
}

// The stand-in loop of a camera with a transparent object: the clear, the after-opaque filters, then a half-white
// quad blended over the left half of whatever the picture is by then.
void ClearFilterTransparentLoop(RenderLoop& loop, int, CullResults&, ShadowMapCache&, int)
{
    Camera* camera = GetRenderManager().GetCurrentCamera();
    if (camera == nullptr)
        return;
    CameraClearTarget(*camera, false);
    CameraRenderLoop::RunImageFilters(loop, nullptr, true);
    GfxDevice& device = GetGfxDevice();
    Graphics::LoadFullScreenOrthoMatrix(device);
    TransparentMaterial()->SetPass(0, *gShaderPassContext);
    device.ImmediateBegin(kPrimitiveQuads, nullptr);
    device.ImmediateColor(1.0f, 1.0f, 1.0f, 0.5f);
    device.ImmediateVertex(0.0f, 0.0f, 0.1f);
    device.ImmediateVertex(0.0f, 1.0f, 0.1f);
    device.ImmediateVertex(0.5f, 1.0f, 0.1f);
    device.ImmediateVertex(0.5f, 0.0f, 0.1f);
    device.ImmediateEnd();
}

// A 32 × 32 OpenGL ES device with the copy shaders found by name, the engine's built-in textures and pass context.
class ImageFilterPixelTest : public CameraTestBase
{
protected:
    void SetUp() override
    {
        CameraTestBase::SetUp();
        m_Screen.SetScreenSize(32, 32);
        InstallCameraRender();
        CameraRenderLoop::Hooks hooks;
        hooks.run = &ClearOnlyLoop;
        CameraRenderLoop::SetHooks(hooks);
        FilterCalls().clear();
    }
    void TearDown() override
    {
        CameraRenderLoop::SetHooks({});
        CameraTestBase::TearDown();
    }

    // What Start made goes while the test's device still exists: declared after it, on every way out of a test.
    class FinishScope
    {
    public:
        explicit FinishScope(ImageFilterPixelTest& test) : m_Test(test) {}
        ~FinishScope() { m_Test.Finish(); }
        FinishScope(const FinishScope&) = delete;
        FinishScope& operator=(const FinishScope&) = delete;

    private:
        ImageFilterPixelTest& m_Test;
    };

    void Finish()
    {
        if (m_Started)
        {
            RenderTexture::SetActive(nullptr);
            GetRenderManager().SetCurrentCamera(nullptr);
            if (RenderTexturePool* pool = GetRenderTexturePoolPtr())
                pool->DestroyAll();
            for (Object* object : m_Objects)
                DestroyAndFreeObject(object);
            m_Objects.clear();
            m_Unlit = nullptr;
            m_Mapper.GetShaders().GetObjectToName().clear();
            m_Mapper.GetShaders().RebuildNameIndex();
            InvertMaterial() = nullptr;
            Graphics::ForgetBlitMaterials();
            SetManagerByIndex(ManagerContext::kScriptMapper, m_PreviousMapper);
            ReleaseBuiltinTextures();
            if (m_OwnsContext)
                ShaderPassContext::DestroyGlobal();
            RenderTexture::CleanupSurfaceMap();
            m_Swap.Restore();
            m_Started = false;
        }
    }

    bool Start(GLESTestDevice& device)
    {
        m_Swap.Install(device.Device());
        m_Started = true;
        // A camera's first script callback resolves the scripting classes, which reports each class a process
        // without the scripting assemblies lacks: resolved here, so the tests that count messages count their own.
        GetCommonScriptingClasses();
        // The tests count the pool's textures: start from an empty one whatever an earlier test left in it.
        if (RenderTexturePool* pool = GetRenderTexturePoolPtr())
            pool->DestroyAll();
        RenderTexture::InitializeSurfaceMap();
        ReleaseBuiltinTextures();
        GetBuiltinTextures().Create();
        m_OwnsContext = gShaderPassContext == nullptr;
        if (m_OwnsContext)
            ShaderPassContext::CreateGlobal();
        for (const char* file : {"BlitCopy", "BlitCopyDepth"})
        {
            std::string error;
            Shader* shader = LoadAuthoredShader(file, error);
            EXPECT_NE(nullptr, shader) << error;
            if (shader == nullptr || !shader->IsSupported())
                return false;
            m_Objects.push_back(shader);
            m_Mapper.GetShaders().Insert(shader->GetInstanceID(), shader->GetName());
        }
        m_Mapper.GetShaders().RebuildNameIndex();
        m_PreviousMapper = GetManagerByIndex(ManagerContext::kScriptMapper);
        SetManagerByIndex(ManagerContext::kScriptMapper, &m_Mapper);
        std::string error;
        Shader* invert = LoadBakedShader(kInvertDescription, kInvertGLSL, error);
        EXPECT_NE(nullptr, invert) << error;
        if (invert == nullptr)
            return false;
        m_Objects.push_back(invert);
        InvertMaterial() = Material::CreateMaterial(invert, 0);
        m_Objects.insert(m_Objects.begin(), InvertMaterial());
        return true;
    }

    RenderTexture& MakeRenderTexture(int width, int height)
    {
        auto* texture =
            static_cast<RenderTexture*>(Object::AssignNewInstanceID(VANTO_NEW(RenderTexture, kMemTest)(kMemTest)));
        texture->Reset();
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->AwakeFromLoad(0);
        m_Objects.insert(m_Objects.begin(), texture);
        return *texture;
    }

    // A material of the authored unlit shader in `colour` (the shader loaded once and kept to the test's end); null,
    // with the error reported, when the shader does not load.
    Material* UnlitMaterial(const ColorRGBAf& colour)
    {
        if (m_Unlit == nullptr)
        {
            std::string error;
            m_Unlit = LoadAuthoredShader("Unlit", error);
            EXPECT_NE(nullptr, m_Unlit) << error;
            if (m_Unlit == nullptr)
                return nullptr;
            m_Objects.push_back(m_Unlit);
        }
        Material* material = Material::CreateMaterial(m_Unlit, 0);
        m_Objects.insert(m_Objects.begin(), material);
        material->SetColor(FastPropertyName("_Color"), colour);
        return material;
    }

    // An orthographic camera ten units across at z -10 looking along +z into `target`, clearing it to blue.
    Camera& OrthographicCameraInto(const char* name, RenderTexture& target)
    {
        Camera& camera = MakeCamera(name);
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(5.0f);
        camera.SetClearFlags(Camera::kClearSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
        camera.SetTargetTexture(&target);
        TransformOf(camera).SetPosition(Vector3f(0, 0, -10));
        return camera;
    }

    // A square from (-1, -1) to (1, 1) facing the camera, with uvs; null when its indices are refused.
    Mesh* MakeQuad()
    {
        auto* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest)));
        m_Objects.insert(m_Objects.begin(), mesh);
        const Vector3f positions[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        const float uvs[8] = {0, 0, 1, 0, 1, 1, 0, 1};
        mesh->SetVertices(positions, 4);
        mesh->SetUv(0, uvs, 2, 4);
        const uint32_t indices[6] = {0, 2, 1, 0, 3, 2};
        return mesh->SetIndices(indices, 6, 0, kPrimitiveTriangles, true) ? mesh : nullptr;
    }

    // Nearest sampling; texel (x, y) counts rows from the bottom, as the GPU stores them.
    Texture2D& MakeChecker(int size, uint32_t even, uint32_t odd)
    {
        auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
        m_Objects.insert(m_Objects.begin(), texture);
        EXPECT_TRUE(texture->InitTexture(size, size, kTexFormatRGBA32, 0, 1, 1));
        texture->SetFilterMode(0);
        auto* texels = reinterpret_cast<uint32_t*>(texture->GetImage()->GetBytes());
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                texels[y * size + x] = (x + y) % 2 == 0 ? even : odd;
        texture->Apply(false, false);
        return *texture;
    }

    static uint32_t PixelOf(GfxDeviceGLES& gfx, RenderTexture* texture, int x, int y)
    {
        RenderTexture::SetActive(texture);
        uint32_t pixel = 0;
        ImageReference image(1, 1, 4, kTexFormatRGBA32, &pixel);
        EXPECT_TRUE(gfx.ReadbackImage(image, x, y, 1, 1, 0, 0));
        return pixel;
    }

    static void AddFilter(Camera& camera, ImageFilter::Function callback, Object* behaviour, bool toLDR = false)
    {
        ImageFilter filter;
        filter.behaviour = behaviour;
        filter.callback = callback;
        filter.transformsToLDR = toLDR ? 1 : 0;
        camera.AddImageFilter(filter);
    }

    GfxDeviceTestSwap m_Swap;
    ScriptMapper m_Mapper{kMemTest};
    Object* m_PreviousMapper = nullptr;
    std::vector<Object*> m_Objects;
    Shader* m_Unlit = nullptr;
    bool m_Started = false;
    bool m_OwnsContext = false;
};
} // namespace

// The cube operations at level 1 (ES 2.0) and level 2 (ES 3.0).
class CubePixelTest : public ImageFilterPixelTest, public ::testing::WithParamInterface<int>
{
protected:
    // Loads the shaders, each supported here, where the filters find them by name.
    void LoadCubeShaders(std::initializer_list<const char*> files)
    {
        for (const char* file : files)
        {
            std::string error;
            Shader* shader = LoadAuthoredShader(file, error);
            ASSERT_NE(nullptr, shader) << error;
            m_Objects.push_back(shader);
            ASSERT_TRUE(shader->IsSupported()) << file;
            m_Mapper.GetShaders().Insert(shader->GetInstanceID(), shader->GetName());
        }
        m_Mapper.GetShaders().RebuildNameIndex();
    }
    // A cube render texture with mips that only the filters write.
    RenderTexture* MakeMippedCube(int size)
    {
        RenderTexture& texture = MakeRenderTexture(size, size);
        texture.SetDimension(kTexDimCube);
        texture.SetMipMap(true);
        texture.SetGenerateMips(false);
        EXPECT_TRUE(texture.Create());
        return &texture;
    }
};

INSTANTIATE_TEST_SUITE_P(Levels, CubePixelTest, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) { return "Api" + std::to_string(info.param); });

// Each face's render is copied into its own face of the cube render texture, the others left as they were.
TEST_P(CubePixelTest, RenderToCubemapCopiesEachFaceIntoItsFace)
{
    GLESTestDevice device(GetParam(), 32, 32);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    CameraRenderLoop::Hooks hooks;
    hooks.run = &ClearByLookDirectionLoop;
    CameraRenderLoop::SetHooks(hooks);
    GfxDeviceGLES& gfx = device.Device();
    RenderTexture& cube = MakeRenderTexture(16, 16);
    cube.SetDimension(kTexDimCube);
    ASSERT_TRUE(cube.Create());
    Camera& camera = MakeCamera("probe");
    camera.GetGameObject().QueryTransform()->SetPosition(Vector3f(3.0f, -1.0f, 2.0f));
    camera.SetClearFlags(Camera::kClearNothing);

    const auto facePixel = [&gfx, &cube](int face, int x, int y)
    {
        RenderTexture::SetActive(&cube, 0, face, 0, 0);
        uint32_t pixel = 0;
        ImageReference image(1, 1, 4, kTexFormatRGBA32, &pixel);
        EXPECT_TRUE(gfx.ReadbackImage(image, x, y, 1, 1, 0, 0));
        return pixel;
    };
    const uint32_t expected[6] = {FilterPixel(255, 0, 0),   FilterPixel(0, 255, 0),   FilterPixel(0, 0, 255),
                                  FilterPixel(255, 255, 0), FilterPixel(0, 255, 255), FilterPixel(255, 0, 255)};
    // The odd faces first: the even ones keep what a clear left.
    const ColorRGBAf grey(0.5f, 0.5f, 0.5f, 1.0f);
    for (int face = 0; face < 6; ++face)
    {
        RenderTexture::SetActive(&cube, 0, face, 0, 0);
        gfx.Clear(7, &grey, 1.0f, 0);
    }
    const uint32_t cleared = facePixel(0, 8, 8);
    ASSERT_TRUE(camera.RenderToCubemap(&cube, 2 | 8 | 32, nullptr, nullptr));
    for (int face = 0; face < 6; ++face)
        for (const auto& point : {std::pair{0, 0}, std::pair{8, 8}, std::pair{15, 15}})
            EXPECT_EQ(face % 2 == 1 ? expected[face] : cleared, facePixel(face, point.first, point.second))
                << "face " << face << " at " << point.first << "," << point.second;
    ASSERT_TRUE(camera.RenderToCubemap(&cube, 63, nullptr, nullptr));
    for (int face = 0; face < 6; ++face)
        EXPECT_EQ(expected[face], facePixel(face, 5, 9)) << "face " << face;
    RenderTexture::SetActive(nullptr);
}

// The authored cube blend copies each face of a cube into the same face of another exactly, and mixes two cubes
// by its weight.
TEST_P(CubePixelTest, CubeBlendCopiesEveryFaceIntoItsFaceAndMixesByWeight)
{
    GLESTestDevice device(GetParam(), 32, 32);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    ASSERT_NO_FATAL_FAILURE(LoadCubeShaders({"CubeBlend"}));
    GfxDeviceGLES& gfx = device.Device();
    const auto cube = [this]()
    {
        RenderTexture& texture = MakeRenderTexture(16, 16);
        texture.SetDimension(kTexDimCube);
        texture.SetFilterMode(0);
        EXPECT_TRUE(texture.Create());
        return &texture;
    };
    RenderTexture* source = cube();
    RenderTexture* black = cube();
    RenderTexture* copy = cube();
    RenderTexture* mixed = cube();
    const ColorRGBAf colours[6] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};
    const ColorRGBAf none(0, 0, 0, 0);
    for (int face = 0; face < 6; ++face)
    {
        RenderTexture::SetActive(source, 0, face, 0, 0);
        gfx.Clear(7, &colours[face], 1.0f, 0);
        RenderTexture::SetActive(black, 0, face, 0, 0);
        gfx.Clear(7, &none, 1.0f, 0);
    }
    ASSERT_TRUE(CubemapBlend(source, source, copy, 1.0f));
    ASSERT_TRUE(CubemapBlend(source, black, mixed, 0.5f));
    const auto facePixel = [&gfx](RenderTexture* texture, int face, int x, int y)
    {
        RenderTexture::SetActive(texture, 0, face, 0, 0);
        uint32_t pixel = 0;
        ImageReference image(1, 1, 4, kTexFormatRGBA32, &pixel);
        EXPECT_TRUE(gfx.ReadbackImage(image, x, y, 1, 1, 0, 0));
        return pixel;
    };
    for (int face = 0; face < 6; ++face)
    {
        const ColorRGBAf& c = colours[face];
        const uint32_t whole = FilterPixel(int(c.r * 255), int(c.g * 255), int(c.b * 255));
        for (const auto& point : {std::pair{0, 0}, std::pair{8, 8}, std::pair{15, 3}})
            EXPECT_EQ(whole, facePixel(copy, face, point.first, point.second))
                << "face " << face << " at " << point.first << "," << point.second;
        const uint32_t half = facePixel(mixed, face, 8, 8);
        for (int channel = 0; channel < 4; ++channel)
        {
            const int expected = (int((&c.r)[channel] * 255) + 1) / 2;
            EXPECT_NEAR(expected, int((half >> (8 * channel)) & 0xFF), 1) << "face " << face << " channel " << channel;
        }
    }
    RenderTexture::SetActive(nullptr);
}

// The convolution's copy step (the mip below the first blurred one) copies each face of A's mip into B's exactly.
TEST_P(CubePixelTest, CubeCopyOfAMipIsExactPerFace)
{
    GLESTestDevice device(GetParam(), 32, 32);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    ASSERT_NO_FATAL_FAILURE(LoadCubeShaders({"CubeCopy", "CubeBlur"}));
    GfxDeviceGLES& gfx = device.Device();
    if (!GetGraphicsCaps().hasMipmappedRenderTextures)
        GTEST_SKIP() << "no mip-mapped render textures";
    RenderTexture* a = MakeMippedCube(16);
    RenderTexture* b = MakeMippedCube(16);
    const ColorRGBAf colours[6] = {{0.2f, 0.4f, 0.6f, 1.0f}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1},
                                   {0.6f, 0.2f, 1.0f, 1.0f}};
    for (int face = 0; face < 6; ++face)
    {
        RenderTexture::SetActive(a, 1, face, 0, 0);
        gfx.Clear(7, &colours[face], 1.0f, 0);
    }
    // First mip 2, last 1: only mip 1 is copied from A into B, nothing blurred.
    EXPECT_EQ(0, ConvolveCubemap(a, b, false, 63, 2, 1, false));
    for (int face = 0; face < 6; ++face)
    {
        RenderTexture::SetActive(a, 1, face, 0, 0);
        uint32_t expected = 0;
        ImageReference source(1, 1, 4, kTexFormatRGBA32, &expected);
        ASSERT_TRUE(gfx.ReadbackImage(source, 3, 5, 1, 1, 0, 0));
        RenderTexture::SetActive(b, 1, face, 0, 0);
        for (const auto& point : {std::pair{0, 0}, std::pair{3, 5}, std::pair{7, 7}})
        {
            uint32_t pixel = 0;
            ImageReference image(1, 1, 4, kTexFormatRGBA32, &pixel);
            ASSERT_TRUE(gfx.ReadbackImage(image, point.first, point.second, 1, 1, 0, 0));
            EXPECT_EQ(expected, pixel) << "face " << face << " at " << point.first << "," << point.second;
        }
    }
    RenderTexture::SetActive(nullptr);
}

// The blur of a cube whose +X face alone is white, at the face centres of mips 1 and 2: every tap of the 27 around
// a centre stays on its face, so +X stays white and the others black (±2).
TEST_P(CubePixelTest, CubeBlurOfOneWhiteFaceAtTheFaceCentres)
{
    GLESTestDevice device(GetParam(), 32, 32);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    ASSERT_NO_FATAL_FAILURE(LoadCubeShaders({"CubeCopy", "CubeBlur"}));
    GfxDeviceGLES& gfx = device.Device();
    if (!GetGraphicsCaps().hasMipmappedRenderTextures)
        GTEST_SKIP() << "no mip-mapped render textures";
    RenderTexture* a = MakeMippedCube(32);
    RenderTexture* b = MakeMippedCube(32);
    const ColorRGBAf white(1, 1, 1, 1);
    const ColorRGBAf black(0, 0, 0, 1);
    for (int face = 0; face < 6; ++face)
    {
        RenderTexture::SetActive(a, 0, face, 0, 0);
        gfx.Clear(7, face == 0 ? &white : &black, 1.0f, 0);
    }
    // Mip 1 blurred from A into B, mip 2 from B into A, then mip 1 copied back into A.
    EXPECT_EQ(0, ConvolveCubemap(a, b, true, 63, 1, 2, false));
    for (int mip = 1; mip <= 2; ++mip)
    {
        const int centre = (32 >> mip) / 2;
        for (int face = 0; face < 6; ++face)
        {
            RenderTexture::SetActive(a, mip, face, 0, 0);
            uint32_t pixel = 0;
            ImageReference image(1, 1, 4, kTexFormatRGBA32, &pixel);
            ASSERT_TRUE(gfx.ReadbackImage(image, centre, centre, 1, 1, 0, 0));
            const int expected = face == 0 ? 255 : 0;
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(expected, int((pixel >> (8 * channel)) & 0xFF), 2)
                    << "mip " << mip << " face " << face << " channel " << channel;
        }
    }
    RenderTexture::SetActive(nullptr);
}

// Each blurred mip reads the mip above it, not the one it is drawn into: with A's mip 0 white and its mip 1 black,
// and B's mips 1 and 2 black, blurring mips 1 and 2 leaves A's mips 1 and 2 white. At level 1 on Mesa the texts
// sample without GL_EXT_shader_texture_lod (a bias from the drawn mip's own footprint), pinned here.
TEST_P(CubePixelTest, CubeBlurReadsTheMipAboveTheOneItDraws)
{
    GLESTestDevice device(GetParam(), 32, 32);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    GfxDeviceGLES& gfx = device.Device();
    if (GetParam() == 2 && std::string(GetGraphicsCaps().rendererString.c_str()).find("llvmpipe") != std::string::npos)
    {
        EXPECT_FALSE(gfx.GetApi().HasExtension("GL_EXT_shader_texture_lod"));
    }
    for (const char* file : {"CubeCopy", "CubeBlur"})
    {
        std::string error;
        Shader* shader = LoadAuthoredShader(file, error);
        ASSERT_NE(nullptr, shader) << error;
        m_Objects.push_back(shader);
        m_Mapper.GetShaders().Insert(shader->GetInstanceID(), shader->GetName());
    }
    m_Mapper.GetShaders().RebuildNameIndex();
    if (!GetGraphicsCaps().hasMipmappedRenderTextures)
        GTEST_SKIP() << "no mip-mapped render textures";
    const auto cube = [this]()
    {
        RenderTexture& texture = MakeRenderTexture(32, 32);
        texture.SetDimension(kTexDimCube);
        texture.SetMipMap(true);
        texture.SetGenerateMips(false);
        EXPECT_TRUE(texture.Create());
        return &texture;
    };
    RenderTexture* a = cube();
    RenderTexture* b = cube();
    const ColorRGBAf white(1, 1, 1, 1);
    const ColorRGBAf black(0, 0, 0, 1);
    for (int face = 0; face < 6; ++face)
    {
        for (int mip = 0; mip <= 2; ++mip)
        {
            RenderTexture::SetActive(a, mip, face, 0, 0);
            gfx.Clear(7, mip == 0 ? &white : &black, 1.0f, 0);
            RenderTexture::SetActive(b, mip, face, 0, 0);
            gfx.Clear(7, &black, 1.0f, 0);
        }
    }
    EXPECT_EQ(0, ConvolveCubemap(a, b, false, 63, 1, 2, false));
    for (int mip = 1; mip <= 2; ++mip)
    {
        const int size = 32 >> mip;
        for (int face = 0; face < 6; ++face)
        {
            RenderTexture::SetActive(a, mip, face, 0, 0);
            for (const auto& point : {std::pair{size / 2, size / 2}, std::pair{1, size - 2}})
            {
                uint32_t pixel = 0;
                ImageReference image(1, 1, 4, kTexFormatRGBA32, &pixel);
                ASSERT_TRUE(gfx.ReadbackImage(image, point.first, point.second, 1, 1, 0, 0));
                EXPECT_EQ(FilterPixel(255, 255, 255), pixel)
                    << "mip " << mip << " face " << face << " at " << point.first << "," << point.second;
            }
        }
    }
    RenderTexture::SetActive(nullptr);
}

// The finish step rebuilds each mip m of A from B at the roughness level L(m) between B's mips, at level 1 (where
// Mesa has no GL_EXT_shader_texture_lod, so the copy reaches L by a bias from the drawn mip) as at level 2. With a
// first mip past the chain nothing is blurred: B takes A's mips as they are, one grey per mip, so A's mip m must show
// B's greys mixed at L(m) (reading the mip being rebuilt would show its own grey at mips 2 to 5).
TEST_P(CubePixelTest, TheFinishStepReadsEachMipsRoughnessLevel)
{
    GLESTestDevice device(GetParam(), 32, 32);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    ASSERT_NO_FATAL_FAILURE(LoadCubeShaders({"CubeCopy", "CubeBlur"}));
    GfxDeviceGLES& gfx = device.Device();
    if (!GetGraphicsCaps().hasMipmappedRenderTextures)
        GTEST_SKIP() << "no mip-mapped render textures";
    RenderTexture* a = MakeMippedCube(64);
    RenderTexture* b = MakeMippedCube(64);
    const auto grey = [](int mip) { return 10.0f + 40.0f * static_cast<float>(mip); };
    for (int mip = 0; mip <= 6; ++mip)
    {
        const float g = grey(mip) / 255.0f;
        const ColorRGBAf colour(g, g, g, 1.0f);
        for (int face = 0; face < 6; ++face)
        {
            RenderTexture::SetActive(a, mip, face, 0, 0);
            gfx.Clear(7, &colour, 1.0f, 0);
        }
    }
    EXPECT_EQ(1, ConvolveCubemap(a, b, true, 63, 100, static_cast<uint32_t>(-1), true));
    // L(m) of a 64-texel cube for mips 1 to 6 (the last one's 7 clamped to the smallest mip, 6).
    const float levels[6] = {1.0633166f, 2.9842190f, 4.0717735f, 4.8513418f, 5.4144436f, 6.0f};
    for (int mip = 1; mip <= 6; ++mip)
    {
        const float level = levels[mip - 1];
        const int below = static_cast<int>(level);
        const float fraction = level - static_cast<float>(below);
        const float expected = grey(below) + (below < 6 ? (grey(below + 1) - grey(below)) * fraction : 0.0f);
        const int centre = (64 >> mip) / 2;
        for (int face = 0; face < 6; ++face)
        {
            RenderTexture::SetActive(a, mip, face, 0, 0);
            uint32_t pixel = 0;
            ImageReference image(1, 1, 4, kTexFormatRGBA32, &pixel);
            ASSERT_TRUE(gfx.ReadbackImage(image, centre, centre, 1, 1, 0, 0));
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(expected, static_cast<float>((pixel >> (8 * channel)) & 0xFF), 2.0f)
                    << "mip " << mip << " face " << face << " channel " << channel;
        }
    }
    RenderTexture::SetActive(nullptr);
}

// A probe's whole convolution (mip 1 blurred, then the rest blurred and the chain finished) of a cube whose +X face
// alone is white gives the same chain at level 1 as at level 2 (±2), every texel of every face and mip down to 1 × 1
// (the small mips are where taps land on cube corners and the footprint of a 1 × 1 target is taken off the face).
// Past 128 texels the last mip's roughness level (7) lies above the smallest level.
TEST_F(ImageFilterPixelTest, AProbesConvolutionAtLevel1MatchesLevel2)
{
    const auto convolve = [this](int level, int size, std::vector<int>& channels)
    {
        GLESTestDevice device(level, 32, 32);
        VANTO_REQUIRE_GLES_DEVICE(device);
        const FinishScope finish(*this);
        ASSERT_TRUE(Start(device));
        for (const char* file : {"CubeCopy", "CubeBlur"})
        {
            std::string error;
            Shader* shader = LoadAuthoredShader(file, error);
            ASSERT_NE(nullptr, shader) << error;
            m_Objects.push_back(shader);
            m_Mapper.GetShaders().Insert(shader->GetInstanceID(), shader->GetName());
        }
        m_Mapper.GetShaders().RebuildNameIndex();
        if (!GetGraphicsCaps().hasMipmappedRenderTextures)
            GTEST_SKIP() << "no mip-mapped render textures";
        GfxDeviceGLES& gfx = device.Device();
        RenderTexture* cubes[2] = {};
        for (RenderTexture*& cube : cubes)
        {
            RenderTexture& texture = MakeRenderTexture(size, size);
            texture.SetDimension(kTexDimCube);
            texture.SetMipMap(true);
            texture.SetGenerateMips(false);
            ASSERT_TRUE(texture.Create());
            cube = &texture;
        }
        // Every mip the convolution has not written yet is red, so that a tap reading the wrong level shows.
        const ColorRGBAf white(1, 1, 1, 1);
        const ColorRGBAf black(0, 0, 0, 1);
        const ColorRGBAf red(1, 0, 0, 1);
        for (int cube = 0; cube < 2; ++cube)
            for (int mip = 0; (size >> mip) > 0; ++mip)
                for (int face = 0; face < 6; ++face)
                {
                    RenderTexture::SetActive(cubes[cube], mip, face, 0, 0);
                    gfx.Clear(7, cube == 1 || mip > 0 ? &red : face == 0 ? &white : &black, 1.0f, 0);
                }
        EXPECT_EQ(0, ConvolveCubemap(cubes[0], cubes[1], true, 63, 1, 1, false));
        EXPECT_EQ(1, ConvolveCubemap(cubes[0], cubes[1], true, 63, 2, static_cast<uint32_t>(-1), true));
        for (int mip = 1; (size >> mip) >= 1; ++mip)
        {
            const int width = size >> mip;
            for (int face = 0; face < 6; ++face)
            {
                RenderTexture::SetActive(cubes[0], mip, face, 0, 0);
                std::vector<uint32_t> pixels(static_cast<size_t>(width * width));
                ImageReference image(width, width, width * 4, kTexFormatRGBA32, pixels.data());
                ASSERT_TRUE(gfx.ReadbackImage(image, 0, 0, width, width, 0, 0));
                for (const uint32_t pixel : pixels)
                {
                    channels.push_back(static_cast<int>(pixel & 0xFF));
                    channels.push_back(static_cast<int>((pixel >> 8) & 0xFF));
                }
            }
        }
        RenderTexture::SetActive(nullptr);
    };
    for (const int size : {16, 32, 64, 256})
    {
        SCOPED_TRACE(testing::Message() << size << " texels");
        std::vector<int> level1;
        std::vector<int> level2;
        convolve(2, size, level1);
        if (IsSkipped() || HasFatalFailure())
            return;
        convolve(3, size, level2);
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(level2.size(), level1.size());
        int worst = 0;
        size_t at = 0;
        for (size_t i = 0; i < level1.size(); ++i)
            if (std::abs(level1[i] - level2[i]) > worst)
            {
                worst = std::abs(level1[i] - level2[i]);
                at = i;
            }
        EXPECT_LE(worst, 2) << "channel " << at << " of " << level1.size() << ": " << level1[at] << " at level 1, "
                            << level2[at] << " at level 2";
    }
}

// A planar probe's update at level 1 and level 2, into its own realtime texture by the frames of the render manager's
// texture pass and into a target with mips of its own by a request: every mip of the published 2D texture shows the
// probe camera's clear colour, not only mip 0.
TEST_P(CubePixelTest, APlanarProbesTextureHoldsItsRenderInEveryMip)
{
    GLESTestDevice device(GetParam(), 32, 32);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    GfxDeviceGLES& gfx = device.Device();
    if (!ProbeTexturesUseMipmaps())
        GTEST_SKIP() << "probe textures have no mips here";
    QualitySettings quality(kMemTest);
    quality.Reset();
    quality.GetCurrent().realtimeReflectionProbes = true;
    Object* previousQuality = GetManagerByIndex(ManagerContext::kQualitySettings);
    SetManagerByIndex(ManagerContext::kQualitySettings, &quality);
    GameObject& mirror = CreateGameObjectWithHideFlags("Mirror", true, 0, {"Transform"});
    RenderTexture& target = MakeRenderTexture(16, 16);
    target.SetMipMap(true);
    target.SetGenerateMips(false);
    ASSERT_TRUE(target.Create());
    {
        ReflectionProbeManager& manager = GetReflectionProbeManager();
        ReflectionProbeRecord probe;
        probe.instanceID = 77;
        probe.name = "Mirror";
        probe.gameObject = &mirror;
        probe.type = ReflectionProbeRecord::kTypePlanar;
        probe.mode = ReflectionProbeRecord::kModeRealtime;
        probe.refreshMode = ReflectionProbeRecord::kRefreshEveryFrame;
        probe.timeSlicing = ReflectionProbeRecord::kTimeSlicingAllFacesAtOnce;
        probe.resolution = 16;
        probe.hdr = false;
        probe.clearFlags = Camera::kClearSolidColor;
        probe.backgroundColor = ColorRGBAf(0.2f, 0.6f, 1.0f, 0.0f);
        manager.AddProbe(probe);
        // The engine's manager outlives the test: the probe, what its renders left and the settings go on every way
        // out.
        struct Restore
        {
            ReflectionProbeManager& manager;
            ReflectionProbeRecord& probe;
            GameObject& mirror;
            Object* quality;
            ~Restore()
            {
                RenderTexture::SetActive(nullptr);
                manager.RemoveProbe(probe);
                manager.ReleaseRenderStates(true);
                DestroyGameObjectHierarchy(manager.GetProbesCamera().GetGameObject());
                DestroyGameObjectHierarchy(mirror);
                SetManagerByIndex(ManagerContext::kQualitySettings, quality);
            }
        } const restore{manager, probe, mirror, previousQuality};
        const uint32_t clear = FilterPixel(51, 153, 255);
        const auto everyMipShows = [&gfx, clear](RenderTexture* texture, const char* what)
        {
            ASSERT_NE(nullptr, texture) << what;
            ASSERT_GT(texture->GetMipmapCount(), 1) << what;
            for (int mip = 0; mip < texture->GetMipmapCount(); ++mip)
            {
                RenderTexture::SetActive(texture, mip);
                uint32_t pixel = 0;
                ImageReference image(1, 1, 4, kTexFormatRGBA32, &pixel);
                ASSERT_TRUE(gfx.ReadbackImage(image, 0, 0, 1, 1, 0, 0));
                for (int channel = 0; channel < 3; ++channel)
                    EXPECT_NEAR(int((clear >> (8 * channel)) & 0xFF), int((pixel >> (8 * channel)) & 0xFF), 1)
                        << what << " mip " << mip << " channel " << channel;
            }
        };
        // Three frames: the render, the two convolution steps (nothing to do for a 2D texture) with the finish.
        for (int frame = 0; frame < 3; ++frame)
            GetRenderManager().RenderTextureTargetCameras();
        EXPECT_FALSE(probe.rendering);
        Object* realtime = FindObjectInRegistry(probe.realtimeTexture);
        ASSERT_TRUE(realtime != nullptr && realtime->IsDerivedFrom(&TypeOf::RenderTexture));
        ASSERT_EQ(1u, manager.GetPlanarProbeData().size());
        EXPECT_EQ(static_cast<int32_t>(static_cast<RenderTexture*>(realtime)->GetTextureID()),
                  manager.GetPlanarProbeData()[0].texture);
        everyMipShows(static_cast<RenderTexture*>(realtime), "realtime texture");
        manager.RequestProbeUpdate(probe, ReflectionProbeRecord::kTimeSlicingNone, target.GetInstanceID(), true);
        manager.ProcessTasks();
        everyMipShows(&target, "target");
    }
}

// The copy of a one-texel checker into a render texture of its size keeps every texel where it was.
TEST_F(ImageFilterPixelTest, BlitCopyOfACheckerIsExactWithNearestSampling)
{
    GLESTestDevice device(3, 32, 32);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    GfxDeviceGLES& gfx = device.Device();
    const uint32_t even = FilterPixel(200, 30, 90);
    const uint32_t odd = FilterPixel(10, 250, 0, 128);
    Texture2D& checker = MakeChecker(8, even, odd);
    RenderTexture& target = MakeRenderTexture(8, 8);
    Graphics::BlitTexture(*gShaderPassContext, &checker, &target);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ((x + y) % 2 == 0 ? even : odd, PixelOf(gfx, &target, x, y)) << x << "," << y;
}

// Without a source the plain copy grabs what the active target shows into the destination.
TEST_F(ImageFilterPixelTest, ABlitWithoutSourceCopiesTheScreen)
{
    GLESTestDevice device(3, 32, 32);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    GfxDeviceGLES& gfx = device.Device();
    RenderTexture::SetActive(nullptr);
    gfx.SetViewport(RectInt{0, 0, 32, 32});
    const ColorRGBAf green(0.0f, 1.0f, 0.0f, 1.0f);
    gfx.Clear(7, &green, 1.0f, 0);
    RenderTexture& target = MakeRenderTexture(16, 16);
    Graphics::BlitTexture(*gShaderPassContext, nullptr, &target);
    EXPECT_EQ(FilterPixel(0, 255, 0), PixelOf(gfx, &target, 3, 12));
    EXPECT_EQ(FilterPixel(0, 255, 0), PixelOf(gfx, &target, 15, 0));
}

// A camera with an inverting filter leaves 255 - c of its clear colour in its target, and every texture the chain
// took is back in the pool.
TEST_F(ImageFilterPixelTest, AnInvertFilterOnACameraInvertsItsPicture)
{
    GLESTestDevice device(3, 32, 32);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    GfxDeviceGLES& gfx = device.Device();
    RenderTexture& target = MakeRenderTexture(32, 32);
    Camera& camera = MakeCamera("filtered");
    camera.SetClearFlags(Camera::kClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0.2f, 0.6f, 1.0f, 1.0f));
    camera.SetTargetTexture(&target);
    AddFilter(camera, &InvertFilter, &camera);
    CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");

    ASSERT_EQ(1u, FilterCalls().size());
    EXPECT_NE(nullptr, FilterCalls()[0].first) << "the camera rendered into the chain's temporary";
    EXPECT_EQ(&target, FilterCalls()[0].second);
    const uint32_t expected = FilterPixel(255 - 51, 255 - 153, 0);
    const int points[][2] = {{0, 0}, {16, 16}, {31, 31}, {5, 27}};
    for (const auto& point : points)
    {
        const uint32_t pixel = PixelOf(gfx, &target, point[0], point[1]);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(int((expected >> (8 * channel)) & 0xFF), int((pixel >> (8 * channel)) & 0xFF), 1)
                << point[0] << "," << point[1] << " channel " << channel;
    }
    EXPECT_EQ(0u, GetRenderTexturePool().GetInUseCount());
}

// A camera that only clears depth draws straight into the screen: its filter starts from a copy of what the screen
// holds (the inverted background lands back on the screen), and the copy is counted as a grab.
TEST_F(ImageFilterPixelTest, AFilterOfACameraDrawingIntoTheScreenStartsFromACopyOfIt)
{
    GLESTestDevice device(3, 32, 32);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    GfxDeviceGLES& gfx = device.Device();
    RenderTexture::SetActive(nullptr);
    const ColorRGBAf background(0.2f, 0.6f, 1.0f, 1.0f);
    gfx.Clear(7, &background, 1.0f, 0);
    Camera& camera = MakeCamera("onto the screen");
    camera.SetClearFlags(Camera::kClearDepthOnly);
    AddFilter(camera, &InvertFilter, &camera);
    ASSERT_TRUE(camera.ImageEffectsNeedScreenCopy());
    const int grabsBefore = gfx.GetFrameStats().grabCount;
    CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");

    ASSERT_EQ(1u, FilterCalls().size());
    EXPECT_EQ(nullptr, FilterCalls()[0].second) << "the chain ends on the screen";
    EXPECT_EQ(grabsBefore + 1, gfx.GetFrameStats().grabCount);
    const uint32_t expected = FilterPixel(255 - 51, 255 - 153, 0);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{16, 16}, std::pair{31, 31}})
    {
        const uint32_t pixel = PixelOf(gfx, nullptr, x, y);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(int((expected >> (8 * channel)) & 0xFF), int((pixel >> (8 * channel)) & 0xFF), 1)
                << x << "," << y << " channel " << channel;
    }
    EXPECT_EQ(0u, GetRenderTexturePool().GetInUseCount());
}

// Three end-of-frame filters ping-pong between the camera's texture and one new temporary, the third writes the
// target, and after the render every texture the chain took is back in the pool.
TEST_F(ImageFilterPixelTest, ThreeFiltersPingPongAndGiveEveryTextureBack)
{
    GLESTestDevice device(3, 32, 32);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    RenderTexture& target = MakeRenderTexture(32, 32);
    Camera& camera = MakeCamera("chain");
    camera.SetClearFlags(Camera::kClearSolidColor);
    camera.SetTargetTexture(&target);
    // Three behaviours of the camera's own game object stand apart by their callbacks' owners only.
    Object* owners[3] = {&camera, camera.GetGameObject().QueryTransform(), &camera.GetGameObject()};
    for (Object* owner : owners)
        AddFilter(camera, &RecordFilter, owner);
    CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");

    const auto& calls = FilterCalls();
    ASSERT_EQ(3u, calls.size());
    RenderTexture* picture = calls[0].first;
    RenderTexture* spare = calls[0].second;
    ASSERT_NE(nullptr, picture);
    ASSERT_NE(nullptr, spare);
    EXPECT_NE(picture, spare);
    EXPECT_EQ(std::make_pair(spare, picture), calls[1]);
    EXPECT_EQ(std::make_pair(picture, &target), calls[2]);
    EXPECT_STREQ("ImageEffects Temp", spare->GetName());
    RenderTexturePool& pool = GetRenderTexturePool();
    EXPECT_EQ(0u, pool.GetInUseCount());
    EXPECT_EQ(3, pool.GetFreeCount()) << "the camera's two temporaries and the spare";
}

// A filter that destroys its camera ends the chain there: no later filter runs on the dead camera's picture, the
// render returns, and every texture the chain took is back in the pool.
TEST_F(ImageFilterPixelTest, AFilterDestroyingItsCameraEndsTheChain)
{
    GLESTestDevice device(3, 32, 32);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    LogCapture log;
    for (const bool afterOpaque : {false, true})
    {
        FilterCalls().clear();
        RenderTexture& target = MakeRenderTexture(32, 32);
        Camera& camera = MakeCamera("doomed");
        camera.SetClearFlags(Camera::kClearSolidColor);
        camera.SetTargetTexture(&target);
        Object* owners[3] = {&camera, camera.GetGameObject().QueryTransform(), &camera.GetGameObject()};
        for (Object* owner : owners)
        {
            ImageFilter filter;
            filter.behaviour = owner;
            filter.callback = &DestroyingFilter;
            filter.afterOpaque = afterOpaque ? 1 : 0;
            camera.AddImageFilter(filter);
        }
        if (afterOpaque)
        {
            CameraRenderLoop::Hooks hooks;
            hooks.run = &ClearFilterOnlyLoop;
            CameraRenderLoop::SetHooks(hooks);
        }
        const int32_t cameraID = camera.GetInstanceID();
        DoomedCamera() = &camera;
        CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");

        EXPECT_EQ(nullptr, FindObjectInRegistry(cameraID)) << afterOpaque;
        EXPECT_EQ(1u, FilterCalls().size()) << afterOpaque;
        EXPECT_EQ(0u, GetRenderTexturePool().GetInUseCount()) << afterOpaque;
    }
    EXPECT_EQ(0u, log.CountOf("Attempting to release RenderTexture that were not gotten as a temp buffer"));
}

// An HDR chain whose second filter turns the picture LDR gives the HDR source back after that filter and goes on
// with LDR textures; the run leaves nothing taken.
TEST_F(ImageFilterPixelTest, AnHDRChainTurningLDRReleasesTheHDRSource)
{
    GLESTestDevice device(3, 32, 32);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    Camera& camera = MakeCamera("hdr");
    GetRenderManager().SetCurrentCamera(&camera);
    ImageFilterLists& filters = camera.GetImageFilters();
    Object* owners[3] = {&camera, camera.GetGameObject().QueryTransform(), &camera.GetGameObject()};
    for (int i = 0; i < 3; ++i)
        AddFilter(camera, &RecordFilter, owners[i], i == 1);
    RenderTexturePool& pool = GetRenderTexturePool();
    filters.Prepare(false, true, 1);
    RenderTexture* scene = filters.GetFirstTemporary();
    ASSERT_NE(nullptr, scene);
    const int hdrFormat = scene->GetColorFormat();
    filters.Run(*gShaderPassContext, nullptr, false, false, false, true);

    const auto& calls = FilterCalls();
    ASSERT_EQ(3u, calls.size());
    RenderTexture* hdrSpare = calls[0].second;
    EXPECT_EQ(scene, calls[0].first);
    EXPECT_EQ(hdrFormat, hdrSpare->GetColorFormat()) << "the first spare is HDR";
    EXPECT_EQ(hdrSpare, calls[1].first);
    RenderTexture* ldr = calls[1].second;
    EXPECT_NE(scene, ldr) << "the HDR picture is replaced by an LDR texture";
    EXPECT_EQ(ldr, calls[2].first);
    EXPECT_EQ(nullptr, calls[2].second) << "the last filter writes the back buffer";
    EXPECT_EQ(0u, pool.GetInUseCount());
    EXPECT_EQ(nullptr, filters.GetFirstTemporary());
    EXPECT_EQ(nullptr, filters.GetSecondTemporary());
}

// A command buffer at the camera's last image-effect event blits a checker into the camera's target (built-in
// target 2): the target shows it texel for texel, and the buffer's temporary is given back after the camera.
TEST_F(ImageFilterPixelTest, ACameraCommandBufferBlitsIntoTheCameraTarget)
{
    GLESTestDevice device(3, 32, 32);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    GfxDeviceGLES& gfx = device.Device();
    const uint32_t even = FilterPixel(255, 255, 255);
    const uint32_t odd = FilterPixel(0, 0, 128);
    Texture2D& checker = MakeChecker(32, even, odd);
    RenderTexture& target = MakeRenderTexture(32, 32);
    Camera& camera = MakeCamera("buffered");
    camera.SetClearFlags(Camera::kClearSolidColor);
    camera.SetTargetTexture(&target);
    auto* buffer = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "Overlay");
    CommandBufferRecorder recorder(*buffer);
    const int32_t scratch = FastPropertyName("_Scratch").index;
    recorder.GetTemporaryTarget(scratch, 8, 8, 0, 0, 0, 0, 1);
    recorder.Blit(CommandBufferRecorder::Explicit(checker.GetInstanceID()), CommandBufferRecorder::Builtin(2), 0, -1);
    ASSERT_TRUE(camera.GetCommandBuffers().Add(kCameraEventAfterImageEffects, *buffer));
    buffer->Release();
    CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");

    for (int y = 0; y < 32; y += 3)
        for (int x = 0; x < 32; x += 5)
            ASSERT_EQ((x + y) % 2 == 0 ? even : odd, PixelOf(gfx, &target, x, y)) << x << "," << y;
    EXPECT_EQ(0u, GetRenderTexturePool().GetInUseCount()) << "the buffer's temporary went back after the camera";
    camera.GetCommandBuffers().Clear();
}

// A buffer at the camera's very last event runs after everything else drew: its clear is what the target keeps.
TEST_F(ImageFilterPixelTest, ABufferAtTheCameraEndRunsAfterEverything)
{
    GLESTestDevice device(3, 32, 32);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    GfxDeviceGLES& gfx = device.Device();
    RenderTexture& target = MakeRenderTexture(32, 32);
    Camera& camera = MakeCamera("last word");
    camera.SetClearFlags(Camera::kClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
    camera.SetTargetTexture(&target);
    AddFilter(camera, &InvertFilter, &camera);
    auto* buffer = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "Last");
    CommandBufferRecorder(*buffer).ClearTarget(1, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f), 1.0f, 0);
    ASSERT_TRUE(camera.GetCommandBuffers().Add(kCameraEventAfterEverything, *buffer));
    buffer->Release();
    CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");

    ASSERT_EQ(1u, FilterCalls().size()) << "the filter ran before the buffer";
    EXPECT_EQ(FilterPixel(0, 255, 0), PixelOf(gfx, &target, 3, 3));
    EXPECT_EQ(FilterPixel(0, 255, 0), PixelOf(gfx, &target, 30, 17));
    camera.GetCommandBuffers().Clear();
}

// An after-opaque filter runs before transparent objects: the right half shows the inverted clear colour, the left
// half the transparent quad blended over the inverted picture, and the picture reaches the camera's target.
TEST_F(ImageFilterPixelTest, AfterOpaqueFiltersRunBeforeTransparentObjects)
{
    GLESTestDevice device(3, 32, 32);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    GfxDeviceGLES& gfx = device.Device();
    std::string error;
    Shader* colored = LoadAuthoredShader("Internal-Colored", error);
    ASSERT_NE(nullptr, colored) << error;
    m_Objects.push_back(colored);
    TransparentMaterial() = Material::CreateMaterial(colored, 0);
    m_Objects.insert(m_Objects.begin(), TransparentMaterial());
    TransparentMaterial()->SetFloat(FastPropertyName("_Cull"), 0.0f);
    TransparentMaterial()->SetFloat(FastPropertyName("_ZTest"), 8.0f);
    CameraRenderLoop::Hooks hooks;
    hooks.run = &ClearFilterTransparentLoop;
    CameraRenderLoop::SetHooks(hooks);

    RenderTexture& target = MakeRenderTexture(32, 32);
    Camera& camera = MakeCamera("opaque filter");
    camera.SetClearFlags(Camera::kClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0.2f, 0.6f, 1.0f, 1.0f));
    camera.SetTargetTexture(&target);
    ImageFilter filter;
    filter.behaviour = &camera;
    filter.callback = &InvertFilter;
    filter.afterOpaque = 1;
    camera.AddImageFilter(filter);
    CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");
    TransparentMaterial() = nullptr;

    ASSERT_EQ(1u, FilterCalls().size());
    EXPECT_NE(FilterCalls()[0].first, FilterCalls()[0].second) << "from the scene texture into the second temporary";
    const int inverted[3] = {204, 102, 0};
    for (const auto& [x, blended] :
         {std::pair{4, true}, std::pair{12, true}, std::pair{20, false}, std::pair{28, false}})
    {
        const uint32_t pixel = PixelOf(gfx, &target, x, 16);
        for (int channel = 0; channel < 3; ++channel)
        {
            const int expected = blended ? (255 + inverted[channel] + 1) / 2 : inverted[channel];
            EXPECT_NEAR(expected, int((pixel >> (8 * channel)) & 0xFF), 2) << x << " channel " << channel;
        }
    }
    EXPECT_EQ(0u, GetRenderTexturePool().GetInUseCount());
}

// A buffer at the camera's last event draws a mesh renderer and a bare mesh through their materials (the loop itself
// only clears): each quad lands where the camera sees it, the clear colour stays around them, and a pass the shader
// lacks is refused.
TEST_F(ImageFilterPixelTest, ACameraCommandBufferDrawsARenderer)
{
    GLESTestDevice device(3, 32, 32);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    GfxDeviceGLES& gfx = device.Device();
    ClearLogMessagesOnce();
    LogCapture log;
    Material* material = UnlitMaterial(ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_NE(nullptr, material);
    Mesh* mesh = MakeQuad();
    ASSERT_NE(nullptr, mesh);
    GameObject& quad = CreateGameObject("quad", {"Transform", "MeshFilter", "MeshRenderer"});
    quad.QueryTransform()->SetLocalScale(Vector3f(2.5f, 2.5f, 1.0f));
    static_cast<MeshFilter*>(quad.QueryComponentByType(&TypeOf::MeshFilter))->SetSharedMeshID(mesh->GetInstanceID());
    auto* renderer = static_cast<MeshRenderer*>(quad.QueryComponentByType(&TypeOf::MeshRenderer));

    RenderTexture& target = MakeRenderTexture(32, 32);
    Camera& camera = OrthographicCameraInto("drawing", target);
    auto* buffer = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "Draws");
    CommandBufferRecorder recorder(*buffer);
    // Pass 0 draws colour; "all passes" would end with the shadow-caster pass, which writes packed depth instead.
    recorder.DrawRenderer(renderer->GetInstanceID(), material->GetInstanceID(), 0, 0);
    recorder.DrawRenderer(renderer->GetInstanceID(), material->GetInstanceID(), 0, 2);
    // The same mesh by itself, through a green material, over the top right corner.
    Material* green = UnlitMaterial(ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    ASSERT_NE(nullptr, green);
    Matrix4x4f corner = Matrix4x4f::identity;
    corner.SetTranslate(Vector3f(3.75f, 3.75f, 0.0f));
    recorder.DrawMesh(corner, mesh->GetInstanceID(), green->GetInstanceID(), 0, 0, -1);
    recorder.DrawMesh(corner, mesh->GetInstanceID(), green->GetInstanceID(), 0, 3, -1);
    ASSERT_TRUE(camera.GetCommandBuffers().Add(kCameraEventAfterImageEffects, *buffer));
    buffer->Release();
    CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");

    EXPECT_EQ(FilterPixel(255, 0, 0), PixelOf(gfx, &target, 16, 16)) << "the quad at the centre";
    EXPECT_EQ(FilterPixel(255, 0, 0), PixelOf(gfx, &target, 10, 21));
    EXPECT_EQ(FilterPixel(0, 0, 255), PixelOf(gfx, &target, 2, 2)) << "the clear around it";
    EXPECT_EQ(FilterPixel(0, 0, 255), PixelOf(gfx, &target, 29, 16));
    EXPECT_EQ(FilterPixel(0, 255, 0), PixelOf(gfx, &target, 28, 28)) << "the mesh draw";
    EXPECT_EQ(FilterPixel(0, 0, 255), PixelOf(gfx, &target, 28, 20));
    EXPECT_EQ(1u, log.CountOf("RenderingCommandBuffer: invalid pass index 2 in DrawRenderer"));
    EXPECT_EQ(1u, log.CountOf("RenderingCommandBuffer: invalid pass index 3 in DrawMesh"));
    camera.GetCommandBuffers().Clear();
    DestroyGameObjectHierarchy(quad);
}

// A buffer's instanced draw puts the quad at every matrix of its property block, in draws of at most the shader's
// 250 instances: the 300 instances are mostly parked outside the view, and those inside (one of them in the second
// draw) land at the pixels their positions give; the clear stays between them. A pass the shader lacks is refused,
// and a draw whose block holds no matrices draws nothing.
TEST_F(ImageFilterPixelTest, ACameraCommandBufferDrawsAMeshInstanced)
{
    GLESTestDevice device(3, 32, 32);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    GfxDeviceGLES& gfx = device.Device();
    ClearLogMessagesOnce();
    LogCapture log;
    Material* material = UnlitMaterial(ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_NE(nullptr, material);
    Mesh* mesh = MakeQuad();
    ASSERT_NE(nullptr, mesh);

    // Instance -> world centre of a quad one unit across; every other instance sits far to the right.
    const std::vector<std::pair<int, Vector3f>> shown = {
        {0, {-3.0f, -3.0f, 0.0f}}, {7, {0.0f, 2.0f, 0.0f}}, {249, {3.0f, -1.0f, 0.0f}}, {299, {-2.0f, 3.0f, 0.0f}}};
    std::vector<Matrix4x4f> matrices(300);
    for (size_t i = 0; i < matrices.size(); ++i)
    {
        matrices[i].SetScale(Vector3f(0.5f, 0.5f, 1.0f));
        matrices[i].SetPosition(Vector3f(100.0f + float(i), 0.0f, 0.0f));
    }
    for (const auto& [index, centre] : shown)
        matrices[size_t(index)].SetPosition(centre);
    auto* block = VANTO_NEW(ShaderPropertySheet, kMemTest)(kMemTest);
    block->SetArrayProperty(FastPropertyName("vanto_ObjectToWorldArray"), kShaderPropMatrix, matrices.data(),
                            sizeof(Matrix4x4f), matrices.size());
    auto* empty = VANTO_NEW(ShaderPropertySheet, kMemTest)(kMemTest);
    empty->SetFloat(FastPropertyName("_Unused"), 0, 1.0f);

    RenderTexture& target = MakeRenderTexture(32, 32);
    Camera& camera = OrthographicCameraInto("instances", target);
    auto* buffer = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "Instances");
    const int instances = buffer->AddPropertyBlock(block);
    const int noMatrices = buffer->AddPropertyBlock(empty);
    CommandBufferRecorder recorder(*buffer);
    recorder.DrawMeshInstanced(mesh->GetInstanceID(), material->GetInstanceID(), 0, -1, instances);
    recorder.DrawMeshInstanced(mesh->GetInstanceID(), material->GetInstanceID(), 0, 4, instances);
    recorder.DrawMeshInstanced(mesh->GetInstanceID(), material->GetInstanceID(), 0, 0, noMatrices);
    ASSERT_TRUE(camera.GetCommandBuffers().Add(kCameraEventAfterImageEffects, *buffer));
    buffer->Release();
    CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");

    // 32 pixels over 10 units, the view's left and bottom edges at -5.
    const auto pixelOf = [](float world) { return int((world + 5.0f) * 3.2f); };
    for (const auto& [index, centre] : shown)
    {
        EXPECT_EQ(FilterPixel(255, 0, 0), PixelOf(gfx, &target, pixelOf(centre.x), pixelOf(centre.y)))
            << "instance " << index;
        EXPECT_EQ(FilterPixel(0, 0, 255), PixelOf(gfx, &target, pixelOf(centre.x + 1.0f), pixelOf(centre.y)))
            << "right of instance " << index;
    }
    EXPECT_EQ(FilterPixel(0, 0, 255), PixelOf(gfx, &target, pixelOf(-4.5f), pixelOf(4.5f)));
    EXPECT_EQ(1u, log.CountOf("RenderingCommandBuffer: invalid pass index 4 in DrawMesh"));
    camera.GetCommandBuffers().Clear();
}

// A buffer at the same event destroys the mesh of a later buffer's instanced draw after both were prepared: the draw
// still shows the mesh from the records its preparation took, and nothing breaks when they are let go.
TEST_F(ImageFilterPixelTest, AnInstancedDrawWhoseMeshIsDestroyedAfterPreparationDrawsWhatItHeld)
{
    GLESTestDevice device(3, 32, 32);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    GfxDeviceGLES& gfx = device.Device();
    ClearLogMessagesOnce();
    LogCapture log;
    Material* material = UnlitMaterial(ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_NE(nullptr, material);
    Mesh* mesh = MakeQuad();
    ASSERT_NE(nullptr, mesh);
    const int32_t meshID = mesh->GetInstanceID();
    m_Objects.erase(m_Objects.begin()); // the callback destroys it
    s_DoomedMesh = mesh;

    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(2.0f, 2.0f, 1.0f));
    auto* block = VANTO_NEW(ShaderPropertySheet, kMemTest)(kMemTest);
    block->SetArrayProperty(FastPropertyName("vanto_ObjectToWorldArray"), kShaderPropMatrix, &matrix,
                            sizeof(Matrix4x4f), 1);
    RenderTexture& target = MakeRenderTexture(32, 32);
    Camera& camera = OrthographicCameraInto("doomed mesh", target);
    auto* killer = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "Killer");
    CommandBufferRecorder(*killer).PluginCallback(&DestroyMeshPlugin, 0);
    auto* drawing = VANTO_NEW(RenderingCommandBuffer, kMemTest)(kMemTest, "Instances");
    const int instances = drawing->AddPropertyBlock(block);
    CommandBufferRecorder(*drawing).DrawMeshInstanced(meshID, material->GetInstanceID(), 0, -1, instances);
    ASSERT_TRUE(camera.GetCommandBuffers().Add(kCameraEventAfterImageEffects, *killer));
    ASSERT_TRUE(camera.GetCommandBuffers().Add(kCameraEventAfterImageEffects, *drawing));
    killer->Release();
    drawing->Release();
    CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");
    EXPECT_EQ(nullptr, s_DoomedMesh) << "the callback ran";
    EXPECT_EQ(nullptr, InstanceIDToObjectThreadSafe(meshID, false));

    EXPECT_EQ(FilterPixel(255, 0, 0), PixelOf(gfx, &target, 16, 16));
    EXPECT_EQ(FilterPixel(0, 0, 255), PixelOf(gfx, &target, 2, 2));
    EXPECT_EQ(0u, log.Count());
    // A second render prepares the draw again: the mesh is gone, so it draws nothing.
    CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");
    EXPECT_EQ(FilterPixel(0, 0, 255), PixelOf(gfx, &target, 16, 16));
    camera.GetCommandBuffers().Clear();
    if (Object* left = std::exchange(s_DoomedMesh, nullptr))
        DestroyAndFreeObject(left);
}
