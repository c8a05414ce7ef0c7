/*
 * These tests drive terrains through the published terrain manager and check what each call leaves
 * behind. Most build terrain data and terrains with the fixture's helpers, cull a camera, then
 * read the per-camera renderers that the cull stored on the terrain. Others call the manager
 * directly for heights, lightmap indices, patch meshes and game objects. The expected numbers rest
 * on the fixture's small heightmap, 64 by 96 world units in 2 x 2 patches. Tests that replace a
 * global manager or interface put the previous one back before they end.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "Runtime/Camera/CameraCulling.h"
#include "Runtime/Core/Interfaces/ITerrainPhysics.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Terrain/TerrainTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
using TerrainManagerTest = TerrainSceneTest;

// Checks that a strip over a patch's 17 x 17 vertices (vertex i * 17 + j at (i, 0, j)) draws every one of its
// 16 x 16 cells as two triangles, each facing up.
void ExpectStripCoversThePatchFacingUp(const std::vector<uint32_t>& strip)
{
    // Triangles found per cell, indexed i * 16 + j. An ASSERT that fails in this helper returns
    // from the helper alone, so the calling test goes on to its next patch.
    std::array<int, 16 * 16> perCell{};
    int triangles = 0;
    // A strip of n indices holds n - 2 triangles, one starting at each k. The bound is written as
    // k + 2 < size so that an empty strip gives no pass instead of wrapping the unsigned size.
    for (size_t k = 0; k + 2 < strip.size(); ++k)
    {
        uint32_t a = strip[k], b = strip[k + 1];
        const uint32_t c = strip[k + 2];
        // Triangles with a repeated vertex have no area and merely join one row of the strip to
        // the next. They are skipped but still advance k, so they count towards the winding of the
        // triangles after them.
        if (a == b || b == c || a == c)
            continue;
        // Winding alternates along a strip, so the odd triangles are swapped back before the
        // facing test.
        if (k % 2 == 1)
            std::swap(a, b);
        ASSERT_LT(std::max({a, b, c}), 289u);
        // Undoes i * 17 + j: vertex 20 is (1, 3). The triangle 0, 1, 17 has corners (0, 0), (0, 1)
        // and (1, 0), and the product below gives 1 * 1 - 0 * 0 = 1; swapping two of its corners
        // would give -1.
        const int ai = a / 17, aj = a % 17, bi = b / 17, bj = b % 17, ci = c / 17, cj = c % 17;
        // y of (b - a) x (c - a) with x = i and z = j: a half cell of a unit grid has 1.
        EXPECT_EQ(1, (bj - aj) * (ci - ai) - (bi - ai) * (cj - aj)) << a << " " << b << " " << c;
        // The smallest coordinates name the cell. The two checks that follow keep the triangle
        // within one cell, as a corner two or more steps away would span several.
        const int i = std::min({ai, bi, ci}), j = std::min({aj, bj, cj});
        ASSERT_LT(std::max({ai, bi, ci}) - i, 2);
        ASSERT_LT(std::max({aj, bj, cj}) - j, 2);
        ++perCell[static_cast<size_t>(i * 16 + j)];
        ++triangles;
    }
    // 16 * 16 cells with two triangles each. The per-cell counts then show that no cell is missed
    // while another is drawn more often.
    EXPECT_EQ(512, triangles);
    for (size_t cell = 0; cell < perCell.size(); ++cell)
        EXPECT_EQ(2, perCell[cell]) << "cell " << cell;
}

TEST_F(TerrainManagerTest, ATerrainEnabledTwiceIsListedOnceInTheOrderOfEnabling)
{
    TerrainData& data = MakeData();
    Terrain& first = MakeTerrain(&data, "First");
    Terrain& second = MakeTerrain(&data, "Second");
    TerrainManager& manager = *GetTerrainManager();
    // The fixture's terrain is already enabled and listed, so this is the repeated add: it must
    // neither duplicate the entry nor move it to the end.
    manager.AddTerrain(first);
    EXPECT_EQ((std::vector<Terrain*>{&first, &second}), manager.GetActiveTerrains());
    EXPECT_EQ(&first, manager.GetFirstActiveTerrain());
    manager.RemoveTerrain(first);
    // Removing a terrain that is no longer listed has to leave the others in place.
    manager.RemoveTerrain(first);
    EXPECT_EQ((std::vector<Terrain*>{&second}), manager.GetActiveTerrains());
}

TEST_F(TerrainManagerTest, ADestroyedTerrainLeavesTheListAndItsData)
{
    Camera& camera = MakeCamera("Main");
    TerrainData& data = MakeData();
    Terrain& kept = MakeTerrain(&data, "Kept");
    Terrain& gone = MakeTerrain(&data, "Gone");
    // Gives both terrains renderers for this camera, so the one destroyed next goes while it still
    // holds some.
    Cull(camera);
    DestroyGameObjectHierarchy(gone.GetGameObject());
    EXPECT_EQ((std::vector<Terrain*>{&kept}), GetTerrainManager()->GetActiveTerrains());
    EXPECT_EQ(1u, data.GetUsers().size());
    Cull(camera); // walks only the live terrain
    EXPECT_EQ(1u, kept.GetCameraRenderers().size());
}

TEST_F(TerrainManagerTest, ACameraThatDoesNotSeeTheLayerMakesNoRenderers)
{
    Camera& camera = MakeCamera("Main");
    Terrain& terrain = MakeTerrain(&MakeData());
    terrain.GetGameObject().SetLayer(4);
    terrain.m_SplatMapDistance = 0.0f; // every patch far: one draw each, with the base map
    // All layers except 4, so the terrain is masked out; the second half of the test uses the
    // exact complement.
    camera.SetCullingMask(~(1u << 4));
    Cull(camera);
    EXPECT_TRUE(terrain.GetCameraRenderers().empty());
    camera.SetCullingMask(1u << 4);
    Cull(camera);
    ASSERT_EQ(1u, terrain.GetCameraRenderers().size());
    EXPECT_EQ(&camera, terrain.GetCameraRenderers()[0].patches->GetCamera());
    // The chosen patches are handed to this camera's own list, in the terrain's layer.
    const IntermediateRenderers& drawn = camera.GetIntermediateRenderers();
    // Without this check an empty list would let the loop below pass without testing a layer.
    ASSERT_LT(0, drawn.GetCount());
    for (int i = 0; i < drawn.GetCount(); ++i)
        EXPECT_EQ(4, drawn.GetRenderer(i).GetLayer());
}

TEST_F(TerrainManagerTest, MovingTheTransformRebuildsTheRenderersAtTheNewPlace)
{
    Camera& camera = MakeCamera("Main");
    Terrain& terrain = MakeTerrain(&MakeData());
    Cull(camera);
    const TerrainRenderer* before = terrain.GetCameraRenderers()[0].patches.get();
    Cull(camera);
    EXPECT_EQ(before, terrain.GetCameraRenderers()[0].patches.get()) << "a pass in place keeps them";
    // The renderers keep the position they were built at, so a moved transform needs new ones. The
    // size check after the cull shows that they replace the old entry for this camera and are not
    // added beside it.
    terrain.GetGameObject().QueryTransform()->SetPosition(Vector3f(10.0f, 0.0f, 5.0f));
    Cull(camera);
    ASSERT_EQ(1u, terrain.GetCameraRenderers().size());
    EXPECT_EQ(10.0f, terrain.GetCameraRenderers()[0].patches->GetPosition().x);
}

TEST_F(TerrainManagerTest, HeightmapOnlyRenderingUsesTheSplatMaterialsAtAnyDistance)
{
    Camera& camera = MakeCamera("Main");
    Terrain& terrain = MakeTerrain(&MakeData());
    terrain.m_SplatMapDistance = 250.0f;
    Cull(camera);
    const TerrainCameraRenderers& entry = terrain.GetCameraRenderers()[0];
    EXPECT_EQ(250.0f, entry.patches->GetBaseMapDistance());
    EXPECT_EQ(1, entry.details->GetFrame());
    terrain.SetRenderFlags(Terrain::kRenderHeightmap);
    Cull(camera);
    // With the largest float as the limit no patch counts as far, so the 250 set above no longer
    // switches any patch to the base map. The entry is fetched again because a cull may rebuild
    // the renderers.
    EXPECT_EQ(std::numeric_limits<float>::max(), terrain.GetCameraRenderers()[0].patches->GetBaseMapDistance());
}

TEST_F(TerrainManagerTest, NeighboursOfAnotherResolutionAreNotJoinedAndWarnedOfOnce)
{
    Camera& camera = MakeCamera("Main");
    Terrain& terrain = MakeTerrain(&MakeData(1), "Centre");
    Terrain& right = MakeTerrain(&MakeData(2), "Right");
    Terrain& top = MakeTerrain(&MakeData(1), "Top");
    // The arguments run left, top, right, then the remaining side; an ID of 0 means there is no
    // neighbour there.
    terrain.SetNeighbors(0, top.GetInstanceID(), right.GetInstanceID(), 0);
    LogCapture log;
    // Three culls in three separate frames, so a warning repeated per cull or per frame would show
    // up in the count below.
    for (int frame = 0; frame < 3; ++frame)
    {
        Cull(camera);
        StepFrames(1);
    }
    const TerrainRenderer& patches = *terrain.GetCameraRenderers()[0].patches;
    EXPECT_EQ(nullptr, patches.GetNeighbor(TerrainRenderer::kRight));
    // Neighbours are joined renderer to renderer: the link leads to the patches that the top
    // terrain holds for this same camera.
    EXPECT_EQ(top.GetCameraRenderers()[0].patches.get(), patches.GetNeighbor(TerrainRenderer::kTop));
    EXPECT_EQ(nullptr, patches.GetNeighbor(TerrainRenderer::kLeft));
    EXPECT_EQ(1u, log.CountOf("Right neighbor of the terrain has a different heightmap resolution. Stop neighboring."));
    // The fixture has no shaders: each camera entry's detail renderer says so once, on creation.
    const size_t shaderErrors = log.CountOf("Unable to find shaders used for the terrain engine. Please include "
                                            "Nature/Terrain/Diffuse shader in Graphics settings.");
    // Three terrains seen by one camera make three entries. Were the entries made anew in each of
    // the three frames, there would be nine errors.
    EXPECT_EQ(3u, shaderErrors) << "one per terrain";
    // The resolution warning is the one other message, four in all.
    EXPECT_EQ(1u, log.Count() - shaderErrors);
}

TEST_F(TerrainManagerTest, HeightsAreSampledUpToTheFarEdgeOnly)
{
    TerrainData& data = MakeData();
    const Vector3f position(100.0f, 7.0f, -20.0f);
    // The fixture's size: 2 * 32 along x, 3 * 32 along z.
    const struct
    {
        // World coordinates. With the terrain at (100, -20) and a size of 64 by 96, the far corner
        // is (164, 76), and both the near and the far edge still count as inside.
        float x, z;
        bool inside;
    } cases[] = {{100.0f, -20.0f, true},
                 {164.0f, 76.0f, true},
                 {164.01f, 0.0f, false},
                 {99.99f, 0.0f, false},
                 {120.0f, 76.01f, false}};
    float height = -1.0f;
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.inside, GetTerrainManager()->SampleHeight(&data, position, Vector3f(c.x, 0.0f, c.z), height))
            << c.x << ", " << c.z;
    }
    ASSERT_TRUE(GetTerrainManager()->SampleHeight(&data, position, Vector3f(164.0f, 0.0f, 76.0f), height));
    // The far corner is sample (32, 32). A stored height of 32766 stands for 600 units, and the
    // terrain's own y of 7 is added on top, so the result is a world height.
    EXPECT_FLOAT_EQ(7.0f + SlopeSample(32, 32) * 600.0f / 32766.0f, height);
    Camera& notData = MakeCamera("Camera");
    // An object that isn't terrain data is refused with false, just as null is, so callers may
    // pass any object.
    EXPECT_FALSE(GetTerrainManager()->SampleHeight(&notData, position, position, height));
    EXPECT_FALSE(GetTerrainManager()->SampleHeight(nullptr, position, position, height));
}

TEST_F(TerrainManagerTest, SceneLoadsAndUnloadsMoveTheTerrainsLightmapIndices)
{
    EnsureAllTypesInitialized();
    // Kept so that the global lightmap settings can be put back at the end.
    Object* previous = GetManagerByIndex(ManagerContext::kLightmapSettings);
    auto makeSettings = [](size_t lightmaps)
    {
        auto* settings = static_cast<LightmapSettings*>(
            Object::AssignNewInstanceID(VANTO_NEW(LightmapSettings, kMemTest)(kMemTest)));
        const std::vector<LightmapData> list(lightmaps);
        EXPECT_TRUE(settings->AppendLightmaps(0, list.data(), list.size()));
        return settings;
    };
    // The active settings start with no lightmaps. Loading the first scene adds three at 0 to 2,
    // and the second scene's two then follow at 3 and 4.
    LightmapSettings* current = makeSettings(0);
    SetManagerByIndex(ManagerContext::kLightmapSettings, current);
    LightmapSettings* first = makeSettings(3);
    LightmapSettings* second = makeSettings(2);

    Terrain& earlier = MakeTerrain(&MakeData(), "Earlier");
    // The low 16 bits hold the baked index and the high 16 bits the realtime one. 0xFFFE and
    // 0xFFFF both mean no lightmap and must survive every shift.
    earlier.SetLightmapIndices(4u | (0xFFFFu << 16));
    Terrain& loaded = MakeTerrain(&MakeData(), "Loaded");
    loaded.SetLightmapIndices(1u | (0xFFFEu << 16));
    Terrain& unlit = MakeTerrain(&MakeData(), "Unlit");
    auto load = [](int32_t scene, LightmapSettings& settings, Terrain& terrain)
    {
        // The queue stands for one scene's loaded objects: its settings and its terrain. The
        // offset applies to the terrains found in this queue, which is why the earlier terrain
        // keeps its index during both loads.
        AwakeFromLoadQueue queue(kMemTempAlloc);
        queue.Add(settings);
        queue.Add(terrain);
        LightmapSettings::OnSceneLoaded(scene, queue, true);
    };
    load(1, *first, unlit);
    load(2, *second, loaded);
    // Only the loaded scene's terrain moves, behind the first scene's three lightmaps; "none" stays.
    EXPECT_EQ(4u | (0xFFFFu << 16), earlier.GetLightmapIndices());
    // The scene's own index 1 plus the three lightmaps already present gives 4.
    EXPECT_EQ(4u | (0xFFFEu << 16), loaded.GetLightmapIndices());
    EXPECT_EQ(0xFFFFFFFFu, unlit.GetLightmapIndices());

    // Cutting the first scene's lightmaps moves every active terrain at or past them back by three.
    LightmapSettings::OnSceneUnloaded(1);
    // Unloading works on all active terrains and not on a queue, so this one moves as well: 4 - 3
    // = 1.
    EXPECT_EQ(1u | (0xFFFFu << 16), earlier.GetLightmapIndices());
    EXPECT_EQ(1u | (0xFFFEu << 16), loaded.GetLightmapIndices());
    EXPECT_EQ(0xFFFFFFFFu, unlit.GetLightmapIndices());

    // The previous settings return before the test's own are destroyed, so the manager slot never
    // points at a freed object.
    SetManagerByIndex(ManagerContext::kLightmapSettings, previous);
    for (LightmapSettings* settings : {current, first, second})
        DestroyAndFreeObject(settings);
}

TEST_F(TerrainManagerTest, ShiftsLeaveTheNoLightmapIndicesAndResetClearsEveryTerrain)
{
    Terrain& terrain = MakeTerrain(&MakeData());
    for (const uint32_t none : {0xFFFEu, 0xFFFFu})
    {
        terrain.SetLightmapIndices(none | (none << 16));
        // A shift from 0 by -1 reaches every real index. Were the two markers treated as indices,
        // 0xFFFE would become 0xFFFD and name a lightmap.
        GetTerrainManager()->ShiftTerrainLightmapIndices(0, -1, 0, -1);
        EXPECT_EQ(none | (none << 16), terrain.GetLightmapIndices());
    }
    terrain.SetLightmapIndices(5u | (2u << 16));
    terrain.SetLightmapTilingOffset(Vector4f(2.0f, 2.0f, 1.0f, 1.0f), 0);
    GetTerrainManager()->ResetAllLightmaps();
    EXPECT_EQ(0xFFFFFFFFu, terrain.GetLightmapIndices());
    // Reset also restores the neutral transform: tiling one, offset zero.
    EXPECT_EQ(Vector4f(1.0f, 1.0f, 0.0f, 0.0f), terrain.GetLightmapST(0));
}

TEST_F(TerrainManagerTest, CameraCullingCullsTheTerrainsThroughThePublishedManager)
{
    Camera& camera = MakeCamera("Main");
    Terrain& terrain = MakeTerrain(&MakeData());
    CullResults results;
    // Runs the engine's own camera culling, with no direct call to the manager, so the renderers
    // below prove that it reaches the terrains through the published interface.
    CameraCull(camera, results, 0);
    ASSERT_EQ(1u, terrain.GetCameraRenderers().size());
    EXPECT_EQ(&camera, terrain.GetCameraRenderers()[0].patches->GetCamera());
}

TEST_F(TerrainManagerTest, ATerrainGameObjectDrawsTheGivenData)
{
    // Takes the place of terrain physics and records each request for a collider. The destructor
    // restores the previous interface, also when a failed ASSERT leaves the test early.
    struct Colliders final : ITerrainPhysics
    {
        Colliders() : previous(GetITerrainPhysics()) { SetITerrainPhysics(this); }
        ~Colliders() override { SetITerrainPhysics(previous); }
        TerrainCollider* CreateTerrainCollider(GameObject& gameObject, TerrainData* data) override
        {
            added.push_back({&gameObject, data});
            // No collider is made, so the checks below also show that the game object is completed
            // without one.
            return nullptr;
        }
        ITerrainPhysics* previous;
        std::vector<std::pair<GameObject*, TerrainData*>> added;
    } colliders;
    TerrainData& data = MakeData();
    GameObject* gameObject = GetTerrainManager()->CreateTerrainGameObject(&data);
    ASSERT_EQ(1u, colliders.added.size());
    EXPECT_EQ(gameObject, colliders.added[0].first);
    EXPECT_EQ(&data, colliders.added[0].second);
    ASSERT_NE(nullptr, gameObject);
    // The manager made this object, not the fixture's helper, so it is entered in the fixture's
    // two lists by hand.
    m_TerrainObjects.push_back(gameObject);
    m_TerrainObjectIDs.push_back(gameObject->GetInstanceID());
    EXPECT_STREQ("Terrain", gameObject->GetName());
    auto* terrain = static_cast<Terrain*>(gameObject->QueryComponentByType(&TypeOf::Terrain));
    ASSERT_NE(nullptr, terrain);
    EXPECT_EQ(&data, GetTerrainManager()->GetTerrainData(*terrain));
    EXPECT_EQ(1u, data.GetUsers().size());
    const AABB bounds = GetTerrainManager()->GetWorldBoundsForLighting(*terrain);
    // A terrain of 64 by 96 at the origin has its centre at x = 32 and a half size of 48 along z.
    EXPECT_FLOAT_EQ(32.0f, bounds.m_Center.x);
    EXPECT_FLOAT_EQ(48.0f, bounds.m_Extent.z);
}
TEST_F(TerrainManagerTest, PatchMeshesHoldEachFinestPatchAsOneUpFacingStrip)
{
    TerrainData& data = MakeData();
    data.SetName("Map");
    const Heightmap& heightmap = data.GetHeightmap();
    dynamic_array<Mesh*> meshes(kMemTest);
    // The position given here doesn't show up in the vertices checked below, which stay in the
    // terrain's local space.
    ASSERT_TRUE(GetTerrainManager()->CreatePatchMeshes(&data, Vector3f(5.0f, 6.0f, 7.0f), meshes));
    ASSERT_EQ(4u, meshes.size());
    for (int index = 0; index < 4; ++index)
    {
        Mesh& mesh = *meshes[static_cast<size_t>(index)];
        // Patches come with x running fastest: index 1 is (1, 0) and index 2 is (0, 1).
        const int x = index % 2, z = index / 2;
        EXPECT_STREQ(Format("Map[%i][%i]", x, z).c_str(), mesh.GetName());
        EXPECT_EQ(61u, mesh.GetHideFlags());
        // The buffer below has room for exactly 289 vertices, so the count must hold before they
        // are copied out.
        ASSERT_EQ(289u, mesh.GetVertexCount());
        // Local coordinates: the far corner of the patch, sample (16x + 16, 16z + 16).
        std::vector<Vector3f> vertices(289);
        mesh.GetVertices(vertices.data());
        // Vertex 288 is 16 * 17 + 16, the last of the patch. In patch (1, 1) it is sample (32,
        // 32), at x = 64 and z = 96.
        EXPECT_FLOAT_EQ(2.0f * (16 * x + 16), vertices[288].x);
        EXPECT_FLOAT_EQ(SlopeSample(16 * x + 16, 16 * z + 16) * 600.0f / 32766.0f, vertices[288].y);
        EXPECT_FLOAT_EQ(3.0f * (16 * z + 16), vertices[288].z);
        EXPECT_EQ(heightmap.GetPatchBounds(x, z, 0).m_Center, mesh.GetBounds().m_Center);
        ASSERT_EQ(1u, mesh.GetSubMeshCount());
        EXPECT_EQ(kPrimitiveTriangleStrip, mesh.GetSubMesh(0).topology);
        std::vector<uint32_t> strip;
        mesh.GetIndices(0, strip);
        ExpectStripCoversThePatchFacingUp(strip);
        // The meshes belong to the caller, which has to destroy them.
        DestroyAndFreeObject(&mesh);
    }
    Camera& notData = MakeCamera("Camera");
    EXPECT_FALSE(GetTerrainManager()->CreatePatchMeshes(&notData, Vector3f(), meshes));
    EXPECT_FALSE(GetTerrainManager()->CreatePatchMeshes(nullptr, Vector3f(), meshes));
}

TEST_F(TerrainManagerTest, PatchMeshDataIsCollectedForThePatchesTheBoxOverlaps)
{
    TerrainData& data = MakeData(2); // flat, 4 x 4 patches of 32 by 48 world units
    data.GetHeightmap().m_Scale = Vector3f(2.0f, 600.0f, 3.0f);
    const Vector3f position(100.0f, 0.0f, 0.0f);
    const struct
    {
        // In world space. The first box spans 47 to 49 along x once the terrain's 100 is taken
        // off, within patch 1's 32 to 64, and 119 to 121 along z, within patch 2's 96 to 144. The
        // third ends at exactly x = 100, where the terrain begins.
        AABB box;
        std::vector<std::pair<int, int>> patches;
    } cases[] = {
        // Inside patch (1, 2) only.
        {AABB(Vector3f(100.0f + 48.0f, 300.0f, 120.0f), Vector3f(1.0f, 400.0f, 1.0f)), {{1, 2}}},
        // Across the corner shared by (0, 0), (1, 0), (0, 1) and (1, 1).
        {AABB(Vector3f(132.0f, 300.0f, 48.0f), Vector3f(1.0f, 400.0f, 1.0f)), {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        // Touching the terrain's edge only: the overlap is strict.
        {AABB(Vector3f(99.0f, 300.0f, 10.0f), Vector3f(1.0f, 400.0f, 1.0f)), {}},
        // Above every patch.
        {AABB(Vector3f(148.0f, 5000.0f, 120.0f), Vector3f(1.0f, 1.0f, 1.0f)), {}},
    };
    for (const auto& c : cases)
    {
        dynamic_array<SharedMeshData*> collected(kMemTest);
        // The call succeeds even when no patch overlaps the box; false is kept for an object that
        // can't be used.
        ASSERT_TRUE(GetTerrainManager()->CollectPatchMeshData(&data, position, collected, c.box));
        ASSERT_EQ(c.patches.size(), collected.size());
        for (size_t k = 0; k < collected.size(); ++k)
        {
            SharedMeshData& mesh = *collected[k];
            // The results are matched by position, so the expected pairs are listed with x running
            // fastest.
            const auto [x, z] = c.patches[k];
            ASSERT_EQ(289u, mesh.vertexData.GetVertexCount());
            EXPECT_EQ(1u << kVertexChannelPosition, mesh.vertexData.GetChannelMask());
            const auto* first =
                reinterpret_cast<const float*>(mesh.vertexData.GetChannelPointer(kVertexChannelPosition));
            // The first vertex is the patch's near corner in local space: patch (1, 2) starts at x
            // = 32 and z = 96, without the terrain's 100.
            EXPECT_FLOAT_EQ(2.0f * 16 * x, first[0]) << x << ", " << z;
            EXPECT_FLOAT_EQ(3.0f * 16 * z, first[2]) << x << ", " << z;
            ASSERT_EQ(1u, mesh.subMeshes.size());
            EXPECT_EQ(kPrimitiveTriangleStrip, mesh.subMeshes[0].topology);
            EXPECT_EQ(289u, mesh.subMeshes[0].vertexCount);
            const uint16_t* indices = mesh.GetSubMeshIndexData(mesh.subMeshes[0]);
            ASSERT_NE(nullptr, indices);
            // Widens the 16-bit indices for the shared check; with 289 vertices they fit easily.
            ExpectStripCoversThePatchFacingUp(std::vector<uint32_t>(indices, indices + mesh.subMeshes[0].indexCount));
            // The caller receives a reference with each collected mesh data and gives it back
            // here.
            mesh.Release();
        }
    }
    dynamic_array<SharedMeshData*> none(kMemTest);
    EXPECT_FALSE(GetTerrainManager()->CollectPatchMeshData(nullptr, position, none, AABB()));
}
} // namespace
