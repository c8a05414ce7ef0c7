/*
 * Renders small scenes through the forward loop on a GLES test device and compares the pixels read
 * back with colours computed on the CPU. The fixture builds meshes, materials, lights and
 * renderers and keeps them in two lists, which are emptied while the device still exists. A test
 * fills a scene's node queue, gives it active lights and per-object light lists, runs the loop,
 * and then reads the target. The free helpers convert between a spot on a face and the pixel that
 * shows it, so that the expected colour is computed for the exact point which that pixel's centre
 * sees. Later steps rely on earlier ones: nodes and culled lights must exist before the light
 * lists are scheduled, and the lists before the loop runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/ForwardLightLists.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ShadowMapCache.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/LightProbeTestSupport.h"
#include "Runtime/Graphics/LightProbes.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Testing/GLES/GLESCallCounter.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
// A failed load is reported with EXPECT because ASSERT cannot be used in a function that returns a
// value. The null still reaches the caller, which has to stop the test itself before using the
// shader.
Shader* MakeLitLoopShader(const char* fileName)
{
    std::string error;
    Shader* shader = LoadAuthoredShader(fileName, error);
    EXPECT_NE(nullptr, shader) << error;
    return shader;
}

// A square face: centre, outward normal, half its side.
struct LitFace
{
    Vector3f centre;
    Vector3f normal;
    // Half the side, so the ground's 4 makes a square 8 units across.
    float half;
};

// Gives the two in-plane directions that both the mesh builder and the pixel lookup use, so a spot
// (a, b) means the same place in each. For the normal (0, 1, 0) the result is u = (1, 0, 0), v =
// (0, 0, 1); for (0, 0, -1) it is u = (-1, 0, 0), v = (0, -1, 0).
void FaceAxes(const LitFace& face, Vector3f& u, Vector3f& v)
{
    const Vector3f n = Normalize(face.normal);
    // Near-vertical normals take the fixed X axis, since the cross product with the Y axis shrinks
    // to zero there and could not be normalized. X lies in the face as long as the normal has no x
    // part, which holds for the straight up and down faces used here.
    u = std::fabs(n.y) < 0.9f ? Normalize(Cross(Vector3f(0, 1, 0), n)) : Vector3f(1, 0, 0);
    // u × v = −n: the corners below then run clockwise on screen seen from outside, the front-face winding.
    v = Cross(u, n);
}

// Finds the rotation that turns +Z onto a direction, about the axis perpendicular to both. For (1,
// 0, 0) the axis is (0, 1, 0), the sine 1 and the cosine 0, which makes a quarter turn about Y.
// The input need not be unit length, but it must not be zero.
Quaternionf RotationFromZTo(const Vector3f& forward)
{
    const Vector3f z(0.0f, 0.0f, 1.0f);
    const Vector3f f = Normalize(forward);
    const Vector3f axis = Cross(z, f);
    const float sine = Magnitude(axis);
    // Parallel and opposite directions give a zero cross product and so no axis to divide by. They
    // are told apart below by the sign of the dot product: opposite is a half turn about Y,
    // parallel is no turn.
    if (sine > 1e-6f)
        return AxisAngleToQuaternion(axis / sine, std::atan2(sine, Dot(z, f)));
    return Dot(z, f) < 0.0f ? AxisAngleToQuaternion(Vector3f(0, 1, 0), 3.14159265f) : Quaternionf::identity();
}

// A camera over a 64 × 64 target looking at a diffuse ground plane and cube and an unlit quad, lit by a sun and
// a point light: the forward loop's base and add passes against the CPU reference.
class ForwardLoopPixelTest : public CameraTestBase
{
protected:
    void SetUp() override
    {
        CameraTestBase::SetUp();
        Light::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        CreateLightManager();
        // The same 64 × 64 as the test devices and the viewport.
        m_Screen.SetScreenSize(64, 64);
    }

    void TearDown() override
    {
        // Runs before the base class tears down. When a test's own scope has already emptied the
        // lists, this finds nothing left to destroy.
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
        // Cleared so that a second call, from TearDown after the scope, does not destroy the same
        // objects again.
        m_GameObjects.clear();
        // Meshes and materials go after the game objects whose renderers refer to them. Within the
        // list the newest goes first, so a material is destroyed before the shader it was created
        // from.
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
        m_Objects.clear();
    }
    // Declared after the test's device slots, so that the kept objects go first on every way out of a test.
    class KeptObjectsScope
    {
    public:
        explicit KeptObjectsScope(ForwardLoopPixelTest& test) : m_Test(test) {}
        ~KeptObjectsScope() { m_Test.DestroyKept(); }
        KeptObjectsScope(const KeptObjectsScope&) = delete;
        KeptObjectsScope& operator=(const KeptObjectsScope&) = delete;

    private:
        ForwardLoopPixelTest& m_Test;
    };

    // What the loop draws with: gamma space, the built-in textures and a global pass context, made here when none
    // exists and destroyed with the scope.
    class LoopDrawScope
    {
    public:
        LoopDrawScope() : m_OwnsContext(gShaderPassContext == nullptr)
        {
            m_Builtins.Create();
            if (m_OwnsContext)
                ShaderPassContext::CreateGlobal();
        }
        // The destructor body runs before the members are destroyed, so a context made here goes
        // first, then the built-in textures, then the colour space scope.
        ~LoopDrawScope()
        {
            if (m_OwnsContext)
                ShaderPassContext::DestroyGlobal();
        }
        LoopDrawScope(const LoopDrawScope&) = delete;
        LoopDrawScope& operator=(const LoopDrawScope&) = delete;

    private:
        ScopedLightColorSpace m_Gamma{0};
        BuiltinTextures m_Builtins;
        // Decided before the constructor body can create a context, so a context that existed
        // beforehand is left alone.
        bool m_OwnsContext;
    };

    // Hands the object over to the fixture and returns it unchanged, so a creation can be wrapped
    // in place. Inserting at the front makes DestroyKept's forward walk run from newest to oldest.
    template <typename T> T* Keep(T* object)
    {
        m_Objects.insert(m_Objects.begin(), object);
        return object;
    }

    // Builds one mesh with four vertices of its own per face. Faces share no vertices, even where
    // cube edges meet, so each corner keeps its face's normal and the shading stays flat enough to
    // compare with a single-normal reference.
    Mesh* MakeFacesMesh(const std::vector<LitFace>& faces)
    {
        Mesh* mesh = Keep(static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest))));
        std::vector<Vector3f> positions;
        std::vector<Vector3f> normals;
        std::vector<float> uvs;
        std::vector<uint32_t> indices;
        for (const LitFace& face : faces)
        {
            Vector3f u, v;
            FaceAxes(face, u, v);
            // Index of this face's first corner: 0 for the first face, 4 for the second, 8 for the
            // third.
            const uint32_t base = static_cast<uint32_t>(positions.size());
            const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& s : signs)
            {
                positions.push_back(face.centre + (u * s[0] + v * s[1]) * face.half);
                normals.push_back(Normalize(face.normal));
                // Maps the corner signs to texture coordinates: -1 becomes 0 and 1 becomes 1.
                uvs.push_back(0.5f + 0.5f * s[0]);
                uvs.push_back(0.5f + 0.5f * s[1]);
            }
            // Two triangles sharing the diagonal 0–2. As u × v = −n, the edges 0→2 and 0→1 have a
            // cross product along +n, and so do 0→3 and 0→2, so both triangles face outward.
            // Changing this order or the axes alone would turn the faces away from the camera.
            for (const uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u})
                indices.push_back(base + i);
        }
        const uint32_t count = static_cast<uint32_t>(positions.size());
        mesh->SetVertices(positions.data(), count);
        mesh->SetNormals(normals.data(), count);
        mesh->SetUv(0, uvs.data(), 2, count);
        EXPECT_TRUE(
            mesh->SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, kPrimitiveTriangles, true));
        return mesh;
    }

    // Makes a one-material renderer and puts it in the scene's node queue. Mesh and material are
    // attached by instance ID, and their lifetime is held by the keep list. The closing ASSERT
    // leaves this function but not the calling test, which goes on with the object missing from
    // the queue.
    void AddObject(SharedRendererScene& scene, const std::vector<LitFace>& faces, Shader* shader,
                   const Vector3f& colour, int lightProbeUsage = 0)
    {
        Material* material = Keep(Material::CreateMaterial(shader, 0));
        material->SetColor(FastPropertyName("_Color"), {colour.x, colour.y, colour.z, 1});
        Mesh* mesh = MakeFacesMesh(faces);
        GameObject& gameObject = CreateGameObject("object", {"Transform", "MeshFilter", "MeshRenderer"});
        m_GameObjects.push_back(&gameObject);
        static_cast<MeshFilter*>(gameObject.QueryComponentByType(&TypeOf::MeshFilter))
            ->SetSharedMeshID(mesh->GetInstanceID());
        auto* renderer = static_cast<MeshRenderer*>(gameObject.QueryComponentByType(&TypeOf::MeshRenderer));
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(material->GetInstanceID(), 0);
        renderer->SetLightProbeUsage(lightProbeUsage);
        ASSERT_GE(renderer->AddAsRenderNode(scene.nodeQueue), 0);
    }

    // The returned reference belongs to a game object on the fixture's list, so it stays valid
    // until that object is destroyed.
    Light& AddLight(int32_t type, const Vector3f& position, const Vector3f& forward, const ColorRGBAf& colour)
    {
        GameObject& gameObject = CreateGameObject("light", {"Transform", "Light"});
        m_GameObjects.push_back(&gameObject);
        Light& light = *static_cast<Light*>(gameObject.QueryComponentByType(&TypeOf::Light));
        light.SetType(type);
        light.SetColor(colour);
        Place(light, position, forward);
        return light;
    }

    // Also used to move a light between renders. TransformChanged comes after both setters, so the
    // light is notified once its final position and rotation are in place.
    static void Place(Light& light, const Vector3f& position, const Vector3f& forward)
    {
        Transform& transform = *light.GetGameObject().QueryTransform();
        transform.SetPosition(position);
        transform.SetRotation(RotationFromZTo(forward));
        light.TransformChanged();
    }

    std::vector<Object*> m_Objects;
    // Must hold living objects only: a test that destroys one itself has to take it off the list,
    // or DestroyKept would destroy it a second time.
    std::vector<GameObject*> m_GameObjects;
};

// The world point a pixel centre sees on the plane through `face`.
Vector3f PixelOnFace(const Matrix4x4f& clipToWorld, float px, float py, int size, const LitFace& face)
{
    // Pixel coordinates to the −1..1 clip range: on a 64-pixel target the centre 32.5 becomes
    // 0.015625. Callers pass centres, that is the pixel index plus 0.5.
    const float nx = px / float(size) * 2.0f - 1.0f;
    const float ny = py / float(size) * 2.0f - 1.0f;
    // Multiplies by the column-major matrix (element row + 4 × column) and divides by w, which a
    // perspective inverse needs to give a world position.
    const auto unproject = [&clipToWorld](float x, float y, float z)
    {
        const Matrix4x4f& m = clipToWorld;
        float out[4];
        for (int row = 0; row < 4; ++row)
            out[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
        return Vector3f(out[0] / out[3], out[1] / out[3], out[2] / out[3]);
    };
    const Vector3f nearPoint = unproject(nx, ny, -1.0f);
    const Vector3f farPoint = unproject(nx, ny, 1.0f);
    const Vector3f ray = farPoint - nearPoint;
    // Intersects the pixel's ray, from the near plane (z = -1) to the far plane (z = 1), with the
    // face's plane. The face's size is not considered, and the view ray must not run parallel to
    // the face, or the divisor is zero.
    const float t = Dot(face.centre - nearPoint, face.normal) / Dot(ray, face.normal);
    return nearPoint + ray * t;
}

// The pixel whose centre sees the face at its (a, b) spot in face units (−1..1 across it).
bool FacePixel(const Matrix4x4f& worldToClip, const LitFace& face, float a, float b, int size, int& x, int& y)
{
    Vector3f u, v;
    FaceAxes(face, u, v);
    const Vector3f p = face.centre + (u * a + v * b) * face.half;
    float clip[4];
    for (int row = 0; row < 4; ++row)
        clip[row] =
            worldToClip[row] * p.x + worldToClip[4 + row] * p.y + worldToClip[8 + row] * p.z + worldToClip[12 + row];
    // A point with w at or below zero lies behind the camera and would project to a meaningless
    // pixel. In this case x and y stay unwritten, so callers must check the result first.
    if (clip[3] <= 0.0f)
        return false;
    // Picks the pixel that contains the projected spot: 0 in clip range lands on pixel 32 of 64,
    // and exactly 1 gives 64, which the range check rejects. The pixel's centre can differ from
    // the spot by up to half a pixel, so callers go back through PixelOnFace for the point to
    // shade.
    x = int(std::floor((clip[0] / clip[3] * 0.5f + 0.5f) * float(size)));
    y = int(std::floor((clip[1] / clip[3] * 0.5f + 0.5f) * float(size)));
    return x >= 0 && y >= 0 && x < size && y < size;
}

// Channel 0 is the lowest byte: 0xFF204060 gives 96, 64 and 32 for channels 0, 1 and 2.
int PixelChannel(uint32_t pixel, int index)
{
    return int((pixel >> (8 * index)) & 0xFF);
}

// A script of the event that opens the opaque forward loop destroys a light the loop has already assigned.
GameObject* gDoomedLight = nullptr;
// Acts on one event kind and at most once for each light it is given. Clearing the pointer both
// stops a second destruction and lets the test confirm that the event ran.
void DestroyLightAsTheOpaqueLoopOpens(Camera&, int cameraEvent, RenderNodeQueue&)
{
    if (cameraEvent != kCameraEventBeforeForwardOpaque || gDoomedLight == nullptr)
        return;
    DestroyGameObjectHierarchy(*gDoomedLight);
    gDoomedLight = nullptr;
}
} // namespace

// Renders the same view four times: with the point light near the cube, with it out of range, with
// it destroyed in the middle of the loop, and with it gone. The first two are checked against the
// CPU lighting, the last two against the earlier renders.
TEST_F(ForwardLoopPixelTest, BaseAndAddPassesMatchTheCpuLightingReference)
{
    constexpr int kSize = 64;
    // Declaration order sets the order of destruction: the inner block's locals go first, then the
    // kept objects, then the device slots, then the device.
    GLESTestDevice device(3, kSize, kSize);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ScopedGfxDeviceTestSwap slots(gfx);
    const KeptObjectsScope kept(*this);
    {
        const LoopDrawScope drawing;
        Shader* diffuse = Keep<Shader>(MakeLitLoopShader("Diffuse"));
        Shader* unlit = Keep<Shader>(MakeLitLoopShader("Unlit"));
        ASSERT_TRUE(diffuse != nullptr && diffuse->IsSupported());
        ASSERT_TRUE(unlit != nullptr && unlit->IsSupported());

        RenderSettings settings(kMemTest);
        settings.Reset();
        settings.m_AmbientMode = kAmbientFlat;
        settings.m_AmbientSkyColor = ColorRGBAf(0.2f, 0.25f, 0.3f, 1.0f);
        settings.PushAmbientVectors();
        // Must stay equal to the sky colour set above, because the reference lighting takes its
        // ambient from here.
        const Vector3f ambient(0.2f, 0.25f, 0.3f); // the flat ambient: the sky colour

        Camera& camera = MakeCamera("lit");
        camera.SetAspect(1.0f);
        camera.SetFov(60.0f);
        camera.SetNear(0.5f);
        camera.SetFar(100.0f);
        camera.SetClearFlags(Camera::kClearSolidColor);
        camera.SetBackgroundColor({0, 0, 0, 1});
        const Vector3f eye(4.0f, 5.0f, -7.0f);
        TransformOf(camera).SetPosition(eye);
        TransformOf(camera).SetRotation(RotationFromZTo(Vector3f(0.0f, 0.5f, 0.0f) - eye));

        const Vector3f sunDirection = Normalize(Vector3f(-0.4f, -1.0f, 0.6f));
        const ColorRGBAf sunColour(0.5f, 0.45f, 0.35f, 1.0f);
        AddLight(kLightDirectional, Vector3f(0, 10, 0), sunDirection, sunColour);
        const ColorRGBAf pointColour(0.6f, 0.3f, 0.2f, 1.0f);
        // Stands 1 unit above the cube's top (y = 2) and 3 above the ground. With a range of 1.8
        // it reaches the cube but not the ground, so it should add exactly one draw.
        Light& point = AddLight(kLightPoint, Vector3f(0.3f, 3.0f, -0.2f), Vector3f(0, 0, 1), pointColour);
        point.SetRange(1.8f);
        point.SetIntensity(3.0f);
        point.SetRenderMode(kLightRenderModeImportant);

        const LitFace ground{{0, 0, 0}, {0, 1, 0}, 4.0f};
        // Side 2, standing on the ground from (-1, 0, -1) to (1, 2, 1). Indices 0, 1 and 2 are the
        // top, front and right faces, which the checks below pick by position.
        const std::vector<LitFace> cube = {
            {{0, 2, 0}, {0, 1, 0}, 1.0f},   {{0, 1, -1}, {0, 0, -1}, 1.0f}, {{1, 1, 0}, {1, 0, 0}, 1.0f},
            {{-1, 1, 0}, {-1, 0, 0}, 1.0f}, {{0, 1, 1}, {0, 0, 1}, 1.0f},   {{0, 0, 0}, {0, -1, 0}, 1.0f},
        };
        const LitFace unlitQuad{{-3.0f, 1.0f, -3.0f}, {0, 0, -1}, 0.8f};
        const Vector3f groundAlbedo(0.9f, 0.8f, 0.7f);
        const Vector3f cubeAlbedo(0.8f, 0.9f, 1.0f);
        const Vector3f unlitColour(0.2f, 0.6f, 0.4f);

        struct RenderResult
        {
            std::vector<uint32_t> pixels;
            int draws = 0;
        };
        // Builds a fresh scene, culls the lights as they stand at the time of the call, runs the
        // loop and returns the target's pixels with the number of draws. Moving or destroying a
        // light between calls is therefore all it takes to change the next result.
        const auto render = [&]() -> RenderResult
        {
            SharedRendererScene* scene = VANTO_NEW(SharedRendererScene, kMemTempJobAlloc)(kMemTempJobAlloc);
            AddObject(*scene, {ground}, diffuse, groundAlbedo);
            AddObject(*scene, cube, diffuse, cubeAlbedo);
            AddObject(*scene, {unlitQuad}, unlit, unlitColour);
            // The camera's cull: its lights, then the per-object light lists.
            const Matrix4x4f worldToClip = camera.GetWorldToClipMatrix();
            Plane planes[6];
            ExtractProjectionPlanes(worldToClip, planes);
            LightCullingInput input;
            input.cullingPlanes = planes;
            input.cullingPlaneCount = 6;
            input.cameraPosition = eye;
            input.viewDirection = Normalize(Vector3f(0.0f, 0.5f, 0.0f) - eye);
            input.worldToClip = worldToClip;
            // Both eyes get the one camera matrix, as this view is not stereo.
            input.eyeWorldToClip[0] = input.eyeWorldToClip[1] = worldToClip;
            input.nearDistance = input.projectionNear = camera.GetNear();
            input.farDistance = camera.GetFar();
            ActiveLights lights;
            CullLights(GetLightManager(), input, lights);
            // The scene keeps a pointer to this local, so the scene must be released before the
            // lambda returns, as it is below.
            scene->activeLights = &lights;
            // Needs the nodes already in the queue and the lights already culled, since it works
            // from both.
            ScheduleForwardLightLists(ForwardLightListInput(), scene->nodeQueue, lights, scene->forwardLights);

            // The loop is run directly here, so the viewport and camera matrices have to be set on
            // the device beforehand.
            gfx.SetViewport(RectInt{0, 0, kSize, kSize});
            gfx.SetProjectionMatrix(camera.GetProjectionMatrix());
            gfx.SetViewMatrix(camera.GetWorldToCameraMatrix());
            // Created just before the loop, and read after it, so that the total covers the loop's
            // draws.
            GLESCallCounter counter(gfx.GetApi());
            RenderLoop* loop = CreateRenderLoop(camera);
            CameraRenderLoop::BeginRender(camera, *scene, *loop);
            CullResults results;
            ShadowMapCache shadowMaps;
            CameraRenderLoop::Run(*loop, 1, results, shadowMaps, 0);
            CameraRenderLoop::Cleanup(*loop);
            DeleteRenderLoop(loop);
            scene->Release();
            RenderResult result;
            result.draws = counter.DrawCalls();
            // Stored row by row, so pixel (32, 10) is at index 10 × 64 + 32 = 672, the same
            // formula the check uses.
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                    result.pixels.push_back(device.ReadPixel(x, y));
            return result;
        };

        // The camera does not move during the test, so one matrix and its inverse serve all the
        // renders.
        const Matrix4x4f worldToClip = camera.GetWorldToClipMatrix();
        Matrix4x4f clipToWorld;
        ASSERT_TRUE(worldToClip.Invert(clipToWorld));
        // Samples nine spots on a face, at −0.5, 0 and 0.5 along both axes, which keeps clear of
        // the edges where a neighbouring face could cover the pixel. Spots outside the target are
        // skipped.
        const auto expectFace = [&](const RenderResult& result, const LitFace& face, const Vector3f& albedo,
                                    const std::vector<ReferenceLight>& lights, const char* name, bool lit)
        {
            int checked = 0;
            for (const float a : {-0.5f, 0.0f, 0.5f})
                for (const float b : {-0.5f, 0.0f, 0.5f})
                {
                    int x, y;
                    if (!FacePixel(worldToClip, face, a, b, kSize, x, y))
                        continue;
                    const Vector3f p = PixelOnFace(clipToWorld, float(x) + 0.5f, float(y) + 0.5f, kSize, face);
                    // An unlit face must show its plain colour: (0.2, 0.6, 0.4) is 51, 153, 102 in
                    // bytes. Lit results are capped at 1 below, as an 8-bit channel cannot hold
                    // more, and may differ by 2 steps out of 255.
                    const Vector3f expected =
                        lit ? ReferenceDiffuseColour(albedo, ambient, p, face.normal, lights) : albedo;
                    const uint32_t pixel = result.pixels[size_t(y * kSize + x)];
                    for (int c = 0; c < 3; ++c)
                        EXPECT_NEAR(std::min(expected[c], 1.0f) * 255.0f, PixelChannel(pixel, c), 2.0)
                            << name << " at " << x << "," << y << " channel " << c;
                    ++checked;
                }
            // Without this, a face that is wholly out of view would pass with nothing compared.
            EXPECT_GT(checked, 0) << name;
        };

        ReferenceLight sun;
        sun.colour = Vector3f(sunColour.r, sunColour.g, sunColour.b);
        sun.direction = sunDirection;
        ReferenceLight pointReference;
        pointReference.directional = false;
        // The light's intensity of 3 is multiplied in here, giving (1.8, 0.9, 0.6). Position and
        // range repeat the values given to the real light and must change with them.
        pointReference.colour = Vector3f(pointColour.r, pointColour.g, pointColour.b) * 3.0f;
        pointReference.position = Vector3f(0.3f, 3.0f, -0.2f);
        pointReference.range = 1.8f;

        const RenderResult inRange = render();
        // The faces the camera sees: the top, the front (−z) and the right (+x).
        expectFace(inRange, cube[0], cubeAlbedo, {sun, pointReference}, "cube top", true);
        expectFace(inRange, cube[1], cubeAlbedo, {sun, pointReference}, "cube front", true);
        expectFace(inRange, cube[2], cubeAlbedo, {sun, pointReference}, "cube right", true);
        // A sampling window on the large ground quad, not a mesh of its own. Its spots run from x
        // = 2.4 to 3.2 and z = -2.9 to -2.1, away from the cube and the unlit quad and beyond the
        // point light's reach.
        const LitFace groundSpot{{2.8f, 0, -2.5f}, {0, 1, 0}, 0.8f};
        expectFace(inRange, groundSpot, groundAlbedo, {sun}, "ground", true);
        expectFace(inRange, unlitQuad, unlitColour, {}, "unlit quad", false);

        // At y = 6 the light is 4 units above the cube's top, well past its range of 1.8.
        Place(point, Vector3f(0.3f, 6.0f, -0.2f), Vector3f(0, 0, 1));
        const RenderResult outOfRange = render();
        EXPECT_EQ(inRange.draws - 1, outOfRange.draws) << "the cube's add pass is gone";
        expectFace(outOfRange, cube[0], cubeAlbedo, {sun}, "cube top, point light away", true);
        expectFace(outOfRange, groundSpot, groundAlbedo, {sun}, "ground, point light away", true);

        // Destroyed by a camera event once the loop has assigned it, the point light still lights this frame from
        // the cull's copy, exactly as if it had lived on.
        Place(point, Vector3f(0.3f, 3.0f, -0.2f), Vector3f(0, 0, 1));
        // After the next render this pointer serves only as a value to look up in the list; the
        // object behind it is gone, and so is the light that `point` refers to.
        GameObject* doomed = &point.GetGameObject();
        gDoomedLight = doomed;
        SetCameraEventHandler(&DestroyLightAsTheOpaqueLoopOpens);
        const RenderResult destroyedMidLoop = render();
        // Removed before the last render, which is meant to run without interference.
        SetCameraEventHandler(nullptr);
        ASSERT_EQ(nullptr, gDoomedLight) << "the event ran";
        // The event has already destroyed this object, so it must leave the list before
        // DestroyKept walks it.
        m_GameObjects.erase(std::find(m_GameObjects.begin(), m_GameObjects.end(), doomed));
        EXPECT_EQ(inRange.draws, destroyedMidLoop.draws);
        // Compared exactly, without a tolerance: the destroyed light's frame has to match the
        // first one in every pixel.
        EXPECT_EQ(inRange.pixels, destroyedMidLoop.pixels);
        const RenderResult afterwards = render();
        EXPECT_EQ(outOfRange.draws, afterwards.draws) << "the next cull has no point light";
    }
}

// A quad a quarter of the way from the probes on the left of a cell to those on the right, drawn by the forward
// loop with the diffuse shader: the loop finds it lit by probes and draws its probe variant, so it shows
// albedo × the probes' lighting blended 3 : 1 (the probes' colours change linearly across the cell, which the
// cell's weights reproduce exactly), not the scene's flat ambient.
TEST_F(ForwardLoopPixelTest, AQuadBetweenTwoProbesShowsTheirBlendedLighting)
{
    constexpr int kSize = 64;
    GLESTestDevice device(3, kSize, kSize);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ScopedGfxDeviceTestSwap slots(gfx);
    const KeptObjectsScope kept(*this);
    {
        const LoopDrawScope drawing;
        Shader* diffuse = Keep<Shader>(MakeLitLoopShader("Diffuse"));
        ASSERT_TRUE(diffuse != nullptr && diffuse->IsSupported());

        RenderSettings settings(kMemTest);
        settings.Reset();
        settings.m_AmbientMode = kAmbientFlat;
        // Much darker than the probes, so a loop that fell back to the flat ambient would show
        // about 13, 11 and 10 instead of roughly 166, 69 and 41.
        settings.m_AmbientSkyColor = ColorRGBAf(0.05f, 0.05f, 0.05f, 1.0f);
        settings.PushAmbientVectors();
        settings.RebuildAmbientProbe();
        // The manager slots are pointed at locals of this block and put back at its end. Nothing
        // in between may leave the test early, or a slot would keep pointing at a dead object.
        Object* previousRender = GetManagerByIndex(ManagerContext::kRenderSettings);
        SetManagerByIndex(ManagerContext::kRenderSettings, &settings);

        // One cell of side 4 from (-2, -2, -2): the left probes (x = -2) hold `left`, the right ones (x = 2)
        // `right`, the centre probe halfway.
        auto* probes =
            Keep(static_cast<LightProbes*>(Object::AssignNewInstanceID(VANTO_NEW(LightProbes, kMemTest)(kMemTest))));
        ProbeSetGenerator::Build(probes->GetData(), 1, 4.0f, Vector3f(-2, -2, -2));
        const float left[3] = {0.8f, 0.3f, 0.1f};
        const float right[3] = {0.2f, 0.3f, 0.5f};
        for (int i = 0; i < probes->GetData().GetProbeCount(); ++i)
        {
            // Position across the cell as a fraction: x = -2 gives 0, x = 0 gives 0.5 and x = 2
            // gives 1.
            const float t = (probes->GetData().m_Positions[static_cast<size_t>(i)].x + 2.0f) / 4.0f;
            SphericalHarmonicsL2 sh;
            sh.SetZero();
            // Just the constant coefficient is set, so a probe lights all directions equally and
            // the quad's normal has no effect on the result. For the first channel the centre
            // probe gets 0.8 − 0.6 × 0.5 = 0.5.
            for (int c = 0; c < 3; ++c)
                sh.GetCoefficient(c, 0) = left[c] + (right[c] - left[c]) * t;
            probes->m_BakedCoefficients.push_back(sh);
        }
        LightmapSettings lightmaps(kMemTest);
        Object* previousLightmaps = GetManagerByIndex(ManagerContext::kLightmapSettings);
        SetManagerByIndex(ManagerContext::kLightmapSettings, &lightmaps);
        lightmaps.SetLightProbes(probes);

        Camera& camera = MakeCamera("probes");
        camera.SetOrthographic(true);
        // Half the view height, so the target shows 2 × 2 units around x = -1, y = 0. The quad of
        // side 1 fills the middle 32 × 32 pixels.
        camera.SetOrthographicSize(1.0f);
        camera.SetAspect(1.0f);
        camera.SetNear(0.1f);
        camera.SetFar(20.0f);
        camera.SetClearFlags(Camera::kClearSolidColor);
        camera.SetBackgroundColor({0, 0, 0, 1});
        TransformOf(camera).SetPosition(Vector3f(-1.0f, 0.0f, -5.0f));
        TransformOf(camera).SetRotation(Quaternionf::identity());

        // The quad's centre, where its probes are sampled: x = -1, a quarter of the way across the cell.
        const LitFace quad{{-1.0f, 0.0f, 0.0f}, {0, 0, -1}, 0.5f};
        const Vector3f albedo(1.0f, 0.9f, 0.8f);
        SharedRendererScene* scene = VANTO_NEW(SharedRendererScene, kMemTempJobAlloc)(kMemTempJobAlloc);
        AddObject(*scene, {quad}, diffuse, albedo, 1);
        // Left empty, so no direct light adds to the probes' share.
        ActiveLights lights;
        scene->activeLights = &lights;
        ScheduleForwardLightLists(ForwardLightListInput(), scene->nodeQueue, lights, scene->forwardLights);
        gfx.SetViewport(RectInt{0, 0, kSize, kSize});
        gfx.SetProjectionMatrix(camera.GetProjectionMatrix());
        gfx.SetViewMatrix(camera.GetWorldToCameraMatrix());
        RenderLoop* loop = CreateRenderLoop(camera);
        CameraRenderLoop::BeginRender(camera, *scene, *loop);
        CullResults results;
        ShadowMapCache shadowMaps;
        CameraRenderLoop::Run(*loop, 1, results, shadowMaps, 0);
        CameraRenderLoop::Cleanup(*loop);
        DeleteRenderLoop(loop);
        scene->Release();

        // A pixel well inside the quad, next to its centre.
        const uint32_t pixel = device.ReadPixel(kSize / 2, kSize / 2);
        for (int c = 0; c < 3; ++c)
        {
            // The quad sits a quarter of the way across: the first channel is 0.75 × 0.8 + 0.25 ×
            // 0.2 = 0.65, which at albedo 1 is about 166 of 255.
            const float probe = 0.75f * left[c] + 0.25f * right[c];
            EXPECT_NEAR(albedo[c] * probe * 255.0f, PixelChannel(pixel, c), 2.0) << "channel " << c;
        }

        // Detached while both objects are still alive: the settings end with this block, the
        // probes later with the kept objects.
        lightmaps.SetLightProbes(nullptr);
        SetManagerByIndex(ManagerContext::kLightmapSettings, previousLightmaps);
        SetManagerByIndex(ManagerContext::kRenderSettings, previousRender);
    }
}
