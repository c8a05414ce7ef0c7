/*
 * Checks carving by measuring the result: boxes or capsules are cut from small 10 x 10 tiles, and
 * the tests look at the status, the area left, which sample points are covered and the links to a
 * neighbour tile. Carve runs CarveTile with fixed clearances and leaves the block in a Carved,
 * which frees it. Two tests need no tile and read the planes of BuildCarveHull directly. Changing
 * a clearance constant moves the footprints that the sample points below are written for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Navigation/Carving/DetailMeshClipping.h"
#include "Runtime/Navigation/Carving/TestData/CarveTestTiles.h"
#include "Runtime/Navigation/Carving/TileCarving.h"
#include "Runtime/Navigation/Mesh/dtNavGeometry.h"

using namespace carvetest;

namespace tile_carving_tests
{
constexpr float kClearanceHeight = 2.0f;
constexpr float kClearanceRadius = 0.5f;

// The bounds are gathered from the turned corners, since CarveTile's test box and the horizontal
// planes both come from them. A rod of half size (2, 0.1, 0.1) tilted by 30 degrees gets a half
// height of 2 x 0.5 + 0.1 x 0.866, about 1.087.
CarveShape BoxShape(const Vector3f& center, const Vector3f& half, float tiltDegrees = 0.0f)
{
    CarveShape shape;
    shape.kind = CarveShape::kBox;
    shape.position = center;
    shape.extents = half;
    const float a = tiltDegrees * 3.14159265f / 180.0f;
    // Tilted about z.
    shape.axes[0] = Vector3f(std::cos(a), std::sin(a), 0);
    shape.axes[1] = Vector3f(-std::sin(a), std::cos(a), 0);
    shape.axes[2] = Vector3f(0, 0, 1);
    float corners[24];
    orientedBoxCorners(center.GetPtr(), half.GetPtr(), shape.axes[0].GetPtr(), shape.axes[1].GetPtr(),
                       shape.axes[2].GetPtr(), corners);
    for (int i = 0; i < 8; ++i)
        shape.bounds.Encapsulate(Vector3f(corners + 3 * i));
    return shape;
}

// Owns the block CarveTile hands out and releases it with navFree; copying is deleted because two
// owners would free the same block twice.
struct Carved
{
    int status = -1;
    uint8_t* data = nullptr;
    int size = 0;
    Carved() = default;
    Carved(const Carved&) = delete;
    Carved& operator=(const Carved&) = delete;
    ~Carved() { navFree(data); }
};

// Needs a fresh Carved for each call: CarveTile starts by overwriting the pointer with null, so a
// block held from an earlier call would leak.
void Carve(Carved& out, const dynamic_array<uint8_t>& source, const std::vector<CarveShape>& shapes)
{
    out.status = CarveTile(&out.data, &out.size, source.data(), static_cast<int>(shapes.size()), shapes.data(),
                           kClearanceHeight, kClearanceRadius, navtest::kTileSize);
}

// The 3 x 3 cells on the plane y = 0.1 x + 0.05 z + 1.
NavMeshTileRecord SlopedTile()
{
    // Moving just the heights keeps the cells flat and their shared corners equal: (0, 0) lies at
    // 1 and (10, 10) at 2.5. A vertex added by a cut must then satisfy the same formula.
    NavMeshTileRecord tile = FullTile();
    for (NavMeshTilePolygon& polygon : tile.polygons)
    {
        for (auto& v : polygon.vertices)
            v[1] = 0.1f * v[0] + 0.05f * v[2] + 1.0f;
    }
    return tile;
}

// Area of the triangle's footprint: heights are ignored, so sloped pieces still add up to the flat
// tile's area. The absolute value makes a flipped triangle count like any other.
float TriangleArea2D(const float* a, const float* b, const float* c)
{
    return 0.5f * std::fabs((b[0] - a[0]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[0] - a[0]));
}
} // namespace tile_carving_tests

using namespace tile_carving_tests;

// Pins down the order of the checks in CarveTile: a shape count of zero is answered before the
// header is read, so even a bad block gives kCarveRestoreSource then.
TEST(TileCarving, WithoutShapesTheSourceIsRestoredAndABadBlockFails)
{
    const dynamic_array<uint8_t> good = navtest::TileBytes(FullTile());
    const std::vector<CarveShape> none;
    const std::vector<CarveShape> one = {BoxShape(Vector3f(5, 0, 5), Vector3f(1, 1, 1))};
    Carved carved;
    Carve(carved, good, none);
    EXPECT_EQ(carved.status, kCarveRestoreSource);

    struct Case
    {
        uint32_t magic, version;
    };
    // One field is wrong at a time, so each half of the header check has to reject the block
    // alone.
    for (const Case& c : {Case{0, kNavTileVersion}, Case{kNavTileMagic, 15}})
    {
        dynamic_array<uint8_t> bad = good;
        reinterpret_cast<dtTileHeader*>(bad.data())->magic = c.magic;
        reinterpret_cast<dtTileHeader*>(bad.data())->version = c.version;
        Carved failed;
        Carve(failed, bad, one);
        EXPECT_EQ(failed.status, kCarveFailed);
        EXPECT_EQ(failed.data, nullptr);
        // No shape is looked at before the block is.
        Carved empty;
        Carve(empty, bad, none);
        EXPECT_EQ(empty.status, kCarveRestoreSource);
    }
}

// The far box starts at x = 49 - 0.5 = 48.5, beyond the tile's edge at 10. The raised box has its
// bottom at 4.5, and less the clearance of 2 its hull ends at 2.5, above the ground at 0. The flat
// box has all its corners over one point, which makes no outline.
TEST(TileCarving, ShapesThatCutNothingRestoreTheSource)
{
    const dynamic_array<uint8_t> source = navtest::TileBytes(FullTile());
    CarveShape otherKind = BoxShape(Vector3f(5, 0, 5), Vector3f(1, 1, 1));
    otherKind.kind = 7;
    const std::vector<CarveShape> cases[] = {
        {BoxShape(Vector3f(50, 0, 5), Vector3f(1, 1, 1))},
        {otherKind},
        // Above the ground by more than the clearance height.
        {BoxShape(Vector3f(5, 5, 5), Vector3f(1, 0.5f, 1))},
        // A flat box of no width.
        {BoxShape(Vector3f(5, 0, 5), Vector3f(0, 1, 0))},
    };
    for (const std::vector<CarveShape>& shapes : cases)
    {
        Carved carved;
        Carve(carved, source, shapes);
        EXPECT_EQ(carved.status, kCarveRestoreSource) << shapes[0].position.x << " " << shapes[0].kind;
        EXPECT_EQ(carved.data, nullptr);
    }
}

// Grown by 0.5 the box spans -1.5 to 11.5, so nothing of the 0 to 10 square is left. The status is
// kCarveCarved with a null block, which tells this apart from a cut that missed.
TEST(TileCarving, AShapeCoveringTheTileLeavesNoPolygon)
{
    const dynamic_array<uint8_t> source = navtest::TileBytes(FullTile());
    Carved carved;
    Carve(carved, source, {BoxShape(Vector3f(5, 0, 5), Vector3f(6, 1, 6))});
    EXPECT_EQ(carved.status, kCarveCarved);
    EXPECT_EQ(carved.data, nullptr);
    EXPECT_EQ(carved.size, 0);
}

TEST(TileCarving, ABoxIsCutOutOfTheTileOnTheGroundWithItsDetailClipped)
{
    const dynamic_array<uint8_t> source = navtest::TileBytes(SlopedTile());
    // The ground under the centre is at 0.4 + 0.25 + 1 = 1.65 and stays between 1.425 and 1.875
    // across the grown footprint, inside the box's 0.6 to 2.6, so the cut goes right through.
    const Vector3f center(4.0f, 1.6f, 5.0f);
    Carved carved;
    Carve(carved, source, {BoxShape(center, Vector3f(1, 1, 1))});
    ASSERT_EQ(carved.status, kCarveCarved);
    ASSERT_NE(carved.data, nullptr);
    ASSERT_EQ(dtValidateTileData(carved.data, static_cast<size_t>(carved.size)), ResultSuccess);

    const CarveSourceTile tile = ViewSourceTile(carved.data);
    const dtTileHeader& header = *tile.header;
    EXPECT_EQ(header.bvNodeCount, 0);
    // The 24 bytes cover bmin and bmax. Both must come through a cut unchanged, since the tile's
    // centre and the border test for portals are taken from them.
    EXPECT_EQ(std::memcmp(header.bmin, reinterpret_cast<const dtTileHeader*>(source.data())->bmin, 24), 0);
    float area = 0.0f;
    bool coveredAround[4] = {};
    for (int i = 0; i < header.polyCount; ++i)
    {
        const dtNavPoly& poly = tile.polys[i];
        // Asserted before the copy because verts holds 6 x 3 floats.
        ASSERT_LE(poly.vertCount, 6);
        float verts[18];
        for (int k = 0; k < poly.vertCount; ++k)
        {
            dtCopy(verts + 3 * k, tile.verts + 3 * poly.verts[k]);
            // Every vertex, old or new, lies on the ground.
            EXPECT_NEAR(verts[3 * k + 1], 0.1f * verts[3 * k] + 0.05f * verts[3 * k + 2] + 1.0f, 1e-4f);
        }
        // The box's footprint grown by the clearance radius, [2.5, 5.5] x [3.5, 6.5], is free of polygons;
        // the ground just outside it is not.
        for (float dx : {-1.4f, 0.0f, 1.4f})
        {
            for (float dz : {-1.4f, 0.0f, 1.4f})
            {
                const float p[3] = {center.x + dx, 0, center.z + dz};
                EXPECT_FALSE(pointInConvexPoly2D(p, verts, poly.vertCount)) << i << " " << dx << " " << dz;
            }
        }
        for (int k = 0; k < 4; ++k)
        {
            // Each sample lies 0.1 outside one side of the footprint, such as 2.4 against the side
            // at 2.5. The flags gather over the whole loop, as one piece need not touch all four
            // sides.
            const float around[4][3] = {{2.4f, 0, 5}, {5.6f, 0, 5}, {4, 0, 3.4f}, {4, 0, 6.6f}};
            if (pointInConvexPoly2D(around[k], verts, poly.vertCount))
                coveredAround[k] = true;
        }
        // The detail triangles cover the polygon and name only its own or its detail vertices.
        const dtDetailSubMesh& sub = tile.detailMeshes[i];
        float polyArea = 0.0f;
        for (int k = 1; k + 1 < poly.vertCount; ++k)
            polyArea += TriangleArea2D(verts, verts + 3 * k, verts + 3 * (k + 1));
        float detailArea = 0.0f;
        for (int t = 0; t < sub.triCount; ++t)
        {
            const dtDetailTri& tri = tile.detailTris[sub.triBase + t];
            const float* c[3];
            for (int k = 0; k < 3; ++k)
            {
                const int v = tri.verts[k];
                ASSERT_LT(v, poly.vertCount + sub.vertCount);
                // With five corners of its own, a polygon's local index 6 means its second detail
                // vertex, vertBase + 1.
                c[k] = v < poly.vertCount ? verts + 3 * v : tile.detailVerts + 3 * (sub.vertBase + v - poly.vertCount);
                EXPECT_NEAR(c[k][1], 0.1f * c[k][0] + 0.05f * c[k][2] + 1.0f, 1e-4f);
            }
            detailArea += TriangleArea2D(c[0], c[1], c[2]);
        }
        // A gap between triangles lowers the sum and an overlap raises it, as the areas are
        // absolute.
        EXPECT_NEAR(detailArea, polyArea, 1e-3f) << i;
        // A piece with the source's vertex count (4, the cells have no detail vertices) is fanned.
        if (poly.vertCount == 4)
        {
            EXPECT_EQ(sub.vertCount, 0);
        }
        area += polyArea;
    }
    EXPECT_NEAR(area, 100.0f - 9.0f, 1e-3f);
    for (bool covered : coveredAround)
        EXPECT_TRUE(covered);
}

// Eight points per ring give eight sides: their 45 degree turns take the mitred branch, which adds
// one point per corner. With two caps and no horizontal planes the count is 10.
TEST(TileCarving, AnUprightCapsuleIsAnOctagonalPrismAtItsRadiusPlusTheClearance)
{
    CarveShape capsule;
    capsule.kind = CarveShape::kCapsule;
    capsule.position = Vector3f(3, 1, 4);
    capsule.extents = Vector3f(0.5f, 1.5f, 0.5f);
    const Vector3f tileCenter(5, 0, 5);
    Vector3f points[kCapsuleCarvePoints];
    CapsuleCarvePoints(capsule, tileCenter, points);
    dynamic_array<Plane> planes(kMemTempAlloc);
    ASSERT_TRUE(
        BuildCarveHull(planes, capsule, tileCenter, points, kCapsuleCarvePoints, kClearanceHeight, kClearanceRadius));
    ASSERT_EQ(planes.size(), 10u);
    const Vector3f axis = capsule.position - tileCenter;
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(planes[i].m_Normal.y, 0.0f);
        // Inside is negative, and the value is the same for each side because the octagon is drawn
        // around the circle: 0.5 of radius plus 0.5 of clearance gives -1.
        EXPECT_NEAR(planes[i].GetDistanceToPoint(axis), -(0.5f + kClearanceRadius), 1e-4f) << i;
    }
    // From the clearance height below the lowest point (the bottom pole) to the top pole.
    const float reach = 0.5f * 1.0823922f + (1.5f - 0.5f);
    EXPECT_EQ(planes[8].m_Normal, Vector3f(0, -1, 0));
    EXPECT_NEAR(planes[8].GetDistanceToPoint(axis - Vector3f(0, reach + kClearanceHeight, 0)), 0.0f, 1e-4f);
    EXPECT_EQ(planes[9].m_Normal, Vector3f(0, 1, 0));
    EXPECT_NEAR(planes[9].GetDistanceToPoint(axis + Vector3f(0, reach, 0)), 0.0f, 1e-4f);
}

// The two caps along up are there at each tilt, so 2 means caps alone and 4 adds the horizontal
// pair. At 5 degrees the rod's up has a y of about 0.997, at 30 degrees about 0.88, on either side
// of the limit near 0.985.
TEST(TileCarving, OnlyABoxLeaningMoreThanTenDegreesGetsHorizontalPlanes)
{
    const Vector3f tileCenter(5, 0, 5);
    // A rod along its x axis: its up direction follows the tilt (a cube's would stay world up).
    struct Case
    {
        float tilt;
        bool horizontal;
    };
    for (const Case& c : {Case{0.0f, false}, Case{5.0f, false}, Case{30.0f, true}, Case{60.0f, true}})
    {
        const CarveShape box = BoxShape(Vector3f(4, 0.5f, 5), Vector3f(2, 0.1f, 0.1f), c.tilt);
        float corners[24];
        const Vector3f local = box.position - tileCenter;
        orientedBoxCorners(local.GetPtr(), box.extents.GetPtr(), box.axes[0].GetPtr(), box.axes[1].GetPtr(),
                           box.axes[2].GetPtr(), corners);
        Vector3f points[8];
        for (int i = 0; i < 8; ++i)
            points[i] = Vector3f(corners + 3 * i);
        dynamic_array<Plane> planes(kMemTempAlloc);
        ASSERT_TRUE(BuildCarveHull(planes, box, tileCenter, points, 8, kClearanceHeight, kClearanceRadius));
        int sides = 0;
        for (const Plane& plane : planes)
            sides += plane.m_Normal.y == 0.0f ? 1 : 0;
        EXPECT_EQ(static_cast<int>(planes.size()) - sides, c.horizontal ? 4 : 2) << c.tilt;
        if (c.horizontal)
        {
            const Plane& below = planes[planes.size() - 2];
            const Plane& above = planes[planes.size() - 1];
            EXPECT_EQ(below.m_Normal, Vector3f(0, -1, 0));
            // The tile's centre is at y = 0, so the world bounds compare without a shift. Reading
            // the last two planes depends on the horizontal pair being appended last.
            EXPECT_FLOAT_EQ(below.m_Distance, box.bounds.m_Min.y - kClearanceHeight);
            EXPECT_EQ(above.m_Normal, Vector3f(0, 1, 0));
            EXPECT_FLOAT_EQ(above.m_Distance, -box.bounds.m_Max.y);
        }
    }
}

TEST(TileCarving, BorderEdgesMadeByACutArePortalsThatLinkToTheNeighbour)
{
    const dynamic_array<uint8_t> source = navtest::TileBytes(FullTile());
    // Across the east border in the lower half, where the neighbour tile lies.
    Carved carved;
    // Grown by the clearance the box covers x from 8 to 11 and z from 1 to 3, so the border at x =
    // 10 keeps the stretches 0 to 1 and 3 to 10.
    Carve(carved, source, {BoxShape(Vector3f(9.5f, 0, 2), Vector3f(1, 1, 0.5f))});
    ASSERT_EQ(carved.status, kCarveCarved);
    const CarveSourceTile tile = ViewSourceTile(carved.data);
    int eastPortals = 0;
    for (int i = 0; i < tile.header->polyCount; ++i)
    {
        const dtNavPoly& poly = tile.polys[i];
        for (int k = 0; k < poly.vertCount; ++k)
        {
            const float* a = tile.verts + 3 * poly.verts[k];
            const float* b = tile.verts + 3 * poly.verts[(k + 1) % poly.vertCount];
            const bool east = a[0] == 10.0f && b[0] == 10.0f;
            // Checks both ways: an edge on x = 10 must carry the code and no other edge may. The
            // exact comparison works because moving 10 to the tile-local 5 and back loses nothing.
            EXPECT_EQ(poly.neis[k] == (kNavEdgeOnTileBorder | 0), east) << i << " " << k;
            eastPortals += east ? 1 : 0;
        }
    }
    // The cut splits the east border in two: below and above the box.
    EXPECT_GE(eastPortals, 2);

    navtest::TestMesh mesh;
    // The mesh gets a copy of its own to release; carved keeps the original, which the tile view
    // still reads in the last loop.
    uint8_t* block = static_cast<uint8_t*>(navAlloc(carved.size));
    std::memcpy(block, carved.data, carved.size);
    ASSERT_EQ(insertTile(*mesh.mesh, block, carved.size, kTileFreeData, 0, nullptr), ResultSuccess);
    ASSERT_EQ(mesh.Insert(navtest::HalfNeighbourTile()), ResultSuccess);
    const dtNavRef neighbour = mesh.Poly(1, 0, 0);
    // The neighbour reaches the carved tile along z in [0, 1.5 - clearance] only, through the lower portal.
    int linked = 0;
    for (int i = 0; i < tile.header->polyCount; ++i)
        linked += navtest::HasLink(*mesh.mesh, mesh.Poly(0, 0, i), neighbour) ? 1 : 0;
    EXPECT_GE(linked, 1);
}

TEST(TileCarving, TheSameInputsGiveTheSameBytes)
{
    const dynamic_array<uint8_t> source = navtest::TileBytes(SlopedTile());
    const std::vector<CarveShape> shapes = {BoxShape(Vector3f(3, 1, 3), Vector3f(1, 1, 1), 20.0f),
                                            BoxShape(Vector3f(6, 1.5f, 7), Vector3f(0.7f, 1, 1.5f))};
    Carved first, second;
    Carve(first, source, shapes);
    Carve(second, source, shapes);
    ASSERT_EQ(first.status, kCarveCarved);
    // Asserted first so that memcmp stays within both blocks. Padding and unused slots are
    // compared as well, so the writer has to fill them the same way each time.
    ASSERT_EQ(first.size, second.size);
    EXPECT_EQ(std::memcmp(first.data, second.data, first.size), 0);
    EXPECT_EQ(dtValidateTileData(first.data, static_cast<size_t>(first.size)), ResultSuccess);
}

TEST(TileCarving, AnUprightCapsuleCutsARoundHoleOfItsRadiusPlusTheClearance)
{
    const dynamic_array<uint8_t> source = navtest::TileBytes(FullTile());
    CarveShape capsule;
    capsule.kind = CarveShape::kCapsule;
    capsule.position = Vector3f(5, 1, 5);
    capsule.extents = Vector3f(0.5f, 1, 0.5f);
    capsule.bounds = MinMaxAABB(Vector3f(4.5f, 0, 4.5f), Vector3f(5.5f, 2, 5.5f));
    Carved carved;
    Carve(carved, source, {capsule});
    ASSERT_EQ(carved.status, kCarveCarved);
    ASSERT_EQ(dtValidateTileData(carved.data, static_cast<size_t>(carved.size)), ResultSuccess);
    const CarveSourceTile tile = ViewSourceTile(carved.data);
    // The sides lie 1 from the axis, the corners 1.083: inside 0.95 nothing, beyond 1.1 ground everywhere.
    for (int a = 0; a < 16; ++a)
    {
        // Steps of 22.5 degrees hit the octagon's corners and the middles of its sides in turn,
        // the farthest and nearest points of the hole's rim.
        const float angle = a * 6.2831853f / 16.0f;
        for (const float distance : {0.95f, 1.1f})
        {
            const float p[3] = {5 + std::cos(angle) * distance, 0, 5 + std::sin(angle) * distance};
            bool covered = false;
            for (int i = 0; i < tile.header->polyCount; ++i)
            {
                float verts[18];
                for (int k = 0; k < tile.polys[i].vertCount; ++k)
                    dtCopy(verts + 3 * k, tile.verts + 3 * tile.polys[i].verts[k]);
                covered |= pointInConvexPoly2D(p, verts, tile.polys[i].vertCount);
            }
            EXPECT_EQ(covered, distance > 1.0f) << a << " " << distance;
        }
    }
}

TEST(TileCarving, ACutTooFineForTheBlocksSixteenBitIndicesLeavesNoTileRatherThanAWrongOne)
{
    const dynamic_array<uint8_t> source = navtest::TileBytes(FullTile());
    struct Case
    {
        int perSide;
        bool written;
    };
    // 20 x 20 small boxes leave about 5,700 polygons; 40 x 40 over 40,000, beyond the 0x7FFF that neighbour
    // codes below the portal bit can name; 60 x 60 need more vertices than 16-bit indices reach, and cutting
    // on with wrapped indices once multiplied the pieces without end.
    for (const Case& c : {Case{20, true}, Case{40, false}, Case{60, false}})
    {
        std::vector<CarveShape> shapes;
        const float step = navtest::kTileSize / static_cast<float>(c.perSide);
        for (int j = 0; j < c.perSide; ++j)
        {
            for (int i = 0; i < c.perSide; ++i)
            {
                shapes.push_back(BoxShape(
                    Vector3f((static_cast<float>(i) + 0.5f) * step, 0.0f, (static_cast<float>(j) + 0.5f) * step),
                    Vector3f(step * 0.2f, 1.0f, step * 0.2f)));
            }
        }
        Carved carved;
        // Called directly to pass a radius of 0. With 20 boxes per side the step is 0.5 and the
        // half width 0.1, which leaves gaps of 0.3 that the usual radius of 0.5 would close.
        carved.status = CarveTile(&carved.data, &carved.size, source.data(), static_cast<int>(shapes.size()),
                                  shapes.data(), kClearanceHeight, 0.0f, navtest::kTileSize);
        EXPECT_EQ(carved.status, kCarveCarved) << c.perSide;
        if (!c.written)
        {
            EXPECT_EQ(carved.data, nullptr) << c.perSide;
            EXPECT_EQ(carved.size, 0) << c.perSide;
            continue;
        }
        ASSERT_NE(carved.data, nullptr) << c.perSide;
        EXPECT_EQ(dtValidateTileData(carved.data, static_cast<size_t>(carved.size)), ResultSuccess) << c.perSide;
        // Ground is left on all four sides of each hole, so more than four pieces per box are
        // expected, over 1,600 for 20 x 20.
        EXPECT_GT(reinterpret_cast<const dtTileHeader*>(carved.data)->polyCount, 4 * c.perSide * c.perSide);
    }
}

TEST(TileCarving, ShapesOfNonFiniteOrHugeSizesNeverGiveABrokenBlock)
{
    const dynamic_array<uint8_t> source = navtest::TileBytes(SlopedTile());
    const float nan = std::nanf("");
    const float inf = INFINITY;
    struct Case
    {
        Vector3f position, extents;
    };
    const Case cases[] = {
        {Vector3f(5, 0, 5), Vector3f(nan, 1, 1)},           {Vector3f(nan, 0, 5), Vector3f(1, 1, 1)},
        {Vector3f(5, nan, 5), Vector3f(1, 1, 1)},           {Vector3f(5, 0, 5), Vector3f(inf, 1, 1)},
        {Vector3f(5, 0, 5), Vector3f(1e30f, 1e30f, 1e30f)}, {Vector3f(5, 0, 5), Vector3f(1e20f, 1, 1e20f)},
        {Vector3f(5, 0, 5), Vector3f(-1, 1, -1)},           {Vector3f(1e30f, 0, 5), Vector3f(1, 1, 1)},
    };
    for (const int kind : {CarveShape::kCapsule, CarveShape::kBox})
    {
        for (const Case& c : cases)
        {
            CarveShape shape = BoxShape(c.position, c.extents);
            shape.kind = kind;
            // Replaces the bounds from BoxShape with the plain sums, so the odd values reach
            // CarveTile through them too. With extents of -1 the minimum, 6, lies above the
            // maximum, 4.
            shape.bounds = MinMaxAABB(c.position - c.extents, c.position + c.extents);
            Carved carved;
            Carve(carved, source, {shape});
            // What such a shape cuts is left open, but a block that is written must pass
            // validation. kCarveFailed is ruled out because the source's header is in order.
            ASSERT_TRUE(carved.status == kCarveRestoreSource || carved.status == kCarveCarved) << kind;
            if (carved.data != nullptr)
            {
                EXPECT_EQ(dtValidateTileData(carved.data, static_cast<size_t>(carved.size)), ResultSuccess)
                    << kind << " " << c.position.x << " " << c.extents.x;
            }
        }
    }
}
