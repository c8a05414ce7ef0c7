/*
 * Checks the navigation manager's work on single tiles: listing their bounds, finding the source
 * entry for a place, and exchanging a source tile for a carved one and back. The tests look
 * directly into the mesh and compare data pointers and flags, since these show whose memory a tile
 * uses. Source tiles stay in the data object's memory, while carved ones pass to the mesh.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Navigation/Mesh/dtNavMemory.h"
#include "Runtime/Navigation/Mesh/dtNavMesh.h"
#include "Runtime/Navigation/Mesh/dtTileData.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/TestData/NavMeshDataTestSupport.h"

namespace
{
using namespace navtest;

// Has a manager of its own for each test, so the first surface loaded is number 1.
class NavMeshTileServiceTest : public testing::Test
{
protected:
    const dtMeshTile* TileAt(int32_t surfaceId, int32_t x, int32_t y) const
    {
        return tileAt(*m_Manager.GetMesh(), static_cast<uint32_t>(surfaceId), x, y);
    }

    NavMeshManager m_Manager;
};

TEST_F(NavMeshTileServiceTest, TileBoundsListEveryLoadedEntryWithDataInSurfaceAndLoadOrder)
{
    auto first = DataOfTiles({IslandTile(), HoleTile()});
    // The empty entry goes between the two tiles, which moves HoleTile to index 2, where
    // FindTileData must still find it.
    first->tiles.insert(first->tiles.begin() + 1, NavMeshTileEntry{});
    auto second = DataOfTiles({HoleTile()});
    ASSERT_EQ(1, m_Manager.LoadData(*first));
    ASSERT_EQ(2, m_Manager.LoadData(*second));

    dynamic_array<NavMeshTileBounds> bounds(kMemTest);
    bounds.push_back(NavMeshTileBounds{{1, 2, 3}, {4, 5, 6}, 7, 8, 9});
    m_Manager.CollectTileBounds(bounds);
    // One record held before, two from the first surface and one from the second.
    ASSERT_EQ(4u, bounds.size()) << "what the array held stays; the empty entry is skipped";
    EXPECT_EQ(9, bounds[0].surfaceId);
    // IslandTile comes first although its x is larger: the order follows loading, not position.
    const struct
    {
        int32_t x;
        int32_t surfaceId;
        float minX;
    } kExpected[] = {{2, 1, 20.0f}, {0, 1, 0.0f}, {0, 2, 0.0f}};
    for (int i = 0; i < 3; ++i)
    {
        // Index 0 is the record that was there before the call, hence the offset of one.
        const NavMeshTileBounds& record = bounds[static_cast<size_t>(i + 1)];
        EXPECT_EQ(kExpected[i].x, record.x) << i;
        EXPECT_EQ(0, record.y) << i;
        EXPECT_EQ(kExpected[i].surfaceId, record.surfaceId) << i;
        EXPECT_FLOAT_EQ(kExpected[i].minX, record.bmin[0]) << i;
        EXPECT_GT(record.bmax[0], record.bmin[0]) << i;
    }

    EXPECT_EQ(&first->tiles[2], m_Manager.FindTileData(1, 0, 0));
    EXPECT_EQ(&second->tiles[0], m_Manager.FindTileData(2, 0, 0));
    // The first lookup fails on the place, the second on the surface: number 3 was never loaded.
    EXPECT_EQ(nullptr, m_Manager.FindTileData(1, 5, 0));
    EXPECT_EQ(nullptr, m_Manager.FindTileData(3, 0, 0));
}

TEST_F(NavMeshTileServiceTest, CarvedTilesReplaceTheSourceAndTheSourceComesBackOnce)
{
    auto data = SquareData();
    ASSERT_EQ(1, m_Manager.LoadData(*data));
    const NavMeshTileEntry& source = data->tiles[0];
    // Taken before the restore to show afterwards that the same tile is still in place.
    const dtNavRef loaded = tileRefAt(*m_Manager.GetMesh(), 1, 0, 0);
    m_Manager.RestoreSourceTile(1, 0, 0);
    EXPECT_EQ(loaded, tileRefAt(*m_Manager.GetMesh(), 1, 0, 0)) << "the source in place is left alone";

    // A carved copy, owned by the mesh once in.
    auto carved = [&source]()
    {
        // Comes from navAlloc because the mesh frees a carved tile's memory itself.
        auto* copy = static_cast<uint8_t*>(navAlloc(source.data.size()));
        std::memcpy(copy, source.data.data(), source.data.size());
        return copy;
    };
    // The place has to be emptied first, as AddCarvedTile does not replace a tile already there.
    m_Manager.RemoveTileAt(1, 0, 0);
    EXPECT_EQ(nullptr, TileAt(1, 0, 0));
    uint8_t* copy = carved();
    m_Manager.AddCarvedTile(copy, static_cast<int32_t>(source.data.size()), 1);
    ASSERT_NE(nullptr, TileAt(1, 0, 0));
    // Pointer equality shows that the mesh took over the buffer instead of copying it, and the
    // flag below marks it for freeing.
    EXPECT_EQ(copy, TileAt(1, 0, 0)->data);
    EXPECT_EQ(kTileFreeData, TileAt(1, 0, 0)->flags);
    // A place already taken refuses the tile, which is freed (the leak checker sees it otherwise).
    m_Manager.AddCarvedTile(carved(), static_cast<int32_t>(source.data.size()), 1);
    EXPECT_EQ(copy, TileAt(1, 0, 0)->data);

    // Unlike the first call, this one finds a carved tile in place and must exchange it for the
    // source.
    m_Manager.RestoreSourceTile(1, 0, 0);
    ASSERT_NE(nullptr, TileAt(1, 0, 0));
    EXPECT_EQ(source.data.data(), TileAt(1, 0, 0)->data);
    // Without the free flag the mesh leaves the block alone, which still belongs to the data
    // object.
    EXPECT_EQ(0, TileAt(1, 0, 0)->flags);

    // Unloading finds the restored tile by its place and leaves nothing behind.
    m_Manager.UnloadSurface(1);
    EXPECT_EQ(nullptr, m_Manager.GetMesh());
    // With the surface and the mesh both gone, the two calls must cope with having nothing to work
    // on.
    m_Manager.RestoreSourceTile(1, 0, 0);
    m_Manager.RemoveTileAt(1, 0, 0);
}
} // namespace
