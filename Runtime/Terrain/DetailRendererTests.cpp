/*
 * Runs camera culls over small generated terrains and checks which detail patches get built, drawn
 * and freed. A test makes its camera with Viewer and its terrain with GrassTerrain, calls Cull or
 * CameraCull, then reads the renderer's patch maps and the camera's list of intermediate
 * renderers. TakeDraws counts that list and empties it, so that one frame's draws are not counted
 * with the next. The fixture installs its own graphics device, shaders and script mapper around
 * each test, and the scene is torn down while they are still in place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Runtime/Camera/CameraCulling.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/GfxDevice/GeometryMemoryDeviceTestSupport.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Graphics/MeshIntermediateRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/TestData/ShaderSketch.h"
#include "Runtime/Terrain/TerrainTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
using namespace ShaderSketch;

const char* const kModeShaders[3] = {
    "Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
    "Hidden/TerrainEngine/Details/Vertexlit",
    "Hidden/TerrainEngine/Details/WavingDoublePass",
};

// Terrains over the slope fixture drawn by a camera above its near edge, with the detail shaders registered.
class DetailRendererTest : public TerrainSceneTest
{
protected:
    void SetUp() override
    {
        TerrainSceneTest::SetUp();
        m_SavedDevice = GetUncheckedGfxDevice();
        // The device goes in before the shaders and the terrain are made, so whatever they create
        // through the current device belongs to m_Device.
        SetGfxDevice(&m_Device);
        m_Shaders = std::make_unique<Shaders>();
        for (const char* name : kModeShaders)
            Register(name);
        Register("Diffuse");
        m_Previous = GetManagerByIndex(ManagerContext::kScriptMapper);
        SetManagerByIndex(ManagerContext::kScriptMapper, &m_Mapper);
        if (MeshIntermediateRenderer::GetPool() == nullptr)
        {
            // The pool is global and may already exist. m_OwnPool records that it was made here,
            // so TearDown leaves a pool made elsewhere alone.
            MeshIntermediateRenderer::CreatePool();
            m_OwnPool = true;
        }
    }

    void TearDown() override
    {
        // The base class goes first: its cameras and terrains may still use the pool, the texture,
        // the shaders and the device released below.
        TerrainSceneTest::TearDown();
        if (m_OwnPool)
            MeshIntermediateRenderer::DestroyPool();
        // The texture is looked up by id, not kept as a pointer, so a test that made no terrain,
        // or one whose texture is already gone, frees nothing.
        if (Object* texture = FindObjectInRegistry(m_TextureID))
            DestroyAndFreeObject(texture);
        SetManagerByIndex(ManagerContext::kScriptMapper, m_Previous);
        // The shaders are destroyed while m_Device is still current, which is the device they were
        // created under.
        m_Shaders.reset();
        SetGfxDevice(m_SavedDevice);
        // The format cache outlives the fixture but m_Device does not, so declarations made during
        // the test must not stay in it.
        GetVertexFormatCache().ForgetDeclarations();
    }

    void Register(const char* name)
    {
        // The smallest shader that serves here: one subshader with one pass, plus a _MainTex
        // texture property for the material to hold the detail texture.
        SerializedShader parsed = Parsed(name, {SketchSubShader({SketchPass("P")})});
        SerializedProperty mainTex;
        mainTex.m_Name = "_MainTex";
        mainTex.m_Type = kSerializedPropertyTexture;
        parsed.m_PropInfo.m_Props.push_back(mainTex);
        Shader* shader = m_Shaders->Add(parsed);
        m_Mapper.GetShaders().Insert(shader->GetInstanceID(), shader->GetName());
        // The index is rebuilt after each insertion so that a lookup by name finds the new shader
        // at once.
        m_Mapper.GetShaders().RebuildNameIndex();
    }

    // A terrain drawing only its details: one grass layer of `mode`, 4 x 4 patches of 4 x 4 cells of `count`.
    Terrain& GrassTerrain(int mode, uint8_t count, int patches = 4)
    {
        TerrainData& data = MakeData();
        auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(4, 4, kTexFormatARGB32, 0, 1));
        // Only one id is remembered for TearDown, so a test should call this helper once.
        m_TextureID = texture->GetInstanceID();
        DetailPrototype grass;
        grass.prototypeTexture = PPtr<Texture2D>(texture);
        grass.renderMode = mode;
        data.GetDetailDatabase().m_DetailPrototypes.push_back(grass);
        FillDetailPatches(data.GetDetailDatabase(), patches, 4, count);
        Terrain& terrain = MakeTerrain(&data);
        terrain.SetRenderFlags(Terrain::kRenderDetails);
        return terrain;
    }

    // Before the terrain's near edge (the terrain is 64 x 96), looking along +z and a little down.
    Camera& Viewer(float height = 40.0f)
    {
        Camera& camera = MakeCamera("Main");
        Transform& transform = *camera.GetGameObject().QueryTransform();
        // x = 32 is the middle of the 64 wide terrain, and z = -30 puts the camera 30 units in
        // front of the edge at z = 0.
        transform.SetPosition(Vector3f(32.0f, height, -30.0f));
        transform.SetRotation(EulerToQuaternion(Vector3f(0.5f, 0.0f, 0.0f), 4));
        return camera;
    }

    // The detail draws the camera holds this frame, emptied afterwards as the frame's end would.
    int TakeDraws(Camera& camera)
    {
        // The count has to be read before Clear, which also ends the use of any renderer reference
        // taken from the list.
        const int count = camera.GetIntermediateRenderers().GetCount();
        camera.GetIntermediateRenderers().Clear(0);
        return count;
    }

    GeometryMemoryDevice m_Device;
    GfxDevice* m_SavedDevice = nullptr;
    std::unique_ptr<Shaders> m_Shaders;
    ScriptMapper m_Mapper{kMemTest};
    Object* m_Previous = nullptr;
    bool m_OwnPool = false;
    int32_t m_TextureID = 0;
};

Vector4f SheetVector(const ShaderPropertySheet& sheet, const char* name)
{
    // EXPECT_GE does not stop the test, so a missing property is reported by name and the caller
    // gets zeros instead of a read at index -1.
    const int index = sheet.FindPropertyIndex(FastPropertyName(name), kShaderPropVector);
    EXPECT_GE(index, 0) << name;
    return index >= 0 ? sheet.GetVectorAt(index) : Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
}

size_t BuiltMeshes(const DetailRenderer& details)
{
    size_t count = 0;
    // Entries without a mesh stay in the maps, for example patches found empty, so the map sizes
    // alone would count too many.
    for (int mode = 0; mode < DetailRenderer::kModeCount; ++mode)
        for (const auto& [key, entry] : details.GetPatchMap(mode))
            count += entry.mesh != nullptr ? 1 : 0;
    return count;
}

TEST_F(DetailRendererTest, DensityZeroSwitchesTheDetailsOffInTheNextFrame)
{
    Camera& camera = Viewer();
    Terrain& terrain = GrassTerrain(DetailPrototype::kGrass, 2);
    LogCapture log;
    Cull(camera);
    const DetailRenderer& details = *terrain.GetRenderers(camera, false)->details;
    const int drawn = TakeDraws(camera);
    EXPECT_GT(drawn, 0);
    size_t visible = 0;
    for (const auto& [key, entry] : details.GetPatchMap(DetailPrototype::kGrass))
        visible += entry.visible ? 1 : 0;
    // The terrain has a single layer of one mode, so a visible patch can account for no more than
    // one draw.
    EXPECT_EQ(static_cast<size_t>(drawn), visible) << "one draw per visible patch";
    EXPECT_LT(visible, BuiltMeshes(details)) << "the far patches are built (within the window) but not near enough";
    // Each draw is a patch mesh of the waving-grass material.
    Cull(camera);
    const IntermediateRenderer& first = camera.GetIntermediateRenderers().GetRenderer(0);
    EXPECT_EQ(details.GetMaterial(DetailPrototype::kGrass)->GetInstanceID(), first.GetMaterial(0));
    TakeDraws(camera);

    // The game's option: density 0 (through the terrain, as the script binding sets it).
    terrain.SetDetailObjectDensity(0.0f);
    Cull(camera);
    EXPECT_EQ(0, TakeDraws(camera));
    EXPECT_EQ(0u, BuiltMeshes(details)) << "no patch holds an object at density 0";
    // The entries themselves remain after the density change; they are marked empty and hold no
    // mesh.
    for (const auto& [key, entry] : details.GetPatchMap(DetailPrototype::kGrass))
        EXPECT_TRUE(entry.empty && !entry.visible) << key;

    terrain.SetDetailObjectDensity(1.0f);
    Cull(camera);
    // The camera has not moved, so the same number of patches must come back as in the first
    // frame.
    EXPECT_EQ(drawn, TakeDraws(camera)) << "and on again";
    EXPECT_EQ(0u, log.Count());
}

TEST_F(DetailRendererTest, TheCamerasOwnCullingDrawsTheDetailsUntilTheOptionTurnsThemOff)
{
    Camera& camera = Viewer();
    Terrain& terrain = GrassTerrain(DetailPrototype::kGrass, 2);
    int drawn = 0;
    {
        CullResults results;
        CameraCull(camera, results, 0);
        // The inner scope ends the life of the cull results before TakeDraws empties the renderers
        // they were gathered from.
        drawn = results.sceneCullOutput.lists[kRendererSourceCameraIntermediate].count;
    }
    EXPECT_GT(drawn, 0) << "the patch draws pass the camera's culling";
    TakeDraws(camera);
    terrain.SetDetailObjectDensity(0.0f);
    CullResults off;
    CameraCull(camera, off, 0);
    // The first half counts what passed culling; this one counts what was handed to it. Zero here
    // means no draw was submitted at all, not that the draws were culled.
    EXPECT_EQ(0, off.cullingParameters.sources[kRendererSourceCameraIntermediate].count);
    TakeDraws(camera);
}

TEST_F(DetailRendererTest, APatchCountOfZeroDrawsNothingButTheFrameStillAdvances)
{
    Camera& camera = Viewer();
    Terrain& terrain = GrassTerrain(DetailPrototype::kGrass, 2, 0);
    Cull(camera);
    Cull(camera);
    const DetailRenderer& details = *terrain.GetRenderers(camera, false)->details;
    EXPECT_EQ(0, TakeDraws(camera));
    // Two culls give frame 2, so the counter is advanced before the draw gives up on the zero
    // patch count.
    EXPECT_EQ(2, details.GetFrame());
    EXPECT_EQ(0u, details.GetPatchMap(DetailPrototype::kGrass).size());
    EXPECT_TRUE(terrain.GetTerrainData()->GetDetailDatabase().ArePrototypesDirty()) << "the draw stopped before them";
}

TEST_F(DetailRendererTest, APatchCountThatDoesNotMatchThePatchesDrawsNothing)
{
    Camera& camera = Viewer();
    Terrain& terrain = GrassTerrain(DetailPrototype::kGrass, 2, 2);
    // Read data of a million patches a side over four patches.
    terrain.GetTerrainData()->GetDetailDatabase().m_PatchCount = 1000000;
    Cull(camera);
    EXPECT_EQ(0, TakeDraws(camera));
    EXPECT_EQ(0u, BuiltMeshes(*terrain.GetRenderers(camera, false)->details));
    // A camera a long way off still visits only the clamped window.
    terrain.GetTerrainData()->GetDetailDatabase().m_PatchCount = 2;
    // With 2 patches across 64 units a patch is 32 wide, so x = 3.0e9 lies about 94 million
    // patches to one side of the terrain.
    camera.GetGameObject().QueryTransform()->SetPosition(Vector3f(3.0e9f, 10.0f, -3.0e9f));
    Cull(camera);
    EXPECT_EQ(0, TakeDraws(camera));
}

TEST_F(DetailRendererTest, PatchesLeftBehindAreErasedAtTheEndOfTheDraw)
{
    Camera& camera = Viewer(160.0f);
    Terrain& terrain = GrassTerrain(DetailPrototype::kVertexLit, 1);
    terrain.m_DetailObjectDistance = 10.0f;
    Cull(camera);
    // The reference to the map is kept across the later cull, so the checks at the end see the
    // same map after the erasing.
    const DetailRenderer& details = *terrain.GetRenderers(camera, false)->details;
    const auto& lit = details.GetPatchMap(DetailPrototype::kVertexLit);
    // Patches are 16 x 24; the window reaches two patches beyond the camera's column.
    ASSERT_FALSE(lit.empty());
    EXPECT_TRUE(lit.count(0 + 0 * 4) == 1);
    // The camera's z of -30 is about 1.25 patches of depth 24 before row 0, so a reach of two
    // patches cannot touch row 3, whose first key is 0 + 3 * 4 = 12.
    EXPECT_EQ(0u, lit.count(0 + 3 * 4)) << "the far row is never built";
    for (const auto& [key, entry] : lit)
        EXPECT_FALSE(entry.visible) << "160 above the ground is farther than 10 from every patch";
    TakeDraws(camera);

    // Far outside: the clamped border patches are visited and fail the distance test; the others go.
    camera.GetGameObject().QueryTransform()->SetPosition(Vector3f(5000.0f, 10.0f, 5000.0f));
    Cull(camera);
    EXPECT_EQ(0, TakeDraws(camera));
    for (const auto& [key, entry] : lit)
        EXPECT_EQ(3, std::max(entry.x, entry.z)) << "only the far corner's neighbourhood is kept, key " << key;
    EXPECT_EQ(0u, lit.count(0));
}

TEST_F(DetailRendererTest, BillboardGrassDrawsWithTheCameraAndWavingConstants)
{
    Camera& camera = Viewer();
    Terrain& terrain = GrassTerrain(DetailPrototype::kBillboardGrass, 1);
    TerrainData& data = *terrain.GetTerrainData();
    data.GetDetailDatabase().m_WavingGrassSpeed = 0.5f;
    data.GetDetailDatabase().m_WavingGrassAmount = 0.25f;
    Cull(camera);
    IntermediateRenderers& drawn = camera.GetIntermediateRenderers();
    ASSERT_GT(drawn.GetCount(), 0);
    // The cast relies on the terrain drawing details only, which leaves patch meshes as the sole
    // entries of the camera's list.
    const auto& renderer = static_cast<const MeshIntermediateRenderer&>(drawn.GetRenderer(0));
    ASSERT_NE(nullptr, renderer.GetMesh());
    EXPECT_TRUE(renderer.GetMesh()->HasChannel(kVertexChannelTangent));
    const ShaderPropertySheet* sheet = renderer.GetPropertyBlock();
    ASSERT_NE(nullptr, sheet);
    const float d = terrain.m_DetailObjectDistance;
    const Vector4f wave = SheetVector(*sheet, ("_WaveAndDistance"));
    EXPECT_FLOAT_EQ(0.2f, wave.y);
    EXPECT_FLOAT_EQ(1.5f, wave.z);
    // The two w components are reciprocals: a detail distance of 10 gives 100 here and 0.01 in
    // _CameraPosition.
    EXPECT_FLOAT_EQ(d * d, wave.w);
    const Vector4f position = SheetVector(*sheet, ("_CameraPosition"));
    EXPECT_FLOAT_EQ(40.0f, position.y);
    EXPECT_FLOAT_EQ(1.0f / (d * d), position.w);
    // The camera pitches about x only: its roll-free up leans back, its right stays +x.
    const Vector4f right = SheetVector(*sheet, ("_CameraRight"));
    EXPECT_NEAR(1.0f, right.x, 1e-5f);
    const Vector4f up = SheetVector(*sheet, ("_CameraUp"));
    EXPECT_NEAR(1.0f, up.x * up.x + up.y * up.y + up.z * up.z, 1e-5f);
    // With the pitch of 0.5 taken in radians, up.y is about cos 0.5 = 0.88, which clears the bound
    // of 0.8.
    EXPECT_GT(up.y, 0.8f);
    TakeDraws(camera);
}
} // namespace
