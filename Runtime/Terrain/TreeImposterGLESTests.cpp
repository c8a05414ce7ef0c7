// The tree imposter on OpenGL ES: a mesh-tree prototype is drawn into its area of the atlas texture from the viewing
// camera's angle, the rest of the atlas keeping the imposter's clear colour.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Runtime/Terrain/TerrainTestSupport.h"
#include "Runtime/Terrain/TreeBillboards.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Testing/LogCapture.h"

namespace
{
bool NearRGB(uint32_t actual, int r, int g, int b, int tolerance)
{
    const int expected[3] = {r, g, b};
    for (int c = 0; c < 3; ++c)
        if (std::abs(int((actual >> (8 * c)) & 0xFF) - expected[c]) > tolerance)
            return false;
    return true;
}

class TreeImposterGLES : public TerrainSceneTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(TreeImposterGLES, APrototypeIsDrawnIntoItsAreaOfTheAtlas)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    BuiltinTextures builtins;
    builtins.Create();
    const bool ownsContext = gShaderPassContext == nullptr;
    if (ownsContext)
        ShaderPassContext::CreateGlobal();
    std::vector<int32_t> ids;

    std::string error;
    Shader* unlit = LoadAuthoredShader("Unlit", error);
    ASSERT_NE(nullptr, unlit) << error;
    ids.push_back(unlit->GetInstanceID());
    Material* bark = Material::CreateMaterial(unlit, Material::kInternalHideFlags);
    ids.push_back(bark->GetInstanceID());
    bark->SetColor(FastPropertyName("_Color"), ColorRGBAf(0.9f, 0.1f, 0.1f, 1.0f));

    // A card 2 wide and 2 high standing on its pivot, in both windings so that either side faces the camera.
    auto* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest)));
    ids.push_back(mesh->GetInstanceID());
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
    auto* renderer = static_cast<Renderer*>(prefab.QueryComponentByType(&TypeOf::Renderer));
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
        TreeImposter imposter(data.GetTreeDatabase());
        EXPECT_TRUE(imposter.Update(camera)) << "the first view renders into the texture without mip maps";
        RenderTexture* atlas = imposter.GetCurrentTexture();
        ASSERT_TRUE(atlas->IsCreated());
        EXPECT_FALSE(atlas->GetMipMap());
        ASSERT_TRUE(RenderTexture::SetActive(atlas));
        const uint32_t centre = device.ReadPixel(imposter.GetWidth() / 2, TreeImposter::kHeight / 2);
        const uint32_t border = device.ReadPixel(0, TreeImposter::kHeight / 2);
        EXPECT_TRUE(NearRGB(centre, 230, 26, 26, 3)) << "the card: " << std::hex << centre;
        EXPECT_TRUE(NearRGB(border, 51, 51, 51, 2)) << "the texel before the area: " << std::hex << border;
        RenderTexture::SetActive(nullptr);
    }

    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        if (Object* object = FindObjectInRegistry(*it))
            DestroyAndFreeObject(object);
    if (ownsContext)
        ShaderPassContext::DestroyGlobal();
}

INSTANTIATE_TEST_SUITE_P(Levels, TreeImposterGLES, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
