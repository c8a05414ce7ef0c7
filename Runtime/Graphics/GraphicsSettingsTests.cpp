#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"

namespace
{
TEST(GraphicsSettingsTest, BuiltinNumbersSwapTwoStoredPositions)
{
    EnsureAllTypesInitialized();
    GraphicsSettings settings(kMemTest);
    settings.GetBuiltinShaderSettings(kBuiltinScreenSpaceShadows).m_Mode = 0;
    settings.GetBuiltinShaderSettings(kBuiltinLegacyDeferredLighting).m_Shader = PPtr<ShaderReference>(33);
    settings.GetBuiltinShaderSettings(kBuiltinDeferredShading).m_Shader = PPtr<ShaderReference>(11);
    EXPECT_EQ(11, settings.GetBuiltinShaderSettings(9).m_Shader.GetInstanceID());
    EXPECT_EQ(11, settings.GetBuiltinShaderSettings(-1).m_Shader.GetInstanceID());

    TypeTree tree(kMemTest);
    GenerateTypeTree(settings, tree, 0);
    std::vector<std::string> names;
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.Next())
        names.push_back(field.GetName());
    EXPECT_EQ((std::vector<std::string>{
                  "m_Deferred", "m_DeferredReflections", "m_ScreenSpaceShadows", "m_LegacyDeferred", "m_DepthNormals",
                  "m_MotionVectors", "m_LightHalo", "m_LensFlare", "m_AlwaysIncludedShaders", "m_PreloadedShaders",
                  "m_SpritesDefaultMaterial", "m_TierSettings_Tier1", "m_TierSettings_Tier2", "m_TierSettings_Tier3"}),
              names);
    EXPECT_STREQ("PPtr<Shader>", tree.Root().FindByPath("m_Deferred.m_Shader").GetType());

    GraphicsSettings read(kMemTest);
    ASSERT_TRUE(SafeReadObject(settings, read));
    EXPECT_EQ(0, read.GetBuiltinShaderSettings(kBuiltinScreenSpaceShadows).m_Mode);
    EXPECT_EQ(1, read.GetBuiltinShaderSettings(kBuiltinLegacyDeferredLighting).m_Mode);
    EXPECT_EQ(33, read.GetBuiltinShaderSettings(kBuiltinLegacyDeferredLighting).m_Shader.GetInstanceID());
}

TEST(GraphicsSettingsTest, TiersAndSpriteMaterialRoundTrip)
{
    EnsureAllTypesInitialized();
    GraphicsSettings settings(kMemTest);
    settings.GetTierSettings(2).renderingPath = 3;
    settings.GetTierSettings(2).useCascadedShadowMaps = true;
    settings.m_SpritesDefaultMaterial = PPtr<MaterialReference>(5);
    settings.m_PreloadedShaders.push_back(PPtr<ShaderVariantCollectionReference>(6));
    GraphicsSettings read(kMemTest);
    ReadObjectBytes(read, WriteObjectBytes(settings));
    EXPECT_EQ(3, read.GetTierSettings(2).renderingPath);
    EXPECT_TRUE(read.GetTierSettings(2).useCascadedShadowMaps);
    EXPECT_FALSE(read.GetTierSettings(0).useCascadedShadowMaps);
    EXPECT_EQ(5, read.GetSpritesDefaultMaterial(false));
    EXPECT_EQ(0, read.GetSpritesDefaultMaterial(true));
    ASSERT_EQ(1u, read.m_PreloadedShaders.size());

    read.GetBuiltinShaderSettings(kBuiltinLensFlare).m_Mode = 0;
    read.ResetWithContext();
    EXPECT_EQ(1, read.GetBuiltinShaderSettings(kBuiltinLensFlare).m_Mode);
    EXPECT_EQ(0, read.GetTierSettings(2).renderingPath);
}
} // namespace
