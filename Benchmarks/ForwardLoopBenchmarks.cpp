// A camera frame of the forward render loop on llvmpipe: 1,000 or 5,000 diffuse quads under one directional light
// (1 pixel light) or that light and three important point lights reaching every quad (4 pixel lights: three add
// passes per quad), drawn with one job worker or all of them. A frame is the light culling, the per-object light
// lists, the object lists, the loop's set-up, sort and slices, and Finish, so the rasterising counts too.
// There is no outside implementation to run beside it: the figures asked for are the ratios between the cases.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Benchmarks/CameraFrameBench.h"
#include "Runtime/Camera/ForwardLightLists.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Camera/ShadowMapCache.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Shims/OS/GLContext.h"

namespace
{
constexpr int kForwardBenchSize = 256;
// Quads take these materials in turn, quad i getting material i % 8, so neighbours in a row never
// share one.
constexpr int kForwardBenchMaterials = 8;

// Gives the shortest rotation that turns +Z onto forward, which need not be unit length. The axis
// is the cross product, and atan2 of its length and the dot product gives the angle, also beyond
// 90 degrees. For (0.2, -0.3, 1) the sine is about 0.339 and the cosine 0.941, so the angle is
// about 0.346 radians.
Quaternionf ForwardBenchRotation(const Vector3f& forward)
{
    const Vector3f z(0.0f, 0.0f, 1.0f);
    const Vector3f f = Normalize(forward);
    const Vector3f axis = Cross(z, f);
    const float sine = Magnitude(axis);
    // With forward along Z the cross product vanishes and dividing by its length would fail. The
    // point lights pass (0, 0, 1) and get the identity here.
    if (sine > 1e-6f)
        return AxisAngleToQuaternion(axis / sine, std::atan2(sine, Dot(z, f)));
    return Quaternionf::identity();
}

// The device, the shader, a camera and the quads' shared mesh and materials, made once for every case.
struct ForwardBench
{
    // This stays the first member: device and diffuse below are initialised from it, and members
    // are initialised in the order they are declared.
    CameraFrameBench frame{kForwardBenchSize, "Diffuse",
                           []
                           {
                               Light::InitializeClass();
                               CreateLightManager();
                           }};
    GfxDeviceGLES* device = frame.device;
    Shader* diffuse = frame.shader;
    Mesh* mesh = nullptr;
    std::vector<Material*> materials;
    Camera* camera = nullptr;
    std::vector<GameObject*> quads;

