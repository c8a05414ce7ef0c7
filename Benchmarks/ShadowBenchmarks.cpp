// Shadows: the caster culling of three shadowed lights over a random scene, as jobs against a plain loop over the
// same nodes (same tests, same scene), and one sun's shadow map over 1,000 unlit cube casters on llvmpipe (one
// cascade, so a map is a cascade), at one job worker and at all of them. The figures asked for are the ratios.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Benchmarks/CameraFrameBench.h"
#include "Runtime/Camera/CameraCulling.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/ShadowCasterCulling.h"
#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Camera/ShadowMapJobHeader.h"
#include "Runtime/Camera/ShadowMapRendering.h"
#include "Runtime/Camera/ShadowMapSetup.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Core/Math/Sphere.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Shims/OS/GLContext.h"

namespace
{
// Two benchmark groups share one pattern: a scene is built once on first use, kept for the whole
// process, and looped over by the cases. The culling pair takes 50,000 bare BenchCaster boxes and
// three lights from CullingScene, makes fresh active-light records in each iteration and then
// tests the boxes either through fenced jobs or in a direct call per light. The map case builds
// real game objects in MapBench and runs camera culling, map preparation and drawing in that
// order. Cases that use jobs create the queue before their loop and destroy it after reading the
// thread count.
class BenchCaster final : public BaseRenderer
{
public:
    // A renderer reduced to what culling reads: a box, a layer and the cast-shadows flag.
    explicit BenchCaster(const AABB& box) : BaseRenderer(1)
    {
        // There is no transform behind the renderer, so the local and world boxes are the same;
        // the empty UpdateTransformInfo leaves them as set here.
        m_WorldAABB = m_LocalAABB = box;
        SetCastShadows(1);
    }
    int GetLayer() const override { return 0; }
    // With no materials there is nothing to draw, which suits the culling cases, as they stop at
    // the list of kept casters.
    int GetMaterialCount() const override { return 0; }
    int32_t GetMaterial(int) const override { return 0; }
    void UpdateTransformInfo() override {}
};

// 50,000 boxes around a perspective camera looking down −z, and a directional, a point and a spot light.
struct CullingScene
{
    std::vector<std::unique_ptr<BenchCaster>> renderers;
    // Runs parallel to bounds: entry i and box i describe renderer i, so the two must be filled
    // together and in the same order.
    std::vector<RendererSceneEntry> entries;
    std::vector<AABB> bounds;
    SceneCullingParameters parameters;
    ShadowCullData data;
    // Raw pointers held as long as the scene, which is never deleted.
    std::vector<SharedLightData*> lights;

