// Scene-culling throughput: the parallel cull of the renderer lists against a brute-force single-threaded loop
// over the same entries and bounds (frustum planes and layer mask, one entry at a time).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/RendererScene.h"

namespace
{
// Entry i and bounds i describe the same renderer. The parameters keep raw pointers into these
// vectors and to output, so the vectors must not be resized and the struct must not move once it
// is set up.
struct SceneCullingBenchScene
{
    std::vector<RendererSceneEntry> entries;
    std::vector<AABB> bounds;
    std::vector<int> visible;
    SceneCullOutput output;
    SceneCullingParameters parameters;
};

// Renderers scattered around a camera at the origin looking down -z; about a third visible.
SceneCullingBenchScene& GetSceneCullingBenchScene(int count)
{
    // Built on first use and then shared by both benchmarks, so they cull identical entries. Slot
    // 0 serves 10,000 and slot 1 serves 100,000; a slot keeps the count it was first built with,
    // so another count would need its own slot.
    static SceneCullingBenchScene* s_Scenes[2] = {};
    SceneCullingBenchScene*& scene = s_Scenes[count > 10000 ? 1 : 0];
    if (scene != nullptr)
        return *scene;
    scene = new SceneCullingBenchScene();
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> position(-300.0f, 300.0f);
    std::uniform_real_distribution<float> size(0.5f, 5.0f);
    // Any non-null renderer: the cull never reads through it.
    static char s_Renderer;
    for (int i = 0; i < count; ++i)
    {
        RendererSceneEntry entry;
        entry.renderer = reinterpret_cast<BaseRenderer*>(&s_Renderer);
        entry.layer = static_cast<int32_t>(rng() % 32);
        scene->entries.push_back(entry);
        scene->bounds.emplace_back(Vector3f(position(rng), position(rng), position(rng)),
                                   Vector3f(size(rng), size(rng), size(rng)));
    }
    scene->visible.resize(static_cast<size_t>(count));
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 16.0f / 9.0f, 0.3f, 500.0f);
    const Vector4f rows[4] = {projection.GetRow(0), projection.GetRow(1), projection.GetRow(2), projection.GetRow(3)};
    // A point is inside when its clip x, y and z lie between -w and w, so each sum or difference
    // of rows is one plane with its inside positive. The camera sits unrotated at the origin, so
    // the projection alone takes world space to clip space.
    const Vector4f planes[6] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                                rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
    Plane cullingPlanes[6];
    for (int i = 0; i < 6; ++i)
    {
        // Scaling normal and offset by the same length keeps the plane where it is and turns its
        // result into a distance: (0, 0, -2, 8) becomes (0, 0, -1, 4).
        const float length = Magnitude(planes[i].xyz());
        cullingPlanes[i] = Plane(planes[i].xyz() / length, planes[i].w / length);
    }
    // With all mask bits set the layer test runs but rejects nothing; visibility depends on the
    // planes alone.
    SetCullingPlanes(scene->parameters, scene->parameters, 0xFFFFFFFFu, cullingPlanes, 6);
    scene->parameters.sources[kRendererSourceDynamicScene] = {scene->entries.data(), scene->bounds.data(), count};
    scene->output.lists[kRendererSourceDynamicScene] = {scene->visible.data(), 0, count};
    scene->parameters.sceneCullOutput = &scene->output;
    return *scene;
}

// The worker count is a benchmark argument, so the job queue is created and destroyed around each
// run. Wall-clock time is reported, as the main thread's CPU time would leave out the work done on
// the workers.
void BM_SceneCullingJobs(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int workers = static_cast<int>(state.range(1));
    SceneCullingBenchScene& scene = GetSceneCullingBenchScene(count);
    CreateWorkerJobQueue("Bench Jobs", "Bench Worker", workers);
    for (auto _ : state)
    {
        JobFence fence = ScheduleSceneCullingJobs(scene.parameters, JobFence());
        SyncFence(fence);
        benchmark::DoNotOptimize(scene.output.lists[kRendererSourceDynamicScene].count);
    }
    DestroyJobSystem();
    state.SetItemsProcessed(state.iterations() * count);
    // The brute-force loop reports the same counter, so a disagreement between the two methods
    // shows up in the results.
    state.counters["visible"] = scene.output.lists[kRendererSourceDynamicScene].count;
}

// The attribute has GCC compile this function at O2 whatever level the rest of the build uses.
// Indices come out in ascending order, and out needs room for all entries, since all may be
// visible.
__attribute__((optimize("O2"))) int BruteForceCull(const SceneCullingBenchScene& scene, int* out)
{
    const SceneCullingParameters& p = scene.parameters;
    int visible = 0;
    for (size_t i = 0; i < scene.entries.size(); ++i)
    {
        const RendererSceneEntry& entry = scene.entries[i];
        if (entry.renderer == nullptr || (p.cullingMask & (1u << entry.layer)) == 0)
            continue;
        if (IntersectAABBPlanes(scene.bounds[i], p.cullingPlanes, p.cullingPlaneCount))
            out[visible++] = static_cast<int>(i);
    }
    return visible;
}

void BM_SceneCullingBruteForce(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    SceneCullingBenchScene& scene = GetSceneCullingBenchScene(count);
    std::vector<int> out(static_cast<size_t>(count));
    int visible = 0;
    for (auto _ : state)
    {
        visible = BruteForceCull(scene, out.data());
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["visible"] = visible;
}
} // namespace

// Workers 1, 2 and all (-1: one fewer than the processors).
BENCHMARK(BM_SceneCullingJobs)->ArgsProduct({{10000, 100000}, {1, 2, -1}})->UseRealTime();
BENCHMARK(BM_SceneCullingBruteForce)->Arg(10000)->Arg(100000)->UseRealTime();