    ForwardBench()
    {
        // Without a device the mesh and camera stay null and the lists empty, so a case has to
        // check Ready() before it uses them.
        if (!frame.Ready())
            return;

        mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemDefault)(kMemDefault)));
        // A 2 x 2 quad in the XY plane with its normals towards -Z, where the camera stands. Both
        // triangles run clockwise as seen from there: 0, 2, 1 goes lower left, upper right, lower
        // right.
        const Vector3f positions[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        const Vector3f normals[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
        const float uvs[8] = {0, 0, 1, 0, 1, 1, 0, 1};
        const uint32_t indices[6] = {0, 2, 1, 0, 3, 2};
        mesh->SetVertices(positions, 4);
        mesh->SetNormals(normals, 4);
        mesh->SetUv(0, uvs, 2, 4);
        mesh->SetIndices(indices, 6, 0, kPrimitiveTriangles, true);
        for (int m = 0; m < kForwardBenchMaterials; ++m)
        {
            Material* material = Material::CreateMaterial(diffuse, 0);
            // Red climbs from 0.40 to 0.89 over the eight materials while blue falls from 0.80 to
            // 0.555.
            const float shade = 0.4f + 0.07f * float(m);
            material->SetColor(FastPropertyName("_Color"), {shade, 0.8f, 1.0f - shade * 0.5f, 1});
            materials.push_back(material);
        }
        GameObject& cameraObject = CreateGameObject("bench camera", {"Transform", "Camera"});
        camera = static_cast<Camera*>(cameraObject.QueryComponentByType(&TypeOf::Camera));
        camera->SetAspect(1.0f);
        camera->SetFov(60.0f);
        camera->SetNear(0.5f);
        camera->SetFar(200.0f);
        camera->SetClearFlags(Camera::kClearSolidColor);
        // At 60 units and a 60 degree field of view the camera sees about 34.6 units to each side
        // of the centre at z = 0, which nearly matches the grid's span of -35 to 34.3.
        cameraObject.QueryTransform()->SetPosition(Vector3f(0, 0, -60));
    }

    bool Ready() const { return diffuse != nullptr; }

    // Quads on a grid facing the camera, the first `count` of which are active.
    void EnsureQuads(int count)
    {
        // Quads are added and never removed: after a case with 5,000, a case with 1,000 still
        // finds 5,000 here and takes the first 1,000 itself.
        while (static_cast<int>(quads.size()) < count)
        {
            const int i = static_cast<int>(quads.size());
            GameObject& gameObject = CreateGameObject("quad", {"Transform", "MeshFilter", "MeshRenderer"});
            // A hundred quads to a row, 0.7 apart and 0.6 wide after scaling, so they don't
            // overlap. Quad 4321 is column 21, row 43, at (-20.3, -4.9, 0); a new layer one unit
            // further back would start at 10,000.
            gameObject.QueryTransform()->SetPosition(
                Vector3f(-35.0f + 0.7f * float(i % 100), -35.0f + 0.7f * float((i / 100) % 100), float(i / 10000)));
            gameObject.QueryTransform()->SetLocalScale(Vector3f(0.3f, 0.3f, 1));
            static_cast<MeshFilter*>(gameObject.QueryComponentByType(&TypeOf::MeshFilter))
                ->SetSharedMeshID(mesh->GetInstanceID());
            auto* renderer = static_cast<MeshRenderer*>(gameObject.QueryComponentByType(&TypeOf::MeshRenderer));
            renderer->SetMaterialCount(1);
            renderer->SetMaterial(materials[static_cast<size_t>(i % kForwardBenchMaterials)]->GetInstanceID(), 0);
            quads.push_back(&gameObject);
        }
    }
};

// Kept to the end of the process: the engine's clean-up after the benchmarks destroys its objects, so a static
// destructor running after it would find the registry gone.
ForwardBench& GetForwardBench()
{
    static ForwardBench* s_Bench = new ForwardBench();
    return *s_Bench;
}