    CullingScene()
    {
        // The fixed seed gives the jobs and the plain loop the same boxes. Centres span -80 to 80
        // in x, -24 to 24 in y and -120 to 40 in z, so some lie behind the camera or past its far
        // plane and are there to be rejected.
        std::mt19937 random(99);
        std::uniform_real_distribution<float> place(-80.0f, 80.0f);
        for (int i = 0; i < 50000; ++i)
        {
            const AABB box(Vector3f(place(random), place(random) * 0.3f, place(random) - 40.0f), Vector3f(1, 1, 1));
            renderers.push_back(std::make_unique<BenchCaster>(box));
            RendererSceneEntry entry;
            entry.renderer = renderers.back().get();
            entry.layer = i % 8;
            entries.push_back(entry);
            bounds.push_back(box);
        }
        // Stores raw pointers into both vectors, so it has to follow the filling loop; growing
        // either vector later could leave the pointers dangling.
        parameters.sources[0] = {entries.data(), bounds.data(), static_cast<int>(entries.size())};
        parameters.isCameraCull = 1;
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, 0.3f, 80.0f);
        // The camera sits at the origin with no rotation, so its view matrix is the identity and
        // the projection alone maps world to clip.
        data.cameraWorldToClip = data.shadowWorldToClip = data.cullingWorldToClip = projection;
        if (!projection.Invert(data.shadowClipToWorld))
            data.shadowClipToWorld = Matrix4x4f::identity;
        ExtractProjectionPlanes(projection, data.shadowFrustumPlanes);
        // Replaces plane 5 with z = -40 (1 * z + 40 = 0), so the shadow volume ends at the shadow
        // distance of 40 instead of the camera's far distance of 80. The ratio set below is the
        // same 40 / 80 = 0.5.
        data.shadowFrustumPlanes[5] = Plane(Vector3f(0, 0, 1), 40.0f);
        data.projectionNear = 0.3f;
        data.projectionFar = 80.0f;
        data.shadowDistance = 40.0f;
        data.shadowDistanceRatio = 0.5f;
        const struct
        {
            int32_t type;
            Vector3f position, forward;
        } kinds[] = {{kLightDirectional, {0, 30, 0}, {0, -1, 0}},
                     {kLightPoint, {5, 0, -20}, {0, 0, 1}},
                     {kLightSpot, {-5, 2, -5}, {0, 0, -1}}};
        for (const auto& kind : kinds)
        {
            SharedLightData* light = VANTO_NEW(SharedLightData, kMemDefault)(kMemDefault);
            light->m_Type = kind.type;
            light->m_Range = 25.0f;
            light->m_SpotAngle = 50.0f;
            light->m_Shadows.m_Type = 1;
            // The helper axis must not be parallel to forward, or the cross product is zero and
            // cannot be normalised. The directional light points along (0, -1, 0), so |y| = 1
            // exceeds 0.9 and x is used: right becomes (0, 0, -1) and the second axis (1, 0, 0).
            // The other two lights have y = 0 and use the y axis.
            const Vector3f up = std::fabs(kind.forward.y) > 0.9f ? Vector3f(1, 0, 0) : Vector3f(0, 1, 0);
            const Vector3f right = Normalize(Cross(up, kind.forward));
            Matrix4x4f lightToWorld;
            lightToWorld.SetBasisAndPosition(kind.position, right, Cross(kind.forward, right), kind.forward);
            Matrix4x4f worldToLight;
            if (!lightToWorld.Invert(worldToLight))
                worldToLight = Matrix4x4f::identity;
            light->SetTransform(lightToWorld, worldToLight);
            lights.push_back(light);
        }
    }

    // Builds the per-frame light list that culling writes its results into. Both culling cases
    // call it inside their timed loop, so its cost falls equally on each.
    void MakeLights(ActiveLights& active) const
    {
        for (SharedLightData* light : lights)
        {
            ActiveLight& entry = active.Append(*light);
            // Marks the light as visible by hand, since no light culling runs here to decide it.
            entry.litOnScreen = entry.shadowsVisible = true;
        }
        // Runs once all lights are appended, over the whole range from 0, and yields the
        // shadowedLights records that both cases walk.
        AssignShadowedLightSlots(active, 0, active.lights.size());
    }
};

// Each case calls this before its timed loop, so building the scene is not measured.
CullingScene& GetCullingScene()
{
    static CullingScene* s_Scene = new CullingScene();
    return *s_Scene;
}

// Arg: workers (0 for all).
void BM_ShadowCasterCullingJobs(benchmark::State& state)
{
    CullingScene& scene = GetCullingScene();
    // An argument of 0 becomes -1, the request for all workers; 1 is passed through as it is.
    CreateWorkerJobQueue("Shadow Bench Jobs", "Shadow Bench Worker", state.range(0) == 0 ? -1 : int(state.range(0)));
    for (auto _ : state)
    {
        ActiveLights active;
        scene.MakeLights(active);
        CullShadowCasters(scene.data, scene.parameters, active, JobFence());
        // The jobs write into records owned by active, so every fence must be waited on before a
        // count is read and before active goes out of scope at the end of the iteration.
        for (ShadowedLightRecord& record : active.shadowedLights)
            SyncFence(record.cullingFence);
        benchmark::DoNotOptimize(active.shadowedLights[0].visibleCasters[0].count);
    }
    state.counters["workers"] = static_cast<double>(GetJobQueueThreadCount());
    DestroyJobSystem();
    // An item is one node tested against one light: 50,000 * 3 = 150,000 per iteration, counted
    // the same way in the plain loop so that the rates compare directly.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.entries.size() * scene.lights.size()));
}
// Wall-clock time is used because the work runs largely on worker threads, which the calling
// thread's CPU time would miss.
BENCHMARK(BM_ShadowCasterCullingJobs)->ArgName("workers")->Arg(1)->Arg(0)->UseRealTime();

