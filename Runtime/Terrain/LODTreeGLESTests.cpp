// A LOD tree's billboard on OpenGL ES: the billboard instance renderer of a terrain tree, drawn through the node it
// fills with the shipped billboard shader, stands at the tree's place with the tree's width and height scales.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/BillboardCameraParams.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Graphics/BillboardAsset.h"
#include "Runtime/Graphics/BillboardRenderer.h"
#include "Runtime/Graphics/BillboardRendering.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/LODGroup.h"
#include "Runtime/Graphics/RenderNodePreparation.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Runtime/Terrain/TerrainGLESTestSupport.h"
#include "Runtime/Terrain/TerrainTestSupport.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Testing/LogCapture.h"

namespace
{
// The parameter is handed to GLESTestDevice as it stands, so each test body runs once per value
// listed at the end of the file.
class LODTreeGLES : public TerrainSceneTest, public ::testing::WithParamInterface<int>
{
};

// The asset is 2 wide and 4 high, standing on its base; the view is 8 x 8 units over 64 x 64 pixels (8 pixels a
// unit) with the tree's foot 2 units above the bottom edge.
TEST_P(LODTreeGLES, ABillboardLevelDrawsAtTheTreesPlaceWithItsScales)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    TerrainGLESScene scene;
    std::string error;
    Shader* shader = LoadAuthoredShader("Billboard", error);
    ASSERT_NE(nullptr, shader) << error;
    scene.ids.push_back(shader->GetInstanceID());
    Material* leaves = Material::CreateMaterial(shader, Material::kInternalHideFlags);
    scene.ids.push_back(leaves->GetInstanceID());
    leaves->SetColor(FastPropertyName("_Color"), ColorRGBAf(0.9f, 0.1f, 0.1f, 1.0f));
    leaves->SetFloat(FastPropertyName("_Cutoff"), 0.0f);
    BillboardAsset& asset = MakeRectangleBillboardAsset(2.0f, 4.0f, 0.0f);
    scene.ids.push_back(asset.GetInstanceID());
    asset.SetMaterial(leaves->GetInstanceID());

    GameObject& far = CreateGameObject("Far", {"Transform", "BillboardRenderer"});
    m_TerrainObjects.push_back(&far);
    m_TerrainObjectIDs.push_back(far.GetInstanceID());
    auto& billboard = *static_cast<BillboardRenderer*>(far.QueryComponentByType(&TypeOf::BillboardRenderer));
    billboard.SetBillboard(asset.GetInstanceID());
    GameObject& prefab = CreateGameObject("Pine", {"Transform", "LODGroup"});
    m_TerrainObjects.push_back(&prefab);
    m_TerrainObjectIDs.push_back(prefab.GetInstanceID());
    // A single level holding only the billboard, so the tree yields exactly one LOD node and
    // nothing else can light pixels in the counts below.
    std::vector<LOD> lods(1);
    lods[0].screenRelativeHeight = 0.01f;
    lods[0].renderers.push_back(billboard.GetInstanceID());
    static_cast<LODGroup*>(prefab.QueryComponentByType(&TypeOf::LODGroup))->SetLODs(std::move(lods));

