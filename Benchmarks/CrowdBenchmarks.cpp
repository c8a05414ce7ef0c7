// One crowd update of 1,000 agents on the test tile (the square round a hole): the proximity grid, each
// agent's neighbours and walls, its velocity sampled by local avoidance, and the path checks, steering and
// moves around them, in batches on the job system
// with 1 and 3 workers. Beside it the plain loop a user would otherwise write: every agent walks straight
// toward its next corner (the corridor's corners recomputed each step) with no avoidance. Both start from
// the same agents, corridors and desired velocities.
//
// The neighbour search alone, like for like: through the proximity grid (built each step) and by the loop
// that checks every pair of agents with the same swept-box, heading, height and time-to-contact tests. The
// grid hands each agent at most 64 candidates from its nearest cells, so it may list a few fewer neighbours.
//
// 200 agents crossing the tile to the mirrored points for 10 s at 30 frames a second, on the main thread: the
// whole crowd update (planning, steering, avoidance, integration, collisions, corridor moves) beside the grid,
// neighbour and avoidance phases alone on the same agents, which is all the crowd update did before it planned
// and moved its agents. Both report seconds per frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Runtime/Navigation/Crowd/TestData/CrowdTestScene.h"
#include "Runtime/Navigation/Crowd/dtAvoidance.h"
#include "Runtime/Navigation/Crowd/dtNeighbours.h"

