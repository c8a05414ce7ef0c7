// 1,000 path searches across one tile of 64 × 64 square polygons: the mesh query's sliced A* (begin, step
// to the end, finish, copy the corridor) beside the plain Dijkstra over the same polygon adjacency a user
// would otherwise write (a priority queue over centroid distances, stopping at the goal). Both take the
// same pairs of polygons and produce the corridor of references; the per-search time is the "search"
// counter.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <queue>
#include <random>
#include <utility>
#include <vector>

#include "Runtime/Navigation/Mesh/dtNavGeometry.h"
#include "Runtime/Navigation/Mesh/dtNavMeshQuery.h"
#include "Tools/Serialize/NavMeshTileWriter.h"

namespace
{
// The grid has 64 * 64 = 4096 polygons. The query's node count, the step limit and the path buffer
// are written as 4096 elsewhere, so they have to follow when this changes.
constexpr int kGridSide = 64;
constexpr int kSearches = 1000;

// Owns the mesh, the query and the search pairs, plus a copy of the polygon adjacency for the
// plain search, so both benchmarks work on one graph.
struct PathBenchMesh
{
    PathBenchMesh()
    {
        NavMeshTileRecord tile;
        tile.tileSize = static_cast<float>(kGridSide);
        for (int z = 0; z < kGridSide; ++z)
        {
            for (int x = 0; x < kGridSide; ++x)
            {
                // Polygons are added row by row, so the cell at x, z has index z * 64 + x.
                // CellCenter relies on this order.
                NavMeshTilePolygon polygon;
                const float x0 = static_cast<float>(x), z0 = static_cast<float>(z);
                polygon.vertices = {{x0, 0, z0}, {x0, 0, z0 + 1}, {x0 + 1, 0, z0 + 1}, {x0 + 1, 0, z0}};
                tile.polygons.push_back(polygon);
            }
        }
        // The bytes are a member, so the buffer given to insertTile stays alive until after the
        // destructor has destroyed the mesh.
        WriteNavMeshTile(tile, bytes);
        mesh = createMesh();
        dtMeshParams params;
        params.tileSize = static_cast<float>(kGridSide);
        (void)initMesh(*mesh, params);
        (void)insertTile(*mesh, bytes.data(), static_cast<int32_t>(bytes.size()), 0, 0, &base);
        query = createQuery(*mesh, 4096);
        // The same cost of 1 for each area, so that no polygon is favoured over another; the plain
        // search knows nothing of areas.
        for (float& cost : filter.areaCost)
            cost = 1.0f;
        filter.includeMask = 0xFFFFFFFFu;

        // The fixed seed repeats the same pairs in each run. Both bounds are inclusive, so cells
        // range from 0 to 4095, and a pair may start and end in the same cell.
        std::mt19937 random(2027);
        std::uniform_int_distribution<int> cell(0, kGridSide * kGridSide - 1);
        for (int i = 0; i < kSearches; ++i)
            pairs.emplace_back(cell(random), cell(random));

        const dtMeshTile& loaded = *tileByRef(*mesh, base);
        adjacency.resize(kGridSide * kGridSide);
        for (int p = 0; p < kGridSide * kGridSide; ++p)
        {
            // Walks the links the mesh itself made when the tile was inserted, which needs the
            // tile to be loaded first. A polygon reference is the tile's base reference with the
            // polygon index in its low bits.
            for (const dtPolyLink* link = polyLinkHead(*mesh, base | dtNavRef(p)); link; link = nextLink(*mesh, *link))
            {
                const int q = static_cast<int>(dtRefPolyIndex(link->ref));
                float a[3], b[3];
                Centroid(loaded, p, a);
                Centroid(loaded, q, b);
                // The weight is the distance between centroids, 1 for two unit cells that share an
                // edge.
                adjacency[p].push_back({q, dtDist(a, b)});
            }
        }
    }
    ~PathBenchMesh()
    {
        // The query was created on the mesh, so it goes first.
        destroyQuery(query);
        destroyMesh(mesh);
    }

    // Averages the polygon's corners. For polygon 0 the corners (0, 0), (0, 1), (1, 1) and (1, 0)
    // in x and z give 0.5, 0, 0.5, the same point CellCenter computes from the index.
    static void Centroid(const dtMeshTile& tile, int p, float* out)
    {
        const dtNavPoly& poly = tile.polys[p];
        out[0] = out[1] = out[2] = 0.0f;
        for (int j = 0; j < poly.vertCount; ++j)
        {
            for (int k = 0; k < 3; ++k)
                out[k] += tile.verts[poly.verts[j] * 3 + k] / poly.vertCount;
        }
    }

