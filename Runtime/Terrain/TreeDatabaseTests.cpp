/*
 * Checks how a terrain's tree database turns prototypes into drawing records, and how it cleans
 * its list of placed trees. The prototype tests share one path: build a prefab, push a prototype
 * straight into m_Prototypes, call RefreshPrototypes, then read the record of the same index. A
 * log capture is opened just before the call under test, so the message counts cover that call
 * alone. The validation test fills m_Instances instead and calls ValidateTrees. In both, a
 * rejected item shows up as a log message tied to the object at fault.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Runtime/GfxDevice/GeometryMemoryDeviceTestSupport.h"
#include "Runtime/Graphics/BillboardAsset.h"
#include "Runtime/Graphics/BillboardRenderer.h"
#include "Runtime/Graphics/LODGroup.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/TestData/ShaderSketch.h"
#include "Runtime/Terrain/TreeTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
using TreeDatabaseTest = TreeSceneTest;

TEST_F(TreeDatabaseTest, AnEmptyPrototypeListStillFlushesTheRenderers)
{
    Camera& camera = MakeCamera("Main");
    TerrainData& data = MakeData();
    Terrain& terrain = MakeTerrain(&data);
    // The camera must have a renderer entry before the refresh, or the last check would hold
    // without anything having been flushed.
    ASSERT_NE(nullptr, terrain.GetRenderers(camera, true));
    data.GetTreeDatabase().RefreshPrototypes();
    EXPECT_TRUE(data.GetTreeDatabase().GetPrototypeRecords().empty());
    EXPECT_TRUE(terrain.GetCameraRenderers().empty()) << "flushed";
}

// A billboard of width 6 and height 8 standing 1 above its origin.
int32_t MakeBillboardObject(std::vector<GameObject*>& objects, std::vector<int32_t>& objectIDs,
                            std::vector<int32_t>& assetIDs)
{
    BillboardAsset& asset = MakeRectangleBillboardAsset(6.0f, 8.0f, 1.0f);
    assetIDs.push_back(asset.GetInstanceID());
    GameObject& object = CreateGameObject("Far", {"Transform", "BillboardRenderer"});
    objects.push_back(&object);
    objectIDs.push_back(object.GetInstanceID());
    auto& renderer = *static_cast<BillboardRenderer*>(object.QueryComponentByType(&TypeOf::BillboardRenderer));
    renderer.SetBillboard(asset.GetInstanceID());
    // LOD levels list renderer components, so the component's ID is returned and not the ID of the
    // game object that carries it.
    return renderer.GetInstanceID();
}

// Each case is a table of renderer IDs per level, turned into a LOD group on a new prefab.
// Accepted cases check the record's group, billboard and merged bounds, while rejected ones check
// the single warning and the kind.
TEST_F(TreeDatabaseTest, ALODGroupPrefabIsALODTreeOnlyWithABillboardLastAndEveryRendererKnown)
{
    Material& bark = MakeMaterial(m_TreeShader);
    // The renderers take the filter's mesh as a loaded prefab's do (the fixture adds the filter first).
    auto lodRenderer = [](GameObject& object)
    {
        auto* renderer = static_cast<MeshRenderer*>(object.QueryComponentByType(&TypeOf::MeshRenderer));
        renderer->SetSharedMeshID(
            static_cast<MeshFilter*>(object.QueryComponentByType(&TypeOf::MeshFilter))->GetSharedMeshID());
        return renderer->GetInstanceID();
    };
    const int32_t trunk = lodRenderer(MakePrefab(true, true, {&bark}));
    // Its second material slot is empty, which is enough to reject a LOD tree even though the
    // first slot is filled.
    const int32_t bare = lodRenderer(MakePrefab(true, true, {&bark, nullptr}));
    const int32_t billboard = MakeBillboardObject(m_TerrainObjects, m_TerrainObjectIDs, m_ObjectIDs);
    // An ID no object is expected to have. A renderer that doesn't resolve is reported with the
    // same message as one of an unsupported type.
    constexpr int32_t kMissing = 424242;
    struct Case
    {
        // The outer index is the LOD level and the inner lists hold renderer IDs, so {{trunk},
        // {billboard}} is a mesh level followed by a billboard level.
        std::vector<std::vector<int32_t>> lods;
        const char* message; // null: a LOD tree
    };
    // The second case has no billboard at all and still passes: a billboard is optional, but when
    // there is one it must sit in the last level. The final case has two levels without renderers,
    // so there is nothing to take bounds from.
    const Case cases[] = {
        {{{trunk}, {billboard}}, nullptr},
        {{{trunk}}, nullptr},
        {{{billboard}, {trunk}},
         "The tree Pine couldn't be instanced because billboard can only appear as the last LOD."},
        {{{trunk, kMissing}, {billboard}},
         "The tree Pine couldn't be instanced because one of its LODs contains renderer of type other than "
         "MeshRenderer and BillboardRenderer."},
        {{{bare}, {billboard}}, "The tree Pine couldn't be instanced because one of the materials is missing."},
        {{{}, {}}, "The tree Pine couldn't be instanced because bounds could not be determined."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message != nullptr ? c.message : "a LOD tree");
        GameObject& prefab = CreateGameObject("Pine", {"Transform", "LODGroup"});
        m_TerrainObjects.push_back(&prefab);
        m_TerrainObjectIDs.push_back(prefab.GetInstanceID());
        auto& group = *static_cast<LODGroup*>(prefab.QueryComponentByType(&TypeOf::LODGroup));
        std::vector<LOD> lods(c.lods.size());
        for (size_t i = 0; i < lods.size(); ++i)
            for (int32_t id : c.lods[i])
                lods[i].renderers.push_back(id);
        group.SetLODs(std::move(lods));
        TerrainData& data = MakeData();
        TreePrototype prototype;
        prototype.prefab = PPtr<GameObject>(&prefab);
        data.GetTreeDatabase().m_Prototypes.push_back(prototype);
        // Opened after the prefab and its group are built, so that the counts below hold only what
        // the refresh logs.
        LogCapture log;
        data.GetTreeDatabase().RefreshPrototypes();
        const TreeDatabase::Prototype& record = data.GetTreeDatabase().GetPrototypeRecords()[0];
        if (c.message != nullptr)
        {
            // A rejected prototype still gets a record at its own index. Trees refer to prototypes
            // by index, so leaving the record out would shift the ones behind it.
            EXPECT_EQ(TreeDatabase::Prototype::kNotDrawable, record.kind);
            ASSERT_EQ(1u, log.Count());
            EXPECT_EQ(c.message, log.Messages()[0].text);
            EXPECT_EQ(prefab.GetInstanceID(), log.Messages()[0].instanceID);
            EXPECT_NE(0, log.Messages()[0].mode & kLogModeWarning);
            continue;
        }
        EXPECT_EQ(0u, log.Count());
        EXPECT_EQ(TreeDatabase::Prototype::kLODTree, record.kind);
        EXPECT_EQ(group.GetInstanceID(), record.lodGroup);
        // Only the two accepted cases get this far, and they differ in their number of levels: two
        // with the billboard, one without.
        const bool withBillboard = c.lods.size() == 2;
        EXPECT_EQ(withBillboard ? billboard : 0, record.billboardRenderer);
        // The trunk spans x -1..1, y 0..4, z -2..2; the billboard x and z -3..3, y 1..9.
        const Vector3f centre = withBillboard ? Vector3f(0, 4.5f, 0) : Vector3f(0, 2, 0);
        // The bounds are the union of the levels. For y, 0..4 joined with 1..9 gives 0..9, hence
        // centre 4.5 and extent 4.5; x and z grow to the billboard's half width of 3.
        const Vector3f extent = withBillboard ? Vector3f(3, 4.5f, 3) : Vector3f(1, 2, 2);
        EXPECT_EQ(centre, record.bounds.m_Center);
        EXPECT_EQ(extent, record.bounds.m_Extent);
        EXPECT_EQ(1.0f, record.treeHeight) << "the size figures are only the mesh trees'";
        EXPECT_EQ(0.0f, record.bendFactor);
        EXPECT_TRUE(record.materials.empty());
    }
}

// Covers the mesh path, where the prefab has no LOD group. The four flags choose which part the
// prefab lacks, and a lacking renderer and a lacking mesh lead to the same message.
TEST_F(TreeDatabaseTest, PrefabsThatCannotBeTreesAreRejectedWithTheirMessage)
{
    Material& bark = MakeMaterial(m_TreeShader);
    struct Case
    {
        bool renderer;
        bool mesh;
        bool emptyMaterials;
        bool missingMaterial;
        const char* message;
    };
    const Case cases[] = {
        {false, true, false, false,
         "The tree Oak couldn't be instanced because the prefab contains no valid mesh renderer."},
        {true, false, false, false,
         "The tree Oak couldn't be instanced because the prefab contains no valid mesh renderer."},
        {true, true, true, false, "The tree Oak couldn't be instanced because it has no material."},
        {true, true, false, true, "The tree Oak couldn't be instanced because one of the materials is missing."},
    };
    for (const Case& c : cases)
    {
        // An empty material list and a list with an empty slot are separate cases with separate
        // messages, so the flag for the empty list is tested first.
        GameObject& prefab = c.emptyMaterials ? MakePrefab(c.renderer, c.mesh, {})
                                              : (c.missingMaterial ? MakePrefab(c.renderer, c.mesh, {&bark, nullptr})
                                                                   : MakePrefab(c.renderer, c.mesh, {&bark}));
        TerrainData& data = MakeData();
        TreePrototype prototype;
        prototype.prefab = PPtr<GameObject>(&prefab);
        data.GetTreeDatabase().m_Prototypes.push_back(prototype);
        LogCapture log;
        data.GetTreeDatabase().RefreshPrototypes();
        // Asserted before the record is read, because indexing an empty list would be undefined
        // behaviour.
        ASSERT_EQ(1u, data.GetTreeDatabase().GetPrototypeRecords().size());
        EXPECT_EQ(TreeDatabase::Prototype::kNotDrawable, data.GetTreeDatabase().GetPrototypeRecords()[0].kind);
        ASSERT_EQ(1u, log.Count()) << c.message;
        EXPECT_EQ(c.message, log.Messages()[0].text);
        EXPECT_EQ(prefab.GetInstanceID(), log.Messages()[0].instanceID);
        EXPECT_NE(0, log.Messages()[0].mode & kLogModeWarning);
    }

    // A reference that resolves to nothing is an error of the terrain data.
    TerrainData& data = MakeData();
    // A default prototype holds no prefab reference. With no prefab to point at, the message
    // carries the terrain data's instance ID instead.
    data.GetTreeDatabase().m_Prototypes.resize_initialized(1, TreePrototype());
    LogCapture log;
    data.GetTreeDatabase().RefreshPrototypes();
    EXPECT_EQ(1u, log.CountOf("A tree couldn't be loaded because the prefab is missing."));
    EXPECT_EQ(data.GetInstanceID(), log.Messages()[0].instanceID);
}

// One prefab with two materials covers both outcomes: the first material's shader has a billboard
// counterpart, the second's has none.
TEST_F(TreeDatabaseTest, AMeshTreeTakesItsSizeScaleAndBillboardMaterialsFromThePrefab)
{
    Material& bark = MakeMaterial(m_TreeShader);
    Material& leaves = MakeMaterial(m_PlainShader);
    GameObject& prefab = MakePrefab(true, true, {&bark, &leaves});
    prefab.QueryTransform()->SetLocalScale(Vector3f(2.0f, 3.0f, 2.0f));
    TerrainData& data = MakeData();
    TreePrototype prototype;
    prototype.prefab = PPtr<GameObject>(&prefab);
    prototype.bendFactor = 0.7f;
    data.GetTreeDatabase().m_Prototypes.push_back(prototype);
    LogCapture log;
    data.GetTreeDatabase().RefreshPrototypes();
    const TreeDatabase::Prototype& record = data.GetTreeDatabase().GetPrototypeRecords()[0];
    // The leaves' shader has no billboard shader: a warning, and the tree stays drawable.
    EXPECT_EQ(TreeDatabase::Prototype::kMeshTree, record.kind);
    EXPECT_EQ(1u, log.CountOf("The tree Oak must use the Nature/Soft Occlusion shader. Otherwise billboarding/lighting "
                              "will not work correctly."));
    EXPECT_EQ(1u, log.Count());
    // Unscaled box (-1, 0, -2)..(1, 4, 2): height 4, top 4, width 1.9 x 2.
    EXPECT_FLOAT_EQ(4.0f, record.treeHeight);
    EXPECT_FLOAT_EQ(4.0f, record.treeVisibleHeight);
    EXPECT_FLOAT_EQ(3.8f, record.treeWidth);
    // The aspect ratio is width over height: 3.8 / 4 = 0.95.
    EXPECT_FLOAT_EQ(0.95f, record.treeAspectRatio);
    EXPECT_FLOAT_EQ(0.7f, record.bendFactor);
    EXPECT_TRUE(record.scale == Vector3f(2.0f, 3.0f, 2.0f));
    // The half size (1, 2, 2) times the prefab scale (2, 3, 2) gives (2, 6, 4). The bounds include
    // the scale, whereas the height and width figures above leave it out.
    EXPECT_TRUE(record.bounds.m_Extent == Vector3f(2.0f, 6.0f, 4.0f)) << "scaled";
    ASSERT_EQ(2u, record.billboardMaterials.size());
    EXPECT_EQ(m_Billboard, record.billboardMaterials[0]->GetShader());
    // Without a billboard shader the material keeps its own shader, so the list still has one
    // billboard material for each source material.
    EXPECT_EQ(m_PlainShader, record.billboardMaterials[1]->GetShader());
    EXPECT_NE(&bark, record.materials[0]) << "a copy";
    EXPECT_EQ(61u, record.materials[0]->GetHideFlags());
    EXPECT_FLOAT_EQ(1.0f, record.inverseAlphaCutoff[1]) << "no cutoff";

    // Old data ignores the prefab's scale.
    data.GetTreeDatabase().m_IgnorePrefabScale = true;
    // The flag takes effect when the records are built, so a second refresh is needed before the
    // scale reads as one.
    data.GetTreeDatabase().RefreshPrototypes();
    EXPECT_TRUE(data.GetTreeDatabase().GetPrototypeRecords()[0].scale == Vector3f(1.0f, 1.0f, 1.0f));
}

// Three prototypes make 0, 1 and 2 the valid indices. The list mixes valid ones with a negative
// one, one just past the end that occurs twice, and one further out.
TEST_F(TreeDatabaseTest, ValidationClampsPositionsAndReportsEachRemovedIndexOnceInOrder)
{
    TerrainData& data = MakeData();
    TreeDatabase& trees = data.GetTreeDatabase();
    trees.m_Prototypes.resize_initialized(3, TreePrototype());
    for (const int32_t index : {0, 5, 3, 1, 3, -1})
    {
        TreeInstance tree;
        tree.index = index;
        tree.position = Vector3f(-0.5f, 1.2f, 0.3f);
        trees.m_Instances.push_back(tree);
    }
    LogCapture log;
    trees.ValidateTrees();
    // The trees with index 0 and 1 survive in their old order; the other four are removed.
    ASSERT_EQ(2u, trees.m_Instances.size());
    EXPECT_EQ(0, trees.m_Instances[0].index);
    EXPECT_EQ(1, trees.m_Instances[1].index);
    // Positions are fractions of the terrain, clamped per axis to 0..1: -0.5 becomes 0, 1.2
    // becomes 1 and 0.3 stays.
    EXPECT_TRUE(trees.m_Instances[1].position == Vector3f(0.0f, 1.0f, 0.3f));
    // Four trees go but only three messages appear, since index 3 is reported once for both of its
    // trees. The messages come in ascending order, -1, 3, 5, and not in the order of the list.
    ASSERT_EQ(3u, log.Count());
    EXPECT_EQ("Tree removed: invalid prototype -1", log.Messages()[0].text);
    EXPECT_EQ("Tree removed: invalid prototype 3", log.Messages()[1].text);
    EXPECT_EQ("Tree removed: invalid prototype 5", log.Messages()[2].text);
    EXPECT_EQ(data.GetInstanceID(), log.Messages()[2].instanceID);
}
} // namespace
