#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Navigation/Carving/CarveShape.h"
#include "Runtime/Navigation/Carving/ObstacleCarverInterface.h"

struct dtMeshParams;

// A loaded tile as the carver sees it: its place and the bounds of its header.
struct CarveTileBounds
{
    int32_t surface;
    int32_t x;
    int32_t y;
    MinMaxAABB bounds;
};

// What the carver asks of the owner of the loaded tiles. Main thread only, but for FindTileData, which the
// jobs call: the source blocks must stay while a batch is in flight.
class ICarveTileService
{
public:
    virtual ~ICarveTileService() = default;
    // tileSize, clearanceHeight and linkRadius (the clearance radius) are read.
    virtual const dtMeshParams& GetCarveParams() const = 0;
    // Every loaded tile: surfaces in ascending order, a surface's tiles in their load order.
    virtual void CollectTileBounds(dynamic_array<CarveTileBounds>& out) const = 0;
    // The block loaded for the tile from the navigation data, or null.
    virtual const uint8_t* FindTileData(int32_t surface, int32_t x, int32_t y) const = 0;
    virtual void RemoveTileAt(int32_t surface, int32_t x, int32_t y) = 0;
    // Puts the source block back unless it is the tile in place already.
    virtual void RestoreSourceTile(int32_t surface, int32_t x, int32_t y) = 0;
    // Replaces the tile with a block from navAlloc that the mesh then owns; freed when the mesh refuses it.
    virtual void AddCarvedTile(int32_t surface, int32_t x, int32_t y, uint8_t* data, int32_t size) = 0;
};

// Cuts the standing obstacles out of the tiles they overlap, each frame rebuilding on the job system only the
// tiles a change touched, always from their source blocks. Results are swapped in on the main thread.
class ObstacleCarver : public IObstacleCarver
{
public:
    explicit ObstacleCarver(ICarveTileService& tiles);
    // Waits for the jobs in flight and frees what they made without applying it.
    ~ObstacleCarver() override;
    ObstacleCarver(const ObstacleCarver&) = delete;
    ObstacleCarver& operator=(const ObstacleCarver&) = delete;

    void AddObstacle(NavMeshObstacle& obstacle, int32_t& handle) override;
    void RemoveObstacle(int32_t& handle) override;
    void AddSurface(int32_t surfaceId) override;
    void CollectJobs() override;
    void ScheduleJobs() override;
    void ApplyResults() override;

    struct TileCarveJob
    {
        int32_t surface;
        int32_t x;
        int32_t y;
        dynamic_array<CarveShape> shapes{kMemAI};
    };
    struct TileCarveResult
    {
        uint8_t* data;
        int32_t size;
        int32_t status;
    };
    // The jobs of the coming batch, for inspection.
    const std::vector<TileCarveJob>& GetJobs() const { return m_Jobs; }

private:
    struct CarveEntry
    {
        CarveShape shape;
        MinMaxAABB carvedBounds;
        // False until the first recompute since the slot was taken.
        bool hasCarvedBounds;
        // Null marks a free slot.
        NavMeshObstacle* obstacle;
        uint32_t version;
    };
    struct Batch
    {
        ICarveTileService* tiles;
        float clearanceHeight;
        float clearanceRadius;
        float tileSize;
        const TileCarveJob* jobs;
        TileCarveResult* results;
    };
    static void CarveTileJob(void* batch, unsigned index);

    ICarveTileService& m_Tiles;
    JobFence m_Fence;
    Batch m_Batch{};
    // Set from ScheduleJobs until ApplyResults: the jobs run once.
    bool m_Scheduled = false;
    dynamic_array<CarveEntry> m_Entries{kMemAI};
    dynamic_array<int32_t> m_FreeSlots{kMemAI};
    dynamic_array<MinMaxAABB> m_DirtyBounds{kMemAI};
    std::set<int32_t> m_NewSurfaces;
    std::vector<TileCarveJob> m_Jobs;
    dynamic_array<TileCarveResult> m_Results{kMemAI};
};
