/*
 * Drives a navigation manager end to end with small hand-made tiles: data is built in memory,
 * loaded as a surface, and the mesh, log and crowd are then inspected for the result. Most tests
 * share a fixture that owns its own manager, so surface numbers start from 1 in each of them, and
 * many expectations name those numbers outright. The order of loads and unloads therefore matters
 * within a test, since a number is spent by a refused load too and counting restarts once the mesh
 * is gone. The crowd tests run real frames with a job queue in scope and compare agent heights
 * with known ground. The last test works on the global manager instead and puts it back as it
 * found it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Runtime/Navigation/Crowd/TestData/CrowdTestScene.h"
#include "Runtime/Navigation/Crowd/dtCrowd.h"
#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Runtime/Navigation/Mesh/TestData/NavTestTiles.h"
#include "Runtime/Navigation/NavMeshData.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/TestData/FlatTerrains.h"
#include "Testing/LogCapture.h"

namespace
{
using namespace navtest;

// Copies the tile's serialized bytes into an entry that owns them, so a test can damage or shorten
// one block without touching the tile it came from.
NavMeshTileEntry Entry(const NavMeshTileRecord& tile)
{
    const dynamic_array<uint8_t> bytes = TileBytes(tile);
    NavMeshTileEntry entry;
    entry.data.assign(bytes.begin(), bytes.end());
    return entry;
}

// Every result starts with the same mesh parameters, so two of them can be loaded together unless
// a test changes a setting first. The data has tiles only; links, height meshes and terrains are
// added by the tests that need them.
std::unique_ptr<NavMeshData> DataOf(std::initializer_list<NavMeshTileRecord> tiles)
{
    auto data = std::make_unique<NavMeshData>(kMemTest);
    data->meshParams = Params();
    for (const NavMeshTileRecord& tile : tiles)
        data->tiles.push_back(Entry(tile));
    return data;
}

// A link from x = 9 on the square tile across to x = 23 on the island tile, so both tiles must be
// in the data for it to have ground at each end. The type, area and direction are non-zero and
// differ from one another, so a mix-up between those fields would show.
NavMeshLinkEntry IslandLinkEntry()
{
    NavMeshLinkEntry entry{};
    const float start[3] = {9.0f, 0.0f, 5.0f};
    const float end[3] = {23.0f, 0.0f, 5.0f};
    std::memcpy(entry.start, start, sizeof(start));
    std::memcpy(entry.end, end, sizeof(end));
    entry.radius = 0.5f;
    entry.linkType = 7;
    entry.area = 3;
    entry.direction = 1;
    return entry;
}

// The test framework builds a new fixture for each test, so no surface, link or crowd agent
// carries over from one test to the next.
class NavMeshManagerTest : public ::testing::Test
{
protected:
    const dtNavMesh& Mesh() const { return *m_Manager.GetMesh(); }
    // False without a mesh as well as for an empty place, so it can be asked after the last
    // surface has gone. The surface number is the tile's layer in the mesh, which lets two
    // surfaces hold tiles at the same x and y.
    bool HasTile(int32_t surfaceId, int32_t x, int32_t y) const
    {
        return m_Manager.GetMesh() != nullptr && tileAt(Mesh(), static_cast<uint32_t>(surfaceId), x, y) != nullptr;
    }

    NavMeshManager m_Manager;
};

TEST_F(NavMeshManagerTest, TheFirstDataBuildsTheMeshQueriesAndCrowdAndSurfacesCountFromOne)
{
    auto square = DataOf({HoleTile()});
    auto island = DataOf({IslandTile()});
    EXPECT_EQ(nullptr, m_Manager.GetMesh());

    EXPECT_EQ(1, m_Manager.LoadData(*square));
    ASSERT_NE(nullptr, m_Manager.GetMesh());
    ASSERT_NE(nullptr, m_Manager.GetQuery());
    ASSERT_NE(nullptr, m_Manager.GetHeightQuery());
    ASSERT_NE(nullptr, m_Manager.GetCrowd());
    EXPECT_FLOAT_EQ(Params().linkHeight * 1.05f, m_Manager.GetHeightQuery()->GetVerticalOffset());
    EXPECT_FLOAT_EQ(Params().linkClimb, m_Manager.GetHeightQuery()->GetRadius());
    // This reference is used again after both surfaces are unloaded, which is valid because the
    // crowd outlives the mesh.
    const dtCrowdSimulation& crowd = *m_Manager.GetCrowd();
    EXPECT_FLOAT_EQ(2.0f, crowd.predictionTime);
    EXPECT_EQ(100, crowd.pathIterationBudget);
    EXPECT_FLOAT_EQ(2.0f * Params().linkRadius * 10.0f, crowd.halfExtents[0]);
    EXPECT_EQ(m_Manager.GetHeightQuery(), crowd.heightQuery);
    // Presets 1 to 4 differ from preset 0 in their sampling alone.
    const struct
    {
        int divisions, rings, depth;
    } sampling[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i)
    {
        // The table starts at preset 1, so entry i describes preset i + 1.
        const dtAvoidanceParams& preset = crowd.GetAvoidanceParams(i + 1);
        EXPECT_EQ(sampling[i].divisions, preset.divisions) << i + 1;
        EXPECT_EQ(sampling[i].rings, preset.rings) << i + 1;
        EXPECT_EQ(sampling[i].depth, preset.depth) << i + 1;
        EXPECT_EQ(crowd.GetAvoidanceParams(0).velocityBias, preset.velocityBias) << i + 1;
    }

    // The second load joins the existing mesh: the square stays at (0, 0) under surface 1 and the
    // island appears at (2, 0) under surface 2.
    EXPECT_EQ(2, m_Manager.LoadData(*island));
    EXPECT_TRUE(HasTile(1, 0, 0));
    EXPECT_TRUE(HasTile(2, 2, 0));

    // The last surface gone, the mesh goes with it and numbering starts again; the crowd stays.
    m_Manager.UnloadSurface(1);
    EXPECT_FALSE(HasTile(1, 0, 0));
    // Surface 2 is the last one, so this call also takes down the mesh and both queries.
    m_Manager.UnloadSurface(2);
    EXPECT_EQ(nullptr, m_Manager.GetMesh());
    EXPECT_EQ(nullptr, m_Manager.GetQuery());
    EXPECT_EQ(nullptr, m_Manager.GetHeightQuery());
    EXPECT_EQ(&crowd, m_Manager.GetCrowd());
    // The island was surface 2 before; it is now 1 because the count restarted with the mesh.
    EXPECT_EQ(1, m_Manager.LoadData(*island));
    EXPECT_TRUE(HasTile(1, 2, 0));
    m_Manager.UnloadSurface(7); // not loaded: nothing happens
    EXPECT_TRUE(HasTile(1, 2, 0));
}

TEST_F(NavMeshManagerTest, DataWithoutTilesLoadsNothingSilently)
{
    LogCapture log;
    auto none = DataOf({});
    auto emptyBlocks = DataOf({});
    // An entry with no bytes, as opposed to the list without entries above; both count as nothing
    // to load.
    emptyBlocks->tiles.emplace_back();
    EXPECT_EQ(0, m_Manager.LoadData(*none));
    EXPECT_EQ(0, m_Manager.LoadData(*emptyBlocks));
    EXPECT_EQ(nullptr, m_Manager.GetMesh());
    EXPECT_EQ(0u, log.Count());
}

TEST_F(NavMeshManagerTest, FurtherDataMustShareTheFirstFourBakeSettings)
{
    const char* kMismatch = "Loading additional NavMesh failed. NavMeshes must be baked using identical bake settings.";
    struct Case
    {
        // A pointer to member lets one loop change a different setting in each case.
        float dtMeshParams::*setting;
        float offset;
        bool accepted;
    };
    // The clearance height pair brackets the tolerance: a difference of 0.00001 is accepted and
    // 0.00002 is refused. The link climb may differ by as much as 3 because it is not among the
    // compared settings.
    const Case cases[] = {
        {&dtMeshParams::clearanceHeight, 1e-5f, true}, {&dtMeshParams::clearanceHeight, 2e-5f, false},
        {&dtMeshParams::tileSize, 0.5f, false},        {&dtMeshParams::linkRadius, 0.5f, false},
        {&dtMeshParams::linkHeight, -0.5f, false},     {&dtMeshParams::linkClimb, 3.0f, true},
    };
    auto first = DataOf({HoleTile()});
    ASSERT_EQ(1, m_Manager.LoadData(*first));
    for (const Case& c : cases)
    {
        LogCapture log;
        // Built anew for each case, so the offsets do not add up from one case to the next.
        auto next = DataOf({IslandTile()});
        next->meshParams.*c.setting += c.offset;
        const int32_t surface = m_Manager.LoadData(*next);
        EXPECT_EQ(c.accepted, surface != 0) << c.offset;
        EXPECT_EQ(c.accepted ? 0u : 1u, log.CountOf(kMismatch)) << c.offset;
        // Only the accepted surface is removed. Surface 1 stays loaded throughout, which keeps the
        // mesh and the settings that the next case is compared with.
        if (surface != 0)
            m_Manager.UnloadSurface(surface);
        EXPECT_TRUE(HasTile(1, 0, 0));
    }
}

TEST_F(NavMeshManagerTest, ATileThatFailsIsReportedAndTheSurfacesTilesBeforeItGoAtOnce)
{
    auto kept = DataOf({IslandTile()});
    ASSERT_EQ(1, m_Manager.LoadData(*kept));

    // Block 1 is empty and skipped, yet it counts in the index of the duplicate at block 2.
    auto duplicate = DataOf({HoleTile()});
    duplicate->tiles.emplace_back();
    duplicate->tiles.push_back(Entry(HoleTile()));
    auto badMagic = DataOf({HalfNeighbourTile(), HoleTile()});
    // Inverting the first byte spoils the header's magic number. The good tile ahead of it goes
    // into the mesh first, so this case also proves that it is taken out again.
    badMagic->tiles[1].data[0] ^= 0xFF;
    auto cut = DataOf({HoleTile()});
    // The header stays whole while the block ends four bytes early, so the tile fails on its size
    // and not on its format.
    cut->tiles[0].data.resize_uninitialized(cut->tiles[0].data.size() - 4);

    char duplicateMessage[96];
    std::snprintf(duplicateMessage, sizeof(duplicateMessage), "Loading NavMesh tile #2 failed. Error code: %x",
                  static_cast<unsigned>(ResultFailure));
    const struct
    {
        NavMeshData* data;
        // Null where only the number of reports is checked and not their wording.
        const char* message;
    } cases[] = {{duplicate.get(), duplicateMessage},
                 {badMagic.get(), "Loading NavMesh failed - wrong format. Please rebake the NavMesh."},
                 {cut.get(), nullptr}};
    for (const auto& c : cases)
    {
        // A capture for each case, so the count of one report belongs to that case alone.
        LogCapture log;
        EXPECT_EQ(0, m_Manager.LoadData(*c.data));
        ASSERT_EQ(1u, log.Count());
        if (c.message != nullptr)
        {
            EXPECT_EQ(1u, log.CountOf(c.message)) << log.Messages()[0].text;
        }
        // The surface that was refused left nothing in the mesh; the loaded one is untouched.
        EXPECT_FALSE(HasTile(2, 0, 0));
        EXPECT_FALSE(HasTile(2, 1, 0));
        EXPECT_FALSE(HasTile(3, 0, 0));
        EXPECT_FALSE(HasTile(3, 1, 0));
        EXPECT_TRUE(HasTile(1, 2, 0));
    }
    // The refused surfaces used up their numbers.
    auto square = DataOf({HoleTile()});
    // Surface 1 is the kept island and the three refused loads took 2, 3 and 4, so the next is 5.
    EXPECT_EQ(5, m_Manager.LoadData(*square));
}

TEST_F(NavMeshManagerTest, AFailedFirstSurfaceLeavesNoMesh)
{
    LogCapture log;
    auto duplicate = DataOf({HoleTile(), HoleTile()});
    EXPECT_EQ(0, m_Manager.LoadData(*duplicate));
    EXPECT_EQ(nullptr, m_Manager.GetMesh());
    auto square = DataOf({HoleTile()});
    // With no other surface to keep it, the mesh went with the failed load, so the number that
    // load used is available again.
    EXPECT_EQ(1, m_Manager.LoadData(*square));
}

TEST_F(NavMeshManagerTest, ScenesSharingDataLoadItOnceAndTheLastToGoUnloadsIt)
{
    auto square = DataOf({HoleTile()});
    auto island = DataOf({IslandTile()});
    // Null data registers nothing and must not create a mesh.
    m_Manager.RegisterSceneData(10, nullptr);
    EXPECT_EQ(nullptr, m_Manager.GetMesh());
    m_Manager.RegisterSceneData(10, square.get());
    m_Manager.RegisterSceneData(11, square.get());
    // The island gets surface 2, which shows that the second registration of the square just above
    // used up no number.
    m_Manager.RegisterSceneData(11, island.get());
    EXPECT_TRUE(HasTile(1, 0, 0));
    EXPECT_FALSE(HasTile(3, 0, 0)) << "the second scene's registration of the same data loads nothing";
    EXPECT_TRUE(HasTile(2, 2, 0));

    // Scene 11 still names the square, so it has to stay.
    m_Manager.UnloadScene(10);
    EXPECT_TRUE(HasTile(1, 0, 0));
    // Scene 11 was the last to name the square and the only one to name the island, so both
    // surfaces go and the mesh with them.
    m_Manager.UnloadScene(11);
    EXPECT_EQ(nullptr, m_Manager.GetMesh());

    m_Manager.RegisterSceneData(12, island.get());
    EXPECT_TRUE(HasTile(1, 2, 0));
    // A scene that never registered anything leaves the loaded data alone.
    m_Manager.UnloadScene(99);
    EXPECT_TRUE(HasTile(1, 2, 0));
}

TEST_F(NavMeshManagerTest, RejectedDataStaysRegisteredForItsScene)
{
    LogCapture log;
    auto square = DataOf({HoleTile()});
    auto other = DataOf({IslandTile()});
    // A different tile size makes this data incompatible with the square's mesh.
    other->meshParams.tileSize = 20.0f;
    m_Manager.RegisterSceneData(1, square.get());
    m_Manager.RegisterSceneData(2, other.get());
    // A third scene naming the rejected data only registers: no second report.
    m_Manager.RegisterSceneData(3, other.get());
    EXPECT_EQ(1u, log.Count());
    // Scenes 2 and 3 name data that never became a surface, so letting them go must not unload the
    // square's surface instead.
    m_Manager.UnloadScene(2);
    m_Manager.UnloadScene(3);
    EXPECT_TRUE(HasTile(1, 0, 0));
}

TEST_F(NavMeshManagerTest, LinksOfTheDataComeAndGoWithTheirSurface)
{
    auto square = DataOf({HoleTile(), IslandTile()});
    square->links.push_back(IslandLinkEntry());
    ASSERT_EQ(1, m_Manager.LoadData(*square));
    // The link is found through the polygon it starts from.
    const dtMeshTile* tile = tileAt(Mesh(), 1, 0, 0);
    ASSERT_NE(nullptr, tile);
    // A polygon reference is the tile's reference with the polygon's index in its low bits; this
    // is the polygon under the link's start point.
    const dtNavRef start = tileRef(Mesh(), *tile) | static_cast<dtNavRef>(HoleCell(2, 1));
    dtNavRef found = 0;
    // The polygon's list also holds its connections to neighbouring polygons, so each entry is
    // tested for being an off-mesh link.
    for (const dtPolyLink* at = polyLinkHead(Mesh(), start); at != nullptr; at = nextLink(Mesh(), *at))
    {
        if (offMeshLinkByRef(Mesh(), at->ref) != nullptr)
            found = at->ref;
    }
    ASSERT_NE(0u, found);
    const dtOffMeshLink& record = *offMeshLinkByRef(Mesh(), found);
    // The entry's link type ends up in the spare field, and the flags are one bit shifted by the
    // area: area 3 gives 8. The user identifier is 0 because no component owns a link that comes
    // from data.
    EXPECT_EQ(7, record.spare);
    EXPECT_EQ(3, record.area);
    EXPECT_EQ(1u << 3, record.flags);
    EXPECT_FLOAT_EQ(-1.0f, record.costModifier);
    EXPECT_EQ(0, record.userId);

    auto island = DataOf({HalfNeighbourTile()});
    // A second surface keeps the mesh alive when surface 1 goes; otherwise there would be no mesh
    // left in which to look up the old reference.
    ASSERT_EQ(2, m_Manager.LoadData(*island));
    m_Manager.UnloadSurface(1);
    EXPECT_EQ(nullptr, offMeshLinkByRef(Mesh(), found));
}

TEST_F(NavMeshManagerTest, TheLinkServiceAddsSwitchesAndRemovesLinksAndDoesNothingWithoutAMesh)
{
    const float start[3] = {9.0f, 0.0f, 5.0f};
    const float end[3] = {23.0f, 0.0f, 5.0f};
    float outStart[3], outEnd[3], radius = 0.0f;
    EXPECT_EQ(0u, m_Manager.AddOffMeshLink(start, end, 42, 1, 4));
    EXPECT_FALSE(m_Manager.GetOffMeshLinkEnds(1, outStart, outEnd, &radius));
    // Neither this call nor the removal below returns anything; the point is that they can be made
    // without a mesh.
    m_Manager.SetOffMeshLinkActivated(1, true);
    m_Manager.RemoveOffMeshLink(1);

    auto square = DataOf({HoleTile(), IslandTile()});
    ASSERT_EQ(1, m_Manager.LoadData(*square));
    const dtNavRef link = m_Manager.AddOffMeshLink(start, end, 42, 1, 4);
    ASSERT_NE(0u, link);
    ASSERT_TRUE(m_Manager.GetOffMeshLinkEnds(link, outStart, outEnd, &radius));
    EXPECT_FLOAT_EQ(9.0f, outStart[0]);
    EXPECT_FLOAT_EQ(23.0f, outEnd[0]);
    // The call takes no radius, so the link gets the link radius of the mesh parameters.
    EXPECT_FLOAT_EQ(Params().linkRadius, radius);
    int32_t userId = 0;
    ASSERT_FALSE(dtFailed(offMeshUserId(Mesh(), link, &userId)));
    EXPECT_EQ(42, userId);

    // Deactivation clears the link's flags, so no filter mask matches it. It is done twice to show
    // that repeating it changes nothing; activation then restores the bit from the area, 1 shifted
    // by 4.
    m_Manager.SetOffMeshLinkActivated(link, false);
    EXPECT_EQ(0u, polyFlags(Mesh(), link));
    m_Manager.SetOffMeshLinkActivated(link, false);
    EXPECT_EQ(0u, polyFlags(Mesh(), link));
    m_Manager.SetOffMeshLinkActivated(link, true);
    EXPECT_EQ(1u << 4, polyFlags(Mesh(), link));
    m_Manager.SetOffMeshLinkCostModifier(link, 3.0f);
    EXPECT_FLOAT_EQ(3.0f, offMeshLinkByRef(Mesh(), link)->costModifier);

    m_Manager.RemoveOffMeshLink(link);
    // The reference is stale after removal and must be refused, not resolved to whatever is stored
    // there.
    EXPECT_FALSE(m_Manager.GetOffMeshLinkEnds(link, outStart, outEnd, &radius));
}

TEST_F(NavMeshManagerTest, CrowdAgentsStandOnTheHeightMeshWhenAddedAndWhileTheyWalk)
{
    // A ramp over the square's cell (0, 0)..(3, 10) strip, rising 0.1 a unit of x; the polygons are flat.
    auto square = DataOf({HoleTile()});
    const auto ramp = [](float x) { return 0.1f * x; };
    HeightMeshTile& tile = square->heightMesh.emplace_back();
    for (const Vector3f& v :
         {Vector3f(0, ramp(0), 0), Vector3f(0, ramp(0), 10), Vector3f(3, ramp(3), 10), Vector3f(3, ramp(3), 0)})
        tile.vertices.push_back(v);
    // Two triangles that share the diagonal from vertex 0 to vertex 2 cover the strip.
    for (const int32_t i : {0, 1, 2, 0, 2, 3})
        tile.indices.push_back(i);
    // The bounds are a centre and half sizes: heights from 0 to 0.3 become 0.15 plus or minus
    // 0.15.
    tile.boundsCentre = Vector3f(1.5f, 0.15f, 5.0f);
    tile.boundsExtents = Vector3f(1.5f, 0.15f, 5.0f);
    // The ground is sampled over a square of the link climb (0.5) around the agent: the ramp's highest point
    // in it.
    const auto ground = [&](float x) { return ramp(std::min(x + Params().linkClimb, 3.0f)); };
    ASSERT_EQ(1, m_Manager.LoadData(*square));
    // The corridor move job adjusts the heights on the workers.
    crowdtest::ScopedJobQueue workers(3);
    dtCrowdSimulation& crowd = *m_Manager.GetCrowd();
    dtAgentParams params{};
    params.radius = 0.3f;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    params.walkableMask = 0xFFFFFFFFu;
    int32_t handle = -1;
    const float start[3] = {1.0f, 0.0f, 1.0f};
    ASSERT_TRUE(crowd.AddAgent(handle, start, params));
    // At x = 1 the sampled square reaches x = 1.5, so the agent stands at 0.15 and not at the
    // ramp's own 0.1. Close to the ramp's end the reach is cut at x = 3, which gives at most 0.3.
    EXPECT_FLOAT_EQ(ground(1.0f), crowd.GetAgent(handle).position[1]);

    const float target[3] = {2.5f, 0.0f, 9.0f};
    ASSERT_TRUE(crowd.RequestMoveTarget(handle, target));
    // Taken before the first frame. Sixty frames are two seconds, in which the agent has to cover
    // more than 3 units for the height checks to mean anything.
    float lastZ = crowd.GetAgent(handle).position[2];
    for (int frame = 0; frame < 60; ++frame)
    {
        crowd.Update(1.0f / 30.0f);
        const float* position = crowd.GetAgent(handle).position;
        EXPECT_NEAR(ground(position[0]), position[1], 1e-5f) << frame;
    }
    EXPECT_GT(crowd.GetAgent(handle).position[2], lastZ + 3.0f) << "the agent walked";
    crowd.RemoveAgent(handle);
}

TEST_F(NavMeshManagerTest, CrowdAgentsStandOnTheTerrainsTheDataListsWhileTheyWalkOnTheWorkers)
{
    navtest::FlatTerrains terrains;
    auto square = DataOf({HoleTile()});
    // A flat terrain at height 0.25 over flat polygons at 0, so any agent that missed the terrain
    // would show at once.
    square->heightTerrains.push_back(terrains.Add(Vector3f(0.0f, 0.25f, 0.0f)));
    ASSERT_EQ(1, m_Manager.LoadData(*square));
    EXPECT_EQ(1u, m_Manager.GetHeightQuery()->GetDataCount()) << "a block with terrains alone is registered";
    crowdtest::ScopedJobQueue workers(3);
    dtCrowdSimulation& crowd = *m_Manager.GetCrowd();
    dtAgentParams params{};
    params.radius = 0.3f;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    params.walkableMask = 0xFFFFFFFFu;
    int32_t handles[4];
    for (int i = 0; i < 4; ++i)
    {
        // The agents start at x = 1, 3, 5 and 7 and walk straight along z in parallel lanes, two
        // units apart with a radius of 0.3, so they have no need to avoid each other.
        const float start[3] = {1.0f + 2.0f * float(i), 0.0f, 1.0f};
        ASSERT_TRUE(crowd.AddAgent(handles[i], start, params));
        EXPECT_EQ(0.25f, crowd.GetAgent(handles[i]).position[1]);
        const float target[3] = {1.0f + 2.0f * float(i), 0.0f, 9.0f};
        ASSERT_TRUE(crowd.RequestMoveTarget(handles[i], target));
    }
    for (int frame = 0; frame < 30; ++frame)
    {
        crowd.Update(1.0f / 30.0f);
        // The comparison is exact because the ground is flat: the height should be the terrain's
        // own value, with no interpolation error.
        for (const int32_t handle : handles)
            EXPECT_EQ(0.25f, crowd.GetAgent(handle).position[1]) << frame;
    }
    EXPECT_GT(crowd.GetAgent(handles[0]).position[2], 3.0f) << "the agents walked";
    for (int32_t& handle : handles)
        crowd.RemoveAgent(handle);
}

TEST_F(NavMeshManagerTest, ATerrainDestroyedWhileAgentsWalkIsNoLongerSampledAndTheAgentsStepDownToTheNextGround)
{
    navtest::FlatTerrains terrains;
    auto square = DataOf({HoleTile()});
    square->heightTerrains.push_back(terrains.Add(Vector3f(0.0f, 0.25f, 0.0f)));
    // A second terrain below the first. While both exist the higher one wins, and this one becomes
    // the ground once the other is destroyed.
    square->heightTerrains.push_back(terrains.Add(Vector3f(0.0f, 0.1f, 0.0f)));
    ASSERT_EQ(1, m_Manager.LoadData(*square));
    crowdtest::ScopedJobQueue workers(3);
    dtCrowdSimulation& crowd = *m_Manager.GetCrowd();
    dtAgentParams params{};
    params.radius = 0.3f;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    params.walkableMask = 0xFFFFFFFFu;
    int32_t handles[4];
    for (int i = 0; i < 4; ++i)
    {
        const float start[3] = {1.0f + 2.0f * float(i), 0.0f, 1.0f};
        ASSERT_TRUE(crowd.AddAgent(handles[i], start, params));
        const float target[3] = {1.0f + 2.0f * float(i), 0.0f, 9.0f};
        ASSERT_TRUE(crowd.RequestMoveTarget(handles[i], target));
    }
    // A few frames with both terrains alive, so the destruction comes in the middle of the walk
    // and not before it.
    for (int frame = 0; frame < 5; ++frame)
        crowd.Update(1.0f / 30.0f);
    for (const int32_t handle : handles)
        EXPECT_EQ(0.25f, crowd.GetAgent(handle).position[1]) << "the higher terrain under the probe";

    // The data names its terrain by instance identifier, which is what allows the object to vanish
    // while the data stays loaded.
    Object* upper = FindObjectInRegistry(square->heightTerrains[0].terrainDataInstanceID);
    ASSERT_NE(nullptr, upper);
    DestroyObjectWithChecks(upper);
    ASSERT_EQ(nullptr, FindObjectInRegistry(square->heightTerrains[0].terrainDataInstanceID));
    {
        // The workers record what they sample under this lock. Clearing the record here leaves
        // only samples taken after the destruction for the checks at the end.
        std::lock_guard<std::mutex> lock(terrains.sampling);
        terrains.sampled.clear();
    }
    for (int frame = 0; frame < 10; ++frame)
    {
        crowd.Update(1.0f / 30.0f);
        for (const int32_t handle : handles)
            EXPECT_EQ(0.1f, crowd.GetAgent(handle).position[1]) << frame;
    }
    // Without this the search below would also pass if no terrain had been sampled at all. The
    // upper pointer is dangling by now and serves only as an address to compare.
    EXPECT_FALSE(terrains.sampled.empty());
    EXPECT_EQ(terrains.sampled.end(), std::find(terrains.sampled.begin(), terrains.sampled.end(), upper))
        << "a destroyed terrain's data is never handed to the terrain module";
    for (int32_t& handle : handles)
        crowd.RemoveAgent(handle);
}

TEST(NavMeshManagerLifetime, TheSettingsClassStartUpCreatesTheOneManagerAndItsShutdownDestroysIt)
{
    // The global manager may already exist when the test starts; this remembers whether to create
    // it again at the end.
    const bool existed = GetNavMeshManager() != nullptr;
    ASSERT_NE(nullptr, GetNavMeshSettingsHooks().initializeClass);
    NavMeshSettings::CleanupClass();
    EXPECT_EQ(nullptr, GetNavMeshManager());
    NavMeshSettings::InitializeClass();
    NavMeshManager* manager = GetNavMeshManager();
    ASSERT_NE(nullptr, manager);
    // Starting up a second time must keep the manager and whatever it has loaded, not replace it.
    NavMeshSettings::InitializeClass();
    EXPECT_EQ(manager, GetNavMeshManager()) << "one manager";
    auto square = DataOf({HoleTile()});
    EXPECT_EQ(1, manager->LoadData(*square));
    // Shuts down with a surface still loaded; the second shutdown below finds no manager and must
    // do nothing.
    NavMeshSettings::CleanupClass();
    EXPECT_EQ(nullptr, GetNavMeshManager());
    NavMeshSettings::CleanupClass();
    if (existed)
        NavMeshSettings::InitializeClass();
}
} // namespace