    // Inverts the row order of the constructor: p = 130 is x = 130 % 64 = 2 and z = 130 / 64 = 2,
    // so the centre is 2.5, 0, 2.5.
    static void CellCenter(int p, float* out)
    {
        out[0] = static_cast<float>(p % kGridSide) + 0.5f;
        out[1] = 0.0f;
        out[2] = static_cast<float>(p / kGridSide) + 0.5f;
    }

    dynamic_array<uint8_t> bytes{kMemTest};
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtNavRef base = 0;
    dtQueryFilter filter{};
    std::vector<std::pair<int, int>> pairs;
    std::vector<std::vector<std::pair<int, float>>> adjacency;
};

PathBenchMesh& BenchMesh()
{
    // Built on the first call and then shared, so the setup stays outside the timed loops and both
    // benchmarks get the same pairs.
    static PathBenchMesh mesh;
    return mesh;
}

void SetSearchCounter(benchmark::State& state)
{
    // The rate counts 1000 searches per iteration, and the inversion turns searches per second
    // into seconds per search: 20 iterations in 4 s are 20000 searches, shown as 200 microseconds.
    state.counters["search"] =
        benchmark::Counter(kSearches, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_NavMeshQuery_SlicedAStar(benchmark::State& state)
{
    PathBenchMesh& bench = BenchMesh();
    dtNavRef path[4096];
    int64_t nodes = 0;
    for (auto _ : state)
    {
        int total = 0;
        for (const auto& [from, to] : bench.pairs)
        {
            float start[3], end[3];
            PathBenchMesh::CellCenter(from, start);
            PathBenchMesh::CellCenter(to, end);
            dtResult status = beginPathSearch(*bench.query, bench.base | dtNavRef(from), bench.base | dtNavRef(to),
                                              start, end, bench.filter);
            // Each step may use up to 4096 iterations, so a search can need more than one. The
            // loop ends on success and on failure alike.
            while (dtInProgress(status))
                status = stepPathSearch(*bench.query, 4096, nullptr);
            int count = 0;
            (void)finishPathSearch(*bench.query, &count);
            nodes += bench.query->mainPool.nodeCount;
            (void)copyPath(*bench.query, path, &count, 4096);
            total += count;
        }
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(path);
    }
    SetSearchCounter(state);
    // Polygons the search reached, per search.
    state.counters["nodes"] =
        benchmark::Counter(static_cast<double>(nodes) / kSearches, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NavMeshQuery_SlicedAStar)->Unit(benchmark::kMillisecond);

void BM_NavMeshQuery_PlainDijkstra(benchmark::State& state)
{
    PathBenchMesh& bench = BenchMesh();
    const int nodes = kGridSide * kGridSide;
    std::vector<float> distance(nodes);
    std::vector<int> parent(nodes);
    std::vector<dtNavRef> path;
    int64_t reached = 0;
    for (auto _ : state)
    {
        int total = 0;
        for (const auto& [from, to] : bench.pairs)
        {
            // Both arrays are reset in full for each search, 4096 entries each, and that is part
            // of the time measured.
            std::fill(distance.begin(), distance.end(), kNavFloatMax);
            std::fill(parent.begin(), parent.end(), -1);
            using Entry = std::pair<float, int>;
            // std::greater puts the smallest distance on top; the default order would hand out the
            // farthest polygon first.
            std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
            distance[from] = 0.0f;
            open.push({0.0f, from});
            while (!open.empty())
            {
                const auto [d, p] = open.top();
                open.pop();
                // Stops when the goal is taken from the queue, not when it is first reached,
                // because only then can no shorter way turn up.
                if (p == to)
                    break;
                // The queue cannot lower an entry, so a better distance is pushed as a second one.
                // If a polygon was pushed at 5 and then at 4, the 4 is expanded and the 5 is
                // dropped here.
                if (d > distance[p])
                    continue;
                for (const auto& [q, w] : bench.adjacency[p])
                {
                    if (d + w < distance[q])
                    {
                        // Counts a polygon the first time it is reached, so this must come before
                        // its distance is overwritten. The start is not counted, as its distance
                        // is already 0.
                        reached += distance[q] == kNavFloatMax;
                        distance[q] = d + w;
                        parent[q] = p;
                        open.push({distance[q], q});
                    }
                }
            }
            path.clear();
            // Follows the parents back from the goal, so the corridor runs from goal to start. The
            // start has parent -1 and ends the walk; if both are the same cell, the path is that
            // one polygon.
            for (int p = to; p != -1; p = parent[p])
                path.push_back(bench.base | dtNavRef(p));
            total += static_cast<int>(path.size());
        }
        benchmark::DoNotOptimize(total);
    }
    SetSearchCounter(state);
    state.counters["nodes"] =
        benchmark::Counter(static_cast<double>(reached) / kSearches, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NavMeshQuery_PlainDijkstra)->Unit(benchmark::kMillisecond);
} // namespace
