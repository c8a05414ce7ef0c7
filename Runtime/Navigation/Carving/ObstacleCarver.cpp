/*
 * Tracks the areas obstacles cover or have left, turns them into jobs for the affected tiles, and
 * swaps the rebuilt tiles into the mesh. CollectJobs compares each obstacle's carve version with
 * the one last seen and fills the job list, ScheduleJobs runs CarveTileJob over it, and
 * ApplyResults waits and hands the blocks to the tile service. Jobs and results are parallel
 * arrays that the workers reach through raw pointers, so neither may change size before the fence
 * is synced.
 */
#include "Runtime/Navigation/Carving/ObstacleCarver.h"

#include <algorithm>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Navigation/Carving/TileCarving.h"
#include "Runtime/Navigation/Mesh/dtNavMemory.h"
#include "Runtime/Navigation/Mesh/dtNavTypes.h"
#include "Runtime/Navigation/NavMeshObstacle.h"

namespace
{
// The outcome must not depend on the obstacles' order.
bool CarvesBefore(const CarveShape& a, const CarveShape& b)
{
    if (a.position.x != b.position.x)
        return a.position.x < b.position.x;
    if (a.position.z != b.position.z)
        return a.position.z < b.position.z;
    if (a.position.y != b.position.y)
        return a.position.y < b.position.y;
    // At one position the larger shape goes first: extents (1, 1, 1) give 3 and precede (0.7, 1,
    // 0.7) with 1.98.
    return SqrMagnitude(a.extents) > SqrMagnitude(b.extents);
}

bool OverlapsAny(const MinMaxAABB& box, const dynamic_array<MinMaxAABB>& boxes)
{
    for (const MinMaxAABB& other : boxes)
    {
        if (IntersectMinMaxAABB(box, other))
            return true;
    }
    return false;
}
} // namespace

ObstacleCarver::ObstacleCarver(ICarveTileService& tiles) : m_Tiles(tiles) {}

ObstacleCarver::~ObstacleCarver()
{
    // The jobs write into m_Results, so its pointers are final only after the wait.
    SyncFence(m_Fence);
    // Blocks carved but never applied belong to nobody else.
    for (const TileCarveResult& result : m_Results)
        navFree(result.data);
}

void ObstacleCarver::AddObstacle(NavMeshObstacle& obstacle, int32_t& handle)
{
    if (!m_FreeSlots.empty())
    {
        handle = m_FreeSlots.back();
        m_FreeSlots.pop_back();
    }
    else
    {
        handle = static_cast<int32_t>(m_Entries.size());
        m_Entries.push_back(CarveEntry{});
    }
    // Looked up after push_back, which may move the entries.
    CarveEntry& entry = m_Entries[static_cast<size_t>(handle)];
    // A reused slot still holds its former obstacle's bounds, which the next collect would
    // otherwise mark dirty again.
    entry = CarveEntry{};
    entry.obstacle = &obstacle;
    entry.version = 0xFFFFFFFFu;
}

void ObstacleCarver::RemoveObstacle(int32_t& handle)
{
    CarveEntry& entry = m_Entries[static_cast<size_t>(handle)];
    entry.obstacle = nullptr;
    // The next collect has to rebuild the tiles this obstacle had cut; one that was never
    // collected has cut nothing.
    if (entry.hasCarvedBounds)
        m_DirtyBounds.push_back(entry.carvedBounds);
    m_FreeSlots.push_back(handle);
    handle = -1;
}

void ObstacleCarver::AddSurface(int32_t surfaceId)
{
    m_NewSurfaces.insert(surfaceId);
}

