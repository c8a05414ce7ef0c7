// The tree imposter on OpenGL ES: a mesh-tree prototype is drawn into its area of the atlas texture from the viewing
// camera's angle, the rest of the atlas keeping the imposter's clear colour; a far tree's billboard shows it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshIntermediateRenderer.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RenderNodePreparation.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Runtime/Terrain/TerrainGLESTestSupport.h"
#include "Runtime/Terrain/TerrainTestSupport.h"
#include "Runtime/Terrain/TreeBillboards.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Testing/LogCapture.h"

namespace
{
// Red is taken from the lowest byte, then green and blue from the next two. The tolerance applies
// to each channel by itself, and the top byte, alpha, is not compared.
bool NearRGB(uint32_t actual, int r, int g, int b, int tolerance)
{
    const int expected[3] = {r, g, b};
    for (int c = 0; c < 3; ++c)
        if (std::abs(int((actual >> (8 * c)) & 0xFF) - expected[c]) > tolerance)
            return false;
    return true;
}

// The parameter is the OpenGL ES level that the test device is opened with.
class TreeImposterGLES : public TerrainSceneTest, public ::testing::WithParamInterface<int>
{
};

// Draws a red card through the imposter alone, without a terrain or a tree renderer, and reads two
// texels back: one inside the prototype's area and one outside it.
TEST_P(TreeImposterGLES, APrototypeIsDrawnIntoItsAreaOfTheAtlas)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    TerrainGLESScene scene;

    std::string error;
    Shader* unlit = LoadAuthoredShader("Unlit", error);
    ASSERT_NE(nullptr, unlit) << error;
    scene.ids.push_back(unlit->GetInstanceID());
    Material* bark = Material::CreateMaterial(unlit, Material::kInternalHideFlags);
    scene.ids.push_back(bark->GetInstanceID());
    bark->SetColor(FastPropertyName("_Color"), ColorRGBAf(0.9f, 0.1f, 0.1f, 1.0f));

    // A card 2 wide and 2 high standing on its pivot, in both windings so that either side faces the camera.
    auto* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest)));
    scene.ids.push_back(mesh->GetInstanceID());
    mesh->Reset();
    const Vector3f positions[4] = {{-1, 0, 0}, {-1, 2, 0}, {1, 2, 0}, {1, 0, 0}};
    const float uvs[8] = {0, 0, 0, 1, 1, 1, 1, 0};
    // The first six indices are two triangles in one winding, and the last six are the same two
    // triangles reversed. With back faces culled, one set still faces the camera from either side.
    const uint16_t triangles[12] = {0, 1, 2, 2, 3, 0, 0, 2, 1, 2, 0, 3};
    mesh->SetVertices(positions, 4);
    mesh->SetUv(0, uvs, 2, 4);
    mesh->SetIndices16(triangles, 12, 0, kPrimitiveTriangles, true);
    mesh->AwakeFromLoad(0);

    GameObject& prefab = CreateGameObject("Card", {"Transform", "MeshFilter", "MeshRenderer"});
    m_TerrainObjects.push_back(&prefab);
    m_TerrainObjectIDs.push_back(prefab.GetInstanceID());
    static_cast<MeshFilter*>(prefab.QueryComponentByType(&TypeOf::MeshFilter))->SetSharedMeshID(mesh->GetInstanceID());
    auto* renderer = static_cast<Renderer*>(prefab.QueryComponentByType(&TypeOf::Renderer));
    // The slot has to exist before a material can be put into it.
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(bark->GetInstanceID(), 0);
    TerrainData& data = MakeData();
    TreePrototype prototype;
    prototype.prefab = PPtr<GameObject>(&prefab);
    data.GetTreeDatabase().m_Prototypes.push_back(prototype);
    {
        LogCapture log; // the unlit shader has no billboard shader: its warning
        data.GetTreeDatabase().RefreshPrototypes();
    }
    ASSERT_EQ(TreeDatabase::Prototype::kMeshTree, data.GetTreeDatabase().GetPrototypeRecords()[0].kind);

    const Camera& camera = MakeCamera("Viewer");
    {
        // The inner block ends the imposter's life while the device and the prefab it drew from
        // still exist.
        TreeImposter imposter(data.GetTreeDatabase());
        EXPECT_TRUE(imposter.Update(camera)) << "the first view renders into the texture without mip maps";
        RenderTexture* atlas = imposter.GetCurrentTexture();
        ASSERT_TRUE(atlas->IsCreated());
        EXPECT_FALSE(atlas->GetMipMap());
        // Pixels are read from the active target, so the atlas is made active first and released
        // again before the imposter goes.
        ASSERT_TRUE(RenderTexture::SetActive(atlas));
        const uint32_t centre = device.ReadPixel(imposter.GetWidth() / 2, TreeImposter::kHeight / 2);
        // Column 0 lies outside the prototype's area, so it shows the colour the atlas was cleared
        // to.
        const uint32_t border = device.ReadPixel(0, TreeImposter::kHeight / 2);
        // The material's 0.9 and 0.1 become 229.5 and 25.5 on a scale of 255, hence 230 and 26
        // with a little room for rounding.
        EXPECT_TRUE(NearRGB(centre, 230, 26, 26, 3)) << "the card: " << std::hex << centre;
        EXPECT_TRUE(NearRGB(border, 51, 51, 51, 2)) << "the texel before the area: " << std::hex << border;
        RenderTexture::SetActive(nullptr);
    }
}

