/*
 * Runs the whole life of a mesh (create, initialise, insert two tiles, search, destroy) with an
 * allocator that starts refusing after a set number of requests. The fixture installs the counting
 * hooks before each test and restores the defaults afterwards. Raising the budget by one per round
 * moves the first refusal to a later request, so each failure path gets its turn.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Runtime/Navigation/Mesh/TestData/NavTestTiles.h"
#include "Runtime/Navigation/Mesh/dtNavMemory.h"
#include "Runtime/Navigation/Mesh/dtNavMeshQuery.h"

using namespace navtest;

namespace
{
// Hooks that refuse every request once their budget is spent.
int g_Budget = 0;
// Blocks currently held; it must be back at zero once a mesh has been destroyed.
int g_Live = 0;

void* Allocate(size_t size)
{
    // The count keeps falling below zero on refusals, so a positive value at the end of a round
    // proves that none was refused.
    if (g_Budget-- <= 0)
        return nullptr;
    ++g_Live;
    return std::malloc(size);
}

void Free(void* memory)
{
    --g_Live;
    std::free(memory);
}

void* Reallocate(void* memory, size_t size)
{
    if (g_Budget-- <= 0)
        return nullptr;
    // Resizing an existing block leaves the number of live blocks alone; only a null one makes a
    // new block.
    g_Live += memory == nullptr ? 1 : 0;
    return std::realloc(memory, size);
}

class dtNavMemory : public testing::Test
{
protected:
    void SetUp() override
    {
        g_Live = 0;
        dtSetAllocHooks(dtAllocHooks{Allocate, Free, Reallocate});
    }
    void TearDown() override { dtResetAllocHooks(); }
};

TEST_F(dtNavMemory, EveryRefusedRequestIsReportedAndNothingLeaks)
{
    dynamic_array<uint8_t> hole = TileBytes(HoleTile());
    dynamic_array<uint8_t> island = TileBytes(IslandTile());
    const float west[3] = {1.5f, 0.0f, 5.0f};
    const float east[3] = {8.5f, 0.0f, 5.0f};
    const dtQueryFilter filter = WalkAll();
    bool wholeRun = false;
    for (int budget = 0; budget < 200 && !wholeRun; ++budget)
    {
        g_Budget = budget;
        dtNavMesh* mesh = createMesh();
        if (mesh == nullptr)
        {
            EXPECT_EQ(g_Live, 0) << budget;
            continue;
        }
        const dtResult init = initMesh(*mesh, Params());
        if (dtFailed(init))
        {
            EXPECT_EQ(init, ResultFailure | ResultOutOfMemory) << budget;
            destroyMesh(mesh);
            EXPECT_EQ(g_Live, 0) << budget;
            continue;
        }
        int inserted = 0;
        // Flags of 0 leave the bytes with these arrays, so the same data can be inserted again in
        // the next round.
        for (dynamic_array<uint8_t>* bytes : {&hole, &island})
        {
            const dtResult result =
                insertTile(*mesh, bytes->data(), static_cast<int32_t>(bytes->size()), 0, 0, nullptr);
            EXPECT_TRUE(result == ResultSuccess || result == (ResultFailure | ResultOutOfMemory)) << budget;
            inserted += result == ResultSuccess;
        }
        EXPECT_EQ(mesh->tileCount, inserted) << budget;

        bool searched = false;
        // A null query is an accepted outcome here; the round then just does not count as whole.
        if (dtNavMeshQuery* query = createQuery(*mesh, 32))
        {
            const dtMeshTile* tile = tileAt(*mesh, 0, 0, 0);
            if (tile != nullptr)
            {
                const dtNavRef base = tileRef(*mesh, *tile);
                dtResult status =
                    beginPathSearch(*query, base | HoleCell(0, 1), base | HoleCell(2, 1), west, east, filter);
                while (dtInProgress(status))
                    status = stepPathSearch(*query, 8, nullptr);
                int count = 0;
                dtNavRef path[16];
                searched = !dtFailed(finishPathSearch(*query, &count)) &&
                           !dtFailed(copyPath(*query, path, &count, 16)) && count == 5;
            }
            destroyQuery(query);
        }
        // Links that could not be taken leave tiles inserted but polygons apart; with room for all, the path is whole.
        wholeRun = inserted == 2 && searched && g_Budget > 0;
        destroyMesh(mesh);
        EXPECT_EQ(g_Live, 0) << budget;
    }
    // Fails if no budget below 200 was enough for a complete run, which would mean the later steps
    // were never reached.
    EXPECT_TRUE(wholeRun);
}
} // namespace
