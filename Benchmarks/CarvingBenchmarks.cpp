// Carving one box (half size 1, clearance radius 0.5) into a tile of 256 square polygons (16 x 16 on a 10 m
// tile), from the source block to the new block, on the main thread. Then the re-path of 100 agents after it:
// for each agent the nearest polygons of its start and goal and a full search between them, on the carved tile
// beside the same searches on the uncarved source tile (the paths a user would have without carving).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Navigation/Carving/TileCarving.h"
#include "Runtime/Navigation/Mesh/TestData/NavTestTiles.h"

namespace
{
NavMeshTileRecord GridTile()
{
    NavMeshTileRecord tile;
    tile.tileSize = navtest::kTileSize;
    const float cell = navtest::kTileSize / 16.0f;
    for (int j = 0; j < 16; ++j)
    {
        for (int i = 0; i < 16; ++i)
            tile.polygons.push_back(navtest::Square(i * cell, j * cell, (i + 1) * cell, (j + 1) * cell));
    }
    return tile;
}

CarveShape Box()
{
    CarveShape shape;
    shape.kind = CarveShape::kBox;
    shape.position = Vector3f(5.0f, 0.0f, 5.0f);
    shape.extents = Vector3f(1.0f, 1.0f, 1.0f);
    shape.bounds = MinMaxAABB(Vector3f(4.0f, -1.0f, 4.0f), Vector3f(6.0f, 1.0f, 6.0f));
    return shape;
}

constexpr float kClearanceHeight = 2.0f;
constexpr float kClearanceRadius = 0.5f;

void BM_CarveOneBoxIntoA256PolygonTile(benchmark::State& state)
{
    const dynamic_array<uint8_t> source = navtest::TileBytes(GridTile());
    const CarveShape box = Box();
    for (auto _ : state)
    {
        uint8_t* data = nullptr;
        int size = 0;
        const int status =
            CarveTile(&data, &size, source.data(), 1, &box, kClearanceHeight, kClearanceRadius, navtest::kTileSize);
        benchmark::DoNotOptimize(data);
        if (status != kCarveCarved || data == nullptr)
        {
            state.SkipWithError("the box did not carve");
            break;
        }
        navFree(data);
    }
}
BENCHMARK(BM_CarveOneBoxIntoA256PolygonTile)->Unit(benchmark::kMicrosecond);

// 100 agents on a ring round the tile's middle, each bound for the point opposite.
void Repath(benchmark::State& state, bool carved)
{
    const dynamic_array<uint8_t> source = navtest::TileBytes(GridTile());
    navtest::TestMesh mesh;
    uint8_t* block = nullptr;
    int size = 0;
    if (carved)
    {
        const CarveShape box = Box();
        (void)CarveTile(&block, &size, source.data(), 1, &box, kClearanceHeight, kClearanceRadius, navtest::kTileSize);
    }
    else
    {
        size = static_cast<int>(source.size());
        block = static_cast<uint8_t*>(navAlloc(source.size()));
        std::memcpy(block, source.data(), source.size());
    }
    if (block == nullptr || dtFailed(insertTile(*mesh.mesh, block, size, kTileFreeData, 0, nullptr)))
    {
        navFree(block);
        state.SkipWithError("no tile");
        return;
    }
    dtNavMeshQuery* query = createQuery(*mesh.mesh, 2048);
    const dtQueryFilter filter = navtest::WalkAll();
    std::vector<float> starts, goals;
    for (int i = 0; i < 100; ++i)
    {
        const float angle = static_cast<float>(i) * 6.2831853f / 100.0f;
        const float c = std::cos(angle) * 4.5f, s = std::sin(angle) * 4.5f;
        starts.insert(starts.end(), {5.0f + c, 0.0f, 5.0f + s});
        goals.insert(goals.end(), {5.0f - c, 0.0f, 5.0f - s});
    }
    const float extents[3] = {0.5f, 1.0f, 0.5f};
    dtNavRef path[256];
    int64_t polygons = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < 100; ++i)
        {
            dtNavRef start = 0, goal = 0;
            float snapped[3];
            (void)findNearestPoly(*query, &starts[3 * i], extents, filter, &start, snapped);
            (void)findNearestPoly(*query, &goals[3 * i], extents, filter, &goal, snapped);
            (void)beginPathSearch(*query, start, goal, &starts[3 * i], &goals[3 * i], filter);
            int iterations = 0;
            while (dtInProgress(stepPathSearch(*query, 4096, &iterations)))
            {
            }
            int count = 0;
            (void)finishPathSearch(*query, &count);
            (void)copyPath(*query, path, &count, 256);
            polygons += count;
        }
    }
    benchmark::DoNotOptimize(polygons);
    destroyQuery(query);
}

void BM_RepathHundredAgentsOnTheCarvedTile(benchmark::State& state)
{
    Repath(state, true);
}
BENCHMARK(BM_RepathHundredAgentsOnTheCarvedTile)->Unit(benchmark::kMicrosecond);

void BM_RepathHundredAgentsOnTheSourceTile(benchmark::State& state)
{
    Repath(state, false);
}
BENCHMARK(BM_RepathHundredAgentsOnTheSourceTile)->Unit(benchmark::kMicrosecond);
} // namespace