// The same tests in one plain loop per light on this thread.
void BM_ShadowCasterCullingPlainLoop(benchmark::State& state)
{
    CullingScene& scene = GetCullingScene();
    // Sized for the worst case, where every node is kept, and allocated outside the timing. Each
    // light overwrites the previous one's results, as only the count is used.
    std::vector<int> kept(scene.entries.size());
    for (auto _ : state)
    {
        ActiveLights active;
        scene.MakeLights(active);
        for (ShadowedLightRecord& record : active.shadowedLights)
        {
            ShadowCasterCullSetup setup;
            // Derives this light's culling context and fills the record's cullingParameters, which
            // the range call below reads, so the set-up must come first.
            SetUpShadowCasterCulling(scene.data, scene.parameters,
                                     active.lights[static_cast<size_t>(record.activeLightIndex)], record, setup);
            // One call covers the full range from 0 to the entry count, with nothing split up or
            // merged.
            const int count =
                CullShadowCasterRange(setup.context, setup.lightType, record.cullingParameters, scene.entries.data(),
                                      scene.bounds.data(), 0, static_cast<int>(scene.entries.size()), kept.data());
            benchmark::DoNotOptimize(count);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.entries.size() * scene.lights.size()));
}
BENCHMARK(BM_ShadowCasterCullingPlainLoop)->UseRealTime();

// A sun over 1,000 unit cubes drawn with the unlit shader's caster pass, seen by a camera from above.
struct MapBench
{
    // Declared first so that the device and shader exist before the other members and the
    // constructor body; the lambda supplies the light set-up this scene needs.
    CameraFrameBench frame{256, "Unlit",
                           []
                           {
                               Light::InitializeClass();
                               CreateLightManager();
                           }};
    QualitySettings quality{kMemDefault};
    Camera* camera = nullptr;
    Light* sun = nullptr;

    MapBench()
    {
        if (!frame.Ready())
            return;
        // Reset comes before the overrides, as it would otherwise wipe them.
        quality.Reset();
        quality.GetCurrent().shadows = 2;
        quality.GetCurrent().shadowProjection = 1;
        quality.GetCurrent().shadowDistance = 60.0f;
        // Registers the address of a member, so this object must outlive all use of the manager
        // table; GetMapBench never deletes it.
        SetManagerByIndex(ManagerContext::kQualitySettings, &quality);
        Mesh* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemDefault)(kMemDefault)));
        std::vector<Vector3f> positions;
        std::vector<uint32_t> indices;
        for (int axis = 0; axis < 3; ++axis)
            for (float side : {-0.5f, 0.5f})
            {
                // Taken before the face's four corners are added, so it is the index of the first.
                // The second face has base 4 and indices 4, 5, 6, 4, 6, 7; six faces give 24
                // vertices and 36 indices.
                const uint32_t base = static_cast<uint32_t>(positions.size());
                for (const auto& c : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}})
                {
                    float p[3];
                    // The face is fixed at side along axis, and the corners vary along the other
                    // two axes, found by wrapping modulo 3: for axis 2 they are 0 and 1.
                    p[axis] = side;
                    p[(axis + 1) % 3] = c.first;
                    p[(axis + 2) % 3] = c.second;
                    positions.emplace_back(p[0], p[1], p[2]);
                }
                for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
                    indices.push_back(base + i);
            }
        mesh->SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
        mesh->SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, kPrimitiveTriangles, true);
        // Without its buffers on the device the casters' nodes draw nothing.
        mesh->UploadToDevice();
        // One material serves all the casters, so they differ only in position.
        Material* material = Material::CreateMaterial(frame.shader, 0);
        for (int i = 0; i < 1000; ++i)
        {
            GameObject& cube = CreateGameObject("caster", {"Transform", "MeshFilter", "MeshRenderer"});
            // A 30 by 30 grid at a spacing of 2, which leaves gaps of 1 between unit cubes. The
            // first 900 lie at y = 1 and the last 100 start a second layer at y = 2: i = 931 gives
            // x = -28, y = 2, z = -28.
            cube.QueryTransform()->SetPosition(
                Vector3f(-30.0f + 2.0f * float(i % 30), 1.0f + float(i / 900), -30.0f + 2.0f * float((i / 30) % 30)));
            static_cast<MeshFilter*>(cube.QueryComponentByType(&TypeOf::MeshFilter))
                ->SetSharedMeshID(mesh->GetInstanceID());
            auto* renderer = static_cast<MeshRenderer*>(cube.QueryComponentByType(&TypeOf::MeshRenderer));
            renderer->SetMaterialCount(1);
            renderer->SetMaterial(material->GetInstanceID(), 0);
        }
        GameObject& light = CreateGameObject("sun", {"Transform", "Light"});
        sun = static_cast<Light*>(light.QueryComponentByType(&TypeOf::Light));
        sun->SetType(kLightDirectional);
        sun->SetShadows(1);
        // Turning +z by 1.3 radians about x gives roughly (0, -0.96, 0.27), a steep downward light
        // with a slight slant.
        light.QueryTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.3f));
        sun->TransformChanged();
        GameObject& view = CreateGameObject("view", {"Transform", "Camera"});
        camera = static_cast<Camera*>(view.QueryComponentByType(&TypeOf::Camera));
        camera->SetFov(60.0f);
        camera->SetNear(0.5f);
        camera->SetFar(100.0f);
        view.QueryTransform()->SetPosition(Vector3f(0, 25, -45));
        view.QueryTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.6f));
    }
    bool Ready() const { return frame.Ready(); }
};

