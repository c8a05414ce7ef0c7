/*
 * Exercises HeightMeshQuery on small hand-built floors, a wall and flat terrains, covering which
 * height wins, how blocks are registered and how queries behave on several threads. Tests fill a
 * Ground or a terrain list, register it with AddData, and compare the result and the position's y
 * after GetGroundHeight. The query keeps pointers to what it is given, so the meshes and terrain
 * lists have to stay alive while it is queried. A successful query overwrites y, which is why
 * tests that reuse a position often set y again first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Runtime/Navigation/TestData/FlatTerrains.h"
#include "Runtime/Objects/ObjectRegistry.h"

namespace
{
// Queries store this object's address, so it has static lifetime instead of being built as a
// temporary in each AddData call.
const HeightMeshTerrains kNoTerrains(kMemTest);

// One tile of ground, held as the navigation data would hold it.
struct Ground
{
    // A square floor of two triangles at height y over x and z in [-1, 1].
    void AddFloor(float y)
    {
        HeightMeshTile& tile = mesh[0];
        const auto first = int32_t(tile.vertices.size());
        for (const Vector3f& v :
             {Vector3f(-1.0f, y, -1.0f), Vector3f(1.0f, y, -1.0f), Vector3f(1.0f, y, 1.0f), Vector3f(-1.0f, y, 1.0f)})
            tile.vertices.push_back(v);
        // Indices are offset by the vertices already present: the second floor gets 4, 5, 6, 4, 6,
        // 7. Floors are therefore triangle pairs in the order added, starting at triangles 0, 2
        // and 4, which the tree in StackedFloors relies on.
        for (const int32_t i : {0, 1, 2, 0, 2, 3})
            tile.indices.push_back(first + i);
    }
    // The query rejects tiles by these bounds before looking at triangles, so they must enclose
    // the floors that should be found. The returned reference is to the member, so the Ground must
    // outlive its use.
    const HeightMesh& Mesh(const Vector3f& centre, const Vector3f& extents)
    {
        mesh[0].boundsCentre = centre;
        mesh[0].boundsExtents = extents;
        return mesh;
    }

    // Starts with one tile because AddFloor and Mesh write to mesh[0] directly.
    HeightMesh mesh = HeightMesh(1);
};

// Floors at 0 and 2 in one tile. With a tree, a subtree whose box lies far away comes first; its leaf claims
// a decoy floor at 1.5 under the probe that only a walk ignoring the escape would find.
const HeightMesh& StackedFloors(Ground& ground, bool tree)
{
    ground.AddFloor(0.0f);
    ground.AddFloor(2.0f);
    if (tree)
    {
        // The decoy is added only with a tree. Without nodes every triangle is tested, and a probe
        // at 2 would then rightly find 1.5 instead of the expected 0.
        ground.AddFloor(1.5f);
        // This box is far from the probe, so its index of -2 must carry the walk from node 0 to
        // node 2, past the decoy leaf. The case that exposes a wrong step is the probe at exactly
        // 2: it expects 0, but entering node 1 would give 1.5. In the others the decoy is above
        // the probe or the floor at 2 beats it.
        ground.mesh[0].nodes.push_back({{50.0f, 0.0f, 50.0f}, {60.0f, 2.0f, 60.0f}, -2, 0});
        ground.mesh[0].nodes.push_back({{-1.0f, 0.0f, -1.0f}, {1.0f, 2.0f, 1.0f}, 4, 2});
        ground.mesh[0].nodes.push_back({{-1.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 1.0f}, 0, 2});
        ground.mesh[0].nodes.push_back({{-1.0f, 2.0f, -1.0f}, {1.0f, 2.0f, 1.0f}, 2, 2});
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
        // The y expected afterwards, which for a miss is the starting y.
        float ground;
    };
    const Case cases[] = {
        {3.0f, 0.0f, true, 2.0f},    // above both: the upper floor
        {1.0f, 0.0f, true, 0.0f},    // between them: the lower
        {2.0f, 0.0f, true, 0.0f},    // exactly on the upper: not taken
        {1.6f, 0.5f, true, 2.0f},    // the offset lifts the probe above the upper floor
        {-0.5f, 0.0f, false, -0.5f}, // below both: nothing, the position unchanged
    };
    // Runs the same cases through both paths of the search, the plain test of all triangles and
    // the walk over the nodes.
    for (const bool tree : {false, true})
    {
        Ground ground;
        const HeightMesh& mesh = StackedFloors(ground, tree);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "tree " << tree << " y " << c.y << " offset " << c.offset);
            HeightMeshQuery query;
            query.Init(c.offset, 0.1f);
            query.AddData(7, mesh, kNoTerrains);
            // Lies off the floor's x = z diagonal by more than the sampling square reaches, so one
            // triangle of each floor has to supply the height alone.
            Vector3f position(0.3f, c.y, -0.2f);
            EXPECT_EQ(c.found, query.GetGroundHeight(position));
            // Exact comparison works because the floors are flat: clipping adds a y difference of
            // 0, so new vertices keep the floor's y.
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
    // This last Init also sets the radius for the wall below, so the wall is sampled over a square
    // reaching 0.001 to each side.
    query.Init(0.0f, -2.0f);
    EXPECT_EQ(0.001f, query.GetRadius());

    // A wall whose vertical edge (x = z = 0, from 0 to 1.5) stands right under the position.
    Ground wall;
    // Seen from above this triangle is just a line along x = z, with no area. Clipping works on
    // the 3D vertices, so the part near the edge still keeps at least three of them, including the
    // top at (0, 1.5, 0) that gives the height.
    for (const Vector3f& v : {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 1.5f, 0.0f), Vector3f(1.0f, 0.0f, 1.0f)})
        wall.mesh[0].vertices.push_back(v);
    for (const int32_t i : {0, 1, 2})
        wall.mesh[0].indices.push_back(i);
    query.AddData(1, wall.Mesh(Vector3f(0.5f, 0.75f, 0.5f), Vector3f(0.5f, 0.75f, 0.5f)), kNoTerrains);
    Vector3f position(0.0f, 2.0f, 0.0f);
    ASSERT_TRUE(query.GetGroundHeight(position));
    EXPECT_NEAR(position.y, 1.5f, 0.01f);
}

TEST(HeightMeshQuery, OnlyBlocksWithGroundAreRegisteredAndRemovingOthersChangesNothing)
{
    Ground ground;
    const HeightMesh& mesh = StackedFloors(ground, false);
    const HeightMesh noTiles;
    HeightMeshQuery query;
    query.Init(0.0f, 0.1f);
    query.AddData(1, noTiles, kNoTerrains);
    EXPECT_EQ(0u, query.GetDataCount());
    Vector3f position(0.0f, 3.0f, 0.0f);
    EXPECT_FALSE(query.GetGroundHeight(position));
    EXPECT_EQ(3.0f, position.y);

    query.AddData(1, mesh, kNoTerrains);
    // Removing an identifier that was never added leaves the map as it is.
    query.RemoveData(99);
    query.AddData(1, noTiles, kNoTerrains); // empty: the registered entry stays
    EXPECT_EQ(1u, query.GetDataCount());
    EXPECT_TRUE(query.GetGroundHeight(position));
    EXPECT_EQ(2.0f, position.y);

    query.RemoveData(1);
    EXPECT_EQ(0u, query.GetDataCount());
    position.y = 3.0f;
    EXPECT_FALSE(query.GetGroundHeight(position));
}

TEST(HeightMeshQuery, BlocksComeAndGoAndTheHighestGroundOfAllOfThemIsTaken)
{
    HeightMeshQuery query;
    // With offset 1, a position at y = 0 probes from 1, above both floors. The radius of 0 becomes
    // 0.001.
    query.Init(1.0f, 0.0f);
    Ground low;
    Ground high;
    low.AddFloor(0.25f);
    high.AddFloor(0.75f);
    // The floor is flat, so its bounds have no height; the inclusive box tests still accept it.
    query.AddData(1, low.Mesh(Vector3f(0.0f, 0.25f, 0.0f), Vector3f(1.0f, 0.0f, 1.0f)), kNoTerrains);
    query.AddData(2, high.Mesh(Vector3f(0.0f, 0.75f, 0.0f), Vector3f(1.0f, 0.0f, 1.0f)), kNoTerrains);
    Vector3f position(0.5f, 0.0f, 0.4f);
    EXPECT_TRUE(query.GetGroundHeight(position));
    EXPECT_EQ(0.75f, position.y) << "the highest over both blocks";
    query.RemoveData(2);
    // The query above left 0.75 here, which would put the next probe at 1.75 instead of 1.
    position.y = 0.0f;
    EXPECT_TRUE(query.GetGroundHeight(position));
    EXPECT_EQ(0.25f, position.y);
    // high.mesh can be passed directly because the earlier call to Mesh already set its bounds.
    query.AddData(1, high.mesh, kNoTerrains);
    position.y = 0.0f;
    EXPECT_TRUE(query.GetGroundHeight(position));
    EXPECT_EQ(0.75f, position.y) << "a block added again under its identifier replaces the entry";
    query.RemoveData(1);
    EXPECT_EQ(0u, query.GetDataCount());
}

// A floor of the height mesh over [-1, 1] and a terrain square over [0, 10] overlap at (0.5, 0.5).
TEST(HeightMeshQuery, TheGroundCloserToTheProbeWinsBetweenTheHeightMeshAndTheTerrains)
{
    struct Case
    {
        const char* what;
        std::vector<float> floors;
        std::vector<float> terrains;
        float x, z;
        bool found;
        float ground;
    };
    // Offset 1: a position at 0 probes from 1.
    const Case cases[] = {
        {"the height mesh alone", {0.5f}, {}, 0.5f, 0.5f, true, 0.5f},
        {"a terrain alone", {}, {0.25f}, 0.5f, 0.5f, true, 0.25f},
        {"the terrain closer", {-1.0f}, {0.5f}, 0.5f, 0.5f, true, 0.5f},
        {"the height mesh closer", {0.5f}, {-1.0f}, 0.5f, 0.5f, true, 0.5f},
        {"the highest terrain strictly below the probe", {}, {-2.0f, 0.75f, 1.0f, 3.0f}, 0.5f, 0.5f, true, 0.75f},
        {"outside the terrains, on the floor", {0.5f}, {0.25f}, -0.5f, 0.5f, true, 0.5f},
        {"outside both", {0.5f}, {0.25f}, 12.0f, 0.5f, false, 0.0f},
        {"everything above the probe", {1.5f}, {2.0f}, 0.5f, 0.5f, false, 0.0f},
    };
    // In the case with the terrain closer, the floor at -1 is 2 away from the probe and the
    // terrain at 0.5 is 0.5 away, so 0.5 wins. Among several terrains, the one at 1 equals the
    // probe height and is not below it, which leaves 0.75.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        navtest::FlatTerrains module;
        Ground ground;
        for (const float y : c.floors)
            ground.AddFloor(y);
        HeightMeshTerrains terrains(kMemTest);
        for (const float y : c.terrains)
            terrains.push_back(module.Add(Vector3f(0.0f, y, 0.0f)));
        const HeightMesh noTiles;
        HeightMeshQuery query;
        query.Init(1.0f, 0.01f);
        // Both arms of the conditional are const HeightMesh lvalues, so it yields a reference to
        // noTiles or to the ground's own mesh. A temporary copy here would leave the query with a
        // dangling pointer. The bounds span y from -2 to 2, enough for every floor in the cases.
        query.AddData(3,
                      c.floors.empty() ? noTiles : ground.Mesh(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 2.0f, 1.0f)),
                      terrains);
        Vector3f position(c.x, 0.0f, c.z);
        EXPECT_EQ(c.found, query.GetGroundHeight(position));
        EXPECT_EQ(c.ground, position.y);
    }
}

TEST(HeightMeshQuery, TerrainsNotLoadedOrWithoutATerrainModuleGiveNoGround)
{
    navtest::FlatTerrains module;
    HeightMeshTerrains terrains(kMemTest);
    terrains.push_back(module.Add(Vector3f(0.0f, 0.5f, 0.0f)));
    // This entry's identifier is meant to match no registered object. It is placed higher than the
    // first terrain and still below the probe at 1, so it would win if it were sampled.
    terrains.push_back({Vector3f(0.0f, 0.75f, 0.0f), terrains[0].terrainDataInstanceID + 100000});
    const HeightMesh noTiles;
    HeightMeshQuery query;
    query.Init(1.0f, 0.01f);
    query.AddData(1, noTiles, terrains);
    EXPECT_EQ(1u, query.GetDataCount()) << "terrains alone register a block";

    Vector3f position(2.0f, 0.0f, 2.0f);
    ASSERT_TRUE(query.GetGroundHeight(position));
    EXPECT_EQ(0.5f, position.y) << "the terrain whose data is not loaded is not sampled";
    // One recorded sample shows that the entry without data was skipped before SampleHeight was
    // called.
    ASSERT_EQ(1u, module.sampled.size());
    EXPECT_EQ(FindObjectInRegistry(terrains[0].terrainDataInstanceID), module.sampled[0]);

    // Without a manager TerrainHeight gives up at once, and y has to stay untouched. The module is
    // put back at the end of the test.
    SetITerrainManager(nullptr);
    position.y = 0.0f;
    EXPECT_FALSE(query.GetGroundHeight(position));
    EXPECT_EQ(0.0f, position.y);
    SetITerrainManager(&module);
}

// The crowd's workers ask for terrain ground while a loading thread may register objects into the registry's
// table they look the terrains up in.
TEST(HeightMeshQuery, TerrainGroundIsFoundFromSeveralThreadsWhileObjectsAreRegisteredAndDestroyed)
{
    navtest::FlatTerrains module;
    HeightMeshTerrains terrains(kMemTest);
    terrains.push_back(module.Add(Vector3f(0.0f, 0.5f, 0.0f)));
    const HeightMesh noTiles;
    HeightMeshQuery query;
    query.Init(1.0f, 0.01f);
    query.AddData(1, noTiles, terrains);
    // Set before the threads start, so none of them can see it change.
    module.record = false;

    std::atomic<bool> stop{false};
    std::atomic<int> misses{0};
    std::vector<std::thread> askers;
    for (int t = 0; t < 3; ++t)
    {
        // The lambda captures by reference, so the query, the terrains and both atomics must
        // outlive the threads; the joins below ensure that.
        askers.emplace_back(
            [&]
            {
                // At least a few rounds each, however the threads are scheduled.
                for (int round = 0; round < 200 || !stop.load(); ++round)
                {
                    // Each round needs a fresh position: a hit writes 0.5 into y, which would lift
                    // the next probe to 1.5.
                    Vector3f position(2.0f, 0.0f, 2.0f);
                    if (!query.GetGroundHeight(position) || position.y != 0.5f)
                        misses.fetch_add(1);
                }
            });
    }
    std::vector<int32_t> made;
    // The fillers are no terrains, so creating and destroying them must not change any answer:
    // every query still has to give 0.5.
    for (int i = 0; i < 2000; ++i)
        made.push_back(CreateGameObject("filler", {}).GetInstanceID());
    for (const int32_t id : made)
        DestroyObjectWithChecks(FindObjectInRegistry(id));
    // Must come before the joins, because the askers keep looping past 200 rounds until they see
    // it.
    stop = true;
    for (std::thread& asker : askers)
        asker.join();
    // Read after the joins, when no thread can still add to the count.
    EXPECT_EQ(0, misses.load());
}
} // namespace
