/*
 * Exercises the navigation mesh queries (straight path, raycast, wall segments, surface sliding,
 * local neighbourhood) on small hand-built tiles, comparing points, references and status bits.
 * The fixture inserts the hole and island tiles and builds one query on them; Corridor drives the
 * staged path search to its end, and its polygons feed StraightPath. The hole tile is a ring of
 * cells cut at 0, 3, 7 and 10 on both axes around an empty middle, so a 3 or 7 in an expectation
 * is usually a wall of the hole. HolePoly takes a cell's column, then its row. Statuses are
 * combined bits, so a test compares the whole combination.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Navigation/Mesh/TestData/NavTestTiles.h"
#include "Runtime/Navigation/Mesh/dtNavMeshQuery.h"

using namespace navtest;

namespace
{
class dtSurfaceQueries : public testing::Test
{
protected:
    void SetUp() override
    {
        // Fatal assertions here keep the test body from running on a mesh that is only partly
        // built.
        ASSERT_EQ(m_Mesh.Insert(HoleTile()), ResultSuccess);
        ASSERT_EQ(m_Mesh.Insert(IslandTile()), ResultSuccess);
        m_Query = createQuery(*m_Mesh.mesh, 256);
        ASSERT_NE(m_Query, nullptr);
    }
    // The query was created on m_Mesh's mesh, so it is released here, before the fixture's members
    // are destroyed.
    void TearDown() override { destroyQuery(m_Query); }

    std::vector<dtNavRef> Corridor(dtNavRef start, dtNavRef end, const float* startPos, const float* endPos)
    {
        dtResult status = beginPathSearch(*m_Query, start, end, startPos, endPos, m_Filter);
        // The search advances in slices of at most 1000 steps, so one call need not finish it; the
        // loop ends on success and on failure alike, and callers check the corridor's size instead
        // of a status.
        while (dtInProgress(status))
            status = stepPathSearch(*m_Query, 1000, nullptr);
        int count = 0;
        (void)finishPathSearch(*m_Query, &count);
        std::vector<dtNavRef> path(64);
        (void)copyPath(*m_Query, path.data(), &count, 64);
        // The buffer starts at its full 64 entries and shrinks to the number copied, so
        // corridor.size() is the real path length.
        path.resize(size_t(count));
        return path;
    }

    struct Straight
    {
        dtResult status;
        std::vector<float> points;
        std::vector<uint8_t> flags;
        std::vector<dtNavRef> refs;
        // StraightPath cuts the three vectors to the same number of points, so the flags alone
        // give it; points holds three floats for each.
        size_t Count() const { return flags.size(); }
    };

    Straight StraightPath(const float* startPos, const float* endPos, const std::vector<dtNavRef>& corridor,
                          int maxPoints = 16)
    {
        Straight result;
        result.points.resize(size_t(maxPoints) * 3);
        result.flags.resize(size_t(maxPoints));
        result.refs.resize(size_t(maxPoints));
        int count = 0;
        result.status =
            buildStraightPath(*m_Query, startPos, endPos, corridor.data(), static_cast<int>(corridor.size()),
                              result.points.data(), result.flags.data(), result.refs.data(), &count, maxPoints);
        // Shrinking to the returned count makes flags.back() and Count() speak of points the query
        // reported, not of the unused tail of the buffers.
        result.points.resize(size_t(count) * 3);
        result.flags.resize(size_t(count));
        result.refs.resize(size_t(count));
        return result;
    }

    TestMesh m_Mesh;
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so the pointer needs a defined
    // value before createQuery is reached.
    dtNavMeshQuery* m_Query = nullptr;
    dtQueryFilter m_Filter = WalkAll();
    // The two points lie in the west and east cells at the same z, so the straight line between
    // them runs through the hole and a path has to go round it.
    const float m_West[3] = {1.5f, 0.0f, 5.0f};
    const float m_East[3] = {8.5f, 0.0f, 5.0f};
};

TEST_F(dtSurfaceQueries, TheStraightPathAroundTheHoleTurnsAtItsCorners)
{
    const std::vector<dtNavRef> corridor = Corridor(m_Mesh.HolePoly(0, 1), m_Mesh.HolePoly(2, 1), m_West, m_East);
    ASSERT_EQ(corridor.size(), 5u);
    const Straight path = StraightPath(m_West, m_East, corridor);
    EXPECT_EQ(path.status, ResultSuccess);
    ASSERT_EQ(path.Count(), 4u);
    // Both ways round the hole are equally long, so either may be found. The second polygon tells
    // which: the south-west cell means turns at z = 3, otherwise they are at z = 7.
    const float z = corridor[1] == m_Mesh.HolePoly(0, 0) ? 3.0f : 7.0f;
    const float expected[4][3] = {{1.5f, 0, 5}, {3, 0, z}, {7, 0, z}, {8.5f, 0, 5}};
    for (int i = 0; i < 4; ++i)
    {
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(path.points[size_t(i) * 3 + k], expected[i][k]) << i << ", " << k;
    }
    EXPECT_EQ(path.flags[0], kStraightPathStart);
    // Plain corners carry no flag; only the first and last points are marked.
    EXPECT_EQ(path.flags[1], 0);
    EXPECT_EQ(path.flags[2], 0);
    EXPECT_EQ(path.flags[3], kStraightPathEnd);
    EXPECT_EQ(path.refs[0], corridor[0]);
    // The end point leads into no further polygon, so its reference is 0.
    EXPECT_EQ(path.refs[3], 0u);
}

TEST_F(dtSurfaceQueries, ABufferExactlyTheSizeIsReportedTooSmall)
{
    const std::vector<dtNavRef> corridor = Corridor(m_Mesh.HolePoly(0, 1), m_Mesh.HolePoly(2, 1), m_West, m_East);
    // The path has four points, so a capacity of 4 holds it whole, end flag included, and the
    // status still says too small. That bit therefore does not prove that the path was cut; the
    // flag of the last point does.
    const Straight exact = StraightPath(m_West, m_East, corridor, 4);
    EXPECT_EQ(exact.status, ResultSuccess | ResultBufferTooSmall);
    EXPECT_EQ(exact.Count(), 4u);
    EXPECT_EQ(exact.flags[3], kStraightPathEnd);
    const Straight short2 = StraightPath(m_West, m_East, corridor, 2);
    EXPECT_EQ(short2.status, ResultSuccess | ResultBufferTooSmall);
    EXPECT_EQ(short2.Count(), 2u);
}

TEST_F(dtSurfaceQueries, ABrokenCorridorEndsPartialAtTheLastLinkedPolygon)
{
    // (0, 2) and (2, 2) do not touch: the walk ends on (0, 2)'s border point nearest the goal.
    const std::vector<dtNavRef> broken = {m_Mesh.HolePoly(0, 1), m_Mesh.HolePoly(0, 2), m_Mesh.HolePoly(2, 2)};
    const Straight partial = StraightPath(m_West, m_East, broken);
    EXPECT_EQ(partial.status, ResultSuccess | ResultPartial);
    ASSERT_GE(partial.Count(), 2u);
    EXPECT_EQ(partial.flags[0], kStraightPathStart);
    const size_t last = partial.Count() - 1;
    // The last point lacks the end flag because the goal was not reached, and it keeps the
    // reference of the polygon it lies on. That polygon spans x 0 to 3 and z 7 to 10, so its
    // nearest point to (8.5, 5) is the corner (3, 7).
    EXPECT_EQ(partial.flags[last], 0);
    EXPECT_EQ(partial.refs[last], m_Mesh.HolePoly(0, 2));
    EXPECT_FLOAT_EQ(partial.points[last * 3], 3.0f);
    EXPECT_FLOAT_EQ(partial.points[last * 3 + 2], 7.0f);

    // No room for the point: the start alone, reported short.
    const Straight full = StraightPath(m_West, m_East, broken, 1);
    EXPECT_EQ(full.status, ResultSuccess | ResultPartial | ResultBufferTooSmall);
    EXPECT_EQ(full.Count(), 1u);

    // A corridor whose first polygon is gone cannot even give its nearest point.
    const std::vector<dtNavRef> stale = {m_Mesh.HolePoly(0, 1) | 20, m_Mesh.HolePoly(0, 2)};
    EXPECT_EQ(StraightPath(m_West, m_East, stale).status, ResultFailure | ResultInvalidParam);
}

TEST_F(dtSurfaceQueries, AOnePolygonCorridorGivesStartAndEnd)
{
    const std::vector<dtNavRef> corridor = {m_Mesh.HolePoly(0, 1)};
    const float end[3] = {1.0f, 0.0f, 6.0f};
    const Straight two = StraightPath(m_West, end, corridor);
    EXPECT_EQ(two.status, ResultSuccess);
    ASSERT_EQ(two.Count(), 2u);
    EXPECT_EQ(two.flags[0], kStraightPathStart);
    EXPECT_EQ(two.flags[1], kStraightPathEnd);
    // Each point takes three floats, so index 3 is the x of the second point.
    EXPECT_EQ(two.points[3], 1.0f);

    // When start and end coincide, the two points merge into one, which carries the end flag and
    // reference 0 rather than the start's.
    const Straight one = StraightPath(m_West, m_West, corridor);
    ASSERT_EQ(one.Count(), 1u);
    EXPECT_EQ(one.flags[0], kStraightPathEnd);
    EXPECT_EQ(one.refs[0], 0u);

    // A corridor whose first reference is 0 is refused as a bad parameter, not treated as an empty
    // path.
    const std::vector<dtNavRef> empty = {0};
    EXPECT_EQ(StraightPath(m_West, m_East, empty).status, ResultFailure | ResultInvalidParam);
}

TEST_F(dtSurfaceQueries, AnOffMeshLinkIsEnteredAtItsStart)
{
    const dtNavRef link = m_Mesh.AddIslandLink(0);
    const float onIsland[3] = {24.0f, 0.0f, 5.0f};
    const float nearLink[3] = {8.0f, 0.0f, 5.0f};
    // The island does not touch the hole tile, so the corridor has to be the east cell, the link
    // and the island polygon, in that order.
    const std::vector<dtNavRef> corridor = Corridor(m_Mesh.HolePoly(2, 1), m_Mesh.IslandPoly(), nearLink, onIsland);
    ASSERT_EQ(corridor.size(), 3u);
    ASSERT_EQ(corridor[1], link);
    const Straight path = StraightPath(nearLink, onIsland, corridor);
    ASSERT_GE(path.Count(), 3u);
    // The number of points around the link is left open, so the loop looks for the flagged one
    // wherever it is; without this marker a path that never entered the link would pass unnoticed.
    bool entered = false;
    for (size_t i = 0; i < path.Count(); ++i)
    {
        if (path.flags[i] == kStraightPathOffMesh)
        {
            entered = true;
            EXPECT_EQ(path.refs[i], link);
            EXPECT_FLOAT_EQ(path.points[i * 3], 9.0f);
            EXPECT_FLOAT_EQ(path.points[i * 3 + 2], 5.0f);
        }
    }
    EXPECT_TRUE(entered);
    EXPECT_EQ(path.flags.back(), kStraightPathEnd);

    // Starting on the link's start, the point follows the start directly.
    const float onStart[3] = {9.0f, 0.0f, 5.0f};
    const Straight fromStart = StraightPath(onStart, onIsland, corridor);
    ASSERT_GE(fromStart.Count(), 2u);
    // Only the off-mesh bit is tested, since the first point may carry other flags as well.
    EXPECT_EQ(fromStart.flags[0] & kStraightPathOffMesh, kStraightPathOffMesh);
    EXPECT_EQ(fromStart.refs[0], link);
}

TEST_F(dtSurfaceQueries, ARaycastStopsAtTheHolesWall)
{
    dtRaycastHit hit;
    dtNavRef path[8];
    int count = 0;
    ASSERT_EQ(castRay(*m_Query, m_Mesh.HolePoly(0, 1), m_West, m_East, m_Filter, hit, path, &count, 8), ResultSuccess);
    // The ray runs 7 units from x = 1.5 and meets the hole's wall at x = 3, so it stops at 1.5 /
    // 7, about 0.214 of its length.
    EXPECT_NEAR(hit.t, (3.0f - 1.5f) / 7.0f, 1e-6f);
    // A reference of 0 means that a solid wall stopped the ray, as opposed to a polygon the filter
    // refused.
    EXPECT_EQ(hit.nextRef, 0u);
    EXPECT_EQ(hit.lastRef, m_Mesh.HolePoly(0, 1));
    // The absolute value leaves open which way the normal points along x.
    EXPECT_NEAR(std::fabs(hit.normalX), 1.0f, 1e-6f);
    EXPECT_EQ(hit.normalZ, 0.0f);
    EXPECT_EQ(count, 1);

    // Along the south row it reaches its end.
    const float a[3] = {1.0f, 0.0f, 1.0f};
    const float b[3] = {9.0f, 0.0f, 2.0f};
    ASSERT_EQ(castRay(*m_Query, m_Mesh.HolePoly(0, 0), a, b, m_Filter, hit, path, &count, 8), ResultSuccess);
    EXPECT_EQ(hit.t, 1.0f);
    EXPECT_EQ(hit.lastRef, m_Mesh.HolePoly(2, 0));
    EXPECT_EQ(hit.nextRef, hit.lastRef);
    EXPECT_EQ(count, 3);
    // The ray moves 8 in x and 1 in z, so its cost is its length, the square root of 64 + 1, about
    // 8.06.
    EXPECT_NEAR(hit.pathCost, std::sqrt(65.0f), 1e-4f);

    // A short polygon buffer only cuts the list: the ray crosses three cells, two are stored and
    // the status keeps its success bit.
    ASSERT_EQ(castRay(*m_Query, m_Mesh.HolePoly(0, 0), a, b, m_Filter, hit, path, &count, 2),
              ResultSuccess | ResultBufferTooSmall);
    EXPECT_EQ(count, 2);

    // A polygon the filter refuses stops the ray and is named.
    dtQueryFilter onlyFirst = m_Filter;
    onlyFirst.includeMask = 1;
    TestMesh flagged;
    NavMeshTileRecord tile = HoleTile();
    // Flags of 2 against an include mask of 1 give 0, so the filter refuses the middle cell of the
    // south row.
    tile.polygons[HoleCell(1, 0)].flags = 2;
    ASSERT_EQ(flagged.Insert(tile), ResultSuccess);
    // This query belongs to the test, not to the fixture, so the test destroys it itself, while
    // the mesh it was created on still exists.
    dtNavMeshQuery* query = createQuery(*flagged.mesh, 0);
    ASSERT_EQ(castRay(*query, flagged.HolePoly(0, 0), a, b, onlyFirst, hit, path, &count, 8), ResultSuccess);
    EXPECT_EQ(hit.nextRef, flagged.HolePoly(1, 0));
    EXPECT_EQ(hit.lastRef, flagged.HolePoly(0, 0));
    EXPECT_LT(hit.t, 1.0f);
    destroyQuery(query);
}

TEST_F(dtSurfaceQueries, ARaycastCrossesAHalfCoveredBorderOnlyWhereItIsCovered)
{
    // The query from SetUp is used with a tile inserted after it was created. The new tile covers
    // the east cell's border only from z = 3 to 5, so a ray at z = 4 passes and one at z = 6 does
    // not.
    ASSERT_EQ(m_Mesh.Insert(HalfNeighbourTile()), ResultSuccess);
    dtRaycastHit hit;
    dtNavRef path[8];
    int count = 0;
    const float low[3] = {8.5f, 0.0f, 4.0f};
    const float lowEnd[3] = {15.0f, 0.0f, 4.0f};
    ASSERT_EQ(castRay(*m_Query, m_Mesh.HolePoly(2, 1), low, lowEnd, m_Filter, hit, path, &count, 8), ResultSuccess);
    EXPECT_EQ(hit.t, 1.0f);
    EXPECT_EQ(hit.lastRef, m_Mesh.Poly(1, 0, 0));

    const float high[3] = {8.5f, 0.0f, 6.0f};
    const float highEnd[3] = {15.0f, 0.0f, 6.0f};
    ASSERT_EQ(castRay(*m_Query, m_Mesh.HolePoly(2, 1), high, highEnd, m_Filter, hit, path, &count, 8), ResultSuccess);
    // The border at x = 10 is 1.5 units into a ray of 6.5, so the hit is at about 0.231.
    EXPECT_NEAR(hit.t, 1.5f / 6.5f, 1e-6f);
    EXPECT_EQ(hit.nextRef, 0u);
}

TEST_F(dtSurfaceQueries, WallSegmentsOfAHalfCoveredBorderEdge)
{
    ASSERT_EQ(m_Mesh.Insert(HalfNeighbourTile()), ResultSuccess);
    const dtNavRef cell = m_Mesh.HolePoly(2, 1);
    // A segment takes six floats: its first end point, then its second.
    float segments[16 * 6];
    dtNavRef refs[16];
    int count = 0;
    ASSERT_EQ(polyWallSegments(*m_Query, cell, m_Filter, segments, refs, &count, 16), ResultSuccess);
    // Three inner edges (the hole, two neighbours) and the east edge as a portal and a wall.
    ASSERT_EQ(count, 5);
    int portals = 0, walls = 0;
    for (int i = 0; i < count; ++i)
    {
        const float* s = &segments[i * 6];
        // Keeps only segments lying wholly on the east border at x = 10; the three inner edges
        // have at least one end elsewhere.
        if (s[0] != 10.0f || s[3] != 10.0f)
            continue;
        const float lo = std::fmin(s[2], s[5]);
        const float hi = std::fmax(s[2], s[5]);
        if (refs[i] == m_Mesh.Poly(1, 0, 0))
        {
            ++portals;
            // The open part of an edge is stored in steps of 1/255 of its length. On this 4-unit
            // edge a step is about 0.016, which the tolerance of 0.02 just covers.
            EXPECT_NEAR(lo, 3.0f, 0.02f);
            EXPECT_NEAR(hi, 5.0f, 0.02f);
        }
        else
        {
            ++walls;
            EXPECT_EQ(refs[i], 0u);
            EXPECT_NEAR(lo, 5.0f, 0.02f);
            EXPECT_NEAR(hi, 7.0f, 0.02f);
        }
    }
    EXPECT_EQ(portals, 1);
    EXPECT_EQ(walls, 1);

    // Without references only walls: the hole side and the uncovered half of the east edge.
    ASSERT_EQ(polyWallSegments(*m_Query, cell, m_Filter, segments, nullptr, &count, 16), ResultSuccess);
    // The same polygon gave five segments above; a null reference buffer drops the three that lead
    // to a neighbour.
    EXPECT_EQ(count, 2);
    ASSERT_EQ(polyWallSegments(*m_Query, cell, m_Filter, segments, nullptr, &count, 1),
              ResultSuccess | ResultBufferTooSmall);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(polyWallSegments(*m_Query, 0, m_Filter, segments, nullptr, &count, 16),
              ResultFailure | ResultInvalidParam);
}

TEST_F(dtSurfaceQueries, SlidingTowardATargetInsideTheStartPolygonReachesIt)
{
    const float target[3] = {2.5f, 0.0f, 6.0f};
    float out[3];
    dtNavRef visited[8];
    int count = 0;
    ASSERT_EQ(slideAlongSurface(*m_Query, m_Mesh.HolePoly(0, 1), m_West, target, m_Filter, out, visited, &count, 8),
              ResultSuccess);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(visited[0], m_Mesh.HolePoly(0, 1));
    // The target lies inside the cell and needs no clamping, so it must come back bit for bit.
    EXPECT_EQ(out[0], 2.5f);
    EXPECT_EQ(out[2], 6.0f);
}

TEST_F(dtSurfaceQueries, SlidingIntoTheHoleStopsAtItsWall)
{
    const float target[3] = {4.0f, 0.0f, 5.5f};
    float out[3];
    dtNavRef visited[8];
    int count = 0;
    ASSERT_EQ(slideAlongSurface(*m_Query, m_Mesh.HolePoly(0, 1), m_West, target, m_Filter, out, visited, &count, 8),
              ResultSuccess);
    // The target lies in the hole, so x is held at the wall while z still moves on to 5.5: the
    // point slides instead of stopping where the straight move would hit.
    EXPECT_FLOAT_EQ(out[0], 3.0f);
    EXPECT_FLOAT_EQ(out[2], 5.5f);
    ASSERT_GE(count, 1);
    EXPECT_EQ(visited[count - 1], m_Mesh.HolePoly(0, 1));

    // Across a neighbour: the south-west corner's target is reached through it.
    const float south[3] = {1.5f, 0.0f, 2.0f};
    ASSERT_EQ(slideAlongSurface(*m_Query, m_Mesh.HolePoly(0, 1), m_West, south, m_Filter, out, visited, &count, 8),
              ResultSuccess);
    EXPECT_EQ(out[2], 2.0f);
    ASSERT_EQ(count, 2);
    // Visited polygons are listed from the start cell to the one holding the final point.
    EXPECT_EQ(visited[0], m_Mesh.HolePoly(0, 1));
    EXPECT_EQ(visited[1], m_Mesh.HolePoly(0, 0));
}

TEST_F(dtSurfaceQueries, SlidingPastTheMeshsEdgeStopsOnItsOuterWall)
{
    struct Case
    {
        float target[3];
        float expected[3];
        std::vector<dtNavRef> visited;
    };
    const Case cases[] = {
        // Straight out of the west side: the tile's border, with no tile beyond it.
        {{-2.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 5.0f}, {m_Mesh.HolePoly(0, 1)}},
        // Out of the south side through the corner cell: the edge shared with the start cell stays open.
        {{1.5f, 0.0f, -3.0f}, {1.5f, 0.0f, 0.0f}, {m_Mesh.HolePoly(0, 1), m_Mesh.HolePoly(0, 0)}},
        // Past the corner: its vertex.
        {{-1.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f}, {m_Mesh.HolePoly(0, 1), m_Mesh.HolePoly(0, 0)}},
    };
    for (const Case& c : cases)
    {
        float out[3];
        dtNavRef visited[8];
        int count = 0;
        ASSERT_EQ(
            slideAlongSurface(*m_Query, m_Mesh.HolePoly(0, 1), m_West, c.target, m_Filter, out, visited, &count, 8),
            ResultSuccess);
        EXPECT_FLOAT_EQ(out[0], c.expected[0]) << c.target[0] << " " << c.target[2];
        EXPECT_FLOAT_EQ(out[2], c.expected[2]) << c.target[0] << " " << c.target[2];
        // The whole list is compared, so an extra polygon, a missing one or a different order
        // fails the case.
        EXPECT_EQ(std::vector<dtNavRef>(visited, visited + count), c.visited) << c.target[0] << " " << c.target[2];
    }
}

TEST_F(dtSurfaceQueries, LocalPolygonsWithinTheRadius)
{
    dtNavRef refs[16], parents[16];
    int count = 0;
    // The shared edges at z = 3 and z = 7 are 2 units from the centre, inside the radius of 2.2.
    // The next cells open at the hole's corners, the square root of 1.5² + 2² = 2.5 away, so they
    // stay out.
    ASSERT_EQ(findLocalPolys(*m_Query, m_Mesh.HolePoly(0, 1), m_West, m_Filter, refs, parents, &count, 16, 2.2f),
              ResultSuccess);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(refs[0], m_Mesh.HolePoly(0, 1));
    EXPECT_EQ(parents[0], 0u);
    for (int i = 1; i < count; ++i)
    {
        // The order of the two neighbours is left open; both have to name the start cell as their
        // parent.
        EXPECT_TRUE(refs[i] == m_Mesh.HolePoly(0, 0) || refs[i] == m_Mesh.HolePoly(0, 2)) << i;
        EXPECT_EQ(parents[i], m_Mesh.HolePoly(0, 1));
    }
    ASSERT_EQ(findLocalPolys(*m_Query, m_Mesh.HolePoly(0, 1), m_West, m_Filter, refs, parents, &count, 2, 2.2f),
              ResultSuccess | ResultBufferTooSmall);
    EXPECT_EQ(count, 2);
}

TEST(dtSurfaceQueriesOverlap, LocalPolygonsNeverOverlapAPolygonReachedOtherwise)
{
    // A ramp winding back over its start: a, b, c in a row, d north of c and e west of d, lying over a's
    // column in 2D. e is reached through d, which does not link to a.
    NavMeshTileRecord tile;
    tile.tileSize = kTileSize;
    tile.polygons = {Square(0, 0, 2, 2), Square(2, 0, 4, 2), Square(4, 0, 6, 2), Square(4, 2, 6, 4, 0.0f)};
    NavMeshTilePolygon over;
    // The south edge climbs from (1, 1) to (4, 2), so the polygon covers part of the first two
    // squares, while its east edge at x = 4 is shared with the fourth.
    over.vertices = {{1, 0, 1}, {1, 0, 4}, {4, 0, 4}, {4, 0, 2}};
    tile.polygons.push_back(over);
    TestMesh mesh;
    ASSERT_EQ(mesh.Insert(tile), ResultSuccess);
    // Makes sure the overlapping polygon can be reached at all; otherwise its absence below would
    // prove nothing about the overlap rule.
    ASSERT_TRUE(HasLink(*mesh.mesh, mesh.Poly(0, 0, 3), mesh.Poly(0, 0, 4)));
    dtNavMeshQuery* query = createQuery(*mesh.mesh, 0);
    const dtQueryFilter filter = WalkAll();
    const float center[3] = {1.0f, 0.0f, 0.5f};
    dtNavRef refs[16];
    int count = 0;
    // A radius of 50 takes in the whole tile, so only the overlap can keep the fifth polygon out.
    ASSERT_EQ(findLocalPolys(*query, mesh.Poly(0, 0, 0), center, filter, refs, nullptr, &count, 16, 50.0f),
              ResultSuccess);
    EXPECT_EQ(count, 4);
    for (int i = 0; i < count; ++i)
        EXPECT_NE(refs[i], mesh.Poly(0, 0, 4)) << i;
    destroyQuery(query);
}
} // namespace
