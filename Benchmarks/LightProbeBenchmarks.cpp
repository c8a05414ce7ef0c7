// Light-probe look-ups per second over a 4×4×4 grid of probe cubes (768 inner cells plus the hull's outer
// cells): the walk from a good hint (last frame's cell of a renderer that moved a little), the walk from no hint
// (-1, starting at cell 0), and the brute-force search that evaluates every cell until one holds the position.
// All three answer the same positions; the counter is look-ups per second.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Runtime/Graphics/LightProbeTestSupport.h"
#include "Runtime/Graphics/LightProbes.h"

namespace
{
struct ProbeGrid
{
    ProbeGrid()
    {
        ProbeSetGenerator::Build(data, 4, 2.0f, Vector3f(-4, -4, -4));
        std::mt19937 random(11);
        std::uniform_real_distribution<float> spread(-3.9f, 3.9f);
        std::uniform_real_distribution<float> nudge(-0.05f, 0.05f);
        for (int i = 0; i < 1024; ++i)
        {
            const Vector3f p(spread(random), spread(random), spread(random));
            current.push_back(Vector3f(p.x + nudge(random), p.y + nudge(random), p.z + nudge(random)));
            // The cell each renderer was found in last frame.
            int32_t cell = -1;
            LightProbeWeights weights;
            float t = 0.0f;
            data.FindTetrahedronWeights(p, cell, weights, t);
            hints.push_back(cell);
        }
    }

    LightProbeData data;
    std::vector<Vector3f> current;
    std::vector<int32_t> hints;
};

ProbeGrid& Grid()
{
    static ProbeGrid grid;
    return grid;
}

void BM_LightProbeLookupGoodHint(benchmark::State& state)
{
    ProbeGrid& grid = Grid();
    for (auto _ : state)
    {
        for (size_t i = 0; i < grid.current.size(); ++i)
        {
            int32_t cell = grid.hints[i];
            LightProbeWeights weights;
            float t = 0.0f;
            grid.data.FindTetrahedronWeights(grid.current[i], cell, weights, t);
            benchmark::DoNotOptimize(weights);
            benchmark::DoNotOptimize(cell);
        }
    }
    state.counters["lookups"] =
        benchmark::Counter(static_cast<double>(grid.current.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LightProbeLookupGoodHint);

void BM_LightProbeLookupNoHint(benchmark::State& state)
{
    ProbeGrid& grid = Grid();
    for (auto _ : state)
    {
        for (const Vector3f& position : grid.current)
        {
            int32_t cell = -1;
            LightProbeWeights weights;
            float t = 0.0f;
            grid.data.FindTetrahedronWeights(position, cell, weights, t);
            benchmark::DoNotOptimize(weights);
            benchmark::DoNotOptimize(cell);
        }
    }
    state.counters["lookups"] =
        benchmark::Counter(static_cast<double>(grid.current.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LightProbeLookupNoHint);

void BM_LightProbeLookupBruteForce(benchmark::State& state)
{
    ProbeGrid& grid = Grid();
    for (auto _ : state)
    {
        for (const Vector3f& position : grid.current)
        {
            LightProbeWeights weights;
            const int32_t cell = ProbeSetGenerator::FindByBruteForce(grid.data, position, weights, 0.0f);
            benchmark::DoNotOptimize(weights);
            benchmark::DoNotOptimize(cell);
        }
    }
    state.counters["lookups"] =
        benchmark::Counter(static_cast<double>(grid.current.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LightProbeLookupBruteForce);
} // namespace
