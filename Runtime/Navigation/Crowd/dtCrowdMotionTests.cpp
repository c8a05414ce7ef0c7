/*
 * Runs whole crowd updates on a small test scene and checks what the motion code leads to: walking
 * round a hole, passing and pushing other agents, taking turns at a link, parting from a shared
 * point and slowing within the stopping distance. Helpers add agents with chosen priorities and
 * goals; the tests step the crowd by kStep and read positions, velocities and states back. One run
 * is repeated with different worker counts and compared bit by bit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Navigation/Crowd/TestData/CrowdTestScene.h"
#include "Runtime/Navigation/Crowd/dtCrowd.h"

using namespace crowdtest;

namespace
{
constexpr float kStep = 0.05f;

dtAgentParams Walker(uint8_t priority = 49)
{
    dtAgentParams params = AgentParams();
    params.priority = priority;
    // Braking makes walkers stop on their goal, and automatic traversal is needed for the link
    // test, as TraverseOffMeshLinks skips agents without it.
    params.updateFlags = kAgentAvoidance | kAgentAutoBraking | kAgentAutoRepath | kAgentAutoTraverseLinks;
    return params;
}

// A failed add and a refused target both give -1, so callers check for a handle of at least 0. A
// null goal adds the agent without requesting a target.
int32_t AddWalker(dtCrowdSimulation& crowd, float x, float z, const float* goal, uint8_t priority = 49)
{
    const float start[3] = {x, 0.0f, z};
    int32_t handle = -1;
    if (!crowd.AddAgent(handle, start, Walker(priority)))
        return -1;
    if (goal != nullptr && !crowd.RequestMoveTarget(handle, goal))
        return -1;
    return handle;
}

float PlanarDistance(const float* a, const float* b)
{
    return std::sqrt(dtDistSqr2D(a, b));
}
} // namespace

TEST(dtCrowdMotion, AnAgentWalksRoundTheHoleToItsTargetWithAShrinkingRemainingDistance)
{
    TestCrowd scene;
    ASSERT_TRUE(scene.ready);
    const float goal[3] = {8.5f, 0.0f, 5.0f};
    const int32_t handle = AddWalker(scene.crowd, 1.5f, 5.0f, goal);
    ASSERT_GE(handle, 0);
    const dtSimAgent& agent = scene.crowd.GetAgent(handle);
    // Starts at infinity so that the first reading passes whatever it is.
    float previous = std::numeric_limits<float>::infinity();
    bool leftThePolygonRow = false;
    for (int step = 0; step < 400; ++step)
    {
        scene.crowd.Update(kStep);
        const float remaining = scene.crowd.GetRemainingDistance(handle);
        // The small allowance is for rounding; a detour or a replaced path that made the way
        // longer would fail here.
        ASSERT_LE(remaining, previous + 1e-3f) << "step " << step;
        previous = remaining;
        // Never inside the hole.
        EXPECT_FALSE(agent.position[0] > 3.0f && agent.position[0] < 7.0f && agent.position[2] > 3.0f &&
                     agent.position[2] < 7.0f)
            << "step " << step;
        // Start and goal both lie at z 5, level with the hole, so a way round has to leave the
        // band from 3 to 7.
        leftThePolygonRow |= agent.position[2] > 7.0f || agent.position[2] < 3.0f;
    }
    EXPECT_TRUE(leftThePolygonRow);
    EXPECT_LT(PlanarDistance(agent.position, goal), 0.05f);
    EXPECT_LT(previous, 0.05f);
    // Arrival in Steer sets the velocity to zero, so the agent must stand still and not circle its
    // goal.
    EXPECT_LT(std::fabs(agent.velocity[0]) + std::fabs(agent.velocity[2]), 1e-3f);
}

// Both start on the line z 1.5 and head for each other's side, so they meet unless one gives way.
// The final checks make sure that neither kept its distance by simply not arriving.
TEST(dtCrowdMotion, TwoAgentsCrossingHeadOnNeverOverlap)
{
    TestCrowd scene;
    ASSERT_TRUE(scene.ready);
    const float east[3] = {9.0f, 0.0f, 1.5f};
    const float west[3] = {1.0f, 0.0f, 1.5f};
    const int32_t a = AddWalker(scene.crowd, 1.0f, 1.5f, east);
    const int32_t b = AddWalker(scene.crowd, 9.0f, 1.5f, west);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    const dtSimAgent& first = scene.crowd.GetAgent(a);
    const dtSimAgent& second = scene.crowd.GetAgent(b);
    const float reach = first.params.radius + second.params.radius;
    float closest = std::numeric_limits<float>::infinity();
    for (int step = 0; step < 200; ++step)
    {
        scene.crowd.Update(kStep);
        closest = std::min(closest, PlanarDistance(first.position, second.position));
    }
    // Up to 5 percent of overlap is accepted, since collision passes remove a share of an overlap
    // and not all of it.
    EXPECT_GE(closest, reach * 0.95f);
    EXPECT_LT(PlanarDistance(first.position, east), 0.1f);
    EXPECT_LT(PlanarDistance(second.position, west), 0.1f);
}

TEST(dtCrowdMotion, PrioritiesDecideWhoIsPushedOutOfAnOverlap)
{
    struct Case
    {
        uint8_t left, right;
        bool leftMoves, rightMoves;
    };
    // Two unequal pairs, mirrored so that the side cannot decide the outcome, and one equal pair.
    // Only the less important agent moves, or both do when they are equal.
    const Case cases[] = {{60, 40, false, true}, {40, 60, true, false}, {50, 50, true, true}};
    for (const Case& c : cases)
    {
        TestCrowd scene;
        ASSERT_TRUE(scene.ready);
        // The centers are 0.3 apart, close enough to overlap. Neither agent has a goal, so a
        // change in x comes from the push.
        const int32_t left = AddWalker(scene.crowd, 1.35f, 1.5f, nullptr, c.left);
        const int32_t right = AddWalker(scene.crowd, 1.65f, 1.5f, nullptr, c.right);
        ASSERT_GE(left, 0);
        ASSERT_GE(right, 0);
        scene.crowd.Update(kStep);
        const float leftX = scene.crowd.GetAgent(left).position[0];
        const float rightX = scene.crowd.GetAgent(right).position[0];
        const std::string label = std::to_string(c.left) + " against " + std::to_string(c.right);
        if (c.leftMoves)
            EXPECT_LT(leftX, 1.35f - 0.01f) << label;
        else
            EXPECT_FLOAT_EQ(leftX, 1.35f) << label;
        if (c.rightMoves)
            EXPECT_GT(rightX, 1.65f + 0.01f) << label;
        else
            EXPECT_FLOAT_EQ(rightX, 1.65f) << label;
    }
}

// Two agents want the same link at once. The test follows both states after each update: never
// both on the link, some waiting in between, and both on the island in the end.
TEST(dtCrowdMotion, AnAgentWaitsAtAnOccupiedLinkAndTakesItInTheUpdateAfterItIsFree)
{
    TestCrowd scene;
    ASSERT_TRUE(scene.ready);
    ASSERT_FALSE(dtFailed(scene.mesh.Insert(navtest::IslandTile())));
    const dtNavRef link = scene.mesh.AddIslandLink();
    ASSERT_NE(link, 0u);
    dtCrowdSimulation& crowd = scene.crowd;
    const float island[3] = {24.0f, 0.0f, 5.0f};
    // Placed 0.4 to either side of z 5 with the same goal, so that they compete for the link.
    const int32_t a = AddWalker(crowd, 8.0f, 4.6f, island);
    const int32_t b = AddWalker(crowd, 8.0f, 5.4f, island);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    int waited = 0;
    int handedOver = 0;
    int crossed = 0;
    bool previousOnLink[2] = {false, false};
    for (int step = 0; step < 400; ++step)
    {
        crowd.Update(kStep);
        const dtSimAgent* agents[2] = {&crowd.GetAgent(a), &crowd.GetAgent(b)};
        const bool onLink[2] = {agents[0]->state == kAgentOnLink, agents[1]->state == kAgentOnLink};
        ASSERT_FALSE(onLink[0] && onLink[1]) << "one agent a link, step " << step;
        for (int i = 0; i < 2; ++i)
        {
            const int other = 1 - i;
            waited += agents[i]->state == kAgentWaitingAtLink ? 1 : 0;
            // The one waiting takes the link in the first update after the other left it.
            if (!previousOnLink[i] && onLink[i] && crossed > 0)
                ++handedOver;
            // The other agent was on the link after the last update and is not now, so it has
            // finished its crossing.
            if (previousOnLink[other] && !onLink[other])
            {
                ++crossed;
                if (agents[i]->state == kAgentWaitingAtLink)
                {
                    // This extra update is the one in which the waiting agent has to take the
                    // link, with no further delay allowed.
                    crowd.Update(kStep);
                    EXPECT_EQ(agents[i]->state, kAgentOnLink) << "step " << step;
                    EXPECT_EQ(crowd.GetLinkTraversal(i == 0 ? a : b).link, link);
                }
            }
        }
        // Read from the agents again and not from onLink, because the extra update above may have
        // changed the states.
        previousOnLink[0] = agents[0]->state == kAgentOnLink;
        previousOnLink[1] = agents[1]->state == kAgentOnLink;
        if (crossed == 2)
            break;
    }
    // Without any waiting the two never competed, and the test would have shown nothing about an
    // occupied link.
    EXPECT_GT(waited, 0);
    EXPECT_EQ(crossed, 2);
    for (int32_t handle : {a, b})
    {
        EXPECT_GT(crowd.GetAgent(handle).position[0], 21.9f);
        // The corridor has to have crossed as well, not just the position.
        EXPECT_EQ(crowd.GetAgent(handle).corridor.FirstPoly(), scene.mesh.IslandPoly());
    }
}

namespace
{
// Builds the same scene under a job queue with the given number of workers and returns six floats
// an agent, position and then velocity, in the order of the handles.
std::vector<float> PositionsWithWorkers(int workers)
{
    ScopedJobQueue queue(workers);
    TestCrowd scene;
    const std::vector<int32_t> handles = scene.AddWalkers(1000);
    for (size_t i = 0; i < handles.size(); ++i)
    {
        // Each agent heads for the point mirrored through the tile's center.
        const float* at = scene.crowd.GetAgent(handles[i]).position;
        // An agent at (2, 3) heads for (8, 7), so paths cross in the middle and neighbours matter.
        const float goal[3] = {10.0f - at[0], 0.0f, 10.0f - at[2]};
        scene.crowd.agents[handles[i]].params.updateFlags |= kAgentAutoBraking;
        (void)scene.crowd.RequestMoveTarget(handles[i], goal);
    }
    scene.crowd.pathIterationBudget = 2000;
    for (int step = 0; step < 10; ++step)
        scene.crowd.Update(kStep);
    std::vector<float> positions;
    for (int32_t handle : handles)
    {
        const dtSimAgent& agent = scene.crowd.GetAgent(handle);
        positions.insert(positions.end(), agent.position, agent.position + 3);
        positions.insert(positions.end(), agent.velocity, agent.velocity + 3);
    }
    return positions;
}
} // namespace

// The jobs must not depend on how batches are spread over threads. Steering reads neighbours'
// positions from copies for this reason, and reading live ones could make the two runs differ.
TEST(dtCrowdMotionJobs, OneAndThreeWorkersGiveTheSamePositions)
{
    const std::vector<float> one = PositionsWithWorkers(1);
    const std::vector<float> three = PositionsWithWorkers(3);
    ASSERT_EQ(one.size(), 6000u);
    ASSERT_EQ(three.size(), one.size());
    // Compares bytes, with no tolerance: a difference in the last bit of one float fails.
    EXPECT_EQ(std::memcmp(one.data(), three.data(), one.size() * sizeof(float)), 0);
    int moved = 0;
    const std::vector<std::vector<float>> start = Spread(1000);
    for (size_t i = 0; i < start.size(); ++i)
        moved += PlanarDistance(start[i].data(), &one[i * 6]) > 0.01f ? 1 : 0;
    // Guards against two runs that agree only because nobody moved. Entry i * 6 is where the
    // position of agent i begins.
    EXPECT_GT(moved, 500);
}

// Covers the branch of ResolveCollisions for agents at no distance from each other, where no
// direction between them exists. Walking agents sidestep; those without a goal have no desired
// velocity to step across.
TEST(dtCrowdMotion, AgentsOnTheSamePointStepApartAcrossTheirDesiredVelocityAndStillOnesStayTogether)
{
    for (const bool walking : {true, false})
    {
        TestCrowd scene;
        ASSERT_TRUE(scene.ready);
        const float east[3] = {9.0f, 0.0f, 1.5f};
        const int32_t low = AddWalker(scene.crowd, 1.5f, 1.5f, walking ? east : nullptr);
        const int32_t high = AddWalker(scene.crowd, 1.5f, 1.5f, walking ? east : nullptr);
        ASSERT_GE(low, 0);
        // The side is chosen by comparing slots, so the checks below depend on this order.
        ASSERT_GT(high, low);
        scene.crowd.Update(kStep);
        const float* a = scene.crowd.GetAgent(low).position;
        const float* b = scene.crowd.GetAgent(high).position;
        if (walking)
        {
            // Heading +x, the lower slot steps toward -z and the other toward +z, by the same amount.
            EXPECT_LT(a[2], 1.5f - 0.01f);
            EXPECT_GT(b[2], 1.5f + 0.01f);
            EXPECT_NEAR(1.5f - a[2], b[2] - 1.5f, 1e-4f);
        }
        else
        {
            // Exact equality, since the sidestep of an agent at rest is zero and not merely small.
            EXPECT_EQ(a[0], b[0]);
            EXPECT_EQ(a[2], b[2]);
        }
    }
}

// The goal is 1.5 away and the stopping distance 2, so the desired speed drops to 0 in the first
// update while the agent is already moving at 3.5.
TEST(dtCrowdMotion, WithinItsStoppingDistanceWithoutBrakingAnAgentSlowsByItsAccelerationOnly)
{
    TestCrowd scene;
    ASSERT_TRUE(scene.ready);
    dtAgentParams params = AgentParams();
    params.stoppingDistance = 2.0f;
    const float start[3] = {1.0f, 0.0f, 1.5f};
    int32_t handle = -1;
    ASSERT_TRUE(scene.crowd.AddAgent(handle, start, params));
    const float goal[3] = {2.5f, 0.0f, 1.5f};
    ASSERT_TRUE(scene.crowd.RequestMoveTarget(handle, goal));
    const float velocity[3] = {3.5f, 0.0f, 0.0f};
    dtCopy(scene.crowd.agents[handle].velocity, velocity);
    scene.crowd.Update(kStep);
    const dtSimAgent& agent = scene.crowd.GetAgent(handle);
    EXPECT_EQ(agent.desiredSpeed, 0.0f);
    const float speed = std::sqrt(agent.velocity[0] * agent.velocity[0] + agent.velocity[2] * agent.velocity[2]);
    // One update takes off maxAcceleration * kStep and no more, unlike braking, which may take a
    // lower speed at once.
    EXPECT_NEAR(speed, 3.5f - params.maxAcceleration * kStep, 1e-4f);
    // The position moves by the velocity from before the update: 1 + 3.5 * 0.05 = 1.175.
    EXPECT_NEAR(agent.position[0], 1.0f + 3.5f * kStep, 1e-4f);
}
