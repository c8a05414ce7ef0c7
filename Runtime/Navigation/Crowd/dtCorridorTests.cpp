/*
 * Exercises the corridor and the queue that searches paths for it, on small tiles whose cells are
 * addressed by column and row. The merge functions are tested first on plain numbers, then through
 * the corridor's own operations on a mesh with a hole and an island. A separate test swaps the
 * allocation hooks to refuse a larger array. The queue tests follow a request from its number
 * through budgeted updates to the fetch that frees the queue. The last two tests erase a tile
 * under a stored path and under a running search.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <vector>

#include "Runtime/Navigation/Crowd/dtCorridor.h"
#include "Runtime/Navigation/Crowd/dtCrowdAgent.h"
#include "Runtime/Navigation/Crowd/dtPathRequestQueue.h"
#include "Runtime/Navigation/Mesh/TestData/NavTestTiles.h"

using namespace navtest;

namespace
{
// Runs either merge function on a copy of the path, padded to the capacity because the merge
// writes in place. The capacity must not be below the path's own length, or the resize would cut
// entries that count still includes.
std::vector<dtNavRef> Merged(int (*merge)(dtNavRef*, int, int, const dtNavRef*, int), std::vector<dtNavRef> path,
                             int capacity, const std::vector<dtNavRef>& list)
{
    const int count = static_cast<int>(path.size());
    path.resize(static_cast<size_t>(capacity));
    const int merged = merge(path.data(), count, capacity, list.data(), static_cast<int>(list.size()));
    path.resize(static_cast<size_t>(merged));
    return path;
}

// The merge functions only compare and copy refs, so plain distinct numbers will do.
constexpr dtNavRef kA = 1, kB = 2, kC = 3, kD = 4, kE = 5;

// The hole tile; corridors start in its south-west cell.
class dtCorridorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Both tiles go in before the query and the corridor are created. The corridor's stamp
        // therefore already counts them, and only later changes make it stale.
        ASSERT_EQ(m_Mesh.Insert(HoleTile()), ResultSuccess);
        ASSERT_EQ(m_Mesh.Insert(IslandTile()), ResultSuccess);
        m_Query = createQuery(*m_Mesh.mesh, 256);
        ASSERT_NE(m_Query, nullptr);
        ASSERT_TRUE(m_Corridor.Init(*m_Mesh.mesh, kCorridorGrowthStep));
    }
    // The query is destroyed here while the mesh still exists; m_Mesh goes with the fixture
    // afterwards.
    void TearDown() override
    {
        m_Corridor.Release();
        destroyQuery(m_Query);
    }

    // Returns a copy, so a test can hold the path from before an operation and compare it
    // afterwards.
    std::vector<dtNavRef> Path() const { return {m_Corridor.path, m_Corridor.path + m_Corridor.count}; }
    dtNavRef Cell(int i, int j) const { return m_Mesh.HolePoly(i, j); }

    // Round the hole's north side from the south-west cell to the south-east one.
    void SetBypass()
    {
        // Seven cells where the straight way along the south side needs three, so a shortcut shows
        // in the count.
        const std::vector<dtNavRef> bypass = {Cell(0, 0), Cell(0, 1), Cell(0, 2), Cell(1, 2),
                                              Cell(2, 2), Cell(2, 1), Cell(2, 0)};
        // Reset comes first because it sets the position and the change stamp, neither of which
        // SetPath touches.
        m_Corridor.Reset(Cell(0, 0), m_SouthWest);
        ASSERT_TRUE(m_Corridor.SetPath(m_SouthEast, bypass.data(), static_cast<int>(bypass.size()), false, *m_Query));
    }

    TestMesh m_Mesh;
    dtNavMeshQuery* m_Query = nullptr;
    dtCorridor m_Corridor{};
    dtQueryFilter m_Filter = WalkAll();
    const float m_SouthWest[3] = {1.5f, 0.0f, 1.5f};
    const float m_SouthEast[3] = {8.5f, 0.0f, 1.5f};
};
} // namespace

// In the last case B is the last path polygon that was visited, at index 1 in both lists. That
// keeps 4 - 1 = 3 visited entries in reverse, {E, D, B}, followed by the path's remaining C.
TEST(dtCorridorMerge, MergeStartMovedKeepsTheWalkedPolygonsFromTheLastBackToTheCommonOne)
{
    struct Case
    {
        std::vector<dtNavRef> path;
        std::vector<dtNavRef> visited;
        int capacity;
        std::vector<dtNavRef> expected;
    } cases[] = {
        {{kA, kB, kC}, {kA, kD, kB}, 8, {kB, kC}},
        {{kA, kB, kC}, {kA, kD}, 8, {kD, kA, kB, kC}},
        {{kA, kB, kC}, {kA, kD}, 3, {kD, kA, kB}}, // cut to the capacity
        {{kA, kB, kC}, {kD, kE}, 8, {kA, kB, kC}}, // nothing in common: unchanged
        {{kA, kB, kC}, {kC}, 8, {kC}},
        {{kA, kB, kC}, {kA, kB, kD, kE}, 8, {kE, kD, kB, kC}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Merged(MergeStartMoved, c.path, c.capacity, c.visited), c.expected);
}

// In the second case E is path index 4 and list index 1, so one list entry and one path entry
// remain of five. In the last case C is list index 3: three list entries leave room for just one
// more in a capacity of 4, so C stays and D is cut.
TEST(dtCorridorMerge, MergeStartShortcutSplicesTheListInFrontOfWhereItMeetsThePath)
{
    struct Case
    {
        std::vector<dtNavRef> path;
        std::vector<dtNavRef> list;
        int capacity;
        std::vector<dtNavRef> expected;
    } cases[] = {
        {{kA, kB, kC, kD}, {kA, kE, kC}, 8, {kA, kE, kC, kD}},
        {{kA, kB, kC, kD, kE}, {kA, kE}, 8, {kA, kE}},
        {{kA, kB, kC}, {kA, kB}, 8, {kA, kB, kC}}, // no shorter
        {{kA, kB, kC}, {kB, kD}, 8, {kA, kB, kC}}, // meets the path at the list's start: unchanged
        {{kA, kB, kC}, {kD, kE}, 8, {kA, kB, kC}},
        {{kA, kB, kC, kD}, {kA, kE, kE, kC}, 4, {kA, kE, kE, kC}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Merged(MergeStartShortcut, c.path, c.capacity, c.list), c.expected);
}

TEST_F(dtCorridorTest, MovingDropsThePassedPolygons)
{
    const std::vector<dtNavRef> east = {Cell(0, 0), Cell(1, 0), Cell(2, 0)};
    m_Corridor.Reset(Cell(0, 0), m_SouthWest);
    ASSERT_TRUE(m_Corridor.SetPath(m_SouthEast, east.data(), 3, false, *m_Query));
    // The point lies in the middle cell of the south row, so the slide visits the first two cells.
    // The merge finds the second as the last common one and drops the first.
    const float walked[3] = {4.0f, 0.0f, 1.0f};
    m_Corridor.MovePosition(walked, *m_Query, m_Filter);
    EXPECT_EQ(Path(), (std::vector<dtNavRef>{Cell(1, 0), Cell(2, 0)}));
    EXPECT_FLOAT_EQ(m_Corridor.position[0], 4.0f);
    EXPECT_FLOAT_EQ(m_Corridor.position[2], 1.0f);
    EXPECT_TRUE(m_Corridor.IsValid());

    // Into the hole: the slide stops on its wall and the path stays on the mesh.
    const float intoHole[3] = {5.0f, 0.0f, 5.0f};
    m_Corridor.MovePosition(intoHole, *m_Query, m_Filter);
    EXPECT_EQ(m_Corridor.FirstPoly(), Cell(1, 0));
    // The hole's edge is at z = 3, so the requested z of 5 is never reached.
    EXPECT_LE(m_Corridor.position[2], 3.0f);
}

TEST_F(dtCorridorTest, AFailedSlideClearsTheValidFlagAndKeepsThePath)
{
    m_Corridor.Reset(0, m_SouthWest);
    // Reset has already left the flag clear for ref 0. Setting it by hand shows that the failed
    // slide is what clears it.
    m_Corridor.flags = kCorridorValid;
    m_Corridor.MovePosition(m_SouthEast, *m_Query, m_Filter);
    EXPECT_FALSE(m_Corridor.IsValid());
    EXPECT_FLOAT_EQ(m_Corridor.position[0], m_SouthWest[0]);
}

TEST_F(dtCorridorTest, AStraightRayAcrossABypassSplicesTheShortcut)
{
    SetBypass();
    // The ray runs along the south row and crosses its three cells. The last one is also the
    // bypass's last polygon, at path index 6 and list index 2, so the merge keeps two crossed
    // cells and one path entry.
    m_Corridor.OptimizeVisibility(m_SouthEast, *m_Query, m_Filter);
    EXPECT_EQ(Path(), (std::vector<dtNavRef>{Cell(0, 0), Cell(1, 0), Cell(2, 0)}));

    // A ray into the hole gets nowhere near: nothing changes.
    SetBypass();
    const float acrossHole[3] = {8.5f, 0.0f, 8.5f};
    m_Corridor.OptimizeVisibility(acrossHole, *m_Query, m_Filter);
    EXPECT_EQ(Path().size(), 7u);
}

TEST_F(dtCorridorTest, AShortSearchShortensTheBypassStart)
{
    SetBypass();
    // Unlike the ray, this searches for a way to the path's last polygon; its few iterations are
    // enough on a mesh this small.
    EXPECT_TRUE(m_Corridor.OptimizeTopology(*m_Query, m_Filter));
    EXPECT_EQ(Path(), (std::vector<dtNavRef>{Cell(0, 0), Cell(1, 0), Cell(2, 0)}));
    const std::vector<dtNavRef> two = {Cell(0, 0), Cell(1, 0)};
    ASSERT_TRUE(m_Corridor.SetPath(m_SouthEast, two.data(), 2, false, *m_Query));
    EXPECT_FALSE(m_Corridor.OptimizeTopology(*m_Query, m_Filter)) << "two polygons are left alone";
    EXPECT_EQ(Path(), two);
}

TEST_F(dtCorridorTest, CornersDropAPointOnThePositionUnlessItStartsALink)
{
    SetBypass();
    float points[kMaxCorners * 3];
    uint8_t flags[kMaxCorners];
    dtNavRef refs[kMaxCorners];
    int count = 0;
    EXPECT_EQ(m_Corridor.FindCorners(points, flags, refs, &count, kMaxCorners, *m_Query), ResultSuccess);
    ASSERT_GT(count, 0);
    // The straight path begins at the agent's own position, and that point must have been skipped.
    // The threshold is the corridor's own, 0.01 squared.
    EXPECT_GT(dtDistSqr2D(points, m_SouthWest), 0.0001f) << "the start point is the position itself";
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(flags[i] & kStraightPathOffMesh, 0);

    // Standing on the island link's start: that point is kept and the list ends there.
    const dtNavRef link = m_Mesh.AddIslandLink(0);
    const float onStart[3] = {9.0f, 0.0f, 5.0f};
    const float onIsland[3] = {24.0f, 0.0f, 5.0f};
    const std::vector<dtNavRef> overLink = {Cell(2, 1), link, m_Mesh.IslandPoly()};
    m_Corridor.Reset(Cell(2, 1), onStart);
    ASSERT_TRUE(m_Corridor.SetPath(onIsland, overLink.data(), 3, false, *m_Query));
    EXPECT_EQ(m_Corridor.FindCorners(points, flags, refs, &count, kMaxCorners, *m_Query), ResultSuccess);
    // The link's start lies at distance 0 from the agent and would be skipped as an ordinary
    // corner. The target on the island lies beyond the link, so it is not reported.
    ASSERT_EQ(count, 1);
    EXPECT_EQ(flags[0] & kStraightPathOffMesh, kStraightPathOffMesh);
    EXPECT_EQ(refs[0], link);

    // From further back the link's start is a later corner, and still the last.
    const float back[3] = {7.5f, 0.0f, 1.0f};
    const std::vector<dtNavRef> toLink = {Cell(2, 0), Cell(2, 1), link, m_Mesh.IslandPoly()};
    m_Corridor.Reset(Cell(2, 0), back);
    ASSERT_TRUE(m_Corridor.SetPath(onIsland, toLink.data(), 4, false, *m_Query));
    EXPECT_EQ(m_Corridor.FindCorners(points, flags, refs, &count, kMaxCorners, *m_Query), ResultSuccess);
    ASSERT_GE(count, 1);
    // The position itself is dropped at the front and everything past the link at the back, so the
    // link is the last corner however many come before it.
    EXPECT_EQ(flags[count - 1] & kStraightPathOffMesh, kStraightPathOffMesh);
    EXPECT_EQ(refs[count - 1], link);
}

TEST_F(dtCorridorTest, MovingOverALinkLandsOnItsEnd)
{
    const dtNavRef link = m_Mesh.AddIslandLink(0);
    const float onStart[3] = {9.0f, 0.0f, 5.0f};
    const float onIsland[3] = {24.0f, 0.0f, 5.0f};
    const std::vector<dtNavRef> overLink = {Cell(2, 1), link, m_Mesh.IslandPoly()};
    m_Corridor.Reset(Cell(2, 1), onStart);
    ASSERT_TRUE(m_Corridor.SetPath(onIsland, overLink.data(), 3, false, *m_Query));
    float start[3], end[3];
    // The two refused calls must leave the path as it was, because the third call still needs all
    // three entries.
    EXPECT_FALSE(m_Corridor.MoveOverLink(m_Mesh.IslandPoly(), start, end, *m_Query)) << "the last entry";
    EXPECT_FALSE(m_Corridor.MoveOverLink(Cell(0, 0), start, end, *m_Query)) << "not in the path";
    ASSERT_TRUE(m_Corridor.MoveOverLink(link, start, end, *m_Query));
    // The polygon before the link and the link itself are both gone, so the agent now stands on
    // the path's only polygon.
    EXPECT_EQ(Path(), std::vector<dtNavRef>{m_Mesh.IslandPoly()});
    EXPECT_FLOAT_EQ(start[0], 9.0f);
    EXPECT_FLOAT_EQ(end[0], 23.0f);
    // The agent lands on the link's end at 23, not on the target at 24.
    EXPECT_FLOAT_EQ(m_Corridor.position[0], 23.0f);
}

TEST_F(dtCorridorTest, TheTargetMovesWithoutASearchOnlyInTheCurrentLastPolygon)
{
    SetBypass();
    const float elsewhere[3] = {9.0f, 0.0f, 2.0f};
    // Cell(2, 0) is the last polygon of the bypass and the mesh is unchanged, so the new point is
    // taken without a search.
    EXPECT_TRUE(m_Corridor.AdjustTarget(Cell(2, 0), elsewhere));
    EXPECT_FLOAT_EQ(m_Corridor.target[0], 9.0f);
    EXPECT_FALSE(m_Corridor.AdjustTarget(Cell(2, 1), m_SouthEast));
    m_Mesh.AddIslandLink(); // the mesh changed since the path was set
    // The same polygon was accepted above; only the stamp differs now. The refusal must also leave
    // the target at 9.
    EXPECT_FALSE(m_Corridor.AdjustTarget(Cell(2, 0), m_SouthEast));
    EXPECT_FLOAT_EQ(m_Corridor.target[0], 9.0f);
}

TEST_F(dtCorridorTest, DistanceToGoalAndCornerPathLength)
{
    dtSimAgent agent{};
    // This copies the struct with its path pointer, so both corridors share one array and the
    // Reset below writes into it. Only m_Corridor may release it.
    agent.corridor = m_Corridor;
    agent.corridor.Reset(Cell(0, 0), m_SouthWest);
    dtCopy(agent.position, m_SouthWest);
    const float target[3] = {1.5f, 0.0f, 2.5f};
    dtCopy(agent.corridor.target, target);
    // With no corners the distance runs straight to the target, 1.0 away in z. The second argument
    // caps it, so 0.5 comes back as 0.5.
    EXPECT_FLOAT_EQ(DistanceToGoal(agent, 5.0f), 1.0f);
    EXPECT_FLOAT_EQ(DistanceToGoal(agent, 0.5f), 0.5f);
    // With no corners the null flags and points must not be read.
    EXPECT_FLOAT_EQ(CornerPathLength(agent.position, 0, nullptr, nullptr, agent.corridor), 1.0f);

    const float corners[6] = {4.5f, 0.0f, 1.5f, 4.5f, 0.0f, 5.5f};
    const uint8_t toEnd[2] = {0, kStraightPathEnd};
    const uint8_t onward[2] = {0, 0};
    // 3 along x to the first corner and 4 along z to the second make 7. Without the end flag the
    // corners stop short of the target, so the full length is unknown and the result is infinity.
    EXPECT_FLOAT_EQ(CornerPathLength(agent.position, 2, toEnd, corners, agent.corridor), 7.0f);
    EXPECT_EQ(CornerPathLength(agent.position, 2, onward, corners, agent.corridor),
              std::numeric_limits<float>::infinity());
    agent.cornerCount = 2;
    dtCopy(agent.cornerPoints, corners);
    dtCopy(agent.cornerPoints + 3, corners + 3);
    agent.cornerFlags[1] = 0;
    // Without an end corner the goal counts as at least the cap away, so the cap itself comes
    // back.
    EXPECT_FLOAT_EQ(DistanceToGoal(agent, 2.0f), 2.0f) << "the end is not among the corners";
    agent.cornerFlags[1] = kStraightPathEnd;
    // This is the straight line to the end corner, the root of 3 * 3 + 4 * 4 = 5, not the 7
    // measured along the corners.
    EXPECT_FLOAT_EQ(DistanceToGoal(agent, 20.0f), 5.0f);
}

namespace
{
// Hooks whose reallocation can be refused.
bool g_CorridorRefuseRealloc = false;
void* CorridorAllocate(size_t size)
{
    return std::malloc(size);
}
void CorridorFree(void* memory)
{
    std::free(memory);
}
// A refusal returns null and leaves the old block alone, as a failing realloc does, so the caller
// still owns it.
void* CorridorReallocate(void* memory, size_t size)
{
    return g_CorridorRefuseRealloc ? nullptr : std::realloc(memory, size);
}
} // namespace

TEST(dtCorridorMemory, ALongerPathThatCannotGetItsArrayKeepsTheOldPath)
{
    // The hooks go in before the mesh, query and corridor allocate. The inner block ends before
    // they are reset, so the mesh is freed through the hooks that served it.
    dtSetAllocHooks(dtAllocHooks{CorridorAllocate, CorridorFree, CorridorReallocate});
    {
        TestMesh mesh;
        ASSERT_EQ(mesh.Insert(HoleTile()), ResultSuccess);
        dtNavMeshQuery* query = createQuery(*mesh.mesh, 64);
        dtCorridor corridor{};
        ASSERT_TRUE(corridor.Init(*mesh.mesh, kCorridorGrowthStep));
        const float start[3] = {1.5f, 0.0f, 1.5f};
        corridor.Reset(mesh.HolePoly(0, 0), start);
        // 40 polygons exceed the initial 32, which forces the reallocation the hook can refuse.
        std::vector<dtNavRef> longPath(40, mesh.HolePoly(0, 0));

        g_CorridorRefuseRealloc = true;
        EXPECT_FALSE(corridor.SetPath(start, longPath.data(), 40, false, *query));
        g_CorridorRefuseRealloc = false;
        // Count, capacity and contents are checked together, since a half-done change would leave
        // them out of step.
        EXPECT_EQ(corridor.count, 1);
        EXPECT_EQ(corridor.capacity, kCorridorGrowthStep);
        EXPECT_EQ(corridor.path[0], mesh.HolePoly(0, 0));

        // The same call works once memory is available, so the refusal left the corridor usable.
        // Passing true here adds the partial flag.
        EXPECT_TRUE(corridor.SetPath(start, longPath.data(), 40, true, *query));
        EXPECT_EQ(corridor.count, 40);
        EXPECT_EQ(corridor.capacity, 2 * kCorridorGrowthStep) << "grown to the next multiple of the step";
        EXPECT_EQ(corridor.flags, kCorridorValid | kCorridorPartial);
        corridor.Release();
        destroyQuery(query);
    }
    dtResetAllocHooks();
}

namespace
{
// One queue on the hole tile, with a request between opposite corners, so that every path has to
// go round the hole.
class dtPathRequestQueueTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_Mesh.Insert(HoleTile()), ResultSuccess);
        ASSERT_TRUE(m_Queue.Init(kCorridorGrowthStep, 4096, *m_Mesh.mesh));
    }
    void TearDown() override { m_Queue.Release(); }

    // Returns the request's number, or 0 when the queue is busy and refuses it.
    uint32_t RequestAcross()
    {
        return m_Queue.Request(m_Mesh.HolePoly(0, 0), m_Mesh.HolePoly(2, 2), m_From, m_To, m_Filter);
    }

    TestMesh m_Mesh;
    dtPathRequestQueue m_Queue{};
    dtQueryFilter m_Filter = WalkAll();
    const float m_From[3] = {1.5f, 0.0f, 1.5f};
    const float m_To[3] = {8.5f, 0.0f, 8.5f};
};
} // namespace

TEST_F(dtPathRequestQueueTest, ARequestIsSearchedWithinTheBudgetAndFetchedOnce)
{
    const uint32_t number = RequestAcross();
    EXPECT_EQ(number, 1u);
    int used = 0, updates = 0;
    // Stops on success or failure; the count of 20 keeps a search that never ends from hanging the
    // test.
    while (!dtSucceeded(m_Queue.status) && !dtFailed(m_Queue.status) && updates < 20)
    {
        used = m_Queue.Update(1);
        EXPECT_LE(used, 1);
        ++updates;
    }
    EXPECT_GT(updates, 2) << "one iteration an update";
    ASSERT_TRUE(dtSucceeded(m_Queue.status));

    dtNavRef path[16];
    int count = 0;
    float end[3];
    uint32_t stamp = 0;
    // A wrong number fails without using up the result, which the right number can still fetch
    // afterwards.
    EXPECT_EQ(m_Queue.Fetch(number + 1, path, &count, end, &stamp, 16), ResultFailure);
    EXPECT_EQ(m_Queue.requestNumber, number) << "an unknown number leaves the queue as it is";
    const dtResult fetched = m_Queue.Fetch(number, path, &count, end, &stamp, 16);
    EXPECT_TRUE(dtSucceeded(fetched));
    // Going round the hole from one corner cell to the opposite one takes five cells on either
    // side.
    ASSERT_EQ(count, 5);
    EXPECT_EQ(path[0], m_Mesh.HolePoly(0, 0));
    EXPECT_EQ(path[4], m_Mesh.HolePoly(2, 2));
    EXPECT_FLOAT_EQ(end[0], m_To[0]);
    // The stamp carries the mesh's change count along with the path, so its holder can tell when
    // the mesh has changed since.
    EXPECT_EQ(stamp, m_Mesh.mesh->changeCount);
    EXPECT_EQ(m_Queue.requestNumber, 0u);
    // A successful fetch frees the queue, so the same number is unknown the second time.
    EXPECT_EQ(m_Queue.Fetch(number, path, &count, end, &stamp, 16), ResultFailure);
}

TEST_F(dtPathRequestQueueTest, ARequestWhileAnotherIsActiveIsRefused)
{
    const uint32_t number = RequestAcross();
    (void)m_Queue.Update(2);
    // Taken after a partial update, so the comparison below shows that the refused request did not
    // restart the search.
    const dtResult status = m_Queue.status;
    EXPECT_EQ(m_Queue.Request(m_Mesh.HolePoly(2, 0), m_Mesh.HolePoly(0, 2), m_To, m_From, m_Filter), 0u);
    EXPECT_EQ(m_Queue.requestNumber, number);
    EXPECT_EQ(m_Queue.startRef, m_Mesh.HolePoly(0, 0));
    EXPECT_EQ(m_Queue.endRef, m_Mesh.HolePoly(2, 2));
    EXPECT_EQ(m_Queue.status, status);
    EXPECT_FLOAT_EQ(m_Queue.startPos[0], m_From[0]);
}

TEST_F(dtPathRequestQueueTest, RequestNumbersPassFromTheLastTo1)
{
    // 0 stands for no request, so the number after the largest one must skip it and be 1.
    m_Queue.nextNumber = 0xFFFFFFFFu;
    EXPECT_EQ(RequestAcross(), 0xFFFFFFFFu);
    // The first request is still active and would cause the second to be refused.
    m_Queue.Clear();
    EXPECT_EQ(RequestAcross(), 1u);
}

TEST_F(dtPathRequestQueueTest, AnUnfetchedResultLivesTwoUpdatesAndIsDroppedInTheThird)
{
    const uint32_t number = RequestAcross();
    (void)m_Queue.Update(100);
    ASSERT_TRUE(dtSucceeded(m_Queue.status));
    (void)m_Queue.Update(100);
    (void)m_Queue.Update(100);
    EXPECT_EQ(m_Queue.requestNumber, number);
    // The first update finished the search and the next two left the result in place. This one
    // drops it and spends no iterations.
    EXPECT_EQ(m_Queue.Update(100), 0);
    EXPECT_EQ(m_Queue.requestNumber, 0u);
    dtNavRef path[16];
    int count = 0;
    float end[3];
    uint32_t stamp = 0;
    EXPECT_EQ(m_Queue.Fetch(number, path, &count, end, &stamp, 16), ResultFailure);
}

TEST_F(dtPathRequestQueueTest, ALongPathGrowsTheResultInStepsAndAFetchCopiesAtMostTheCapacity)
{
    // SetUp has already initialised the queue, so it is released before the second Init.
    m_Queue.Release();
    // A strip of 40 cells a metre wide.
    NavMeshTileRecord strip;
    strip.x = 5;
    strip.tileSize = kTileSize;
    for (int i = 0; i < 40; ++i)
        strip.polygons.push_back(
            Square(50.0f + 0.25f * static_cast<float>(i), 0.0f, 50.25f + 0.25f * static_cast<float>(i), 1.0f));
    ASSERT_EQ(m_Mesh.Insert(strip), ResultSuccess);
    ASSERT_TRUE(m_Queue.Init(kCorridorGrowthStep, 4096, *m_Mesh.mesh));
    // The points lie in the first cell, 50 to 50.25, and in the last, 59.75 to 60, so the path
    // must run through all 40.
    const float from[3] = {50.1f, 0.0f, 0.5f};
    const float to[3] = {59.9f, 0.0f, 0.5f};
    const uint32_t number = m_Queue.Request(m_Mesh.Poly(5, 0, 0), m_Mesh.Poly(5, 0, 39), from, to, m_Filter);
    (void)m_Queue.Update(1000);
    ASSERT_TRUE(dtSucceeded(m_Queue.status));
    EXPECT_EQ(m_Queue.pathCount, 40);
    // 40 polygons do not fit in one step of 32, so the result array grows to 64.
    EXPECT_EQ(m_Queue.pathCapacity, 2 * kCorridorGrowthStep);
    dtNavRef path[16];
    int count = 0;
    float end[3];
    uint32_t stamp = 0;
    EXPECT_TRUE(dtSucceeded(m_Queue.Fetch(number, path, &count, end, &stamp, 16)));
    // The fetch keeps the start of the path and cuts the far end, and still succeeds.
    EXPECT_EQ(count, 16);
    EXPECT_EQ(path[15], m_Mesh.Poly(5, 0, 15));
}

TEST_F(dtCorridorTest, ATileRemovedUnderThePathLeavesEveryOperationSafe)
{
    SetBypass();
    const std::vector<dtNavRef> before = Path();
    // The path's refs now name polygons that no longer exist, and each operation below has to cope
    // with that.
    ASSERT_FALSE(dtFailed(eraseTile(*m_Mesh.mesh, tileRefAt(*m_Mesh.mesh, 0, 0, 0), nullptr, nullptr)));

    const float ahead[3] = {2.0f, 0.0f, 2.5f};
    m_Corridor.MovePosition(ahead, *m_Query, m_Filter);
    EXPECT_FALSE(m_Corridor.IsValid()) << "no polygon to slide over";
    EXPECT_EQ(Path(), before);
    EXPECT_FLOAT_EQ(m_Corridor.position[0], m_SouthWest[0]);

    float points[4 * 3];
    uint8_t flags[4];
    dtNavRef refs[4];
    // Starting from -1 shows that the call writes the count even when the path is stale.
    int count = -1;
    (void)m_Corridor.FindCorners(points, flags, refs, &count, 4, *m_Query);
    EXPECT_GE(count, 0);
    EXPECT_LE(count, 4);
    m_Corridor.OptimizeVisibility(m_SouthEast, *m_Query, m_Filter);
    // A ray that cannot start from the missing polygon must not splice anything.
    EXPECT_EQ(Path(), before);
    EXPECT_FALSE(m_Corridor.OptimizeTopology(*m_Query, m_Filter));
    EXPECT_EQ(Path(), before);
    // The ref still equals the path's last entry, so the change stamp alone causes the refusal.
    EXPECT_FALSE(m_Corridor.AdjustTarget(Cell(2, 0), m_SouthEast)) << "the mesh changed";
}

TEST_F(dtPathRequestQueueTest, ATileRemovedWhileTheSearchRunsEndsItWithoutAPath)
{
    const uint32_t number = RequestAcross();
    ASSERT_NE(number, 0u);
    (void)m_Queue.Update(1);
    // One iteration must leave the search unfinished, or the tile would be erased after the path
    // was already found.
    ASSERT_TRUE(dtInProgress(m_Queue.status));
    ASSERT_FALSE(dtFailed(eraseTile(*m_Mesh.mesh, tileRefAt(*m_Mesh.mesh, 0, 0, 0), nullptr, nullptr)));
    // The bound keeps the test finite if the search never notices the missing tile.
    for (int i = 0; i < 4 && dtInProgress(m_Queue.status); ++i)
        (void)m_Queue.Update(100);
    EXPECT_TRUE(dtFailed(m_Queue.status));
    dtNavRef path[8];
    int count = -1;
    float end[3];
    uint32_t stamp = 1;
    (void)m_Queue.Fetch(number, path, &count, end, &stamp, 8);
    // The fetch replaces the -1 with 0 even for a failed search, and frees the queue as a
    // successful one does.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(m_Queue.requestNumber, 0u) << "the queue takes the next request";
}
