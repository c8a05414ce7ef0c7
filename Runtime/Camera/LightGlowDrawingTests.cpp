/*
 * Draws halos and lens flares for a hand-made camera and checks the geometry that reaches the
 * graphics device. Tests fill the halo and flare managers through the fixture's helpers, call
 * Render and then read the job lists recorded by GlowDevice and the draws kept by its base class.
 * The fixture swaps global state, namely the device, graphics settings, raycast interface and
 * current camera, and puts it back in TearDown, so it must run to the end for later tests to find
 * their own state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlareLayer.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/HaloRendering.h"
#include "Runtime/Camera/LightGlowVertex.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/GfxDevice/GeometryMemoryDeviceTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Graphics/HaloManager.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/ShaderSketch.h"

namespace
{
using namespace ShaderSketch;

// Each geometry-job list the drawing handed over (its items' vertex counts and the topology), and the texture
// "_FlareTexture" named at each draw.
class GlowDevice final : public GeometryMemoryDevice
{
public:
    struct List
    {
        std::vector<uint32_t> vertexCounts;
        int topology;
    };
    // Records the request and then passes it on unchanged, so the base class still produces the
    // vertices and draws that the tests read.
    void ScheduleDynamicVBOGeometryJobs(DynamicVBOGeometryJobFunc job, DynamicVBOCombineFunc combine, void* data,
                                        int count, int topology, DynamicVBOChunkHandle* chunk) override
    {
        List list{{}, topology};
        const DynamicVBOGeometryJobItem* items = static_cast<DynamicVBOGeometryJobData*>(data)->items;
        for (int i = 0; i < count; ++i)
        {
            // Checked for each item, since the tests read the vertex bytes back as
            // LightGlowVertex.
            EXPECT_EQ(sizeof(LightGlowVertex), items[i].vertexStride);
            list.vertexCounts.push_back(items[i].vertexCount);
        }
        lists.push_back(list);
        GeometryMemoryDevice::ScheduleDynamicVBOGeometryJobs(job, combine, data, count, topology, chunk);
    }
    std::vector<List> lists;
};

// A camera at the origin looking along +z, the graphics settings naming one-pass halo and lens-flare shaders, and
// a device whose buffers are memory.
class LightGlowDrawingTest : public CameraTestBase
{
protected:
    // The device goes in before the shaders, materials and textures are made, so they are created
    // against the memory device. Whatever is replaced here is remembered for TearDown.
    void SetUp() override
    {
        CameraTestBase::SetUp();
        m_Swap.Install(device);
        StaticVertexFormat::ResolveAll();
        // A pass context that already exists is shared and left alone; TearDown destroys it only
        // if it was created here.
        m_OwnsPassContext = gShaderPassContext == nullptr;
        if (m_OwnsPassContext)
            ShaderPassContext::CreateGlobal();
        m_PreviousSettings = GetManagerByIndex(ManagerContext::kGraphicsSettings);
        SetManagerByIndex(ManagerContext::kGraphicsSettings, &m_Settings);
        Shader* halo = m_Shaders.Add(Parsed("Test/Halo", {SketchSubShader({SketchPass("HALO")})}));
        Shader* flare = m_Shaders.Add(Parsed("Test/Flare", {SketchSubShader({SketchPass("FLARE")})}));
        m_Settings.GetBuiltinShaderSettings(kBuiltinLightHalo) = {1, PPtr<ShaderReference>(halo->GetInstanceID())};
        m_Settings.GetBuiltinShaderSettings(kBuiltinLensFlare) = {1, PPtr<ShaderReference>(flare->GetInstanceID())};
        // Without a raycast interface, flare visibility in these tests does not depend on ray
        // hits.
        m_PreviousRaycast = GetIRaycast();
        SetIRaycast(nullptr);
        camera = &MakeCamera("glow");
        GetRenderManager().SetCurrentCamera(camera);
        // No cull runs in these tests, so the results are marked valid by hand.
        results.isValid = true;
    }
    void TearDown() override
    {
        // The current camera is cleared first, so that the render manager does not keep pointing
        // at it while the base class tears down.
        GetRenderManager().SetCurrentCamera(nullptr);
        for (int32_t handle : m_Halos)
            GetHaloManager().DeleteHalo(handle);
        for (int32_t slot : m_Slots)
            GetFlareManager().DeleteFlare(slot);
        CameraTestBase::TearDown();
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
        // The settings entries are emptied before the pass materials are destroyed, so neither
        // keeps referring to this fixture's shaders. The material can be null, hence the test.
        for (int type : {kBuiltinLightHalo, kBuiltinLensFlare})
        {
            m_Settings.GetBuiltinShaderSettings(type) = {};
            if (Material* material = GetBuiltinPassMaterial(type))
                DestroyAndFreeObject(material);
        }
        SetManagerByIndex(ManagerContext::kGraphicsSettings, m_PreviousSettings);
        SetIRaycast(m_PreviousRaycast);
        if (m_OwnsPassContext)
            ShaderPassContext::DestroyGlobal();
        // Done while the test device is still installed, so that cached vertex declarations do not
        // carry over to the device that Restore brings back.
        GetVertexFormatCache().ForgetDeclarations();
        m_Swap.Restore();
    }

    // The default mask of 1 is layer 0. The handle is kept so that TearDown can delete the halo.
    int32_t AddHalo(const Vector3f& position, float size = 1.0f, uint32_t layerMask = 1)
    {
        const int32_t handle = GetHaloManager().AddHalo();
        HaloManager::Halo& halo = *GetHaloManager().FindHalo(handle);
        halo.position = position;
        halo.size = size;
        halo.color = ColorRGBA32(200, 100, 50, 255);
        halo.layerMask = layerMask;
        m_Halos.push_back(handle);
        return handle;
    }
    Texture2D& MakeTexture()
    {
        auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(16, 16, kTexFormatRGBA32));
        m_Objects.push_back(texture);
        return *texture;
    }
    // The flare names its texture by instance ID. Its elements keep their default values, and each
    // one becomes a quad of four vertices.
    Flare& MakeFlare(Texture2D& texture, int elements)
    {
        auto* flare = static_cast<Flare*>(Object::Produce(&TypeOf::Flare, 0, kMemTest, kCreateObjectDefault));
        flare->SetTexture(texture.GetInstanceID());
        flare->GetElements().resize_initialized(size_t(elements), FlareElement());
        m_Objects.push_back(flare);
        return *flare;
    }
    // A fully bright point flare of the asset, straight ahead.
    int32_t AddFlare(const Flare& asset, const Vector3f& position)
    {
        // The returned slot is also the flare's index in a camera's array of fades.
        const int32_t slot = GetFlareManager().AddFlare();
        FlareManager::Flare flare;
        flare.position = position;
        flare.flare = asset.GetInstanceID();
        flare.strength = 1.0f;
        GetFlareManager().UpdateFlare(slot, flare);
        m_Slots.push_back(slot);
        return slot;
    }
    FlareLayer& AddFlareLayer()
    {
        auto* layer = static_cast<FlareLayer*>(Object::Produce(&TypeOf::FlareLayer, 0, kMemTest, kCreateObjectDefault));
        // Once attached, the layer belongs to the camera's GameObject, so it is not added to the
        // objects that TearDown frees.
        camera->GetGameObject().AttachComponent(*layer);
        return *layer;
    }
    void Render() { CameraRenderHalosAndFlares(*camera, results, *gShaderPassContext); }

    GlowDevice device;
    Camera* camera = nullptr;
    CullResults results;

private:
    GfxDeviceTestSwap m_Swap;
    GraphicsSettings m_Settings{kMemTest};
    Shaders m_Shaders;
    Object* m_PreviousSettings = nullptr;
    IRaycast* m_PreviousRaycast = nullptr;
    bool m_OwnsPassContext = false;
    std::vector<int32_t> m_Halos;
    std::vector<int32_t> m_Slots;
    std::vector<Object*> m_Objects;
};

// A halo takes 21 vertices and a batch holds 64 halos. 65 halos therefore give 64 × 21 = 1344
// vertices and one batch of 21, handed over as two items of one list and drawn together as 1365.
TEST_F(LightGlowDrawingTest, SixtyFiveHalosAreTwoBatchesAndOneDraw)
{
    // Lays the halos out in rows of eight, 20 units ahead; the 65th starts a ninth row.
    for (int i = 0; i < 65; ++i)
        AddHalo(Vector3f(float(i % 8) - 4.0f, float(i / 8) - 4.0f, 20.0f));
    Matrix4x4f saved = Matrix4x4f::identity;
    // The translation makes the matrix differ from identity, so the checks at the end would notice
    // a matrix that was reset instead of restored.
    saved.Get(0, 3) = 7.0f;
    device.SetViewMatrix(saved);
    device.SetWorldMatrix(saved);
    Render();
    ASSERT_EQ(1u, device.lists.size());
    EXPECT_EQ((std::vector<uint32_t>{1344, 21}), device.lists[0].vertexCounts);
    EXPECT_EQ(kPrimitiveTriangleStrip, device.lists[0].topology);
    ASSERT_EQ(1u, device.draws.size());
    EXPECT_EQ(1365u, device.draws[0].vertices.size());
    EXPECT_EQ(kPrimitiveTriangleStrip, device.draws[0].topology);
    EXPECT_TRUE(CompareApproximately(saved, device.GetViewMatrix())) << "the view matrix is put back";
    EXPECT_TRUE(CompareApproximately(saved, device.GetWorldMatrix()));
}

TEST_F(LightGlowDrawingTest, HalosOutsideTheCullingMaskOrTooNearAreNotDrawn)
{
    // Clears bit 5, so a halo whose mask has just that bit shares no layer with the camera.
    camera->SetCullingMask(~(1u << 5));
    AddHalo(Vector3f(0, 0, 10), 1.0f, 1u << 5);
    const int32_t tooNear = AddHalo(Vector3f(0, 0, 0.5f), 1.0f); // view z -0.5 within its size of 1
    AddHalo(Vector3f(0, 0, -10), 1.0f);                          // behind the camera
    Render();
    EXPECT_TRUE(device.lists.empty());
    EXPECT_TRUE(device.draws.empty());
    // View space looks along −z, so a halo at world z 0.5 has view z −0.5. The position is written
    // even for a halo that is not drawn.
    EXPECT_NEAR(-0.5f, GetHaloManager().FindHalo(tooNear)->viewPosition.z, 1e-6f)
        << "every entry's view position is written";

    // The limit is inclusive: view z −1 with size 1 is far enough. The three earlier halos are
    // still registered, so 21 vertices also show that they stay rejected.
    AddHalo(Vector3f(0, 0, 1.0f), 1.0f); // exactly its size in front: drawn
    Render();
    ASSERT_EQ(1u, device.draws.size());
    EXPECT_EQ(21u, device.draws[0].vertices.size());
}

TEST_F(LightGlowDrawingTest, AReplacementShaderRenderDrawsNeitherHalosNorFlares)
{
    AddHalo(Vector3f(0, 0, 10));
    Texture2D& texture = MakeTexture();
    AddFlare(MakeFlare(texture, 1), Vector3f(0, 0, 10));
    FlareLayer& layer = AddFlareLayer();
    GetFlareManager().UpdateVisibility(1.0f);
    results.replacement.shaderID = 12345;
    Render();
    EXPECT_TRUE(device.draws.empty());
    // The same scene without a replacement shader gives two draws, one for the halo and one for
    // the flare, which proves that the first render had something to leave out.
    results.replacement.shaderID = 0;
    Render();
    EXPECT_EQ(2u, device.draws.size());
    layer.SetEnabled(false);
}

// Flares are drawn in slot order, and neighbours with the same texture share a draw even when
// their assets differ. The hidden flare between the two users of texture A adds no vertices and
// does not split their run.
TEST_F(LightGlowDrawingTest, FlaresDrawOncePerRunOfOneTextureAndOnlyWhileVisible)
{
    Texture2D& a = MakeTexture();
    Texture2D& b = MakeTexture();
    const Flare& twoElements = MakeFlare(a, 2);
    const Flare& oneElement = MakeFlare(a, 1);
    const Flare& three = MakeFlare(b, 3);
    AddFlare(twoElements, Vector3f(0, 0, 10));
    const int32_t hidden = AddFlare(twoElements, Vector3f(100, 0, 10)); // off screen: its fade stays 0
    AddFlare(oneElement, Vector3f(1, 0, 10));
    AddFlare(three, Vector3f(0, 1, 10));
    FlareLayer& layer = AddFlareLayer();
    Render();
    EXPECT_EQ(0.0f, (*GetFlareManager().GetCameraFades(camera->GetInstanceID()))[hidden]);
    ASSERT_EQ(1u, device.lists.size());
    // Four vertices per element: 2, 1 and 3 elements give 8, 4 and 12. The hidden flare has no
    // item at all.
    EXPECT_EQ((std::vector<uint32_t>{8, 4, 12}), device.lists[0].vertexCounts);
    EXPECT_EQ(kPrimitiveQuads, device.lists[0].topology);
    ASSERT_EQ(2u, device.draws.size());
    // Quads reach the draw as two triangles, so 3 quads make 3 × 6 = 18 vertices.
    EXPECT_EQ(18u, device.draws[0].vertices.size()) << "three quads of texture A as triangles";
    EXPECT_EQ(18u, device.draws[1].vertices.size()) << "three quads of texture B";
    // The second draw starts where the first run's vertices end.
    const auto position = [](const std::vector<uint8_t>& vertex)
    {
        // The vertex arrives as raw bytes, so it is copied into a real LightGlowVertex instead of
        // being read through a cast pointer.
        LightGlowVertex v;
        std::memcpy(&v, vertex.data(), sizeof v);
        return v.position;
    };
    // Vertices 0 and 2 are opposite corners of the first quad, so their mean is its centre. The
    // flare at (0, 1, 10) has view position (0, 1, −10); a draw that wrongly began at the first
    // run would be centred near (0, 0, −10), a whole unit away.
    const Vector3f centre = (position(device.draws[1].vertices[0]) + position(device.draws[1].vertices[2])) * 0.5f;
    EXPECT_LT(Magnitude(centre - Vector3f(0, 1, -10)), 1e-4f);
    layer.SetEnabled(false);
}

TEST_F(LightGlowDrawingTest, ACameraWithoutAnEnabledFlareLayerDrawsHalosOnly)
{
    AddHalo(Vector3f(0, 0, 10));
    Texture2D& texture = MakeTexture();
    AddFlare(MakeFlare(texture, 1), Vector3f(0, 0, 10));
    FlareLayer& layer = AddFlareLayer();
    layer.SetEnabled(false);
    Render();
    ASSERT_EQ(1u, device.draws.size());
    // Halos use triangle strips and flares use quads, so the topology shows that the one draw left
    // is the halo's.
    EXPECT_EQ(kPrimitiveTriangleStrip, device.draws[0].topology);
}
} // namespace
