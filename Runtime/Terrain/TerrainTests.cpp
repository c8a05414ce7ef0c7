/*
 * Exercises terrains together with the renderers they keep for each camera, the data they share,
 * their stored form and their quad mesh. The tests make cameras, data and terrains through the
 * fixture, obtain renderers by a culling pass or by GetRenderers, then change the terrain or its
 * data and check what survives. Much depends on when a change takes effect: most notifications of
 * the data wait as pending bits on the terrain until the next pass applies them, while a flush or
 * a detail refresh acts at once.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Terrain/TerrainTestSupport.h"

namespace
{
using TerrainTest = TerrainSceneTest;

// Sums the patch maps over all render modes, so a patch with entries in several modes counts once
// for each. Zero means that no detail patch is built.
size_t DetailEntries(const DetailRenderer& details)
{
    size_t count = 0;
    for (int mode = 0; mode < DetailRenderer::kModeCount; ++mode)
        count += details.GetPatchMap(mode).size();
    return count;
}

// The steps build on each other, since each is compared with the value the previous one stored.
// From the default of 1, setting -1 stores 0 and drops the patches, setting 0 again drops nothing,
// and 2 is clamped to 1, which is a change from 0.
TEST_F(TerrainTest, DetailDensityIsClampedAndAnUnchangedValueRebuildsNothing)
{
    Camera& camera = MakeCamera("Main");
    TerrainData& data = MakeData();
    FillDetailPatches(data.GetDetailDatabase(), 2, 4, 1);
    Terrain& terrain = MakeTerrain(&data);
    const struct
    {
        float set;
        float stored;
        bool rebuilds;
    } steps[] = {{-1.0f, 0.0f, true}, {0.0f, 0.0f, false}, {2.0f, 1.0f, true}, {1.0f, 1.0f, false}, {0.5f, 0.5f, true}};
    for (const auto& step : steps)
    {
        // The pass builds the patches again after a step that dropped them, so finding none after
        // the setter can only be that setter's work.
        Cull(camera);
        // Passing false asks only for renderers that exist already, and the pass above has made
        // them. The reference stays usable across the setter, which empties the maps but keeps the
        // renderer.
        const DetailRenderer& details = *terrain.GetRenderers(camera, false)->details;
        ASSERT_NE(0u, DetailEntries(details));
        terrain.SetDetailObjectDensity(step.set);
        EXPECT_EQ(step.stored, terrain.GetDetailObjectDensity()) << step.set;
        EXPECT_EQ(step.rebuilds, DetailEntries(details) == 0) << step.set;
    }
}

TEST_F(TerrainTest, RenderersUnusedForMoreThanAHundredFramesAreDestroyed)
{
    Camera& camera = MakeCamera("Main");
    Terrain& terrain = MakeTerrain(&MakeData());
    ASSERT_NE(nullptr, terrain.GetRenderers(camera, true));
    // The limit itself still counts as in use: after exactly kUnusedRendererFrames frames the
    // entry stays, and one frame more removes it.
    StepFrames(Terrain::kUnusedRendererFrames);
    terrain.CollectUnusedRenderers();
    EXPECT_EQ(1u, terrain.GetCameraRenderers().size());
    StepFrames(1);
    terrain.CollectUnusedRenderers();
    EXPECT_TRUE(terrain.GetCameraRenderers().empty());

    // A destroyed camera's entry goes at the next collection, whatever its age.
    Camera& other = MakeCamera("Other");
    ASSERT_NE(nullptr, terrain.GetRenderers(other, true));
    DestroyGameObjectHierarchy(other.GetGameObject());
    terrain.CollectUnusedRenderers();
    EXPECT_TRUE(terrain.GetCameraRenderers().empty());
}

TEST_F(TerrainTest, AFlushInANotificationActsAtOnceAndDropsTheOtherBits)
{
    Camera& camera = MakeCamera("Main");
    TerrainData& data = MakeData();
    Terrain& terrain = MakeTerrain(&data);
    TerrainCameraRenderers* entry = terrain.GetRenderers(camera, true);
    ASSERT_NE(nullptr, entry);
    data.NotifyUsers(kTerrainFlushRenderers | kTerrainHeightmapChanged);
    // The flush has destroyed the renderers that entry points to, so the pointer must be fetched
    // again before its next use.
    EXPECT_TRUE(terrain.GetCameraRenderers().empty());
    EXPECT_EQ(0u, terrain.GetPendingChanges());

    // Without the flush the bits wait for the next pass, which rebuilds from the data's current levels.
    entry = terrain.GetRenderers(camera, true);
    EXPECT_EQ(1, entry->patches->GetLevels());
    // The data now has two levels while the patches were built for one. Nobody has been notified,
    // so the pass below keeps the old patches and only builds the details.
    data.GetHeightmap().m_Levels = 2;
    data.GetHeightmap().CheckConsistency();
    FillDetailPatches(data.GetDetailDatabase(), 2, 4, 1);
    Cull(camera);
    const size_t built = DetailEntries(*entry->details);
    // Counts the entries of patch 1 over all modes, to tell exactly how many the refresh has to
    // remove.
    size_t ofPatch1 = 0;
    for (int mode = 0; mode < DetailRenderer::kModeCount; ++mode)
        ofPatch1 += entry->details->GetPatchMap(mode).count(1);
    ASSERT_NE(0u, ofPatch1);
    data.GetDetailDatabase().m_Patches[1].dirty = true;
    data.NotifyUsers(kTerrainHeightmapChanged | kTerrainHeightsUpdated | kTerrainDetailsRefreshNow);
    EXPECT_EQ(built - ofPatch1, DetailEntries(*entry->details)) << "the dirty patch, at once";
    // The refresh bit stays pending although it has been acted on already. Only a flush clears the
    // bits at the time of the notification.
    EXPECT_EQ(kTerrainHeightmapChanged | kTerrainHeightsUpdated | kTerrainDetailsRefreshNow,
              terrain.GetPendingChanges());
    terrain.ApplyPendingChanges();
    EXPECT_EQ(0u, terrain.GetPendingChanges());
    // The renderers are rebuilt in place: entry is still valid, its patches follow the two levels,
    // and its details are emptied until a pass builds them again.
    EXPECT_EQ(2, entry->patches->GetLevels());
    EXPECT_EQ(Heightmap::GetPatchCount(2), entry->patches->GetNodeCount());
    EXPECT_EQ(0u, DetailEntries(*entry->details));
}

TEST_F(TerrainTest, TwoTerrainsOnOneDataAreTwoUsersAndOneTerrainTwiceIsOne)
{
    TerrainData& data = MakeData();
    Terrain& first = MakeTerrain(&data, "First");
    Terrain& second = MakeTerrain(&data, "Second");
    ASSERT_EQ(2u, data.GetUsers().size());
    // The data keeps its users in ascending order, whatever the order in which they came.
    EXPECT_LT(data.GetUsers()[0], data.GetUsers()[1]);
    // Disabling and enabling takes the first terrain out and appends it again, which puts it
    // behind the second in the active list. Adding it once more by hand must not enter it twice.
    first.SetEnabled(false);
    first.SetEnabled(true);
    GetTerrainManager()->AddTerrain(first);
    EXPECT_EQ(2u, data.GetUsers().size());
    EXPECT_EQ((std::vector<Terrain*>{&second, &first}), GetTerrainManager()->GetActiveTerrains());

    // Switching data moves the user; disabling removes it.
    TerrainData& other = MakeData();
    second.SetTerrainData(other.GetInstanceID());
    EXPECT_EQ(1u, data.GetUsers().size());
    EXPECT_EQ(1u, other.GetUsers().size());
    second.SetEnabled(false);
    EXPECT_TRUE(other.GetUsers().empty());
    EXPECT_EQ((std::vector<Terrain*>{&first}), GetTerrainManager()->GetActiveTerrains());
}

TEST_F(TerrainTest, LoadingTheDataFlushesItsTerrainsAndBuildsThePhysicsFieldOnce)
{
    // It installs itself as the physics module and restores the former one at the end of the test,
    // so the data is destroyed inside the test for its release to be counted here.
    RecordingPhysics physics;
    Camera& camera = MakeCamera("Main");
    TerrainData& data = MakeData();
    Terrain& terrain = MakeTerrain(&data);
    ASSERT_NE(nullptr, terrain.GetRenderers(camera, true));
    data.AwakeFromLoad(0);
    EXPECT_TRUE(terrain.GetCameraRenderers().empty());
    EXPECT_EQ(1, physics.created);
    // One level of the slope fixture has 33 x 33 samples, and the height field takes all rows.
    EXPECT_EQ(33u, physics.last.rows);
    DestroyAndFreeObject(&data);
    EXPECT_EQ(1, physics.released);
}

TEST_F(TerrainTest, DestroyedDataIsDroppedByTheNextPass)
{
    Camera& camera = MakeCamera("Main");
    TerrainData& data = MakeData();
    Terrain& terrain = MakeTerrain(&data);
    Cull(camera);
    ASSERT_EQ(1u, terrain.GetCameraRenderers().size());
    DestroyAndFreeObject(&data);
    // Destroying the data only sets a bit on the terrain. The renderers stay until the next pass,
    // so they must cope with data that no longer resolves.
    EXPECT_EQ(kTerrainDataDestroyed, terrain.GetPendingChanges());
    EXPECT_EQ(1u, terrain.GetCameraRenderers().size()) << "kept until the next pass";
    // Until then what reaches the kept renderers finds no data and changes nothing of it.
    TerrainManager& manager = *GetTerrainManager();
    manager.ShiftTerrainLightmapIndices(0, 1, 0, 1);
    manager.UnloadRenderBuffers();
    EXPECT_EQ(nullptr, manager.GetTerrainData(terrain));
    EXPECT_EQ(Vector3f(), manager.GetWorldBounds(terrain).m_Extent);
    EXPECT_EQ(nullptr, terrain.GetCameraRenderers()[0].patches->ResolveHeightmap());
    Cull(camera);
    EXPECT_TRUE(terrain.GetCameraRenderers().empty());
    EXPECT_EQ(nullptr, terrain.GetRenderers(camera, true)) << "no renderers are made without data";
}

TEST_F(TerrainTest, RealTimeLightmapCoordinatesCombineWithTheDynamicScaleAndOffset)
{
    Camera& camera = MakeCamera("Main");
    Terrain& terrain = MakeTerrain(&MakeData());
    TerrainCameraRenderers* entry = terrain.GetRenderers(camera, true);
    // The two transforms are chained. The scale is 2 * 0.5 = 1 and the offset 0.25 * 2 + 0.5 = 1;
    // chained the other way round, the offset would be 0.5 * 0.5 + 0.25 = 0.5.
    terrain.SetDynamicUVST(Vector4f(0.5f, 0.5f, 0.25f, 0.25f));
    terrain.SetLightmapTilingOffset(Vector4f(2.0f, 2.0f, 0.5f, 0.5f), 1);
    const Vector4f st = entry->patches->GetLightmapST(1);
    EXPECT_EQ(Vector4f(1.0f, 1.0f, 1.0f, 1.0f), st);
    EXPECT_EQ(st, entry->details->GetLightmapST(1));
    // Both indices share one word: the low 16 bits hold the baked index, 3, and the high 16 bits
    // the dynamic one, 5.
    terrain.SetLightmapIndices(3u | (5u << 16));
    EXPECT_EQ(3u | (5u << 16), entry->patches->GetLightmapIndices());
    EXPECT_EQ(3, terrain.GetLightmapIndex());
    EXPECT_EQ(5, terrain.GetLightmapIndexDynamic());
}

TEST_F(TerrainTest, OldDataTakesItsMaterialKindFromTheTemplate)
{
    for (const int32_t materialTemplate : {0, 77})
    {
        Terrain& stored = MakeTerrain(nullptr);
        stored.SetMaterialType(0);
        stored.SetMaterialTemplate(materialTemplate);
        TypeTree tree(kMemTest);
        GenerateTypeTree(stored, tree, 0);
        // Lowering the version in the type tree makes the reader treat the same bytes as old data.
        // The stored kind 0 is then ignored: a template gives kind 3, none gives kind 1.
        tree.GetNodes()[0].m_Version = 2;
        Terrain& read = MakeTerrain(nullptr);
        ASSERT_TRUE(SafeReadObjectBytes(tree, WriteObjectBytes(stored), read));
        EXPECT_EQ(materialTemplate != 0 ? 3 : 1, read.GetMaterialType());
        EXPECT_EQ(materialTemplate, read.GetMaterialTemplate());

        Terrain& current = MakeTerrain(nullptr);
        ASSERT_TRUE(SafeReadObject(stored, current));
        EXPECT_EQ(0, current.GetMaterialType()) << "version 3 keeps its kind";
    }
}

TEST_F(TerrainTest, TheStoredSettingsSurviveTheStreamAndResetRestoresTheDefaults)
{
    TerrainData& data = MakeData();
    Terrain& stored = MakeTerrain(&data);
    stored.m_TreeDistance = 123.0f;
    stored.SetDetailObjectDensity(0.25f);
    stored.SetLightmapIndices(7u | (9u << 16));
    stored.SetNeighbors(1, 2, 3, 4);
    Terrain& read = MakeTerrain(nullptr);
    ReadObjectBytes(read, WriteObjectBytes(stored));
    EXPECT_EQ(data.GetInstanceID(), read.GetTerrainDataID());
    EXPECT_EQ(123.0f, read.m_TreeDistance);
    EXPECT_EQ(0.25f, read.GetDetailObjectDensity());
    EXPECT_EQ(7u | (9u << 16), read.GetLightmapIndices());
    EXPECT_EQ(0, read.GetNeighbor(Terrain::kLeftNeighbor)) << "neighbours are not stored";

    stored.Reset();
    EXPECT_EQ(5000.0f, stored.m_TreeDistance);
    EXPECT_EQ(1.0f, stored.GetDetailObjectDensity());
    // All bits set means 0xFFFF in both halves, so neither a baked nor a dynamic index is
    // assigned.
    EXPECT_EQ(0xFFFFFFFFu, stored.GetLightmapIndices());
    EXPECT_EQ(0, stored.GetNeighbor(Terrain::kTopNeighbor));
    EXPECT_EQ(data.GetInstanceID(), stored.GetTerrainDataID()) << "the data is kept";
}
TEST_F(TerrainTest, TheQuadMeshIsMadeOnceAndGoesWithTheTerrain)
{
    Terrain& terrain = MakeTerrain(&MakeData());
    Mesh* quad = GetTerrainManager()->GetQuadMesh(terrain);
    ASSERT_NE(nullptr, quad);
    EXPECT_EQ(quad, terrain.GetQuadMesh());
    EXPECT_EQ(61u, quad->GetHideFlags());
    EXPECT_EQ(4u, quad->GetVertexCount());
    std::vector<uint32_t> triangles;
    quad->GetTriangles(triangles);
    // The two triangles share the edge between vertices 1 and 2, and vertex 3 is the corner at (1,
    // 0, 1).
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 2, 1, 3}), triangles);
    Vector3f corners[4];
    quad->GetVertices(corners);
    EXPECT_EQ(Vector3f(1.0f, 0.0f, 1.0f), corners[3]);
    // The identifier is taken first because the pointer is dead after the reset, while a lookup in
    // the registry can still tell that the mesh is gone.
    const int32_t quadID = quad->GetInstanceID();
    terrain.Reset();
    EXPECT_EQ(nullptr, FindObjectInRegistry(quadID)) << "reset destroys it";
    // Asking again after the reset makes a new mesh, which must then go with the game object.
    const int32_t again = terrain.GetQuadMesh()->GetInstanceID();
    DestroyGameObjectHierarchy(terrain.GetGameObject());
    EXPECT_EQ(nullptr, FindObjectInRegistry(again));
}
} // namespace
