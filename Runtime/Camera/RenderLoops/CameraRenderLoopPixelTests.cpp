#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Camera/ShadowMapCache.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
// The test's device in both device slots while it lives (the real slot converts projections).
// An authored shader baked, read and awoken on the current device.
Shader* MakeLoopAuthoredShader(const char* fileName)
{
    std::string error;
    Shader* shader = LoadAuthoredShader(fileName, error);
    EXPECT_NE(nullptr, shader) << error;
    return shader;
}

uint32_t LoopPixel(int r, int g, int b)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | 0xFF000000u;
}

struct LoopQuad
{
    Vector3f centre; // world position of the quad's centre; the quad spans ±half in x and y
    float half;
    uint32_t colour; // RGBA8 of the material (opaque) or the vertices (transparent)
    bool transparent;
};

// A camera at (0, 0, -10) looking down +z over a 64 × 64 target, quads drawn through mesh renderers.
class CameraRenderLoopPixelTest : public CameraTestBase
{
protected:
    void TearDown() override
    {
        DestroyKept();
        CameraTestBase::TearDown();
    }

    // Frees what the test kept while its device still exists: a shader frees its programs on the device.
    void DestroyKept()
    {
        // A game object goes with its components: freeing it alone would leave its renderer in the scene
        // pointing at freed memory for the tests that follow.
        for (GameObject* gameObject : m_GameObjects)
            DestroyGameObjectHierarchy(*gameObject);
        m_GameObjects.clear();
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
        m_Objects.clear();
    }
    // Declared after the test's device slots, so that the kept objects go first on every way out of a test.
    class KeptObjectsScope
    {
    public:
        explicit KeptObjectsScope(CameraRenderLoopPixelTest& test) : m_Test(test) {}
        ~KeptObjectsScope() { m_Test.DestroyKept(); }
        KeptObjectsScope(const KeptObjectsScope&) = delete;
        KeptObjectsScope& operator=(const KeptObjectsScope&) = delete;

    private:
        CameraRenderLoopPixelTest& m_Test;
    };

    template <typename T> T* Keep(T* object)
    {
        m_Objects.insert(m_Objects.begin(), object);
        return object;
    }

    Mesh* MakeQuadMesh(uint32_t colour)
    {
        Mesh* mesh = Keep(static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest))));
        const Vector3f positions[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        const float uvs[8] = {0, 0, 1, 0, 1, 1, 0, 1};
        uint8_t colours[16];
        for (int v = 0; v < 4; ++v)
            std::memcpy(colours + 4 * v, &colour, 4);
        mesh->SetVertices(positions, 4);
        mesh->SetUv(0, uvs, 2, 4);
        mesh->SetColors32(colours, 4);
        const uint32_t indices[6] = {0, 2, 1, 0, 3, 2}; // clockwise on screen: front faces
        EXPECT_TRUE(mesh->SetIndices(indices, 6, 0, kPrimitiveTriangles, true));
        return mesh;
    }

    void AddQuad(SharedRendererScene& scene, const LoopQuad& quad, Shader* unlit, Shader* colored)
    {
        Material* material = Keep(Material::CreateMaterial(quad.transparent ? colored : unlit, 0));
        const float r = float(quad.colour & 0xFF) / 255.0f;
        const float g = float((quad.colour >> 8) & 0xFF) / 255.0f;
        const float b = float((quad.colour >> 16) & 0xFF) / 255.0f;
        if (!quad.transparent)
            material->SetColor(FastPropertyName("_Color"), {r, g, b, 1});
        Mesh* mesh = MakeQuadMesh(quad.colour);
        GameObject& gameObject = CreateGameObject("quad", {"Transform", "MeshFilter", "MeshRenderer"});
        m_GameObjects.push_back(&gameObject);
        gameObject.QueryTransform()->SetPosition(quad.centre);
        gameObject.QueryTransform()->SetLocalScale(Vector3f(quad.half, quad.half, 1));
        static_cast<MeshFilter*>(gameObject.QueryComponentByType(&TypeOf::MeshFilter))
            ->SetSharedMeshID(mesh->GetInstanceID());
        auto* renderer = static_cast<MeshRenderer*>(gameObject.QueryComponentByType(&TypeOf::MeshRenderer));
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(material->GetInstanceID(), 0);
        ASSERT_GE(renderer->AddAsRenderNode(scene.nodeQueue), 0);
    }

    std::vector<Object*> m_Objects;
    std::vector<GameObject*> m_GameObjects;
};

