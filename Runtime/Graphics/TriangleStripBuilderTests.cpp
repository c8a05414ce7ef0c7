#include "Runtime/Graphics/TriangleStripBuilder.h"

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Graphics/TriangleTestSupport.h"

namespace
{
// The triangles every strip draws, odd positions swapped, with the facing they are drawn with;
// degenerate positions draw nothing.
std::vector<Triangle> SortedStripTriangles(const TriangleStripBuilder& builder)
{
    std::vector<Triangle> triangles;
    for (int s = 0; s < builder.GetStripCount(); ++s)
    {
        const uint32_t* v = builder.GetStripIndices(s);
        for (int j = 0; j + 2 < builder.GetStripLength(s); ++j)
        {
            if (v[j] == v[j + 1] || v[j + 1] == v[j + 2] || v[j] == v[j + 2])
                continue;
            if (j % 2 == 0)
                triangles.push_back(Canonical(v[j], v[j + 1], v[j + 2]));
            else
                triangles.push_back(Canonical(v[j + 1], v[j], v[j + 2]));
        }
    }
    std::sort(triangles.begin(), triangles.end());
    return triangles;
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
            list.insert(list.end(), {a, c, b, b, c, d});
        }
    }
    return list;
}
} // namespace

TEST(TriangleStripBuilder, EveryTriangleOfAGridIsDrawnOnceWithItsFacing)
{
    std::vector<uint32_t> list = Grid(16);
    TriangleStripBuilder builder;
    ASSERT_TRUE(builder.Build(list.data(), static_cast<int>(list.size() / 3)));
    EXPECT_GE(builder.GetStripCount(), 1);
    EXPECT_LT(builder.GetStripCount(), 512) << "no triangle was joined to a neighbour";
    EXPECT_EQ(SortedStripTriangles(builder), SortedTriangles(list.data(), list.size()));
}

TEST(TriangleStripBuilder, MixedFacingsStillDrawEveryTriangleOnce)
{
    std::vector<uint32_t> list = Grid(8);
    std::mt19937 rng(3);
    for (size_t i = 0; i < list.size(); i += 3)
    {
        if (rng() % 2 == 0)
            std::swap(list[i], list[i + 1]);
    }
    TriangleStripBuilder builder;
    ASSERT_TRUE(builder.Build(list.data(), static_cast<int>(list.size() / 3)));
    EXPECT_EQ(SortedStripTriangles(builder), SortedTriangles(list.data(), list.size()));
}

TEST(TriangleStripBuilder, GridsWithHolesDrawEveryTriangleOnceWithItsFacing)
{
    // Holes leave strips that must start inside a run of triangles, ahead of a repeated index.
    std::mt19937 rng(5);
    for (int trial = 0; trial < 300; ++trial)
    {
        const std::vector<uint32_t> full = Grid(4);
        std::vector<uint32_t> list;
        for (size_t i = 0; i < full.size(); i += 3)
        {
            if (rng() % 3 != 0)
                list.insert(list.end(), full.begin() + i, full.begin() + i + 3);
        }
        TriangleStripBuilder builder;
        ASSERT_TRUE(builder.Build(list.data(), static_cast<int>(list.size() / 3)));
        ASSERT_EQ(SortedStripTriangles(builder), SortedTriangles(list.data(), list.size())) << "trial " << trial;
    }
}

TEST(TriangleStripBuilder, TwoTrianglesOnOneEdgeWithOneFacingFormOneStrip)
{
    const uint32_t list[] = {0, 1, 2, 2, 1, 3};
    TriangleStripBuilder builder;
    ASSERT_TRUE(builder.Build(list, 2));
    ASSERT_EQ(builder.GetStripCount(), 1);
    EXPECT_EQ(builder.GetStripLength(0), 4);
}

TEST(TriangleStripBuilder, ListsWithoutAStripFormFail)
{
    const uint32_t threeOnOneEdge[] = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    const uint32_t repeatedIndex[] = {0, 1, 2, 3, 3, 4};
    TriangleStripBuilder builder;
    EXPECT_FALSE(builder.Build(threeOnOneEdge, 3));
    EXPECT_EQ(builder.GetStripCount(), 0);
    EXPECT_FALSE(builder.Build(repeatedIndex, 2));
    EXPECT_EQ(builder.GetStripCount(), 0);
}

TEST(TriangleStripBuilder, BuildingAgainReplacesTheStrips)
{
    const uint32_t separate[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    const uint32_t single[] = {0, 1, 2};
    TriangleStripBuilder builder;
    ASSERT_TRUE(builder.Build(separate, 3));
    EXPECT_EQ(builder.GetStripCount(), 3);
    ASSERT_TRUE(builder.Build(single, 1));
    ASSERT_EQ(builder.GetStripCount(), 1);
    EXPECT_EQ(builder.GetStripLength(0), 3);
}
