/*
 * Checks welding, cutting, finalizing and pair merging on shapes small enough to work out by hand.
 * Squares enter through AddSquare, prisms come from Box as lists of planes, and Area adds up what
 * ClipPolys leaves. The cutting tests compare covered area, so they hold however the remainder is
 * split into pieces. One winding ties the helpers together: a clockwise polygon has a positive
 * Turn at its corners and a positive Area, so a piece wound the wrong way would lower the sum.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Navigation/Carving/DynamicMesh.h"

namespace dynamic_mesh_tests
{
// A power of two, so 1 + q is exact in float and the cases lying exactly q away test the strict
// comparison, not rounding.
constexpr float kQ = 1.0f / 16.0f;

// Clockwise seen from above, as the navigation data winds polygons.
void AddSquare(DynamicMesh& mesh, float x0, float z0, float x1, float z1, int tag)
{
    const Vector3f corners[4] = {{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}};
    uint16_t verts[4];
    // Corners go through the weld, so touching squares share vertices: (0, 0)-(2, 2) and (2,
    // 0)-(4, 2) make 6 vertices, not 8.
    for (int i = 0; i < 4; ++i)
        verts[i] = static_cast<uint16_t>(mesh.FindOrAddVertex(corners[i]));
    mesh.AddPolygon(verts, tag, 4);
}

// A vertical box prism over [x0, x1] x [z0, z1], normals outwards.
DynamicMesh::DetailHull Box(float x0, float z0, float x1, float z1, std::vector<int> tags)
{
    DynamicMesh::DetailHull hull;
    // The distance of a point is its dot product with the normal plus the constant: for x0 = 1.5
    // the point x = 2 gives -2 + 1.5 = -0.5, inside. No plane limits y, so the box reaches through
    // all heights.
    hull.planes.push_back(Plane(Vector3f(-1, 0, 0), x0));
    hull.planes.push_back(Plane(Vector3f(1, 0, 0), -x1));
    hull.planes.push_back(Plane(Vector3f(0, 0, -1), z0));
    hull.planes.push_back(Plane(Vector3f(0, 0, 1), -z1));
    for (int tag : tags)
        hull.polys.push_back(tag);
    return hull;
}

// Twice the signed area of the triangle p, c, n in the xz plane: positive when the path turns
// clockwise at c, 0 when the three lie in line. For (0, 0), (0, 1), (1, 1) it is 1 * 1 - 0 * 1 =
// 1.
float Turn(const Vector3f& p, const Vector3f& c, const Vector3f& n)
{
    return (c.z - p.z) * (n.x - p.x) - (c.x - p.x) * (n.z - p.z);
}

// Sums a fan of triangles around point 0. A 2 x 2 square gives turns of 4 and 4, so 8 * 0.5 = 4.
float Area(const DynamicMesh& mesh, int poly)
{
    Vector3f p[DynamicMesh::kMaxVerts];
    const int n = mesh.GetPolygonPoints(poly, p);
    float area = 0.0f;
    for (int k = 1; k + 1 < n; ++k)
        area += Turn(p[0], p[k], p[k + 1]);
    return area * 0.5f;
}
} // namespace dynamic_mesh_tests

using namespace dynamic_mesh_tests;

TEST(DynamicMesh, FindOrAddVertexWeldsOnlyStrictlyWithinTheQuantum)
{
    const Vector3f base(1.0f, 2.0f, 3.0f);
    struct Case
    {
        Vector3f offset;
        bool welds;
    };
    // Distance is straight, not per axis: 0.6 q on two axes is about 0.85 q and welds, 0.8 q on
    // two is about 1.13 q and does not.
    const Case cases[] = {
        {{0, 0, 0}, true},    {{kQ * 0.5f, 0, 0}, true}, {{0.6f * kQ, 0.6f * kQ, 0}, true},  {{kQ, 0, 0}, false},
        {{0, -kQ, 0}, false}, {{0, 0, kQ}, false},       {{0.8f * kQ, 0.8f * kQ, 0}, false},
    };
    for (const Case& c : cases)
    {
        // A new mesh per case keeps vertices added by earlier cases from being welded to.
        DynamicMesh mesh(kQ);
        const int first = mesh.AddVertex(base);
        const int other = mesh.FindOrAddVertex(base + c.offset);
        EXPECT_EQ(other == first, c.welds) << c.offset.x << " " << c.offset.y << " " << c.offset.z;
        EXPECT_EQ(mesh.VertCount(), c.welds ? 1 : 2);
    }
}

TEST(DynamicMesh, FindOrAddVertexFindsTheNearestAcrossWeldCells)
{
    DynamicMesh mesh(kQ);
    // The weld cells are 10 q wide: these sit on either side of the boundary at x = 10 q.
    const int left = mesh.AddVertex(Vector3f(10.0f * kQ - 0.3f * kQ, 0, 0));
    // AddVertex is needed here because it does not weld: the two are only 0.7 q apart, and
    // FindOrAddVertex would return the left one.
    const int right = mesh.AddVertex(Vector3f(10.0f * kQ + 0.4f * kQ, 0, 0));
    // Both vertices are within q, so the nearer has to win: at 10.1 q it is 0.3 q to the right
    // against 0.4 q to the left, at 9.9 q it is 0.2 q to the left against 0.5 q.
    EXPECT_EQ(mesh.FindOrAddVertex(Vector3f(10.0f * kQ + 0.1f * kQ, 0, 0)), right);
    EXPECT_EQ(mesh.FindOrAddVertex(Vector3f(10.0f * kQ - 0.1f * kQ, 0, 0)), left);
    EXPECT_EQ(mesh.VertCount(), 2);
}

TEST(DynamicMesh, VerticesFarOutsideTheCellRangeStillWeld)
{
    // A block may place its vertices anywhere finite; their cells lie far beyond what an int holds.
    for (const float far : {6e21f, -6e21f, 3e38f})
    {
        // Cells are 0.625 wide, so 6e21 falls near cell 9.6e21, and 3e38 / 0.625 exceeds even the
        // largest float, about 3.4e38.
        DynamicMesh mesh(kQ);
        const int first = mesh.AddVertex(Vector3f(far, 0, far));
        EXPECT_EQ(mesh.FindOrAddVertex(Vector3f(far, 0, far)), first) << far;
        EXPECT_NE(mesh.FindOrAddVertex(Vector3f(0, 0, 0)), first);
    }
}

TEST(DynamicMesh, AHullCutsOnlyThePolygonsItNames)
{
    DynamicMesh mesh(kQ);
    AddSquare(mesh, 0, 0, 2, 2, 0);
    AddSquare(mesh, 2, 0, 4, 2, 1);
    // Covers the middle of both squares, but names only the second.
    const std::vector<DynamicMesh::DetailHull> hulls = {Box(1.5f, 0.5f, 2.5f, 1.5f, {1})};
    ASSERT_TRUE(mesh.ClipPolys(hulls));
    int untouched = 0;
    float secondArea = 0.0f;
    for (int i = 0; i < mesh.PolyCount(); ++i)
    {
        if (mesh.GetTag(i) == 0)
        {
            ++untouched;
            EXPECT_EQ(mesh.GetPoly(i).clipped, 0);
            EXPECT_FLOAT_EQ(Area(mesh, i), 4.0f);
        }
        else
        {
            EXPECT_EQ(mesh.GetPoly(i).clipped, 1);
            secondArea += Area(mesh, i);
        }
    }
    EXPECT_EQ(untouched, 1);
    // The box covers x 2 to 2.5 and z 0.5 to 1.5 of this square, an area of 0.5.
    EXPECT_NEAR(secondArea, 4.0f - 0.5f, 1e-4f);
}

TEST(DynamicMesh, APolygonInsideAHullVanishesAndOneOutsideStays)
{
    struct Case
    {
        DynamicMesh::DetailHull hull;
        bool cut;
        // -1: any number.
        int polys;
    };
    // The plane at the box's low x decides the last two cases: the square's edge x = 2 is 2 q
    // outside it in one and 0.5 q, which counts as 0, in the other.
    Case cases[] = {
        {Box(-1, -1, 3, 3, {0}), true, 0},
        // Outside by more than q on the +x plane.
        {Box(2.0f + 2.0f * kQ, 0, 5, 2, {0}), false, 1},
        // Touching along x = 2 within q: the square is re-cut into pieces that still cover all of it.
        {Box(2.0f + 0.5f * kQ, 0, 5, 2, {0}), true, -1},
    };
    for (Case& c : cases)
    {
        DynamicMesh mesh(kQ);
        AddSquare(mesh, 0, 0, 2, 2, 0);
        const std::vector<DynamicMesh::DetailHull> hulls = {c.hull};
        // True means a polygon was replaced, not that area was lost: the touching case returns
        // true and still covers 4.
        EXPECT_EQ(mesh.ClipPolys(hulls), c.cut);
        if (c.polys >= 0)
        {
            EXPECT_EQ(mesh.PolyCount(), c.polys);
        }
        float area = 0.0f;
        for (int i = 0; i < mesh.PolyCount(); ++i)
            area += Area(mesh, i);
        EXPECT_NEAR(area, c.polys == 0 ? 0.0f : 4.0f, 1e-4f);
    }
}

TEST(DynamicMesh, CuttingACornerLeavesConvexPiecesCoveringTheRestAndFinalizesCleanly)
{
    DynamicMesh mesh(kQ);
    AddSquare(mesh, 0, 0, 4, 4, 7);
    // The box overshoots the square's corner, so only its planes at x = 1 and z = 1 cross the
    // square and the loss is 1 x 1.
    const std::vector<DynamicMesh::DetailHull> hulls = {Box(-1, -1, 1, 1, {7})};
    ASSERT_TRUE(mesh.ClipPolys(hulls));
    mesh.FinalizeMesh();
    ASSERT_GT(mesh.PolyCount(), 0);
    float area = 0.0f;
    // Sized after FinalizeMesh, which drops unused vertices and so changes the count.
    std::vector<int> uses(mesh.VertCount(), 0);
    for (int i = 0; i < mesh.PolyCount(); ++i)
    {
        const DynamicMesh::Poly& poly = mesh.GetPoly(i);
        EXPECT_EQ(mesh.GetTag(i), 7);
        EXPECT_EQ(poly.clipped, 1);
        ASSERT_GE(poly.vertCount, 3);
        ASSERT_LE(poly.vertCount, 6);
        Vector3f p[DynamicMesh::kMaxVerts];
        const int n = mesh.GetPolygonPoints(i, p);
        Vector3f centroid = Vector3f::zero;
        for (int k = 0; k < n; ++k)
        {
            EXPECT_NE(poly.verts[k], poly.verts[(k + 1) % n]);
            // Strictly positive, so flat corners fail too. Adding n before the modulo keeps the
            // previous index from going negative at k = 0.
            EXPECT_GT(Turn(p[(k + n - 1) % n], p[k], p[(k + 1) % n]), 0.0f) << "piece " << i << " corner " << k;
            ++uses[poly.verts[k]];
            centroid = centroid + p[k] / static_cast<float>(n);
        }
        EXPECT_FALSE(centroid.x < 1.0f && centroid.z < 1.0f);
        area += Area(mesh, i);
        // Neighbours point back over the same edge.
        for (int k = 0; k < n; ++k)
        {
            if (poly.neis[k] == 0)
                continue;
            const DynamicMesh::Poly& other = mesh.GetPoly(poly.neis[k] - 1);
            // Both pieces wind clockwise, so they run along their shared edge in opposite
            // directions: the neighbour's edge starts at this edge's end.
            bool back = false;
            for (int e = 0; e < other.vertCount; ++e)
                back |= other.neis[e] == i + 1 && other.verts[e] == poly.verts[(k + 1) % n] &&
                        other.verts[(e + 1) % other.vertCount] == poly.verts[k];
            EXPECT_TRUE(back);
        }
    }
    EXPECT_NEAR(area, 16.0f - 1.0f, 1e-3f);
    for (int used : uses)
        EXPECT_GT(used, 0);
}

TEST(DynamicMesh, TwoTrianglesMergeUnlessACornerIsFlat)
{
    DynamicMeshPiece a, b, merged;
    // Halves of the square (0,0)-(1,1) along its diagonal, both clockwise.
    a.points[0] = {0, 0, 0};
    a.points[1] = {0, 0, 1};
    a.points[2] = {1, 0, 1};
    a.count = 3;
    b.points[0] = {0, 0, 0};
    b.points[1] = {1, 0, 1};
    b.points[2] = {1, 0, 0};
    b.count = 3;
    ASSERT_TRUE(MergeConvexPair(a, b, merged));
    ASSERT_EQ(merged.count, 4);
    // In the merged unit square each corner turns by 1, far above the limit.
    for (int c = 0; c < 4; ++c)
        EXPECT_GT(Turn(merged.points[(c + 3) % 4], merged.points[c], merged.points[(c + 1) % 4]), 0.01f);

    // With b's far corner on the line through a's top edge the merged corner at (1, 1) is straight.
    DynamicMeshPiece flat = b;
    // This is still a clockwise triangle sharing the diagonal, so only the flat corner can prevent
    // the merge: (0, 1), (1, 1), (2, 1) turn by 0.
    flat.points[2] = {2, 0, 1};
    EXPECT_FALSE(MergeConvexPair(a, flat, merged));
    // Pieces that share no edge stay apart.
    DynamicMeshPiece apart = a;
    for (Vector3f& p : apart.points)
        p.x += 5.0f;
    EXPECT_FALSE(MergeConvexPair(a, apart, merged));
}
