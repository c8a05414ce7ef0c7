// One crowd update of 1,000 agents on the test tile (the square round a hole): the proximity grid, each
// agent's neighbours and walls, and its velocity sampled by local avoidance, in batches on the job system
// with 1 and 3 workers. Beside it the plain loop a user would otherwise write: every agent walks straight
// toward its next corner (the corridor's corners recomputed each step) with no avoidance. Both start from
// the same agents, corridors and desired velocities.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Runtime/Navigation/Crowd/TestData/CrowdTestScene.h"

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
} // namespace

BENCHMARK(BM_CrowdUpdateWithAvoidance)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_StraightToCornersWithoutAvoidance)->Unit(benchmark::kMicrosecond);
