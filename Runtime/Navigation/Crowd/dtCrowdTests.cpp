/*
 * Drives a crowd simulation through its public calls and through direct writes to its agents, link
 * traversals and request list, then reads back what Update left in those fields. The fixture tests
 * share one prepared scene per test, while the job, memory and two-crowd tests build their own so
 * that worker count, allocation budget or a second crowd can vary. State is often set by hand
 * before Update, because Update is what gathers active agents, obstacles and links in use into the
 * lists being checked. Handles double as slot indices, so tests use them to index the agent,
 * filter and traversal arrays.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/Navigation/Crowd/TestData/CrowdTestScene.h"
#include "Runtime/Navigation/Crowd/dtCrowd.h"

using namespace crowdtest;

namespace
{
class dtCrowd : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Scene.ready); }

    dtCrowdSimulation& Crowd() { return m_Scene.crowd; }

    TestCrowd m_Scene;
};

// What an update leaves in an agent, compared bit for bit.
struct AgentResult
{
    std::vector<dtNeighbour> neighbours;
    float newVelocity[3];
    int32_t boundaryCount;

    bool operator==(const AgentResult& other) const
    {
        // The sizes are compared first so that memcmp cannot read past the shorter list. Order
        // counts too: the same neighbours in another sequence make the results differ.
        return neighbours.size() == other.neighbours.size() &&
               std::memcmp(neighbours.data(), other.neighbours.data(), neighbours.size() * sizeof(dtNeighbour)) == 0 &&
               std::memcmp(newVelocity, other.newVelocity, sizeof(newVelocity)) == 0 &&
               boundaryCount == other.boundaryCount;
    }
};

// Runs a single update under a queue with the given number of workers and returns the active
// agents' results in slot order, so that entry i of two runs stands for the same agent. The scene
// is declared after the queue and is therefore destroyed before it.
std::vector<AgentResult> UpdateWithWorkers(int workers, int agents)
{
    ScopedJobQueue queue(workers);
    TestCrowd scene;
    (void)scene.AddWalkers(agents);
    scene.crowd.Update(0.1f);
    std::vector<AgentResult> results;
    // Capacity can exceed the number of agents because slots grow by doubling, hence the skip of
    // inactive slots.
    for (int32_t slot = 0; slot < scene.crowd.agentCapacity; ++slot)
    {
        const dtSimAgent& agent = scene.crowd.GetAgent(slot);
        if (!agent.IsActive())
            continue;
        // Copies just the first neighbourCount entries, since the array's remaining entries are
        // not part of the result. The velocity is copied separately because an array member cannot
        // be initialised from another array.
        AgentResult result{{agent.neighbours, agent.neighbours + agent.neighbourCount}, {}, agent.boundary.count};
        dtCopy(result.newVelocity, agent.newVelocity);
        results.push_back(result);
    }
    return results;
}
} // namespace

TEST_F(dtCrowd, AnAgentAwayFromTheMeshIsRefusedWithoutTakingASlot)
{
    const float faraway[3] = {50.0f, 0.0f, 50.0f};
    const float inHole[3] = {5.0f, 0.0f, 5.0f}; // 2 from the hole's edges: inside the half extents
    // Starts at 7 so that the -1 found after the refusal must have been written by AddAgent.
    int32_t handle = 7;
    // The head of the free chain must be the same afterwards: a refused agent may not use up a
    // slot.
    const int32_t freeBefore = Crowd().firstFreeAgent;
    EXPECT_FALSE(Crowd().AddAgent(handle, faraway, AgentParams()));
    EXPECT_EQ(handle, -1);
    EXPECT_EQ(Crowd().firstFreeAgent, freeBefore);

    ASSERT_TRUE(Crowd().AddAgent(handle, inHole, AgentParams()));
    const dtSimAgent& agent = Crowd().GetAgent(handle);
    EXPECT_TRUE(agent.IsActive());
    EXPECT_EQ(agent.state, kAgentNotPlaced);
    EXPECT_EQ(agent.remainingDistance, -1.0f);
    EXPECT_EQ(agent.corridor.count, 1);
    EXPECT_TRUE(agent.corridor.IsValid());
    // The hole covers 3 to 7 on both x and z, so a point strictly between those on both axes would
    // still be off the mesh.
    EXPECT_FALSE(agent.position[0] > 3.0f && agent.position[0] < 7.0f && agent.position[2] > 3.0f &&
                 agent.position[2] < 7.0f)
        << "snapped onto a polygon by the hole";
    // The destination starts at the snapped position, not at the point that was passed in.
    EXPECT_FLOAT_EQ(agent.requestedDestination[0], agent.position[0]);
}

TEST_F(dtCrowd, SlotsGrowByDoublingAndAFreedSlotIsTakenFirst)
{
    // The test needs exactly four slots to start with: the fifth agent then forces the growth from
    // 4 to 8.
    ASSERT_EQ(Crowd().agentCapacity, 4);
    std::vector<int32_t> handles;
    for (const std::vector<float>& point : Spread(5))
    {
        int32_t handle = -1;
        ASSERT_TRUE(Crowd().AddAgent(handle, point.data(), AgentParams()));
        handles.push_back(handle);
    }
    EXPECT_EQ(handles, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Crowd().agentCapacity, 8);
    // The grid is resized with the agents: 8 agent slots plus the 4 obstacle slots, at 8 items a
    // slot, give 96.
    EXPECT_EQ(Crowd().grid.itemCapacity, (8 + 4) * 8);

    // A copy, because RemoveAgent overwrites the handle it is given with -1.
    int32_t removed = handles[2];
    Crowd().RemoveAgent(removed);
    EXPECT_EQ(removed, -1);
    EXPECT_FALSE(Crowd().GetAgent(2).IsActive());
    EXPECT_EQ(Crowd().GetAgent(2).corridor.path, nullptr);
    int32_t again = -1;
    ASSERT_TRUE(Crowd().AddAgent(again, Spread(1)[0].data(), AgentParams()));
    // Slot 2 was freed last and so comes back ahead of 5, the first slot never used. The next
    // agent then gets 5.
    EXPECT_EQ(again, 2);
    int32_t next = -1;
    ASSERT_TRUE(Crowd().AddAgent(next, Spread(1)[0].data(), AgentParams()));
    EXPECT_EQ(next, 5);
}

TEST_F(dtCrowd, RemovingTheAgentTheQueueSearchesForClearsTheRequest)
{
    std::vector<int32_t> handles = m_Scene.AddWalkers(3);
    const float goal[3] = {8.5f, 0.0f, 8.5f};
    const dtSimAgent& first = Crowd().GetAgent(handles[0]);
    // The search is put into the queue directly and its number stored as the crowd's current
    // request, which makes the first agent the one being searched for without running an update.
    const uint32_t number = Crowd().queue.Request(first.corridor.FirstPoly(), m_Scene.mesh.HolePoly(2, 2),
                                                  first.position, goal, Crowd().filters[handles[0]]);
    ASSERT_NE(number, 0u);
    Crowd().currentRequest = number;
    for (int i = 0; i < 3; ++i)
    {
        Crowd().requestList[Crowd().requestCount++] = handles[i];
        // State 2 marks the agent whose search is in the queue, state 1 the two that still wait in
        // the list.
        Crowd().agents[handles[i]].targetState = i == 0 ? 2 : 1;
    }
    int32_t searched = handles[0];
    Crowd().RemoveAgent(searched);
    // A request number of 0 means that nothing is being searched; the assertion above made sure
    // that the real number was not 0.
    EXPECT_EQ(Crowd().queue.requestNumber, 0u);
    EXPECT_EQ(Crowd().currentRequest, 0u);
    ASSERT_EQ(Crowd().requestCount, 2);
    // The entries after the removed one move up and keep their order, so the longest waiting agent
    // stays in front.
    EXPECT_EQ(Crowd().requestList[0], handles[1]);
    EXPECT_EQ(Crowd().requestList[1], handles[2]);

    // A waiting agent leaves the list and the queue alone.
    const uint32_t other = Crowd().queue.Request(first.corridor.FirstPoly(), m_Scene.mesh.HolePoly(2, 2), goal, goal,
                                                 Crowd().filters[handles[1]]);
    int32_t waiting = handles[2];
    Crowd().RemoveAgent(waiting);
    // The queue holds a live request while a waiting agent is removed. Clearing the queue for just
    // any removed agent would lose the search that belongs to another.
    EXPECT_EQ(Crowd().queue.requestNumber, other);
    ASSERT_EQ(Crowd().requestCount, 1);
    EXPECT_EQ(Crowd().requestList[0], handles[1]);
}

TEST_F(dtCrowd, AChangedWalkableMaskUpdatesTheFilterAndMarksThePathUnknown)
{
    const int32_t handle = m_Scene.AddWalkers(1)[0];
    dtSimAgent& agent = Crowd().agents[handle];
    const dtNavRef twoCells[2] = {m_Scene.mesh.HolePoly(0, 0), m_Scene.mesh.HolePoly(1, 0)};
    const float target[3] = {4.0f, 0.0f, 1.0f};
    ASSERT_TRUE(agent.corridor.SetPath(target, twoCells, 2, false, *Crowd().mainQuery));
    // Any stamp but 0 would do: 0 is what marks the path as unknown, so the value has to differ
    // for the reset to show.
    agent.corridor.changeStamp = 5;
    dtAgentParams params = AgentParams();
    params.maxSpeed = 2.0f;
    Crowd().UpdateAgentParams(handle, params);
    EXPECT_EQ(agent.corridor.changeStamp, 5u) << "the same mask keeps the path";
    EXPECT_EQ(agent.params.maxSpeed, 2.0f);
    // Only now does the mask change. The speed change before it left the stamp alone, so what
    // resets the stamp is the mask and not the call itself.
    params.walkableMask = 0x3;
    Crowd().UpdateAgentParams(handle, params);
    EXPECT_EQ(Crowd().filters[handle].includeMask, 0x3u);
    EXPECT_EQ(agent.corridor.changeStamp, 0u);

    // The entries after the first two are zero by C++ initialisation, so a 0 at index 31 stands
    // for a cost taken from this array.
    const float costs[40] = {4.0f, 5.0f};
    Crowd().SetAgentAreaCosts(handle, costs, 40);
    EXPECT_EQ(Crowd().filters[handle].areaCost[1], 5.0f);
    EXPECT_EQ(Crowd().filters[handle].areaCost[31], 0.0f);
}

TEST_F(dtCrowd, AnUnplacedAgentMovedByHandIsKeptOnTheMesh)
{
    int32_t handle = -1;
    const float start[3] = {1.5f, 0.0f, 1.5f};
    ASSERT_TRUE(Crowd().AddAgent(handle, start, AgentParams()));
    const float intoHole[3] = {5.0f, 0.0f, 5.0f};
    Crowd().SetAgentPosition(handle, intoHole);
    const dtSimAgent& agent = Crowd().GetAgent(handle);
    // Both axes are tested together, as a point beyond 3 on one axis alone is still outside the
    // hole. The 1e-4 leaves room for an agent standing on the wall itself.
    EXPECT_FALSE(agent.position[0] > 3.0f + 1e-4f && agent.position[2] > 3.0f + 1e-4f) << "stopped at the hole's wall";
    EXPECT_NE(agent.position[0], 1.5f) << "moved";
    EXPECT_EQ(agent.corridor.count, 1);
    // For an agent not yet placed the corridor follows the move: a single polygon, with its target
    // at the new position.
    EXPECT_FLOAT_EQ(agent.corridor.target[0], agent.position[0]);

    // A walking agent keeps its corridor; only its position is set.
    Crowd().agents[handle].state = kAgentWalking;
    const float moved[3] = {2.0f, 0.0f, 2.0f};
    // Taken before the move, to show that the corridor still begins at the old polygon and
    // position afterwards.
    const dtNavRef first = agent.corridor.FirstPoly();
    const float corridorX = agent.corridor.position[0];
    Crowd().SetAgentPosition(handle, moved);
    EXPECT_FLOAT_EQ(agent.position[0], 2.0f);
    EXPECT_EQ(agent.corridor.FirstPoly(), first);
    EXPECT_FLOAT_EQ(agent.corridor.position[0], corridorX);
}

TEST_F(dtCrowd, ObstacleSlotsTakeTheirShapesAndComeBackToTheChain)
{
    int32_t capsule = -1, box = -1;
    ASSERT_TRUE(Crowd().AddObstacle(capsule));
    ASSERT_TRUE(Crowd().AddObstacle(box));
    EXPECT_EQ(Crowd().obstacles[capsule].shape, kObstacleCapsule);
    const float size[3] = {0.5f, 1.0f, 0.5f};
    const float x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    Crowd().SetObstacleCapsule(capsule, size, x, y, z);
    // With unit axes along the world's axes, the extents are the sizes themselves; turned axes
    // would mix them.
    EXPECT_FLOAT_EQ(Crowd().obstacles[capsule].extents[1], 1.0f);
    Crowd().SetObstacleBox(box, size, x, y, z);
    EXPECT_EQ(Crowd().obstacles[box].shape, kObstacleBox);
    EXPECT_FLOAT_EQ(Crowd().obstacles[box].extents[0], 0.5f);
    const float position[3] = {2, 0, 2}, velocity[3] = {1, 0, 0};
    Crowd().SetObstacleMotion(box, position, velocity);
    EXPECT_EQ(Crowd().obstacles[box].velocity[0], 1.0f);

    Crowd().RemoveObstacle(capsule);
    EXPECT_EQ(capsule, -1);
    int32_t reused = -1;
    ASSERT_TRUE(Crowd().AddObstacle(reused));
    // The capsule was the first obstacle added and so held slot 0, which is the one handed out
    // again.
    EXPECT_EQ(reused, 0);
    EXPECT_EQ(Crowd().obstacles[reused].size[0], 0.0f) << "zeroed";
    // Slots 0 and 1 are in use here, so three more make five obstacles, one past the four slots,
    // and the capacity doubles to 8.
    for (int i = 0; i < 3; ++i)
    {
        int32_t more = -1;
        ASSERT_TRUE(Crowd().AddObstacle(more));
    }
    EXPECT_EQ(Crowd().obstacleCapacity, 8);
}

TEST_F(dtCrowd, AnUpdateWithoutActiveAgentsChangesNothing)
{
    const std::vector<int32_t> handles = m_Scene.AddWalkers(1);
    int32_t obstacle = -1;
    ASSERT_TRUE(Crowd().AddObstacle(obstacle));
    const float size[3] = {0.5f, 1.0f, 0.5f};
    const float x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    Crowd().SetObstacleCapsule(obstacle, size, x, y, z);
    // Fills the obstacle list and the grid while a walker is active, so that the idle update below
    // has earlier contents it could disturb.
    Crowd().Update(0.1f);
    ASSERT_EQ(Crowd().activeObstacleCount, 1);
    ASSERT_GT(Crowd().grid.itemCount, 0);

    int32_t agent = handles[0];
    Crowd().RemoveAgent(agent);
    const float far[3] = {100, 0, 100}, moving[3] = {5, 0, 0};
    // The far position and the second obstacle are there to be noticed: a rebuild would count two
    // active obstacles and give the grid other bounds.
    Crowd().SetObstacleMotion(obstacle, far, moving);
    int32_t second = -1;
    ASSERT_TRUE(Crowd().AddObstacle(second));
    const int32_t gridItems = Crowd().grid.itemCount;
    const int32_t bounds[4] = {Crowd().grid.cellBounds[0], Crowd().grid.cellBounds[1], Crowd().grid.cellBounds[2],
                               Crowd().grid.cellBounds[3]};
    // Copied after the motion was set, so a difference found later can come only from Update.
    const dtSimObstacle before = Crowd().obstacles[obstacle];
    Crowd().Update(0.1f);
    EXPECT_EQ(Crowd().lastBatchCount, 0);
    EXPECT_EQ(Crowd().activeAgentCount, 0);
    EXPECT_EQ(Crowd().activeObstacleCount, 1) << "the obstacle list is not even rebuilt";
    EXPECT_EQ(Crowd().grid.itemCount, gridItems);
    EXPECT_EQ(std::memcmp(Crowd().grid.cellBounds, bounds, sizeof(bounds)), 0);
    EXPECT_EQ(std::memcmp(&Crowd().obstacles[obstacle], &before, sizeof(before)), 0);
}

TEST(dtCrowdBatches, OneBatchBelow100AgentsThenAtLeast50ABatchUpTo16)
{
    // With 3 workers, 100 agents make 100 / 50 = 2 batches and 650 make 13, while 5000 would make
    // 100 and stop at 16. A single worker stops at 8, and with no workers or a negative count one
    // batch remains. No agents still give 1 here; the 0 that an idle Update reports is not this
    // function's result.
    struct Case
    {
        int workers, agents, batches;
    } cases[] = {{3, 99, 1},   {3, 100, 2},   {3, 650, 13},    {3, 5000, 16}, {1, 5000, 8},
                 {0, 5000, 1}, {-1, 5000, 1}, {127, 5000, 16}, {3, 0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(dtCrowdBatchCount(c.workers, c.agents), c.batches) << c.workers << " workers, " << c.agents;
}

TEST(dtCrowdJobs, NinetyNineAgentsRunOneBatchAndFiveThousandSixteen)
{
    ScopedJobQueue queue(3);
    ASSERT_TRUE(queue.Owned());
    // The batch count depends on the number of workers, so the expected 1 and 16 hold only once
    // three threads are confirmed.
    ASSERT_EQ(GetJobQueueThreadCount(), 3);
    for (const auto& [agents, batches] : {std::pair{99, 1}, {5000, 16}})
    {
        TestCrowd scene;
        ASSERT_TRUE(scene.ready);
        ASSERT_EQ(static_cast<int>(scene.AddWalkers(agents).size()), agents);
        scene.crowd.Update(0.1f);
        EXPECT_EQ(scene.crowd.lastBatchCount, batches) << agents << " agents";
        // The walkers stand close enough for each to have a neighbour, so an agent with none would
        // point to a batch that did not run.
        int withNeighbours = 0;
        for (int32_t i = 0; i < scene.crowd.activeAgentCount; ++i)
            withNeighbours += scene.crowd.GetAgent(scene.crowd.activeAgents[i]).neighbourCount > 0 ? 1 : 0;
        EXPECT_EQ(withNeighbours, agents) << "every batch ran";
    }
}

TEST(dtCrowdJobs, OneAndThreeWorkersGiveTheSameResults)
{
    const std::vector<AgentResult> one = UpdateWithWorkers(1, 1000);
    const std::vector<AgentResult> three = UpdateWithWorkers(3, 1000);
    ASSERT_EQ(one.size(), 1000u);
    ASSERT_EQ(three.size(), one.size());
    // Two runs with empty neighbour lists would also compare equal. Counting the agents with
    // neighbours shows that the comparison had something to compare.
    int avoided = 0;
    for (size_t i = 0; i < one.size(); ++i)
    {
        EXPECT_TRUE(one[i] == three[i]) << "agent " << i;
        avoided += one[i].neighbours.empty() ? 0 : 1;
    }
    EXPECT_EQ(avoided, 1000);
}

TEST_F(dtCrowd, AgentsWithoutAvoidanceTakeTheirDesiredVelocityAndLinkCrossersAreLeftAlone)
{
    const std::vector<int32_t> handles = m_Scene.AddWalkers(3);
    // Without the avoidance flag the neighbour job skips the search and sets the count to 0.
    Crowd().agents[handles[0]].params.updateFlags = 0;
    Crowd().agents[handles[1]].state = kAgentOnLink;
    // A leftover count that the job must clear even though it does no search for an agent on a
    // link.
    Crowd().agents[handles[1]].neighbourCount = 3;
    const float marker[3] = {7, 7, 7};
    dtCopy(Crowd().agents[handles[1]].newVelocity, marker);
    Crowd().Update(0.1f);
    const dtSimAgent& plain = Crowd().GetAgent(handles[0]);
    EXPECT_EQ(plain.neighbourCount, 0);
    // Equal bit for bit, so the desired velocity was copied and not passed through a calculation
    // that could round it.
    EXPECT_EQ(std::memcmp(plain.newVelocity, plain.desiredVelocity, sizeof(plain.newVelocity)), 0);
    const dtSimAgent& crossing = Crowd().GetAgent(handles[1]);
    EXPECT_EQ(crossing.neighbourCount, 0);
    EXPECT_EQ(crossing.newVelocity[0], 7.0f);
}

TEST_F(dtCrowd, CompletingALinkTraversalFreesTheLink)
{
    const dtNavRef link = m_Scene.mesh.AddIslandLink();
    const int32_t handle = m_Scene.AddWalkers(1)[0];
    dtLinkTraversal& traversal = Crowd().traversals[handle];
    traversal.link = link;
    const float end[3] = {23.0f, 0.0f, 5.0f};
    dtCopy(traversal.end, end);
    Crowd().agents[handle].state = kAgentOnLink;
    // Update is what lists the link as in use, from the agent's state and its traversal. It has to
    // run before the completion so that there is an entry to free.
    Crowd().Update(0.1f);
    ASSERT_EQ(Crowd().linksInUseCount, 1);
    EXPECT_EQ(Crowd().linksInUse[0], link);

    Crowd().CompleteLinkTraversal(handle, true);
    EXPECT_EQ(Crowd().linksInUseCount, 0);
    EXPECT_EQ(Crowd().GetLinkTraversal(handle).link, 0u);
    EXPECT_EQ(Crowd().GetAgent(handle).state, kAgentWalking);
    // The agent ends up at the traversal's end point, x = 23, and not where it stood when the
    // crossing began.
    EXPECT_FLOAT_EQ(Crowd().GetAgent(handle).position[0], 23.0f);
}

TEST_F(dtCrowd, WallsAreRefreshedOnlyAfterAQuarterOfTheLookAhead)
{
    const int32_t handle = m_Scene.AddWalkers(1)[0];
    dtSimAgent& agent = Crowd().agents[handle];
    const float start[3] = {5.0f, 0.0f, 2.0f};
    agent.corridor.Reset(m_Scene.mesh.HolePoly(1, 0), start);
    dtCopy(agent.position, start);
    // Round the hole's corner, so that the first corner is not the path's end.
    const dtNavRef around[3] = {m_Scene.mesh.HolePoly(1, 0), m_Scene.mesh.HolePoly(2, 0), m_Scene.mesh.HolePoly(2, 1)};
    const float target[3] = {8.5f, 0.0f, 5.0f};
    ASSERT_TRUE(agent.corridor.SetPath(target, around, 3, false, *Crowd().mainQuery));
    // Look-ahead 0.3 + 2 s at 1 m/s: refreshed once the agent is 0.575 from where the walls were taken. Without
    // acceleration the velocity, and with it the look-ahead, stays.
    const float velocity[3] = {1.0f, 0.0f, 0.0f};
    dtCopy(agent.velocity, velocity);
    agent.params.maxAcceleration = 0.0f;
    Crowd().Update(0.1f);
    ASSERT_GT(agent.boundary.count, 0);
    EXPECT_FLOAT_EQ(agent.boundary.center[0], 5.0f);

    // 0.5 from where the walls were taken, less than 0.575, so they stay. The next move to 5.6
    // makes it 0.6 and passes the limit.
    agent.position[0] = 5.5f;
    Crowd().Update(0.1f);
    EXPECT_FLOAT_EQ(agent.boundary.center[0], 5.0f) << "kept";
    agent.position[0] = 5.6f;
    Crowd().Update(0.1f);
    EXPECT_FLOAT_EQ(agent.boundary.center[0], 5.6f) << "refreshed";

    // On its goal's polygon an agent keeps no walls.
    agent.corridor.Reset(m_Scene.mesh.HolePoly(1, 0), agent.position);
    Crowd().Update(0.1f);
    // After the reset the corridor's first and last polygon are the same, which clears the walls.
    // The center moves to the largest value so that the next distance test is sure to ask for new
    // ones.
    EXPECT_EQ(agent.boundary.count, 0);
    EXPECT_EQ(agent.boundary.center[0], kNavFloatMax);
}

TEST_F(dtCrowd, BindingAnotherMeshRebuildsEveryBatchQuery)
{
    navtest::TestMesh other;
    ASSERT_EQ(other.Insert(navtest::HoleTile()), ResultSuccess);
    ASSERT_TRUE(Crowd().InitNavigation(*other.mesh, nullptr, 2048, 2.0f));
    for (const dtNavMeshQuery* query : Crowd().batchQueries)
    {
        ASSERT_NE(query, nullptr);
        EXPECT_EQ(query->mesh, other.mesh);
        // Batch queries, the main query and the queue's query have separate node pools; the 2048
        // passed to InitNavigation sizes the queue's alone.
        EXPECT_EQ(query->mainPool.maxNodes, kCrowdBatchQueryNodes);
    }
    EXPECT_EQ(Crowd().mainQuery->mesh, other.mesh);
    EXPECT_EQ(Crowd().mainQuery->mainPool.maxNodes, kCrowdMainQueryNodes);
    EXPECT_EQ(Crowd().queue.query->mainPool.maxNodes, 2048);
    // The last argument of 2.0 sets the search box: twice that sideways gives 4, one and a half
    // times that vertically gives 3.
    EXPECT_FLOAT_EQ(Crowd().halfExtents[0], 4.0f);
    EXPECT_FLOAT_EQ(Crowd().halfExtents[1], 3.0f);
    // Released while the other mesh is alive. That mesh is a local and is destroyed before the
    // fixture's crowd, whose queries point to it.
    Crowd().Release();
    EXPECT_EQ(Crowd().batchQueries[0], nullptr);
}

namespace
{
// Hooks that refuse every request once their budget is spent, counting the blocks alive.
int g_CrowdBudget = 1 << 30;
// Goes up for a new block and down for a freed one, so equal readings before and after a run mean
// that the run gave back what it took.
int g_CrowdLive = 0;
void* CrowdBudgetAllocate(size_t size)
{
    // The budget is the number of requests granted: with 3, three succeed and the fourth is
    // refused. It keeps falling below zero, so later requests are refused as well.
    if (g_CrowdBudget-- <= 0)
        return nullptr;
    ++g_CrowdLive;
    return std::malloc(size);
}
// Lowers the count on each call without looking at the pointer, so the balance holds as long as
// callers pass a block they were given.
void CrowdBudgetFree(void* memory)
{
    --g_CrowdLive;
    std::free(memory);
}
void* CrowdBudgetReallocate(void* memory, size_t size)
{
    if (g_CrowdBudget-- <= 0)
        return nullptr;
    // Resizing null hands out a new block, while growing an existing block leaves the count as it
    // is. A refusal above returns before the old block is touched, so the caller still owns it.
    g_CrowdLive += memory == nullptr ? 1 : 0;
    return std::realloc(memory, size);
}
} // namespace

TEST(dtCrowdMemory, EveryRefusedAllocationFailsCleanlyAndNothingLeaks)
{
    // The hooks go in before the mesh is made and are reset after the inner scope has destroyed
    // it, so its blocks are allocated and freed through the same functions.
    dtSetAllocHooks(dtAllocHooks{CrowdBudgetAllocate, CrowdBudgetFree, CrowdBudgetReallocate});
    g_CrowdBudget = 1 << 30;
    {
        navtest::TestMesh mesh;
        ASSERT_EQ(mesh.Insert(navtest::HoleTile()), ResultSuccess);
        // The baseline includes the mesh's own blocks, which outlive the rounds below.
        const int live = g_CrowdLive;
        const std::vector<std::vector<float>> points = Spread(6);
        bool wholeRun = false;
        // Each round grants one request more than the last, which moves the first refusal one
        // allocation further on. The loop ends at the first budget that sees all agents and
        // obstacles added; 400 is merely a bound.
        for (int budget = 0; budget < 400 && !wholeRun; ++budget)
        {
            g_CrowdBudget = budget;
            {
                // The crowd lives in its own scope so that its destructor has run before the
                // blocks are counted, also when Init or InitNavigation gave up halfway.
                dtCrowdSimulation crowd;
                int added = 0, obstacles = 0;
                if (crowd.Init(2) && crowd.InitNavigation(*mesh.mesh, nullptr, 256, 1.0f))
                {
                    for (const std::vector<float>& point : points)
                    {
                        int32_t handle = 7;
                        const bool ok = crowd.AddAgent(handle, point.data(), AgentParams());
                        // The handle has to agree with the return value: negative on refusal, so
                        // the initial 7 may not survive a failed call.
                        EXPECT_EQ(ok, handle >= 0);
                        if (ok)
                        {
                            ++added;
                            crowd.agents[handle].desiredVelocity[0] = 1.0f;
                            crowd.agents[handle].desiredSpeed = 1.0f;
                        }
                    }
                    for (int i = 0; i < 3; ++i)
                    {
                        int32_t handle = 7;
                        obstacles += crowd.AddObstacle(handle) ? 1 : 0;
                    }
                    // Runs whatever is left of the budget, possibly nothing. Agents that were
                    // added must still be counted as active.
                    crowd.Update(0.1f);
                    EXPECT_EQ(crowd.activeAgentCount, added);
                    EXPECT_LE(added, crowd.agentCapacity);
                    wholeRun = added == static_cast<int>(points.size()) && obstacles == 3;
                }
            }
            EXPECT_EQ(g_CrowdLive, live) << "budget " << budget;
        }
        EXPECT_TRUE(wholeRun);
        // Lifts the limit before the mesh is destroyed and leaves no spent budget behind.
        g_CrowdBudget = 1 << 30;
    }
    dtResetAllocHooks();
}

TEST_F(dtCrowd, AgentsOnATileRemovedBetweenUpdatesLoseTheirWallsAndStillGetFiniteVelocities)
{
    (void)m_Scene.AddWalkers(20);
    Crowd().Update(0.1f);
    // Removes the tile the agents stand on, so the second update meets corridors that refer to
    // polygons no longer in the mesh.
    ASSERT_FALSE(dtFailed(eraseTile(*m_Scene.mesh.mesh, tileRefAt(*m_Scene.mesh.mesh, 0, 0, 0), nullptr, nullptr)));
    Crowd().Update(0.1f);
    for (int32_t slot = 0; slot < Crowd().agentCapacity; ++slot)
    {
        const dtSimAgent& agent = Crowd().GetAgent(slot);
        if (!agent.IsActive())
            continue;
        // The agents stay active without their polygons, but walls from the first update may not
        // linger.
        EXPECT_EQ(agent.boundary.count, 0) << "slot " << slot;
        EXPECT_TRUE(std::isfinite(agent.newVelocity[0]) && std::isfinite(agent.newVelocity[2])) << "slot " << slot;
    }
    int32_t handle = -1;
    EXPECT_FALSE(Crowd().AddAgent(handle, Spread(1)[0].data(), AgentParams())) << "no polygon left";
    EXPECT_EQ(handle, -1);
}

TEST(dtCrowdTwoOnOneMesh, EachCrowdUpdatesAsIfItWereAlone)
{
    TestCrowd alone;
    ASSERT_TRUE(alone.ready);
    (void)alone.AddWalkers(120);
    // Updated before the three-worker queue below exists, with no other crowd on its mesh. This is
    // the reference for the shared run.
    alone.crowd.Update(0.1f);

    TestCrowd shared;
    ASSERT_TRUE(shared.ready);
    dtCrowdSimulation second;
    ASSERT_TRUE(second.Init(4));
    ASSERT_TRUE(second.InitNavigation(*shared.mesh.mesh, nullptr, 4096, 1.0f));
    (void)shared.AddWalkers(120);
    for (const std::vector<float>& point : Spread(30))
    {
        int32_t handle = -1;
        ASSERT_TRUE(second.AddAgent(handle, point.data(), AgentParams(0.5f)));
        second.agents[handle].state = kAgentWalking;
        second.agents[handle].desiredVelocity[0] = -1.0f;
        second.agents[handle].desiredSpeed = 1.0f;
    }
    {
        ScopedJobQueue queue(3);
        // The second crowd updates both before and after the first, so anything it left in the
        // mesh or in common state would show in the slots compared below.
        second.Update(0.1f);
        shared.crowd.Update(0.1f);
        second.Update(0.1f);
    }
    ASSERT_EQ(shared.crowd.agentCapacity, alone.crowd.agentCapacity);
    for (int32_t slot = 0; slot < alone.crowd.agentCapacity; ++slot)
    {
        const dtSimAgent& a = alone.crowd.GetAgent(slot);
        const dtSimAgent& b = shared.crowd.GetAgent(slot);
        ASSERT_EQ(a.IsActive(), b.IsActive());
        if (!a.IsActive())
            continue;
        EXPECT_EQ(a.neighbourCount, b.neighbourCount) << "slot " << slot;
        EXPECT_EQ(a.boundary.count, b.boundary.count) << "slot " << slot;
        EXPECT_EQ(std::memcmp(a.newVelocity, b.newVelocity, sizeof(a.newVelocity)), 0) << "slot " << slot;
    }
    EXPECT_NE(second.batchQueries[0], shared.crowd.batchQueries[0]);
}

TEST(dtCrowdEmpty, ACrowdMadeWithoutSlotsGrowsItsFirstAgentAndObstacleAndUpdates)
{
    navtest::TestMesh mesh;
    ASSERT_EQ(mesh.Insert(navtest::HoleTile()), ResultSuccess);
    dtCrowdSimulation crowd;
    ASSERT_TRUE(crowd.Init(0));
    ASSERT_TRUE(crowd.InitNavigation(*mesh.mesh, nullptr, 4096, 1.0f));
    EXPECT_EQ(crowd.agentCapacity, 0);
    int32_t obstacle = -1;
    ASSERT_TRUE(crowd.AddObstacle(obstacle));
    // Doubling 0 would stay at 0, so growth from an empty crowd has to begin with one slot.
    EXPECT_EQ(crowd.obstacleCapacity, 1);
    const float size[3] = {0.5f, 1.0f, 0.5f};
    const float x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    crowd.SetObstacleCapsule(obstacle, size, x, y, z);
    // Puts the capsule 0.5 ahead of the agent on x, the way the agent wants to go, so it is not
    // dropped for being behind.
    const float at[3] = {2.0f, 0.0f, 1.5f}, still[3] = {0.0f, 0.0f, 0.0f};
    crowd.SetObstacleMotion(obstacle, at, still);
    int32_t handle = -1;
    const float start[3] = {1.5f, 0.0f, 1.5f};
    ASSERT_TRUE(crowd.AddAgent(handle, start, AgentParams()));
    EXPECT_EQ(crowd.agentCapacity, 1);
    // One agent slot and one obstacle slot at 8 items each: 16.
    EXPECT_EQ(crowd.grid.itemCapacity, (1 + 1) * 8);
    crowd.agents[handle].state = kAgentWalking;
    crowd.agents[handle].desiredVelocity[0] = 1.0f;
    crowd.agents[handle].desiredSpeed = 1.0f;
    crowd.Update(0.1f);
    ASSERT_EQ(crowd.GetAgent(handle).neighbourCount, 1);
    // Obstacle ids start after the active agents, so with one agent the first obstacle has id 1 +
    // 0 = 1.
    EXPECT_EQ(crowd.GetAgent(handle).neighbours[0].id, 1) << "the obstacle after the one agent";
    EXPECT_LT(crowd.GetAgent(handle).newVelocity[0], 1.0f) << "turned from the capsule ahead";
}

TEST_F(dtCrowd, AnAgentRemovedOnALinkFreesItAndItsSlotComesBackWithoutIt)
{
    const dtNavRef link = m_Scene.mesh.AddIslandLink();
    int32_t handle = m_Scene.AddWalkers(1)[0];
    const int32_t slot = handle;
    Crowd().traversals[slot].link = link;
    Crowd().agents[slot].state = kAgentOnLink;
    // Lists the link as in use, so that the removal has something to free.
    Crowd().Update(0.1f);
    ASSERT_EQ(Crowd().linksInUseCount, 1);

    Crowd().RemoveAgent(handle);
    EXPECT_EQ(handle, -1);
    EXPECT_EQ(Crowd().linksInUseCount, 0);
    // A second copy of the handle, as the first was set to -1. Were the slot put on the free chain
    // twice, two later agents could be given the same slot.
    int32_t stale = slot;
    Crowd().RemoveAgent(stale); // the same call twice
    EXPECT_EQ(stale, -1);
    EXPECT_EQ(Crowd().firstFreeAgent, slot) << "the free chain took the slot once";

    int32_t again = -1;
    ASSERT_TRUE(Crowd().AddAgent(again, Spread(1)[0].data(), AgentParams()));
    EXPECT_EQ(again, slot);
    EXPECT_EQ(Crowd().GetLinkTraversal(again).link, 0u);
    EXPECT_EQ(Crowd().GetAgent(again).state, kAgentNotPlaced);
    // A further update must not list the link again, which it would if the reused slot still held
    // the old traversal.
    Crowd().Update(0.1f);
    EXPECT_EQ(Crowd().linksInUseCount, 0);
}
