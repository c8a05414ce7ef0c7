// The terrain's authored detail shaders on OpenGL ES: a grass quad of the billboard mode spreads from its foot along
// the camera's right and up, shows its texture, and thins out to nothing beyond the detail distance.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshIntermediateRenderer.h"
#include "Runtime/Graphics/RenderNodePreparation.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Runtime/Terrain/TerrainGLESTestSupport.h"
#include "Runtime/Terrain/TerrainTestSupport.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
// Compares the three colour channels with red in the lowest byte, green in the next and blue in
// the third; the top byte, alpha, is ignored. With a tolerance of 2, a red of 49 to 53 passes for
// an expected 51.
bool NearColour(uint32_t actual, int r, int g, int b, int tolerance)
{
    const int expected[3] = {r, g, b};
    for (int c = 0; c < 3; ++c)
        if (std::abs(int((actual >> (8 * c)) & 0xFF) - expected[c]) > tolerance)
            return false;
    return true;
}

class TerrainDetailGLES : public ::testing::TestWithParam<int>
{
};

TEST_P(TerrainDetailGLES, ABillboardQuadFacesTheCameraAndFadesBeyondTheDetailDistance)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    EnsureAllTypesInitialized();
    TerrainGLESScene scene;
    // The pool is global, so the test creates one only when none exists and destroys at the end
    // only the one it made.
    const bool ownsPool = MeshIntermediateRenderer::GetPool() == nullptr;
    if (ownsPool)
        MeshIntermediateRenderer::CreatePool();

    std::string error;
    Shader* shader = LoadAuthoredShader("TerrainDetailBillboard", error);
    ASSERT_NE(nullptr, shader) << error;
    // Each id is recorded as soon as its object exists, because a failing ASSERT returns from the
    // test at once and the scene then destroys just what is in the list. The material is added
    // after its shader and so goes before it.
    scene.ids.push_back(shader->GetInstanceID());
    ASSERT_TRUE(shader->IsSupported());
    Material* material = Material::CreateMaterial(shader, Material::kInternalHideFlags);
    scene.ids.push_back(material->GetInstanceID());

    auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
    scene.ids.push_back(texture->GetInstanceID());
    texture->Reset();
    ASSERT_TRUE(texture->InitTexture(2, 2, 4, 0, 1));
    // All four texels are equal, so the colour read back does not depend on the texture
    // coordinates or the filtering.
    const ColorRGBA32 green(30, 200, 40, 255);
    const ColorRGBA32 pixels[4] = {green, green, green, green};
    texture->SetPixels32(0, pixels, 4);
    texture->SetFilterMode(0);
    texture->Apply(false, false);
    material->SetTexture(FastPropertyName("_MainTex"), texture);
    material->SetFloat(FastPropertyName("_Cutoff"), 0.375f);
    // No waving: the wave amount is 0.
    material->SetColor(FastPropertyName("_WaveAndDistance"), ColorRGBAf(0, 0, 0, 0));
    material->SetColor(FastPropertyName("_WavingTint"), ColorRGBAf(0.5f, 0.5f, 0.5f, 0));
    // Right and up are the world's x and y axes, which match the identity view set below, so the
    // spread quad lies flat in the clip plane.
    material->SetColor(FastPropertyName("_CameraRight"), ColorRGBAf(1, 0, 0, 0));
    material->SetColor(FastPropertyName("_CameraUp"), ColorRGBAf(0, 1, 0, 0));

    // One quad, all four vertices at its foot (0, -0.5, 0); the corner offsets spread it half a unit either side and
    // one unit up: clip x -0.5 … 0.5, y -0.5 … 0.5.
    auto* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest)));
    scene.ids.push_back(mesh->GetInstanceID());
    mesh->Reset();
    const Vector3f positions[4] = {{0, -0.5f, 0}, {0, -0.5f, 0}, {0, -0.5f, 0}, {0, -0.5f, 0}};
    const Vector3f normals[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    // The tangent channel carries the corner offsets, x along the camera's right and y along its
    // up. The second one, (-0.5, 1), moves its vertex from (0, -0.5) to (-0.5, 0.5).
    const Vector4f corners[4] = {{-0.5f, 0, 0, 0}, {-0.5f, 1, 0, 0}, {0.5f, 1, 0, 0}, {0.5f, 0, 0, 0}};
    const uint8_t colors[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    const float uvs[8] = {0, 0, 0, 1, 1, 1, 1, 0};
    const uint16_t triangles[6] = {0, 1, 2, 2, 3, 0};
    mesh->SetVertices(positions, 4);
    mesh->SetNormals(normals, 4);
    mesh->SetColors32(colors, 4);
    mesh->SetUv(0, uvs, 2, 4);
    mesh->SetTangents(corners, 4);
    mesh->SetIndices16(triangles, 6, 0, kPrimitiveTriangles, true);
    mesh->AwakeFromLoad(0);

    // With all three matrices at identity, world coordinates are clip coordinates, which is what
    // makes the quad's place on screen predictable.
    gfx.SetProjectionMatrix(Matrix4x4f::identity);
    gfx.SetViewMatrix(Matrix4x4f::identity);
    gfx.SetWorldMatrix(Matrix4x4f::identity);
    // The light itself is black, so only the ambient term lights the quad. The check below expects
    // the plain texel colour, so ambient, tint and white vertex colours together have to leave it
    // unchanged.
    const std::pair<const char*, Vector4f> lights[] = {{"_WorldSpaceLightPos0", {0, 1, 0, 0}},
                                                       {"_LightColor0", {0, 0, 0, 0}},
                                                       {"glstate_lightmodel_ambient", {0.5f, 0.5f, 0.5f, 1}}};
    for (const auto& [name, value] : lights)
    {
        int index = -1;
        ASSERT_TRUE(FindBuiltinVectorParam(name, &index)) << name;
        gfx.SetBuiltinVector(index, value);
    }

    const ColorRGBAf background{0.2f, 0.4f, 0.6f, 1};
    const uint32_t channels[1] = {(1u << kVertexChannelPosition) | (1u << kVertexChannelNormal) |
                                  (1u << kVertexChannelColor) | (1u << kVertexChannelTexCoord0) |
                                  (1u << kVertexChannelTangent)};
    // The camera 0.5 from the quad's foot: within a detail distance of 10, far beyond one of 0.3.
    for (const float distance : {10.0f, 0.3f})
    {
        // The fourth component is the inverse of the squared detail distance. The squared camera
        // distance is 0.25: for 10 the product is 0.25 * 0.01 = 0.0025, well under 1, and for 0.3
        // it is 0.25 * 11.1 = 2.8, past it.
        material->SetColor(FastPropertyName("_CameraPosition"),
                           ColorRGBAf(0, -0.5f, -0.5f, 1.0f / (distance * distance)));
        MeshIntermediateRenderer* renderer = MeshIntermediateRenderer::Create(
            Matrix4x4f::identity, mesh, material->GetInstanceID(), 0, 0, false, 0, nullptr);
        ASSERT_NE(nullptr, renderer);
        RenderNodeQueue queue;
        RenderNodeCullEntry entry;
        entry.renderer = renderer;
        entry.nodeIndex = static_cast<uint32_t>(queue.AddNode());
        ASSERT_EQ(0, renderer->FillRenderNode(queue, entry));
        // Without this clear the second round would still show the quad of the first, and the
        // faded case could not be told from a drawn one.
        gfx.Clear(7, &background, 1.0f, 0);
        ASSERT_NE(nullptr, material->SetPass(0, *gShaderPassContext));
        queue.GetNode(0).drawCallback(queue.GetNodes(), 0, channels, 0);
        // The first pixel has to fall inside the quad and the second on the same row to its left,
        // where the background must show in both rounds.
        const uint32_t inside = device.ReadPixel(32, 32);
        const uint32_t outside = device.ReadPixel(6, 32);
        // The background of 0.2, 0.4, 0.6 times 255 gives 51, 102, 153.
        EXPECT_TRUE(NearColour(outside, 51, 102, 153, 2)) << std::hex << outside;
        if (distance > 1.0f)
            EXPECT_TRUE(NearColour(inside, green.r, green.g, green.b, 3)) << "drawn: " << std::hex << inside;
        else
            EXPECT_TRUE(NearColour(inside, 51, 102, 153, 2)) << "faded out: " << std::hex << inside;
        // The cleanup callback reads the queue's nodes, so it runs before the queue is cleared.
        queue.GetNode(0).cleanupCallback(queue.GetNodes(), 0);
        queue.Clear();
        ClearGlobalIntermediateRenderers();
    }

    if (ownsPool)
        MeshIntermediateRenderer::DestroyPool();
}

// The parameter is the ES level handed to the test device; the cases are named ES2 and ES3.
INSTANTIATE_TEST_SUITE_P(Levels, TerrainDetailGLES, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
