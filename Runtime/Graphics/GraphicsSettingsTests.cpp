/*
 * Checks that graphics settings keep their built-in shader slots, tier settings and shader lists
 * when stored and read again. The tests fill a GraphicsSettings, carry it through a type tree, a
 * safe read or a byte round trip, and compare what a second object received. The last test builds
 * the same state twice, as a plain tools record and as the runtime object, and demands identical
 * bytes before reading them back. Each test calls EnsureAllTypesInitialized before it creates a
 * settings object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Tools/Serialize/GraphicsSettingsWriter.h"

namespace
{
TEST(GraphicsSettingsTest, BuiltinNumbersSwapTwoStoredPositions)
{
    EnsureAllTypesInitialized();
    GraphicsSettings settings(kMemTest);
    // Mode 0 and shader 33 go to different halves of the swapped pair. If the swap were applied on
    // one side only, the mode would turn up in the legacy slot and the shader in the shadows slot.
    settings.GetBuiltinShaderSettings(kBuiltinScreenSpaceShadows).m_Mode = 0;
    settings.GetBuiltinShaderSettings(kBuiltinLegacyDeferredLighting).m_Shader = PPtr<ShaderReference>(33);
    settings.GetBuiltinShaderSettings(kBuiltinDeferredShading).m_Shader = PPtr<ShaderReference>(11);
    // The tree below lists eight built-in entries, so neither 9 nor -1 names one. Both must land
    // on the deferred shading slot, which holds 11.
    EXPECT_EQ(11, settings.GetBuiltinShaderSettings(9).m_Shader.GetInstanceID());
    EXPECT_EQ(11, settings.GetBuiltinShaderSettings(-1).m_Shader.GetInstanceID());

    TypeTree tree(kMemTest);
    GenerateTypeTree(settings, tree, 0);
    std::vector<std::string> names;
    // Next moves between siblings, so only the top-level fields are collected. Comparing whole
    // vectors pins their order as well as their names.
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.Next())
        names.push_back(field.GetName());
    EXPECT_EQ((std::vector<std::string>{
                  "m_Deferred", "m_DeferredReflections", "m_ScreenSpaceShadows", "m_LegacyDeferred", "m_DepthNormals",
                  "m_MotionVectors", "m_LightHalo", "m_LensFlare", "m_AlwaysIncludedShaders", "m_PreloadedShaders",
                  "m_SpritesDefaultMaterial", "m_TierSettings_Tier1", "m_TierSettings_Tier2", "m_TierSettings_Tier3"}),
              names);
    // The tree must carry the stored type name, which differs from the C++ field type
    // PPtr<ShaderReference>.
    EXPECT_STREQ("PPtr<Shader>", tree.Root().FindByPath("m_Deferred.m_Shader").GetType());

    GraphicsSettings read(kMemTest);
    ASSERT_TRUE(SafeReadObject(settings, read));
    EXPECT_EQ(0, read.GetBuiltinShaderSettings(kBuiltinScreenSpaceShadows).m_Mode);
    // The test never set this mode, so 1 is the default. A mixed-up pair would give the 0 written
    // to the shadows slot.
    EXPECT_EQ(1, read.GetBuiltinShaderSettings(kBuiltinLegacyDeferredLighting).m_Mode);
    EXPECT_EQ(33, read.GetBuiltinShaderSettings(kBuiltinLegacyDeferredLighting).m_Shader.GetInstanceID());
}

TEST(GraphicsSettingsTest, TiersAndSpriteMaterialRoundTrip)
{
    EnsureAllTypesInitialized();
    GraphicsSettings settings(kMemTest);
    // Only tier 2 is changed, so the check on tier 0 further down shows that values do not leak
    // between tiers.
    settings.GetTierSettings(2).renderingPath = 3;
    settings.GetTierSettings(2).useCascadedShadowMaps = true;
    settings.m_SpritesDefaultMaterial = PPtr<MaterialReference>(5);
    settings.m_PreloadedShaders.push_back(PPtr<ShaderVariantCollectionReference>(6));
    GraphicsSettings read(kMemTest);
    ReadObjectBytes(read, WriteObjectBytes(settings));
    EXPECT_EQ(3, read.GetTierSettings(2).renderingPath);
    EXPECT_TRUE(read.GetTierSettings(2).useCascadedShadowMaps);
    EXPECT_FALSE(read.GetTierSettings(0).useCascadedShadowMaps);
    // The stored id 5 is expected only with false; the same object answers 0 with true.
    EXPECT_EQ(5, read.GetSpritesDefaultMaterial(false));
    EXPECT_EQ(0, read.GetSpritesDefaultMaterial(true));
    ASSERT_EQ(1u, read.m_PreloadedShaders.size());

    // Changes a mode first so that the reset has something to undo: the mode goes from 0 back to 1
    // and the path of tier 2 from 3 back to 0.
    read.GetBuiltinShaderSettings(kBuiltinLensFlare).m_Mode = 0;
    read.ResetFromContext();
    EXPECT_EQ(1, read.GetBuiltinShaderSettings(kBuiltinLensFlare).m_Mode);
    EXPECT_EQ(0, read.GetTierSettings(2).renderingPath);
}

// The tools' record is the class's own stored form, byte for byte, and reads back field by field: the
// swapped pair of built-in numbers included.
TEST(GraphicsSettingsTest, WriterRecordIsTheStoredFormAndReadsBack)
{
    EnsureAllTypesInitialized();
    GraphicsSettingsRecord record;
    // The outer braces hold the mode, then the shader reference, matching the pair {0, 21} given
    // to the runtime object below.
    record.screenSpaceShadows = {0, {21, 0}};
    record.legacyDeferred.shader = {22, 0};
    record.depthNormals.mode = 0;
    record.alwaysIncludedShaders = {{23, 0}, {24, 0}};
    record.preloadedShaders = {{25, 0}};
    record.spritesDefaultMaterial = {26, 0};
    record.tiers[2] = {3, true};
    record.tiers[0].renderingPath = 1;
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteGraphicsSettings(record, false, bytes);

    GraphicsSettings expected(kMemTest);
    expected.GetBuiltinShaderSettings(kBuiltinScreenSpaceShadows) = {0, PPtr<ShaderReference>(21)};
    expected.GetBuiltinShaderSettings(kBuiltinLegacyDeferredLighting).m_Shader = PPtr<ShaderReference>(22);
    expected.GetBuiltinShaderSettings(kBuiltinDepthNormals).m_Mode = 0;
    expected.m_AlwaysIncludedShaders = {PPtr<ShaderReference>(23), PPtr<ShaderReference>(24)};
    expected.m_PreloadedShaders = {PPtr<ShaderVariantCollectionReference>(25)};
    expected.m_SpritesDefaultMaterial = PPtr<MaterialReference>(26);
    expected.GetTierSettings(2) = {3, true};
    expected.GetTierSettings(0).renderingPath = 1;
    const dynamic_array<uint8_t> own = WriteObjectBytes(expected);
    EXPECT_EQ(std::vector<uint8_t>(own.begin(), own.end()), std::vector<uint8_t>(bytes.begin(), bytes.end()));

    GraphicsSettings read(kMemTest);
    ReadObjectBytes(read, bytes);
    EXPECT_EQ(0, read.GetBuiltinShaderSettings(kBuiltinScreenSpaceShadows).m_Mode);
    EXPECT_EQ(21, read.GetBuiltinShaderSettings(kBuiltinScreenSpaceShadows).m_Shader.GetInstanceID());
    EXPECT_EQ(22, read.GetBuiltinShaderSettings(kBuiltinLegacyDeferredLighting).m_Shader.GetInstanceID());
    EXPECT_EQ(0, read.GetBuiltinShaderSettings(kBuiltinDepthNormals).m_Mode);
    // Neither side set this mode, so 1 shows that the record's default agrees with the class's.
    EXPECT_EQ(1, read.GetBuiltinShaderSettings(kBuiltinMotionVectors).m_Mode);
    EXPECT_EQ(2u, read.m_AlwaysIncludedShaders.size());
    ASSERT_EQ(1u, read.m_PreloadedShaders.size());
    EXPECT_EQ(25, read.m_PreloadedShaders[0].GetInstanceID());
    EXPECT_EQ(26, read.GetSpritesDefaultMaterial(false));
    EXPECT_EQ(3, read.GetTierSettings(2).renderingPath);
    EXPECT_TRUE(read.GetTierSettings(2).useCascadedShadowMaps);
    EXPECT_EQ(1, read.GetTierSettings(0).renderingPath);
    EXPECT_FALSE(read.GetTierSettings(1).useCascadedShadowMaps);
}
} // namespace
