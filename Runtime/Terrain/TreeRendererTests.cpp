#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Camera/CameraCulling.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/LODGroupManager.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Runtime/Terrain/TreeTestSupport.h"
#include "Runtime/Terrain/WindZone.h"
#include "Testing/LogCapture.h"

namespace
{
// Terrains of mesh trees (the trunk prefab) seen by a camera before their near edge; the terrain is 64 x 96.
class TreeRendererTest : public TreeSceneTest
{
protected:
    TerrainData& TreeData()
    {
        TerrainData& data = MakeData();
        Material& bark = MakeMaterial(m_TreeShader);
        TreePrototype prototype;
        prototype.prefab = PPtr<GameObject>(&MakePrefab(true, true, {&bark}));
        data.GetTreeDatabase().m_Prototypes.push_back(prototype);
        return data;
    }

    static void Plant(TerrainData& data, const Vector3f& position, size_t count = 1, float width = 1.0f)
    {
        for (size_t i = 0; i < count; ++i)
        {
            TreeInstance tree;
            tree.position = position;
            tree.widthScale = width;
            tree.heightScale = 1.0f;
            tree.color = ColorRGBA32(255, 255, 255, 255);
            tree.lightmapColor = ColorRGBA32(255, 255, 255, 255);
            data.GetTreeDatabase().m_Instances.push_back(tree);
        }
    }

    Camera& Viewer()
    {
        Camera& camera = MakeCamera("Main");
        Transform& transform = *camera.GetGameObject().QueryTransform();
        transform.SetPosition(Vector3f(32.0f, 20.0f, -10.0f));
        transform.SetRotation(EulerToQuaternion(Vector3f(0.2f, 0.0f, 0.0f), 4));
        return camera;
    }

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
    std::vector<Vector4f> areas;
    EXPECT_EQ(256, TreeImposter::LayoutAtlas({256.0f}, areas));
    ASSERT_EQ(1u, areas.size());
    EXPECT_FLOAT_EQ(1.0f / 256.0f, areas[0].x);
    EXPECT_FLOAT_EQ(0.0f, areas[0].y);
    EXPECT_FLOAT_EQ(256.0f / 257.0f - 2.0f / 256.0f, areas[0].z);
    EXPECT_FLOAT_EQ(1.0f, areas[0].w);
    // Weights adding up to 700 with their texels: 512 is the nearer power of two.
    EXPECT_EQ(512, TreeImposter::LayoutAtlas({256.0f, 256.0f, 185.0f}, areas));
    EXPECT_FLOAT_EQ(256.0f / 700.0f + 1.0f / 512.0f, areas[1].x);
    // A mesh tree of aspect 0.95 takes 0.95 of a slot.
    TerrainData& data = TreeData();
    data.GetTreeDatabase().RefreshPrototypes();
    const TreeImposter imposter(data.GetTreeDatabase());
    EXPECT_EQ(256, imposter.GetWidth()) << "c = 244, nearer 256 than 128";
    ASSERT_NE(nullptr, imposter.GetCurrentTexture());
    EXPECT_EQ(256, imposter.GetCurrentTexture()->GetHeight());
    EXPECT_STREQ("Tree Imposter Texture", imposter.GetCurrentTexture()->GetName());
}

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
    for (const Case& c : {Case{500, false, 1}, Case{501, false, 2}, Case{5000, true, 1}, Case{20000, true, 2}})
    {
        data.GetTreeDatabase().m_Instances.clear();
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
        EXPECT_EQ(c.trees, total);
        if (c.trees == 20000)
        {
            // Cut in index order: the first leaf holds the first half.
            EXPECT_EQ(0, leaves[0]->instances.front());
            EXPECT_EQ(9999, leaves[0]->instances.back());
        }
    }
}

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
    for (const Case& c : {Case{200.0f, 300.0f, 5.0f, 200.0f, 0.0f}, Case{200.0f, 30.0f, -4.0f, 30.0f, 0.0f},
                          Case{200.0f, 30.0f, 10.0f, 30.0f, 10.0f}})
    {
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
            EXPECT_EQ(16u, near + singles) << "every tree within 200 and in view is one or the other";
        }
        for (const int32_t tree : renderer.GetNearTrees())
        {
            const float distance = std::sqrt(data.GetTreeDatabase().m_Instances[size_t(tree)].temporaryDistance);
            EXPECT_LT(distance, c.start + c.fade);
        }
        camera.GetIntermediateRenderers().Clear(0);
    }
}

