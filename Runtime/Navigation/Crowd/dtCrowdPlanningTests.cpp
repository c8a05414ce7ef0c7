/*
 * Checks how the crowd repairs blocked corridors, serves its request list and measures and
 * optimises paths. StripCrowd builds a mesh of two rows and gives an agent a corridor written by
 * hand, so that a blocked stretch lies at a known index; the other tests use TestCrowd and let
 * RequestMoveTarget set the goal. Setting pathIterationBudget to 0 or 1 holds a search open across
 * an update, and 100 lets it finish, which makes the states in between visible.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Navigation/Crowd/TestData/CrowdTestScene.h"
#include "Runtime/Navigation/Crowd/dtCrowd.h"

using namespace crowdtest;

namespace
{
constexpr int kStripLength = 30;
constexpr float kStripCell = 0.3f;
constexpr uint32_t kWalkable = 1;
constexpr uint32_t kCarved = 2;

// Two rows of 30 cells: the path runs along row 0 (polygons 0-29), row 1 (30-59) offers a way round the cells
// of row 0 that carry the carved flag.
NavMeshTileRecord StripTile(int carvedFrom, int carvedTo)
{
    NavMeshTileRecord tile;
    tile.tileSize = navtest::kTileSize;
    for (int row = 0; row < 2; ++row)
    {
        for (int i = 0; i < kStripLength; ++i)
        {
            NavMeshTilePolygon cell =
                navtest::Square(i * kStripCell, row * 1.0f, (i + 1) * kStripCell, (row + 1) * 1.0f);
            // The range includes both ends. A carved cell is still added as a polygon, so the
            // index row * 30 + i that Cell relies on holds whatever is carved.
            if (row == 0 && i >= carvedFrom && i <= carvedTo)
                cell.flags = kCarved;
            tile.polygons.push_back(cell);
        }
    }
    return tile;
}

// A crowd on the strip mesh. The constructor reports failure only through ready, so a test has to
// check that before it adds agents.
class StripCrowd
{
public:
    StripCrowd(int carvedFrom, int carvedTo)
    {
        (void)mesh.Insert(StripTile(carvedFrom, carvedTo));
        ready = crowd.Init(4) && crowd.InitNavigation(*mesh.mesh, nullptr, 4096, 1.0f);
    }

    // A still agent on cell 0 whose corridor holds row 0 up to cell count - 1, ending at target.
    int32_t AddAgentOnRow(int count, const float* target)
    {
        dtAgentParams params = AgentParams(0.1f);
        // Only cells with the walkable flag pass this agent's filter; the carved ones stay in the
        // mesh but block it.
        params.walkableMask = kWalkable;
        params.updateFlags = kAgentAutoRepath;
        const float start[3] = {0.5f * kStripCell, 0.0f, 0.5f};
        int32_t handle = -1;
        if (!crowd.AddAgent(handle, start, params))
            return -1;
        // The path is put in without a search, so it may run straight through carved cells, which
        // a search with this filter would have avoided.
        std::vector<dtNavRef> path;
        for (int i = 0; i < count; ++i)
            path.push_back(Cell(0, i));
        dtSimAgent& agent = crowd.agents[handle];
        (void)agent.corridor.SetPath(target, path.data(), count, false, *crowd.mainQuery);
        agent.corridor.changeStamp = mesh.mesh->changeCount;
        agent.state = kAgentWalking;
        agent.flags |= kAgentHalted;
        return handle;
    }

    // Cell(1, 12) is polygon 1 * 30 + 12 = 42, in the order in which StripTile adds them.
    dtNavRef Cell(int row, int i) const { return mesh.Poly(0, 0, row * kStripLength + i); }

    std::vector<dtNavRef> Path(int32_t handle) const
    {
        const dtCorridor& corridor = crowd.GetAgent(handle).corridor;
        return {corridor.path, corridor.path + corridor.count};
    }

    // Declared before crowd and so destroyed after it, which keeps the mesh alive as long as the
    // crowd that was set up on it.
    navtest::TestMesh mesh;
    dtCrowdSimulation crowd;
    bool ready = false;
};

// (30 - 0.5) * 0.3 = 8.85, the middle of the last cell.
const float kRowEnd[3] = {(kStripLength - 0.5f) * kStripCell, 0.0f, 0.5f};
} // namespace

TEST(dtCrowdPlanning, ABlockedStretchNearTheStartIsRepairedAtOnceAndOneFurtherOnWaits)
{
    {
        // Cell 3 is the first blocked one and lies within the 8 that are validated; cell 6 is the
        // first passable one after it, so the repair searches from cell 2 to cell 6.
        StripCrowd scene(3, 5);
        ASSERT_TRUE(scene.ready);
        const int32_t agent = scene.AddAgentOnRow(kStripLength, kRowEnd);
        ASSERT_GE(agent, 0);
        scene.crowd.Update(0.02f);
        const std::vector<dtNavRef> path = scene.Path(agent);
        // Row 0 up to cell 2, round through row 1, back on row 0 from cell 6 to the end.
        ASSERT_GE(path.size(), 6u);
        EXPECT_EQ(path[0], scene.Cell(0, 0));
        EXPECT_EQ(path[1], scene.Cell(0, 1));
        EXPECT_EQ(path[2], scene.Cell(0, 2));
        for (size_t i = 3; i < path.size(); ++i)
        {
            for (int blocked = 3; blocked <= 5; ++blocked)
                EXPECT_NE(path[i], scene.Cell(0, blocked));
        }
        const auto six = std::find(path.begin(), path.end(), scene.Cell(0, 6));
        ASSERT_NE(six, path.end());
        EXPECT_EQ(path.end() - six, kStripLength - 6);
        EXPECT_EQ(path.back(), scene.Cell(0, kStripLength - 1));
        EXPECT_TRUE(scene.crowd.GetAgent(agent).corridor.IsValid());
        EXPECT_EQ(scene.crowd.GetAgent(agent).state, kAgentWalking);
    }
    {
        // Cells 6 to 25 are looked at and all are carved, the path goes on to cell 29, and index 5
        // is not below 2, so the agent keeps its path for now.
        StripCrowd scene(5, kStripLength - 1);
        ASSERT_TRUE(scene.ready);
        const int32_t agent = scene.AddAgentOnRow(kStripLength, kRowEnd);
        ASSERT_GE(agent, 0);
        const std::vector<dtNavRef> before = scene.Path(agent);
        scene.crowd.Update(0.02f);
        EXPECT_EQ(scene.Path(agent), before);
        EXPECT_EQ(scene.crowd.GetAgent(agent).state, kAgentWalking);
    }
}

TEST(dtCrowdPlanning, ABlockedEndWithoutAPolygonNearTheTargetFallsBackAndReplans)
{
    // The path ends inside the carved stretch and its target is far off the mesh, so there is
    // neither a polygon to resume at nor one near the target. Blocked index 1 is too close to
    // wait, which leaves the reset.
    StripCrowd scene(1, 9);
    ASSERT_TRUE(scene.ready);
    const float lost[3] = {100.0f, 0.0f, 100.0f};
    const int32_t handle = scene.AddAgentOnRow(10, lost);
    ASSERT_GE(handle, 0);
    dtSimAgent& agent = scene.crowd.agents[handle];
    // The destination asked for lies on cell 10 of row 0, just past the carved stretch.
    const float destination[3] = {10.5f * kStripCell, 0.0f, 0.5f};
    // Written straight into the agent, because RequestMoveTarget would submit a request at once;
    // here the replan flag raised by the reset has to bring that about.
    dtCopy(agent.requestedDestination, destination);
    agent.flags |= kAgentHasDestination;
    agent.flags &= static_cast<uint8_t>(~kAgentHalted);
    // With no iterations to spend, the request is begun but stays open, so the reset corridor can
    // be seen before a new path replaces it.
    scene.crowd.pathIterationBudget = 0;
    scene.crowd.Update(0.02f);
    // Reset to its first polygon and, asked to replan, queued again for the destination.
    EXPECT_EQ(scene.Path(handle), std::vector<dtNavRef>{scene.Cell(0, 0)});
    EXPECT_EQ(agent.state, kAgentWalking);
    EXPECT_EQ(agent.flags & kAgentReplan, 0);
    EXPECT_NE(agent.flags & kAgentInRequestList, 0);
    EXPECT_EQ(agent.targetRef, scene.Cell(0, 10));
    ASSERT_EQ(scene.crowd.requestCount, 1);

    scene.crowd.pathIterationBudget = 100;
    scene.crowd.Update(0.02f);
    EXPECT_EQ(scene.crowd.requestCount, 0);
    EXPECT_EQ(agent.targetState, 0);
    const std::vector<dtNavRef> path = scene.Path(handle);
    ASSERT_FALSE(path.empty());
    // Cells 1 to 9 are still carved, so the full path from cell 0 to cell 10 has to go through row
    // 1.
    EXPECT_EQ(path.front(), scene.Cell(0, 0));
    EXPECT_EQ(path.back(), scene.Cell(0, 10));
    EXPECT_EQ(agent.corridor.flags & kCorridorPartial, 0);
}

TEST(dtCrowdPlanning, TwoAgentsQueuedInOneUpdateAreServedInTurnWithinTheBudget)
{
    TestCrowd scene;
    ASSERT_TRUE(scene.ready);
    dtCrowdSimulation& crowd = scene.crowd;
    const float a[3] = {1.0f, 0.0f, 1.0f};
    const float b[3] = {1.0f, 0.0f, 9.0f};
    int32_t first = -1, second = -1;
    ASSERT_TRUE(crowd.AddAgent(first, a, AgentParams()));
    ASSERT_TRUE(crowd.AddAgent(second, b, AgentParams()));
    const float goal[3] = {9.0f, 0.0f, 9.0f};
    // The order of these two calls is the order in the list, and so the order of the searches.
    ASSERT_TRUE(crowd.RequestMoveTarget(first, goal));
    ASSERT_TRUE(crowd.RequestMoveTarget(second, goal));
    ASSERT_EQ(crowd.requestCount, 2);

    // One iteration a update: the first keeps the queue until its search ends; the second waits in the list.
    crowd.pathIterationBudget = 1;
    crowd.Update(0.02f);
    EXPECT_EQ(crowd.GetAgent(first).targetState, 2);
    EXPECT_EQ(crowd.GetAgent(second).targetState, 1);
    ASSERT_EQ(crowd.requestCount, 2);
    EXPECT_EQ(crowd.requestList[0], first);

    // When the first search ends, its entry is removed and the second slides to the front, where
    // the rest of the same budget serves it.
    crowd.pathIterationBudget = 100;
    crowd.Update(0.02f);
    EXPECT_EQ(crowd.requestCount, 0);
    for (int32_t handle : {first, second})
    {
        const dtSimAgent& agent = crowd.GetAgent(handle);
        EXPECT_EQ(agent.targetState, 0);
        EXPECT_EQ(agent.corridor.LastPoly(), scene.mesh.HolePoly(2, 2));
        EXPECT_TRUE(agent.corridor.IsValid());
    }
    EXPECT_EQ(crowd.queue.requestNumber, 0u);
}

TEST(dtCrowdPlanning, ANewDestinationOnTheLastPolygonOfACurrentPathMovesTheTargetWithoutASearch)
{
    TestCrowd scene;
    ASSERT_TRUE(scene.ready);
    dtCrowdSimulation& crowd = scene.crowd;
    const float start[3] = {1.0f, 0.0f, 1.0f};
    int32_t handle = -1;
    ASSERT_TRUE(crowd.AddAgent(handle, start, AgentParams()));
    const float goal[3] = {9.0f, 0.0f, 9.0f};
    ASSERT_TRUE(crowd.RequestMoveTarget(handle, goal));
    crowd.Update(0.02f);
    ASSERT_EQ(crowd.GetAgent(handle).corridor.LastPoly(), scene.mesh.HolePoly(2, 2));

    // This point lies on the same polygon as goal and the agent has no request open, so the end of
    // the corridor is moved and nothing is listed.
    const float nearby[3] = {8.0f, 0.0f, 8.5f};
    ASSERT_TRUE(crowd.RequestMoveTarget(handle, nearby));
    EXPECT_EQ(crowd.requestCount, 0);
    EXPECT_FLOAT_EQ(crowd.GetAgent(handle).corridor.target[0], 8.0f);
    EXPECT_FLOAT_EQ(crowd.GetAgent(handle).corridor.target[2], 8.5f);

    // Off every polygon: refused, the target reference cleared, the path kept.
    const float away[3] = {50.0f, 0.0f, 50.0f};
    EXPECT_FALSE(crowd.RequestMoveTarget(handle, away));
    EXPECT_EQ(crowd.GetAgent(handle).targetRef, 0u);
    EXPECT_EQ(crowd.GetAgent(handle).corridor.LastPoly(), scene.mesh.HolePoly(2, 2));
}

TEST(dtCrowdPlanning, ASearchResultFromAPolygonTheAgentLeftIsDropped)
{
    TestCrowd scene;
    ASSERT_TRUE(scene.ready);
    dtCrowdSimulation& crowd = scene.crowd;
    const float start[3] = {1.0f, 0.0f, 1.0f};
    int32_t handle = -1;
    ASSERT_TRUE(crowd.AddAgent(handle, start, AgentParams()));
    const float goal[3] = {9.0f, 0.0f, 9.0f};
    ASSERT_TRUE(crowd.RequestMoveTarget(handle, goal));
    crowd.pathIterationBudget = 1;
    crowd.Update(0.02f);
    ASSERT_EQ(crowd.GetAgent(handle).targetState, 2);
    // Moved by hand onto the next cell while the search runs.
    const dtNavRef other = scene.mesh.HolePoly(1, 0);
    // The corridor holds one polygon while the search runs, so this is both its first and its
    // last. The result still starts on the old polygon, does not join it, and is dropped; the
    // request ends all the same.
    crowd.agents[handle].corridor.path[0] = other;
    crowd.pathIterationBudget = 100;
    crowd.Update(0.02f);
    EXPECT_EQ(crowd.GetAgent(handle).targetState, 0);
    EXPECT_EQ(crowd.GetAgent(handle).corridor.count, 1);
    EXPECT_EQ(crowd.GetAgent(handle).corridor.FirstPoly(), other);
}

TEST(dtCrowdPlanning, RemainingDistanceIsMeasuredThroughTheCornersAndInfiniteOnALink)
{
    TestCrowd scene;
    ASSERT_TRUE(scene.ready);
    dtCrowdSimulation& crowd = scene.crowd;
    const float start[3] = {1.0f, 0.0f, 1.0f};
    int32_t handle = -1;
    ASSERT_TRUE(crowd.AddAgent(handle, start, AgentParams()));
    const float goal[3] = {1.0f, 0.0f, 2.0f};
    ASSERT_TRUE(crowd.RequestMoveTarget(handle, goal));
    // Negative means not known, so the distance is worked out from the corners: from z = 1 to z =
    // 2 at the same x it is 1.
    crowd.agents[handle].remainingDistance = -1.0f;
    EXPECT_NEAR(crowd.GetRemainingDistance(handle), 1.0f, 1e-4f);
    crowd.agents[handle].remainingDistance = 0.25f;
    EXPECT_EQ(crowd.GetRemainingDistance(handle), 0.25f);
    // The stored value is tested before the link state, so it has to be unknown again for infinity
    // to come out.
    crowd.agents[handle].remainingDistance = -1.0f;
    crowd.agents[handle].state = kAgentOnLink;
    EXPECT_EQ(crowd.GetRemainingDistance(handle), std::numeric_limits<float>::infinity());
}

TEST(dtCrowdPlanning, AnAgentResetWhileTheQueueSearchesForItIsListedOnceAndGetsItsPath)
{
    TestCrowd scene;
    ASSERT_TRUE(scene.ready);
    dtCrowdSimulation& crowd = scene.crowd;
    const float start[3] = {1.0f, 0.0f, 1.0f};
    int32_t handle = -1;
    ASSERT_TRUE(crowd.AddAgent(handle, start, AgentParams()));
    const float goal[3] = {9.0f, 0.0f, 9.0f};
    ASSERT_TRUE(crowd.RequestMoveTarget(handle, goal));
    crowd.pathIterationBudget = 1;
    crowd.Update(0.02f);
    ASSERT_EQ(crowd.GetAgent(handle).targetState, 2);
    ASSERT_NE(crowd.currentRequest, 0u);

    // What the path validation leaves when it cannot repair: still listed, out of the request, asking to replan.
    dtSimAgent& agent = crowd.agents[handle];
    agent.flags = static_cast<uint8_t>((agent.flags & ~kAgentInRequestList) | kAgentReplan);
    agent.targetState = 0;
    agent.targetRef = 0;
    agent.state = kAgentNotPlaced;
    // The replan finds the slot at the head of the list with a search still running; that search
    // is cleared, the entry is used again, and one update completes the new search.
    crowd.pathIterationBudget = 100;
    crowd.Update(0.02f);
    EXPECT_EQ(crowd.requestCount, 0);
    EXPECT_EQ(agent.targetState, 0);
    EXPECT_EQ(agent.corridor.LastPoly(), scene.mesh.HolePoly(2, 2));
    EXPECT_TRUE(agent.corridor.IsValid());
}

TEST(dtCrowdPlanning, OnlyTheLongestWaitingAgentHasItsPathOptimisedInAnUpdate)
{
    TestCrowd scene;
    ASSERT_TRUE(scene.ready);
    dtCrowdSimulation& crowd = scene.crowd;
    const float goal[3] = {9.0f, 0.0f, 9.0f};
    int32_t handles[2] = {-1, -1};
    const float starts[2][3] = {{1.0f, 0.0f, 1.0f}, {1.5f, 0.0f, 1.0f}};
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(crowd.AddAgent(handles[i], starts[i], AgentParams()));
        ASSERT_TRUE(crowd.RequestMoveTarget(handles[i], goal));
        crowd.agents[handles[i]].flags |= kAgentHalted;
    }
    const dtSimAgent& first = crowd.GetAgent(handles[0]);
    const dtSimAgent& second = crowd.GetAgent(handles[1]);
    crowd.Update(0.3f);
    ASSERT_GT(first.corridor.count, 2);
    ASSERT_GT(second.corridor.count, 2);
    EXPECT_FLOAT_EQ(first.topologyTimer, 0.3f);
    EXPECT_FLOAT_EQ(second.topologyTimer, 0.3f);
    // Both past 0.5 s: the first in active order goes first, the other the update after.
    crowd.Update(0.3f);
    // Both timers reached 0.6 and only a greater one replaces the choice, so the tie goes to the
    // first.
    EXPECT_EQ(first.topologyTimer, 0.0f);
    EXPECT_FLOAT_EQ(second.topologyTimer, 0.6f);
    // The second has now waited 0.9 s and the first only 0.3 s, so it is the second's turn.
    crowd.Update(0.3f);
    EXPECT_FLOAT_EQ(first.topologyTimer, 0.3f);
    EXPECT_EQ(second.topologyTimer, 0.0f);
}
