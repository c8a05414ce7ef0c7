/*
 * Covers the layout that BuildPlaneBlocks writes and the answers of the block tests built on it.
 * Fixed planes check the padding and how many blocks are written, while seeded random planes,
 * boxes and spheres compare the block tests with one-plane-at-a-time tests. The remaining cases
 * pin down single planes, empty input and a sphere that exactly touches a plane.
 */
#include <gtest/gtest.h>

#include <random>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/PlaneBlocks.h"
#include "Runtime/Core/Math/Sphere.h"

namespace
{
Plane RandomPlane(std::mt19937& rng)
{
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    // The x axis is handed over as the fallback direction for a vector that cannot be normalized.
    const Vector3f normal = NormalizeSafe(Vector3f(value(rng), value(rng), value(rng)), Vector3f::xAxis);
    return Plane(normal, value(rng) * 4.0f);
}

// Plain counterpart of the block sphere test, with the same order of additions and the same strict
// comparison, so that results can be compared exactly even near a plane.
bool SphereReference(const Sphere& sphere, const Plane* planes, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const Plane& p = planes[i];
        const Vector3f& c = sphere.m_Center;
        if (-sphere.m_Radius > p.m_Distance + p.m_Normal.x * c.x + p.m_Normal.y * c.y + p.m_Normal.z * c.z)
            return false;
    }
    return true;
}

TEST(PlaneBlocks, BuildPadsWithTheLastPlane)
{
    Plane planes[6];
    // Every component of every plane gets a distinct value, so a swapped lane or component shows
    // up.
    for (int i = 0; i < 6; ++i)
        planes[i] = Plane(Vector3f(float(i), float(10 + i), float(20 + i)), float(30 + i));
    PlaneBlock blocks[2];
    ASSERT_EQ(BuildPlaneBlocks(planes, 6, blocks), 8);
    for (int lane = 0; lane < 4; ++lane)
    {
        EXPECT_EQ(blocks[0].normalX[lane], float(lane));
        EXPECT_EQ(blocks[0].distance[lane], float(30 + lane));
    }
    // Planes 4 and 5 fill the first two lanes, then plane 5 repeats. The other components are
    // fixed offsets from x, so the same table serves them all.
    const float expectedX[4] = {4.0f, 5.0f, 5.0f, 5.0f};
    for (int lane = 0; lane < 4; ++lane)
    {
        EXPECT_EQ(blocks[1].normalX[lane], expectedX[lane]);
        EXPECT_EQ(blocks[1].normalY[lane], expectedX[lane] + 10.0f);
        EXPECT_EQ(blocks[1].normalZ[lane], expectedX[lane] + 20.0f);
        EXPECT_EQ(blocks[1].distance[lane], expectedX[lane] + 30.0f);
    }
}

TEST(PlaneBlocks, BuildWritesNothingForNoPlanes)
{
    PlaneBlock block;
    block.normalX[0] = 42.0f;
    // A null plane pointer is fine here because the count check returns before any plane is read.
    EXPECT_EQ(BuildPlaneBlocks(nullptr, 0, &block), 0);
    EXPECT_EQ(BuildPlaneBlocks(nullptr, -3, &block), 0);
    EXPECT_EQ(block.normalX[0], 42.0f);
}

TEST(PlaneBlocks, BuildWritesOnlyTheBlocksItCounts)
{
    const Plane planes[5] = {};
    PlaneBlock blocks[3];
    // Five planes need two blocks, so this value in the third block must survive.
    blocks[2].distance[3] = 7.0f;
    EXPECT_EQ(BuildPlaneBlocks(planes, 5, blocks), 8);
    EXPECT_EQ(blocks[2].distance[3], 7.0f);
}

// Padding lanes repeat a real plane, so for any plane count the block tests agree with the
// plain tests on the same planes; in particular a padding lane never culls a visible box.
TEST(PlaneBlocks, BlockTestsMatchPlainTestsForEveryCount)
{
    // A fixed seed makes a failing trial repeatable.
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> value(-6.0f, 6.0f);
    std::uniform_real_distribution<float> size(0.0f, 2.0f);
    // Counts 1 to 9 need one to three blocks and go through every padding amount from 0 to 3
    // lanes.
    for (int count = 1; count <= 9; ++count)
    {
        for (int trial = 0; trial < 300; ++trial)
        {
            Plane planes[9];
            for (int i = 0; i < count; ++i)
                planes[i] = RandomPlane(rng);
            PlaneBlock blocks[3];
            const int padded = BuildPlaneBlocks(planes, count, blocks);
            ASSERT_EQ(padded % 4, 0);
            ASSERT_GE(padded, count);

            const AABB box(Vector3f(value(rng), value(rng), value(rng)), Vector3f(size(rng), size(rng), size(rng)));
            ASSERT_EQ(IntersectAABBPlaneBlocks(box, blocks, padded), IntersectAABBPlanes(box, planes, count));
            const Sphere sphere(box.m_Center, size(rng));
            ASSERT_EQ(IntersectSpherePlaneBlocks(sphere, blocks, padded), SphereReference(sphere, planes, count));
        }
    }
}

TEST(PlaneBlocks, SingleAcceptingPlaneNeverCulls)
{
    // One plane padded to four: if the padding were zero planes (distance 0), boxes behind
    // the origin would be culled.
    const Plane plane(Vector3f(1.0f, 0.0f, 0.0f), 100.0f);
    PlaneBlock block;
    ASSERT_EQ(BuildPlaneBlocks(&plane, 1, &block), 4);
    const AABB box(Vector3f(-50.0f, -50.0f, -50.0f), Vector3f(1.0f, 1.0f, 1.0f));
    // The furthest corner is at 100 - 50 + 1 = 51, well in front of the plane in all four lanes.
    EXPECT_TRUE(IntersectAABBPlaneBlocks(box, &block, 4));
    EXPECT_TRUE(IntersectSpherePlaneBlocks(Sphere(box.m_Center, 0.5f), &block, 4));
}

TEST(PlaneBlocks, NoBlocksAcceptEverything)
{
    const AABB box(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    // A padded count of 0 means the loop never runs, so the null block pointer is not read.
    EXPECT_TRUE(IntersectAABBPlaneBlocks(box, nullptr, 0));
    EXPECT_TRUE(IntersectSpherePlaneBlocks(Sphere(Vector3f::zero, 1.0f), nullptr, 0));
}

TEST(PlaneBlocks, SphereTouchingFromBehindIsKept)
{
    const Plane plane(Vector3f(0.0f, 1.0f, 0.0f), 0.0f);
    PlaneBlock block;
    BuildPlaneBlocks(&plane, 1, &block);
    // The centre lies at distance -2. With radius 2 the test -2 > -2 is false and the sphere
    // stays; with radius 1.5, -1.5 > -2 is true and it is culled.
    EXPECT_TRUE(IntersectSpherePlaneBlocks(Sphere(Vector3f(0.0f, -2.0f, 0.0f), 2.0f), &block, 4));
    EXPECT_FALSE(IntersectSpherePlaneBlocks(Sphere(Vector3f(0.0f, -2.0f, 0.0f), 1.5f), &block, 4));
}
} // namespace
