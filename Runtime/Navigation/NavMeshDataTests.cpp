/*
 * Checks the stored form of NavMeshData against bytes produced by a separate writer, then loads
 * the result into a NavMeshManager. One record with two tiles, an empty block, height data and a
 * link feeds both tests. The first reads it in both byte orders, compares fields and written
 * bytes, and queries the loaded surface; the second cuts the stream at several places and expects
 * an empty object that loads silently.
 */
#include <gtest/gtest.h>

#include "Runtime/Navigation/Mesh/TestData/NavTestTiles.h"
#include "Runtime/Navigation/NavMeshData.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/NavMeshDataWriter.h"

namespace
{
// Copies into a std::vector so that blocks can be compared with EXPECT_EQ.
std::vector<uint8_t> Block(const NavMeshTileRecord& tile)
{
    const dynamic_array<uint8_t> bytes = navtest::TileBytes(tile);
    return {bytes.begin(), bytes.end()};
}

NavMeshDataRecord SquareAndIsland()
{
    NavMeshDataRecord record;
    record.name = "baked";
    record.clearanceHeight = 1.75f;
    // The odd-sized empty block in the middle shifts nothing that follows.
    record.tiles = {Block(navtest::HoleTile()), {}, Block(navtest::IslandTile())};
    HeightMeshTileRecord ground;
    ground.vertices = {{0, 1, 0}, {0, 1, 10}, {10, 1, 0}};
    ground.indices = {0, 1, 2};
    // One node covers the whole ground: its box runs from (0, 1, 0) to (10, 1, 10), with index 0
    // and count 1 for the single triangle.
    ground.nodes = {{{0, 1, 0}, {10, 1, 10}, 0, 1}};
    ground.centre = {5, 1, 5};
    ground.extents = {5, 0.5f, 5};
    record.heightMesh = {ground};
    HeightmapRecord terrain;
    terrain.position = {-4.0f, 2.0f, 3.0f};
    record.heightmaps = {terrain};
    NavMeshLinkRecord link;
    link.start = {9.0f, 0.0f, 5.0f};
    link.end = {23.0f, 0.0f, 5.0f};
    // 513 is 0x0201, so its two bytes differ: a missed swap would read 258.
    link.linkType = 513;
    // The highest area in range, which becomes the top bit once the manager shifts it into a flag.
    link.area = 31;
    link.direction = 0;
    record.links = {link};
    return record;
}

TEST(NavMeshData, TheWrittenFormReadsInBothByteOrdersAndWritesBackTheSameBytes)
{
    const NavMeshDataRecord record = SquareAndIsland();
    for (const bool bigEndian : {false, true})
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteNavMeshData(record, bigEndian, bytes);
        NavMeshData data(kMemTest);
        if (bigEndian)
            ReadSwappedObjectBytes(data, bytes);
        else
            ReadObjectBytes(data, bytes);

        EXPECT_FLOAT_EQ(10.0f, data.meshParams.tileSize);
        EXPECT_FLOAT_EQ(1.75f, data.meshParams.clearanceHeight);
        EXPECT_FLOAT_EQ(0.5f, data.meshParams.linkClimb);
        // An ASSERT leaves the test at once, so the indexing below never goes past a short list.
        ASSERT_EQ(3u, data.tiles.size());
        EXPECT_EQ(record.tiles[0], std::vector<uint8_t>(data.tiles[0].data.begin(), data.tiles[0].data.end()));
        EXPECT_TRUE(data.tiles[1].data.empty());
        EXPECT_EQ(record.tiles[2], std::vector<uint8_t>(data.tiles[2].data.begin(), data.tiles[2].data.end()));
        ASSERT_EQ(1u, data.heightMesh.size());
        const HeightMeshTile& tile = data.heightMesh[0];
        ASSERT_EQ(3u, tile.vertices.size());
        EXPECT_FLOAT_EQ(10.0f, tile.vertices[1].z);
        ASSERT_EQ(3u, tile.indices.size());
        EXPECT_EQ(2, tile.indices[2]);
        ASSERT_EQ(1u, tile.nodes.size());
        EXPECT_FLOAT_EQ(10.0f, tile.nodes[0].max[2]);
        EXPECT_EQ(0, tile.nodes[0].index);
        EXPECT_EQ(1, tile.nodes[0].count);
        EXPECT_FLOAT_EQ(5.0f, tile.boundsCentre.x);
        EXPECT_FLOAT_EQ(0.5f, tile.boundsExtents.y);
        ASSERT_EQ(1u, data.heightTerrains.size());
        EXPECT_FLOAT_EQ(3.0f, data.heightTerrains[0].position.z);
        // The record names no terrain, and the empty reference comes back as instance ID 0.
        EXPECT_EQ(0, data.heightTerrains[0].terrainDataInstanceID);
        ASSERT_EQ(1u, data.links.size());
        EXPECT_FLOAT_EQ(23.0f, data.links[0].end[0]);
        EXPECT_EQ(513, data.links[0].linkType);
        EXPECT_EQ(31, data.links[0].area);
        EXPECT_EQ(0, data.links[0].direction);
        // The written bytes are compared with the little-endian input only; the swapped input
        // holds the same values in another byte order.
        if (!bigEndian)
        {
            const dynamic_array<uint8_t> again = WriteObjectBytes(data);
            EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()),
                      std::vector<uint8_t>(again.begin(), again.end()));
        }

        // What was read loads: both tiles on one surface, the link on it.
        NavMeshManager manager;
        // The 1 is the surface identifier, not a count: a fresh manager numbers from 1 and keeps 0
        // for failure.
        ASSERT_EQ(1, manager.LoadData(data));
        EXPECT_NE(nullptr, tileAt(*manager.GetMesh(), 1, 0, 0));
        EXPECT_NE(nullptr, tileAt(*manager.GetMesh(), 1, 2, 0));
        EXPECT_EQ(1u, manager.GetHeightQuery()->GetDataCount());
        // The point lies inside the ground triangle, since x + z = 4 is below 10. The query lowers
        // y from 1.5 to the triangle's height of 1.
        Vector3f position(2.0f, 1.5f, 2.0f);
        EXPECT_TRUE(manager.GetHeightQuery()->GetGroundHeight(position));
        EXPECT_FLOAT_EQ(1.0f, position.y);
    }
}

TEST(NavMeshData, AStreamCutAnywhereLeavesDataThatLoadsNothing)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteNavMeshData(SquareAndIsland(), false, bytes);
    // Cut inside the name's length, the settings, a tile block, the terrain list and the last link.
    for (const size_t keep : {size_t{2}, size_t{16}, size_t{40}, bytes.size() - 40, bytes.size() - 1})
    {
        dynamic_array<uint8_t> cut(kMemTest);
        cut.assign(bytes.begin(), bytes.begin() + keep);
        NavMeshData data(kMemTest);
        ReadObjectBytes(data, cut);
        EXPECT_TRUE(data.tiles.empty()) << keep;
        EXPECT_TRUE(data.links.empty()) << keep;
        EXPECT_TRUE(data.heightMesh.empty()) << keep;
        EXPECT_TRUE(data.heightTerrains.empty()) << keep;
        // Created after the read, so only messages from LoadData are counted.
        LogCapture log;
        NavMeshManager manager;
        EXPECT_EQ(0, manager.LoadData(data)) << keep;
        EXPECT_EQ(0u, log.Count()) << keep;
    }
}
} // namespace