    struct Case
    {
        float widthScale, heightScale;
        int columns, rows; // lit pixels across the middle row and up the middle column
    };
    // Expected sizes follow from the 2 by 4 asset at 8 pixels a unit: full scale gives 2 * 8 = 16
    // columns and 4 * 8 = 32 rows. The other two cases halve one scale each, so swapped or ignored
    // scales give wrong counts.
    for (const Case& test : {Case{1.0f, 1.0f, 16, 32}, Case{0.5f, 1.0f, 8, 32}, Case{1.0f, 0.5f, 16, 16}})
    {
        SCOPED_TRACE(test.widthScale);
        SCOPED_TRACE(test.heightScale);
        TerrainData& data = MakeData();
        TreePrototype prototype;
        prototype.prefab = PPtr<GameObject>(&prefab);
        data.GetTreeDatabase().m_Prototypes.push_back(prototype);
        TreeInstance tree;
        // The position is normalised to the terrain: it is multiplied by the heightmap's size
        // further down, which puts the tree at the middle in x and z and at height 0.
        tree.position = Vector3f(0.5f, 0.0f, 0.5f);
        tree.widthScale = test.widthScale;
        tree.heightScale = test.heightScale;
        tree.color = tree.lightmapColor = ColorRGBA32(255, 255, 255, 255);
        data.GetTreeDatabase().m_Instances.push_back(tree);
        {
            LogCapture log;
            // Works on the prototype pushed above, so it has to follow the push; the record's kind
            // is asserted next, before a TreeRenderer is built over the database.
            data.GetTreeDatabase().RefreshPrototypes();
        }
        ASSERT_EQ(TreeDatabase::Prototype::kLODTree, data.GetTreeDatabase().GetPrototypeRecords()[0].kind);
        // An offset that is not zero on any axis shows whether the terrain's position is applied:
        // without the 3 units in x the tree would stand 24 pixels to the left and miss column 32,
        // which is sampled below.
        const Vector3f terrainPosition(3.0f, 1.0f, -2.0f);
        LogCapture log;
        TreeRenderer trees(data.GetTreeDatabase(), terrainPosition);
        ASSERT_EQ(1u, trees.GetLODNodes().size()) << "the billboard level alone";
        TreeIntermediateRenderer& renderer = *trees.GetLODNodes()[0].renderer;
        ASSERT_EQ(TreeIntermediateRenderer::kBillboard, renderer.GetTreeKind());
        EXPECT_EQ(leaves->GetInstanceID(), renderer.GetMaterial(0)) << "the asset's material";

        // The tree's foot in world space. The projection is built around this point, so the pixel
        // positions below hold whatever size the heightmap has.
        const Vector3f P = Scale(tree.position, data.GetHeightmap().GetSize()) + terrainPosition;
        Matrix4x4f projection;
        // The bottom edge lies 2 units under the foot, which puts the foot at pixel row 16, and x
        // = P.x falls at column 32. The wide depth range keeps clipping in z out of the result.
        projection.SetOrtho(P.x - 4.0f, P.x + 4.0f, P.y - 2.0f, P.y + 6.0f, -1000.0f, 1000.0f);
        gfx.SetViewport(RectInt{0, 0, 64, 64});
        gfx.SetProjectionMatrix(projection);
        gfx.SetViewMatrix(Matrix4x4f::identity);
        ShaderKeywordSet keywords;
        // The camera position handed to the billboard is 10 units along +z from the tree and 2
        // units above its foot, half the unscaled height.
        SetBillboardCameraParams(keywords, gfx, false, Matrix4x4f::identity, Vector3f(P.x, P.y + 2.0f, P.z + 10.0f));
        RenderNodeQueue queue;
        RenderNodeCullEntry entry;
        entry.renderer = &renderer;
        entry.nodeIndex = static_cast<uint32_t>(queue.AddNode());
        // The return value is the index of the filled node, which is 0 for the first node of a new
        // queue; the callbacks below rely on that index.
        ASSERT_EQ(0, renderer.FillRenderNode(queue, entry));
        const ColorRGBAf background{0.0f, 1.0f, 0.0f, 1};
        gfx.Clear(7, &background, 1.0f, 0);
        // The draw callback is called directly here, with no render loop around it to set up the
        // material, so the pass must be set before it.
        ASSERT_NE(nullptr, leaves->SetPass(0, *gShaderPassContext));
        // One bit for each vertex channel the draw is to supply: position and two texture
        // coordinate sets.
        const uint32_t channels[1] = {(1u << kVertexChannelPosition) | (1u << kVertexChannelTexCoord0) |
                                      (1u << kVertexChannelTexCoord1)};
        // One node alone: the render loop's list callback puts the node's world matrix on the device.
        const RenderNodeReference item{0, 0};
        RenderNodeBatch batch;
        batch.items = &item;
        batch.count = 1;
        queue.GetNode(0).batchedDrawCallback(queue.GetNodes(), batch, channels);

        // Top left corner as the reference for the background. The largest billboard covers about
        // columns 24 to 39 and rows 16 to 47, so this pixel stays clear of it.
        const uint32_t cleared = device.ReadPixel(0, 63);
        int columns = 0;
        int rows = 0;
        for (int i = 0; i < 64; ++i)
        {
            // The row scanned is half the expected height above the foot: 16 + 32 / 2 = 32 for a
            // full tree, 16 + 16 / 2 = 24 for one of half height.
            columns += device.ReadPixel(i, 16 + test.rows / 2) != cleared ? 1 : 0;
            rows += device.ReadPixel(32, i) != cleared ? 1 : 0;
        }
        // One pixel of slack allows for how edges that fall on pixel borders are rasterised.
        EXPECT_NEAR(test.columns, columns, 1);
        EXPECT_NEAR(test.rows, rows, 1);
        // Row 14 is two rows under the foot at row 16, beyond the slack of one pixel allowed
        // above.
        EXPECT_EQ(cleared, device.ReadPixel(32, 14)) << "nothing below the tree's foot";
        const uint32_t centre = device.ReadPixel(32, 16 + test.rows / 2);
        // Red is the low byte and green the next: 0.9 * 255 is about 230 and 0.1 * 255 about 26.
        // The background has 0 and 255 there, so a pixel that was never drawn fails both checks.
        EXPECT_NEAR(230, int(centre & 0xFF), 3) << std::hex << centre;
        EXPECT_NEAR(26, int((centre >> 8) & 0xFF), 3) << std::hex << centre;
        // The cleanup callback takes the queue's node array, so it has to run before the queue is
        // cleared.
        queue.GetNode(0).cleanupCallback(queue.GetNodes(), 0);
        queue.Clear();
    }
}

// The generator turns the parameters 2 and 3 into the test name suffixes ES2 and ES3.
INSTANTIATE_TEST_SUITE_P(Levels, LODTreeGLES, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