// Args: quads, pixel lights (1 or 4), workers (1, or 0 for all).
void BM_ForwardLoopFrame(benchmark::State& state)
{
    ForwardBench& bench = GetForwardBench();
    if (!bench.Ready())
    {
        state.SkipWithError(("no OpenGL ES device or shader: " + osshim::LastGLContextError()).c_str());
        return;
    }
    const int quadCount = static_cast<int>(state.range(0));
    const int pixelLights = static_cast<int>(state.range(1));
    const int workers = state.range(2) == 0 ? -1 : static_cast<int>(state.range(2));
    // A job queue that already exists is used as it is, and the workers argument then has no
    // effect. Only a queue created here is destroyed at the end.
    const bool ownsJobs = !HasJobQueue();
    if (ownsJobs)
        CreateWorkerJobQueue("Forward Bench Jobs", "Forward Bench Worker", workers);
    // One slice for each job thread, and at least one should the count be 0. The override is
    // process-wide state, so it is set back to 0 after the loop.
    SetRenderLoopSliceCountOverride(std::max(GetJobQueueThreadCount(), 1));

    bench.EnsureQuads(quadCount);
    std::vector<GameObject*> lights;
    const auto addLight = [&lights](int32_t type, const Vector3f& position, const Vector3f& forward) -> Light&
    {
        GameObject& gameObject = CreateGameObject("bench light", {"Transform", "Light"});
        lights.push_back(&gameObject);
        Light& light = *static_cast<Light*>(gameObject.QueryComponentByType(&TypeOf::Light));
        light.SetType(type);
        gameObject.QueryTransform()->SetPosition(position);
        gameObject.QueryTransform()->SetRotation(ForwardBenchRotation(forward));
        // Called once the type, position and rotation are all set, so the light is told of its
        // final pose.
        light.TransformChanged();
        return light;
    };
    addLight(kLightDirectional, Vector3f(0, 0, -10), Vector3f(0.2f, -0.3f, 1.0f));
    // Runs no times for one pixel light. For four, the points stand at x = -20, 0 and 20; the
    // farthest quad corner is about 67 units from any of them, well inside the range of 120.
    for (int i = 1; i < pixelLights; ++i)
    {
        Light& point = addLight(kLightPoint, Vector3f(-20.0f + 20.0f * float(i - 1), 0.0f, -15.0f), Vector3f(0, 0, 1));
        point.SetRange(120.0f);
        point.SetRenderMode(kLightRenderModeImportant);
    }

    Camera& camera = *bench.camera;
    GfxDeviceGLES& device = *bench.device;
    // The node queue is filled once, before timing, and reused by every frame; the active lights
    // and the light lists are made anew in each.
    SharedRendererScene* scene = VANTO_NEW(SharedRendererScene, kMemTempJobAlloc)(kMemTempJobAlloc);
    for (int i = 0; i < quadCount; ++i)
        static_cast<MeshRenderer*>(bench.quads[static_cast<size_t>(i)]->QueryComponentByType(&TypeOf::MeshRenderer))
            ->AddAsRenderNode(scene->nodeQueue);
    // The camera does not move during a case, so the matrix, planes and culling input are worked
    // out once, outside the timed loop.
    const Matrix4x4f worldToClip = camera.GetWorldToClipMatrix();
    Plane planes[6];
    ExtractProjectionPlanes(worldToClip, planes);
    LightCullingInput input;
    // The input refers to the local plane array, which therefore has to outlive every CullLights
    // call.
    input.cullingPlanes = planes;
    input.cullingPlaneCount = 6;
    input.cameraPosition = camera.GetPosition();
    input.viewDirection = Vector3f(0, 0, 1);
    input.worldToClip = worldToClip;
    input.eyeWorldToClip[0] = input.eyeWorldToClip[1] = worldToClip;
    input.nearDistance = input.projectionNear = camera.GetNear();
    input.farDistance = camera.GetFar();
    RenderLoop* loop = CreateRenderLoop(camera);
    device.BeginFrame();
    for (auto _ : state)
    {
        ActiveLights active;
        CullLights(GetLightManager(), input, active);
        // The scene borrows a local of this iteration. The light lists scheduled from it are
        // synced and the pointer cleared below, before that local is destroyed.
        scene->activeLights = &active;
        ScheduleForwardLightLists(ForwardLightListInput(), scene->nodeQueue, active, scene->forwardLights);
        device.SetViewport(RectInt{0, 0, kForwardBenchSize, kForwardBenchSize});
        device.SetProjectionMatrix(camera.GetProjectionMatrix());
        device.SetViewMatrix(camera.GetWorldToCameraMatrix());
        CameraRenderLoop::BeginRender(camera, *scene, *loop);
        CullResults results;
        ShadowMapCache shadowMaps;
        CameraRenderLoop::Run(*loop, 1, results, shadowMaps, 0);
        CameraRenderLoop::Cleanup(*loop);
        scene->forwardLights.Sync();
        scene->activeLights = nullptr;
        device.Finish();
    }
    device.EndFrame();
    DeleteRenderLoop(loop);
    scene->Release();
    // The next case must start without these lights, or its pixel light count would be wrong. The
    // quads, camera and materials stay for it.
    for (GameObject* light : lights)
        DestroyGameObjectHierarchy(*light);
    SetRenderLoopSliceCountOverride(0);
    // Read before the queue is destroyed below, so that it reports the threads the case really ran
    // with.
    state.counters["workers"] = static_cast<double>(GetJobQueueThreadCount());
    if (ownsJobs)
        DestroyJobSystem();
    state.SetItemsProcessed(state.iterations() * quadCount);
}
// Two values for each of three arguments make eight cases. Real time is used because work done on
// the job threads would not show in the main thread's CPU time.
BENCHMARK(BM_ForwardLoopFrame)
    ->ArgNames({"quads", "lights", "workers"})
    ->ArgsProduct({{1000, 5000}, {1, 4}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
} // namespace
