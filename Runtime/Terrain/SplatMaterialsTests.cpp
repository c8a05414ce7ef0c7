/*
 * Tests the terrain materials against small made-up shaders and real texture and terrain objects.
 * The fixture swaps in its own graphics device and script mapper, so shader lookups by name find
 * just what a test registered. Most tests build data with DataWithLayers, pass it to
 * MakeMaterials, and then read the properties off the resulting pass materials. Layer values are
 * derived from the layer's index, which lets an expected number show which layer landed in a slot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GeometryMemoryDeviceTestSupport.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/TestData/ShaderSketch.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
using namespace ShaderSketch;

// Only the name and type are filled in; that is enough for a material to report the property as
// present.
SerializedProperty Property(const std::string& name, SerializedPropertyType type)
{
    SerializedProperty property;
    property.m_Name = name.c_str();
    property.m_Type = type;
    return property;
}

// A terrain pass shader with every layer property, the legacy specular pair and `extra`.
SerializedShader PassShader(const char* name, const char* extra = nullptr)
{
    // The shader declares "_Metallic0" to "_Metallic3" but no smoothness property, which is why
    // the tests expect the metallic flag on and the smoothness flag off.
    SerializedShader parsed = Parsed(name, {SketchSubShader({SketchPass("P")}, {{"Queue", "Geometry"}})});
    parsed.m_PropInfo.m_Props.push_back(Property("_Control", kSerializedPropertyTexture));
    for (int k = 0; k < 4; ++k)
    {
        const std::string index = std::to_string(k);
        parsed.m_PropInfo.m_Props.push_back(Property("_Splat" + index, kSerializedPropertyTexture));
        parsed.m_PropInfo.m_Props.push_back(Property("_Normal" + index, kSerializedPropertyTexture));
        parsed.m_PropInfo.m_Props.push_back(Property("_Specular" + index, kSerializedPropertyColor));
        parsed.m_PropInfo.m_Props.push_back(Property("_Metallic" + index, kSerializedPropertyFloat));
    }
    parsed.m_PropInfo.m_Props.push_back(Property("_SpecColor", kSerializedPropertyColor));
    parsed.m_PropInfo.m_Props.push_back(Property("_Shininess", kSerializedPropertyFloat));
    if (extra != nullptr)
        parsed.m_PropInfo.m_Props.push_back(Property(extra, kSerializedPropertyFloat));
    return parsed;
}

// Holds the replaced global state and everything the tests create, so TearDown can release it in a
// fixed order.
class SplatMaterialsTest : public TerrainSceneTest
{
protected:
    // Registers the diffuse set and nothing of the standard or specular sets, so a lookup for
    // either of those fails unless a test adds the shaders.
    void SetUp() override
    {
        TerrainSceneTest::SetUp();
        m_SavedDevice = GetUncheckedGfxDevice();
        // Set before any shader or texture is made, so those are created while the test device is
        // current.
        SetGfxDevice(&m_Device);
        m_Shaders = std::make_unique<Shaders>();
        SerializedShader first = PassShader("Nature/Terrain/Diffuse");
        // Only the add pass is declared as a dependency. The base map shader is therefore found
        // through the name in the shader set, and both ways of lookup are used.
        first.m_Dependencies.push_back({"AddPassShader", "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass"});
        Register(first);
        Register(PassShader("Hidden/TerrainEngine/Splatmap/Diffuse-AddPass"));
        SerializedShader diffuse = Parsed("Diffuse", {SketchSubShader({SketchPass("P")})});
        // Both surface textures are declared, so the base map material can take whichever one the
        // pass shaders call for.
        diffuse.m_PropInfo.m_Props = {Property("_MainTex", kSerializedPropertyTexture),
                                      Property("_MetallicTex", kSerializedPropertyTexture),
                                      Property("_SpecularTex", kSerializedPropertyTexture)};
        Register(diffuse);
        // The earlier mapper is kept so that TearDown can put it back for other tests.
        m_Previous = GetManagerByIndex(ManagerContext::kScriptMapper);
        SetManagerByIndex(ManagerContext::kScriptMapper, &m_Mapper);
    }
    void TearDown() override
    {
        // The material sets go first: their destructors destroy materials that use the shaders and
        // the device released further down.
        m_Materials.clear();
        // IDs are looked up again instead of keeping pointers, so an object that is already gone
        // is skipped and not freed twice.
        for (const int32_t id : m_ObjectIDs)
            if (Object* object = FindObjectInRegistry(id))
                DestroyAndFreeObject(object);
        TerrainSceneTest::TearDown();
        // The global table must stop pointing at m_Mapper before the fixture, which holds it as a
        // member, ends.
        SetManagerByIndex(ManagerContext::kScriptMapper, m_Previous);
        m_Shaders.reset();
        SetGfxDevice(m_SavedDevice);
        GetVertexFormatCache().ForgetDeclarations();
    }

    // Makes a shader and enters it in the test mapper under its own name. m_Shaders keeps
    // ownership; the returned pointer is for comparisons and for building templates.
    Shader* Register(const SerializedShader& parsed)
    {
        Shader* shader = m_Shaders->Add(parsed);
        m_Mapper.GetShaders().Insert(shader->GetInstanceID(), shader->GetName());
        // The name index is rebuilt after each insert so that FindShader can find the new entry at
        // once.
        m_Mapper.GetShaders().RebuildNameIndex();
        return shader;
    }

    // The ID is recorded straight after creation, so TearDown frees the texture even if a later
    // expectation fails.
    Texture2D& MakeTexture()
    {
        auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
        m_ObjectIDs.push_back(texture->GetInstanceID());
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(4, 4, 4, 0, 1));
        return *texture;
    }

    // Data with `layers` layers, each its own texture, layer k with specular (k, 0, 0) / 100 and metallic
    // k / 100; the alphamaps the layers need are made.
    TerrainData& DataWithLayers(int layers, std::vector<Texture2D*>& textures)
    {
        // `textures` receives the layer textures in order, so textures[k] is the one layer k
        // should show.
        TerrainData& data = MakeData();
        SplatDatabase& splats = data.GetSplatDatabase();
        splats.m_AlphamapResolution = 4;
        splats.m_BaseMapResolution = 16;
        for (int k = 0; k < layers; ++k)
        {
            textures.push_back(&MakeTexture());
            SplatPrototype layer;
            layer.texture = PPtr<Texture2D>(textures.back()->GetInstanceID());
            // Layer 3 gets red 0.03 and layer 4 gets metallic 0.04, so a layer in the wrong slot
            // shows up as a wrong number.
            layer.specularMetallic = Vector4f(k / 100.0f, 0.0f, 0.0f, k / 100.0f);
            splats.m_Splats.push_back(layer);
        }
        // Called after the layers are in place because the number of alphamaps depends on them: 5
        // layers need 2, and 33 need 9.
        splats.CreateMissingAlphamaps();
        // The alphamaps are made by the database, not by MakeTexture, so their IDs are added for
        // clean-up here.
        for (const PPtr<Texture2D>& alphamap : splats.m_AlphaTextures)
            m_ObjectIDs.push_back(alphamap.GetInstanceID());
        return data;
    }

    // A template ID of 0 means no template, in which case the legacy colour and shininess given
    // here apply.
    SplatMaterials& MakeMaterials(const TerrainData& data, int32_t materialTemplate = 0)
    {
        // Each set sits behind its own pointer, so references returned earlier stay valid when the
        // vector grows.
        m_Materials.push_back(std::make_unique<SplatMaterials>(data.GetInstanceID(), materialTemplate,
                                                               SplatMaterials::kDiffuseShaderSet,
                                                               ColorRGBA32(51, 102, 153, 255), 0.25f));
        SplatMaterials& materials = *m_Materials.back();
        // Has to come before Update: with no template the shader ID is 0 on both sides, and Update
        // would not look for shaders.
        materials.FindShaders();
        materials.Update();
        return materials;
    }

    // Checks the material's keyword list, which the pass update rewrites each time.
    static bool HasNormalKeyword(const Material& material)
    {
        const std::vector<EngineString> keywords = material.GetShaderKeywords();
        return std::find(keywords.begin(), keywords.end(), EngineString("_TERRAIN_NORMAL_MAP")) != keywords.end();
    }

    GeometryMemoryDevice m_Device;
    GfxDevice* m_SavedDevice = nullptr;
    std::unique_ptr<Shaders> m_Shaders;
    ScriptMapper m_Mapper{kMemTest};
    Object* m_Previous = nullptr;
    std::vector<std::unique_ptr<SplatMaterials>> m_Materials;
    std::vector<int32_t> m_ObjectIDs;
};

// Five layers fill pass 0 with layers 0 to 3 and leave layer 4 alone in slot 0 of pass 1. The test
// covers the shader, draw order, control texture and tiling of the second pass, the cleared spare
// slots, and the base map's choice of surface texture.
TEST_F(SplatMaterialsTest, FiveLayersDrawInTwoPassesAndTheSecondHoldsLayerFourOnly)
{
    std::vector<Texture2D*> textures;
    TerrainData& data = DataWithLayers(5, textures);
    SplatMaterials& materials = MakeMaterials(data);
    const Material* passes[8] = {};
    ASSERT_EQ(2, materials.GetSplatPassMaterials(passes));
    Material& second = *materials.GetPassMaterial(1);
    EXPECT_EQ(materials.GetAddPassShader(), second.GetShader());
    // Both shaders use the same queue, so the difference of 1 comes from the pass index alone.
    EXPECT_EQ(materials.GetPassMaterial(0)->GetCustomRenderQueue() + 1, second.GetCustomRenderQueue());
    EXPECT_EQ(data.GetSplatDatabase().m_AlphaTextures[1].Resolve(), second.GetTexture(FastPropertyName("_Control")));
    EXPECT_EQ(textures[4], second.GetTexture(FastPropertyName("_Splat0")));
    // 33 x 33 samples at scale 2 x 3 is 64 x 96 units; layers tile every 15 units.
    const Vector4f scaleOffset = second.GetTextureScaleAndOffset(FastPropertyName("_Splat0"));
    EXPECT_FLOAT_EQ(64.0f / 15.0f, scaleOffset.x);
    EXPECT_FLOAT_EQ(96.0f / 15.0f, scaleOffset.y);
    EXPECT_FLOAT_EQ(0.04f, second.GetFloat(FastPropertyName("_Metallic0")));
    // Layers 5 to 7 do not exist, so these slots must be empty, not hold textures from elsewhere.
    for (const char* unused : {"_Splat1", "_Splat2", "_Splat3"})
        EXPECT_EQ(nullptr, second.GetTexture(FastPropertyName(unused))) << unused;
    EXPECT_EQ(0.0f, second.GetColor(FastPropertyName("_Specular1")).r);
    EXPECT_EQ(0.0f, second.GetFloat(FastPropertyName("_Metallic3")));
    // Layer 3 is the last slot of pass 0, the other side of the boundary between the passes.
    EXPECT_EQ(textures[3], materials.GetPassMaterial(0)->GetTexture(FastPropertyName("_Splat3")));
    EXPECT_FLOAT_EQ(0.03f, materials.GetPassMaterial(0)->GetColor(FastPropertyName("_Specular3")).r);
    // The pass shaders have "_Metallic0": the base map draws with the metallic texture, made from metallic.
    EXPECT_TRUE(data.GetSplatDatabase().m_MaterialRequiresMetallic);
    EXPECT_FALSE(data.GetSplatDatabase().m_MaterialRequiresSmoothness);
    ASSERT_NE(nullptr, materials.GetBaseMapMaterial());
    EXPECT_EQ(data.GetSplatDatabase().GetBaseSpecularMap(),
              const_cast<Material*>(materials.GetBaseMapMaterial())->GetTexture(FastPropertyName("_MetallicTex")));
}

// Shows the upper limit. Nine alphamaps exist, but the ninth, with layer 32, gets no pass. The
// last layer drawn is 4 * 7 + 3 = 31.
TEST_F(SplatMaterialsTest, ThirtyThreeLayersDrawThirtyTwoInEightPasses)
{
    std::vector<Texture2D*> textures;
    TerrainData& data = DataWithLayers(33, textures);
    ASSERT_EQ(9u, data.GetSplatDatabase().m_AlphaTextures.size());
    SplatMaterials& materials = MakeMaterials(data);
    const Material* passes[8] = {};
    EXPECT_EQ(8, materials.GetSplatPassMaterials(passes));
    EXPECT_EQ(textures[31], materials.GetPassMaterial(7)->GetTexture(FastPropertyName("_Splat3")));
}

// The keyword is decided for each pass by itself: layer 4 lies in pass 1, so its normal map must
// not turn the keyword on in pass 0.
TEST_F(SplatMaterialsTest, TheNormalMapKeywordIsOnOnlyForAPassWithANormalMap)
{
    std::vector<Texture2D*> textures;
    TerrainData& data = DataWithLayers(5, textures);
    data.GetSplatDatabase().m_Splats[4].normalMap = PPtr<Texture2D>(MakeTexture().GetInstanceID());
    SplatMaterials& materials = MakeMaterials(data);
    EXPECT_FALSE(HasNormalKeyword(*materials.GetPassMaterial(0)));
    EXPECT_TRUE(HasNormalKeyword(*materials.GetPassMaterial(1)));

    // The same material is reused by this Update, so the keyword can go only if the pass update
    // removes it from the existing list.
    data.GetSplatDatabase().m_Splats[4].normalMap = PPtr<Texture2D>();
    materials.Update();
    EXPECT_FALSE(HasNormalKeyword(*materials.GetPassMaterial(1))) << "cleared again when the map goes";
}

// Follows one template through two kinds of change. A new property value keeps the material
// objects and copies again; a new shader destroys them and builds others.
TEST_F(SplatMaterialsTest, ATemplatesShaderChangeRebuildsTheMaterialsAndAPropertyChangeRecopiesThem)
{
    std::vector<Texture2D*> textures;
    TerrainData& data = DataWithLayers(2, textures);
    // Both shaders declare "_Tint", which no terrain code sets, so its value on a pass can come
    // only from the template.
    Shader* tinted = Register(PassShader("Custom/Tinted", "_Tint"));
    Shader* other = Register(PassShader("Custom/Other", "_Tint"));
    Material* materialTemplate = Material::CreateMaterial(tinted, 0);
    // The template belongs to the test and not to the material set, so it is listed for TearDown.
    m_ObjectIDs.push_back(materialTemplate->GetInstanceID());
    materialTemplate->SetFloat(FastPropertyName("_Tint"), 0.5f);
    SplatMaterials& materials = MakeMaterials(data, materialTemplate->GetInstanceID());
    Material* pass = materials.GetPassMaterial(0);
    EXPECT_EQ(tinted, pass->GetShader());
    EXPECT_EQ(0.5f, pass->GetFloat(FastPropertyName("_Tint")));
    // The ID is kept because the pointer must not be used after the rebuild destroys the material.
    const int32_t firstID = pass->GetInstanceID();

    // Changes the template's hash while its shader ID stays the same, which leads Update to the
    // copy without a rebuild.
    materialTemplate->SetFloat(FastPropertyName("_Tint"), 0.75f);
    materials.Update();
    EXPECT_EQ(firstID, materials.GetPassMaterial(0)->GetInstanceID()) << "kept";
    EXPECT_EQ(0.75f, materials.GetPassMaterial(0)->GetFloat(FastPropertyName("_Tint")));
    // The template was given no layer textures, so this one is there because the layer step runs
    // after the copy.
    EXPECT_EQ(textures[1], materials.GetPassMaterial(0)->GetTexture(FastPropertyName("_Splat1")))
        << "the layers are set again over the copy";

    // Now the shader ID differs from the stored one, so the old materials are destroyed and the
    // shaders are found again.
    materialTemplate->SetShader(other);
    materials.Update();
    EXPECT_EQ(nullptr, FindObjectInRegistry(firstID)) << "rebuilt";
    EXPECT_EQ(other, materials.GetPassMaterial(0)->GetShader());
}

// Both the first pass and the add pass must receive the values. The bytes 51, 102 and 153 divided
// by 255 give 0.2, 0.4 and 0.6.
TEST_F(SplatMaterialsTest, WithoutATemplateEveryMaterialTakesTheLegacySpecular)
{
    std::vector<Texture2D*> textures;
    TerrainData& data = DataWithLayers(5, textures);
    SplatMaterials& materials = MakeMaterials(data);
    for (int pass = 0; pass < 2; ++pass)
    {
        Material& material = *materials.GetPassMaterial(pass);
        const ColorRGBAf color = material.GetColor(FastPropertyName("_SpecColor"));
        EXPECT_FLOAT_EQ(0.2f, color.r);
        EXPECT_FLOAT_EQ(0.4f, color.g);
        EXPECT_FLOAT_EQ(0.6f, color.b);
        EXPECT_FLOAT_EQ(0.25f, material.GetFloat(FastPropertyName("_Shininess")));
    }
}

// Three shaders missing at once must still give a single message, and each of the three pointers
// must end up at "Diffuse".
TEST_F(SplatMaterialsTest, MissingShadersFallBackToDiffuseWithOneError)
{
    std::vector<Texture2D*> textures;
    TerrainData& data = DataWithLayers(1, textures);
    LogCapture log;
    // Set 2 is the specular one, which the fixture never registers. The set is built by hand
    // because MakeMaterials always uses the diffuse set and also runs Update, which this test does
    // not need.
    m_Materials.push_back(std::make_unique<SplatMaterials>(data.GetInstanceID(), 0, 2, ColorRGBA32(), 0.0f));
    m_Materials.back()->FindShaders();
    EXPECT_EQ(1u, log.CountOf("Unable to find shaders used for the terrain engine. Please include "
                              "Nature/Terrain/Diffuse shader in Graphics settings."));
    const Shader* diffuse = m_Mapper.FindShader("Diffuse");
    EXPECT_EQ(diffuse, m_Materials.back()->GetFirstPassShader());
    EXPECT_EQ(diffuse, m_Materials.back()->GetAddPassShader());
    EXPECT_EQ(diffuse, m_Materials.back()->GetBaseMapShader());
}
} // namespace
