// 100,000 height queries on a 513 x 513 terrain: the heightmap's interpolated height (the cell split along its
// diagonal, the corners clamped) beside a plain bilinear lookup over the same sample array.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Terrain/TerrainData.h"

namespace
{
constexpr int kQueries = 100000;

// The terrain and the query points shared by both cases, built before timing. Points come from a
// fixed starting state, so both lookups answer the same queries in the same order.
struct HeightBench
{
    HeightBench()
    {
        EnsureAllTypesInitialized();
        data = static_cast<TerrainData*>(Object::Produce(&TypeOf::TerrainData, 0, kMemDefault, kCreateObjectDefault));
        Heightmap& heightmap = data->GetHeightmap();
        heightmap.m_Levels = 5;
        heightmap.m_Scale = Vector3f(2.0f, 600.0f, 2.0f);
        heightmap.CheckConsistency();
        for (int x = 0; x < heightmap.m_Width; ++x)
            for (int z = 0; z < heightmap.m_Height; ++z)
                heightmap.m_Heights[static_cast<size_t>(x) * heightmap.m_Height + z] =
                    static_cast<int16_t>(16000.0 + 8000.0 * std::sin(x * 0.05) * std::cos(z * 0.03));
        // A linear congruential generator whose unsigned arithmetic wraps at 32 bits. Dropping the
        // low 8 bits leaves 24, which a float holds exactly, so dividing by 2^24 gives values from
        // 0 up to but not including 1.
        uint32_t state = 12345;
        for (int i = 0; i < kQueries; ++i)
        {
            state = state * 1664525u + 1013904223u;
            const float u = static_cast<float>(state >> 8) / 16777216.0f;
            state = state * 1664525u + 1013904223u;
            const float v = static_cast<float>(state >> 8) / 16777216.0f;
            points.push_back({u, v});
        }
    }
    ~HeightBench() { DestroyAndFreeObject(data); }

    struct Point
    {
        float u, v;
    };
    TerrainData* data = nullptr;
    std::vector<Point> points;
};

void TerrainInterpolateHeight(benchmark::State& state)
{
    HeightBench bench;
    const Heightmap& heightmap = bench.data->GetHeightmap();
    for (auto _ : state)
    {
        // Summing the heights makes each lookup count towards a result the compiler has to keep.
        float sum = 0.0f;
        for (const HeightBench::Point& point : bench.points)
            sum += heightmap.InterpolateHeight(point.u, point.v);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(TerrainInterpolateHeight);

// What a user would write over the raw samples: four reads and a bilinear blend.
void TerrainPlainBilinearLookup(benchmark::State& state)
{
    HeightBench bench;
    const Heightmap& heightmap = bench.data->GetHeightmap();
    const int16_t* samples = heightmap.m_Heights.data();
    // One side length serves as the row stride and as the limit on both axes, which relies on the
    // terrain being square.
    const int side = heightmap.m_Height;
    // Converts a raw sample to a height: 32766 becomes the full 600, and 16000 about 293.
    const float toLocal = heightmap.m_Scale.y / 32766.0f;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (const HeightBench::Point& point : bench.points)
        {
            const float fx = point.u * static_cast<float>(side - 1);
            const float fz = point.v * static_cast<float>(side - 1);
            // Keeps the cell's far corner inside the array. With 513 samples a side, u = 1 gives
            // fx = 512. x is held at 511 and tx becomes 1, so the blend lands on the last sample
            // instead of reading past it.
            const int x = std::min(static_cast<int>(fx), side - 2);
            const int z = std::min(static_cast<int>(fz), side - 2);
            const float tx = fx - static_cast<float>(x);
            const float tz = fz - static_cast<float>(z);
            // Samples are x-major, so row[1] is the next sample along z and row[side] the next
            // along x. That is why tz weights the h01 side and tx the h10 side. With tx = 0.25 and
            // tz = 0.5 the weights of h00, h01, h10 and h11 are 0.375, 0.375, 0.125 and 0.125.
            const int16_t* row = samples + static_cast<size_t>(x) * side + z;
            const float h00 = row[0];
            const float h01 = row[1];
            const float h10 = row[side];
            const float h11 = row[side + 1];
            sum += toLocal * ((1.0f - tx) * ((1.0f - tz) * h00 + tz * h01) + tx * ((1.0f - tz) * h10 + tz * h11));
        }
        benchmark::DoNotOptimize(sum);
    }
    // An item is one height query, so the two cases can be compared as queries per second.
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(TerrainPlainBilinearLookup);
} // namespace
