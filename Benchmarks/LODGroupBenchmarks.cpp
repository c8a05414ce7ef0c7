/*
 * Compares two ways of choosing a level of detail for many groups: the manager's CalculateLODs and
 * a direct loop over the group objects. Both start from MakeLODBenchScene and LODBenchCamera, so
 * they see the same groups from the same viewpoint. Each yields masks, and the rates count groups
 * per second.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/LODGroup.h"
#include "Runtime/Graphics/LODGroupManager.h"

namespace
{
// Groups, positions and sizes run in parallel: index g means the same group in all three. The
// manager is declared last and so is destroyed first, while the groups registered with it still
// exist.
struct LODBenchScene
{
    std::vector<std::unique_ptr<LODGroup>> groups;
    std::vector<Vector3f> positions;
    std::vector<float> sizes;
    LODGroupManager manager;
};

// 10,000 three-level groups scattered around the camera, sizes 1 to 10.
std::unique_ptr<LODBenchScene> MakeLODBenchScene(int count)
{
    auto scene = std::make_unique<LODBenchScene>();
    // The fixed seed gives both benchmarks the same scene.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> position(-300.0f, 300.0f);
    std::uniform_real_distribution<float> size(1.0f, 10.0f);
    scene->manager.Reserve(count + 1);
    for (int i = 0; i < count; ++i)
    {
        auto group = std::make_unique<LODGroup>(i + 1, nullptr);
        std::vector<LOD> lods(3);
        // Heights must fall from level to level, because the direct loop takes the first one
        // exceeded.
        lods[0].screenRelativeHeight = 0.6f;
        lods[1].screenRelativeHeight = 0.3f;
        lods[2].screenRelativeHeight = 0.05f;
        group->SetLODs(std::move(lods));
        const Vector3f at(position(rng), position(rng), position(rng));
        const float s = size(rng);
        // The levels are set before the group is registered. The index the manager returns is
        // stored in the group, and the unique_ptr keeps the group's address stable while the
        // vector grows.
        group->SetCullIndex(scene->manager.AddLODGroup(*group, at, s));
        scene->positions.push_back(at);
        scene->sizes.push_back(s);
        scene->groups.push_back(std::move(group));
    }
    return scene;
}

SceneCullingParameters LODBenchCamera()
{
    SceneCullingParameters parameters;
    parameters.fieldOfView = 60.0f;
    parameters.lodPosition = Vector3f(3.0f, 1.0f, -2.0f);
    return parameters;
}

// The manager's pass over its compact records; the time moves on each iteration so every call updates.
void BM_LODSelectionManager(benchmark::State& state)
{
    auto scene = MakeLODBenchScene(static_cast<int>(state.range(0)));
    const SceneCullingParameters camera = LODBenchCamera();
    double now = 1.0;
    for (auto _ : state)
    {
        now += 0.01;
        const LODCameraArrays arrays = scene->manager.CalculateLODs(camera, 1, now, 0.01f);
        benchmark::DoNotOptimize(arrays.masks);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LODSelectionManager)->Arg(10000);

// The plain loop: for every group, its screen-relative height from the camera's distance, compared with each
// level's height read from the group's own description.
void BM_LODSelectionBruteForce(benchmark::State& state)
{
    auto scene = MakeLODBenchScene(static_cast<int>(state.range(0)));
    const SceneCullingParameters camera = LODBenchCamera();
    std::vector<uint8_t> masks(scene->groups.size());
    // Half the field of view in radians: 60 degrees gives tan(30°), about 0.577.
    const double halfTan = std::tan(double(camera.fieldOfView) / 360.0 * M_PI);
    for (auto _ : state)
    {
        for (size_t g = 0; g < scene->groups.size(); ++g)
        {
            const LODGroup& group = *scene->groups[g];
            const float distance = Magnitude(scene->positions[g] - camera.lodPosition);
            // Size divided by the visible height at that distance. Size 5 at distance 10 gives 5 /
            // 11.55 = 0.43, which exceeds 0.3 but not 0.6, so level 1 is chosen and the mask is 2.
            const float height = scene->sizes[g] / static_cast<float>(2.0 * halfTan * distance);
            uint8_t mask = 0;
            for (int i = 0; i < group.GetLODCount(); ++i)
                if (height > group.GetLOD(i).screenRelativeHeight)
                {
                    mask = static_cast<uint8_t>(1u << i);
                    // A greater height exceeds the later thresholds as well, so the search stops
                    // at the first match. With no match the mask stays 0.
                    break;
                }
            masks[g] = mask;
        }
        benchmark::DoNotOptimize(masks.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LODSelectionBruteForce)->Arg(10000);
} // namespace
