#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Navigation/HeightMeshQuery.h"

namespace
{
// One tile's arrays and the views the query reads.
struct Ground
{
    // A square floor of two triangles at height y over x and z in [-1, 1].
    void AddFloor(float y)
    {
        const auto first = int32_t(vertices.size());
        for (const Vector3f& v :
             {Vector3f(-1.0f, y, -1.0f), Vector3f(1.0f, y, -1.0f), Vector3f(1.0f, y, 1.0f), Vector3f(-1.0f, y, 1.0f)})
            vertices.push_back(v);
        for (const int32_t i : {0, 1, 2, 0, 2, 3})
            indices.push_back(first + i);
    }
    HeightMesh Mesh(const Vector3f& centre, const Vector3f& extents)
    {
        tile.vertices = vertices.data();
        tile.vertexCount = uint32_t(vertices.size());
        tile.indices = indices.data();
        tile.indexCount = uint32_t(indices.size());
        tile.nodes = nodes.empty() ? nullptr : nodes.data();
        tile.nodeCount = uint32_t(nodes.size());
        tile.boundsCentre = centre;
        tile.boundsExtents = extents;
        return {&tile, 1};
    }

    std::vector<Vector3f> vertices;
    std::vector<int32_t> indices;
    std::vector<HeightMeshBVNode> nodes;
    HeightMeshTile tile;
};

// Floors at 0 and 2 in one tile. With a tree, a subtree whose box lies far away comes first; its leaf claims
// a decoy floor at 1.5 under the probe that only a walk ignoring the escape would find.
HeightMesh StackedFloors(Ground& ground, bool tree)
{
    ground.AddFloor(0.0f);
    ground.AddFloor(2.0f);
    if (tree)
    {
        ground.AddFloor(1.5f);
        ground.nodes.push_back({{50.0f, 0.0f, 50.0f}, {60.0f, 2.0f, 60.0f}, -2, 0});
        ground.nodes.push_back({{-1.0f, 0.0f, -1.0f}, {1.0f, 2.0f, 1.0f}, 4, 2});
        ground.nodes.push_back({{-1.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 1.0f}, 0, 2});
        ground.nodes.push_back({{-1.0f, 2.0f, -1.0f}, {1.0f, 2.0f, 1.0f}, 2, 2});
    }
    return ground.Mesh(Vector3f(0.0f, 1.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
}

TEST(HeightMeshQuery, StackedFloorsGiveTheHighestGroundStrictlyBelowTheProbe)
{
    struct Case
    {
        float y;
        float offset;
        bool found;
        float ground;
    };
    const Case cases[] = {
        {3.0f, 0.0f, true, 2.0f},    // above both: the upper floor
        {1.0f, 0.0f, true, 0.0f},    // between them: the lower
        {2.0f, 0.0f, true, 0.0f},    // exactly on the upper: not taken
        {1.6f, 0.5f, true, 2.0f},    // the offset lifts the probe above the upper floor
        {-0.5f, 0.0f, false, -0.5f}, // below both: nothing, the position unchanged
    };
    for (const bool tree : {false, true})
    {
        Ground ground;
        const HeightMesh mesh = StackedFloors(ground, tree);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "tree " << tree << " y " << c.y << " offset " << c.offset);
            HeightMeshQuery query;
            query.Init(c.offset, 0.1f);
            query.AddData(7, mesh, {});
            Vector3f position(0.3f, c.y, -0.2f);
            EXPECT_EQ(c.found, query.GetGroundHeight(position));
            EXPECT_EQ(c.ground, position.y);
            EXPECT_EQ(0.3f, position.x);
            EXPECT_EQ(-0.2f, position.z);
        }
    }
}

TEST(HeightMeshQuery, AZeroRadiusStillSamplesAVerticalEdgeUnderThePosition)
{
    HeightMeshQuery query;
    query.Init(0.0f, 0.0f);
    EXPECT_EQ(0.001f, query.GetRadius());
    query.Init(0.0f, 0.5f);
    EXPECT_EQ(0.5f, query.GetRadius());
    query.Init(0.0f, -2.0f);
    EXPECT_EQ(0.001f, query.GetRadius());

    // A wall whose vertical edge (x = z = 0, from 0 to 1.5) stands right under the position.
    Ground wall;
    wall.vertices = {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 1.5f, 0.0f), Vector3f(1.0f, 0.0f, 1.0f)};
    wall.indices = {0, 1, 2};
    query.AddData(1, wall.Mesh(Vector3f(0.5f, 0.75f, 0.5f), Vector3f(0.5f, 0.75f, 0.5f)), {});
    Vector3f position(0.0f, 2.0f, 0.0f);
    ASSERT_TRUE(query.GetGroundHeight(position));
    EXPECT_NEAR(position.y, 1.5f, 0.01f);
}

TEST(HeightMeshQuery, OnlyBlocksWithGroundAreRegisteredAndRemovingOthersChangesNothing)
{
    Ground ground;
    const HeightMesh mesh = StackedFloors(ground, false);
    const HeightMeshTile* noTiles = mesh.tiles;
    HeightMeshQuery query;
    query.Init(0.0f, 0.1f);
    query.AddData(1, {noTiles, 0}, {});
    query.AddData(2, {}, {});
    EXPECT_EQ(0u, query.GetDataCount());
    Vector3f position(0.0f, 3.0f, 0.0f);
    EXPECT_FALSE(query.GetGroundHeight(position));
    EXPECT_EQ(3.0f, position.y);

    query.AddData(1, mesh, {});
    query.RemoveData(99);
    query.AddData(1, {noTiles, 0}, {}); // empty: the registered entry stays
    EXPECT_EQ(1u, query.GetDataCount());
    EXPECT_TRUE(query.GetGroundHeight(position));
    EXPECT_EQ(2.0f, position.y);

    query.RemoveData(1);
    EXPECT_EQ(0u, query.GetDataCount());
    position.y = 3.0f;
    EXPECT_FALSE(query.GetGroundHeight(position));
}
} // namespace
