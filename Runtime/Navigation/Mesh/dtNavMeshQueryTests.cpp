/*
 * Runs the navigation mesh queries against small hand-built tiles and checks the references,
 * points, counts and status bits they return. Most cases share a fixture that inserts a tile with
 * a hole in its middle and a separate island tile, then drive one query through begin, step,
 * finish and copy in that order. The state of a search lives in the query object, so what a call
 * returns depends on the calls made before it. The remaining cases build their own mesh to check
 * heights off a slope and along an off-mesh link, and the limits on the node count.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Runtime/Navigation/Mesh/TestData/NavTestTiles.h"
#include "Runtime/Navigation/Mesh/dtNavMeshQuery.h"

using namespace navtest;

namespace
{
// HolePoly takes column then row: (0, 1) is the west-middle cell, (2, 1) the east-middle one, and
// (1, 1) would be the hole. The island has no connection to these cells until a test adds an
// off-mesh link.
class dtPathSearch : public testing::Test
{
protected:
    void SetUp() override
    {
        // Only this tile's reference is kept, because tests erase the tile or build an invalid
        // polygon reference from it.
        ASSERT_EQ(m_Mesh.Insert(HoleTile(), &m_HoleTile), ResultSuccess);
        ASSERT_EQ(m_Mesh.Insert(IslandTile()), ResultSuccess);
        m_Query = createQuery(*m_Mesh.mesh, 256);
        ASSERT_NE(m_Query, nullptr);
    }
    void TearDown() override { destroyQuery(m_Query); }

    // The whole search at once; the path and the finishing status.
    dtResult Search(dtNavMeshQuery& query, dtNavRef start, dtNavRef end, const float* startPos, const float* endPos,
                    std::vector<dtNavRef>& path, int maxPath = 64)
    {
        // The query has a pointer to a filter, not a filter of its own, so the filter has to live
        // as long as the stepping does. The fixture's member does.
        dtResult status = beginPathSearch(query, start, end, startPos, endPos, m_Filter);
        // beginPathSearch can already be done or have failed, as with one polygon for both ends;
        // the loop then never runs and finishPathSearch reports the outcome.
        while (dtInProgress(status))
            status = stepPathSearch(query, 1000, nullptr);
        int count = 0;
        status = finishPathSearch(query, &count);
        // On failure the caller's path is left as it was, so a vector reused between searches must
        // be cleared first if its old content matters.
        if (dtFailed(status))
            return status;
        path.resize(size_t(maxPath));
        // The status handed back is copyPath's, not finishPathSearch's. The tests for partial and
        // out-of-nodes results therefore also check that those bits survive the copy.
        status = copyPath(query, path.data(), &count, maxPath);
        path.resize(size_t(count));
        return status;
    }

    TestMesh m_Mesh;
    dtNavRef m_HoleTile = 0;
    // Starts null because TearDown runs even when an ASSERT stops SetUp before the query exists.
    dtNavMeshQuery* m_Query = nullptr;
    dtQueryFilter m_Filter = WalkAll();
    const float m_West[3] = {1.5f, 0.0f, 5.0f};
    const float m_East[3] = {8.5f, 0.0f, 5.0f};
    const float m_OnIsland[3] = {24.0f, 0.0f, 5.0f};
};

// The hole lies on the straight line from x 1.5 to x 8.5 at z 5, so the shortest route is five
// cells: start, corner, middle of a row, corner, goal.
TEST_F(dtPathSearch, GoesAroundTheHole)
{
    std::vector<dtNavRef> path;
    ASSERT_EQ(Search(*m_Query, m_Mesh.HolePoly(0, 1), m_Mesh.HolePoly(2, 1), m_West, m_East, path), ResultSuccess);
    ASSERT_EQ(path.size(), 5u);
    EXPECT_EQ(path.front(), m_Mesh.HolePoly(0, 1));
    EXPECT_EQ(path.back(), m_Mesh.HolePoly(2, 1));
    for (size_t i = 0; i + 1 < path.size(); ++i)
        EXPECT_TRUE(HasLink(*m_Mesh.mesh, path[i], path[i + 1])) << i;
    // One side or the other: through both corners of the south row or of the north row.
    const bool south = path[1] == m_Mesh.HolePoly(0, 0);
    // The two ways round are mirror images with equal cost, so either is accepted, but the middle
    // and second corner must belong to the same side as the first corner.
    EXPECT_EQ(path[2], south ? m_Mesh.HolePoly(1, 0) : m_Mesh.HolePoly(1, 2));
    EXPECT_EQ(path[3], south ? m_Mesh.HolePoly(2, 0) : m_Mesh.HolePoly(2, 2));
}

// Both ways round the hole cost the same, so equal paths also mean that slicing does not change
// how the tie is settled.
TEST_F(dtPathSearch, ASlicedSearchFindsTheSamePathOneNodeAtATime)
{
    std::vector<dtNavRef> whole;
    ASSERT_EQ(Search(*m_Query, m_Mesh.HolePoly(0, 1), m_Mesh.HolePoly(2, 1), m_West, m_East, whole), ResultSuccess);

    dtResult status = beginPathSearch(*m_Query, m_Mesh.HolePoly(0, 1), m_Mesh.HolePoly(2, 1), m_West, m_East, m_Filter);
    int steps = 0;
    while (dtInProgress(status))
    {
        int done = 0;
        status = stepPathSearch(*m_Query, 1, &done);
        // The count covers this call alone, so with a budget of one it can be 0 or 1, never a
        // running total.
        EXPECT_LE(done, 1);
        ++steps;
    }
    // Guards the test itself: if one call finished the search, nothing would have been sliced.
    EXPECT_GT(steps, 1);
    int count = 0;
    ASSERT_EQ(finishPathSearch(*m_Query, &count), ResultSuccess);
    std::vector<dtNavRef> sliced(64);
    ASSERT_EQ(copyPath(*m_Query, sliced.data(), &count, 64), ResultSuccess);
    sliced.resize(static_cast<size_t>(count));
    EXPECT_EQ(sliced, whole);
}

// beginPathSearch returns success at once instead of in-progress, so finish and copy follow with
// no step between them.
TEST_F(dtPathSearch, StartAndEndInOnePolygonGiveOneReference)
{
    const float a[3] = {1.0f, 0.0f, 4.0f};
    EXPECT_EQ(beginPathSearch(*m_Query, m_Mesh.HolePoly(0, 1), m_Mesh.HolePoly(0, 1), m_West, a, m_Filter),
              ResultSuccess);
    int count = 0;
    EXPECT_EQ(finishPathSearch(*m_Query, &count), ResultSuccess);
    EXPECT_EQ(count, 1);
    dtNavRef path[4] = {};
    EXPECT_EQ(copyPath(*m_Query, path, &count, 4), ResultSuccess);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(path[0], m_Mesh.HolePoly(0, 1));
}

// A goal that cannot be reached is still a success, with the partial bit added. Callers that need
// the goal itself must look at that bit or at the last reference.
TEST_F(dtPathSearch, AnUnreachableGoalGivesAPartialPathToTheNearestPolygon)
{
    std::vector<dtNavRef> path;
    const dtResult status = Search(*m_Query, m_Mesh.HolePoly(0, 1), m_Mesh.IslandPoly(), m_West, m_OnIsland, path);
    EXPECT_EQ(status, ResultSuccess | ResultPartial);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), m_Mesh.HolePoly(0, 1));
    // The east-middle cell's border comes nearest to the island.
    EXPECT_EQ(path.back(), m_Mesh.HolePoly(2, 1));
}

// The link has a reference of its own and takes a place in the path between the two polygons it
// joins, so path code must expect entries that are not ground polygons.
TEST_F(dtPathSearch, TheOffMeshLinkJoinsTheIslands)
{
    const dtNavRef link = m_Mesh.AddIslandLink(0);
    ASSERT_NE(link, 0u);
    std::vector<dtNavRef> path;
    ASSERT_EQ(Search(*m_Query, m_Mesh.HolePoly(0, 1), m_Mesh.IslandPoly(), m_West, m_OnIsland, path), ResultSuccess);
    ASSERT_GE(path.size(), 3u);
    EXPECT_EQ(path[path.size() - 3], m_Mesh.HolePoly(2, 1));
    EXPECT_EQ(path[path.size() - 2], link);
    EXPECT_EQ(path.back(), m_Mesh.IslandPoly());

    // One way: the island cannot come back.
    std::vector<dtNavRef> back;
    EXPECT_EQ(Search(*m_Query, m_Mesh.IslandPoly(), m_Mesh.HolePoly(0, 1), m_OnIsland, m_West, back),
              ResultSuccess | ResultPartial);
    // Nothing leads off the island, so the partial path is the start polygon alone.
    ASSERT_EQ(back.size(), 1u);

    // A link the filter refuses is not crossed.
    ASSERT_EQ(setOffMeshFlags(*m_Mesh.mesh, link, 2), ResultSuccess);
    // A link with flags 2 fails the mask 1, since 2 & 1 is 0. The ground cells must still pass,
    // because a start the filter refuses would fail outright instead of giving a partial path.
    m_Filter.includeMask = 1;
    EXPECT_EQ(Search(*m_Query, m_Mesh.HolePoly(0, 1), m_Mesh.IslandPoly(), m_West, m_OnIsland, path),
              ResultSuccess | ResultPartial);
}

// The route needs five polygons and the pool holds three nodes, so the goal cannot get one.
// Running out is reported as extra bits on a success, and the path still begins at the start.
TEST_F(dtPathSearch, ATooSmallNodePoolRunsOutOfNodesWithAPartialPath)
{
    dtNavMeshQuery* small = createQuery(*m_Mesh.mesh, 3);
    ASSERT_NE(small, nullptr);
    std::vector<dtNavRef> path;
    const dtResult status = Search(*small, m_Mesh.HolePoly(0, 1), m_Mesh.HolePoly(2, 1), m_West, m_East, path);
    EXPECT_EQ(status, ResultSuccess | ResultOutOfNodes | ResultPartial);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), m_Mesh.HolePoly(0, 1));
    EXPECT_NE(path.back(), m_Mesh.HolePoly(2, 1));
    destroyQuery(small);
}

// The five-entry path is cut to three. The start end is kept and the goal end dropped, and the
// count is what was written, not what was needed.
TEST_F(dtPathSearch, CopyingIntoAShortBufferIsReported)
{
    std::vector<dtNavRef> path;
    EXPECT_EQ(Search(*m_Query, m_Mesh.HolePoly(0, 1), m_Mesh.HolePoly(2, 1), m_West, m_East, path, 3),
              ResultSuccess | ResultBufferTooSmall);
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[0], m_Mesh.HolePoly(0, 1));
}

TEST_F(dtPathSearch, APartialFinishKeepsTheLastReachedEntryOfAnOlderPath)
{
    ASSERT_EQ(beginPathSearch(*m_Query, m_Mesh.HolePoly(0, 1), m_Mesh.HolePoly(2, 1), m_West, m_East, m_Filter),
              ResultInProgress);
    // Two nodes taken: the start and one corner beside it; the far side is not reached yet.
    ASSERT_EQ(stepPathSearch(*m_Query, 2, nullptr), ResultInProgress);
    // The island was never reached, so the scan falls back to the corner cell (0, 0), and the
    // result is the chain from the start to it: two entries.
    const dtNavRef older[] = {m_Mesh.HolePoly(0, 1), m_Mesh.HolePoly(0, 0), m_Mesh.IslandPoly()};
    int count = 0;
    // An empty older path is refused, but the search survives the refusal: the next call finishes
    // it.
    EXPECT_EQ(finishPartialPathSearch(*m_Query, &count, older, 0), ResultFailure);
    ASSERT_EQ(finishPartialPathSearch(*m_Query, &count, older, 3), ResultSuccess);
    ASSERT_EQ(count, 2);
    dtNavRef path[4];
    EXPECT_FALSE(dtFailed(copyPath(*m_Query, path, &count, 4)));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(path[0], m_Mesh.HolePoly(0, 1));
    EXPECT_EQ(path[1], m_Mesh.HolePoly(0, 0));
}

TEST_F(dtPathSearch, FinishingTwiceKeepsThePathAndACopiedSearchHasNothingLeft)
{
    dtResult status = beginPathSearch(*m_Query, m_Mesh.HolePoly(0, 1), m_Mesh.HolePoly(2, 1), m_West, m_East, m_Filter);
    while (dtInProgress(status))
        status = stepPathSearch(*m_Query, 1000, nullptr);
    int first = 0, second = 0;
    ASSERT_EQ(finishPathSearch(*m_Query, &first), ResultSuccess);
    ASSERT_EQ(finishPathSearch(*m_Query, &second), ResultSuccess);
    EXPECT_EQ(second, first);
    int again = 0;
    // This older path names only the start, which would cut the result to one entry if it were
    // applied. The full count shows that an already finished path is not cut again.
    const dtNavRef older[] = {m_Mesh.HolePoly(0, 1)};
    EXPECT_EQ(finishPartialPathSearch(*m_Query, &again, older, 1), ResultSuccess);
    EXPECT_EQ(again, first);

    dtNavRef path[16] = {};
    int count = 0;
    ASSERT_EQ(copyPath(*m_Query, path, &count, 16), ResultSuccess);
    ASSERT_EQ(count, 5);
    EXPECT_EQ(path[0], m_Mesh.HolePoly(0, 1));
    EXPECT_EQ(path[4], m_Mesh.HolePoly(2, 1));

    // The copy cleared the search: nothing is finished or copied from it, not even a path of reference 0.
    EXPECT_EQ(copyPath(*m_Query, path, &count, 16), ResultFailure);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(finishPathSearch(*m_Query, &count), ResultFailure);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(stepPathSearch(*m_Query, 10, nullptr), ResultFailure);

    // The same for one polygon, and for a query that never searched.
    ASSERT_EQ(beginPathSearch(*m_Query, m_Mesh.HolePoly(0, 1), m_Mesh.HolePoly(0, 1), m_West, m_West, m_Filter),
              ResultSuccess);
    ASSERT_EQ(copyPath(*m_Query, path, &count, 16), ResultSuccess);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(copyPath(*m_Query, path, &count, 16), ResultFailure);
    dtNavMeshQuery* fresh = createQuery(*m_Mesh.mesh, 16);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(finishPathSearch(*fresh, &count), ResultFailure);
    EXPECT_EQ(copyPath(*fresh, path, &count, 16), ResultFailure);
    EXPECT_EQ(count, 0);
    destroyQuery(fresh);
}

// The mesh may change between slices, so a step has to notice that the references it holds no
// longer resolve. The failure sticks: finishing afterwards fails as well.
TEST_F(dtPathSearch, ErasingTheStartTileBetweenStepsFailsTheSearch)
{
    ASSERT_EQ(beginPathSearch(*m_Query, m_Mesh.HolePoly(0, 1), m_Mesh.HolePoly(2, 1), m_West, m_East, m_Filter),
              ResultInProgress);
    EXPECT_EQ(stepPathSearch(*m_Query, 1, nullptr), ResultInProgress);
    ASSERT_EQ(eraseTile(*m_Mesh.mesh, m_HoleTile, nullptr, nullptr), ResultSuccess);
    EXPECT_EQ(stepPathSearch(*m_Query, 10, nullptr), ResultFailure);
    // Starts at a nonzero value so that the check below proves the failing call resets it.
    int count = 5;
    EXPECT_EQ(finishPathSearch(*m_Query, &count), ResultFailure);
    EXPECT_EQ(count, 0);
}

TEST_F(dtPathSearch, BadStartsAreRefused)
{
    EXPECT_EQ(beginPathSearch(*m_Query, 0, m_Mesh.HolePoly(2, 1), m_West, m_East, m_Filter),
              ResultFailure | ResultInvalidParam);
    // The low bits of a reference pick the polygon within its tile, and this tile has no polygon
    // 9. A reference can thus be invalid although its tile exists.
    EXPECT_EQ(beginPathSearch(*m_Query, m_HoleTile | 9, m_Mesh.HolePoly(2, 1), m_West, m_East, m_Filter),
              ResultFailure | ResultInvalidParam);
    dtQueryFilter none = m_Filter;
    // Both references are valid here and only the filter stands in the way, so the failure comes
    // without the invalid-parameter bit.
    none.includeMask = 0;
    EXPECT_EQ(beginPathSearch(*m_Query, m_Mesh.HolePoly(0, 1), m_Mesh.HolePoly(2, 1), m_West, m_East, none),
              ResultFailure);
}

// Reads the node pool directly after Search has copied the path out, so it relies on the copy
// leaving the nodes in place.
TEST_F(dtPathSearch, NodesSitOnThePortalTheyWereReachedThrough)
{
    std::vector<dtNavRef> path;
    ASSERT_EQ(Search(*m_Query, m_Mesh.HolePoly(0, 1), m_Mesh.HolePoly(2, 1), m_West, m_East, path), ResultSuccess);
    // Every node but the start lies on a portal of its polygon, 5 % to 95 % along it.
    for (int32_t i = 0; i < m_Query->mainPool.nodeCount; ++i)
    {
        const dtSearchNode& node = m_Query->mainPool.nodes[i];
        // The start node sits at the start position, not on a portal.
        if (node.ref == m_Mesh.HolePoly(0, 1))
            continue;
        bool onPortal = false;
        // Any portal of the polygon will do; the test does not look up which neighbour the node
        // was reached from.
        for (const dtPolyLink* link = polyLinkHead(*m_Mesh.mesh, node.ref); link; link = nextLink(*m_Mesh.mesh, *link))
        {
            float left[3], right[3];
            if (dtFailed(portalPoints(*m_Query, node.ref, link->ref, left, right)))
                continue;
            float t;
            // The distance is squared, so 1e-8 allows 0.0001 units. The bounds are 0.05 and 0.95
            // with 0.001 of slack: on a portal 4 units long, nodes lie between about 0.2 and 3.8.
            if (segmentDistSqr3D(node.position, left, right, t) < 1e-8f && t >= 0.049f && t <= 0.951f)
                onPortal = true;
        }
        EXPECT_TRUE(onPortal) << i;
    }
}

TEST_F(dtPathSearch, NearestPolygonHonoursTheFilter)
{
    const float extents[3] = {2.0f, 1.0f, 2.0f};
    dtNavRef ref = 0;
    float point[3];
    EXPECT_EQ(findNearestPoly(*m_Query, m_West, extents, m_Filter, &ref, point), ResultSuccess);
    EXPECT_EQ(ref, m_Mesh.HolePoly(0, 1));
    dtQueryFilter none = m_Filter;
    none.includeMask = 0;
    // Finding nothing is a success, so callers must test the reference, not the status. Both
    // outputs still hold the first call's results here, so the zeros show they are overwritten.
    EXPECT_EQ(findNearestPoly(*m_Query, m_West, extents, none, &ref, point), ResultSuccess);
    EXPECT_EQ(ref, 0u);
    EXPECT_EQ(point[0], 0.0f);
    EXPECT_EQ(point[2], 0.0f);
}

TEST_F(dtPathSearch, HeightsAndBorderPoints)
{
    float height = 0.0f;
    EXPECT_EQ(polyHeight(*m_Query, m_Mesh.HolePoly(0, 1), m_West, &height), ResultSuccess);
    EXPECT_EQ(height, 0.0f);
    // Two units east of the cell, whose east edge is at x 3, and 3 above the floor. The nearest
    // border point keeps z 5, and the point in the polygon takes the floor's height, not the
    // input's.
    const float inHole[3] = {5.0f, 3.0f, 5.0f};
    float out[3];
    ASSERT_EQ(nearestPointOnPolyBorder(*m_Query, m_Mesh.HolePoly(0, 1), inHole, out), ResultSuccess);
    EXPECT_FLOAT_EQ(out[0], 3.0f);
    EXPECT_FLOAT_EQ(out[2], 5.0f);
    ASSERT_EQ(nearestPointInPoly(*m_Query, m_Mesh.HolePoly(0, 1), inHole, out), ResultSuccess);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    EXPECT_EQ(nearestPointInPoly(*m_Query, m_HoleTile | 9, inHole, out), ResultFailure | ResultInvalidParam);
}

// A query carries its search state and so cannot be shared. Each thread creates its own, and the
// link is added before any thread starts because nothing may change the mesh while they read it.
TEST_F(dtPathSearch, QueriesOnSeveralThreadsShareTheMeshAndAgree)
{
    // The crowd's jobs each search through their own query while the mesh is only read.
    ASSERT_NE(m_Mesh.AddIslandLink(1), 0u);
    const std::vector<std::pair<dtNavRef, dtNavRef>> pairs = {{m_Mesh.HolePoly(0, 1), m_Mesh.HolePoly(2, 1)},
                                                              {m_Mesh.HolePoly(0, 0), m_Mesh.HolePoly(2, 2)},
                                                              {m_Mesh.HolePoly(1, 2), m_Mesh.IslandPoly()},
                                                              {m_Mesh.IslandPoly(), m_Mesh.HolePoly(0, 0)}};
    const float positions[4][3] = {{1.5f, 0, 5}, {1.5f, 0, 1.5f}, {5, 0, 8.5f}, {24, 0, 5}};
    const float ends[4][3] = {{8.5f, 0, 5}, {8.5f, 0, 8.5f}, {24, 0, 5}, {1.5f, 0, 1.5f}};
    std::vector<std::vector<dtNavRef>> expected(pairs.size());
    // Only failure is ruled out; a partial path would be as good a reference, since the threads
    // are compared with whatever comes out here.
    for (size_t i = 0; i < pairs.size(); ++i)
        ASSERT_FALSE(dtFailed(Search(*m_Query, pairs[i].first, pairs[i].second, positions[i], ends[i], expected[i])));

    constexpr int kThreads = 4;
    constexpr int kRounds = 300;
    // One slot per thread, and the vector is not resized while they run, so the counts need no
    // lock.
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        // The thread number is copied because the loop variable moves on. Everything else is
        // captured by reference, which holds because the threads are joined before those locals go
        // away.
        threads.emplace_back(
            [&, t]
            {
                dtNavMeshQuery* query = createQuery(*m_Mesh.mesh, 64);
                std::vector<dtNavRef> path;
                for (int round = 0; round < kRounds; ++round)
                {
                    // The offset keeps threads on different searches at the same moment: in round
                    // 0, threads 0 to 3 run pairs 0 to 3.
                    const size_t i = size_t(round + t) % pairs.size();
                    // Without this, a failed search would leave the previous pair's path to be
                    // compared.
                    path.clear();
                    (void)Search(*query, pairs[i].first, pairs[i].second, positions[i], ends[i], path);
                    float straight[16 * 3];
                    int count = 0;
                    (void)buildStraightPath(*query, positions[i], ends[i], path.data(), static_cast<int>(path.size()),
                                            straight, nullptr, nullptr, &count, 16);
                    // Adds at most 1 per round, whichever check fails. A straight path has at
                    // least its start and its end, hence the 2.
                    mismatches[size_t(t)] += path != expected[i] || count < 2;
                }
                destroyQuery(query);
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(mismatches[size_t(t)], 0) << t;
}

TEST(dtPolygonHeight, OffTheTrianglesTheNearestEdgeGivesTheHeight)
{
    // A ramp rising one unit over its width in x.
    NavMeshTileRecord tile;
    tile.tileSize = kTileSize;
    NavMeshTilePolygon ramp;
    ramp.vertices = {{0, 0, 0}, {0, 0, 2}, {2, 2, 2}, {2, 2, 0}};
    tile.polygons.push_back(ramp);
    TestMesh mesh;
    ASSERT_EQ(mesh.Insert(tile), ResultSuccess);
    // No path search is run here, so the query needs no main pool.
    dtNavMeshQuery* query = createQuery(*mesh.mesh, 0);
    const dtNavRef ref = mesh.Poly(0, 0, 0);
    struct Case
    {
        float x, z, height;
    };
    // Inside, then beyond the high edge, beyond the low edge and beyond a corner.
    const Case cases[] = {{0.5f, 1.0f, 0.5f}, {2.5f, 1.0f, 2.0f}, {-0.5f, 1.5f, 0.0f}, {3.0f, 3.0f, 2.0f}};
    for (const Case& c : cases)
    {
        // The height of 9 is far off the ramp, which shows that the input's y does not affect the
        // result.
        const float point[3] = {c.x, 9.0f, c.z};
        float height = -1.0f;
        ASSERT_EQ(polyHeight(*query, ref, point, &height), ResultSuccess);
        EXPECT_NEAR(height, c.height, 1e-5f) << c.x << ", " << c.z;
    }

    // Along an off-mesh link the height goes from one snapped end to the other by distance.
    NavMeshTileRecord high = IslandTile();
    high.polygons = {Square(22.0f, 3.0f, 26.0f, 7.0f, 4.0f)};
    ASSERT_EQ(mesh.Insert(high), ResultSuccess);
    dtOffMeshLinkParams params{};
    const float start[3] = {1.0f, 1.0f, 1.0f};
    const float end[3] = {23.0f, 4.0f, 5.0f};
    dtCopy(params.start, start);
    dtCopy(params.end, end);
    params.costModifier = -1.0f;
    params.flags = 1;
    const dtNavRef link = addOffMeshLink(*mesh.mesh, params);
    // The far end must have found a polygon to attach to, otherwise the snapped positions below
    // would say nothing about the link.
    ASSERT_NE(offMeshLinkByRef(*mesh.mesh, link)->ends[1].polyRef, 0u);
    const dtOffMeshLink& record = *offMeshLinkByRef(*mesh.mesh, link);
    float middle[3];
    dtLerp(middle, record.ends[0].snapped, record.ends[1].snapped, 0.25f);
    float height = 0.0f;
    ASSERT_EQ(polyHeight(*query, link, middle, &height), ResultSuccess);
    // The expected value comes from the snapped ends, not the requested ones, as snapping may move
    // them. For ends at heights 1 and 4, a quarter of the way would be 1 + 0.25 * 3 = 1.75.
    EXPECT_NEAR(height, record.ends[0].snapped[1] + 0.25f * (record.ends[1].snapped[1] - record.ends[0].snapped[1]),
                1e-4f);
    destroyQuery(query);
}

TEST(dtNavMeshQueryCreation, WithoutNodesOnlyTheSurfaceQueriesWork)
{
    TestMesh mesh;
    ASSERT_EQ(mesh.Insert(HoleTile()), ResultSuccess);
    dtNavMeshQuery* query = createQuery(*mesh.mesh, 0);
    ASSERT_NE(query, nullptr);
    const float a[3] = {1.5f, 0.0f, 5.0f};
    const dtQueryFilter filter = WalkAll();
    // The two references differ although the positions are the same, so the one-polygon case,
    // which needs no stepping, does not apply.
    EXPECT_TRUE(dtFailed(beginPathSearch(*query, mesh.HolePoly(0, 1), mesh.HolePoly(2, 1), a, a, filter)));
    destroyQuery(query);
    // 70000 is above kNavMaxSearchNodes, 65535, so creation is refused with null; the count is not
    // clamped.
    EXPECT_EQ(createQuery(*mesh.mesh, 70000), nullptr);
}
} // namespace
