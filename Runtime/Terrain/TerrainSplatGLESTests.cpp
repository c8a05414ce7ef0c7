// The terrain's authored splat shaders on OpenGL ES: a patch drawn through its quadtree-node renderer with the
// splat materials shows each layer where the control map weighs it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainGLESTestSupport.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TerrainTestSupport.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
// Packs a colour as the test compares it with a read pixel: red in the lowest byte, alpha fixed at
// 255 in the highest. Pixel(230, 20, 10) is 0xFF0A14E6.
uint32_t Pixel(int r, int g, int b)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | 255u << 24;
}

// Compares byte by byte, alpha included, so that the tolerance holds for each channel by itself.
// Comparing the packed numbers would let a difference of one in blue outweigh any difference in
// red.
bool Near(uint32_t actual, uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// A readable RGBA32 texture of 2 x 2 pixels (row 0 first), point-sampled and uploaded.
Texture2D& MakeTexture(std::vector<int32_t>& ids, const ColorRGBA32 (&pixels)[4])
{
    auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
    ids.push_back(texture->GetInstanceID());
    texture->Reset();
    EXPECT_TRUE(texture->InitTexture(2, 2, 4, 0, 1));
    texture->SetPixels32(0, pixels, 4);
    // Point sampling keeps the border of the 2 x 2 control map sharp. Blending between its two
    // columns would mix the layers around the middle.
    texture->SetFilterMode(0);
    texture->Apply(false, false);
    return *texture;
}

// The parameter is the OpenGL ES level handed to the test device.
class TerrainSplatGLES : public ::testing::TestWithParam<int>
{
};

TEST_P(TerrainSplatGLES, TwoLayersOnTheControlMapsHalvesDrawEachHalfInItsLayersColour)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    EnsureAllTypesInitialized();
    TerrainGLESScene scene;

    // The terrain's shader set as the built-in resources name it.
    ScriptMapper mapper(kMemTest);
    for (const char* file : {"TerrainSplatFirstPass", "TerrainSplatAddPass", "Diffuse"})
    {
        std::string error;
        Shader* shader = LoadAuthoredShader(file, error);
        ASSERT_NE(nullptr, shader) << error;
        scene.ids.push_back(shader->GetInstanceID());
        ASSERT_TRUE(shader->IsSupported()) << file;
        mapper.GetShaders().Insert(shader->GetInstanceID(), shader->GetName());
    }
    // The index is rebuilt once all three shaders are in, before FindShaders below has to find
    // them by name.
    mapper.GetShaders().RebuildNameIndex();
    // The mapper is a local object, so the slot's former occupant is kept and put back before the
    // test returns.
    Object* previousMapper = GetManagerByIndex(ManagerContext::kScriptMapper);
    SetManagerByIndex(ManagerContext::kScriptMapper, &mapper);

    // A flat 16 x 16 terrain: a red layer and a blue one, the control map's left column on the red, its right on
    // the blue.
    TerrainData& data = MakeTerrainData();
    scene.ids.push_back(data.GetInstanceID());
    data.GetHeightmap().m_Levels = 0;
    data.GetHeightmap().CheckConsistency();
    SplatDatabase& splats = data.GetSplatDatabase();
    splats.m_BaseMapResolution = 8;
    splats.m_AlphamapResolution = 2;
    const ColorRGBA32 red(230, 20, 10, 255), blue(15, 40, 220, 255);
    const ColorRGBA32 left(255, 0, 0, 0), right(0, 255, 0, 0);
    // The order decides the weights: the first layer is weighed by the control map's red channel,
    // the second by its green. That is why left (255, 0, 0, 0) shows red and right (0, 255, 0, 0)
    // shows blue.
    for (const ColorRGBA32& color : {red, blue})
    {
        SplatPrototype layer;
        layer.texture = PPtr<Texture2D>(MakeTexture(scene.ids, {color, color, color, color}).GetInstanceID());
        layer.tileSize = Vector2f(16.0f, 16.0f);
        splats.m_Splats.push_back(layer);
    }
    // Row 0 comes first, so both rows read left, right: the map is split by column and is the same
    // along the other axis.
    splats.m_AlphaTextures.push_back(
        PPtr<Texture2D>(MakeTexture(scene.ids, {left, right, left, right}).GetInstanceID()));

    // The terrain's data must hold its layers and control map by now, because Update builds the
    // pass materials from them.
    SplatMaterials materials(data.GetInstanceID(), 0, SplatMaterials::kDiffuseShaderSet, ColorRGBA32(), 0.0f);
    materials.FindShaders();
    materials.Update();
    const Material* passes[8] = {};
    // Two layers fit into the four channels of one control map, so a single pass material is
    // expected and the add pass is not needed.
    ASSERT_EQ(1, materials.GetSplatPassMaterials(passes));

    // As a camera above the terrain's centre looking down with z up the target sees it: terrain x runs right and z
    // up; the pass culls back faces, so the patch must face the viewer. No light, ambient 1.
    gfx.SetProjectionMatrix(Matrix4x4f::identity);
    gfx.SetViewMatrix(Matrix4x4f::identity);
    // With the other two matrices at identity, this one maps the terrain straight to clip space: x
    // / 8 - 1 runs right and z / 8 - 1 runs up, so (0, 0, 0) lands on the corner (-1, -1), (8, 0,
    // 8) on the centre and (16, 0, 16) on (1, 1). The height is scaled by 0.01 into depth.
    const Matrix4x4f world(1.0f / 8.0f, 0, 0, -1, 0, 0, 1.0f / 8.0f, -1, 0, 0.01f, 0, 0, 0, 0, 0, 1);
    gfx.SetWorldMatrix(world);
    // With the light's colour at zero the result comes from the ambient term alone. It is given as
    // 0.5, while the pixels are expected at the full layer colour, so the test also relies on the
    // shader doubling it.
    const std::pair<const char*, Vector4f> lights[] = {{"_WorldSpaceLightPos0", {0, 1, 0, 0}},
                                                       {"_LightColor0", {0, 0, 0, 0}},
                                                       {"glstate_lightmodel_ambient", {0.5f, 0.5f, 0.5f, 1}}};
    for (const auto& [name, value] : lights)
    {
        int index = -1;
        ASSERT_TRUE(FindBuiltinVectorParam(name, &index)) << name;
        gfx.SetBuiltinVector(index, value);
    }

    // The index cache and the pool must exist before a patch is created. The inner block makes the
    // renderer end before both are destroyed.
    TerrainRenderer::CreatePatchIndexCache();
    QuadTreeNodeRenderer::CreatePool();
    {
        TerrainRenderer renderer(data.GetInstanceID(), Vector3f(0.0f, 0.0f, 0.0f));
        TerrainPatchNode& root = renderer.GetNode(renderer.GetRootIndex());
        root.edgeMask = TerrainRenderer::kAllSidesFull;
        const Vector4f st[2] = {{1, 1, 0, 0}, {1, 1, 0, 0}};
        // The settings point at the renderer's frame link and root node, so the renderer has to
        // outlive the patch made from them.
        const QuadTreeNodeRenderer::Settings settings{&renderer.GetFrameLink(),
                                                      &root,
                                                      Matrix4x4f::identity,
                                                      AABB::zero,
                                                      passes[0]->GetInstanceID(),
                                                      0,
                                                      0,
                                                      0,
                                                      0,
                                                      0xFFFFFFFFu,
                                                      st,
                                                      nullptr,
                                                      nullptr};
        QuadTreeNodeRenderer* patch = QuadTreeNodeRenderer::Create(settings);
        ASSERT_NE(nullptr, patch);
        RenderNodeQueue queue;
        RenderNodeCullEntry entry;
        entry.renderer = patch;
        // The queue is empty, so this node gets index 0, which the calls to GetNode(0) below rely
        // on.
        entry.nodeIndex = static_cast<uint32_t>(queue.AddNode());
        ASSERT_EQ(0, patch->FillRenderNode(queue, entry));

        // The background is far from both layers' colours, at about (51, 102, 153), so a pixel the
        // patch does not cover fails the comparison.
        const ColorRGBAf background{0.2f, 0.4f, 0.6f, 1};
        gfx.Clear(7, &background, 1.0f, 0);
        // The pass has to be set before the draw callback runs, since the test calls that callback
        // itself.
        ASSERT_NE(nullptr, const_cast<Material*>(passes[0])->SetPass(0, *gShaderPassContext));
        const uint32_t channels[1] = {(1u << kVertexChannelPosition) | (1u << kVertexChannelNormal) |
                                      (1u << kVertexChannelTexCoord0)};
        queue.GetNode(0).drawCallback(queue.GetNodes(), 0, channels, 0);
        // The points at y 32 differ only in x, 12 against 44, so the change of colour must run
        // across the target and not up it. The other two repeat the check at other heights.
        for (const auto& [x, y, expected] : {std::tuple{12, 32, red}, {20, 10, red}, {44, 32, blue}, {52, 54, blue}})
        {
            const uint32_t pixel = device.ReadPixel(x, y);
            EXPECT_TRUE(Near(pixel, Pixel(expected.r, expected.g, expected.b), 2))
                << x << "," << y << ": " << std::hex << pixel;
        }
        // The cleanup callback needs the node, so it runs before the queue is cleared. The
        // intermediate renderers go next, while the pool that the patch came from still exists.
        queue.GetNode(0).cleanupCallback(queue.GetNodes(), 0);
        queue.Clear();
        ClearGlobalIntermediateRenderers();
    }
    QuadTreeNodeRenderer::DestroyPool();
    TerrainRenderer::DestroyPatchIndexCache();

    SetManagerByIndex(ManagerContext::kScriptMapper, previousMapper);
    materials.DestroyMaterials();
}

// Runs the test on both levels, under the names ES2 and ES3.
INSTANTIATE_TEST_SUITE_P(Levels, TerrainSplatGLES, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
