#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/Navigation/Carving/DetailMeshClipping.h"
#include "Runtime/Navigation/Carving/TestData/CarveTestTiles.h"

using namespace carvetest;

namespace detail_clipping_tests
{
class Collect final : public QueryDetailBVTreeCallback
{
public:
    void ProcessTriangles(const DetailMesh&, const DetailPoly&, const int* triangles, int count) override
    {
        batches.push_back(count);
        all.insert(all.end(), triangles, triangles + count);
    }
    std::vector<int> batches;
    std::vector<int> all;
};

dynamic_array<Plane> BoxPlanes(float x0, float z0, float x1, float z1)
{
    dynamic_array<Plane> planes(kMemTempAlloc);
    planes.push_back(Plane(Vector3f(-1, 0, 0), x0));
    planes.push_back(Plane(Vector3f(1, 0, 0), -x1));
    planes.push_back(Plane(Vector3f(0, 0, -1), z0));
    planes.push_back(Plane(Vector3f(0, 0, 1), -z1));
    return planes;
}
} // namespace detail_clipping_tests

using namespace detail_clipping_tests;

TEST(DetailMeshClipping, OnlyPolygonsOfMoreThanSixTrianglesGetATreeThatQueriesSkip)
{
    struct Case
    {
        int columns;
        float x0, x1;
        std::vector<int> expected;
    };
    const Case cases[] = {
        // No tree: every triangle, whatever the box.
        {3, 50.0f, 60.0f, {0, 1, 2, 3, 4, 5}},
        {3, 0.2f, 0.3f, {0, 1, 2, 3, 4, 5}},
        // A tree: a far box meets nothing, a thin box the two triangles of its column.
        {4, 50.0f, 60.0f, {}},
        {4, 2.4f, 2.6f, {4, 5}},
        // Touching the column's edge at x = 2 counts (closed test).
        {4, 2.0f, 2.0f, {2, 3, 4, 5}},
    };
    for (const Case& c : cases)
    {
        const StripTile strip(c.columns);
        DetailMesh mesh;
        BuildDetailMesh(strip.View(), Vector3f::zero, mesh);
        ASSERT_EQ(mesh.polys.size(), 1u);
        EXPECT_EQ(mesh.polys[0].nodeCount == 0, c.columns * 2 <= 6);
        Collect collect;
        QueryDetailBVTree(mesh, mesh.polys[0], Vector3f(c.x0, -1, -1), Vector3f(c.x1, 1, 2), collect);
        std::sort(collect.all.begin(), collect.all.end());
        EXPECT_EQ(collect.all, c.expected) << c.columns << " " << c.x0;
    }
}

TEST(DetailMeshClipping, LargeQueriesArriveInBatchesOfThirtyTwo)
{
    const StripTile strip(36);
    DetailMesh mesh;
    BuildDetailMesh(strip.View(), Vector3f::zero, mesh);
    Collect collect;
    QueryDetailBVTree(mesh, mesh.polys[0], Vector3f(-1, -1, -1), Vector3f(100, 1, 2), collect);
    EXPECT_EQ(collect.batches, (std::vector<int>{32, 32, 8}));
    std::sort(collect.all.begin(), collect.all.end());
    for (int i = 0; i < 72; ++i)
        EXPECT_EQ(collect.all[i], i);
}

TEST(DetailMeshClipping, ATriangleTouchingTheHullAtOneOnPlaneVertexKeepsIt)
{
    dynamic_array<Vector3f> triangle(kMemTempAlloc);
    triangle.push_back(Vector3f(0, 0, 0));
    triangle.push_back(Vector3f(1, 0, 1));
    triangle.push_back(Vector3f(1, 0, -1));
    // The hull x in [-2, 0]: the triangle lies beyond it but for its first vertex on x = 0.
    const dynamic_array<Plane> hull = BoxPlanes(-2, -2, 0, 2);
    dynamic_array<Vector3f> scratch(kMemTempAlloc);
    ClipPolygonByPlanes(triangle, hull.data(), static_cast<int>(hull.size()), scratch);
    ASSERT_EQ(triangle.size(), 1u);
    EXPECT_EQ(triangle[0], Vector3f(0, 0, 0));

    // Entirely inside one plane leaves the output untouched; entirely outside empties the polygon.
    dynamic_array<Vector3f> out(kMemTempAlloc);
    out.push_back(Vector3f(9, 9, 9));
    EXPECT_EQ(ClipPolygonByPlane(triangle, Plane(Vector3f(1, 0, 0), 0.0f), out), -1);
    EXPECT_EQ(out[0], Vector3f(9, 9, 9));
    EXPECT_EQ(ClipPolygonByPlane(triangle, Plane(Vector3f(1, 0, 0), 0.5f), out), 1);
}

