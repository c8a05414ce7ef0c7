/*
 * Draws the same lit cubes through the camera render loop in several ways and checks that the
 * pixels and draw counts agree. The fixture owns the meshes, materials and game objects, while a
 * `render` lambda in each test builds a fresh scene, culls the lights, runs the loop, reads the
 * image back and removes the cubes. The first test compares each batched image with one drawn cube
 * by cube; the second compares both of its images with a colour computed on the CPU. Global state
 * such as the graphics caps is saved first, changed by each render and restored before the images
 * are compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Camera/ForwardLightLists.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ShadowMapCache.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/InstancedDrawing.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
// The cube count is the square of this, and the tests also hold the literals 100 (expected draws)
// and 55 (blocked cube), which have to change along with it.
constexpr int kGridSide = 10;
constexpr int kGridSize = 128;
// Cubes are 0.8 wide (twice kCubeHalf), so this spacing leaves a gap of 0.4 between neighbours and
// no two cubes touch.
constexpr float kGridSpacing = 1.2f;
constexpr float kCubeHalf = 0.4f;

// How the grid's renderers are drawn.
enum class GridMode
{
    Instanced,
    StaticBatch,
    DynamicBatch,
    OneByOne,
};

// Row-major position on the y = 0 plane, centred on the origin. The offset is 0.5 * 9 * 1.2 = 5.4,
// so cube 0 lies at (-5.4, 0, -5.4), cube 55 at (0.6, 0, 0.6) and cube 99 at (5.4, 0, 5.4).
Vector3f GridCentre(int i)
{
    const float offset = 0.5f * float(kGridSide - 1) * kGridSpacing;
    return Vector3f(float(i % kGridSide) * kGridSpacing - offset, 0.0f, float(i / kGridSide) * kGridSpacing - offset);
}

// One cube's six faces around `centre` appended to the lists: four vertices a face with its normal.
void AppendCube(const Vector3f& centre, std::vector<Vector3f>& positions, std::vector<Vector3f>& normals,
                std::vector<float>& uvs, std::vector<uint32_t>& indices)
{
    const Vector3f axes[6] = {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3f& n : axes)
    {
        // u and v span the face. The cross product with the y axis vanishes for the top and bottom
        // normals and could not be normalised, so those two faces take the x axis instead.
        const Vector3f u = std::fabs(n.y) < 0.9f ? Normalize(Cross(Vector3f(0, 1, 0), n)) : Vector3f(1, 0, 0);
        const Vector3f v = Cross(u, n);
        // Indices count from the start of the shared vertex list, not from this cube, so many
        // cubes can be appended to one mesh. In a combined mesh cube 1 starts at vertex 24.
        const uint32_t base = uint32_t(positions.size());
        const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& s : signs)
        {
            // The normal, plus or minus u and v, reaches a corner of a cube of half size 1, which
            // is then scaled by kCubeHalf. For the top face the first corner is (-0.4, 0.4, -0.4)
            // from the centre.
            positions.push_back(centre + (n + u * s[0] + v * s[1]) * kCubeHalf);
            normals.push_back(n);
            uvs.push_back(0.5f + 0.5f * s[0]);
            uvs.push_back(0.5f + 0.5f * s[1]);
        }
        // Both triangles wind the same way on all six faces: since v x u equals n, (second -
        // first) x (third - first) points along the normal. Reordering these would turn the faces
        // over for back-face culling.
        for (const uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u})
            indices.push_back(base + k);
    }
}

// Fixture that owns what the tests create. Helpers register objects in two lists, and DestroyKept
// empties both, either at the end of a test body through KeptObjectsScope or in TearDown.
class CubeGridBatchingPixelTest : public CameraTestBase
{
protected:
    void SetUp() override
    {
        CameraTestBase::SetUp();
        Light::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        CreateLightManager();
        m_Screen.SetScreenSize(kGridSize, kGridSize);
        InitializeInstancingSupport();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: instancing support goes first and the base fixture last, so
        // kept objects are still destroyed while the base set-up stands.
        CleanupInstancingSupport();
        DestroyKept();
        CameraTestBase::TearDown();
    }
    // Game objects go before the meshes, materials and shaders that their components refer to.
    // Both lists are cleared, so a second call, as from TearDown after a KeptObjectsScope, does
    // nothing.
    void DestroyKept()
    {
        for (GameObject* gameObject : m_GameObjects)
            DestroyGameObjectHierarchy(*gameObject);
        m_GameObjects.clear();
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
        m_Objects.clear();
    }
    // Destroys the kept objects when the test body ends, also when an ASSERT returns early.
    // Declare it after the device and the device swap: locals are destroyed in reverse order, so
    // the meshes and shaders are then freed while the test device is still current.
    class KeptObjectsScope
    {
    public:
        explicit KeptObjectsScope(CubeGridBatchingPixelTest& test) : m_Test(test) {}
        ~KeptObjectsScope() { m_Test.DestroyKept(); }
        KeptObjectsScope(const KeptObjectsScope&) = delete;
        KeptObjectsScope& operator=(const KeptObjectsScope&) = delete;

    private:
        CubeGridBatchingPixelTest& m_Test;
    };
    template <typename T> T* Keep(T* object)
    {
        // Inserted at the front so that DestroyKept walks from newest to oldest: a material is
        // freed before the shader it was created from.
        m_Objects.insert(m_Objects.begin(), object);
        return object;
    }

    // One cube around the origin, or (combined) all the grid's cubes in world space, cube i in sub-mesh i.
    Mesh* MakeCubes(bool combined)
    {
        Mesh* mesh = Keep(static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest))));
        std::vector<Vector3f> positions;
        std::vector<Vector3f> normals;
        std::vector<float> uvs;
        std::vector<std::vector<uint32_t>> subMeshes;
        for (int i = 0; i < (combined ? kGridSide * kGridSide : 1); ++i)
            AppendCube(combined ? GridCentre(i) : Vector3f(0, 0, 0), positions, normals, uvs, subMeshes.emplace_back());
        const uint32_t count = uint32_t(positions.size());
        mesh->SetVertices(positions.data(), count);
        mesh->SetNormals(normals.data(), count);
        mesh->SetUv(0, uvs.data(), 2, count);
        mesh->SetSubMeshCount(uint32_t(subMeshes.size()), false);
        for (size_t s = 0; s < subMeshes.size(); ++s)
            EXPECT_TRUE(mesh->SetIndices(subMeshes[s].data(), uint32_t(subMeshes[s].size()), uint32_t(s),
                                         kPrimitiveTriangles, true));
        return mesh;
    }

    std::vector<Object*> m_Objects;
    std::vector<GameObject*> m_GameObjects;
};

// Byte `index` of a packed pixel, counted from the lowest: channel 1 of 0x9C9684 is 0x96.
int CubeGridChannel(uint32_t pixel, int index)
{
    return int((pixel >> (8 * index)) & 0xFF);
}

// Compares the three low bytes one by one and ignores the top byte, so alpha never decides a
// match. The tolerance is inclusive: with 2, the values 130 and 132 are close and 130 and 133 are
// not.
bool CubeGridClose(uint32_t a, uint32_t b, int tolerance)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(CubeGridChannel(a, c) - CubeGridChannel(b, c)) > tolerance)
            return false;
    return true;
}
} // namespace

// A grid of 100 lit cubes of one mesh and material gives the same image drawn instanced, as one static batch of a
// combined mesh, dynamically batched and one by one, with the draw counts each way promises.
TEST_F(CubeGridBatchingPixelTest, InstancedStaticDynamicAndOneByOneDrawTheSameGrid)
{
    GLESTestDevice device(3, kGridSize, kGridSize);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ScopedGfxDeviceTestSwap slots(gfx);
    const KeptObjectsScope kept(*this);
    // A full copy, because `render` overwrites hasInstancing for each frame; it also remembers
    // whether the device could instance at all.
    const GraphicsCaps savedCaps = GetGraphicsCaps();
    // The build settings' dynamic-batching switch, on a manager of the test's own when none is loaded.
    BuildSettings ownBuild(kMemTest);
    Object* const savedBuild = GetManagerByIndex(ManagerContext::kBuildSettings);
    if (savedBuild == nullptr)
        SetManagerByIndex(ManagerContext::kBuildSettings, &ownBuild);
    // Fetched after the fallback above is installed, since `render` writes through this pointer.
    BuildSettings* build = GetBuildSettingsPtr();
    const bool savedDynamicBatching = build->enableDynamicBatching;

    ScopedLightColorSpace gamma(0);
    BuiltinTextures builtins;
    builtins.Create();
    // The context is global, so the test creates one only when none exists and later destroys only
    // the one it created.
    const bool ownsContext = gShaderPassContext == nullptr;
    if (ownsContext)
        ShaderPassContext::CreateGlobal();
    std::string error;
    Shader* diffuse = Keep<Shader>(LoadAuthoredShader("Diffuse", error));
    ASSERT_TRUE(diffuse != nullptr && diffuse->IsSupported()) << error;
    Material* material = Keep(Material::CreateMaterial(diffuse, 0));
    material->SetColor(FastPropertyName("_Color"), {0.8f, 0.9f, 1.0f, 1});
    Mesh* cube = MakeCubes(false);
    Mesh* combined = MakeCubes(true);

    RenderSettings settings(kMemTest);
    settings.Reset();
    settings.m_AmbientMode = kAmbientFlat;
    settings.m_AmbientSkyColor = ColorRGBAf(0.2f, 0.25f, 0.3f, 1.0f);
    settings.PushAmbientVectors();

    Camera& camera = MakeCamera("grid");
    camera.SetAspect(1.0f);
    camera.SetFov(60.0f);
    camera.SetNear(0.5f);
    camera.SetFar(100.0f);
    camera.SetClearFlags(Camera::kClearSolidColor);
    camera.SetBackgroundColor({0, 0, 0, 1});
    const Vector3f eye(0.0f, 11.0f, -6.0f);
    TransformOf(camera).SetPosition(eye);
    const Vector3f forward = Normalize(-eye);
    // The shortest rotation from +z to the view direction: axis from the cross product, angle from
    // the dot product. Here forward is about (0, -0.88, 0.48), which gives a turn of about 61
    // degrees around +x. This works only while the direction is not parallel to z, where the cross
    // product would be zero.
    const Vector3f axis = Normalize(Cross(Vector3f(0, 0, 1), forward));
    TransformOf(camera).SetRotation(AxisAngleToQuaternion(axis, std::acos(Dot(Vector3f(0, 0, 1), forward))));

    GameObject& sun = CreateGameObject("sun", {"Transform", "Light"});
    m_GameObjects.push_back(&sun);
    Light& light = *static_cast<Light*>(sun.QueryComponentByType(&TypeOf::Light));
    light.SetType(kLightDirectional);
    light.SetColor(ColorRGBAf(0.5f, 0.45f, 0.35f, 1.0f));
    // Light travels down and away from the camera, so it falls on the tops and on the faces turned
    // to the viewer, at different strengths: N·L is about 0.81 on a top and 0.49 on a -z face.
    // Mixed-up normals would therefore show in the image.
    const Vector3f sunDirection = Normalize(Vector3f(-0.4f, -1.0f, 0.6f));
    const Vector3f sunAxis = Normalize(Cross(Vector3f(0, 0, 1), sunDirection));
    sun.QueryTransform()->SetRotation(AxisAngleToQuaternion(sunAxis, std::acos(Dot(Vector3f(0, 0, 1), sunDirection))));
    light.TransformChanged();

    // What one render leaves behind: pixels row by row, so (x, y) is at y * kGridSize + x, and the
    // number of draw calls it took.
    struct Frame
    {
        std::vector<uint32_t> pixels;
        int draws = 0;
    };
    // `blockedCube`: that cube's renderer carries a property block the instance arrays cannot hold (an array).
    // `moving`: the batching flags of the cubes that are not statically batched (bit 1: they may be instanced).
    const auto render = [&](GridMode mode, int blockedCube = -1, uint32_t moving = 3) -> Frame
    {
        // Each frame sets both switches from its mode, so nothing carries over from the previous
        // one. The callbacks are invoked after the change so that whatever is registered there
        // runs against the new caps.
        GetGraphicsCaps().hasInstancing = mode == GridMode::Instanced && savedCaps.hasInstancing;
        GetGraphicsCapsFinishedCallbacks().Invoke();
        build->enableDynamicBatching = mode == GridMode::DynamicBatch;
        SharedRendererScene* scene = VANTO_NEW(SharedRendererScene, kMemTempJobAlloc)(kMemTempJobAlloc);
        std::vector<GameObject*> objects;
        for (int i = 0; i < kGridSide * kGridSide; ++i)
        {
            GameObject& object = CreateGameObject("cube", {"Transform", "MeshFilter", "MeshRenderer"});
            objects.push_back(&object);
            const bool isStatic = mode == GridMode::StaticBatch;
            static_cast<MeshFilter*>(object.QueryComponentByType(&TypeOf::MeshFilter))
                ->SetSharedMeshID((isStatic ? combined : cube)->GetInstanceID());
            auto* renderer = static_cast<MeshRenderer*>(object.QueryComponentByType(&TypeOf::MeshRenderer));
            renderer->SetMaterialCount(1);
            renderer->SetMaterial(material->GetInstanceID(), 0);
            // The cube keeps its mesh, material and place, so only the batching may change; its
            // image is still compared with the plain one.
            if (i == blockedCube)
            {
                ShaderPropertySheet block(kMemTempAlloc);
                const float unread[2] = {1.0f, 2.0f};
                block.SetArrayProperty(FastPropertyName("_GridUnread"), kShaderPropFloat, unread, 4, 2);
                renderer->CopyPropertyBlock(block);
            }
            // The combined mesh already holds world positions, so a static cube only selects
            // sub-mesh i and its transform is left alone. Moving it as well would offset the cube
            // twice.
            if (isStatic)
                renderer->SetStaticBatchInfo(uint16_t(i), 1);
            else
                object.QueryTransform()->SetPosition(GridCentre(i));
            const int node = renderer->AddAsRenderNode(scene->nodeQueue);
            EXPECT_GE(node, 0);
            // A negative result is no valid node index, so the failure is recorded and the cube
            // skipped rather than looked up in the queue.
            if (node < 0)
                continue;
            // As the culled fill marks mesh nodes: they may join batches, and dynamic ones too.
            scene->nodeQueue.GetNode(node).batchFlags = isStatic ? 1 : moving;
        }
        const Matrix4x4f worldToClip = camera.GetWorldToClipMatrix();
        Plane planes[6];
        ExtractProjectionPlanes(worldToClip, planes);
        LightCullingInput input;
        input.cullingPlanes = planes;
        input.cullingPlaneCount = 6;
        input.cameraPosition = eye;
        input.viewDirection = forward;
        input.worldToClip = worldToClip;
        // Both eye entries get the one camera matrix, as there is a single view.
        input.eyeWorldToClip[0] = input.eyeWorldToClip[1] = worldToClip;
        input.nearDistance = input.projectionNear = camera.GetNear();
        input.farDistance = camera.GetFar();
        // Lives on this lambda's stack while the scene keeps a plain pointer to it, so the scene
        // has to be drawn and released before the lambda returns.
        ActiveLights lights;
        CullLights(GetLightManager(), input, lights);
        scene->activeLights = &lights;
        // Comes after the cube loop and CullLights because it takes both the filled node queue and
        // the culled lights.
        ScheduleForwardLightLists(ForwardLightListInput(), scene->nodeQueue, lights, scene->forwardLights);

        gfx.SetViewport(RectInt{0, 0, kGridSize, kGridSize});
        gfx.SetProjectionMatrix(camera.GetProjectionMatrix());
        gfx.SetViewMatrix(camera.GetWorldToCameraMatrix());
        // The counter keeps running across renders, so a frame's draws are the difference between
        // before and after.
        const int callsBefore = gfx.GetFrameStats().draws.calls;
        RenderLoop* loop = CreateRenderLoop(camera);
        CameraRenderLoop::BeginRender(camera, *scene, *loop);
        CullResults results;
        ShadowMapCache shadowMaps;
        CameraRenderLoop::Run(*loop, 1, results, shadowMaps, 0);
        CameraRenderLoop::Cleanup(*loop);
        DeleteRenderLoop(loop);
        scene->Release();
        Frame frame;
        frame.draws = gfx.GetFrameStats().draws.calls - callsBefore;
        // Read back before the next render draws over the same target.
        for (int y = 0; y < kGridSize; ++y)
            for (int x = 0; x < kGridSize; ++x)
                frame.pixels.push_back(device.ReadPixel(x, y));
        // The cubes belong to this frame only; left alive, they would pile up with the next
        // frame's hundred.
        for (GameObject* object : objects)
            DestroyGameObjectHierarchy(*object);
        Renderer::ProcessPendingRenderers(true);
        return frame;
    };

    const Frame oneByOne = render(GridMode::OneByOne);
    const Frame instanced = render(GridMode::Instanced);
    const Frame staticBatch = render(GridMode::StaticBatch);
    const Frame dynamicBatch = render(GridMode::DynamicBatch);
    // Cube 55 lies inside the grid, at column 5 of row 5.
    const Frame instancedBroken = render(GridMode::Instanced, 55);
    // Flag value 1 clears bit 1 for every cube while the device cap stays on, so the flags alone
    // must keep the cubes from being instanced.
    const Frame notInstanceable = render(GridMode::Instanced, -1, 1);
    // Everything global goes back before the checks. The manager slot in particular must stop
    // pointing at `ownBuild`, a local of this test.
    GetGraphicsCaps() = savedCaps;
    GetGraphicsCapsFinishedCallbacks().Invoke();
    build->enableDynamicBatching = savedDynamicBatching;
    SetManagerByIndex(ManagerContext::kBuildSettings, savedBuild);
    if (ownsContext)
        ShaderPassContext::DestroyGlobal();

    EXPECT_EQ(100, oneByOne.draws);
    EXPECT_EQ(1, instanced.draws);
    EXPECT_EQ(1, staticBatch.draws);
    // The exact split is left open; at most four draws for 100 cubes still means an average of 25
    // or more per batch.
    EXPECT_GE(dynamicBatch.draws, 1);
    EXPECT_LE(dynamicBatch.draws, 4);
    // The blocked cube is drawn on its own: the instanced run is cut around it (two draws when it sorts last).
    EXPECT_GE(instancedBroken.draws, 2);
    EXPECT_LE(instancedBroken.draws, 3);
    EXPECT_EQ(100, notInstanceable.draws) << "renderers that may not be instanced are drawn one by one";

    // Pixels whose neighbours in the one-by-one image share their colour: lit faces and background, away from
    // the edges where rounding may move coverage by a pixel.
    int compared = 0;
    // Summed over all five images, unlike `compared`, which restarts for each. Both depend only on
    // the one-by-one image, so every pass adds the same number, and a total above 3000 needs at
    // least 601 lit interior pixels.
    int lit = 0;
    for (const auto& [name, frame] : {std::pair<const char*, const Frame*>{"instanced", &instanced},
                                      {"static", &staticBatch},
                                      {"dynamic", &dynamicBatch},
                                      {"instanced around a blocked cube", &instancedBroken},
                                      {"not instanceable", &notInstanceable}})
    {
        int mismatches = 0;
        compared = 0;
        // The outermost rows and columns are left out because the 3 x 3 neighbourhood below would
        // read outside the image. That leaves 126 * 126 = 15876 candidates, of which more than
        // 8192 must pass as interior.
        for (int y = 1; y + 1 < kGridSize; ++y)
            for (int x = 1; x + 1 < kGridSize; ++x)
            {
                const uint32_t reference = oneByOne.pixels[size_t(y * kGridSize + x)];
                bool interior = true;
                for (int dy = -1; dy <= 1 && interior; ++dy)
                    for (int dx = -1; dx <= 1 && interior; ++dx)
                        interior = CubeGridClose(reference, oneByOne.pixels[size_t((y + dy) * kGridSize + x + dx)], 2);
                if (!interior)
                    continue;
                ++compared;
                lit += (reference & 0xFFFFFF) != 0 ? 1 : 0;
                // The increment runs only for pixels that differ, so every mismatch is counted but
                // just the first five are printed.
                if (!CubeGridClose(reference, frame->pixels[size_t(y * kGridSize + x)], 1) && mismatches++ < 5)
                    ADD_FAILURE() << name << " differs at (" << x << ", " << y << "): " << std::hex << reference
                                  << " one by one, " << frame->pixels[size_t(y * kGridSize + x)];
            }
        EXPECT_EQ(0, mismatches) << name;
    }
    EXPECT_GT(compared, kGridSize * kGridSize / 2);
    EXPECT_GT(lit, 3 * 1000) << "the cubes cover a good part of the image";
}

// Cubes turned 45° about z under a parent stretched twice along x: their world matrices shear, so only normals
// through the inverse world matrix keep the two upper faces lit alike under a light from straight above (the world
// matrix itself would tilt them to half the light). Drawn instanced and one by one, every lit pixel has the colour
// computed here; the instanced program reads the inverses and LOD fades from its instancing blocks.
TEST_F(CubeGridBatchingPixelTest, ShearedCubesLightThroughTheInverseMatricesInstancedAndOneByOne)
{
    GLESTestDevice device(3, kGridSize, kGridSize);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ScopedGfxDeviceTestSwap slots(gfx);
    const KeptObjectsScope kept(*this);
    const GraphicsCaps savedCaps = GetGraphicsCaps();
    // Checked before any global state is changed, since half of this test makes no sense without
    // instancing.
    ASSERT_TRUE(savedCaps.hasInstancing);
    // The expected colour below is a plain product and sum of the colour values with no conversion
    // between colour spaces, so the lighting has to work the same way.
    ScopedLightColorSpace gamma(0);
    BuiltinTextures builtins;
    builtins.Create();
    const bool ownsContext = gShaderPassContext == nullptr;
    if (ownsContext)
        ShaderPassContext::CreateGlobal();
    std::string error;
    Shader* diffuse = Keep<Shader>(LoadAuthoredShader("Diffuse", error));
    ASSERT_TRUE(diffuse != nullptr && diffuse->IsSupported()) << error;

    const ColorRGBAf albedo(0.8f, 0.9f, 1.0f, 1.0f);
    Material* material = Keep(Material::CreateMaterial(diffuse, 0));
    material->SetColor(FastPropertyName("_Color"), albedo);
    Mesh* cube = MakeCubes(false);
    RenderSettings settings(kMemTest);
    settings.Reset();
    settings.m_AmbientMode = kAmbientFlat;
    const ColorRGBAf ambient(0.2f, 0.25f, 0.3f, 1.0f);
    settings.m_AmbientSkyColor = ambient;
    settings.PushAmbientVectors();

    Camera& camera = MakeCamera("sheared");
    camera.SetAspect(1.0f);
    camera.SetFov(60.0f);
    camera.SetNear(0.5f);
    camera.SetFar(100.0f);
    camera.SetClearFlags(Camera::kClearSolidColor);
    camera.SetBackgroundColor({0, 0, 0, 1});
    const Vector3f eye(0.0f, 6.0f, 0.0f);
    // A quarter turn about x takes +z to -y. Camera and sun share it, so the view and the light
    // both go straight down and the visible faces are the two upper ones of each cube.
    const Quaternionf lookDown = AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.5707964f);
    TransformOf(camera).SetPosition(eye);
    TransformOf(camera).SetRotation(lookDown);
    GameObject& sun = CreateGameObject("sun", {"Transform", "Light"});
    m_GameObjects.push_back(&sun);
    Light& light = *static_cast<Light*>(sun.QueryComponentByType(&TypeOf::Light));
    light.SetType(kLightDirectional);
    const ColorRGBAf lightColour(0.5f, 0.45f, 0.35f, 1.0f);
    light.SetColor(lightColour);
    sun.QueryTransform()->SetRotation(lookDown);
    light.TransformChanged();

    GameObject& parent = CreateGameObject("stretch", {"Transform"});
    m_GameObjects.push_back(&parent);
    // The scale sits on the parent and the 45 degree turn on the children, so the stretch is
    // applied after the turn. That order shears the cubes; both on one transform would scale along
    // the cube's own axes and leave its faces square.
    parent.QueryTransform()->SetLocalScale(Vector3f(2.0f, 1.0f, 1.0f));

    const auto render = [&](bool instanced) -> std::vector<uint32_t>
    {
        GetGraphicsCaps().hasInstancing = instanced;
        GetGraphicsCapsFinishedCallbacks().Invoke();
        SharedRendererScene* scene = VANTO_NEW(SharedRendererScene, kMemTempJobAlloc)(kMemTempJobAlloc);
        std::vector<GameObject*> objects;
        // Two cubes are the fewest that tell the paths apart: one draw instanced, two without. The
        // parent's stretch puts them at world x = -1.6 and 1.6, and each reaches about 1.13 to
        // either side, so they do not overlap.
        for (const float x : {-0.8f, 0.8f})
        {
            GameObject& object = CreateGameObject("cube", {"Transform", "MeshFilter", "MeshRenderer"});
            objects.push_back(&object);
            EXPECT_TRUE(object.QueryTransform()->SetParent(parent.QueryTransform()));
            object.QueryTransform()->SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
            object.QueryTransform()->SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.7853982f));
            static_cast<MeshFilter*>(object.QueryComponentByType(&TypeOf::MeshFilter))
                ->SetSharedMeshID(cube->GetInstanceID());
            auto* renderer = static_cast<MeshRenderer*>(object.QueryComponentByType(&TypeOf::MeshRenderer));
            renderer->SetMaterialCount(1);
            renderer->SetMaterial(material->GetInstanceID(), 0);
            const int node = renderer->AddAsRenderNode(scene->nodeQueue);
            EXPECT_GE(node, 0);
            if (node >= 0)
                scene->nodeQueue.GetNode(node).batchFlags = 3;
        }
        const Matrix4x4f worldToClip = camera.GetWorldToClipMatrix();
        Plane planes[6];
        ExtractProjectionPlanes(worldToClip, planes);
        LightCullingInput input;
        input.cullingPlanes = planes;
        input.cullingPlaneCount = 6;
        input.cameraPosition = eye;
        input.viewDirection = Vector3f(0, -1, 0);
        input.worldToClip = worldToClip;
        input.eyeWorldToClip[0] = input.eyeWorldToClip[1] = worldToClip;
        input.nearDistance = input.projectionNear = camera.GetNear();
        input.farDistance = camera.GetFar();
        ActiveLights lights;
        CullLights(GetLightManager(), input, lights);
        scene->activeLights = &lights;
        ScheduleForwardLightLists(ForwardLightListInput(), scene->nodeQueue, lights, scene->forwardLights);
        gfx.SetViewport(RectInt{0, 0, kGridSize, kGridSize});
        gfx.SetProjectionMatrix(camera.GetProjectionMatrix());
        gfx.SetViewMatrix(camera.GetWorldToCameraMatrix());
        const int callsBefore = gfx.GetFrameStats().draws.calls;
        RenderLoop* loop = CreateRenderLoop(camera);
        CameraRenderLoop::BeginRender(camera, *scene, *loop);
        CullResults results;
        ShadowMapCache shadowMaps;
        CameraRenderLoop::Run(*loop, 1, results, shadowMaps, 0);
        CameraRenderLoop::Cleanup(*loop);
        DeleteRenderLoop(loop);
        scene->Release();
        EXPECT_EQ(instanced ? 1 : 2, gfx.GetFrameStats().draws.calls - callsBefore) << instanced;
        std::vector<uint32_t> pixels;
        for (int y = 0; y < kGridSize; ++y)
            for (int x = 0; x < kGridSize; ++x)
                pixels.push_back(device.ReadPixel(x, y));
        for (GameObject* object : objects)
            DestroyGameObjectHierarchy(*object);
        Renderer::ProcessPendingRenderers(true);
        return pixels;
    };
    const std::vector<uint32_t> oneByOne = render(false);
    const std::vector<uint32_t> instanced = render(true);
    // The instanced variant's layout (its program made by the draw above): all three built-in arrays, 250 instances a
    // draw.
    {
        ShaderKeywordSet instancing;
        instancing.Enable(kKeywordInstancingOn);
        const ShaderLab::PassState& state = diffuse->GetIntShader()->subShaders[0]->passes[0]->GetState();
        // Indexed by program kind; stages without a program stay null.
        const GpuProgramParameters* stages[InstancingLayout::kStageCount] = {};
        for (const int kind : {ShaderLab::kProgramKindVertex, ShaderLab::kProgramKindFragment})
        {
            const ShaderLab::SubProgram* variant = state.GetProgram(kind)->BestMatch(instancing);
            ASSERT_NE(nullptr, variant);
            stages[kind] = &variant->GetParameters();
        }
        InstancingLayout layout;
        layout.Build(stages);
        EXPECT_EQ(250, layout.maxInstances);
        EXPECT_TRUE(layout.usesObjectToWorld);
        EXPECT_TRUE(layout.usesWorldToObject);
        EXPECT_TRUE(layout.usesLODFade);
        // Two 4 x 4 float matrices of 64 bytes each and one 4-byte float for the fade, 132 bytes
        // in all.
        EXPECT_EQ(64 + 64 + 4, layout.bytesPerInstance);
    }

    GetGraphicsCaps() = savedCaps;
    GetGraphicsCapsFinishedCallbacks().Invoke();
    if (ownsContext)
        ShaderPassContext::DestroyGlobal();

    // Both upper faces' normals through the inverse: (±0.5, 1, 0) normalised, so N·L = 2 / √5.
    const float lambert = 2.0f / std::sqrt(5.0f);
    // Ambient plus sun times N·L, tinted by the material, clamped to 1 and rounded to a byte. Red:
    // (0.2 + 0.5 * 0.894) * 0.8 = 0.518, which gives 132; green gives 150 and blue 156.
    const auto channel = [&](int c)
    {
        const float base[3] = {ambient.r + lightColour.r * lambert, ambient.g + lightColour.g * lambert,
                               ambient.b + lightColour.b * lambert};
        const float tint[3] = {albedo.r, albedo.g, albedo.b};
        return int(std::lround(std::min(1.0f, base[c] * tint[c]) * 255.0f));
    };
    // Red goes in the lowest byte, the order CubeGridChannel reads, so the result is 0x9C9684.
    const uint32_t expected = uint32_t(channel(0)) | uint32_t(channel(1)) << 8 | uint32_t(channel(2)) << 16;
    for (const auto& [name, pixels] :
         {std::pair<const char*, const std::vector<uint32_t>*>{"one by one", &oneByOne}, {"instanced", &instanced}})
    {
        int lit = 0;
        int wrong = 0;
        for (const uint32_t pixel : *pixels)
        {
            // Black is the clear colour and counts as background. A cube drawn black would be
            // skipped here too, and would show up only through the lit count below.
            if ((pixel & 0xFFFFFF) == 0)
                continue;
            // Any other colour fails the test at once; only the first three per image are printed.
            if (CubeGridClose(pixel, expected, 2))
                ++lit;
            else if (wrong++ < 3)
                ADD_FAILURE() << name << ": " << std::hex << pixel << " where " << expected << " was expected";
        }
        EXPECT_GT(lit, 500) << name;
    }
}
