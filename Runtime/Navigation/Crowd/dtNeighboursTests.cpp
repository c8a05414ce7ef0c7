/*
 * Checks, on small hand-placed scenes, which ids the proximity grid returns, which neighbours an
 * agent ends up with and which wall segments a boundary keeps. Tests that own a dtAgentGrid call
 * Init, Clear and AddItem in that order, look up through Query and finish with Release. The
 * neighbour tests take one view of a PlainCrowd, hand it to BuildGrid and then to FindNeighbours,
 * and read the result back from the crowd's agents. The boundary tests first insert segments by
 * hand, then gather them from a small navigation mesh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/Navigation/Crowd/TestData/CrowdTestScene.h"
#include "Runtime/Navigation/Crowd/dtNeighbours.h"

using namespace crowdtest;

namespace
{
std::vector<uint16_t> Query(const dtAgentGrid& grid, float minX, float minZ, float maxX, float maxZ, int max = 64)
{
    const float bounds[4] = {minX, minZ, maxX, maxZ};
    std::vector<uint16_t> ids(static_cast<size_t>(max));
    // QueryItems returns how many ids it wrote; without the trim the zero-filled rest would read
    // as agent 0.
    ids.resize(static_cast<size_t>(grid.QueryItems(bounds, ids.data(), max)));
    return ids;
}

// Keeps the stored order, so tests can compare order as well as membership. Obstacles are numbered
// after the agents: with one agent, obstacle 0 appears as id 1.
std::vector<int32_t> NeighbourIds(const dtSimAgent& agent)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < agent.neighbourCount; ++i)
        ids.push_back(agent.neighbours[i].id);
    return ids;
}

dtSimObstacle Box(float x, float y, float z, float half)
{
    dtSimObstacle obstacle{};
    obstacle.position[0] = x;
    obstacle.position[1] = y;
    obstacle.position[2] = z;
    for (float& e : obstacle.extents)
        e = half;
    obstacle.shape = kObstacleBox;
    return obstacle;
}
} // namespace

TEST(dtAgentGrid, CellsAreAnAverageSweptBodyWideAndNeverNarrowerThanOne)
{
    {
        // An average width of 0.6 would give an inverse of about 1.67; the lower limit of 1 on the
        // cell width holds it at 1.
        PlainCrowd still({Agent(0, 0), Agent(3, 1), Agent(-2, 5)});
        ClearGrid(still.View(), still.grid, 3, 0);
        EXPECT_EQ(still.grid.inverseCellX, 1.0f) << "0.6 wide bodies still get 1 x 1 cells";
        EXPECT_EQ(still.grid.inverseCellZ, 1.0f);
    }
    {
        std::vector<dtSimAgent> agents = {Agent(0, 0), Agent(3, 1)};
        agents[0].velocity[0] = 3.0f;  // sweeps 6 along x over 2 s
        agents[1].velocity[0] = -1.0f; // 2
        PlainCrowd moving(agents, {Box(0, 0, 0, 1.2f)});
        ClearGrid(moving.View(), moving.grid, 2, 1);
        // The widths along x sum to 11.6, so a cell is about 3.87 wide. Velocity counts by
        // magnitude, since -1 still adds 2, and the obstacle adds just its own width of 2.4.
        EXPECT_FLOAT_EQ(moving.grid.inverseCellX, 1.0f / ((0.6f + 6.0f + 0.6f + 2.0f + 2.4f) / 3.0f));
        EXPECT_FLOAT_EQ(moving.grid.inverseCellZ, 1.0f / ((0.6f + 0.6f + 2.4f) / 3.0f));
    }
    PlainCrowd none({});
    ClearGrid(none.View(), none.grid, 0, 0);
    EXPECT_EQ(none.grid.inverseCellX, 1.0f);
    EXPECT_EQ(none.grid.itemCount, 0);
}

TEST(dtAgentGrid, AQueryInsideOneCellReturnsOnlyThatCellsIdsWhenOtherCellsShareItsBucket)
{
    dtAgentGrid grid{};
    ASSERT_TRUE(grid.Init(8));
    ASSERT_EQ(grid.bucketCount, 8);
    grid.Clear(1.0f, 1.0f);
    // A cell that hashes to the bucket of cell (0, 0).
    const auto bucket = [&](int32_t x, int32_t z)
    { return ((static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(z) * 19349663u)) & 7u; };
    // With eight buckets the search stops at 8: cell (0, 0) hashes to 0, and because the x factor
    // is odd its low three bits return to 0 only at multiples of 8.
    int32_t twin = 1;
    while (bucket(twin, 0) != bucket(0, 0))
        ++twin;
    const float home[4] = {0.2f, 0.2f, 0.8f, 0.8f};
    const float away[4] = {static_cast<float>(twin) + 0.2f, 0.2f, static_cast<float>(twin) + 0.8f, 0.8f};
    grid.AddItem(7, home);
    grid.AddItem(9, away);
    // Both items sit in one bucket, so the lookup has to compare cell coordinates too, or 9 would
    // turn up here as well.
    EXPECT_EQ(Query(grid, 0.4f, 0.4f, 0.6f, 0.6f), std::vector<uint16_t>{7});
    EXPECT_EQ(Query(grid, twin + 0.4f, 0.4f, twin + 0.6f, 0.6f), std::vector<uint16_t>{9});
    grid.Release();
}

TEST(dtAgentGrid, AWideEntryTakesOnlyTheItemsLeftRowByRowAndLaterEntriesNone)
{
    dtAgentGrid grid{};
    ASSERT_TRUE(grid.Init(5));
    grid.Clear(1.0f, 1.0f);
    const float wide[4] = {0.5f, 0.5f, 2.5f, 2.5f}; // 3 x 3 cells
    const float later[4] = {10.5f, 10.5f, 10.6f, 10.6f};
    // The entry needs nine items, one per cell, and gets five: x = 0 to 2 in row z = 0, then x = 0
    // and 1 in row z = 1.
    grid.AddItem(1, wide);
    grid.AddItem(2, later);
    EXPECT_EQ(grid.itemCount, 5);
    for (const auto& [x, z, listed] :
         {std::tuple{0, 0, true}, {2, 0, true}, {0, 1, true}, {1, 1, true}, {2, 1, false}, {0, 2, false}})
        EXPECT_EQ(Query(grid, x + 0.5f, z + 0.5f, x + 0.6f, z + 0.6f).size(), listed ? 1u : 0u) << x << ", " << z;
    EXPECT_TRUE(Query(grid, 10.5f, 10.5f, 10.6f, 10.6f).empty());
    grid.Release();
}

TEST(dtAgentGrid, ASpanningQueryListsEachIdOnceNearestCellsFirst)
{
    dtAgentGrid grid{};
    ASSERT_TRUE(grid.Init(64));
    grid.Clear(1.0f, 1.0f);
    const float spanning[4] = {0.5f, 0.5f, 2.5f, 0.5f};
    grid.AddItem(3, spanning);
    for (uint16_t i = 0; i < 5; ++i)
    {
        const float at[4] = {i + 0.5f, 2.5f, i + 0.5f, 2.5f};
        grid.AddItem(static_cast<uint16_t>(10 + i), at);
    }
    const float center[4] = {2.5f, 2.5f, 2.5f, 2.5f};
    grid.AddItem(20, center);
    const float corner[4] = {4.5f, 4.5f, 4.5f, 4.5f};
    grid.AddItem(30, corner);
    const std::vector<uint16_t> all = Query(grid, 0.0f, 0.0f, 4.9f, 4.9f);
    // Ten stored items carry eight ids: 3 counts once despite its three cells, then come 10 to 14,
    // 20 and 30.
    EXPECT_EQ(all.size(), 8u);
    EXPECT_EQ(std::count(all.begin(), all.end(), 3), 1);
    // The center cell (2, 2) holds 12 and 20; a cut at two takes them first.
    std::vector<uint16_t> nearest = Query(grid, 0.0f, 0.0f, 4.9f, 4.9f, 2);
    std::sort(nearest.begin(), nearest.end());
    EXPECT_EQ(nearest, (std::vector<uint16_t>{12, 20}));
    grid.Release();
}

TEST(dtNeighbours, AtMostEightNeighboursInOrderOfTimeToContact)
{
    std::vector<dtSimAgent> agents = {Agent(0, 0)};
    // Twelve others east of the agent, farther and farther.
    for (int i = 0; i < 12; ++i)
        agents.push_back(Agent(0.7f + 0.3f * static_cast<float>(11 - i), 0.1f));
    // Id 12 stands nearest at x = 0.7 and id 1 farthest at x = 4, the reverse of the order they
    // were added, so keeping the first eight by id would fail.
    PlainCrowd crowd(agents);
    const dtCrowdView view = crowd.View();
    BuildGrid(view, crowd.grid);
    FindNeighbours(0, view);
    const dtSimAgent& agent = crowd.agents[0];
    ASSERT_EQ(agent.neighbourCount, kMaxNeighbours);
    EXPECT_EQ(NeighbourIds(agent), (std::vector<int32_t>{12, 11, 10, 9, 8, 7, 6, 5}));
    for (int i = 1; i < agent.neighbourCount; ++i)
        EXPECT_LE(agent.neighbours[i - 1].timeToContact, agent.neighbours[i].timeToContact);
    // The gap is 0.7071 - 0.6, the distance less both radii; divided by 3.5 it gives about 0.031.
    EXPECT_NEAR(agent.neighbours[0].timeToContact, (std::sqrt(0.7f * 0.7f + 0.01f) - 0.6f) / 3.5f, 1e-5f);
}

TEST(dtNeighbours, AMoreImportantAgentIgnoresALessImportantOne)
{
    std::vector<dtSimAgent> agents = {Agent(0, 0), Agent(1, 0)};
    // Agent 1 keeps the helper's priority and ranks below 60, so it still has to see agent 0 while
    // agent 0 skips it.
    agents[0].params.priority = 60;
    PlainCrowd crowd(agents);
    const dtCrowdView view = crowd.View();
    BuildGrid(view, crowd.grid);
    FindNeighbours(0, view);
    FindNeighbours(1, view);
    EXPECT_EQ(crowd.agents[0].neighbourCount, 0);
    EXPECT_EQ(NeighbourIds(crowd.agents[1]), std::vector<int32_t>{0});
}

TEST(dtNeighbours, ObstaclesCountOnlyWhereTheyOverlapTheAgentsHeightAndAhead)
{
    std::vector<dtSimAgent> agents = {Agent(0, 0)};
    agents[0].desiredVelocity[0] = 1.0f; // heading +x
    PlainCrowd crowd(agents, {Box(1.5f, 1.0f, 0.0f, 0.5f), Box(-1.5f, 3.5f, 0.0f, 0.5f), Box(0.0f, 3.5f, 1.5f, 0.5f),
                              Box(-3.0f, 1.0f, 0.0f, 0.5f)});
    const dtCrowdView view = crowd.View();
    BuildGrid(view, crowd.grid);
    FindNeighbours(0, view);
    // Obstacle 0 is ahead at head height; 1 and 2 float above the head (3 to 4 over feet at 0, height 2);
    // 3 is behind by more than both radii.
    EXPECT_EQ(NeighbourIds(crowd.agents[0]), std::vector<int32_t>{1});
}

TEST(dtWallBoundary, ANearerSegmentPushesOutTheFarthestOfEight)
{
    dtWallBoundary boundary{};
    ResetBoundary(boundary);
    for (int i = 0; i < 8; ++i)
    {
        const float segment[6] = {static_cast<float>(i), 0, 0, static_cast<float>(i), 0, 1};
        AddWallSegment(boundary, segment, static_cast<float>(i + 1));
    }
    const float farther[6] = {99, 0, 0, 99, 0, 1};
    AddWallSegment(boundary, farther, 50.0f);
    EXPECT_EQ(boundary.count, 8);
    EXPECT_EQ(boundary.segments[7].distSqr, 8.0f) << "a farther one is dropped when full";
    const float nearest[6] = {-1, 0, 0, -1, 0, 1};
    // 0.5 goes to the front, the others shift back by one and 8 falls out, so slot i now holds
    // distance i.
    AddWallSegment(boundary, nearest, 0.5f);
    ASSERT_EQ(boundary.count, 8);
    EXPECT_EQ(boundary.segments[0].start[0], -1.0f);
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(boundary.segments[i].distSqr, static_cast<float>(i)) << i;
    const float middle[6] = {7, 0, 0, 7, 0, 1};
    // 3.5 lands between 3 and 4 in slot 4, which pushes 7 out and leaves 6 last.
    AddWallSegment(boundary, middle, 3.5f);
    EXPECT_EQ(boundary.segments[4].distSqr, 3.5f);
    EXPECT_EQ(boundary.segments[7].distSqr, 6.0f);
}

TEST(dtWallBoundary, TheWallsNearAnAgentByTheHoleAreItsEdges)
{
    navtest::TestMesh mesh;
    ASSERT_EQ(mesh.Insert(navtest::HoleTile()), ResultSuccess);
    dtNavMeshQuery* query = createQuery(*mesh.mesh, 64);
    const dtQueryFilter filter = navtest::WalkAll();
    dtWallBoundary boundary{};
    // In the south cell, 1 below the hole's south edge at z = 3 and 2 above the tile's edge at z = 0; the
    // neighbouring cells' south edges are farther than the range.
    const float position[3] = {5.0f, 0.0f, 2.0f};
    // The range is a plain distance while segments store squares: the tile edge at 4 is kept
    // because 2.2 squared is 4.84.
    UpdateBoundary(boundary, mesh.HolePoly(1, 0), position, *query, filter, 2.2f);
    ASSERT_EQ(boundary.count, 2);
    EXPECT_FLOAT_EQ(boundary.segments[0].distSqr, 1.0f);
    EXPECT_FLOAT_EQ(boundary.segments[0].start[2], 3.0f);
    EXPECT_FLOAT_EQ(boundary.segments[1].distSqr, 4.0f);
    EXPECT_FLOAT_EQ(boundary.segments[1].start[2], 0.0f);
    EXPECT_FLOAT_EQ(boundary.center[2], 2.0f);
    // With reference 0 there is no polygon to search from, so the update empties the list and
    // moves the center to kNavFloatMax instead of keeping the old walls.
    UpdateBoundary(boundary, 0, position, *query, filter, 2.2f);
    EXPECT_EQ(boundary.count, 0);
    EXPECT_EQ(boundary.center[0], kNavFloatMax);
    destroyQuery(query);
}