TEST_F(TreeRendererTest, NearMeshTreesReachCullingAndZeroScaleTreesDoNot)
{
    Camera& camera = Viewer();
    TerrainData& data = TreeData();
    Plant(data, Vector3f(0.5f, 0.0f, 0.1f));
    Plant(data, Vector3f(0.4f, 0.0f, 0.1f), 1, 0.0f);
    Plant(data, Vector3f(0.6f, 0.0f, 0.1f));
    data.GetTreeDatabase().RefreshPrototypes();
    Terrain& terrain = MakeTerrain(&data);
    terrain.SetRenderFlags(Terrain::kRenderTrees);
    Cull(camera);
    const TreeRenderer& trees = *terrain.GetRenderers(camera, false)->trees;
    EXPECT_EQ(3u, trees.GetNearTrees().size());
    ASSERT_NE(nullptr, trees.GetInstanceRenderer(1));
    EXPECT_TRUE(trees.GetInstanceRenderer(1)->IsZeroScale());
    std::vector<RendererSceneEntry> nodes;
    std::vector<AABB> bounds;
    GetTerrainManager()->AddTreeCullingNodes(camera, nodes, bounds);
    ASSERT_EQ(2u, nodes.size());
    EXPECT_EQ(trees.GetInstanceRenderer(0), nodes[0].renderer);
    EXPECT_EQ(trees.GetInstanceRenderer(2), nodes[1].renderer);
    EXPECT_EQ(-1, nodes[0].staticPosition);
    ASSERT_EQ(2u, bounds.size());
    // Each tree carries its own values: a full tree casts shadows and is not squashed.
    const LegacyTreeInstanceRenderer& first = *trees.GetInstanceRenderer(0);
    ASSERT_NE(nullptr, first.GetPropertyBlock());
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
    data.GetTreeDatabase().m_Prototypes[0].bendFactor = 1.0f;
    Plant(data, Vector3f(0.5f, 0.0f, 0.1f));
    Plant(data, Vector3f(0.5f, 0.0f, 0.4f));
    data.GetTreeDatabase().RefreshPrototypes();
    GameObject& wind = CreateGameObject("Wind", {"Transform", "WindZone"});
    m_TerrainObjects.push_back(&wind);
    m_TerrainObjectIDs.push_back(wind.GetInstanceID());
    auto& zone = *static_cast<WindZone*>(wind.QueryComponentByType(&TypeOf::WindZone));
    zone.m_WindMain = 3.0f;
    zone.m_WindPulseMagnitude = 0.0f;
    TreeRenderer renderer(data.GetTreeDatabase(), Vector3f(0.0f, 0.0f, 0.0f));
    // The far tree stands within the cross-fade band (billboards from 30, fading until 50).
    renderer.Render(camera, {}, 0, 500.0f, 30.0f, 20.0f);
    ASSERT_EQ(2u, renderer.GetNearTrees().size());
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
    const int bend = sheet.FindMatrix(FastPropertyName("_TerrainEngineBendTree"));
    ASSERT_GE(bend, 0);
    Matrix4x4f matrix;
    std::memcpy(&matrix, sheet.GetValueData() + bend, sizeof(matrix));
    // About +x by bend factor × 7° × |force| = 21°, plus the turbulence's small wobble.
    EXPECT_NEAR(std::cos(21.0f * 3.14159265f / 180.0f), matrix.Get(1, 1), 0.02f);
    EXPECT_GT(matrix.Get(2, 1), 0.3f) << "leaning along the wind";
    EXPECT_EQ(1, nearTree.GetCastShadows());
    EXPECT_EQ(0, fading.GetCastShadows()) << "a fading tree casts no shadow";
    const int squash =
        fading.GetPropertyBlock()->FindPropertyIndex(FastPropertyName("_SquashAmount"), kShaderPropFloat);
    ASSERT_GE(squash, 0);
    EXPECT_LT(fading.GetPropertyBlock()->GetFloatAt(squash), 1.0f);
    camera.GetIntermediateRenderers().Clear(0);
}

TEST_F(TreeRendererTest, TheFirstFourLightsArePublishedAndTheRestOfTheSlotsAreZero)
{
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
        light.SetColor(ColorRGBAf(0.1f * (i + 1), 0.0f, 0.0f, 1.0f));
        // Every light looks straight down.
        gameObject.QueryTransform()->SetRotation(EulerToQuaternion(Vector3f(1.5707964f, 0.0f, 0.0f), 4));
        light.TransformChanged();
        lights.push_back(&light);
    }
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
        CullResults results;
        CameraCull(camera, results, 0);
        const RendererSource& source = results.cullingParameters.sources[kRendererSourceTerrain];
        ASSERT_EQ(2, source.count);
        EXPECT_EQ(2, results.sceneCullOutput.lists[kRendererSourceTerrain].count) << "both in view";
        const TreeRenderer& trees = *terrain.GetRenderers(camera, false)->trees;
        EXPECT_EQ(trees.GetInstanceRenderer(0), source.entries[0].renderer);
    }
    // A camera that does not see the terrain's layer culls no trees.
    camera.SetCullingMask(0);
    CullResults hidden;
    CameraCull(camera, hidden, 0);
    EXPECT_EQ(0, hidden.cullingParameters.sources[kRendererSourceTerrain].count);
}

TEST_F(TreeRendererTest, AFarLeafDrawsAsOneBatchOrderedForTheCameraSector)
{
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
    EXPECT_EQ(80u, leaf.mesh->GetVertexCount());
    EXPECT_EQ(7, leaf.sector) << "the camera is before the leaf's near side, within its x extent";
    EXPECT_EQ(1, camera.GetIntermediateRenderers().GetCount());
    EXPECT_TRUE(renderer.GetNearTrees().empty());
    camera.GetIntermediateRenderers().Clear(0);
    // Seen from before the leaf the farthest tree (the last planted, deepest in z) is drawn first.
    std::vector<uint32_t> triangles;
    leaf.mesh->GetTriangles(triangles);
    ASSERT_EQ(120u, triangles.size());
    for (size_t k = 0; k < 20; ++k)
        EXPECT_EQ(4 * (19 - k), triangles[6 * k]) << k;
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
        scene.BeginRendering(true);
        CullResults results;
        CameraCull(camera, results, 0);
        ASSERT_TRUE(results.isValid);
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
        CullResults next;
        CameraCull(camera, next, 0);
        EXPECT_EQ(0, next.cullingParameters.sources[kRendererSourceTerrain].count);
        camera.Render(next, 4);
        scene.BeginRendering(false);
        DestroyGameObjectHierarchy(camera.GetGameObject());
    }
    EXPECT_EQ(4u, GetTerrainManager()->GetRetiredRendererCount()) << "kept for the rest of the frame";
    StepFrames(1);
    Cull(Viewer());
    EXPECT_EQ(0u, GetTerrainManager()->GetRetiredRendererCount()) << "a later frame's cull frees them";
}
} // namespace
