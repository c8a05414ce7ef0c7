/*
 * Checks the strip builder by expanding its strip back into triangles and comparing them, facing
 * included, with those of the input list. Stripped runs Init and Compute, while DrawnTriangles and
 * SortedTriangles bring both sides to one sorted form, so the order of the triangles does not
 * matter. Small lists are also compared index by index.
 */
#include "Runtime/Graphics/TriangleStripBuilder.h"

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Graphics/TriStripper.h"
#include "Runtime/Graphics/TriangleTestSupport.h"

namespace
{
std::vector<uint32_t> JoinedStrip(const StripResult& result)
{
    EXPECT_EQ(1u, result.stripCount);
    // A copy, because the arrays belong to the builder and Stripped destroys its builder on
    // return.
    return std::vector<uint32_t>(result.stripIndices, result.stripIndices + result.stripLengths[0]);
}

// The triangles the strip draws, expanded by the strip conversion (degenerate positions draw none).
std::vector<Triangle> DrawnTriangles(const std::vector<uint32_t>& strip)
{
    // The conversion reads 16-bit indices, so a test mesh must keep its indices below 65536; the
    // largest grid here has 17 × 17 = 289 vertices.
    const std::vector<uint16_t> strip16(strip.begin(), strip.end());
    dynamic_array<uint32_t> list(kMemTest);
    AppendDestripified(strip16.data(), static_cast<int>(strip16.size()), list);
    return SortedTriangles(list.data(), list.size());
}

// A grid of cells × cells quads, two triangles each, all facing the same way.
std::vector<uint32_t> Grid(uint32_t cells)
{
    std::vector<uint32_t> list;
    const uint32_t row = cells + 1;
    for (uint32_t y = 0; y < cells; ++y)
    {
        for (uint32_t x = 0; x < cells; ++x)
        {
            const uint32_t a = y * row + x;
            const uint32_t b = a + 1;
            const uint32_t c = a + row;
            const uint32_t d = c + 1;
            // The diagonal runs c -> b in the first triangle and b -> c in the second, so a strip
            // can cross it. In Grid(2), the first cell gives (0, 3, 1) and (1, 3, 4).
            list.insert(list.end(), {a, c, b, b, c, d});
        }
    }
    return list;
}

std::vector<uint32_t> Stripped(const std::vector<uint32_t>& list)
{
    TriangleStripBuilder builder;
    StripResult result;
    EXPECT_TRUE(builder.Init(static_cast<uint32_t>(list.size() / 3), list.data()));
    EXPECT_TRUE(builder.Compute(result));
    return JoinedStrip(result);
}
} // namespace

TEST(TriangleStripBuilder, SmallListsGiveTheirExactStrips)
{
    struct Case
    {
        const char* what;
        std::vector<uint32_t> list;
        std::vector<uint32_t> strip;
    };
    // In the third case both triangles run 1 -> 2, so no strip may cross that edge: 2 0 1 and 3 1
    // 2 are built apart and joined. The second case crosses its edge and needs just four indices.
    const Case cases[] = {
        {"one triangle", {0, 1, 2}, {2, 0, 1}},
        {"a shared edge run both ways", {0, 1, 2, 2, 1, 3}, {3, 2, 1, 0}},
        {"a shared edge run the same way", {0, 1, 2, 1, 2, 3}, {2, 0, 1, 1, 3, 3, 3, 1, 2}},
        {"disjoint triangles in their order", {0, 1, 2, 3, 4, 5}, {2, 0, 1, 1, 5, 5, 5, 3, 4}},
    };
    for (const Case& c : cases)
    {
        const std::vector<uint32_t> strip = Stripped(c.list);
        EXPECT_EQ(c.strip, strip) << c.what;
        EXPECT_EQ(SortedTriangles(c.list.data(), c.list.size()), DrawnTriangles(strip)) << c.what;
    }
}

TEST(TriangleStripBuilder, EveryTriangleOfAGridIsDrawnOnceWithItsFacing)
{
    const std::vector<uint32_t> list = Grid(16);
    const std::vector<uint32_t> strip = Stripped(list);
    EXPECT_EQ(SortedTriangles(list.data(), list.size()), DrawnTriangles(strip));
    // Joined neighbours cost one index a triangle, not three.
    EXPECT_LT(strip.size(), list.size()) << "no triangle was joined to a neighbour";
}

// Random meshes: grid triangles dropped, turned the other way, their corners rotated and the list shuffled.
TEST(TriangleStripBuilder, RandomMeshesDrawEveryTriangleOnceWithItsFacing)
{
    // The fixed seed gives the same meshes in each run with the same library.
    std::mt19937 random(140);
    for (int trial = 0; trial < 300; ++trial)
    {
        const std::vector<uint32_t> full = Grid(2 + trial % 7);
        std::vector<Triangle> triangles;
        for (size_t i = 0; i < full.size(); i += 3)
        {
            if (random() % 4 == 0)
                continue;
            Triangle t = {full[i], full[i + 1], full[i + 2]};
            // Every third trial keeps the grid's facing throughout; in the others about half the
            // triangles are turned, so some shared edges run the same way on both sides and must
            // end a strip.
            if (trial % 3 != 0 && random() % 2 == 0)
                std::swap(t[0], t[1]);
            // Rotation keeps the facing but changes which edge the builder tries first.
            std::rotate(t.begin(), t.begin() + random() % 3, t.end());
            triangles.push_back(t);
        }
        std::shuffle(triangles.begin(), triangles.end(), random);
        std::vector<uint32_t> list;
        for (const Triangle& t : triangles)
            list.insert(list.end(), t.begin(), t.end());
        // The smallest grid has only 8 triangles, and all of them may have been dropped.
        if (list.empty())
            continue;
        ASSERT_EQ(SortedTriangles(list.data(), list.size()), DrawnTriangles(Stripped(list))) << "trial " << trial;
    }
}

TEST(TriangleStripBuilder, SixteenAndThirtyTwoBitListsGiveTheSameStrip)
{
    const std::vector<uint32_t> list = Grid(5);
    const std::vector<uint16_t> list16(list.begin(), list.end());
    TriangleStripBuilder builder;
    StripResult result;
    ASSERT_TRUE(builder.Init(static_cast<uint32_t>(list16.size() / 3), list16.data()));
    ASSERT_TRUE(builder.Compute(result));
    EXPECT_EQ(Stripped(list), JoinedStrip(result));
}

TEST(TriangleStripBuilder, AnEdgeOfThreeTrianglesFailsAndKeepsNothing)
{
    const uint32_t threeOnOneEdge[] = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    const uint32_t single[] = {0, 1, 2};
    TriangleStripBuilder builder;
    StripResult result;
    ASSERT_TRUE(builder.Init(1, single));
    ASSERT_TRUE(builder.Compute(result));
    // The same builder has just succeeded, so this shows that a failed Init also drops the earlier
    // list, and that Compute then resets the old result.
    EXPECT_FALSE(builder.Init(3, threeOnOneEdge));
    EXPECT_FALSE(builder.Compute(result));
    EXPECT_EQ(0u, result.stripCount);
    EXPECT_EQ(nullptr, result.stripIndices);

    TriangleStripBuilder fresh;
    EXPECT_FALSE(fresh.Compute(result));
    // A later list is built as if the failure had not been.
    ASSERT_TRUE(builder.Init(1, single));
    ASSERT_TRUE(builder.Compute(result));
    EXPECT_EQ((std::vector<uint32_t>{2, 0, 1}), JoinedStrip(result));
}
