/*
 * Lets an ObstacleCarver work on the tiles of a NavMeshManager. ManagerTiles translates the
 * carver's tile requests into manager calls, and ManagerObstacleCarver joins it with the carver in
 * one object, so both live and die together. The manager reaches that object through the create
 * and destroy pair placed in its hooks.
 */
#include "Runtime/Navigation/Carving/ManagerObstacleCarver.h"

#include "Runtime/Core/Init/StaticModules.h"
#include "Runtime/Navigation/Carving/ObstacleCarver.h"
#include "Runtime/Navigation/NavMeshData.h"
#include "Runtime/Navigation/NavMeshManager.h"

namespace
{
// Holds only a reference, so the manager has to outlive it.
class ManagerTiles : public ICarveTileService
{
public:
    explicit ManagerTiles(NavMeshManager& manager) : m_Manager(manager) {}

    const dtMeshParams& GetCarveParams() const override { return m_Manager.GetMeshParams(); }
    void CollectTileBounds(dynamic_array<CarveTileBounds>& out) const override
    {
        dynamic_array<NavMeshTileBounds> tiles(kMemTempAlloc);
        m_Manager.CollectTileBounds(tiles);
        // The bounds are appended, so room is made on top of what the caller already has in the
        // list.
        out.reserve(out.size() + tiles.size());
        for (const NavMeshTileBounds& tile : tiles)
        {
            out.push_back(
                CarveTileBounds{tile.surfaceId, tile.x, tile.y, MinMaxAABB(Vector3f(tile.bmin), Vector3f(tile.bmax))});
        }
    }
    // A missing tile and one with an empty block both give null. The pointer leads into the
    // entry's own storage and is good only while that block stays in place.
    const uint8_t* FindTileData(int32_t surface, int32_t x, int32_t y) const override
    {
        const NavMeshTileEntry* entry = m_Manager.FindTileData(surface, x, y);
        return entry != nullptr && !entry->data.empty() ? entry->data.data() : nullptr;
    }
    void RemoveTileAt(int32_t surface, int32_t x, int32_t y) override { m_Manager.RemoveTileAt(surface, x, y); }
    void RestoreSourceTile(int32_t surface, int32_t x, int32_t y) override
    {
        m_Manager.RestoreSourceTile(surface, x, y);
    }
    // The coordinates are dropped: the manager is given just the block, its size and the surface,
    // in a different argument order.
    void AddCarvedTile(int32_t surface, int32_t, int32_t, uint8_t* data, int32_t size) override
    {
        m_Manager.AddCarvedTile(data, size, surface);
    }

private:
    NavMeshManager& m_Manager;
};

// The tile service is built before the carver that keeps a reference to it.
class ManagerObstacleCarver final : private ManagerTiles, public ObstacleCarver
{
public:
    explicit ManagerObstacleCarver(NavMeshManager& manager)
        : ManagerTiles(manager), ObstacleCarver(static_cast<ICarveTileService&>(*this))
    {
    }
};

void RegisterObstacleCarving()
{
    GetObstacleCarverHooks() = {&CreateManagerObstacleCarver, &DestroyManagerObstacleCarver};
}

const StaticModuleRegistrar s_ObstacleCarvingModule(&RegisterObstacleCarving, 0);
} // namespace

IObstacleCarver* CreateManagerObstacleCarver(NavMeshManager& manager)
{
    // The label has to match the one used for freeing. The returned interface pointer may differ
    // from the address of the allocation.
    return VANTO_NEW(ManagerObstacleCarver, kMemAI)(manager);
}

// The casts are unchecked, so the pointer must come from CreateManagerObstacleCarver.
void DestroyManagerObstacleCarver(IObstacleCarver* carver)
{
    // The carver is not the first base: free the whole object, not its interface's address.
    VantoDelete(static_cast<ManagerObstacleCarver*>(static_cast<ObstacleCarver*>(carver)), kMemAI);
}
