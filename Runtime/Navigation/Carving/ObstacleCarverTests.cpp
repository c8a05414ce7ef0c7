/*
 * Runs the carver against a navigation mesh: boxes are placed, frames are run by hand, and the
 * tile in the mesh is compared with its source block. TestTiles plays the owner of the tiles; a
 * tile whose data pointer equals the source's is uncut, and a different pointer means a carved
 * block. Some tests compare carved bytes instead, so that the same obstacles must give the same
 * tile whatever their order, the worker count or the way they moved there.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Navigation/Carving/ObstacleCarver.h"
#include "Runtime/Navigation/Carving/TestData/CarveTestTiles.h"
#include "Runtime/Navigation/Carving/TileCarving.h"
#include "Runtime/Navigation/Crowd/TestData/CrowdTestScene.h"
#include "Runtime/Navigation/Mesh/dtNavMeshQuery.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/Transform.h"

namespace obstacle_carver_tests
{
// Source tiles in a test mesh, served as a navigation manager serves its loaded data.
class TestTiles final : public ICarveTileService
{
public:
    // These values fix the distances the tests rely on: the carver widens a tile by 0.5 x 1.415 =
    // 0.7075 on each side in x and z, and by 2 upwards.
    TestTiles()
    {
        params = navtest::Params();
        params.clearanceHeight = 2.0f;
        params.linkRadius = 0.5f;
    }
    void Load(int32_t surface, NavMeshTileRecord record)
    {
        // Load surfaces in ascending id: CollectTileBounds hands the sources out in load order,
        // and the service promises ascending surfaces.
        Source& source = sources.emplace_back();
        source.surface = surface;
        source.x = record.x;
        source.y = record.y;
        source.bytes = navtest::TileBytes(record);
        // Flag 0 leaves the block with source.bytes: the mesh points into it without owning it,
        // which is what lets the tests compare addresses.
        EXPECT_EQ(insertTile(*mesh.mesh, source.bytes.data(), static_cast<int32_t>(source.bytes.size()), 0,
                             static_cast<uint32_t>(surface), nullptr),
                  ResultSuccess);
    }
    const uint8_t* SourceOf(int32_t surface, int32_t x, int32_t y) const
    {
        for (const Source& s : sources)
        {
            if (s.surface == surface && s.x == x && s.y == y)
                return s.bytes.data();
        }
        return nullptr;
    }
    const dtMeshTile* TileAt(int32_t surface, int32_t x, int32_t y) const
    {
        return tileAt(*mesh.mesh, static_cast<uint32_t>(surface), x, y);
    }

    const dtMeshParams& GetCarveParams() const override { return params; }
    void CollectTileBounds(dynamic_array<CarveTileBounds>& out) const override
    {
        for (const Source& s : sources)
        {
            const dtTileHeader& h = *reinterpret_cast<const dtTileHeader*>(s.bytes.data());
            out.push_back(CarveTileBounds{s.surface, s.x, s.y, MinMaxAABB(Vector3f(h.bmin), Vector3f(h.bmax))});
        }
    }
    const uint8_t* FindTileData(int32_t surface, int32_t x, int32_t y) const override
    {
        // The workers call this, so it only reads, and no tile may be loaded while a batch runs.
        return SourceOf(surface, x, y);
    }
    void RemoveTileAt(int32_t surface, int32_t x, int32_t y) override
    {
        const dtNavRef ref = tileRefAt(*mesh.mesh, static_cast<uint32_t>(surface), x, y);
        if (ref != 0)
            (void)eraseTile(*mesh.mesh, ref, nullptr, nullptr);
    }
    void RestoreSourceTile(int32_t surface, int32_t x, int32_t y) override
    {
        const uint8_t* source = SourceOf(surface, x, y);
        const dtMeshTile* current = TileAt(surface, x, y);
        // The same address means the source is already in place. Returning before the counter
        // makes restores count real swaps only.
        if (current != nullptr && current->data == source)
            return;
        // The carved tile has to leave its place before the source can take it; its block goes
        // with it, as it was inserted with kTileFreeData.
        RemoveTileAt(surface, x, y);
        ++restores;
        for (Source& s : sources)
        {
            if (s.bytes.data() == source)
                (void)insertTile(*mesh.mesh, s.bytes.data(), static_cast<int32_t>(s.bytes.size()), 0,
                                 static_cast<uint32_t>(surface), nullptr);
        }
    }
    void AddCarvedTile(int32_t surface, int32_t x, int32_t y, uint8_t* data, int32_t size) override
    {
        (void)x;
        (void)y;
        ++carvedInserts;
        lastCarved.assign(data, data + size);
        // With kTileFreeData the mesh owns the block once the insert succeeds; after a failure it
        // is still ours and must be freed here.
        if (dtFailed(insertTile(*mesh.mesh, data, size, kTileFreeData, static_cast<uint32_t>(surface), nullptr)))
            navFree(data);
    }

    struct Source
    {
        int32_t surface;
        int32_t x;
        int32_t y;
        dynamic_array<uint8_t> bytes{kMemTest};
    };
    navtest::TestMesh mesh;
    dtMeshParams params;
    std::vector<Source> sources;
    int restores = 0;
    int carvedInserts = 0;
    std::vector<uint8_t> lastCarved;
};

class ObstacleCarverTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        m_HadManager = GetNavMeshManager() != nullptr;
        DestroyNavMeshManager();
        MessageHandler& handler = GetMessageHandler();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        NavMeshObstacle::InitializeClass();
        handler.ResolveCallbacks();
    }
    void TearDown() override
    {
        // The test body's locals are gone by now, so no carver still points at a box destroyed
        // here.
        for (int32_t id : m_Created)
            DestroyObjectWithChecks(FindObjectInRegistry(id));
        if (m_HadManager)
            CreateNavMeshManager();
        ResetMessageHandlerForTests();
    }

    // A box obstacle of half size (1, 1, 1) standing on the ground at (x, z).
    NavMeshObstacle& MakeBox(float x, float z, float halfSize = 1.0f)
    {
        GameObject& gameObject = CreateGameObject("box", {"Transform"});
        m_Created.push_back(gameObject.GetInstanceID());
        gameObject.QueryTransform()->SetPosition(Vector3f(x, 0.0f, z));
        auto& obstacle =
            *static_cast<NavMeshObstacle*>(AddComponentInternal(gameObject, TypeOf::NavMeshObstacle.persistentTypeID));
        obstacle.SetShape(NavMeshObstacle::kBox);
        // The parameter sets x and z only; the half height stays 1. A default box at x 5 covers 4
        // to 6.
        obstacle.SetSize(Vector3f(halfSize, 1.0f, halfSize));
        obstacle.SetCarving(true);
        return obstacle;
    }
    // Moves the obstacle and lets it raise its carve version as the manager's slot would.
    static void Move(NavMeshObstacle& obstacle, float x, float z)
    {
        obstacle.GetGameObject().QueryTransform()->SetPosition(Vector3f(x, 0.0f, z));
        obstacle.UpdateCarveState(0.1f);
    }
    // Runs a whole frame in one go. Scheduling needs the collected list, and ApplyResults waits
    // for the jobs, so the tiles are final on return.
    static void Frame(ObstacleCarver& carver)
    {
        carver.CollectJobs();
        carver.ScheduleJobs();
        carver.ApplyResults();
    }

    // A row of tiles, each cut by two boxes, on a queue of the given workers: every tile's bytes. With
    // moves, the boxes start a tile and a half further east and come back over that many frames.
    std::vector<std::vector<uint8_t>> CarvedRow(int workers, int moves = 0)
    {
        // Declared before the carver and so destroyed after it: the carver's destructor may still
        // wait for jobs on this queue.
        crowdtest::ScopedJobQueue queue(workers);
        TestTiles tiles;
        for (int x = 0; x < 6; ++x)
        {
            NavMeshTileRecord tile = carvetest::FullTile();
            tile.x = x;
            // The grid place and the vertices must move together: tile 2 gets x 2 and covers 20 to
            // 30.
            for (NavMeshTilePolygon& polygon : tile.polygons)
            {
                for (auto& v : polygon.vertices)
                    v[0] += 10.0f * x;
            }
            tiles.Load(1, tile);
        }
        ObstacleCarver carver(tiles);
        std::vector<int32_t> handles(12, -1);
        std::vector<NavMeshObstacle*> boxes;
        // Boxes 0 and 1 stand at 2.5 and 7.5 in the first tile, box 2 at 12.5 in the second, and
        // so on. With half size 1 each stays 1.5 from the tile's border, beyond the 0.7075
        // widening, so no box reaches a neighbouring tile.
        const auto placeX = [](int i) { return 2.5f + 5.0f * static_cast<float>(i); };
        const auto placeZ = [](int i) { return 3.0f + static_cast<float>(i % 3); };
        for (int i = 0; i < 12; ++i)
        {
            // With moves, box 0 starts at 17.5 and box 11 at 72.5, past the row's end at 60, so
            // the first frame leaves the first tile uncut.
            boxes.push_back(&MakeBox(placeX(i) + (moves > 0 ? 15.0f : 0.0f), placeZ(i)));
            // Each move is a new shape at once, not after a rest.
            boxes.back()->SetCarveOnlyStationary(false);
            carver.AddObstacle(*boxes.back(), handles[i]);
        }
        Frame(carver);
        for (int step = moves - 1; step >= 0; --step)
        {
            // For 3 moves the offsets are 10, 5 and 0. The last is exactly 0, so the boxes end on
            // the very floats of a direct placement, as a comparison of bytes requires.
            for (int i = 0; i < 12; ++i)
                Move(*boxes[i], placeX(i) + 15.0f * static_cast<float>(step) / static_cast<float>(moves), placeZ(i));
            Frame(carver);
        }
        std::vector<std::vector<uint8_t>> bytes;
        for (int x = 0; x < 6; ++x)
        {
            const dtMeshTile* tile = tiles.TileAt(1, x, 0);
            // Guards the comparison: tiles that were never cut would match in every run.
            EXPECT_NE(tile->data, tiles.SourceOf(1, x, 0)) << x;
            bytes.emplace_back(tile->data, tile->data + tile->dataSize);
        }
        return bytes;
    }

    std::vector<int32_t> m_Created;
    bool m_HadManager = false;
};

// The polygons of the path between two points, empty when there is none.
std::vector<dtNavRef> PathBetween(const dtNavMesh& mesh, const float* from, const float* to)
{
    dtNavMeshQuery* query = createQuery(mesh, 2048);
    const dtQueryFilter filter = navtest::WalkAll();
    // The small sideways reach keeps an endpoint from snapping to distant ground: inside a wider
    // hole it finds no polygon, and the path stays empty.
    const float extents[3] = {0.1f, 1.0f, 0.1f};
    dtNavRef start = 0, end = 0;
    float snapped[3];
    (void)findNearestPoly(*query, from, extents, filter, &start, snapped);
    (void)findNearestPoly(*query, to, extents, filter, &end, snapped);
    std::vector<dtNavRef> path;
    if (start != 0 && end != 0 && !dtFailed(beginPathSearch(*query, start, end, from, to, filter)))
    {
        int iterations = 0;
        while (dtInProgress(stepPathSearch(*query, 1000, &iterations)))
        {
        }
        int count = 0;
        (void)finishPathSearch(*query, &count);
        path.resize(static_cast<size_t>(count));
        if (count > 0)
            (void)copyPath(*query, path.data(), &count, count);
        // A search that cannot reach its goal may still return polygons leading towards it; such a
        // partial path counts as none.
        if (path.empty() || path.back() != end)
            path.clear();
    }
    destroyQuery(query);
    return path;
}

bool PathCrosses(const dtNavMesh& mesh, const std::vector<dtNavRef>& path, const float* point)
{
    // Tests the polygons of the path, not the line walked through them: true means that one of
    // them covers the point in 2D.
    for (dtNavRef ref : path)
    {
        float verts[18];
        dtNavRef neighbours[6];
        const int count = polyVertsAndNeighbours(mesh, ref, verts, neighbours, 1);
        if (pointInConvexPoly2D(point, verts, count))
            return true;
    }
    return false;
}
} // namespace obstacle_carver_tests

using namespace obstacle_carver_tests;

TEST_F(ObstacleCarverTest, ABoxAcrossThePathCutsTheTileAndTakingItAwayRestoresTheSourceOnce)
{
    TestTiles tiles;
    tiles.Load(1, carvetest::FullTile());
    ObstacleCarver carver(tiles);
    const float west[3] = {1, 0, 5}, east[3] = {9, 0, 5}, middle[3] = {5, 0, 5};
    // The uncut ground must lead through the middle first, or the detour checked below would prove
    // nothing.
    ASSERT_TRUE(PathCrosses(*tiles.mesh.mesh, PathBetween(*tiles.mesh.mesh, west, east), middle));

    NavMeshObstacle& box = MakeBox(5, 5);
    int32_t handle = -1;
    carver.AddObstacle(box, handle);
    EXPECT_EQ(handle, 0);
    Frame(carver);
    EXPECT_EQ(tiles.carvedInserts, 1);
    EXPECT_NE(tiles.TileAt(1, 0, 0)->data, tiles.SourceOf(1, 0, 0));
    const std::vector<dtNavRef> around = PathBetween(*tiles.mesh.mesh, west, east);
    ASSERT_FALSE(around.empty());
    EXPECT_FALSE(PathCrosses(*tiles.mesh.mesh, around, middle));

    // Nothing changed: no job.
    carver.CollectJobs();
    // The box's carve version is the one the last collect stored, so there are neither new nor
    // dirty bounds.
    EXPECT_TRUE(carver.GetJobs().empty());

    carver.RemoveObstacle(handle);
    EXPECT_EQ(handle, -1);
    carver.CollectJobs();
    ASSERT_EQ(carver.GetJobs().size(), 1u);
    // The removed box left its bounds dirty, and no standing obstacle overlaps the tile, so the
    // job comes without shapes.
    EXPECT_TRUE(carver.GetJobs()[0].shapes.empty());
    carver.ScheduleJobs();
    carver.ApplyResults();
    EXPECT_EQ(tiles.TileAt(1, 0, 0)->data, tiles.SourceOf(1, 0, 0));
    EXPECT_EQ(tiles.restores, 1);
    EXPECT_TRUE(PathCrosses(*tiles.mesh.mesh, PathBetween(*tiles.mesh.mesh, west, east), middle));

    // A box that cuts nothing (above the ground) asks for the source already in place: nothing happens.
    NavMeshObstacle& high = MakeBox(5, 5);
    high.GetGameObject().QueryTransform()->SetPosition(Vector3f(5, 5, 5));
    carver.AddObstacle(high, handle);
    EXPECT_EQ(handle, 0) << "the freed slot is taken again";
    // The ref and the restore count are both compared, so a tile taken out and put back would be
    // noticed.
    const dtNavRef before = tileRefAt(*tiles.mesh.mesh, 1, 0, 0);
    Frame(carver);
    EXPECT_EQ(tileRefAt(*tiles.mesh.mesh, 1, 0, 0), before);
    EXPECT_EQ(tiles.restores, 1);
}

TEST_F(ObstacleCarverTest, MovingFromOneTileToAnotherRebuildsBothInOneFrame)
{
    TestTiles tiles;
    tiles.Load(1, carvetest::FullTile());
    NavMeshTileRecord next = carvetest::FullTile();
    next.x = 1;
    for (NavMeshTilePolygon& polygon : next.polygons)
    {
        for (auto& v : polygon.vertices)
            v[0] += 10.0f;
    }
    tiles.Load(1, next);
    ObstacleCarver carver(tiles);
    // The box covers x 3 to 5, while the second tile's widened bounds begin at 9.2925, so only the
    // first tile is cut.
    NavMeshObstacle& box = MakeBox(4, 5);
    int32_t handle = -1;
    carver.AddObstacle(box, handle);
    Frame(carver);
    EXPECT_NE(tiles.TileAt(1, 0, 0)->data, tiles.SourceOf(1, 0, 0));
    EXPECT_EQ(tiles.TileAt(1, 1, 0)->data, tiles.SourceOf(1, 1, 0));

    // The box now covers 15 to 17, past the first tile's 10.7075, so that tile gets its job from
    // the old bounds alone.
    Move(box, 16, 5);
    carver.CollectJobs();
    ASSERT_EQ(carver.GetJobs().size(), 2u);
    EXPECT_EQ(carver.GetJobs()[0].x, 0);
    EXPECT_TRUE(carver.GetJobs()[0].shapes.empty()) << "the old place comes through the dirty bounds";
    EXPECT_EQ(carver.GetJobs()[1].x, 1);
    EXPECT_EQ(carver.GetJobs()[1].shapes.size(), 1u);
    carver.ScheduleJobs();
    carver.ApplyResults();
    EXPECT_EQ(tiles.TileAt(1, 0, 0)->data, tiles.SourceOf(1, 0, 0));
    EXPECT_NE(tiles.TileAt(1, 1, 0)->data, tiles.SourceOf(1, 1, 0));
}

TEST_F(ObstacleCarverTest, BoundsTouchingTheWidenedTileBoxCount)
{
    // The tile spans x up to 10, widened by 0.5 x 1.415; a box of half size 1 reaches it from 1.7075 + 10.
    const float reach = 10.0f + 0.5f * 1.415f;
    struct Case
    {
        float x;
        size_t jobs;
    };
    // At 11.7075 the box's west side lies on the widened edge at 10.7075 and touching is enough;
    // at 11.7175 it starts 0.01 beyond and no job is made.
    for (const Case& c : {Case{reach + 1.0f, 1u}, Case{reach + 1.01f, 0u}})
    {
        TestTiles tiles;
        tiles.Load(1, carvetest::FullTile());
        ObstacleCarver carver(tiles);
        NavMeshObstacle& box = MakeBox(c.x, 5);
        int32_t handle = -1;
        carver.AddObstacle(box, handle);
        carver.CollectJobs();
        EXPECT_EQ(carver.GetJobs().size(), c.jobs) << c.x;
        carver.ApplyResults();
    }
}

TEST_F(ObstacleCarverTest, ANewSurfaceIsCarvedByTheObstaclesAlreadyThereAndWithoutThemNothingHappens)
{
    TestTiles tiles;
    ObstacleCarver carver(tiles);
    tiles.Load(1, carvetest::FullTile());
    carver.AddSurface(1);
    // No obstacle: nothing, and the pending surface waits.
    carver.CollectJobs();
    // The collect returns before it clears the new surfaces, so surface 1 is still pending when
    // the box arrives.
    EXPECT_TRUE(carver.GetJobs().empty());

    NavMeshObstacle& box = MakeBox(5, 5);
    int32_t handle = -1;
    carver.AddObstacle(box, handle);
    Frame(carver);
    // The tile qualifies twice, through the new surface and the new box, yet gets a single job and
    // one insert.
    EXPECT_EQ(tiles.carvedInserts, 1);

    // A second surface loaded under the unchanged box is carved too; the first is left alone.
    tiles.Load(2, carvetest::FullTile(0.5f));
    carver.AddSurface(2);
    carver.CollectJobs();
    // The box's version is unchanged and nothing is dirty, so only the pending surface can bring a
    // job.
    ASSERT_EQ(carver.GetJobs().size(), 1u);
    EXPECT_EQ(carver.GetJobs()[0].surface, 2);
    carver.ScheduleJobs();
    carver.ApplyResults();
    EXPECT_NE(tiles.TileAt(2, 0, 0)->data, tiles.SourceOf(2, 0, 0));
}

TEST_F(ObstacleCarverTest, ObstaclesInEitherOrderGiveTheSameTile)
{
    std::vector<uint8_t> carved[2];
    for (int order = 0; order < 2; ++order)
    {
        TestTiles tiles;
        tiles.Load(1, carvetest::FullTile());
        ObstacleCarver carver(tiles);
        NavMeshObstacle& a = MakeBox(3, 3);
        NavMeshObstacle& b = MakeBox(6.5f, 7, 0.7f);
        int32_t ha = -1, hb = -1;
        // The two boxes swap slots with the order, but the job sorts by x and puts the one at 3
        // before the one at 6.5 both times.
        carver.AddObstacle(order == 0 ? a : b, ha);
        carver.AddObstacle(order == 0 ? b : a, hb);
        Frame(carver);
        carved[order] = tiles.lastCarved;
    }
    // Two empty results would be equal as well.
    ASSERT_FALSE(carved[0].empty());
    EXPECT_EQ(carved[0], carved[1]);
}

TEST_F(ObstacleCarverTest, OneAndThreeWorkersGiveTheSameTiles)
{
    // Three workers may finish in any order, but each writes the result at its job's index, and
    // they are applied by index.
    EXPECT_EQ(CarvedRow(1), CarvedRow(3));
}

TEST_F(ObstacleCarverTest, BoxesMovedIntoPlaceOverFramesGiveTheTilesOfBoxesPlacedThereAtOnce)
{
    const std::vector<std::vector<uint8_t>> placed = CarvedRow(1);
    // Each frame carves from the source block again, so the cuts made at offsets 15, 10 and 5 must
    // leave no trace in the final bytes.
    EXPECT_EQ(CarvedRow(1, 3), placed);
    EXPECT_EQ(CarvedRow(3, 3), placed);
}
