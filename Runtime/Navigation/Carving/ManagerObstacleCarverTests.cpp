/*
 * Runs carving end to end through the global navigation manager, with real obstacle components on
 * game objects. A box made by MakeBox is picked up by UpdateObstacles, which starts the jobs, and
 * Update puts their results into the mesh. The tests read the outcome in two ways: whether the
 * tile's data pointer is still the source block, and whether a path from west to east still
 * crosses the middle. Several of them break the usual order on purpose, by unloading, destroying
 * or repeating a step between start and apply.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/Navigation/Carving/ManagerObstacleCarver.h"
#include "Runtime/Navigation/Carving/ObstacleCarver.h"
#include "Runtime/Navigation/Carving/TestData/CarveTestTiles.h"
#include "Runtime/Navigation/Crowd/TestData/CrowdTestScene.h"
#include "Runtime/Navigation/Mesh/dtNavMeshQuery.h"
#include "Runtime/Navigation/NavMeshData.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/Transform.h"

namespace manager_carving_tests
{
// One surface with a single tile. An uncarved tile in the mesh points at this very buffer, which
// is how the tests tell source from carved data.
std::unique_ptr<NavMeshData> FullTileData()
{
    auto data = std::make_unique<NavMeshData>(kMemTest);
    data->meshParams = navtest::Params();
    data->meshParams.clearanceHeight = 2.0f;
    data->meshParams.linkRadius = 0.5f;
    const dynamic_array<uint8_t> bytes = navtest::TileBytes(carvetest::FullTile());
    data->tiles.emplace_back();
    data->tiles.back().data.assign(bytes.begin(), bytes.end());
    return data;
}

// Gives each test a fresh manager wired to the carver under test, and puts the global state back
// afterwards. Obstacles are remembered by instance ID, not by pointer.
class ManagerCarvingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        // Both must be recorded before the lines below replace the manager and its hooks.
        m_HadManager = GetNavMeshManager() != nullptr;
        m_Hooks = GetObstacleCarverHooks();
        DestroyNavMeshManager();
        // Set before the manager exists, so it cannot pick up other hooks when it makes its
        // carver.
        GetObstacleCarverHooks() = {&CreateManagerObstacleCarver, &DestroyManagerObstacleCarver};
        CreateNavMeshManager();
        MessageHandler& handler = GetMessageHandler();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        NavMeshObstacle::InitializeClass();
        handler.ResolveCallbacks();
    }
    void TearDown() override
    {
        // Objects go before the manager, so obstacles can still leave it in the normal way. Some
        // tests have destroyed the manager by now, and then they go without one.
        for (int32_t id : m_Created)
            DestroyObjectWithChecks(FindObjectInRegistry(id));
        DestroyNavMeshManager();
        // Restored only after the manager is gone, so its carver is freed by the function that
        // matches its creation.
        GetObstacleCarverHooks() = m_Hooks;
        if (m_HadManager)
            CreateNavMeshManager();
        ResetMessageHandlerForTests();
    }

    // A unit box that carves, at height 0. The reference is to a component of the game object and
    // dangles once that object is destroyed.
    NavMeshObstacle& MakeBox(float x, float z)
    {
        GameObject& gameObject = CreateGameObject("box", {"Transform"});
        m_Created.push_back(gameObject.GetInstanceID());
        gameObject.QueryTransform()->SetPosition(Vector3f(x, 0.0f, z));
        auto& obstacle =
            *static_cast<NavMeshObstacle*>(AddComponentInternal(gameObject, TypeOf::NavMeshObstacle.persistentTypeID));
        obstacle.SetShape(NavMeshObstacle::kBox);
        obstacle.SetSize(Vector3f(1.0f, 1.0f, 1.0f));
        obstacle.SetCarving(true);
        return obstacle;
    }
    static NavMeshManager& Manager() { return *GetNavMeshManager(); }
    // The obstacle slot starts the jobs; the next frame's agent slot applies them first.
    static void Frame()
    {
        // One call is enough for a change to reach the mesh, since the Update after it stands in
        // for the following frame's agent slot.
        Manager().UpdateObstacles(0.1f);
        Manager().Update(0.1f);
    }

    // Whether the path from west to east runs over the tile's middle.
    static bool PathCrossesTheMiddle()
    {
        // Snaps both ends to polygons, runs the search to its end and tests each polygon of the
        // path for the point (5, 5). The straight line between the ends passes through that point,
        // so an uncut tile gives true and a detour round a box gives false.
        dtNavMeshQuery& query = *Manager().GetQuery();
        const dtQueryFilter filter = navtest::WalkAll();
        const float west[3] = {1, 0, 5}, east[3] = {9, 0, 5}, middle[3] = {5, 0, 5};
        // Narrow in x and z, so an end snaps to the ground at its own place and not to a polygon
        // further off.
        const float extents[3] = {0.1f, 1.0f, 0.1f};
        dtNavRef start = 0, end = 0;
        float snapped[3];
        (void)findNearestPoly(query, west, extents, filter, &start, snapped);
        (void)findNearestPoly(query, east, extents, filter, &end, snapped);
        EXPECT_NE(start, 0u);
        EXPECT_NE(end, 0u);
        EXPECT_FALSE(dtFailed(beginPathSearch(query, start, end, west, east, filter)));
        int iterations = 0;
        while (dtInProgress(stepPathSearch(query, 1000, &iterations)))
        {
        }
        int count = 0;
        (void)finishPathSearch(query, &count);
        std::vector<dtNavRef> path(static_cast<size_t>(count));
        (void)copyPath(query, path.data(), &count, count);
        // A path that only got part of the way would end in another polygon. This separates a real
        // detour from a blocked route.
        EXPECT_EQ(path.back(), end);
        for (dtNavRef ref : path)
        {
            // Room for 6 vertices of 3 floats, the most a polygon has.
            float verts[18];
            dtNavRef neighbours[6];
            const int n = polyVertsAndNeighbours(*Manager().GetMesh(), ref, verts, neighbours, 1);
            if (pointInConvexPoly2D(middle, verts, n))
                return true;
        }
        return false;
    }

    std::vector<int32_t> m_Created;
    bool m_HadManager = false;
    ObstacleCarverHooks m_Hooks;
};
} // namespace manager_carving_tests

using namespace manager_carving_tests;

TEST_F(ManagerCarvingTest, ABoxPlacedAcrossThePathCutsTheTileAndTheBoxMovedAwayRestoresIt)
{
    const auto data = FullTileData();
    // The first load into a new manager gives surface 1, the number the tile lookups below rely
    // on.
    ASSERT_EQ(Manager().LoadData(*data), 1);
    ASSERT_NE(Manager().GetCarver(), nullptr);
    const uint8_t* source = data->tiles[0].data.data();
    EXPECT_TRUE(PathCrossesTheMiddle());

    NavMeshObstacle& box = MakeBox(5, 5);
    Frame();
    // A handle of -1 means the obstacle is not in the carver.
    ASSERT_NE(Manager().GetObstacleCarveHandle(box.GetManagerIndex()), -1);
    EXPECT_NE(tileAt(*Manager().GetMesh(), 1, 0, 0)->data, source);
    EXPECT_FALSE(PathCrossesTheMiddle());

    // Moving it off the tile makes it a moving obstacle, which leaves the carver: the source comes back.
    box.GetGameObject().QueryTransform()->SetPosition(Vector3f(50, 0, 5));
    Frame();
    EXPECT_EQ(Manager().GetObstacleCarveHandle(box.GetManagerIndex()), -1);
    EXPECT_EQ(tileAt(*Manager().GetMesh(), 1, 0, 0)->data, source);
    EXPECT_TRUE(PathCrossesTheMiddle());
}

TEST_F(ManagerCarvingTest, UnloadingWithCarvedTilesAndDestroyingWithJobsInFlightLeaveNothingBehind)
{
    const auto data = FullTileData();
    ASSERT_EQ(Manager().LoadData(*data), 1);
    MakeBox(5, 5);
    Frame();
    EXPECT_NE(tileAt(*Manager().GetMesh(), 1, 0, 0)->data, data->tiles[0].data.data());
    Manager().UnloadSurface(1);
    // With its last surface gone the manager may have no mesh at all, so either outcome counts as
    // unloaded.
    EXPECT_TRUE(Manager().GetMesh() == nullptr || tileAt(*Manager().GetMesh(), 1, 0, 0) == nullptr);

    // Scheduled but never applied: the manager's end frees the carved block (a leak check would catch it).
    ASSERT_NE(Manager().LoadData(*data), 0);
    ASSERT_NE(Manager().GetCarver(), nullptr);
    IObstacleCarver& carver = *Manager().GetCarver();
    carver.CollectJobs();
    // The cast gives access to the job list of the concrete carver.
    ASSERT_EQ(dynamic_cast<ObstacleCarver&>(carver).GetJobs().size(), 1u) << "the new surface under the box";
    carver.ScheduleJobs();
    DestroyNavMeshManager();
    EXPECT_EQ(GetNavMeshManager(), nullptr);
}

TEST_F(ManagerCarvingTest, ABatchStillOnTheWorkersIsWaitedForAndFreedWhenTheManagerGoes)
{
    // Declared first, so the queue outlives the surfaces and is still running when the manager is
    // destroyed below.
    crowdtest::ScopedJobQueue queue(3);
    std::vector<std::unique_ptr<NavMeshData>> surfaces;
    for (int i = 0; i < 4; ++i)
    {
        surfaces.push_back(FullTileData());
        ASSERT_NE(Manager().LoadData(*surfaces.back()), 0);
    }
    // The boxes stand at x 1.5 to 8.5 with z cycling through 2, 5 and 8, which spreads the cuts
    // over the tile.
    for (int i = 0; i < 8; ++i)
        MakeBox(1.5f + static_cast<float>(i), 2.0f + static_cast<float>(i % 3) * 3.0f);
    // The obstacle slot leaves the jobs running until the next agent slot, which never comes.
    Manager().UpdateObstacles(0.1f);
    // Jobs are counted by tile, not by obstacle: eight boxes over four surfaces of one tile each
    // make 4.
    ASSERT_EQ(dynamic_cast<ObstacleCarver&>(*Manager().GetCarver()).GetJobs().size(), 4u);
    DestroyNavMeshManager();
    EXPECT_EQ(GetNavMeshManager(), nullptr);
}

TEST_F(ManagerCarvingTest, AnObstacleGoneOrDisabledWhileItsJobRunsHasItsCutUndoneOnTheNextFrame)
{
    crowdtest::ScopedJobQueue queue(3);
    const auto data = FullTileData();
    ASSERT_EQ(Manager().LoadData(*data), 1);
    const uint8_t* source = data->tiles[0].data.data();
    // Each pass ends with the source tile restored, so the second starts from the same state as
    // the first.
    for (const bool destroy : {true, false})
    {
        NavMeshObstacle& box = MakeBox(5, 5);
        Manager().UpdateObstacles(0.1f);
        ASSERT_NE(Manager().GetObstacleCarveHandle(box.GetManagerIndex()), -1);
        // The job copied the shape: the obstacle may go while it runs.
        if (destroy)
        {
            DestroyObjectWithChecks(&box.GetGameObject());
            // MakeBox appended this ID last. Left in the list, it would send TearDown looking for
            // an object that is gone.
            m_Created.pop_back();
        }
        else
        {
            box.SetEnabled(false);
        }
        // Only the agent slot runs here, so the started batch is applied before the carver can
        // collect the obstacle's departure.
        Manager().Update(0.1f);
        EXPECT_NE(tileAt(*Manager().GetMesh(), 1, 0, 0)->data, source) << destroy << ": the batch in flight lands";
        // This obstacle slot notices that the obstacle has left and its tile is put back.
        Frame();
        EXPECT_EQ(tileAt(*Manager().GetMesh(), 1, 0, 0)->data, source) << destroy;
        EXPECT_TRUE(PathCrossesTheMiddle()) << destroy;
    }
}

TEST_F(ManagerCarvingTest, ASurfaceUnloadedWithItsResultWaitingComesBackCarvedWhenLoadedAgain)
{
    crowdtest::ScopedJobQueue queue(3);
    const auto data = FullTileData();
    ASSERT_EQ(Manager().LoadData(*data), 1);
    MakeBox(5, 5);
    Manager().UpdateObstacles(0.1f);
    // Unloads between start and apply, so the batch's result belongs to a surface that no longer
    // exists when it is applied.
    Manager().UnloadSurface(1);
    EXPECT_TRUE(Manager().GetMesh() == nullptr || tileAt(*Manager().GetMesh(), 1, 0, 0) == nullptr);
    const int32_t surface = Manager().LoadData(*data);
    ASSERT_NE(surface, 0);
    Frame();
    // A second frame is allowed because the first may be spent on the batch left from the unloaded
    // surface.
    Frame();
    const dtMeshTile* tile = tileAt(*Manager().GetMesh(), static_cast<uint32_t>(surface), 0, 0);
    ASSERT_NE(tile, nullptr);
    EXPECT_NE(tile->data, data->tiles[0].data.data());
    EXPECT_FALSE(PathCrossesTheMiddle());
}

TEST_F(ManagerCarvingTest, TheObstacleSlotRunTwiceBeforeTheAgentSlotLosesNoCarvedBlock)
{
    crowdtest::ScopedJobQueue queue(3);
    const auto data = FullTileData();
    ASSERT_EQ(Manager().LoadData(*data), 1);
    NavMeshObstacle& box = MakeBox(5, 5);
    // The second and third collects find the first batch unapplied, perhaps still on the workers.
    Manager().UpdateObstacles(0.1f);
    Manager().UpdateObstacles(0.1f);
    // The middle is covered at either size, so the checks at the end do not depend on which shape
    // the applied batch used.
    box.SetSize(Vector3f(0.5f, 1.0f, 0.5f));
    Manager().UpdateObstacles(0.1f);
    // Started twice, the batch still runs once: a leak check sees the blocks of a second run's overwrite.
    Manager().GetCarver()->ScheduleJobs();
    // A single agent slot has to deliver the cut, however often the obstacle slot ran before it.
    Manager().Update(0.1f);
    EXPECT_NE(tileAt(*Manager().GetMesh(), 1, 0, 0)->data, data->tiles[0].data.data());
    EXPECT_FALSE(PathCrossesTheMiddle());
}
