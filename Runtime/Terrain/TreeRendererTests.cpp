/*
 * Builds small terrains of trees, drives them through a camera and checks what reaches culling and
 * drawing. Some tests make a tree renderer directly and call Render on it, which isolates distance
 * bands, wind and batches; the others go through a terrain and CameraCull, which makes one tree
 * renderer per camera and lists its nodes in the terrain source. In both cases the prototypes are
 * set up first, then RefreshPrototypes runs, and only then is a renderer made. The later tests
 * change or destroy objects between cull and render, so the order of those calls is itself under
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Camera/CameraCulling.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Graphics/BillboardAsset.h"
#include "Runtime/Graphics/BillboardRenderer.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/LODGroup.h"
#include "Runtime/Graphics/LODGroupManager.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Terrain/SpeedTreeWindAsset.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Runtime/Terrain/TreeTestSupport.h"
#include "Runtime/Terrain/WindZone.h"
#include "Runtime/Time/TimeSinceStartup.h"
#include "Testing/LogCapture.h"

namespace
{
// Terrains of mesh trees (the trunk prefab) seen by a camera before their near edge; the terrain is 64 x 96.
class TreeRendererTest : public TreeSceneTest
{
protected:
    // The data comes back with one prototype and no trees, and RefreshPrototypes has not run yet.
    // This lets a test plant trees or change the prototype, such as its bend factor, before it
    // refreshes the database itself.
    TerrainData& TreeData()
    {
        TerrainData& data = MakeData();
        Material& bark = MakeMaterial(m_TreeShader);
        TreePrototype prototype;
        prototype.prefab = PPtr<GameObject>(&MakePrefab(true, true, {&bark}));
        data.GetTreeDatabase().m_Prototypes.push_back(prototype);
        return data;
    }

    // The position is a fraction of the terrain's size, not world units: (0.5, 0, 0.1) on the 64 x
    // 96 terrain is the world point (32, 0, 9.6). All count trees land on that same point, and a
    // width of 0 makes a zero-scale tree.
    static void Plant(TerrainData& data, const Vector3f& position, size_t count = 1, float width = 1.0f)
    {
        for (size_t i = 0; i < count; ++i)
        {
            // The height scale stays 1 whatever the width, so a tree planted with width 0 is
            // degenerate in width alone.
            TreeInstance tree;
            tree.position = position;
            tree.widthScale = width;
            tree.heightScale = 1.0f;
            tree.color = ColorRGBA32(255, 255, 255, 255);
            tree.lightmapColor = ColorRGBA32(255, 255, 255, 255);
            data.GetTreeDatabase().m_Instances.push_back(tree);
        }
    }

    // The camera stands 10 units before the edge at z = 0, at the middle of the terrain's x
    // extent, 20 units up. It is pitched down by 0.2 radians, about 11 degrees, so trees planted
    // along x = 0.5 lie straight ahead of it.
    Camera& Viewer()
    {
        Camera& camera = MakeCamera("Main");
        Transform& transform = *camera.GetGameObject().QueryTransform();
        transform.SetPosition(Vector3f(32.0f, 20.0f, -10.0f));
        transform.SetRotation(EulerToQuaternion(Vector3f(0.2f, 0.0f, 0.0f), 4));
        return camera;
    }

    // Holds references only and owns nothing. Once a test destroys one of these objects, its
    // member must not be used again in that scene.
    struct LODTreeScene
    {
        SpeedTreeWindAsset& wind;
        Material& bark;
        GameObject& trunkObject;
        MeshRenderer& trunk;
        BillboardAsset& asset;
        GameObject& far;
        GameObject& prefab;
        LODGroup& group;
        TerrainData& data;
        Terrain& terrain;
    };

    // A terrain of two pines (the second of width 0): a prefab whose LOD group shows a trunk with a tree component
    // naming a wind asset, then a billboard renderer.
    LODTreeScene MakeLODTreeScene()
    {
        // The wind asset exists before the trunk's tree component is given its identifier, and
        // that component is how the tree renderer comes to keep a wind record for each of these
        // trees.
        auto& wind = *static_cast<SpeedTreeWindAsset*>(
            Object::Produce(&TypeOf::SpeedTreeWindAsset, 0, kMemTest, kCreateObjectDefault));
        m_ObjectIDs.push_back(wind.GetInstanceID());
        wind.AwakeFromLoad(kDefaultAwakeFromLoad);
        Material& bark = MakeMaterial(m_TreeShader);
        GameObject& trunkObject = MakePrefab(true, true, {&bark});
        auto& trunk = *static_cast<MeshRenderer*>(trunkObject.QueryComponentByType(&TypeOf::MeshRenderer));
        trunk.SetSharedMeshID(
            static_cast<MeshFilter*>(trunkObject.QueryComponentByType(&TypeOf::MeshFilter))->GetSharedMeshID());
        static_cast<Tree*>(AddComponentByClassName(trunkObject, "Tree", nullptr))->SetWindAsset(wind.GetInstanceID());

        BillboardAsset& asset = MakeRectangleBillboardAsset(2.0f, 4.0f, 0.0f);
        m_ObjectIDs.push_back(asset.GetInstanceID());
        // The billboard renderer sits on an object of its own, apart from the trunk and the prefab
        // root. The LOD group reaches both by identifier, so a test can destroy one part and leave
        // the others alive.
        GameObject& far = CreateGameObject("Far", {"Transform", "BillboardRenderer"});
        m_TerrainObjects.push_back(&far);
        m_TerrainObjectIDs.push_back(far.GetInstanceID());
        auto& billboard = *static_cast<BillboardRenderer*>(far.QueryComponentByType(&TypeOf::BillboardRenderer));
        billboard.SetBillboard(asset.GetInstanceID());

        GameObject& prefab = CreateGameObject("Pine", {"Transform", "LODGroup"});
        m_TerrainObjects.push_back(&prefab);
        m_TerrainObjectIDs.push_back(prefab.GetInstanceID());
        auto& group = *static_cast<LODGroup*>(prefab.QueryComponentByType(&TypeOf::LODGroup));
        // Size and screen heights together set where the levels end: level 0 at a relative
        // distance of 4 / 0.5 = 8 and level 1 at 4 / 0.01 = 400. Changing any of the three moves
        // the cameras of several tests into another level.
        group.SetSize(4.0f);
        std::vector<LOD> lods(2);
        lods[0].screenRelativeHeight = 0.5f;
        // The level that lists a renderer becomes its node's LOD mask: the trunk in level 0 gets
        // mask 1, the billboard in level 1 gets mask 2.
        lods[0].renderers.push_back(trunk.GetInstanceID());
        lods[1].screenRelativeHeight = 0.01f;
        lods[1].renderers.push_back(billboard.GetInstanceID());
        group.SetLODs(std::move(lods));

        TerrainData& data = MakeData();
        TreePrototype prototype;
        prototype.prefab = PPtr<GameObject>(&prefab);
        data.GetTreeDatabase().m_Prototypes.push_back(prototype);
        // On the 64 x 96 terrain the pines stand at (32, 0, 9.6) and (32, 0, 19.2). The second has
        // width 0, so it gets nodes and a wind record but culling never shows it, which keeps the
        // expected visible lists down to the first pine.
        Plant(data, Vector3f(0.5f, 0.0f, 0.1f));
        Plant(data, Vector3f(0.5f, 0.0f, 0.2f), 1, 0.0f);
        data.GetTreeDatabase().RefreshPrototypes();
        // Everything built on this scene assumes the prefab was accepted as a LOD tree. The check
        // is an EXPECT because gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_EQ(TreeDatabase::Prototype::kLODTree, data.GetTreeDatabase().GetPrototypeRecords()[0].kind);
        Terrain& terrain = MakeTerrain(&data);
        terrain.SetRenderFlags(Terrain::kRenderTrees);
        return LODTreeScene{wind, bark, trunkObject, trunk, asset, far, prefab, group, data, terrain};
    }

    // Collects the leaves depth first, left before right, and returns how many there are. The
    // order matters to the caller, which expects leaves[0] to hold the first half of a cut tree. A
    // node that is not a leaf must have both children.
    static size_t Leaves(const TreeBillboardNode& node, std::vector<const TreeBillboardNode*>& out)
    {
        if (node.IsLeaf())
        {
            out.push_back(&node);
            return 1;
        }
        return Leaves(*node.left, out) + Leaves(*node.right, out);
    }
};

// Neither prototype has a prefab, so the renderer drops its database and makes no atlas or
// material. The second half sends the same data through a terrain and a cull, which must leave the
// camera without any queued draws.
TEST_F(TreeRendererTest, PrototypesThatCannotBeDrawnGiveARendererThatDrawsNothing)
{
    Camera& camera = Viewer();
    TerrainData& data = MakeData();
    data.GetTreeDatabase().m_Prototypes.resize_initialized(2, TreePrototype());
    Plant(data, Vector3f(0.5f, 0.0f, 0.5f), 3);
    data.GetTreeDatabase().RefreshPrototypes();
    const TreeRenderer renderer(data.GetTreeDatabase(), Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(nullptr, renderer.GetDatabase());
    EXPECT_EQ(nullptr, renderer.GetImposter()) << "no atlas made";
    EXPECT_EQ(nullptr, renderer.GetBillboardMaterial());
    Terrain& terrain = MakeTerrain(&data);
    terrain.SetRenderFlags(Terrain::kRenderTrees);
    Cull(camera);
    EXPECT_EQ(0, camera.GetIntermediateRenderers().GetCount());
}

TEST_F(TreeRendererTest, TheAtlasGivesEachPrototypeASlotAsWideAsItsAspect)
{
    // The single slot has weight 256 plus one texel of its own, 257 in all. It begins one texel
    // in, at 1 / 256, and its width is its share 256 / 257 less two texels of the atlas.
    std::vector<Vector4f> areas;
    EXPECT_EQ(256, TreeImposter::LayoutAtlas({256.0f}, areas));
    ASSERT_EQ(1u, areas.size());
    EXPECT_FLOAT_EQ(1.0f / 256.0f, areas[0].x);
    EXPECT_FLOAT_EQ(0.0f, areas[0].y);
    EXPECT_FLOAT_EQ(256.0f / 257.0f - 2.0f / 256.0f, areas[0].z);
    // The weights are 256 + 256 + 185 = 697, and one texel for each of the three slots makes 700.
    // That is 188 away from 512 but 324 away from 1024.
    EXPECT_FLOAT_EQ(1.0f, areas[0].w);
    // Weights adding up to 700 with their texels: 512 is the nearer power of two.
    EXPECT_EQ(512, TreeImposter::LayoutAtlas({256.0f, 256.0f, 185.0f}, areas));
    // The second slot starts after the first one's weight as a share of the total, 256 / 700, and
    // again one texel in, now a texel of the 512 wide atlas.
    EXPECT_FLOAT_EQ(256.0f / 700.0f + 1.0f / 512.0f, areas[1].x);
    // A mesh tree of aspect 0.95 takes 0.95 of a slot.
    TerrainData& data = TreeData();
    // The imposter reads the refreshed prototype records, so the refresh has to come before it is
    // made.
    data.GetTreeDatabase().RefreshPrototypes();
    const TreeImposter imposter(data.GetTreeDatabase());
    // The slot weighs 0.95 x 256 = 243.2, and its texel brings that to 244.2.
    EXPECT_EQ(256, imposter.GetWidth()) << "c = 244, nearer 256 than 128";
    ASSERT_NE(nullptr, imposter.GetCurrentTexture());
    EXPECT_EQ(256, imposter.GetCurrentTexture()->GetHeight());
    EXPECT_STREQ("Tree Imposter Texture", imposter.GetCurrentTexture()->GetName());
}

// Two limits decide the cut. Spread-out trees split once a leaf holds more than the 500 passed in.
// Trees at one point cannot be separated by position, so they stay together until their count
// exceeds what one billboard mesh can index.
TEST_F(TreeRendererTest, TheBatchTreeSplitsAboveFiveHundredTreesButNeverTreesAtOnePoint)
{
    TerrainData& data = TreeData();
    data.GetTreeDatabase().RefreshPrototypes();
    const Vector3f size = data.GetHeightmap().GetSize();
    struct Case
    {
        size_t trees;
        bool onePoint;
        size_t leaves;
    };
    // 500 trees fit one leaf and 501 do not. At one point 5000 trees need 20000 vertices, four
    // each, which 16-bit indices reach; 20000 trees would need 80000, which they do not, so that
    // leaf is halved to 40000 vertices a side.
    for (const Case& c : {Case{500, false, 1}, Case{501, false, 2}, Case{5000, true, 1}, Case{20000, true, 2}})
    {
        // The cases share one database, so the trees of the case before must go or the counts
        // would add up.
        data.GetTreeDatabase().m_Instances.clear();
        // The spread trees fill a grid of 50 columns, row by row: 500 trees make ten full rows,
        // and tree 500 begins the eleventh at (0, 0, 0.2).
        for (size_t i = 0; i < c.trees; ++i)
            Plant(data, c.onePoint ? Vector3f(0.3f, 0.0f, 0.3f) : Vector3f((i % 50) / 50.0f, 0.0f, (i / 50) / 50.0f));
        const auto root = BuildTreeBillboardTree(data.GetTreeDatabase(), Vector3f(0.0f, 0.0f, 0.0f), size, 500);
        ASSERT_NE(nullptr, root);
        std::vector<const TreeBillboardNode*> leaves;
        EXPECT_EQ(c.leaves, Leaves(*root, leaves)) << c.trees;
        size_t total = 0;
        for (const TreeBillboardNode* leaf : leaves)
        {
            total += leaf->instances.size();
            if (c.onePoint)
            {
                EXPECT_LE(leaf->instances.size(), kMaxTreesPerBillboardMesh) << "every index fits 16 bits";
            }
        }
        // The sum over the leaves must equal the number planted, so a cut neither loses trees nor
        // leaves copies behind.
        EXPECT_EQ(c.trees, total);
        if (c.trees == 20000)
        {
            // Cut in index order: the first leaf holds the first half.
            EXPECT_EQ(0, leaves[0]->instances.front());
            EXPECT_EQ(9999, leaves[0]->instances.back());
        }
    }
}

// The renderer derives its billboard start and cross-fade from the three distances it is given.
// The start never lies beyond the tree distance, and a negative fade becomes 0.
TEST_F(TreeRendererTest, DistanceBandsFollowTheTreeAndBillboardDistances)
{
    Camera& camera = Viewer();
    TerrainData& data = TreeData();
    // A row of trees straight ahead, 6 to 96 away.
    for (int i = 0; i < 16; ++i)
        Plant(data, Vector3f(0.5f, 0.0f, i / 16.0f));
    data.GetTreeDatabase().RefreshPrototypes();
    struct Case
    {
        float treeDistance, billboardDistance, crossFade;
        float start, fade;
    };
    // In the first case billboards would begin at 300 but trees end at 200, so the start becomes
    // 200 and the requested fade of 5 is dropped to 0. In the second, 30 is kept and the fade of
    // -4 becomes 0. In the third both values pass unchanged.
    for (const Case& c : {Case{200.0f, 300.0f, 5.0f, 200.0f, 0.0f}, Case{200.0f, 30.0f, -4.0f, 30.0f, 0.0f},
                          Case{200.0f, 30.0f, 10.0f, 30.0f, 10.0f}})
    {
        // A new renderer for each case keeps nothing of the distances of the case before, while
        // the trees and their database are shared.
        TreeRenderer renderer(data.GetTreeDatabase(), Vector3f(0.0f, 0.0f, 0.0f));
        ASSERT_NE(nullptr, renderer.GetDatabase());
        renderer.Render(camera, {}, 0, c.treeDistance, c.billboardDistance, c.crossFade);
        EXPECT_EQ(c.start, renderer.GetBillboardStart());
        EXPECT_EQ(c.fade, renderer.GetCrossFade());
        const size_t near = renderer.GetNearTrees().size();
        const size_t singles = renderer.GetSingleBillboards().size();
        if (c.billboardDistance > c.treeDistance)
        {
            EXPECT_EQ(16u, near) << "meshes only, never billboards";
            EXPECT_EQ(0u, singles);
        }
        else
        {
            EXPECT_GT(near, 0u);
            EXPECT_LT(near, 16u);
            // Sixteen trees make a single leaf that reaches close to the camera, so its far trees
            // are listed singly and not as a batch. The sum then accounts for each tree once, with
            // none in both lists.
            EXPECT_EQ(16u, near + singles) << "every tree within 200 and in view is one or the other";
        }
        for (const int32_t tree : renderer.GetNearTrees())
        {
            // Render leaves the squared distance to the camera in temporaryDistance, hence the
            // root before it is compared. The upper end of the near band is start plus fade, for
            // example 30 + 10 = 40 in the last case.
            const float distance = std::sqrt(data.GetTreeDatabase().m_Instances[size_t(tree)].temporaryDistance);
            EXPECT_LT(distance, c.start + c.fade);
        }
        // Render queues its draws on the camera. They are cleared while this case's renderer still
        // exists, so the next case starts with an empty queue.
        camera.GetIntermediateRenderers().Clear(0);
    }
}

TEST_F(TreeRendererTest, NearMeshTreesReachCullingAndZeroScaleTreesAreMarkedForCullingToPassOver)
{
    Camera& camera = Viewer();
    TerrainData& data = TreeData();
    Plant(data, Vector3f(0.5f, 0.0f, 0.1f));
    // Planted between two ordinary trees, so a renderer that skipped it instead of marking it
    // would shift the third tree's node and fail the index checks below.
    Plant(data, Vector3f(0.4f, 0.0f, 0.1f), 1, 0.0f);
    Plant(data, Vector3f(0.6f, 0.0f, 0.1f));
    data.GetTreeDatabase().RefreshPrototypes();
    Terrain& terrain = MakeTerrain(&data);
    terrain.SetRenderFlags(Terrain::kRenderTrees);
    Cull(camera);
    // The cull has just made this camera's renderers, and this call only looks them up. It can
    // return null, so it may be followed without a check only after a cull that saw the terrain.
    const TreeRenderer& trees = *terrain.GetRenderers(camera, false)->trees;
    // The zero-scale tree is still chosen as a near tree; it is set aside later, through the flag
    // on its node.
    EXPECT_EQ(3u, trees.GetNearTrees().size());
    ASSERT_NE(nullptr, trees.GetInstanceRenderer(1));
    EXPECT_TRUE(trees.GetInstanceRenderer(1)->IsZeroScale());
    std::vector<RendererSceneEntry> nodes;
    std::vector<AABB> bounds;
    GetTerrainManager()->AddTreeCullingNodes(camera, nodes, bounds);
    ASSERT_EQ(3u, nodes.size());
    for (size_t i = 0; i < 3; ++i)
    {
        // Nodes come in planting order here, one for each tree including the marked one, and the
        // bounds run parallel to them.
        EXPECT_EQ(trees.GetInstanceRenderer(i), nodes[i].renderer);
        EXPECT_EQ(i == 1 ? RendererSceneEntry::kRemovalPending : 0, nodes[i].flags) << "only the zero-scale tree";
    }
    EXPECT_EQ(-1, nodes[0].staticPosition);
    ASSERT_EQ(3u, bounds.size());
    // Each tree carries its own values: a full tree casts shadows and is not squashed.
    const LegacyTreeInstanceRenderer& first = *trees.GetInstanceRenderer(0);
    ASSERT_NE(nullptr, first.GetPropertyBlock());
    // A negative index means the sheet lacks the property, so the ASSERT has to come before the
    // value is read.
    const int squash = first.GetPropertyBlock()->FindPropertyIndex(FastPropertyName("_SquashAmount"), kShaderPropFloat);
    ASSERT_GE(squash, 0);
    EXPECT_EQ(1.0f, first.GetPropertyBlock()->GetFloatAt(squash));
    EXPECT_EQ(1, first.GetCastShadows());
    EXPECT_EQ(1, first.GetMaterialCount());

    // The tree renderers' level-of-detail managers join the camera's table at their registry index.
    std::vector<LODGroupManager*> table(LODGroupManager::GetRegisteredManagers().size(), nullptr);
    GetTerrainManager()->AddTreeLODGroups(camera, table.data(), static_cast<int>(table.size()));
    const uint32_t index = trees.GetLODGroupManager().GetRegistryIndex();
    ASSERT_LT(index, table.size());
    EXPECT_EQ(&trees.GetLODGroupManager(), table[index]);
}

TEST_F(TreeRendererTest, AWindZoneBendsTheNearMeshTreesAndFadingTreesDropTheirShadows)
{
    Camera& camera = Viewer();
    TerrainData& data = TreeData();
    // The bend factor belongs to the prototype and is set before the refresh and before the
    // renderer is made. It scales the 7 degrees used in the expected angle below.
    data.GetTreeDatabase().m_Prototypes[0].bendFactor = 1.0f;
    Plant(data, Vector3f(0.5f, 0.0f, 0.1f));
    Plant(data, Vector3f(0.5f, 0.0f, 0.4f));
    data.GetTreeDatabase().RefreshPrototypes();
    GameObject& wind = CreateGameObject("Wind", {"Transform", "WindZone"});
    m_TerrainObjects.push_back(&wind);
    m_TerrainObjectIDs.push_back(wind.GetInstanceID());
    auto& zone = *static_cast<WindZone*>(wind.QueryComponentByType(&TypeOf::WindZone));
    zone.m_WindMain = 3.0f;
    // Without pulses the force stays at the zone's main value, so the test can expect exactly 3
    // along z whatever moment it runs at.
    zone.m_WindPulseMagnitude = 0.0f;
    TreeRenderer renderer(data.GetTreeDatabase(), Vector3f(0.0f, 0.0f, 0.0f));
    // The far tree stands within the cross-fade band (billboards from 30, fading until 50).
    renderer.Render(camera, {}, 0, 500.0f, 30.0f, 20.0f);
    ASSERT_EQ(2u, renderer.GetNearTrees().size());
    // Reads a vector from the tree's own property block. A missing name is reported and gives a
    // zero vector, so the test goes on without reading at a negative index.
    const auto value = [](const LegacyTreeInstanceRenderer& tree, const char* name)
    {
        const ShaderPropertySheet& sheet = *tree.GetPropertyBlock();
        const int index = sheet.FindPropertyIndex(FastPropertyName(name), kShaderPropVector);
        EXPECT_GE(index, 0) << name;
        return index >= 0 ? sheet.GetVectorAt(index) : Vector4f(0, 0, 0, 0);
    };
    const LegacyTreeInstanceRenderer& nearTree = *renderer.GetInstanceRenderer(0);
    const LegacyTreeInstanceRenderer& fading = *renderer.GetInstanceRenderer(1);
    // The zone blows along +z with force 3 and turbulence 1.
    const Vector4f force = value(nearTree, "_Wind");
    EXPECT_NEAR(3.0f, force.z, 1e-4f);
    EXPECT_NEAR(1.0f, force.w, 1e-4f);
    const ShaderPropertySheet& sheet = *nearTree.GetPropertyBlock();
    // FindMatrix returns an offset into the sheet's value data, not a property index like
    // FindPropertyIndex. The matrix is therefore copied out of the raw values.
    const int bend = sheet.FindMatrix(FastPropertyName("_TerrainEngineBendTree"));
    ASSERT_GE(bend, 0);
    Matrix4x4f matrix;
    std::memcpy(&matrix, sheet.GetValueData() + bend, sizeof(matrix));
    // About +x by bend factor × 7° × |force| = 21°, plus the turbulence's small wobble.
    EXPECT_NEAR(std::cos(21.0f * 3.14159265f / 180.0f), matrix.Get(1, 1), 0.02f);
    // The y axis turned by 21 degrees about x has a z part of sin 21°, about 0.36. The lower bound
    // of 0.3 leaves room for the wobble, and the sign shows that the tree leans with the wind and
    // not against it.
    EXPECT_GT(matrix.Get(2, 1), 0.3f) << "leaning along the wind";
    EXPECT_EQ(1, nearTree.GetCastShadows());
    EXPECT_EQ(0, fading.GetCastShadows()) << "a fading tree casts no shadow";
    const int squash =
        fading.GetPropertyBlock()->FindPropertyIndex(FastPropertyName("_SquashAmount"), kShaderPropFloat);
    ASSERT_GE(squash, 0);
    // An unfaded tree has a squash amount of exactly 1; a value below that shows the far tree has
    // begun to flatten within the band.
    EXPECT_LT(fading.GetPropertyBlock()->GetFloatAt(squash), 1.0f);
    camera.GetIntermediateRenderers().Clear(0);
}

TEST_F(TreeRendererTest, TheFirstFourLightsArePublishedAndTheRestOfTheSlotsAreZero)
{
    // The shader context is global and may already exist. The test destroys it at the end only if
    // it made it here, so a context made elsewhere stays.
    const bool ownsContext = gShaderPassContext == nullptr;
    if (ownsContext)
        ShaderPassContext::CreateGlobal();
    std::vector<Light*> lights;
    for (int i = 0; i < 5; ++i)
    {
        GameObject& gameObject = CreateGameObject("Sun", {"Transform", "Light"});
        m_TerrainObjects.push_back(&gameObject);
        m_TerrainObjectIDs.push_back(gameObject.GetInstanceID());
        Light& light = *static_cast<Light*>(gameObject.QueryComponentByType(&TypeOf::Light));
        light.SetType(kLightDirectional);
        // The red channel tells the lights apart: 0.1 for the first up to 0.5 for the fifth. The
        // fourth slot must therefore hold 0.4, and 0.5 must not appear.
        light.SetColor(ColorRGBAf(0.1f * (i + 1), 0.0f, 0.0f, 1.0f));
        // Every light looks straight down.
        gameObject.QueryTransform()->SetRotation(EulerToQuaternion(Vector3f(1.5707964f, 0.0f, 0.0f), 4));
        // The light is told of its new rotation by hand, before its direction is published.
        light.TransformChanged();
        lights.push_back(&light);
    }
    // Copies the four published vectors out of the global sheet, so they no longer depend on it. A
    // missing array gives a null pointer and an empty vector, which the size check after each
    // first use catches.
    const auto published = [](const char* name)
    {
        const ShaderPropertySheet& globals = gShaderPassContext->properties;
        const int index = globals.FindPropertyIndex(FastPropertyName(name), kShaderPropVector);
        EXPECT_GE(index, 0) << name;
        const Vector4f* values = index >= 0 ? globals.GetVectorArrayAt(index) : nullptr;
        return std::vector<Vector4f>(values, values != nullptr ? values + 4 : values);
    };
    TreeRenderer::PublishTreeLights(lights);
    std::vector<Vector4f> directions = published("_TerrainTreeLightDirections");
    std::vector<Vector4f> colors = published("_TerrainTreeLightColors");
    ASSERT_EQ(4u, directions.size());
    ASSERT_EQ(4u, colors.size());
    // A light looking down (+z turned to -y) lights from above: the published direction points up.
    EXPECT_NEAR(1.0f, directions[0].y, 1e-5f);
    EXPECT_EQ(0.0f, directions[0].w);
    EXPECT_NEAR(0.4f, colors[3].x, 1e-5f) << "the fourth light; the fifth is left out";
    // The previous call filled all four slots, with 0.3 and 0.4 in the last two. Publishing two
    // lights must overwrite those with zeros, otherwise shaders would go on using lights that are
    // no longer given.
    TreeRenderer::PublishTreeLights({lights[0], lights[1]});
    colors = published("_TerrainTreeLightColors");
    directions = published("_TerrainTreeLightDirections");
    ASSERT_EQ(4u, colors.size());
    EXPECT_NEAR(0.2f, colors[1].x, 1e-5f);
    for (int k = 2; k < 4; ++k)
    {
        EXPECT_TRUE(colors[k].x == 0.0f && colors[k].y == 0.0f && colors[k].z == 0.0f && colors[k].w == 0.0f) << k;
        EXPECT_TRUE(directions[k].x == 0.0f && directions[k].y == 0.0f && directions[k].z == 0.0f) << k;
    }
    if (ownsContext)
        ShaderPassContext::DestroyGlobal();
}

TEST_F(TreeRendererTest, CameraCullingSeesTheNearTreesThroughTheTerrainSource)
{
    Camera& camera = Viewer();
    TerrainData& data = TreeData();
    Plant(data, Vector3f(0.5f, 0.0f, 0.1f));
    Plant(data, Vector3f(0.5f, 0.0f, 0.2f));
    data.GetTreeDatabase().RefreshPrototypes();
    Terrain& terrain = MakeTerrain(&data);
    terrain.SetRenderFlags(Terrain::kRenderTrees);
    {
        // The first cull's results live in their own block and are gone before the camera's mask
        // changes and the second cull runs.
        CullResults results;
        CameraCull(camera, results, 0);
        const RendererSource& source = results.cullingParameters.sources[kRendererSourceTerrain];
        // The source's count covers the nodes handed to culling, while the list of the cull output
        // holds those found visible. Here the two agree because both trees are in view.
        ASSERT_EQ(2, source.count);
        EXPECT_EQ(2, results.sceneCullOutput.lists[kRendererSourceTerrain].count) << "both in view";
        const TreeRenderer& trees = *terrain.GetRenderers(camera, false)->trees;
        EXPECT_EQ(trees.GetInstanceRenderer(0), source.entries[0].renderer);
    }
    // A camera that does not see the terrain's layer culls no trees.
    camera.SetCullingMask(0);
    CullResults hidden;
    CameraCull(camera, hidden, 0);
    // With a mask of 0 no nodes are gathered at all, which is stricter than listing them and
    // finding none visible.
    EXPECT_EQ(0, hidden.cullingParameters.sources[kRendererSourceTerrain].count);
}

// Returns -1 when the sheet has no such property, so a missing value cannot pass for wind switched
// off (0) or on (1).
float WindEnabled(const ShaderPropertySheet& sheet)
{
    const int index = sheet.FindPropertyIndex(FastPropertyName("_WindEnabled"), kShaderPropFloat);
    return index >= 0 ? sheet.GetFloatAt(index) : -1.0f;
}

// A prefab of a LOD group: the trunk (with a tree component naming a wind asset) in level 0, a billboard in
// level 1. The tree database validates it as a LOD tree; the terrain's culling and the frame's wind reach it.
TEST_F(TreeRendererTest, ALODTreeReachesCullingWithItsGroupAndTakesItsWindAfterTheCull)
{
    Camera& camera = Viewer();
    LODTreeScene scene = MakeLODTreeScene();
    auto& [wind, bark, trunkObject, trunk, asset, far, prefab, group, data, terrain] = scene;
    GameObject& zoneObject = CreateGameObject("Wind", {"Transform", "WindZone"});
    m_TerrainObjects.push_back(&zoneObject);
    m_TerrainObjectIDs.push_back(zoneObject.GetInstanceID());
    static_cast<WindZone*>(zoneObject.QueryComponentByType(&TypeOf::WindZone))->m_WindMain = 2.0f;
    // The wind manager is advanced before the cull, because the visible trees take their wind
    // values at the end of that cull.
    GetSpeedTreeWindManager()->Update(1.0);

    CullResults results;
    CameraCull(camera, results, 0);
    TreeRenderer& trees = *terrain.GetRenderers(camera, false)->trees;
    ASSERT_EQ(4u, trees.GetLODNodes().size()) << "a trunk and a billboard per tree";
    // A tree's nodes lie together, trunk first and then billboard. With two nodes a tree, the
    // first pine starts at 0 and the second at 2.
    EXPECT_EQ(0, trees.GetInstanceNode(0));
    EXPECT_EQ(2, trees.GetInstanceNode(1));
    const RendererSource& source = results.cullingParameters.sources[kRendererSourceTerrain];
    ASSERT_EQ(4, source.count) << "the tree of width 0 keeps its nodes";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(i < 2 ? 0 : RendererSceneEntry::kRemovalPending, source.entries[i].flags) << "culling passes over it";
    // The node's group index leads to a record in this tree renderer's own LOD manager. The record
    // names the prefab's group but carries the position of the single tree, which is how one
    // prefab serves many places.
    const LODGroupCullRecord& record = trees.GetLODGroupManager().GetRecord(source.entries[0].lodGroupIndex);
    EXPECT_EQ(&group, record.group);
    EXPECT_EQ(Vector3f(32.0f, 0.0f, 9.6f), record.position) << "the tree's place on the 64 x 96 terrain";
    EXPECT_EQ(4.0f, record.size);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(trees.GetLODNodes()[static_cast<size_t>(i)].renderer, source.entries[i].renderer);
        EXPECT_EQ(trees.GetLODGroupManager().GetRegistryIndex(), source.entries[i].lodTable);
        EXPECT_EQ(record.group, trees.GetLODGroupManager().GetRecord(source.entries[i].lodGroupIndex).group);
        // Node 0 is the trunk with mask 1, and node 1 is the billboard with mask 2. Both share the
        // tree's one group record, so the level chosen for it shows exactly one of them.
        EXPECT_EQ(1u << i, source.entries[i].lodMask);
    }

    // About 22 units away a group of size 4 shows its last level (level 0 ends at 4 / 0.5 = 8): the billboard
    // alone is visible, and it alone took the tree's wind after the cull.
    auto visibleNodes = [](const CullResults& cull)
    {
        const VisibleIndices& list = cull.sceneCullOutput.lists[kRendererSourceTerrain];
        return std::vector<int>(list.indices, list.indices + list.count);
    };
    EXPECT_EQ(std::vector<int>{1}, visibleNodes(results));
    // One byte for each node of the terrain source, set for the nodes whose wind was prepared.
    // Only node 1 was visible.
    EXPECT_EQ((std::vector<uint8_t>{0, 1, 0, 0}), GetTerrainManager()->GetTreeVisibilityFlags());
    ASSERT_EQ(2u, trees.GetWindRecords().size()) << "one per tree whose prototype names a wind";
    const TreeWindRecord& windRecord = trees.GetWindRecords()[0];
    EXPECT_NE(0, windRecord.flags & TreeWindRecord::kWindActive);
    ASSERT_NE(nullptr, windRecord.meshSheet);
    ASSERT_NE(nullptr, windRecord.billboardSheet);
    // Preparing a record fills both sheets, so the mesh sheet has its wind enabled too although
    // only the billboard was visible.
    EXPECT_EQ(1.0f, WindEnabled(*windRecord.meshSheet));
    EXPECT_EQ(1.0f, WindEnabled(*windRecord.billboardSheet));
    // The second pine is passed over by culling, so nothing asked for its wind and its sheet keeps
    // the values it was made with.
    EXPECT_EQ(0.0f, WindEnabled(*trees.GetWindRecords()[1].meshSheet)) << "a tree no camera saw keeps zeros";
    // The billboard renderer keeps its own copy of the phase, and it must match the record's once
    // the wind has been prepared.
    EXPECT_EQ(windRecord.state.phase[0],
              static_cast<BillboardTreeInstanceRenderer*>(trees.GetLODNodes()[1].renderer)->GetWindPhase());
    auto* lodRenderer = static_cast<LODTreeInstanceRenderer*>(trees.GetLODNodes()[0].renderer);
    EXPECT_EQ(0, lodRenderer->GetWindRecord());
    EXPECT_FALSE(lodRenderer->IsWindActive()) << "culled by its level";
    EXPECT_EQ(bark.GetInstanceID(), lodRenderer->GetMaterial(0)) << "the prefab renderer's own material";

    // A camera near the tree sees the trunk (with trees of its own); the flags are those of the last cull.
    Camera& nearCamera = MakeCamera("Near");
    // The camera is about 5.5 units from the first pine's base at (32, 0, 9.6). In a 60-degree
    // view that is a relative distance of about 6.3, inside level 0, which ends at 8.
    nearCamera.GetGameObject().QueryTransform()->SetPosition(Vector3f(32.0f, 3.0f, 5.0f));
    CullResults nearCull;
    CameraCull(nearCamera, nearCull, 0);
    EXPECT_EQ(std::vector<int>{0}, visibleNodes(nearCull));
    EXPECT_EQ((std::vector<uint8_t>{1, 0, 0, 0}), GetTerrainManager()->GetTreeVisibilityFlags());
    // Each camera has a tree renderer of its own, with its own nodes and wind flags. That is why
    // the same tree can show a windy trunk to one camera and none to the other.
    TreeRenderer& nearTrees = *terrain.GetRenderers(nearCamera, false)->trees;
    EXPECT_TRUE(static_cast<LODTreeInstanceRenderer*>(nearTrees.GetLODNodes()[0].renderer)->IsWindActive());
    EXPECT_FALSE(lodRenderer->IsWindActive()) << "the far camera's trunk is still culled";

    // A rebuild releases every instance renderer, wind record and block together and makes them again.
    trees.RebuildBillboards();
    // RebuildBillboards only asks for the rebuild; this draw carries it out. Pointers and
    // references to the old renderers and wind records, such as lodRenderer and windRecord, must
    // not be used from here on.
    trees.Render(camera, {}, 0, 500.0f, 20.0f, 5.0f);
    ASSERT_EQ(4u, trees.GetLODNodes().size());
    EXPECT_EQ(2u, trees.GetWindRecords().size());
    EXPECT_EQ(1u, trees.GetRendererPool().GetChunkCount()) << "four renderers in one 8192-byte chunk";
    // The new record has not been prepared, because no cull has run since the rebuild.
    EXPECT_EQ(0, trees.GetWindRecords()[0].flags);
}

TEST_F(TreeRendererTest, AFarLeafDrawsAsOneBatchOrderedForTheCameraSector)
{
    // The trees stand between z = 86.4 and about 93.7, at least 96 units from the camera along z.
    // Billboards fade in from 20 to 25, so the whole leaf lies beyond the fade and can be drawn as
    // one mesh.
    Camera& camera = Viewer();
    TerrainData& data = TreeData();
    for (int i = 0; i < 20; ++i)
        Plant(data, Vector3f(0.2f + i * 0.03f, 0.0f, 0.9f + i * 0.004f));
    data.GetTreeDatabase().RefreshPrototypes();
    TreeRenderer renderer(data.GetTreeDatabase(), Vector3f(0.0f, 0.0f, 0.0f));
    renderer.Render(camera, {}, 0, 500.0f, 20.0f, 5.0f);
    ASSERT_EQ(1u, renderer.GetUsedBatchNodes().size());
    const TreeBillboardNode& leaf = *renderer.GetUsedBatchNodes()[0];
    ASSERT_NE(nullptr, leaf.mesh);
    // Each tree is a quad of four vertices, so 20 trees give 80, and two triangles each give the
    // 120 indices read below.
    EXPECT_EQ(80u, leaf.mesh->GetVertexCount());
    EXPECT_EQ(7, leaf.sector) << "the camera is before the leaf's near side, within its x extent";
    EXPECT_EQ(1, camera.GetIntermediateRenderers().GetCount());
    EXPECT_TRUE(renderer.GetNearTrees().empty());
    camera.GetIntermediateRenderers().Clear(0);
    // Seen from before the leaf the farthest tree (the last planted, deepest in z) is drawn first.
    std::vector<uint32_t> triangles;
    leaf.mesh->GetTriangles(triangles);
    ASSERT_EQ(120u, triangles.size());
    // Tree t owns vertices 4t to 4t + 3 and takes six indices. The first index must therefore run
    // from 76 for tree 19 down to 0 for tree 0: only the triangles are reordered, the vertices
    // stay in place.
    for (size_t k = 0; k < 20; ++k)
        EXPECT_EQ(4 * (19 - k), triangles[6 * k]) << k;
    // The sectors checked here share the middle x range and differ by 3 along z: 1 beyond the far
    // side, 4 between the two sides and 7 before the near side, as found for the leaf above.
    const auto box = renderer.GetBillboardRoot()->bounds;
    EXPECT_EQ(1, TreeBillboardSector(box, Vector3f(30.0f, 0.0f, 300.0f))) << "beyond the leaf's far side";
    EXPECT_EQ(4, TreeBillboardSector(box, Vector3f(30.0f, 0.0f, (box.m_Min.z + box.m_Max.z) / 2.0f)));
}
// Stands in for a script on the camera: runs the test's action on "OnPreRender", between the cull that listed the
// near trees and the render that draws them.
// A script that switches the terrain off, changes its data, destroys it or its data between the cull that listed its
// near trees and the render that draws them (the camera's "OnPreRender", say): the render still draws from what the
// cull listed, so the tree renderers outlive the change and go once the camera's render is over.
TEST_F(TreeRendererTest, ATerrainGoneBetweenCullAndRenderLeavesTheListedTreesValidUntilTheRenderEnds)
{
    // The first two changes leave the terrain object alive, so it can still be questioned
    // afterwards; kDestroy does not. kDestroyData leaves the terrain but takes away the database
    // its tree renderers point to.
    enum Change
    {
        kDisable,
        kOtherData,
        kDestroy,
        kDestroyData,
    };
    RendererScene& scene = GetRendererScene();
    for (const Change change : {kDisable, kOtherData, kDestroy, kDestroyData})
    {
        SCOPED_TRACE(change);
        Camera& camera = Viewer();
        TerrainData& data = TreeData();
        Plant(data, Vector3f(0.5f, 0.0f, 0.1f));
        data.GetTreeDatabase().RefreshPrototypes();
        Terrain& terrain = MakeTerrain(&data);
        terrain.SetRenderFlags(Terrain::kRenderTrees);
        // The cull, the change and the render all fall within one BeginRendering pair, as they
        // would for a script called in the middle of a camera's render.
        scene.BeginRendering(true);
        CullResults results;
        CameraCull(camera, results, 0);
        ASSERT_TRUE(results.isValid);
        // The tree must really be listed, otherwise the render below would have nothing stale to
        // draw and the test would prove nothing.
        ASSERT_EQ(1, results.sceneCullOutput.lists[kRendererSourceTerrain].count);
        if (change == kDisable)
            terrain.SetEnabled(false);
        else if (change == kOtherData)
            terrain.SetTerrainData(0);
        else if (change == kDestroy)
            DestroyGameObjectHierarchy(terrain.GetGameObject());
        else
            DestroyAndFreeObject(&data);
        if (change == kDisable || change == kOtherData)
        {
            EXPECT_EQ(nullptr, terrain.GetRenderers(camera, false)) << "the renderers left the terrain at once";
        }
        // This is the pointer culling stored before the change, and the render will follow the
        // same one. Reading it here relies on the retired tree renderer still holding its instance
        // renderers.
        const BaseRenderer* listed = results.cullingParameters.sources[kRendererSourceTerrain].entries[0].renderer;
        if (change == kDestroyData)
        {
            EXPECT_EQ(0, listed->GetMaterial(0)) << "the data's materials went with it: the tree answers none";
        }
        else
        {
            EXPECT_NE(0, listed->GetMaterial(0)) << "the listed tree still holds its material";
        }
        camera.Render(results, 4);
        scene.BeginRendering(false);
        // The next camera's render finds nothing of them.
        scene.BeginRendering(true);
        // A second cull in a rendering of its own must gather no nodes, so the retired renderers
        // serve only the results that already name them.
        CullResults next;
        CameraCull(camera, next, 0);
        EXPECT_EQ(0, next.cullingParameters.sources[kRendererSourceTerrain].count);
        camera.Render(next, 4);
        scene.BeginRendering(false);
        // The next change gets a new camera and new data, so nothing cached for this one carries
        // over.
        DestroyGameObjectHierarchy(camera.GetGameObject());
    }
    // One tree renderer was retired for each of the four changes, and no frame has passed in
    // between, so all four are still held.
    EXPECT_EQ(4u, GetTerrainManager()->GetRetiredRendererCount()) << "kept for the rest of the frame";
    StepFrames(1);
    // Stepping the frame alone is not relied on to free them; the cull in the new frame does that.
    Cull(Viewer());
    EXPECT_EQ(0u, GetTerrainManager()->GetRetiredRendererCount()) << "a later frame's cull frees them";
}
} // namespace

namespace
{
// The instance renderers name prefab parts by identifier, so a destroyed part is looked up in vain
// and draws nothing. Until a rebuild the node list keeps its old shape, and the rebuild then makes
// nodes only for what is left.
TEST_F(TreeRendererTest, APrefabPartGoneBetweenCullAndRenderDrawsSafelyAndTheRebuildLeavesItOut)
{
    enum Part
    {
        kGroup,
        kTrunk,
        kBillboardAsset,
        kWindAsset,
    };
    struct Case
    {
        Part part;
        size_t nodesAfterRebuild;
        bool billboardAfterRebuild;
    };
    RendererScene& rendererScene = GetRendererScene();
    // Two pines make four nodes at first. Without the group none remain; without the trunk two
    // billboards remain; without the billboard asset two trunks remain. The wind asset is no part
    // of what is drawn, so its loss keeps all four.
    for (const Case& test :
         {Case{kGroup, 0, false}, Case{kTrunk, 2, true}, Case{kBillboardAsset, 2, false}, Case{kWindAsset, 4, true}})
    {
        SCOPED_TRACE(test.part);
        LODTreeScene scene = MakeLODTreeScene();
        // The far camera lists the billboard and the near one the trunk. Whichever part is
        // destroyed, the two cameras together draw both kinds of instance renderer afterwards.
        Camera& farCamera = Viewer();
        Camera& nearCamera = MakeCamera("Near");
        nearCamera.GetGameObject().QueryTransform()->SetPosition(Vector3f(32.0f, 3.0f, 5.0f));
        rendererScene.BeginRendering(true);
        CullResults farCull;
        CullResults nearCull;
        CameraCull(farCamera, farCull, 0);
        CameraCull(nearCamera, nearCull, 0);
        ASSERT_EQ(1, farCull.sceneCullOutput.lists[kRendererSourceTerrain].count) << "the billboard level";
        ASSERT_EQ(1, nearCull.sceneCullOutput.lists[kRendererSourceTerrain].count) << "the trunk level";
        // From here on the scene member that was destroyed is dangling. Only the terrain and the
        // cameras are used below.
        if (test.part == kGroup)
            DestroyGameObjectHierarchy(scene.prefab);
        else if (test.part == kTrunk)
            DestroyGameObjectHierarchy(scene.trunkObject);
        else if (test.part == kBillboardAsset)
            DestroyAndFreeObject(&scene.asset);
        else
            DestroyAndFreeObject(&scene.wind);
        // Both cameras draw what they listed; then the next frame's culls walk the same renderers again.
        farCamera.Render(farCull, 4);
        nearCamera.Render(nearCull, 4);
        rendererScene.BeginRendering(false);
        // These culls reuse the renderers made before the part was lost. They cover walking stale
        // nodes in culling and wind preparation, and not just drawing a list made earlier.
        for (Camera* camera : {&farCamera, &nearCamera})
        {
            rendererScene.BeginRendering(true);
            CullResults next;
            CameraCull(*camera, next, 0);
            camera->Render(next, 4);
            rendererScene.BeginRendering(false);
        }

        TreeRenderer& trees = *scene.terrain.GetRenderers(farCamera, false)->trees;
        // The rebuild is requested and then carried out by the direct Render call, so the node
        // counts can be read before another cull.
        trees.RebuildBillboards();
        trees.Render(farCamera, {}, 0, 500.0f, 20.0f, 5.0f);
        EXPECT_EQ(test.nodesAfterRebuild, trees.GetLODNodes().size());
        // An instance without nodes answers -1. Otherwise the first pine's nodes start at 0,
        // whichever kind is left.
        EXPECT_EQ(test.nodesAfterRebuild == 0 ? -1 : 0, trees.GetInstanceNode(0));
        // A tree's billboard follows its trunk, so the last node is a billboard exactly when
        // billboards were made. The empty check comes first because back() needs an element.
        const bool billboardLast = !trees.GetLODNodes().empty() && trees.GetLODNodes().back().renderer->GetTreeKind() ==
                                                                       TreeIntermediateRenderer::kBillboard;
        EXPECT_EQ(test.billboardAfterRebuild, billboardLast);
        // One more full cull and render shows that the rebuilt nodes, or none at all for the lost
        // group, go through the whole path.
        rendererScene.BeginRendering(true);
        CullResults rebuilt;
        CameraCull(farCamera, rebuilt, 0);
        farCamera.Render(rebuilt, 4);
        rendererScene.BeginRendering(false);

        // Terrain and cameras go before the next case, whose culls would otherwise also gather
        // this terrain's trees.
        DestroyGameObjectHierarchy(scene.terrain.GetGameObject());
        DestroyGameObjectHierarchy(farCamera.GetGameObject());
        DestroyGameObjectHierarchy(nearCamera.GetGameObject());
    }
}
} // namespace

namespace
{
// Levels are chosen once per camera and moment: each cull of this test happens a second after the last.
double g_LODTestClock = 0.0;
// Installed as the time source in place of the real clock. It moves only when the test adds to the
// variable, so the moment of each cull is under the test's control.
double LODTestClock()
{
    return g_LODTestClock;
}

// The far camera is 28 units from the first pine, which a 60-degree view gives a relative distance of about 32,
// beyond the end of level 0 at 4 / 0.5 = 8: it sees the billboard level. A bias of 8 brings the pine to about 4,
// inside level 0, unless the maximum level skips that level.
TEST_F(TreeRendererTest, TheScenesLODBiasTimesTheTerrainsFactorChoosesTheLODTreesLevelInTheSameCull)
{
    LODTreeScene scene = MakeLODTreeScene();
    Camera& camera = Viewer();
    LODGroupManager& global = GetLODGroupManager();
    // The global manager outlives this test, so its bias and maximum level are kept here and put
    // back at the end.
    const float savedBias = global.GetLODBias();
    const int32_t savedLevel = global.GetMaximumLODLevel();
    g_LODTestClock = 1000.0;
    SetTimeSinceStartupSource(&LODTestClock);
    // Culls at a new moment and returns the visible node indices. Without the added second, the
    // level chosen for this camera at the previous moment would stand and a changed bias would not
    // show. The indices are copied because the results end with the call.
    auto visible = [&]
    {
        g_LODTestClock += 1.0;
        CullResults results;
        CameraCull(camera, results, 0);
        const VisibleIndices& list = results.sceneCullOutput.lists[kRendererSourceTerrain];
        return std::vector<int>(list.indices, list.indices + list.count);
    };
    EXPECT_EQ(std::vector<int>{1}, visible()) << "the billboard";
    TreeRenderer& trees = *scene.terrain.GetRenderers(camera, false)->trees;
    struct Case
    {
        float sceneBias, terrainFactor;
        int32_t maximumLevel;
        std::vector<int> nodes;
    };
    // The products are 8, 1, 8 and 8. A bias of 8 turns 32 into 4, inside level 0, so node 0
    // shows; 8 x 0.125 = 1 leaves 32 and the billboard. The last case has the bias for the trunk,
    // but a maximum level of 1 rules level 0 out.
    for (const Case& test :
         {Case{8.0f, 1.0f, 0, {0}}, Case{8.0f, 0.125f, 0, {1}}, Case{1.0f, 8.0f, 0, {0}}, Case{8.0f, 1.0f, 1, {1}}})
    {
        SCOPED_TRACE(test.sceneBias * 10 + test.terrainFactor);
        global.SetLODBias(test.sceneBias);
        global.SetMaximumLODLevel(test.maximumLevel);
        // The factor belongs to this camera's tree renderer, while the other two settings are
        // global. All three are set before the cull that has to use them, with no draw in between.
        trees.SetLODBias(test.terrainFactor);
        EXPECT_EQ(test.nodes, visible());
        // The tree renderer's own manager must hold the product, not either factor alone. The
        // comparison can be exact because the values are powers of two.
        EXPECT_EQ(test.sceneBias * test.terrainFactor, trees.GetLODGroupManager().GetLODBias());
        EXPECT_EQ(test.maximumLevel, trees.GetLODGroupManager().GetMaximumLODLevel());
    }
    global.SetLODBias(savedBias);
    global.SetMaximumLODLevel(savedLevel);
    // Null takes the test clock out again, so later tests do not run on a time that stands still.
    SetTimeSinceStartupSource(nullptr);
}
} // namespace

namespace
{
TEST_F(TreeRendererTest, ALayerChangeBetweenTwoCamerasReachesEveryLODTreeNodeBeforeTheCull)
{
    LODTreeScene scene = MakeLODTreeScene();
    Camera& first = Viewer();
    Camera& second = MakeCamera("Second");
    second.GetGameObject().QueryTransform()->SetPosition(Vector3f(32.0f, 3.0f, 5.0f));
    CullResults before;
    CameraCull(first, before, 0);
    ASSERT_EQ(1, before.sceneCullOutput.lists[kRendererSourceTerrain].count);

    // The layer changes after the first camera's cull and before the second's. The second camera
    // must see the new layer in its own cull, not one later.
    scene.terrain.GetGameObject().SetLayer(6);
    // The mask admits layer 6 alone, so a node left in the old layer would be rejected and the
    // visible count would fall to 0.
    second.SetCullingMask(1u << 6);
    CullResults after;
    CameraCull(second, after, 0);
    const RendererSource& source = after.cullingParameters.sources[kRendererSourceTerrain];
    ASSERT_EQ(4, source.count);
    for (int i = 0; i < source.count; ++i)
    {
        // The layer is held in two places, the scene entry that culling reads and the renderer
        // itself, and the two must agree.
        EXPECT_EQ(6, source.entries[i].layer) << i;
        EXPECT_EQ(6, source.entries[i].renderer->GetLayer()) << i;
    }
    EXPECT_EQ(1, after.sceneCullOutput.lists[kRendererSourceTerrain].count) << "the trunk, in the camera's layer";
    // The first camera now sees all layers except 6. Its tree renderer was made before the change,
    // so this also checks that existing nodes take the new layer.
    first.SetCullingMask(~(1u << 6));
    CullResults hidden;
    CameraCull(first, hidden, 0);
    EXPECT_EQ(0, hidden.sceneCullOutput.lists[kRendererSourceTerrain].count) << "a camera not seeing the layer";
}
} // namespace