// A far tree drawn in its leaf's batch mesh of the billboard layout: the shader's tree variant spreads the quad along
// the given camera axes and samples the prototype's atlas area.
TEST_P(TreeImposterGLES, AFarTreeIsABillboardShowingItsPrototype)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    TerrainGLESScene scene;
    // The intermediate renderer pool is global. It is created only if none exists, and the flag
    // makes sure that the end of the test destroys only a pool made here.
    const bool ownsPool = MeshIntermediateRenderer::GetPool() == nullptr;
    if (ownsPool)
        MeshIntermediateRenderer::CreatePool();
    ScriptMapper mapper(kMemTest);
    std::string error;
    for (const char* file : {"Unlit", "Billboard"})
    {
        Shader* shader = LoadAuthoredShader(file, error);
        ASSERT_NE(nullptr, shader) << error;
        scene.ids.push_back(shader->GetInstanceID());
        mapper.GetShaders().Insert(shader->GetInstanceID(), shader->GetName());
    }
    // The name index is rebuilt after the shaders are inserted, so that the lookups by name find
    // them. One such lookup follows directly, for the bark.
    mapper.GetShaders().RebuildNameIndex();
    Object* previousMapper = GetManagerByIndex(ManagerContext::kScriptMapper);
    // The tree renderer finds its billboard shader through the global script mapper, so the local
    // one has to be in place before TreeRenderer is constructed. The previous one is kept to be
    // put back at the end.
    SetManagerByIndex(ManagerContext::kScriptMapper, &mapper);
    Material* bark = Material::CreateMaterial(mapper.FindShader("Unlit"), Material::kInternalHideFlags);
    scene.ids.push_back(bark->GetInstanceID());
    bark->SetColor(FastPropertyName("_Color"), ColorRGBAf(0.1f, 0.1f, 0.9f, 1.0f));
    auto* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest)));
    scene.ids.push_back(mesh->GetInstanceID());
    mesh->Reset();
    const Vector3f positions[4] = {{-1, 0, 0}, {-1, 2, 0}, {1, 2, 0}, {1, 0, 0}};
    const float uvs[8] = {0, 0, 0, 1, 1, 1, 1, 0};
    const uint16_t triangles[12] = {0, 1, 2, 2, 3, 0, 0, 2, 1, 2, 0, 3};
    mesh->SetVertices(positions, 4);
    mesh->SetUv(0, uvs, 2, 4);
    mesh->SetIndices16(triangles, 12, 0, kPrimitiveTriangles, true);
    mesh->AwakeFromLoad(0);
    GameObject& prefab = CreateGameObject("Card", {"Transform", "MeshFilter", "MeshRenderer"});
    m_TerrainObjects.push_back(&prefab);
    m_TerrainObjectIDs.push_back(prefab.GetInstanceID());
    static_cast<MeshFilter*>(prefab.QueryComponentByType(&TypeOf::MeshFilter))->SetSharedMeshID(mesh->GetInstanceID());
    auto* source = static_cast<Renderer*>(prefab.QueryComponentByType(&TypeOf::Renderer));
    source->SetMaterialCount(1);
    source->SetMaterial(bark->GetInstanceID(), 0);
    TerrainData& data = MakeData();
    TreePrototype prototype;
    prototype.prefab = PPtr<GameObject>(&prefab);
    data.GetTreeDatabase().m_Prototypes.push_back(prototype);
    TreeInstance tree;
    // The position is a fraction of the terrain's size, so 0.5 on x and z is its middle.
    tree.position = Vector3f(0.5f, 0.0f, 0.5f);
    tree.widthScale = tree.heightScale = 1.0f;
    // White for both colours leaves the atlas colours untinted, so the card's blue can be compared
    // directly.
    tree.color = tree.lightmapColor = ColorRGBA32(255, 255, 255, 255);
    data.GetTreeDatabase().m_Instances.push_back(tree);
    {
        LogCapture log;
        data.GetTreeDatabase().RefreshPrototypes();
    }

    Camera& camera = MakeCamera("Viewer");
    // Puts the camera 200 in front of the terrain, whose corner is at zero. That is far beyond the
    // fade end of 10 that the Render call below works out to.
    camera.GetGameObject().QueryTransform()->SetPosition(Vector3f(32.0f, 0.0f, -200.0f));
    {
        TreeRenderer trees(data.GetTreeDatabase(), Vector3f(0.0f, 0.0f, 0.0f));
        // Trees are drawn up to 1000, billboards start at 10, and the fade length is 0. The
        // nearest edge of the leaf is past 10, so the leaf takes the batch path and not the path
        // for single trees.
        trees.Render(camera, {}, 0, 1000.0f, 10.0f, 0.0f);
        ASSERT_EQ(1u, trees.GetUsedBatchNodes().size()) << "a leaf beyond the fade end: one batch";
        ASSERT_EQ(1, camera.GetIntermediateRenderers().GetCount());
        auto& billboard = static_cast<MeshIntermediateRenderer&>(camera.GetIntermediateRenderers().GetRenderer(0));
        Material& material = *trees.GetBillboardMaterial();
        // World x and y serve as the billboard's axes, which matches the identity view matrix set
        // below.
        material.SetColor(FastPropertyName("_TreeBillboardCameraRight"), ColorRGBAf(1, 0, 0, 0));
        material.SetColor(FastPropertyName("_TreeBillboardCameraUp"), ColorRGBAf(0, 1, 0, 0));
        // The tree stands at P; an orthographic view of 4 x 4 around its middle.
        const Vector3f P = Scale(tree.position, data.GetHeightmap().GetSize());
        Matrix4x4f projection;
        // The window reaches 2 to each side and from 1 below the tree's foot to 3 above it. The
        // card is 2 high, so its middle falls on the middle of the view.
        projection.SetOrtho(P.x - 2.0f, P.x + 2.0f, P.y - 1.0f, P.y + 3.0f, -100.0f, 100.0f);
        gfx.SetViewport(RectInt{0, 0, 64, 64});
        gfx.SetProjectionMatrix(projection);
        gfx.SetViewMatrix(Matrix4x4f::identity);
        gfx.SetWorldMatrix(Matrix4x4f::identity);
        RenderNodeQueue queue;
        RenderNodeCullEntry entry;
        entry.renderer = &billboard;
        entry.nodeIndex = static_cast<uint32_t>(queue.AddNode());
        ASSERT_EQ(0, billboard.FillRenderNode(queue, entry));
        // Green occurs neither in the card nor in the grey of the atlas, so a pixel that the
        // billboard doesn't cover is easy to tell apart.
        const ColorRGBAf background{0.0f, 1.0f, 0.0f, 1};
        gfx.Clear(7, &background, 1.0f, 0);
        // The node's draw callback is called by hand below, so the pass is set up by hand first.
        ASSERT_NE(nullptr, material.SetPass(0, *gShaderPassContext));
        const uint32_t channels[1] = {(1u << kVertexChannelPosition) | (1u << kVertexChannelColor) |
                                      (1u << kVertexChannelTexCoord0) | (1u << kVertexChannelTexCoord1)};
        queue.GetNode(0).drawCallback(queue.GetNodes(), 0, channels, 0);
        const uint32_t centre = device.ReadPixel(32, 32);
        // 64 pixels span 4 units, 16 to a unit. Pixel 2 is therefore about 1.8 to the left of the
        // tree, outside the card's half width of 1.
        const uint32_t aside = device.ReadPixel(2, 32);
        EXPECT_TRUE(NearRGB(centre, 26, 26, 230, 3)) << "the card from the atlas: " << std::hex << centre;
        EXPECT_TRUE(NearRGB(aside, 0, 255, 0, 2)) << "beside the billboard: " << std::hex << aside;
        // The node's cleanup callback releases what filling the node acquired, so it runs while
        // the queue still holds the node.
        queue.GetNode(0).cleanupCallback(queue.GetNodes(), 0);
        queue.Clear();
        // The camera's intermediate renderer uses the batch mesh and the material of the tree
        // renderer, so it is cleared before the block destroys that renderer.
        camera.GetIntermediateRenderers().Clear(0);
    }

    // The manager table holds a plain pointer to the mapper on this stack frame, so the previous
    // one goes back before the function returns.
    SetManagerByIndex(ManagerContext::kScriptMapper, previousMapper);
    if (ownsPool)
        MeshIntermediateRenderer::DestroyPool();
}

// Runs each test once for level 2 and once for level 3, with the suffixes ES2 and ES3.
INSTANTIATE_TEST_SUITE_P(Levels, TreeImposterGLES, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