namespace
{
constexpr int kAgents = 1000;
constexpr float kStep = 1.0f / 30.0f;
constexpr float kSpeed = 1.5f;

// Every agent walks to the point mirrored through the tile's center, round the hole.
std::unique_ptr<crowdtest::TestCrowd> MakeScene()
{
    auto scene = std::make_unique<crowdtest::TestCrowd>();
    dtCrowdSimulation& crowd = scene->crowd;
    dtNavMeshQuery& query = *crowd.mainQuery;
    std::vector<dtNavRef> path(256);
    for (const int32_t handle : scene->AddWalkers(kAgents, kSpeed))
    {
        dtSimAgent& agent = crowd.agents[handle];
        const float goal[3] = {10.0f - agent.position[0], 0.0f, 10.0f - agent.position[2]};
        dtNavRef goalRef = 0;
        float onMesh[3];
        (void)findNearestPoly(query, goal, crowd.halfExtents, crowd.filters[handle], &goalRef, onMesh);
        dtResult status =
            beginPathSearch(query, agent.corridor.FirstPoly(), goalRef, agent.position, onMesh, crowd.filters[handle]);
        while (dtInProgress(status))
            status = stepPathSearch(query, 1000, nullptr);
        int count = 0;
        (void)finishPathSearch(query, &count);
        (void)copyPath(query, path.data(), &count, static_cast<int>(path.size()));
        (void)agent.corridor.SetPath(onMesh, path.data(), count, false, query);
        (void)agent.corridor.FindCorners(agent.cornerPoints, agent.cornerFlags, agent.cornerRefs, &agent.cornerCount,
                                         kMaxCorners, query);
        if (agent.cornerCount == 0)
            continue;
        const float dx = agent.cornerPoints[0] - agent.position[0];
        const float dz = agent.cornerPoints[2] - agent.position[2];
        const float length = std::sqrt(dx * dx + dz * dz);
        if (length <= 0.0f)
            continue;
        agent.desiredVelocity[0] = agent.velocity[0] = dx / length * kSpeed;
        agent.desiredVelocity[2] = agent.velocity[2] = dz / length * kSpeed;
    }
    return scene;
}

void BM_CrowdUpdateWithAvoidance(benchmark::State& state)
{
    crowdtest::ScopedJobQueue queue(static_cast<int>(state.range(0)));
    if (!queue.Owned())
    {
        state.SkipWithError("a job queue already exists");
        return;
    }
    const std::unique_ptr<crowdtest::TestCrowd> scene = MakeScene();
    dtCrowdSimulation& crowd = scene->crowd;
    for (auto _ : state)
    {
        crowd.Update(kStep);
        benchmark::DoNotOptimize(crowd.agents[crowd.activeAgents[0]].newVelocity[0]);
    }
    if (crowd.activeAgentCount != kAgents)
        state.SkipWithError("the scene lost agents");
    state.counters["batches"] = static_cast<double>(crowd.lastBatchCount);
}

void BM_StraightToCornersWithoutAvoidance(benchmark::State& state)
{
    const std::unique_ptr<crowdtest::TestCrowd> scene = MakeScene();
    dtCrowdSimulation& crowd = scene->crowd;
    dtNavMeshQuery& query = *crowd.mainQuery;
    std::vector<float> positions;
    for (int32_t slot = 0; slot < crowd.agentCapacity; ++slot)
    {
        if (crowd.agents[slot].IsActive())
            positions.insert(positions.end(), crowd.agents[slot].position, crowd.agents[slot].position + 3);
    }
    for (auto _ : state)
    {
        size_t i = 0;
        for (int32_t slot = 0; slot < crowd.agentCapacity; ++slot)
        {
            dtSimAgent& agent = crowd.agents[slot];
            if (!agent.IsActive())
                continue;
            float* position = &positions[i++ * 3];
            (void)agent.corridor.FindCorners(agent.cornerPoints, agent.cornerFlags, agent.cornerRefs,
                                             &agent.cornerCount, kMaxCorners, query);
            if (agent.cornerCount == 0)
                continue;
            const float dx = agent.cornerPoints[0] - agent.corridor.position[0];
            const float dz = agent.cornerPoints[2] - agent.corridor.position[2];
            const float length = std::sqrt(dx * dx + dz * dz);
            if (length <= 0.0f)
                continue;
            position[0] += dx / length * kSpeed * kStep;
            position[2] += dz / length * kSpeed * kStep;
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::ClobberMemory();
    }
}
dtCrowdView ViewOf(const dtCrowdSimulation& crowd)
{
    return {crowd.heightQuery,
            crowd.presets,
            &crowd.grid,
            crowd.filters,
            crowd.agents,
            crowd.obstacles,
            crowd.activeAgents,
            crowd.activeObstacles,
            crowd.activeAgentCount,
            crowd.activeObstacleCount,
            crowd.predictionTime};
}

// The same neighbours without the grid: every other agent whose swept box meets the searcher's reach.
void NeighboursByEveryPair(int32_t index, const dtCrowdView& view)
{
    dtSimAgent& agent = view.agents[view.activeAgents[index]];
    const float* p = agent.position;
    const float r = agent.params.radius;
    const float horizon = view.predictionTime;
    const float speed = agent.params.maxSpeed;
    const float reach = r + speed * horizon;
    const float* d = agent.desiredVelocity;
    const float desiredLength = std::sqrt(d[0] * d[0] + d[2] * d[2]);
    const bool directed = desiredLength > 0.01f;
    const float ux = directed ? d[0] / desiredLength : 0.0f;
    const float uz = directed ? d[2] / desiredLength : 0.0f;
    static std::vector<dtNeighbour> kept; // reused, so the loop pays no allocation
    kept.clear();
    for (int32_t id = 0; id < view.activeAgentCount; ++id)
    {
        const dtSimAgent& other = view.agents[view.activeAgents[id]];
        if (id == index || other.params.priority < agent.params.priority)
            continue;
        const float* q = other.position;
        const float* v = other.velocity;
        const float rb = other.params.radius;
        if (std::max(q[0], q[0] + horizon * v[0]) + rb < p[0] - reach ||
            std::min(q[0], q[0] + horizon * v[0]) - rb > p[0] + reach ||
            std::max(q[2], q[2] + horizon * v[2]) + rb < p[2] - reach ||
            std::min(q[2], q[2] + horizon * v[2]) - rb > p[2] + reach)
            continue;
        if (directed && ux * (q[0] - p[0]) + uz * (q[2] - p[2]) < -(r + rb))
            continue;
        if (p[1] + agent.params.height < q[1] || q[1] + other.params.height < p[1])
            continue;
        const float gap = std::sqrt(dtDistSqr2D(p, q)) - rb - r;
        const float closing = speed + std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        const float t = closing > 0.0f || gap != 0.0f ? gap / closing : 0.0f;
        if (t <= horizon)
            kept.push_back({id, t});
    }
    const size_t count = std::min<size_t>(kept.size(), kMaxNeighbours);
    std::partial_sort(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(count), kept.end(),
                      [](const dtNeighbour& a, const dtNeighbour& b) { return a.timeToContact < b.timeToContact; });
    std::copy(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(count), agent.neighbours);
    agent.neighbourCount = static_cast<int32_t>(count);
}

template <bool kGrid> void BM_Neighbours(benchmark::State& state)
{
    const std::unique_ptr<crowdtest::TestCrowd> scene = MakeScene();
    dtCrowdSimulation& crowd = scene->crowd;
    crowd.Update(kStep); // fills the active list
    const dtCrowdView view = ViewOf(crowd);
    for (auto _ : state)
    {
        if constexpr (kGrid)
            BuildGrid(view, crowd.grid);
        for (int32_t i = 0; i < view.activeAgentCount; ++i)
        {
            if constexpr (kGrid)
                FindNeighbours(i, view);
            else
                NeighboursByEveryPair(i, view);
        }
        benchmark::ClobberMemory();
    }
    double listed = 0.0;
    for (int32_t i = 0; i < view.activeAgentCount; ++i)
        listed += crowd.agents[view.activeAgents[i]].neighbourCount;
    state.counters["neighbours"] = listed;
}

constexpr int kCrossingAgents = 200;
constexpr int kCrossingFrames = 300;

std::unique_ptr<crowdtest::TestCrowd> MakeCrossingScene()
{
    auto scene = std::make_unique<crowdtest::TestCrowd>();
    dtCrowdSimulation& crowd = scene->crowd;
    for (const int32_t handle : scene->AddWalkers(kCrossingAgents, kSpeed))
    {
        dtSimAgent& agent = crowd.agents[handle];
        agent.params.updateFlags |= kAgentAutoBraking | kAgentAutoRepath;
        const float goal[3] = {10.0f - agent.position[0], 0.0f, 10.0f - agent.position[2]};
        (void)crowd.RequestMoveTarget(handle, goal);
    }
    return scene;
}

template <bool kWholeUpdate> void BM_AgentsCrossingTheTile(benchmark::State& state)
{
    if (HasJobQueue())
    {
        state.SkipWithError("runs on the main thread only");
        return;
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        const std::unique_ptr<crowdtest::TestCrowd> scene = MakeCrossingScene();
        dtCrowdSimulation& crowd = scene->crowd;
        crowd.Update(kStep); // the first paths and the active list
        dtCrowdJobData job{};
        job.batches[0] = {crowd.agents, crowd.traversals, crowd.activeAgents, crowd.activeAgentCount};
        job.batchCount = 1;
        job.queries = crowd.batchQueries;
        job.view = ViewOf(crowd);
        job.crowd = &crowd;
        job.dt = kStep;
        state.ResumeTiming();
        for (int frame = 0; frame < kCrossingFrames; ++frame)
        {
            if constexpr (kWholeUpdate)
                crowd.Update(kStep);
            else
            {
                BuildGrid(job.view, crowd.grid);
                CrowdNeighboursJob(&job, 0);
                CrowdAvoidanceJob(&job, 0);
            }
        }
        benchmark::DoNotOptimize(crowd.agents[crowd.activeAgents[0]].position[0]);
        if (crowd.activeAgentCount != kCrossingAgents)
            state.SkipWithError("the scene lost agents");
    }
    state.counters["s_per_frame"] = benchmark::Counter(kCrossingFrames, benchmark::Counter::kIsIterationInvariantRate |
                                                                            benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK_TEMPLATE(BM_AgentsCrossingTheTile, true)
    ->Name("BM_AgentsCrossingTheTileWholeUpdate")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_AgentsCrossingTheTile, false)
    ->Name("BM_AgentsCrossingTheTileNeighboursAndAvoidanceAlone")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Neighbours, true)->Name("BM_NeighboursThroughTheGrid")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Neighbours, false)->Name("BM_NeighboursByEveryPair")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdUpdateWithAvoidance)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_StraightToCornersWithoutAvoidance)->Unit(benchmark::kMicrosecond);