TEST(DetailMeshClipping, TheWelderCountsPointsWithinItsDistanceOnce)
{
    struct Case
    {
        Vector3f a, b;
        bool same;
    };
    const Case cases[] = {
        {{1, 1, 1}, {1.009f, 1, 1}, true},
        {{1, 1, 1}, {1, 1, 1.0101f}, false},
        // Either side of a cell boundary (cells are 0.1 wide).
        {{0.0996f, 0, 0}, {0.1004f, 0, 0}, true},
        {{-0.003f, 0, -0.003f}, {0.003f, 0, 0.003f}, true},
    };
    for (const Case& c : cases)
    {
        dynamic_array<Vector3f> verts(kMemTempAlloc);
        DetailVertexWelder welder;
        welder.Reset(0.01f, &verts);
        const int first = welder.Weld(c.a);
        EXPECT_EQ(welder.Weld(c.b) == first, c.same) << c.b.x << " " << c.b.z;
        EXPECT_EQ(verts.size(), c.same ? 1u : 2u);
    }
}

TEST(DetailMeshClipping, PickedHeightsFollowTheGroundAndTheNearestEdgeWithinReach)
{
    const StripTile strip(4, 0.5f);
    DetailMesh mesh;
    BuildDetailMesh(strip.View(), Vector3f::zero, mesh);
    struct Case
    {
        Vector3f p;
        float height;
    };
    const Case cases[] = {
        {{1.5f, 9.0f, 0.5f}, 0.75f},
        // Beyond the polygon's far side by 0.05: the edge below it.
        {{1.5f, 9.0f, 1.05f}, 0.75f},
        {{4.05f, 9.0f, 0.5f}, 2.0f},
        // Nothing within 0.1: the position's own height.
        {{1.5f, 9.0f, 1.3f}, 9.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PickDetailPolyHeight(mesh, 0, c.p), c.height, 1e-5f) << c.p.x << " " << c.p.z;
}

TEST(DetailMeshClipping, DetailHullsKeepOnlyTheTouchedPolygonsOfEachConnectedGroup)
{
    const dynamic_array<uint8_t> bytes = navtest::TileBytes(FullTile());
    const CarveSourceTile tile = ViewSourceTile(bytes.data());
    const Vector3f center(5, 0, 5);
    DetailMesh mesh;
    BuildDetailMesh(tile, center, mesh);
    struct Case
    {
        // The carve hull and the test box, tile-local.
        float hull[4];
        float box[4];
        std::vector<int> polys;
        size_t planes;
    };
    const Case cases[] = {
        // Inside the centre cell (index 4), with a box reaching every cell: the others give no hit.
        {{-1, -1, 1, 1}, {-3, -3, 3, 3}, {4}, 4},
        // Across the border of cells 4 and 5.
        {{1, -1, 3, 1}, {1, -1, 3, 1}, {4, 5}, 4},
        // The box marks polygons but the hull lies above the ground's corner: nothing.
        {{20, 20, 21, 21}, {-3, -3, 3, 3}, {}, 0},
    };
    for (const Case& c : cases)
    {
        std::vector<DynamicMesh::DetailHull> hulls;
        const dynamic_array<Plane> planes = BoxPlanes(c.hull[0], c.hull[1], c.hull[2], c.hull[3]);
        const MinMaxAABB box(Vector3f(c.box[0], -1, c.box[1]), Vector3f(c.box[2], 1, c.box[3]));
        BuildDetailHulls(hulls, planes, box, mesh, tile);
        ASSERT_EQ(hulls.size(), 1u);
        std::vector<int> polys(hulls[0].polys.begin(), hulls[0].polys.end());
        std::sort(polys.begin(), polys.end());
        EXPECT_EQ(polys, c.polys);
        // The hull's outline is the carve hull's square: shared corners of the triangles welded once.
        EXPECT_EQ(hulls[0].planes.size(), c.planes);
        for (const Plane& plane : hulls[0].planes)
        {
            EXPECT_EQ(plane.m_Normal.y, 0.0f);
            EXPECT_NEAR(plane.GetDistanceToPoint(Vector3f((c.hull[0] + c.hull[2]) / 2, 0, (c.hull[1] + c.hull[3]) / 2)),
                        -1.0f, 1e-4f);
        }
    }
}
