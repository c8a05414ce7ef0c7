/*
 * Renders small scenes through the real meta pass on a GLES device and compares the texels. The
 * fixture makes a quad of two sub-meshes, gives it materials, and draws it into 8 × 8 images
 * through RenderAlbedoOrEmission; the last test goes through the whole runtime manager instead.
 * Start has to succeed before objects are made, and Finish has to run while the device still
 * exists, which FinishScope takes care of. The global shader controls are read back from the
 * shared pass context after each render.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "Runtime/Camera/CameraPixelTestSupport.h"
#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/GI/Enlighten/AtlasedSystem.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/GIAlbedoRendering.h"
#include "Runtime/GI/Enlighten/GITestSupport.h"
#include "Runtime/GI/Enlighten/HLRTManager.h"
#include "Runtime/GI/Enlighten/MetaPass.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/Terrain.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Testing/TemporaryFolder.h"

namespace
{
using MetaTexel = std::array<int, 4>;

// A terrain manager that hands out one base-map material and one quad.
class MetaPassTerrains final : public ITerrainManager
{
public:
    // Takes over the global terrain interface for its lifetime and gives the former one back at
    // the end. It therefore has to stay in scope for as long as terrains are rendered.
    MetaPassTerrains() : m_Previous(GetITerrainManager()) { SetITerrainManager(this); }
    ~MetaPassTerrains() override { SetITerrainManager(m_Previous); }
    void OffsetLoadedTerrainLightmapIndices(const AwakeFromLoadQueue&, int32_t, int32_t) override {}
    void ShiftTerrainLightmapIndices(int32_t, int32_t, int32_t, int32_t) override {}
    const Material* GetBaseMapMaterial(const Terrain&) override { return baseMap; }
    const char* GetMainTexturePropertyName() override { return "_MainTex"; }
    Mesh* GetQuadMesh(Terrain&) override { return quad; }

    Material* baseMap = nullptr;
    Mesh* quad = nullptr;

private:
    ITerrainManager* m_Previous;
};

// Renderers drawn into an 8 × 8 image by the real meta passes of the diffuse shader ("Standard" as well), on a
// real device.
class MetaPassPixelTest : public CameraTestBase
{
protected:
    // Finish has often run already through FinishScope; its check for a started scene turns the
    // second call into a no-op. This call covers a test that ended before it made its scope.
    void TearDown() override
    {
        Finish();
        CameraTestBase::TearDown();
    }

    // Ends the scene when the test body is left, also through a failed ASSERT. Tests declare it
    // after the device, and since locals are destroyed in reverse order the scene's objects are
    // released before the device goes.
    class FinishScope
    {
    public:
        explicit FinishScope(MetaPassPixelTest& test) : m_Test(test) {}
        ~FinishScope() { m_Test.Finish(); }
        FinishScope(const FinishScope&) = delete;
        FinishScope& operator=(const FinishScope&) = delete;

    private:
        MetaPassPixelTest& m_Test;
    };

    // Returns false when the scene or the second shader cannot be set up, and the caller must then
    // stop, because the quad and the shader pointers may still be null.
    bool Start(GLESTestDevice& device)
    {
        if (!m_Scene.Start(device, {"BlitCopy", "Diffuse", "Unlit"}))
            return false;
        m_Diffuse = m_Scene.Loaded("Diffuse");
        m_Unlit = m_Scene.Loaded("Unlit");
        // The default meta material is made from "Standard", which the built-in resources give the diffuse shader.
        std::string error;
        Shader* standard = LoadAuthoredShader("Diffuse", error);
        EXPECT_NE(nullptr, standard) << error;
        if (standard == nullptr)
            return false;
        standard->SetName("Standard");
        m_Scene.objects.push_back(standard);
        // GetDefaultMetaMaterial finds its shader by name through the script mapper, so the new
        // entry needs the name index rebuilt before the first lookup.
        GetScriptMapper()->GetShaders().Insert(standard->GetInstanceID(), "Standard");
        GetScriptMapper()->GetShaders().RebuildNameIndex();
        m_Quad = &MakeQuad();
        return true;
    }
    void Finish()
    {
        if (!m_Scene.Started())
            return;
        // The call makes the material if none exists, so there is normally one to destroy. It goes
        // before the scene's objects because the shader it uses is among them.
        if (Material* held = GetDefaultMetaMaterial())
            DestroyAndFreeObject(held);
        m_Scene.ReleaseSceneObjects();
        m_Scene.Finish();
    }

    // The unit square of realtime lightmap coordinates, in two sub-meshes: its left half and its right half.
    Mesh& MakeQuad()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest)));
        m_Scene.objects.insert(m_Scene.objects.begin(), mesh);
        // Vertices 1 and 2 lie on the middle line x = 0.5 and are shared by both halves, so the
        // sub-meshes meet without a gap. Six vertices are enough for the two quads.
        const Vector3f positions[6] = {{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 1, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
        const float uv[12] = {0, 0, 0.5f, 0, 0.5f, 1, 0, 1, 1, 0, 1, 1};
        mesh->SetVertices(positions, 6);
        // Channels 0, 1 and 2 hold the same coordinates, so the drawn area is the same whichever
        // channel the vertex control selects.
        mesh->SetUv(0, uv, 2, 6);
        mesh->SetUv(1, uv, 2, 6);
        mesh->SetUv(2, uv, 2, 6);
        mesh->SetSubMeshCount(2, false);
        // The left half is the quad 0, 1, 2, 3 and the right half the quad 1, 4, 5, 2, each split
        // into two triangles.
        const uint32_t left[6] = {0, 1, 2, 0, 2, 3};
        const uint32_t right[6] = {1, 4, 5, 1, 5, 2};
        EXPECT_TRUE(mesh->SetIndices(left, 6, 0, kPrimitiveTriangles, true));
        EXPECT_TRUE(mesh->SetIndices(right, 6, 1, kPrimitiveTriangles, true));
        mesh->UploadToDevice();
        return *mesh;
    }

    Material& MakeMaterial(Shader* shader, const ColorRGBAf& color, uint32_t lightmapFlags)
    {
        Material* material = Material::CreateMaterial(shader, 0);
        m_Scene.objects.insert(m_Scene.objects.begin(), material);
        material->SetColor(FastPropertyName("_Color"), color);
        material->SetLightmapFlags(lightmapFlags);
        return *material;
    }

    // Makes a game object that shows the shared quad. Materials fill the slots in list order, so
    // the first one covers the left half and the second the right; a single material would leave
    // the right half undrawn.
    MeshRenderer& AddRenderer(std::initializer_list<Material*> materials)
    {
        GameObject& gameObject = CreateGameObject("lit", {"Transform", "MeshFilter", "MeshRenderer"});
        m_Scene.gameObjects.push_back(&gameObject);
        static_cast<MeshFilter*>(gameObject.QueryComponentByType(&TypeOf::MeshFilter))
            ->SetSharedMeshID(m_Quad->GetInstanceID());
        auto* renderer = static_cast<MeshRenderer*>(gameObject.QueryComponentByType(&TypeOf::MeshRenderer));
        renderer->SetMaterialCount(static_cast<int>(materials.size()));
        int index = 0;
        for (Material* material : materials)
            renderer->SetMaterial(material->GetInstanceID(), index++);
        // RenderMetaPass reads the renderer's cached mesh, so the cache has to be refreshed after
        // the filter was given its mesh.
        renderer->UpdateCachedMeshes();
        return *renderer;
    }

    // A draw list of one item. The vector holds the scale in its first two components and the
    // offset in the last two: (0.5, 0.5, 0, 0) is the lower-left quarter.
    static dynamic_array<MetaPassItem> Items(int32_t instanceID, const Vector4f& lightmapST)
    {
        dynamic_array<MetaPassItem> items(kMemTempAlloc);
        MetaPassItem item;
        item.instanceID = instanceID;
        item.lightmapST = lightmapST;
        items.push_back(item);
        return items;
    }

    static MetaTexel At(const dynamic_array<uint8_t>& image, int x, int y)
    {
        // The row length of 8 is fixed here, so this reads only images of that width. Texel (6, 4)
        // starts at byte (4 * 8 + 6) * 4 = 152.
        const uint8_t* p = image.data() + (static_cast<size_t>(y) * 8 + static_cast<size_t>(x)) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Allows a difference of 2 in each channel, enough for rounding in the shader and in the 8-bit
    // target. It is too small to mistake one expected colour for another.
    static bool Near(const MetaTexel& a, const MetaTexel& b)
    {
        for (int c = 0; c < 4; ++c)
            if (std::abs(a[static_cast<size_t>(c)] - b[static_cast<size_t>(c)]) > 2)
                return false;
        return true;
    }
    static Vector4f Global(const char* name)
    {
        const ShaderPropertySheet& globals = gShaderPassContext->properties;
        const int index = globals.FindPropertyIndex(FastPropertyName(name), kShaderPropVector);
        // A missing property gives -1 in every component. The controls are only ever 0 or 1, so an
        // unset one fails the comparison instead of passing by accident.
        return index >= 0 ? globals.GetVectorAt(index) : Vector4f(-1, -1, -1, -1);
    }
    static float GlobalFloat(const char* name)
    {
        const ShaderPropertySheet& globals = gShaderPassContext->properties;
        const int index = globals.FindPropertyIndex(FastPropertyName(name), kShaderPropFloat);
        return index >= 0 ? globals.GetFloatAt(index) : -1.0f;
    }

    CameraPixelScene m_Scene;
    Shader* m_Diffuse = nullptr;
    Shader* m_Unlit = nullptr;
    Mesh* m_Quad = nullptr;
};

// Draws one renderer into a quarter of the image, which checks the colour, the placement and that
// the rest stays empty, and then the controls the call left behind.
TEST_F(MetaPassPixelTest, AlbedoFillsTheRenderersLightmapRectangleWithItsColourAndNothingElse)
{
    GLESTestDevice device(3, 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    Material& orange = MakeMaterial(m_Diffuse, ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f), 2);
    // The same material twice, once for each sub-mesh, so that the whole rectangle is covered.
    MeshRenderer& renderer = AddRenderer({&orange, &orange});
    dynamic_array<uint8_t> image(kMemTest);
    // The lower-left quarter of the image: 4 × 4 texels, each channel at most the output maximum 0.97.
    ASSERT_TRUE(RenderAlbedoOrEmission(
        kGIAlbedoImage, 8, 8, Items(renderer.GetInstanceID(), Vector4f(0.5f, 0.5f, 0, 0)), kMetaPassAlbedo, image));
    ASSERT_EQ(8u * 8u * 4u, image.size());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            // The colour 1, 0.5, 0.25 becomes 247, 128 and 64: red is cut to 0.97 of 255, the
            // other two are below the limit. Texels outside the rectangle keep zero in alpha too.
            const MetaTexel expected = x < 4 && y < 4 ? MetaTexel{247, 128, 64, 255} : MetaTexel{0, 0, 0, 0};
            EXPECT_TRUE(Near(expected, At(image, x, y))) << x << ", " << y;
        }
    EXPECT_EQ(Vector4f(1, 0, 0, 0), Global("vanto_MetaFragmentControl"));
    EXPECT_EQ(Vector4f(0, 1, 0, 0), Global("vanto_MetaVertexControl"));
    EXPECT_FLOAT_EQ(1.0f, GlobalFloat("vanto_OneOverOutputBoost")); // no lightmap settings: boost 1
    EXPECT_FLOAT_EQ(0.97f, GlobalFloat("vanto_MaxOutputValue"));
    // The render must not leave its own target bound for whoever draws next.
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
}

// Pairs lightmap flags with call flags and looks at one texel to see whether the material was
// drawn. The same renderer is then drawn for albedo, which shows that the filter belongs to the
// emission pass alone.
TEST_F(MetaPassPixelTest, EmissionDrawsOnlyTheMaterialsItsFlagsTake)
{
    GLESTestDevice device(3, 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    struct Case
    {
        uint32_t lightmapFlags;
        uint32_t callFlags;
        bool drawn;
    };
    // Rows three and six use the same material flags, 2, and differ only in the call: 2 & 5 is 0,
    // so the realtime test refuses it, while 2 & 6 is 2 and the baked test takes it.
    const Case cases[] = {
        {1, kMetaPassRealtimeEmission, true},
        {3, kMetaPassRealtimeEmission, true},
        {2, kMetaPassRealtimeEmission, false},
        {5, kMetaPassRealtimeEmission, false},
        {0, kMetaPassRealtimeEmission, false},
        {2, kMetaPassRealtimeEmission | kMetaPassBakedEmission, true},
        {6, kMetaPassRealtimeEmission | kMetaPassBakedEmission, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "lightmap flags " << c.lightmapFlags << ", call " << c.callFlags);
        Material& material = MakeMaterial(m_Diffuse, ColorRGBAf(1, 1, 1, 1), c.lightmapFlags);
        MeshRenderer& renderer = AddRenderer({&material, &material});
        dynamic_array<uint8_t> image(kMemTest);
        ASSERT_TRUE(RenderAlbedoOrEmission(kGIEmissionImage, 8, 8,
                                           Items(renderer.GetInstanceID(), Vector4f(1, 1, 0, 0)), c.callFlags, image));
        // The diffuse shader emits nothing: a drawn texel is black and covered.
        EXPECT_EQ(c.drawn ? (MetaTexel{0, 0, 0, 255}) : (MetaTexel{0, 0, 0, 0}), At(image, 3, 3));
        // Holds for the rows that draw nothing as well, because the controls come from the call
        // and are set before any material is looked at.
        EXPECT_EQ(Vector4f(0, 1, 0, 0), Global("vanto_MetaFragmentControl"));

        // The albedo pass draws the same material whatever its flags.
        ASSERT_TRUE(RenderAlbedoOrEmission(kGIAlbedoImage, 8, 8, Items(renderer.GetInstanceID(), Vector4f(1, 1, 0, 0)),
                                           kMetaPassAlbedo, image));
        EXPECT_TRUE(Near(MetaTexel{247, 247, 247, 255}, At(image, 3, 3)));
    }
}

// Gives the two halves of the quad different materials, one with a Meta pass and one without,
// under an albedo boost of 2, and checks each half by one texel.
TEST_F(MetaPassPixelTest, AMaterialWithoutAMetaPassIsDrawnWithTheDefaultOneAndTheBoostAndVertexControlFollow)
{
    GLESTestDevice device(3, 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    EXPECT_GE(GetMetaPassIndex(&MakeMaterial(m_Diffuse, ColorRGBAf(1, 1, 1, 1), 1)), 0);
    Material& unlit = MakeMaterial(m_Unlit, ColorRGBAf(0, 0, 1, 1), 1);
    EXPECT_EQ(-1, GetMetaPassIndex(&unlit));
    Material& red = MakeMaterial(m_Diffuse, ColorRGBAf(0.25f, 0, 0, 1), 1);
    // Sub-mesh 0 (the left half) in dark red raised by the boost (0.25^(1/2)), sub-mesh 1 through the default
    // material: white.
    MeshRenderer& renderer = AddRenderer({&red, &unlit});

    LightmapSettings* settings =
        static_cast<LightmapSettings*>(Object::AssignNewInstanceID(VANTO_NEW(LightmapSettings, kMemTest)(kMemTest)));
    m_Scene.objects.insert(m_Scene.objects.begin(), settings);
    settings->GetGISettings().m_AlbedoBoost = 2.0f;
    // Makes these the active lightmap settings, where the render looks up the boost. It has to be
    // in place before the render below.
    const ManagerScope scope(ManagerContext::kLightmapSettings, settings);

    dynamic_array<uint8_t> image(kMemTest);
    ASSERT_TRUE(RenderAlbedoOrEmission(kGIAlbedoImage, 8, 8, Items(renderer.GetInstanceID(), Vector4f(1, 1, 0, 0)),
                                       kMetaPassAlbedo | kMetaPassUV1, image));
    // Column 1 lies in the left half: the square root of 0.25 is 0.5, which is 128 of 255. Without
    // the boost it would be 64.
    EXPECT_TRUE(Near(MetaTexel{128, 0, 0, 255}, At(image, 1, 4)));
    // Column 6 lies in the right half. Its own material is blue, so three equal channels prove
    // that the default material was drawn; white stays 1 under the boost and is cut to 247.
    EXPECT_TRUE(Near(MetaTexel{247, 247, 247, 255}, At(image, 6, 4)));
    EXPECT_FLOAT_EQ(0.5f, GlobalFloat("vanto_OneOverOutputBoost"));
    EXPECT_EQ(Vector4f(1, 0, 0, 0), Global("vanto_MetaVertexControl"));
}

// Draws a terrain item through the replaced terrain manager and then looks at what is left in the
// base-map material.
TEST_F(MetaPassPixelTest, ATerrainIsDrawnWithItsBaseMapWhoseTextureScaleIsPutBack)
{
    GLESTestDevice device(3, 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    MetaPassTerrains terrains;
    Material& baseMap = MakeMaterial(m_Diffuse, ColorRGBAf(0, 1, 0, 1), 1);
    const FastPropertyName mainTex("_MainTex");
    // Values that match neither the item's nor the neutral ones, so the last check can tell that
    // the render wrote to the material.
    baseMap.SetTextureScaleAndOffset(mainTex, Vector2f(3, 3), Vector2f(0.5f, 0.5f));
    terrains.baseMap = &baseMap;
    terrains.quad = m_Quad;
    // A bare object is enough: the render needs only its type and instance ID, and the test's
    // terrain manager ignores the terrain it is given.
    auto* terrain = static_cast<Terrain*>(Object::AssignNewInstanceID(VANTO_NEW(Terrain, kMemTest)(kMemTest)));
    m_Scene.objects.insert(m_Scene.objects.begin(), terrain);

    dynamic_array<MetaPassItem> items = Items(terrain->GetInstanceID(), Vector4f(1, 1, 0, 0));
    items[0].textureScale = Vector2f(0.5f, 0.5f);
    items[0].textureOffset = Vector2f(0.5f, 0);
    dynamic_array<uint8_t> image(kMemTest);
    ASSERT_TRUE(RenderAlbedoOrEmission(kGIAlbedoImage, 8, 8, items, kMetaPassAlbedo, image));
    // A terrain has one entry, for sub-mesh 0, so only the left half of this quad is drawn and the
    // texel is picked there.
    EXPECT_TRUE(Near(MetaTexel{0, 247, 0, 255}, At(image, 2, 2))); // the quad's first sub-mesh, the left half
    // Scale 1 and offset 0, not the 3 and 0.5 set above: the render puts back the neutral values
    // and does not restore earlier ones.
    EXPECT_EQ(Vector4f(1, 1, 0, 0), baseMap.GetTextureScaleAndOffset(mainTex));
}
// Takes one system from files on disk to the data handed to the kit. A renderer is mapped to the
// system, one Update renders its images, and the halved texels are compared; a later change of
// emission must then leave the rendered albedo alone.
TEST_F(MetaPassPixelTest, AQueuedSystemIsRenderedDilatedHalvedAndIssuedInOneFrame)
{
    GLESTestDevice device(3, 64, 64);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const FinishScope finish(*this);
    ASSERT_TRUE(Start(device));
    // Lightmap flags of 1 let the realtime emission draw take this material, which is why the
    // emission image is covered further down.
    Material& orange = MakeMaterial(m_Diffuse, ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f), 1);
    MeshRenderer& renderer = AddRenderer({&orange, &orange});

    // One system of output 8 × 8: albedo texture 4 × 4, rendered at 8 × 8 with a chart map of that size.
    const gi_test::KitHooks hooks;
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("gi-albedo"));
    GISystemFilesRecord system = gi_test::MakeSystem(0x31);
    system.chartWidth = 8;
    system.chartHeight = 8;
    // The files have to exist before LoadGIData is given the same folder.
    ASSERT_TRUE(WriteGISystemFiles(EngineString(folder.GetPath().c_str()), system));
    auto* settings =
        static_cast<LightmapSettings*>(Object::AssignNewInstanceID(VANTO_NEW(LightmapSettings, kMemTest)(kMemTest)));
    m_Scene.objects.insert(m_Scene.objects.begin(), settings);
    GISceneMapping& mapping = settings->GetGISceneMapping();
    GIRendererInformation entry;
    entry.renderer = PPtr<Object>(renderer.GetInstanceID());
    entry.dynamicLightmapSTInSystem = Vector4f(0.5f, 0.5f, 0, 0); // the renderer fills the lower-left quarter
    mapping.m_Renderers.push_back(entry);
    GISystemInformation info;
    info.rendererSize = 1;
    // The hash ties the mapping to the system written to disk, and the same hash finds its data
    // again below.
    info.radiositySystemHash = system.hash;
    info.inputSystemHash = system.guid;
    mapping.m_Systems.push_back(info);
    mapping.m_SystemAtlases.push_back({16, system.hash, 0});
    // Called after the lists are filled, since the lookup is built from their contents.
    mapping.BuildRendererLookup();
    const ManagerScope scope(ManagerContext::kLightmapSettings, settings);

    EnlightenRuntimeManager manager;
    // A fixed count, set before loading, keeps the number of workers independent of the machine
    // that runs the test.
    manager.SetProcessorCount(4);
    manager.LoadGIData(folder.GetPath().c_str());
    ASSERT_EQ(1u, manager.GetAddedSystemCount());
    manager.Update();
    // The kit works on its own thread, so the test waits here before it looks at any result.
    manager.GetUpdateManager()->FlushAndWait();
    EXPECT_TRUE(manager.GetRenderQueue().empty());
    EXPECT_EQ(1u, manager.GetAlbedoUpdateCount());

    const RadiosityData* data = manager.FindRadiosityData(system.hash);
    ASSERT_NE(nullptr, data);
    ASSERT_NE(nullptr, data->albedoTextureData);
    // Reads the halved image, whose rows are 4 texels long and not 8 as in At.
    const auto texel = [&](int x, int y)
    {
        const uint8_t* p = data->albedoTextureData + (y * 4 + x) * 4;
        return MetaTexel{p[0], p[1], p[2], p[3]};
    };
    // The covered 4 × 4 texels halve to 2 × 2 of the colour; the dilated column and row beside them halve with
    // the empty ones behind into half the colour and alpha, their corner into a quarter; the rest stays empty.
    const MetaTexel full{247, 128, 64, 255};
    // Two of the four source texels are filled, so each channel is halved: 247 to 123, 128 to 64,
    // 255 to 127. In the corner only one of four is filled, which gives 61, 32, 16 and 63.
    const MetaTexel half{123, 64, 32, 127};
    const MetaTexel quarter{61, 32, 16, 63};
    const MetaTexel none{0, 0, 0, 0};
    // Indexed by row first, so the lookup below is [y][x]. The table is symmetric because the
    // renderer fills a square at the origin.
    const MetaTexel expected[4][4] = {
        {full, full, half, none}, {full, full, half, none}, {half, half, quarter, none}, {none, none, none, none}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE(Near(expected[y][x], texel(x, y)))
                << x << ", " << y << ": " << testing::PrintToString(texel(x, y));
    // The emission image of a material that takes part in realtime emission: covered and black.
    EXPECT_EQ(255, data->emissiveTextureData[3]);
    EXPECT_EQ(0, data->emissiveTextureData[0]);

    // The system must have been given the very buffers held by the radiosity data, marked as
    // changed so that the kit takes them in.
    const gikit::SystemAlbedoData& posted = manager.FindAddedSystem(system.hash)->GetAlbedoData();
    EXPECT_EQ(data->albedoBuffer, posted.albedoBuffer);
    EXPECT_EQ(data->emissiveBuffer, posted.emissiveBuffer);
    EXPECT_TRUE(posted.changed);

    // A later emissive change and its issue keep what was rendered: the kit rebuilds from these texels.
    const uint8_t* rendered = data->albedoTextureData;
    const float color[4] = {2.0f, 0.0f, 0.0f, 1.0f};
    // Goes through the renderer, which the mapping leads back to its system. The change is sent by
    // the Update that follows.
    ASSERT_TRUE(manager.UpdateRendererEmission(renderer, color));
    manager.Update();
    manager.GetUpdateManager()->FlushAndWait();
    EXPECT_EQ(2u, manager.GetAlbedoUpdateCount());
    // The second update is counted, yet the texels keep their address and their values, so the
    // colour change alone did not discard the rendered image.
    EXPECT_EQ(rendered, data->albedoTextureData);
    EXPECT_TRUE(Near(full, texel(0, 0)));
    EXPECT_EQ(255, data->emissiveTextureData[3]);
    manager.Shutdown();
}

} // namespace