MapBench& GetMapBench()
{
    static MapBench* s_Bench = new MapBench();
    return *s_Bench;
}

// Arg: workers (0 for all). One iteration: the cull, the map's set-up and fitting, and the map drawn and finished.
void BM_ShadowMapRenderPerCascade(benchmark::State& state)
{
    MapBench& bench = GetMapBench();
    // When the frame is not ready the constructor returns early and camera stays null, so this
    // test must precede any use of the scene. It also precedes the job queue, which the early
    // return would otherwise leave running.
    if (!bench.Ready())
    {
        state.SkipWithError(("no OpenGL ES device or shader: " + osshim::LastGLContextError()).c_str());
        return;
    }
    CreateWorkerJobQueue("Shadow Map Jobs", "Shadow Map Worker", state.range(0) == 0 ? -1 : int(state.range(0)));
    // A global switch, cleared again after the loop so that later benchmarks do not inherit it.
    gShaderPassContext->jobifiedRendering = true;
    GfxDeviceGLES& device = *bench.frame.device;
    device.BeginFrame();
    int64_t casters = 0;
    int64_t draws = 0;
    for (auto _ : state)
    {
        // The whole loop runs inside one device frame and the counter keeps growing, so an
        // iteration's draws are the difference between two readings.
        const int64_t drawsBefore = device.GetFrameStats().draws.calls;
        CullResults results;
        CameraCull(*bench.camera, results, 0);
        for (const ActiveLight& light : results.activeLights->lights)
        {
            // A negative slot means the light was given no shadow map.
            if (light.shadowSlot < 0)
                continue;
            // A box reaching 10,000 units from the origin on each axis, far larger than the
            // roughly 30-unit spread of cubes, so it does not narrow the fitting.
            const AABB bounds(Vector3f(0, 0, 0), Vector3f(1e4f, 1e4f, 1e4f));
            ShadowMapJobHeader* header = PrepareShadowMapJob(results, light, &bounds);
            if (header == nullptr)
                continue;
            // The map is a temporary from the pool; handing it back at once lets the next
            // iteration reuse it instead of piling up textures.
            if (RenderTexture* map = RenderShadowMap(*header, *gShaderPassContext))
                GetRenderTexturePool().ReleaseTemporary(map);
            // Read before the header is released on the next line.
            casters = static_cast<int64_t>(header->casters.size());
            ReleaseShadowMapJob(header);
        }
        draws = device.GetFrameStats().draws.calls - drawsBefore;
        // Waits for the rasteriser inside the timed loop; without it only the submission of the
        // draws would be measured.
        device.Finish();
    }
    device.EndFrame();
    gShaderPassContext->jobifiedRendering = false;
    // Has to be read while the job queue still exists, hence before DestroyJobSystem.
    state.counters["workers"] = static_cast<double>(GetJobQueueThreadCount());
    state.counters["casters"] = static_cast<double>(casters);
    state.counters["draws"] = static_cast<double>(draws);
    DestroyJobSystem();
}
BENCHMARK(BM_ShadowMapRenderPerCascade)
    ->ArgName("workers")
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
} // namespace