std::vector<uint32_t> ReadLoopPixels(GLESTestDevice& device)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < device.Height(); ++y)
        for (int x = 0; x < device.Width(); ++x)
            pixels.push_back(device.ReadPixel(x, y));
    return pixels;
}

// The pixel rectangle a world-space quad covers: [x0, x1) × [y0, y1) in pixel-centre terms.
struct PixelRect
{
    float x0, y0, x1, y1;
    bool ContainsWithMargin(float x, float y, float margin) const
    {
        return x > x0 + margin && x < x1 - margin && y > y0 + margin && y < y1 - margin;
    }
};

PixelRect ProjectQuad(const Camera& camera, const LoopQuad& quad, int width, int height)
{
    const Matrix4x4f& worldToClip = camera.GetWorldToClipMatrix();
    PixelRect rect{1e9f, 1e9f, -1e9f, -1e9f};
    for (int corner = 0; corner < 4; ++corner)
    {
        const Vector3f p(quad.centre.x + ((corner & 1) ? quad.half : -quad.half),
                         quad.centre.y + ((corner & 2) ? quad.half : -quad.half), quad.centre.z);
        float clip[4];
        for (int row = 0; row < 4; ++row)
            clip[row] = worldToClip[row] * p.x + worldToClip[4 + row] * p.y + worldToClip[8 + row] * p.z +
                        worldToClip[12 + row];
        const float px = (clip[0] / clip[3] * 0.5f + 0.5f) * float(width);
        const float py = (clip[1] / clip[3] * 0.5f + 0.5f) * float(height);
        rect.x0 = std::min(rect.x0, px);
        rect.x1 = std::max(rect.x1, px);
        rect.y0 = std::min(rect.y0, py);
        rect.y1 = std::max(rect.y1, py);
    }
    return rect;
}

int Channel(uint32_t pixel, int index)
{
    return int((pixel >> (8 * index)) & 0xFF);
}
} // namespace

