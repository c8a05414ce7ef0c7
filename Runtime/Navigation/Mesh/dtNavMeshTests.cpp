/*
 * Checks the navigation mesh through its public calls: tiles are built as byte blocks, inserted,
 * linked, queried and erased, and the results are compared with exact references, codes and
 * counts. The helpers at the top find a record inside a raw block by walking the header's counts,
 * so a test can change one field and hand the block to the mesh. Most tests start from the same
 * square tile, a ring of eight cells around a hole, and add a neighbour or an island tile where a
 * border or a second slot is needed. Every test builds its own mesh, so no state passes from one
 * to the next. The last test runs the path, ray, slide and height queries over odd blocks that the
 * mesh accepts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Navigation/Mesh/TestData/NavTestTiles.h"
#include "Runtime/Navigation/Mesh/dtNavMesh.h"
#include "Runtime/Navigation/Mesh/dtNavMeshQuery.h"

using namespace navtest;

namespace
{
// The view points into the array's own storage, so take it again after the array has been resized.
// The block has to hold a whole header: cases that cut it short do so as their last step.
dtTileHeader& HeaderOf(dynamic_array<uint8_t>& bytes)
{
    return *reinterpret_cast<dtTileHeader*>(bytes.data());
}

// Polygons start after the header and the vertices, at 12 bytes (three floats) per vertex. The
// offset uses the header's current vertCount, so changing that count first moves everything found
// here and in the helpers built on it.
dtNavPoly& PolyOf(dynamic_array<uint8_t>& bytes, int index)
{
    const dtTileHeader& header = HeaderOf(bytes);
    return reinterpret_cast<dtNavPoly*>(bytes.data() + sizeof(dtTileHeader) + size_t(header.vertCount) * 12)[index];
}

// The detail meshes begin where the polygon array ends, which is polyCount records after polygon
// 0.
dtDetailSubMesh& SubMeshOf(dynamic_array<uint8_t>& bytes, int index)
{
    const dtTileHeader& header = HeaderOf(bytes);
    return reinterpret_cast<dtDetailSubMesh*>(&PolyOf(bytes, 0) + header.polyCount)[index];
}

// The detail triangles follow the detail meshes and the detail vertices, the latter again 12 bytes
// each. The byte pointer is needed because that stretch is counted in bytes, not in records.
dtDetailTri& TriOf(dynamic_array<uint8_t>& bytes, int index)
{
    const dtTileHeader& header = HeaderOf(bytes);
    uint8_t* tris = reinterpret_cast<uint8_t*>(&SubMeshOf(bytes, 0) + header.detailSubMeshCount) +
                    size_t(header.detailVertCount) * 12;
    return reinterpret_cast<dtDetailTri*>(tris)[index];
}

// Unlike TestMesh::Insert, which takes a tile record, this hands over raw bytes, so a test can
// damage the block or cut it first.
dtResult InsertBytes(dtNavMesh& mesh, dynamic_array<uint8_t>& bytes, dtNavRef* ref = nullptr)
{
    return insertTile(mesh, bytes.data(), static_cast<int32_t>(bytes.size()), 0, 0, ref);
}

// Keeps every reference in the order reported, duplicates included, so a size check also catches a
// polygon reported twice. The batch count tells a query that never called back from one that
// called back with nothing.
class CountingQuery final : public dtQueryCallback
{
public:
    void processPolys(const dtMeshTile&, const dtNavPoly* const*, const dtNavRef* refs, int count) override
    {
        ++batches;
        for (int i = 0; i < count; ++i)
            seen.push_back(refs[i]);
    }
    std::vector<dtNavRef> seen;
    int batches = 0;
};

// Each case spoils one thing in an otherwise good block, so the code returned can be tied to that
// one check. 0x80000002 and 0x80000001 are failure with the version or magic bit, plain 0x80000000
// is a size that does not add up, and 0x80000008 is failure with the invalid parameter bit.
TEST(dtNavMeshTiles, BadBlocksFailWithTheirCodes)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*spoil)(dynamic_array<uint8_t>&);
        dtResult expected;
    };
    // The order of checks shows in the codes: a block one byte off fails with the size code, while
    // a block of 40 bytes or none at all gets the invalid parameter code. Neighbours are stored as
    // index plus one, so 9 names polygon 8, the first past the tile's 0 to 7.
    const Case cases[] = {
        {"version 15", [](dynamic_array<uint8_t>& b) { HeaderOf(b).version = 15; }, 0x80000002u},
        {"wrong magic", [](dynamic_array<uint8_t>& b) { HeaderOf(b).magic = 0x56414E44u; }, 0x80000001u},
        {"one byte too long", [](dynamic_array<uint8_t>& b) { b.push_back(0); }, 0x80000000u},
        {"one byte short", [](dynamic_array<uint8_t>& b) { b.resize_uninitialized(b.size() - 1); }, 0x80000000u},
        {"huge count", [](dynamic_array<uint8_t>& b) { HeaderOf(b).polyCount = 0x7FFFFFFF; }, 0x80000000u},
        {"negative count", [](dynamic_array<uint8_t>& b) { HeaderOf(b).detailVertCount = -1; }, 0x80000000u},
        {"cut header", [](dynamic_array<uint8_t>& b) { b.resize_uninitialized(40); }, 0x80000008u},
        {"empty", [](dynamic_array<uint8_t>& b) { b.clear(); }, 0x80000008u},
        {"vertex index out of range", [](dynamic_array<uint8_t>& b) { PolyOf(b, 2).verts[1] = 500; }, 0x80000008u},
        {"neighbour beyond the polygons", [](dynamic_array<uint8_t>& b) { PolyOf(b, 0).neis[1] = 9; }, 0x80000008u},
        {"border side 9", [](dynamic_array<uint8_t>& b) { PolyOf(b, 0).neis[0] = 0x8009; }, 0x80000008u},
        {"area 32", [](dynamic_array<uint8_t>& b) { PolyOf(b, 3).area = 32; }, 0x80000008u},
        {"seven vertices", [](dynamic_array<uint8_t>& b) { PolyOf(b, 3).vertCount = 7; }, 0x80000008u},
        {"vertex not finite",
         [](dynamic_array<uint8_t>& b)
         {
             float* verts = reinterpret_cast<float*>(b.data() + sizeof(dtTileHeader));
             // Float 4 is the y of the second vertex: 1 * 3 + 1.
             verts[4] = std::numeric_limits<float>::quiet_NaN();
         },
         0x80000008u},
        {"bounds not finite",
         [](dynamic_array<uint8_t>& b) { HeaderOf(b).bmax[1] = std::numeric_limits<float>::quiet_NaN(); }, 0x80000008u},
        {"quantisation not finite",
         [](dynamic_array<uint8_t>& b) { HeaderOf(b).quantFactor = std::numeric_limits<float>::infinity(); },
         0x80000008u},
        {"detail triangle past the polygon's vertices", [](dynamic_array<uint8_t>& b) { TriOf(b, 3).verts[2] = 4; },
         0x80000008u},
        {"detail triangles past the tile's",
         [](dynamic_array<uint8_t>& b) { SubMeshOf(b, 7).triBase = uint32_t(HeaderOf(b).detailTriCount - 1); },
         0x80000008u},
        {"fewer detail meshes than polygons",
         [](dynamic_array<uint8_t>& b)
         {
             // The added vertex makes up for the bytes of the removed detail mesh. The block size
             // therefore still adds up, and the case reaches the comparison of the two counts
             // instead of failing with 0x80000000.
             HeaderOf(b).detailSubMeshCount -= 1;
             HeaderOf(b).vertCount += 1;
         },
         0x80000008u},
        {"node skip beyond the tree",
         [](dynamic_array<uint8_t>& b)
         {
             // The bounds nodes are the last array in the block, so they are found by counting
             // back from its end.
             dtBoundsNode* nodes = reinterpret_cast<dtBoundsNode*>(
                 b.data() + b.size() - sizeof(dtBoundsNode) * size_t(HeaderOf(b).bvNodeCount));
             // A negative i marks an inner node and gives how far to skip; 1000 nodes is well past
             // the end of this small tree.
             nodes[1].i = -1000;
         },
         0x80000008u},
        {"leaf beyond the polygons",
         [](dynamic_array<uint8_t>& b)
         {
             dtBoundsNode* nodes = reinterpret_cast<dtBoundsNode*>(
                 b.data() + b.size() - sizeof(dtBoundsNode) * size_t(HeaderOf(b).bvNodeCount));
             // The last node is the writer's trailing one, so count - 2 is the last real leaf. Its
             // i is a polygon index, and 8 is one past the last polygon, 7.
             nodes[HeaderOf(b).bvNodeCount - 2].i = 8;
         },
         0x80000008u},
    };
    for (const Case& c : cases)
    {
        TestMesh mesh;
        dynamic_array<uint8_t> bytes = TileBytes(HoleTile());
        c.spoil(bytes);
        // Starting from a value other than 0 shows that a failed insert writes 0 to the reference
        // and does not just leave it alone.
        dtNavRef ref = 123;
        EXPECT_EQ(InsertBytes(*mesh.mesh, bytes, &ref), c.expected) << c.name;
        EXPECT_EQ(ref, 0u) << c.name;
        // A refused block must not leave a half-used tile behind.
        EXPECT_EQ(mesh.mesh->tileCount, 0) << c.name;
    }
}

TEST(dtNavMeshTiles, TheWrittenTileInsertsAndLinksItsPolygons)
{
    TestMesh mesh;
    dtNavRef ref = 0;
    ASSERT_EQ(mesh.Insert(HoleTile(), &ref), ResultSuccess);
    EXPECT_NE(ref, 0u);
    EXPECT_EQ(tileByRef(*mesh.mesh, ref), tileAt(*mesh.mesh, 0, 0, 0));
    EXPECT_EQ(tileRefAt(*mesh.mesh, 0, 0, 0), ref);
    // The west-middle cell reaches the two corners beside it and not the hole's far side.
    EXPECT_TRUE(HasLink(*mesh.mesh, mesh.HolePoly(0, 1), mesh.HolePoly(0, 0)));
    EXPECT_TRUE(HasLink(*mesh.mesh, mesh.HolePoly(0, 1), mesh.HolePoly(0, 2)));
    EXPECT_FALSE(HasLink(*mesh.mesh, mesh.HolePoly(0, 1), mesh.HolePoly(2, 1)));

    float verts[6 * 3];
    // Room for six edges with two neighbours each; edge e starts at index e * 2, which is why the
    // checks below read 0, 2, 4 and 6.
    dtNavRef neighbours[6 * 2];
    ASSERT_EQ(polyVertsAndNeighbours(*mesh.mesh, mesh.HolePoly(0, 1), verts, neighbours, 2), 4);
    // Edges: west (tile border, nothing loaded beyond), north, east (the hole), south.
    EXPECT_EQ(neighbours[0 * 2], 0u);
    EXPECT_EQ(neighbours[1 * 2], mesh.HolePoly(0, 2));
    EXPECT_EQ(neighbours[2 * 2], 0u);
    EXPECT_EQ(neighbours[3 * 2], mesh.HolePoly(0, 0));
    // The first vertex is (0, 3), the corner where the west edge starts; the cell covers x 0..3
    // and z 3..7.
    EXPECT_EQ(verts[0], 0.0f);
    EXPECT_EQ(verts[2], 3.0f);
}

// Surfaces are layers at the same tile coordinates: a position can be used once on each, and
// borders are joined only within one.
TEST(dtNavMeshTiles, ATileTwiceOnOneSurfaceFailsAndAnotherSurfaceNeverLinks)
{
    TestMesh mesh;
    ASSERT_EQ(mesh.Insert(HoleTile()), ResultSuccess);
    // The second insert fails with the bare failure code and the first tile stays as it was.
    EXPECT_EQ(mesh.Insert(HoleTile()), 0x80000000u);
    EXPECT_EQ(mesh.mesh->tileCount, 1);

    // Here the neighbour goes in before the square, the reverse of the border test below, so the
    // links have to be made from whichever tile arrives last.
    ASSERT_EQ(mesh.Insert(HalfNeighbourTile(), nullptr, 1), ResultSuccess);
    ASSERT_EQ(mesh.Insert(HoleTile(), nullptr, 1), ResultSuccess);
    const dtMeshTile* tiles[32];
    EXPECT_EQ(tilesAt(*mesh.mesh, 0, 0, tiles, 32), 2);
    // The arguments are tile x, tile z, polygon index and surface.
    const dtNavRef neighbourOnOne = mesh.Poly(1, 0, 0, 1);
    for (int p = 0; p < 8; ++p)
    {
        const dtNavRef onZero = mesh.Poly(0, 0, p, 0);
        for (const dtPolyLink* link = polyLinkHead(*mesh.mesh, onZero); link != nullptr;
             link = nextLink(*mesh.mesh, *link))
            EXPECT_EQ(dtRefTileIndex(link->ref), dtRefTileIndex(onZero)) << p;
    }
    // On its own surface the neighbour joins the square's east border.
    EXPECT_TRUE(HasLink(*mesh.mesh, mesh.Poly(0, 0, HoleCell(2, 0), 1), neighbourOnOne));
    EXPECT_TRUE(HasLink(*mesh.mesh, neighbourOnOne, mesh.Poly(0, 0, HoleCell(2, 1), 1)));
}

// A border link stores the covered part of its edge as bytes, 0 for one end and 255 for the other.
// The neighbour reaches up to z 5, so it covers cell (2, 0) fully and cell (2, 1) halfway.
TEST(dtNavMeshTiles, BorderLinksCoverTheSharedPartOfTheEdge)
{
    TestMesh mesh;
    ASSERT_EQ(mesh.Insert(HoleTile()), ResultSuccess);
    ASSERT_EQ(mesh.Insert(HalfNeighbourTile()), ResultSuccess);
    const dtNavRef neighbour = mesh.Poly(1, 0, 0);
    const dtPolyLink* half = nullptr;
    const dtPolyLink* whole = nullptr;
    // The whole list is walked because it also holds links to the cells inside the tile; only the
    // one to the neighbour is kept.
    for (const dtPolyLink* link = polyLinkHead(*mesh.mesh, mesh.HolePoly(2, 1)); link;
         link = nextLink(*mesh.mesh, *link))
        half = link->ref == neighbour ? link : half;
    for (const dtPolyLink* link = polyLinkHead(*mesh.mesh, mesh.HolePoly(2, 0)); link;
         link = nextLink(*mesh.mesh, *link))
        whole = link->ref == neighbour ? link : whole;
    ASSERT_NE(half, nullptr);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(half->side, 0);
    EXPECT_EQ(whole->side, 0);
    EXPECT_EQ(whole->bmin, 0);
    EXPECT_EQ(whole->bmax, 255);
    // z 3..5 of the edge 3..7: half of it, from whichever end the edge starts.
    const int covered = half->bmax - half->bmin;
    // Half of 255 is 127.5, which a byte cannot hold. Cut to 127, the range is 0..127 (127 wide)
    // from one end of the edge or 127..255 (128 wide) from the other.
    EXPECT_TRUE(covered == 127 || covered == 128) << covered;
    EXPECT_FALSE(HasLink(*mesh.mesh, mesh.HolePoly(2, 2), neighbour));
    // The neighbour's west edge reaches both cells it touches, on the opposite side.
    EXPECT_TRUE(HasLink(*mesh.mesh, neighbour, mesh.HolePoly(2, 0)));
    EXPECT_TRUE(HasLink(*mesh.mesh, neighbour, mesh.HolePoly(2, 1)));
}

TEST(dtNavMeshTiles, BordersBeyondTheClimbDoNotLink)
{
    TestMesh mesh;
    ASSERT_EQ(mesh.Insert(HoleTile()), ResultSuccess);
    // The neighbour lies 2 units higher, more than the climb the test mesh allows.
    ASSERT_EQ(mesh.Insert(HalfNeighbourTile(2.0f)), ResultSuccess);
    // The neighbour polygon has no other polygon to join inside its own tile, so without the
    // border link its list is empty.
    EXPECT_EQ(polyLinkHead(*mesh.mesh, mesh.Poly(1, 0, 0)), nullptr);
    EXPECT_FALSE(HasLink(*mesh.mesh, mesh.HolePoly(2, 0), mesh.Poly(1, 0, 0)));
}

TEST(dtNavMeshTiles, AnErasedTilesReferenceStaysDeadAfterItsSlotIsReused)
{
    TestMesh mesh;
    dtNavRef first = 0;
    ASSERT_EQ(mesh.Insert(HoleTile(), &first), ResultSuccess);
    ASSERT_EQ(mesh.Insert(HalfNeighbourTile()), ResultSuccess);
    // A tile's reference has polygon index 0 in its low 16 bits, so or-ing in 3 gives the
    // reference of polygon 3.
    const dtNavRef oldPoly = first | 3;
    ASSERT_TRUE(isValidRef(*mesh.mesh, oldPoly));
    const dtNavRef neighbour = mesh.Poly(1, 0, 0);

    // Neither starting value is a result the erase could give here, so the checks for null and 0
    // prove that both outputs were written.
    uint8_t* data = reinterpret_cast<uint8_t*>(1);
    int32_t size = -1;
    ASSERT_EQ(eraseTile(*mesh.mesh, first, &data, &size), ResultSuccess);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_FALSE(isValidRef(*mesh.mesh, oldPoly));
    EXPECT_EQ(tileByRef(*mesh.mesh, first), nullptr);
    // The neighbour lost its links into the erased tile.
    EXPECT_EQ(polyLinkHead(*mesh.mesh, neighbour), nullptr);
    // Erasing again through the dead reference must fail and must accept null outputs.
    EXPECT_EQ(eraseTile(*mesh.mesh, first, nullptr, nullptr), ResultFailure | ResultInvalidParam);

    dtNavRef second = 0;
    ASSERT_EQ(mesh.Insert(IslandTile(), &second), ResultSuccess);
    // The slot is the same and only the salt differs. That difference alone keeps the old
    // reference from naming the new tile.
    EXPECT_EQ(dtRefTileIndex(second), dtRefTileIndex(first));
    EXPECT_NE(dtRefSalt(second), dtRefSalt(first));
    EXPECT_FALSE(isValidRef(*mesh.mesh, first));
    EXPECT_EQ(tileByRef(*mesh.mesh, first), nullptr);
    const dtMeshTile* tile = nullptr;
    const dtNavPoly* poly = nullptr;
    EXPECT_EQ(tileAndPolyByRef(*mesh.mesh, first, &tile, &poly), ResultFailure | ResultInvalidParam);
    EXPECT_TRUE(isValidRef(*mesh.mesh, second));
}

// Salt 0 is skipped when the 16 bits wrap, because slot 0 with polygon 0 and salt 0 would give
// reference 0, which means none.
TEST(dtNavMeshTiles, TheSaltAfter65535Is1)
{
    TestMesh mesh;
    dynamic_array<uint8_t> bytes = TileBytes(IslandTile());
    dtNavRef ref = 0;
    // Only one tile is in the mesh at a time, so every round reuses one slot and takes its next
    // salt: round 0 gets 1 and round 65534 gets 65535. The insert after the loop then gets (65535
    // + 1) & 0xFFFF = 0, which becomes 1.
    for (int i = 0; i < 65535; ++i)
    {
        ASSERT_EQ(InsertBytes(*mesh.mesh, bytes, &ref), ResultSuccess);
        ASSERT_EQ(eraseTile(*mesh.mesh, ref, nullptr, nullptr), ResultSuccess);
    }
    EXPECT_EQ(dtRefSalt(ref), 65535u);
    ASSERT_EQ(InsertBytes(*mesh.mesh, bytes, &ref), ResultSuccess);
    EXPECT_EQ(dtRefSalt(ref), 1u);
    EXPECT_TRUE(isValidRef(*mesh.mesh, ref));
}

// References name a slot and a salt, not an address, so they must still resolve after the pool has
// grown.
TEST(dtNavMeshTiles, GrowingTheTilePoolKeepsReferences)
{
    TestMesh mesh;
    std::vector<dtNavRef> refs;
    for (int i = 0; i < 5; ++i)
    {
        NavMeshTileRecord tile = IslandTile();
        // The tiles sit at x 10, 13, 16, 19 and 22. The gaps keep any two from sharing a border,
        // so no links are involved.
        tile.x = 10 + 3 * i;
        // The square is moved along with the tile so that it lies inside the tile's own area.
        tile.polygons = {Square(tile.x * kTileSize + 1, 1, tile.x * kTileSize + 2, 2)};
        dtNavRef ref = 0;
        ASSERT_EQ(mesh.Insert(tile, &ref), ResultSuccess);
        refs.push_back(ref);
    }
    EXPECT_EQ(mesh.mesh->tiles.capacity, 8);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_TRUE(isValidRef(*mesh.mesh, refs[i])) << i;
        const dtMeshTile* tile = nullptr;
        const dtNavPoly* poly = nullptr;
        // A tile's reference is also that of its polygon 0, so it resolves to both outputs.
        ASSERT_EQ(tileAndPolyByRef(*mesh.mesh, refs[i], &tile, &poly), ResultSuccess);
        EXPECT_EQ(tile->header->x, 10 + 3 * i);
    }
}

TEST(dtNavMeshTiles, BoxQueriesFindPolygonsInTheBoxOnly)
{
    TestMesh mesh;
    ASSERT_EQ(mesh.Insert(HoleTile()), ResultSuccess);
    // Extents are half sizes: around (1.5, 5) the box covers x 1..2 and z 4.5..5.5, well inside
    // the west-middle cell.
    const float extents[3] = {0.5f, 1.0f, 0.5f};
    const float west[3] = {1.5f, 0.0f, 5.0f};
    CountingQuery query;
    EXPECT_EQ(queryPolysInBox(*mesh.mesh, west, extents, query), ResultSuccess);
    ASSERT_EQ(query.seen.size(), 1u);
    EXPECT_EQ(query.seen[0], mesh.HolePoly(0, 1));

    // No tile is loaded around x 55, so the callback must not run at all, not even with an empty
    // batch.
    const float beyond[3] = {55.0f, 0.0f, 5.0f};
    CountingQuery none;
    (void)queryPolysInBox(*mesh.mesh, beyond, extents, none);
    EXPECT_TRUE(none.seen.empty());
    EXPECT_EQ(none.batches, 0);
}

TEST(dtNavMeshTiles, TheNodeWalkStopsBeforeTheLastNode)
{
    // The writer's trailing node makes the walk whole; without it the last leaf is never visited.
    const float center[3] = {5.0f, 0.0f, 5.0f};
    // The box covers -1..11 in x and z, more than the whole tile, so all eight polygons should be
    // reported if the walk reaches every leaf.
    const float extents[3] = {6.0f, 1.0f, 6.0f};
    for (const bool trailing : {true, false})
    {
        TestMesh mesh;
        NavMeshTileRecord tile = HoleTile();
        tile.trailingNode = trailing;
        ASSERT_EQ(mesh.Insert(tile), ResultSuccess);
        CountingQuery query;
        (void)queryPolysInBox(*mesh.mesh, center, extents, query);
        // With the trailing node last, all 8 leaves come before the stopping point. Without it the
        // eighth leaf is itself last and is left out, giving 7.
        EXPECT_EQ(query.seen.size(), trailing ? 8u : 7u) << trailing;

        TestMesh single;
        NavMeshTileRecord island = IslandTile();
        island.trailingNode = trailing;
        ASSERT_EQ(single.Insert(island), ResultSuccess);
        const float onIsland[3] = {24.0f, 0.0f, 5.0f};
        CountingQuery one;
        (void)queryPolysInBox(*single.mesh, onIsland, extents, one);
        // A tile with a single polygon shows the extreme: its only leaf is the last node, so
        // without a trailing node nothing is found.
        EXPECT_EQ(one.seen.size(), trailing ? 1u : 0u) << trailing;
    }
}

TEST(dtNavMeshTiles, ATileWithoutNodesTestsEveryPolygon)
{
    TestMesh mesh;
    // The array is declared after the mesh and so is destroyed before it. The erase at the end
    // takes the tile out while its block still exists.
    dynamic_array<uint8_t> bytes = TileBytes(HoleTile());
    // The count is read before the header is set to 0, since the resize below needs it. The nodes
    // can be cut off because they are the last array in the block.
    const size_t nodes = size_t(HeaderOf(bytes).bvNodeCount);
    HeaderOf(bytes).bvNodeCount = 0;
    bytes.resize_uninitialized(bytes.size() - nodes * sizeof(dtBoundsNode));
    // Guards the test's own surgery: if the size did not add up, the insert would be refused for
    // that reason.
    ASSERT_EQ(dtTileDataSize(HeaderOf(bytes)), bytes.size());
    ASSERT_EQ(InsertBytes(*mesh.mesh, bytes), ResultSuccess);
    const float center[3] = {5.0f, 0.0f, 5.0f};
    const float extents[3] = {6.0f, 1.0f, 6.0f};
    CountingQuery query;
    (void)queryPolysInBox(*mesh.mesh, center, extents, query);
    EXPECT_EQ(query.seen.size(), 8u);
    (void)eraseTile(*mesh.mesh, tileRefAt(*mesh.mesh, 0, 0, 0), nullptr, nullptr);
}

TEST(dtNavMeshTiles, NearestPolygonIsFoundOnItsDetailSurface)
{
    TestMesh mesh;
    ASSERT_EQ(mesh.Insert(HoleTile(0.5f)), ResultSuccess);
    // The point is 0.7 above a floor at 0.5, within the vertical extent of 2. The answer keeps x
    // and z and takes its height from the surface.
    const float point[3] = {1.0f, 1.2f, 5.0f};
    const float extents[3] = {2.0f, 2.0f, 2.0f};
    float nearest[3];
    EXPECT_EQ(findNearestPoly(*mesh.mesh, point, extents, nearest), mesh.HolePoly(0, 1));
    EXPECT_FLOAT_EQ(nearest[0], 1.0f);
    EXPECT_FLOAT_EQ(nearest[1], 0.5f);
    EXPECT_FLOAT_EQ(nearest[2], 5.0f);
    // In the hole: the nearest border of the cells around it.
    const float inHole[3] = {3.5f, 0.5f, 5.0f};
    // From x 3.5 the west cell's border at x 3 is 0.5 away, while the borders at z 3 and z 7 are 2
    // away, so the west cell wins.
    EXPECT_EQ(findNearestPoly(*mesh.mesh, inHole, extents, nearest), mesh.HolePoly(0, 1));
    EXPECT_FLOAT_EQ(nearest[0], 3.0f);
}

TEST(dtNavMeshTiles, InvalidReferencesGiveNothing)
{
    TestMesh mesh;
    dtNavRef ref = 0;
    ASSERT_EQ(mesh.Insert(HoleTile(), &ref), ResultSuccess);
    const dtMeshTile* tile = nullptr;
    const dtNavPoly* poly = nullptr;
    // Reference 0 means none and gives the bare failure; a reference that names something unknown
    // also carries the invalid parameter bit.
    EXPECT_EQ(tileAndPolyByRef(*mesh.mesh, 0, &tile, &poly), ResultFailure);
    // Polygon 8 is one past the tile's last, although slot and salt are right.
    EXPECT_EQ(tileAndPolyByRef(*mesh.mesh, ref | 8, &tile, &poly), ResultFailure | ResultInvalidParam);
    EXPECT_EQ(tileAndPolyByRef(*mesh.mesh, dtTileBaseRef(40000, 1), &tile, &poly), ResultFailure | ResultInvalidParam);
    EXPECT_FALSE(isValidRef(*mesh.mesh, ref | 8));
    EXPECT_EQ(polyFlags(*mesh.mesh, ref | 8), 0u);
    EXPECT_EQ(polyFlags(*mesh.mesh, ref | 2), 1u);
    EXPECT_EQ(polyLinkHead(*mesh.mesh, ref | 8), nullptr);
    // There are no buffers to write to, so the reference has to be turned down before any output
    // is touched.
    EXPECT_EQ(polyVertsAndNeighbours(*mesh.mesh, ref | 8, nullptr, nullptr, 0), 0);
}
// Blocks the reader accepts although their polygons are odd: every query over them stays inside the block and
// ends. A polygon of fewer than three vertices is a dead end; inverted bounds and any quantisation only give
// box queries nothing or everything.
TEST(dtNavMeshTiles, OddButWellFormedTilesAreSafeForEveryQuery)
{
    struct Case
    {
        const char* name;
        void (*spoil)(dynamic_array<uint8_t>&);
    };
    const auto fewVertices = [](dynamic_array<uint8_t>& b, uint8_t count)
    {
        PolyOf(b, 0).vertCount = count;
        // The detail triangles name corners that no longer exist once the count drops. Leaving
        // them in would get the block refused, as in the bad-block test.
        SubMeshOf(b, 0).triCount = 0;
    };
    // A lambda that becomes a function pointer cannot capture, but it may use a static local, so
    // the shared helper is kept in one.
    static decltype(fewVertices) spoilVertices = fewVertices;
    // The quantisation values are odd but finite, 3.0e38 still being below the float maximum,
    // whereas infinity is refused. Neighbour 2 in polygon 1 names polygon 1 itself, because the
    // stored value is index plus one.
    const Case cases[] = {
        {"no vertices", [](dynamic_array<uint8_t>& b) { spoilVertices(b, 0); }},
        {"one vertex", [](dynamic_array<uint8_t>& b) { spoilVertices(b, 1); }},
        {"two vertices", [](dynamic_array<uint8_t>& b) { spoilVertices(b, 2); }},
        {"inverted bounds",
         [](dynamic_array<uint8_t>& b)
         {
             for (int k = 0; k < 3; ++k)
                 std::swap(HeaderOf(b).bmin[k], HeaderOf(b).bmax[k]);
         }},
        {"zero quantisation", [](dynamic_array<uint8_t>& b) { HeaderOf(b).quantFactor = 0.0f; }},
        {"negative quantisation", [](dynamic_array<uint8_t>& b) { HeaderOf(b).quantFactor = -3.0f; }},
        {"huge quantisation", [](dynamic_array<uint8_t>& b) { HeaderOf(b).quantFactor = 3.0e38f; }},
        {"a polygon beside itself", [](dynamic_array<uint8_t>& b) { PolyOf(b, 1).neis[0] = 2; }},
        {"every node a leaf of polygon 0",
         [](dynamic_array<uint8_t>& b)
         {
             dtBoundsNode* nodes = reinterpret_cast<dtBoundsNode*>(
                 b.data() + b.size() - sizeof(dtBoundsNode) * size_t(HeaderOf(b).bvNodeCount));
             // An i of 0 or more is a leaf, so the tree loses its skips and box queries may report
             // polygon 0 several times.
             for (int32_t n = 0; n < HeaderOf(b).bvNodeCount; ++n)
                 nodes[n].i = 0;
         }},
    };
    const dtQueryFilter filter = WalkAll();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestMesh mesh;
        dynamic_array<uint8_t> bytes = TileBytes(HoleTile());
        c.spoil(bytes);
        ASSERT_EQ(InsertBytes(*mesh.mesh, bytes), ResultSuccess);
        // With a neighbour loaded, the queries also cross a border into a normal tile.
        ASSERT_EQ(mesh.Insert(HalfNeighbourTile()), ResultSuccess);
        dtNavMeshQuery* query = createQuery(*mesh.mesh, 64);
        ASSERT_NE(query, nullptr);
        const float extents[3] = {20.0f, 20.0f, 20.0f};
        const float middle[3] = {5.0f, 0.0f, 5.0f};
        CountingQuery box;
        (void)queryPolysInBox(*mesh.mesh, middle, extents, box);
        for (const dtNavRef ref : box.seen)
            EXPECT_TRUE(isValidRef(*mesh.mesh, ref));
        for (int a = 0; a < 8; ++a)
        {
            for (int b = 0; b < 8; ++b)
            {
                const dtNavRef from = mesh.HolePoly(a % 3, a / 3 % 3), to = mesh.Poly(0, 0, b);
                // The points come from a and b alone, so they often lie outside their polygons: a
                // = 0, b = 7 starts at z 7.5 from a cell that ends at z 3. The queries have to
                // cope with that too.
                const float start[3] = {0.5f + float(a), 0.0f, 0.5f + float(b)};
                const float end[3] = {9.5f - float(b), 0.0f, 12.0f - float(a)};
                dtResult status = beginPathSearch(*query, from, to, start, end, filter);
                // The cap turns a search that never ends into a failed assertion instead of a test
                // that hangs.
                for (int step = 0; dtInProgress(status) && step < 1000; ++step)
                    status = stepPathSearch(*query, 4, nullptr);
                ASSERT_FALSE(dtInProgress(status));
                int count = 0;
                (void)finishPathSearch(*query, &count);
                dtNavRef path[32];
                (void)copyPath(*query, path, &count, 32);
                // Every array here holds 32 entries, so a larger count would mean a query wrote
                // past the end.
                ASSERT_LE(count, 32);
                for (int i = 0; i < count; ++i)
                    EXPECT_TRUE(isValidRef(*mesh.mesh, path[i]));
                float points[32 * 3];
                uint8_t flags[32];
                dtNavRef refs[32];
                int pointCount = 0;
                // A search that was refused leaves no path, and there is nothing to straighten.
                if (count > 0)
                    (void)buildStraightPath(*query, start, end, path, count, points, flags, refs, &pointCount, 32);
                ASSERT_LE(pointCount, 32);
                dtRaycastHit hit;
                (void)castRay(*query, from, start, end, filter, hit, path, &count, 32);
                // Both comparisons are false for NaN, so this also fails when the ray result is
                // not a number.
                EXPECT_TRUE(hit.t >= 0.0f && hit.t <= 1.0f) << hit.t;
                float slid[3];
                (void)slideAlongSurface(*query, from, start, end, filter, slid, path, &count, 32);
                EXPECT_TRUE(std::isfinite(slid[0]) && std::isfinite(slid[2]));
                (void)findLocalPolys(*query, from, start, filter, path, refs, &count, 32, 4.0f);
                // A wall segment is two points, six floats. It is asked for with and without the
                // array of references, as the latter may be null.
                float segments[32 * 6];
                (void)polyWallSegments(*query, to, filter, segments, refs, &count, 32);
                (void)polyWallSegments(*query, to, filter, segments, nullptr, &count, 32);
                float height = 0.0f;
                // A height is expected for each target, even for the polygon left without detail
                // triangles.
                EXPECT_FALSE(dtFailed(polyHeight(*query, to, end, &height)));
                float nearest[3];
                (void)nearestPointInPoly(*query, to, end, nearest);
                (void)findNearestPoly(*query, end, extents, filter, nullptr, nearest);
            }
        }
        destroyQuery(query);
    }
}
} // namespace