void ObstacleCarver::CollectJobs()
{
    // The jobs of an earlier collect that were never applied may still run on the workers, which read the
    // job list and write the results: they go in first, and the list starts empty.
    if (!m_Jobs.empty())
        ApplyResults();
    const bool anyObstacle =
        std::any_of(m_Entries.begin(), m_Entries.end(), [](const CarveEntry& e) { return e.obstacle != nullptr; });
    if (!anyObstacle && m_DirtyBounds.empty())
        return;

    dynamic_array<MinMaxAABB> newBounds(kMemTempAlloc);
    for (CarveEntry& entry : m_Entries)
    {
        if (entry.obstacle == nullptr || entry.obstacle->GetCarveVersion() == entry.version)
            continue;
        entry.version = entry.obstacle->GetCarveVersion();
        // The old place is saved before carvedBounds is overwritten, or the tiles left behind
        // would keep their hole.
        if (entry.hasCarvedBounds)
            m_DirtyBounds.push_back(entry.carvedBounds);
        entry.obstacle->ComputeCarveShape(entry.shape);
        entry.carvedBounds = entry.shape.bounds;
        entry.hasCarvedBounds = true;
        newBounds.push_back(entry.carvedBounds);
    }
    if (newBounds.empty() && m_DirtyBounds.empty() && m_NewSurfaces.empty())
        return;

    const dtMeshParams& params = m_Tiles.GetCarveParams();
    // With a linkRadius of 0.5 this is 0.7075, so a tile from 0 to 10 is tested from -0.7075 to
    // 10.7075.
    const float widen = params.linkRadius * 1.415f;
    dynamic_array<CarveTileBounds> tiles(kMemTempAlloc);
    m_Tiles.CollectTileBounds(tiles);
    for (const CarveTileBounds& tile : tiles)
    {
        MinMaxAABB test = tile.bounds;
        test.m_Min.x -= widen;
        test.m_Max.x += widen;
        test.m_Min.z -= widen;
        test.m_Max.z += widen;
        // Only the top is raised: with a clearance height of 2, an obstacle up to 2 above the
        // tile's bounds still counts.
        test.m_Max.y += params.clearanceHeight;
        const bool newSurface = m_NewSurfaces.count(tile.surface) != 0;
        // A tile of a new surface still has its source in place, so it needs no job when no shape
        // overlaps it.
        const bool dirty = !newSurface && OverlapsAny(test, m_DirtyBounds);
        if (!newSurface && !dirty && !OverlapsAny(test, newBounds))
            continue;
        TileCarveJob job{tile.surface, tile.x, tile.y};
        // Gathers every standing obstacle over the tile, not just the changed ones, because the
        // cut starts again from the uncut source.
        for (const CarveEntry& entry : m_Entries)
        {
            if (entry.obstacle != nullptr && entry.hasCarvedBounds && IntersectMinMaxAABB(entry.carvedBounds, test))
                job.shapes.push_back(entry.shape);
        }
        // A job without shapes gives the tile its source back.
        if (!job.shapes.empty() || dirty)
            m_Jobs.push_back(std::move(job));
    }
    m_Results.resize_initialized(m_Jobs.size(), TileCarveResult{nullptr, 0, 0});
    // Cleared only once the jobs hold the changes; the early return for no obstacles leaves new
    // surfaces pending.
    m_NewSurfaces.clear();
    m_DirtyBounds.clear();
}

void ObstacleCarver::CarveTileJob(void* batchData, unsigned index)
{
    const Batch& batch = *static_cast<const Batch*>(batchData);
    const TileCarveJob& job = batch.jobs[index];
    TileCarveResult& result = batch.results[index];
    // Set first, so that a tile without source data reports a failure.
    result = TileCarveResult{nullptr, 0, kCarveFailed};
    const uint8_t* source = batch.tiles->FindTileData(job.surface, job.x, job.y);
    if (source == nullptr)
        return;
    // Sorts a copy, since the job list is const to the workers.
    dynamic_array<CarveShape> shapes(kMemTempAlloc);
    shapes.assign(job.shapes.begin(), job.shapes.end());
    std::sort(shapes.begin(), shapes.end(), CarvesBefore);
    result.status = CarveTile(&result.data, &result.size, source, static_cast<int>(shapes.size()), shapes.data(),
                              batch.clearanceHeight, batch.clearanceRadius, batch.tileSize);
}

void ObstacleCarver::ScheduleJobs()
{
    // Running a batch again would overwrite its results and lose the blocks they hold.
    if (m_Jobs.empty() || m_Scheduled)
        return;
    m_Scheduled = true;
    const dtMeshParams& params = m_Tiles.GetCarveParams();
    // The batch record belongs to the carver, so carvers of different managers never share one.
    SyncFence(m_Fence);
    m_Batch =
        Batch{&m_Tiles, params.clearanceHeight, params.linkRadius, params.tileSize, m_Jobs.data(), m_Results.data()};
    // Inline when the engine has no job queue, as the crowd's phases run.
    if (!HasJobQueue())
    {
        for (size_t i = 0; i < m_Jobs.size(); ++i)
            CarveTileJob(&m_Batch, static_cast<unsigned>(i));
        return;
    }
    ScheduleJobForEach(m_Fence, &CarveTileJob, &m_Batch, static_cast<int>(m_Jobs.size()), nullptr);
}

void ObstacleCarver::ApplyResults()
{
    SyncFence(m_Fence);
    // Goes by job index, not by which worker finished first, so the mesh sees the same sequence
    // whatever the timing.
    for (size_t i = 0; i < m_Jobs.size(); ++i)
    {
        const TileCarveJob& job = m_Jobs[i];
        TileCarveResult& result = m_Results[i];
        if (result.status == kCarveRestoreSource)
        {
            m_Tiles.RestoreSourceTile(job.surface, job.x, job.y);
            continue;
        }
        // A failed carve comes here too and leaves the place empty.
        m_Tiles.RemoveTileAt(job.surface, job.x, job.y);
        if (result.status == kCarveCarved && result.data != nullptr && result.size > 0)
            m_Tiles.AddCarvedTile(job.surface, job.x, job.y, result.data, result.size);
        else
            navFree(result.data);
        // The block now belongs to the mesh or is freed, so no pointer to it may stay in the
        // results.
        result.data = nullptr;
    }
    m_Jobs.clear();
    m_Results.clear_dealloc();
    m_Scheduled = false;
}