TEST_F(CameraRenderLoopPixelTest, UnlitQuadsLandWhereTheCameraProjectsThemWhateverTheSliceCount)
{
    GLESTestDevice device(3);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ScopedGfxDeviceTestSwap slots(gfx);
    const KeptObjectsScope kept(*this);
    BuiltinTextures builtins;
    builtins.Create();
    const bool ownsContext = gShaderPassContext == nullptr;
    if (ownsContext)
        ShaderPassContext::CreateGlobal();
    Shader* unlit = MakeLoopAuthoredShader("Unlit");
    Shader* colored = MakeLoopAuthoredShader("Internal-Colored");
    ASSERT_TRUE(unlit != nullptr && unlit->IsSupported());
    ASSERT_TRUE(colored != nullptr && colored->IsSupported());
    Keep<Object>(unlit);
    Keep<Object>(colored);

    Camera& camera = MakeCamera("loop");
    camera.SetAspect(1.0f);
    camera.SetFov(60.0f);
    camera.SetNear(0.5f);
    camera.SetFar(100.0f);
    camera.SetClearFlags(Camera::kClearSolidColor);
    camera.SetBackgroundColor({0, 0, 1, 1});
    TransformOf(camera).SetPosition(Vector3f(0, 0, -10)); // looking down +z

    // Red is nearer than green where they overlap; the transparent white half covers the overlap's right side.
    const LoopQuad quads[] = {
        {{-1.0f, 0.0f, 0.0f}, 2.0f, 0xFF0000FFu, false}, // red, z = 0
        {{1.0f, 0.5f, 2.0f}, 2.5f, 0xFF00FF00u, false},  // green, behind
        {{1.5f, -1.5f, -2.0f}, 1.0f, 0x80FFFFFFu, true}, // white at alpha 128, in front
    };
    const uint32_t opaqueColours[] = {LoopPixel(255, 0, 0), LoopPixel(0, 255, 0)};
    const uint32_t background = LoopPixel(0, 0, 255);

    // The sorts run as jobs on two workers; the first render has none and sorts in place.
    std::vector<std::vector<uint32_t>> images;
    for (int slices : {1, 2, 3})
    {
        if (slices == 2)
            CreateWorkerJobQueue("Loop Jobs", "Loop Worker", 2);
        SharedRendererScene* scene = VANTO_NEW(SharedRendererScene, kMemTempJobAlloc)(kMemTempJobAlloc);
        for (const LoopQuad& quad : quads)
            AddQuad(*scene, quad, unlit, colored);
        ASSERT_EQ(3, scene->nodeQueue.GetNodeCount());
        // The camera's render set-up (viewport and matrices) that precedes its loop.
        gfx.SetViewport(RectInt{0, 0, device.Width(), device.Height()});
        gfx.SetProjectionMatrix(camera.GetProjectionMatrix());
        gfx.SetViewMatrix(camera.GetWorldToCameraMatrix());
        SetRenderLoopSliceCountOverride(slices);
        RenderLoop* loop = CreateRenderLoop(camera);
        CameraRenderLoop::BeginRender(camera, *scene, *loop);
        CullResults results;
        ShadowMapCache shadowMaps;
        CameraRenderLoop::Run(*loop, 1, results, shadowMaps, 0);
        SetRenderLoopSliceCountOverride(0);
        EXPECT_EQ(2u, loop->context->opaqueObjects.size());
        EXPECT_EQ(1u, loop->context->transparentObjects.size());
        CameraRenderLoop::Cleanup(*loop);
        EXPECT_EQ(nullptr, loop->context);
        DeleteRenderLoop(loop);
        scene->Release();
        images.push_back(ReadLoopPixels(device));
    }
    DestroyJobSystem();
    EXPECT_EQ(images[0], images[1]);
    EXPECT_EQ(images[0], images[2]);

    PixelRect rects[3];
    for (int q = 0; q < 3; ++q)
        rects[q] = ProjectQuad(camera, quads[q], device.Width(), device.Height());
    int checkedOpaque[2] = {0, 0};
    int checkedBlend = 0;
    int checkedBackground = 0;
    const float margin = 1.0f;
    for (int y = 0; y < device.Height(); ++y)
    {
        for (int x = 0; x < device.Width(); ++x)
        {
            const float cx = float(x) + 0.5f;
            const float cy = float(y) + 0.5f;
            bool nearEdge = false;
            bool in[3];
            for (int q = 0; q < 3; ++q)
            {
                in[q] = rects[q].ContainsWithMargin(cx, cy, margin);
                nearEdge |= !in[q] && rects[q].ContainsWithMargin(cx, cy, -margin);
            }
            if (nearEdge)
                continue;
            // The nearer red quad wins over green where both cover the pixel.
            const int opaque = in[0] ? 0 : (in[1] ? 1 : -1);
            const uint32_t under = opaque >= 0 ? opaqueColours[opaque] : background;
            const uint32_t pixel = images[0][size_t(y * device.Width() + x)];
            if (!in[2])
            {
                EXPECT_EQ(under, pixel) << x << "," << y;
                ++(opaque >= 0 ? checkedOpaque[opaque] : checkedBackground);
                continue;
            }
            for (int c = 0; c < 3; ++c)
            {
                const float alpha = 128.0f / 255.0f;
                const float expected = 255.0f * alpha + float(Channel(under, c)) * (1.0f - alpha);
                EXPECT_NEAR(expected, Channel(pixel, c), 1.0) << x << "," << y << " channel " << c;
            }
            ++checkedBlend;
        }
    }
    EXPECT_GT(checkedOpaque[0], 20);
    EXPECT_GT(checkedOpaque[1], 20);
    EXPECT_GT(checkedBlend, 10);
    EXPECT_GT(checkedBackground, 20);

    if (ownsContext)
        ShaderPassContext::DestroyGlobal();
}
