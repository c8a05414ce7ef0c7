/*
 * Checks raycasts, sweeps and overlaps against small scenes whose answers can be worked out by
 * hand. Each test builds its own KitWorld, adds shapes at round coordinates, runs queries through
 * the scene and compares the hits with the expected distances, points and normals. A collector and
 * a recording filter expose the batches and filter calls behind a multi-hit raycast, and a helper
 * cooks a small mesh for the triangle tests. Box sizes are half extents, so a box of size 1
 * centred at z = 5 has its near face at z = 4.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Shims/PhysicsKit/Cooking.h"
#include "Shims/PhysicsKit/GeometryQuery.h"
#include "Shims/PhysicsKit/Meshes.h"
#include "Shims/PhysicsKit/TestData/KitTestSupport.h"

namespace
{
using namespace physkit;
using physkit::testing::ByteStream;
using physkit::testing::KitWorld;

// Compares each axis on its own, so a failure shows which component is off.
void QueryTestsExpectVec(const Vec3& actual, const Vec3& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// One ray and the hit it must produce; the name labels any failure of that case.
struct QueryTestsRayCase
{
    const char* name;
    Vec3 origin, direction;
    float distance;
    Vec3 point, normal;
};

TEST(PhysicsKitQueries, RaycastAgainstBoxAndSphereIsExact)
{
    KitWorld world;
    world.AddStatic(BoxGeometry(Vec3(1, 1, 1)), Transform(Vec3(0, 0, 5)));
    world.AddStatic(SphereGeometry(1.0f), Transform(Vec3(0, 3, 10)));
    // Half the chord of a unit sphere at 0.5 from its centre: sqrt(1 - 0.25), about 0.866. The
    // off-centre ray therefore enters at z = 10 - 0.866, and its normal is that point minus the
    // centre.
    const float rise = std::sqrt(0.75f);
    const QueryTestsRayCase cases[] = {
        {"box face", Vec3(0, 0, 0), Vec3(0, 0, 1), 4, Vec3(0, 0, 4), Vec3(0, 0, -1)},
        {"box side", Vec3(-5, 0.5f, 5.25f), Vec3(1, 0, 0), 4, Vec3(-1, 0.5f, 5.25f), Vec3(-1, 0, 0)},
        {"sphere centre", Vec3(0, 3, 0), Vec3(0, 0, 1), 9, Vec3(0, 3, 9), Vec3(0, 0, -1)},
        {"sphere off centre", Vec3(0.5f, 3, 0), Vec3(0, 0, 1), 10 - rise, Vec3(0.5f, 3, 10 - rise),
         Vec3(0.5f, 0, -rise)},
        {"inside the box", Vec3(0, 0, 5), Vec3(0, 1, 0), 0, Vec3(0, 0, 5), Vec3(0, -1, 0)},
    };
    // The last case starts inside the box: it must report distance 0 at the ray's origin, with a
    // normal pointing against the ray, and not the far wall.
    for (const QueryTestsRayCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        RaycastBuffer hit;
        ASSERT_TRUE(world.scene->Raycast(test.origin, test.direction, 100, hit));
        ASSERT_TRUE(hit.hasBlock);
        EXPECT_NEAR(hit.block.distance, test.distance, 1e-5f);
        QueryTestsExpectVec(hit.block.position, test.point, 1e-5f);
        QueryTestsExpectVec(hit.block.normal, test.normal, 1e-5f);
        EXPECT_EQ(hit.block.faceIndex, 0xFFFFFFFFu);
    }
    RaycastBuffer miss;
    EXPECT_FALSE(world.scene->Raycast(Vec3(0, 0, 0), Vec3(0, 0, -1), 100, miss));
    EXPECT_FALSE(world.scene->Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 3.9f, miss)) << "beyond the distance";
    // The largest float serves as "no limit" and must still find the box.
    EXPECT_TRUE(world.scene->Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), std::numeric_limits<float>::max(), miss));
}

// Collects every touch the query hands over, batch by batch.
class QueryTestsCollector final : public HitCallback<RaycastHit>
{
public:
    // Two slots only, so three hits need more than one batch. The base class is built before
    // m_Buffer, which is fine because it just stores the address.
    QueryTestsCollector() : HitCallback<RaycastHit>(m_Buffer, 2) {}
    // Copies the batch, since the buffer is used again for the next one, and returns true to keep
    // the query going.
    bool ProcessTouches(const RaycastHit* buffer, uint32_t count) override
    {
        batches.push_back(count);
        hits.insert(hits.end(), buffer, buffer + count);
        return true;
    }
    std::vector<RaycastHit> hits;
    std::vector<uint32_t> batches;

private:
    RaycastHit m_Buffer[2];
};

// Records what the scene asks of the filter; refuses one shape and keeps the rest as touches.
class QueryTestsFilter final : public QueryFilterCallback
{
public:
    // Also checks that the caller's filter data arrives unchanged. While refused is null it
    // matches no shape, so every candidate becomes a touch.
    QueryHitType PreFilter(const FilterData& data, const Shape* shape, const RigidActor*, HitFlags&) override
    {
        candidates.push_back(shape);
        EXPECT_EQ(data, FilterData(7, 0, 0, 0));
        return shape == refused ? QueryHitType::kNone : QueryHitType::kTouch;
    }
    QueryHitType PostFilter(const FilterData&, const QueryHit& hit) override
    {
        // The cast holds because this filter is used only with raycasts, whose hits are RaycastHit
        // objects.
        distances.push_back(static_cast<const RaycastHit&>(hit).distance);
        return QueryHitType::kTouch;
    }
    const Shape* refused = nullptr;
    std::vector<const Shape*> candidates;
    std::vector<float> distances;
};

// The boxes sit at z = 5, 6 and 7 and overlap, so their near faces are at 4, 5 and 6 and the ray
// enters each box before leaving the one before it.
TEST(PhysicsKitQueries, RaycastAllThroughOverlappingBoxesSeesEachOnceThroughTheFilters)
{
    KitWorld world;
    Shape* shapes[3];
    for (int index = 0; index < 3; ++index)
        shapes[index] =
            world.FirstShape(world.AddStatic(BoxGeometry(Vec3(1, 1, 1)), Transform(Vec3(0, 0, 5.0f + index))));
    world.AddStatic(BoxGeometry(Vec3(1, 1, 1)), Transform(Vec3(10, 0, 5))); // off the ray
    const QueryFilterData filterData(FilterData(7, 0, 0, 0),
                                     kQueryStatic | kQueryDynamic | kQueryPrefilter | kQueryPostfilter);

    QueryTestsFilter filter;
    QueryTestsCollector all;
    ASSERT_TRUE(world.scene->Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 100, all, kHitDefault, filterData, &filter));
    ASSERT_EQ(all.hits.size(), 3u);
    // Three hits through a buffer of two: a full batch of 2, then the remaining 1.
    EXPECT_EQ(all.batches, (std::vector<uint32_t>{2, 1}));
    EXPECT_EQ(all.nbTouches, 1u) << "the last batch stays in the buffer";
    std::vector<float> distances;
    for (const RaycastHit& hit : all.hits)
        distances.push_back(hit.distance);
    // Sorted first because touches may arrive in any order.
    std::sort(distances.begin(), distances.end());
    EXPECT_NEAR(distances[0], 4, 1e-5f);
    EXPECT_NEAR(distances[1], 5, 1e-5f);
    EXPECT_NEAR(distances[2], 6, 1e-5f);
    EXPECT_EQ(filter.candidates.size(), 3u) << "every shape on the ray, and only those";
    EXPECT_EQ(filter.distances.size(), 3u);

    QueryTestsFilter refusing;
    refusing.refused = shapes[1];
    QueryTestsCollector some;
    ASSERT_TRUE(world.scene->Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 100, some, kHitDefault, filterData, &refusing));
    EXPECT_EQ(refusing.candidates.size(), 3u);
    // The pre-filter still sees all three shapes, but the refused one gets no exact test and so
    // never reaches the post-filter.
    EXPECT_EQ(refusing.distances.size(), 2u) << "a refused candidate is never tested";
    ASSERT_EQ(some.hits.size(), 2u);
    for (const RaycastHit& hit : some.hits)
        EXPECT_NE(hit.shape, shapes[1]);
}

TEST(PhysicsKitQueries, NearestBlockEndsTheRayAndAnyHitStopsAtTheFirst)
{
    KitWorld world;
    // Centres at z = 3, 6 and 9 with half extent 0.5 put the near faces at 2.5, 5.5 and 8.5.
    for (int index = 0; index < 3; ++index)
        world.AddStatic(BoxGeometry(Vec3(0.5f, 0.5f, 0.5f)), Transform(Vec3(0, 0, 3.0f + 3 * index)));
    RaycastBuffer nearest;
    ASSERT_TRUE(world.scene->Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 100, nearest));
    EXPECT_NEAR(nearest.block.distance, 2.5f, 1e-5f);
    RaycastBuffer any;
    ASSERT_TRUE(world.scene->Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 100, any, kHitDefault,
                                     QueryFilterData(kQueryStatic | kQueryAnyHit)));
    // Any of the three boxes may be the one reported, so the distance is not checked.
    EXPECT_TRUE(any.hasBlock);
    RaycastBuffer dynamicOnly;
    // All the boxes are static, so a query limited to dynamic actors finds nothing.
    EXPECT_FALSE(world.scene->Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 100, dynamicOnly, kHitDefault,
                                      QueryFilterData(kQueryDynamic)));
}

TriangleMesh* QueryTestsCookQuad(Physics& physics, Cooking& cooking, bool flip)
{
    // A degenerate first triangle, then the quad x, z in [-1, 1] at y = 0 facing up.
    const Vec3 points[] = {Vec3(-1, 0, -1), Vec3(1, 0, -1), Vec3(1, 0, 1), Vec3(-1, 0, 1)};
    // The first triangle names vertex 0 twice and has no area. In the second, the edges (2, 0, 2)
    // and (2, 0, 0) have the cross product (0, 4, 0), so the order 0, 2, 1 faces up.
    const uint32_t triangles[] = {0, 0, 1, 0, 2, 1, 0, 3, 2};
    TriangleMeshDesc desc;
    desc.points = {4, sizeof(Vec3), points};
    desc.triangles = {3, 3 * sizeof(uint32_t), triangles};
    desc.flags = flip ? kMeshFlipNormals : 0;
    // One stream serves both ways: the cooking writes into it and CreateTriangleMesh reads it
    // back.
    ByteStream stream;
    EXPECT_TRUE(cooking.CookTriangleMesh(desc, stream));
    return physics.CreateTriangleMesh(stream);
}

TEST(PhysicsKitQueries, TriangleMeshHitsNameTheirTriangleAndFaceUp)
{
    KitWorld world;
    Cooking* cooking = CreateCooking(kVersion, *world.foundation, CookingParams(world.physics->GetTolerancesScale()));
    TriangleMesh* mesh = QueryTestsCookQuad(*world.physics, *cooking, false);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetNbTriangles(), 2u);
    // Source triangle 0 was dropped, so cooked triangles 0 and 1 map back to 1 and 2.
    EXPECT_EQ(mesh->GetTrianglesRemap()[0], 1u);
    EXPECT_EQ(mesh->GetTrianglesRemap()[1], 2u);
    world.AddStatic(TriangleMeshGeometry(mesh, MeshScale(Vec3(2, 1, 2), Quat())), Transform(Vec3(0, 1, 0)));
    // The shape holds its own reference by now, so the mesh pointer stays usable below.
    mesh->Release();

    RaycastBuffer hit;
    // The scale stretches the quad to -2..2 in x and z and the pose lifts it to y = 1. The ray
    // from y = 5 thus travels 4 and lands at a point that only the scaled quad covers, in the half
    // where x is greater than z.
    ASSERT_TRUE(world.scene->Raycast(Vec3(1.5f, 5, -1.5f), Vec3(0, -1, 0), 100, hit));
    EXPECT_NEAR(hit.block.distance, 4, 1e-5f);
    QueryTestsExpectVec(hit.block.normal, Vec3(0, 1, 0), 1e-5f);
    // An assertion, because the next line uses the index to read the remap array.
    ASSERT_LT(hit.block.faceIndex, 2u);
    EXPECT_EQ(mesh->GetTrianglesRemap()[hit.block.faceIndex], 1u) << "the quad's first half";
    RaycastBuffer other;
    ASSERT_TRUE(world.scene->Raycast(Vec3(-1.5f, 5, 1.5f), Vec3(0, -1, 0), 100, other));
    EXPECT_EQ(mesh->GetTrianglesRemap()[other.block.faceIndex], 2u);

    RaycastBuffer fromBelow;
    EXPECT_FALSE(world.scene->Raycast(Vec3(0.5f, -5, 0.2f), Vec3(0, 1, 0), 100, fromBelow)) << "back faces";
    ASSERT_TRUE(
        world.scene->Raycast(Vec3(0.5f, -5, 0.2f), Vec3(0, 1, 0), 100, fromBelow, kHitDefault | kHitMeshBothSides));
    // A hit from behind reports the normal turned towards the ray, not the triangle's own upward
    // one.
    QueryTestsExpectVec(fromBelow.block.normal, Vec3(0, -1, 0), 1e-5f);
    cooking->Release();
}

TEST(PhysicsKitQueries, SphereAndCapsuleSweepsFindTheWall)
{
    KitWorld world;
    world.AddStatic(BoxGeometry(Vec3(0.5f, 5, 5)), Transform(Vec3(5, 0, 0))); // face at x = 4.5
    SweepBuffer sphere;
    ASSERT_TRUE(world.scene->Sweep(SphereGeometry(0.5f), Transform(), Vec3(1, 0, 0), 100, sphere));
    // The sphere's leading point starts at x = 0.5, so it meets the face at 4.5 after 4.
    EXPECT_NEAR(sphere.block.distance, 4.0f, 1e-4f);
    QueryTestsExpectVec(sphere.block.normal, Vec3(-1, 0, 0), 1e-4f);
    QueryTestsExpectVec(sphere.block.position, Vec3(4.5f, 0, 0), 1e-3f);

    SweepBuffer capsule;
    ASSERT_TRUE(world.scene->Sweep(CapsuleGeometry(0.5f, 1.0f), Transform(), Vec3(1, 0, 0), 100, capsule));
    // The capsule reaches half height 1 plus radius 0.5 ahead of its centre: 4.5 - 1.5 = 3.
    EXPECT_NEAR(capsule.block.distance, 3.0f, 1e-4f) << "the capsule lies along x: its cap leads";

    SweepBuffer tooShort;
    EXPECT_FALSE(world.scene->Sweep(SphereGeometry(0.5f), Transform(), Vec3(1, 0, 0), 3.9f, tooShort));
    SweepBuffer overlapping;
    // Centred at 4.3, the sphere reaches x = 4.8 and starts 0.3 inside the wall. A plain sweep
    // reports exactly 0; with kHitMtd the same start gives -0.3 and the direction that pushes the
    // sphere out.
    ASSERT_TRUE(world.scene->Sweep(SphereGeometry(0.5f), Transform(Vec3(4.3f, 0, 0)), Vec3(1, 0, 0), 10, overlapping));
    EXPECT_EQ(overlapping.block.distance, 0.0f);
    SweepBuffer depth;
    ASSERT_TRUE(world.scene->Sweep(SphereGeometry(0.5f), Transform(Vec3(4.3f, 0, 0)), Vec3(1, 0, 0), 10, depth,
                                   kHitDefault | kHitMtd));
    EXPECT_NEAR(depth.block.distance, -0.3f, 1e-3f);
    QueryTestsExpectVec(depth.block.normal, Vec3(-1, 0, 0), 1e-3f);
}

// Fixes the capsule's axis as its local x. Lying down it reaches x = 1.25 and meets the small box,
// which spans 0.8 to 1.0; upright it reaches only its radius, 0.25, and passes by.
TEST(PhysicsKitQueries, CapsuleAlongXHitsWhereAnUprightOneMisses)
{
    KitWorld world;
    world.AddStatic(BoxGeometry(Vec3(0.1f, 0.1f, 0.1f)), Transform(Vec3(0.9f, 0, 3)));
    const CapsuleGeometry capsule(0.25f, 1.0f);
    SweepBuffer lying;
    EXPECT_TRUE(world.scene->Sweep(capsule, Transform(), Vec3(0, 0, 1), 10, lying));
    const Quat upright(0, 0, std::sqrt(0.5f), std::sqrt(0.5f)); // x turned onto y
    SweepBuffer standing;
    EXPECT_FALSE(world.scene->Sweep(capsule, Transform(Vec3(), upright), Vec3(0, 0, 1), 10, standing));
    // A miss is an ordinary answer and must not be reported as an error.
    EXPECT_TRUE(world.errors.Take().empty());
}

// The query box spans x from -0.75 to 0.75. The left box ends at -0.5 and the sphere starts at
// 0.5, so both overlap it by 0.25, while the third box starts at y = 4, out of reach.
TEST(PhysicsKitQueries, OverlapFindsTheShapesItTouches)
{
    KitWorld world;
    Shape* left = world.FirstShape(world.AddStatic(BoxGeometry(Vec3(1, 1, 1)), Transform(Vec3(-1.5f, 0, 0))));
    Shape* right = world.FirstShape(world.AddDynamic(SphereGeometry(1.0f), Transform(Vec3(1.5f, 0, 0))));
    world.AddStatic(BoxGeometry(Vec3(1, 1, 1)), Transform(Vec3(0, 5, 0)));
    HitBuffer<OverlapHit, 8> hits;
    ASSERT_TRUE(world.scene->Overlap(BoxGeometry(Vec3(0.75f, 0.5f, 0.5f)), Transform(), hits));
    ASSERT_EQ(hits.nbTouches, 2u);
    // Looked up by value because the order of the touches is not fixed.
    std::vector<Shape*> found{hits.touches[0].shape, hits.touches[1].shape};
    EXPECT_NE(std::find(found.begin(), found.end(), left), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), right), found.end());
    HitBuffer<OverlapHit, 8> none;
    // This sphere covers y from 2.3 to 2.7, in the gap between the lower shapes, which end at 1,
    // and the upper box.
    EXPECT_FALSE(world.scene->Overlap(SphereGeometry(0.2f), Transform(Vec3(0, 2.5f, 0)), none));
}

TEST(PhysicsKitQueries, HeightFieldAnswersRaysAtItsSamples)
{
    KitWorld world;
    // 3 × 3 samples rising along the rows: height = row × 100 (× 0.01 = 1 m per row).
    HeightFieldSample samples[9];
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            samples[row * 3 + column] = {int16_t(row * 100), 0x80, 0};
    HeightFieldDesc desc;
    desc.nbRows = 3;
    desc.nbColumns = 3;
    desc.samples = samples;
    HeightField* field = world.physics->CreateHeightField(desc);
    ASSERT_NE(field, nullptr);
    // Heights are scaled by 0.01 and both grid steps are 2, so with the pose at x = 10 the rows
    // stand at x = 10, 12 and 14.
    world.AddStatic(HeightFieldGeometry(field, 0, 0.01f, 2.0f, 2.0f), Transform(Vec3(10, 0, 0)));
    field->Release();
    RaycastBuffer hit;
    // Row 1 stands at x = 12 with height 1.
    ASSERT_TRUE(world.scene->Raycast(Vec3(12, 10, 1), Vec3(0, -1, 0), 100, hit));
    EXPECT_NEAR(hit.block.distance, 9, 1e-4f);
    // The field climbs 1 for every 2 along x, a slope of 0.5, so its normal is (-0.5, 1, 0)
    // divided by sqrt(1.25).
    const float n = 1 / std::sqrt(1 + 0.25f);
    QueryTestsExpectVec(hit.block.normal, Vec3(-0.5f * n, n, 0), 1e-4f);
    // Two by two cells with two triangles each give 8 faces.
    EXPECT_LT(hit.block.faceIndex, 8u);
    // Bounds of a box turned a quarter about y: its x and z extents swap.
    const Bounds3 bounds = GeometryQuery::GetWorldBounds(
        BoxGeometry(Vec3(1, 2, 3)), Transform(Vec3(1, 0, 0), Quat(0, std::sqrt(0.5f), 0, std::sqrt(0.5f))), 1.0f);
    // Half extents (1, 2, 3) become (3, 2, 1); around a centre at x = 1 that gives x from -2 to 4.
    QueryTestsExpectVec(bounds.maximum, Vec3(4, 2, 1), 1e-5f);
    QueryTestsExpectVec(bounds.minimum, Vec3(-2, -2, -1), 1e-5f);
}
} // namespace
