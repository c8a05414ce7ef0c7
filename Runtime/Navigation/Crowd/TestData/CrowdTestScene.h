#pragma once

// Crowds for the navigation tests: agents as plain records for the grid and avoidance, and a crowd bound to
// the hole tile with its agents spread over the walkable cells.
#include <cmath>
#include <vector>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Navigation/Crowd/dtCrowd.h"
#include "Runtime/Navigation/Mesh/TestData/NavTestTiles.h"

namespace crowdtest
{
inline dtAgentParams AgentParams(float radius = 0.3f)
{
    dtAgentParams params{};
    params.radius = radius;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    params.walkableMask = 0xFFFFFFFFu;
    params.priority = 49;
    params.updateFlags = kAgentAvoidance;
    params.avoidanceType = 4;
    return params;
}

inline dtSimAgent Agent(float x, float z, float radius = 0.3f)
{
    dtSimAgent agent{};
    agent.params = AgentParams(radius);
    agent.position[0] = x;
    agent.position[2] = z;
    agent.flags = kAgentActive;
    return agent;
}

// The view a crowd update gives its jobs, over plain arrays of agents and obstacles, all active.
struct PlainCrowd
{
    explicit PlainCrowd(std::vector<dtSimAgent> someAgents, std::vector<dtSimObstacle> someObstacles = {})
        : agents(std::move(someAgents)), obstacles(std::move(someObstacles))
    {
        for (int i = 0; i < static_cast<int>(agents.size()); ++i)
            activeAgents.push_back(i);
        for (int i = 0; i < static_cast<int>(obstacles.size()); ++i)
            activeObstacles.push_back(i);
        for (int i = 0; i < kAvoidancePresets; ++i)
            presets[i] = kDefaultAvoidanceParams;
        (void)grid.Init(static_cast<int32_t>((agents.size() + obstacles.size()) * 8 + 8));
    }
    ~PlainCrowd() { grid.Release(); }
    PlainCrowd(const PlainCrowd&) = delete;
    PlainCrowd& operator=(const PlainCrowd&) = delete;

    dtCrowdView View()
    {
        return {nullptr,
                presets,
                &grid,
                nullptr,
                agents.data(),
                obstacles.data(),
                activeAgents.data(),
                activeObstacles.data(),
                static_cast<int32_t>(activeAgents.size()),
                static_cast<int32_t>(activeObstacles.size()),
                2.0f};
    }

    std::vector<dtSimAgent> agents;
    std::vector<dtSimObstacle> obstacles;
    std::vector<int32_t> activeAgents;
    std::vector<int32_t> activeObstacles;
    dtAvoidanceParams presets[kAvoidancePresets];
    dtAgentGrid grid{};
};

// Points on a lattice over the hole tile's walkable cells, at least count of them, kept off the walls.
inline std::vector<std::vector<float>> Spread(int count)
{
    const float walkable = 100.0f - 16.0f;
    const float step = std::sqrt(walkable / static_cast<float>(count)) * 0.95f;
    std::vector<std::vector<float>> points;
    for (float z = 0.1f; z < 9.9f && static_cast<int>(points.size()) < count; z += step)
    {
        for (float x = 0.1f; x < 9.9f && static_cast<int>(points.size()) < count; x += step)
        {
            if (x > 2.9f && x < 7.1f && z > 2.9f && z < 7.1f)
                continue;
            points.push_back({x, 0.0f, z});
        }
    }
    return points;
}

// The global job queue with a given number of workers for one test.
class ScopedJobQueue
{
public:
    explicit ScopedJobQueue(int workers) : m_Own(!HasJobQueue())
    {
        if (m_Own)
            CreateWorkerJobQueue("Crowd Test Jobs", "Worker Thread", workers);
    }
    ~ScopedJobQueue()
    {
        if (m_Own)
            DestroyJobSystem();
    }
    ScopedJobQueue(const ScopedJobQueue&) = delete;
    ScopedJobQueue& operator=(const ScopedJobQueue&) = delete;
    bool Owned() const { return m_Own; }

private:
    bool m_Own;
};

// A crowd bound to the hole tile.
class TestCrowd
{
public:
    TestCrowd()
    {
        (void)mesh.Insert(navtest::HoleTile());
        ready = crowd.Init(4) && crowd.InitNavigation(*mesh.mesh, nullptr, 4096, 1.0f);
    }

    // Agents on the spread points, each walking toward the tile's center with its desired velocity.
    std::vector<int32_t> AddWalkers(int count, float speed = 1.0f)
    {
        std::vector<int32_t> handles;
        for (const std::vector<float>& point : Spread(count))
        {
            int32_t handle = -1;
            if (!crowd.AddAgent(handle, point.data(), AgentParams()))
                continue;
            dtSimAgent& agent = crowd.agents[handle];
            const float dx = 5.0f - point[0], dz = 5.0f - point[2];
            const float length = std::sqrt(dx * dx + dz * dz);
            agent.state = kAgentWalking;
            agent.desiredSpeed = speed;
            agent.desiredVelocity[0] = agent.velocity[0] = dx / length * speed;
            agent.desiredVelocity[2] = agent.velocity[2] = dz / length * speed;
            handles.push_back(handle);
        }
        return handles;
    }

    navtest::TestMesh mesh;
    dtCrowdSimulation crowd;
    bool ready = false;
};
} // namespace crowdtest
