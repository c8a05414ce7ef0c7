/*
 * Checks Init's links, the edge and corner lookups and a rejected list on one TriangleAdjacency,
 * so the last Init must also drop what the first one stored.
 */
#include "Runtime/Graphics/TriangleAdjacency.h"

#include <gtest/gtest.h>

// Triangles 0 (0, 1, 2), 1 (2, 1, 3) and 2 (4, 3, 1): 0 and 1 share 1-2 (edge 2 of triangle 0, edge 0 of
// triangle 1), 1 and 2 share 1-3 (edge 2 of both); every other edge is a boundary.
TEST(TriangleAdjacency, LinksNameTheNeighbourAndItsSharedEdge)
{
    const uint16_t list[] = {0, 1, 2, 2, 1, 3, 4, 3, 1};
    TriangleAdjacency adjacency;
    ASSERT_TRUE(adjacency.Init(3, list));
    ASSERT_EQ(3u, adjacency.GetTriangleCount());
    const uint32_t kNone = kNoAdjacentTriangle;
    // Triangle 0 holds a plain 1 because the shared edge is edge 0 of triangle 1, which leaves the
    // top two bits zero.
    const uint32_t expected[3][3] = {
        {kNone, kNone, 1u},
        {0u | (2u << 30), kNone, 2u | (2u << 30)},
        {kNone, kNone, 1u | (2u << 30)},
    };
    for (uint32_t t = 0; t < 3; ++t)
        for (int e = 0; e < 3; ++e)
            EXPECT_EQ(expected[t][e], adjacency.GetTriangle(t).links[e]) << t << " " << e;

    const AdjacentTriangle& middle = adjacency.GetTriangle(1);
    EXPECT_EQ(2, middle.EdgeNumber(3, 1));
    EXPECT_EQ(255, middle.EdgeNumber(0, 1));
    // The corners may come in either order; a pair with one foreign corner, such as 0 and 2, gives
    // none.
    EXPECT_EQ(2u, middle.ThirdVertex(3, 1));
    EXPECT_EQ(kNone, middle.ThirdVertex(0, 2));

    const uint32_t threeOnOneEdge[] = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    EXPECT_FALSE(adjacency.Init(3, threeOnOneEdge));
    EXPECT_EQ(0u, adjacency.GetTriangleCount());
}
