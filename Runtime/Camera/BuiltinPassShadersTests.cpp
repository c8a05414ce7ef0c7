#include "Runtime/Camera/BuiltinPassShaders.h"

#include <gtest/gtest.h>

#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/TestData/ShaderSketch.h"
#include "Runtime/Shaders/TestData/ShaderTestDevice.h"
#include "Testing/LogCapture.h"

namespace
{
using namespace ShaderSketch;

const char* const kBuiltinPassTooFewTwo = "This custom render path shader needs to have at least 2 passes.";

// Graphics settings of the test's own in manager slot 6, and shaders of one and two passes.
class BuiltinPassShadersTest : public testing::Test
{
protected:
    BuiltinPassShadersTest() : m_Previous(GetManagerByIndex(ManagerContext::kGraphicsSettings))
    {
        SetManagerByIndex(ManagerContext::kGraphicsSettings, &settings);
        onePass = shaders.Add(Parsed("BuiltinPass/One", {SketchSubShader({SketchPass("A")})}));
        twoPasses = shaders.Add(Parsed("BuiltinPass/Two", {SketchSubShader({SketchPass("A"), SketchPass("B")})}));
        otherTwoPasses =
            shaders.Add(Parsed("BuiltinPass/Other", {SketchSubShader({SketchPass("A"), SketchPass("B")})}));
    }
    ~BuiltinPassShadersTest() override
    {
        // With the pass on and no shader, each pass answers the material it kept.
        for (int type = 0; type < kBuiltinShaderTypeCount; ++type)
        {
            Use(type, nullptr);
            if (Material* material = GetBuiltinPassMaterial(type))
                DestroyAndFreeObject(material);
        }
        SetManagerByIndex(ManagerContext::kGraphicsSettings, m_Previous);
    }
    void Use(int type, Shader* shader, int mode = 1)
    {
        settings.GetBuiltinShaderSettings(type) = {
            mode, PPtr<ShaderReference>(shader != nullptr ? shader->GetInstanceID() : 0)};
    }

    ShaderTestDevice device;
    Shaders shaders;
    GraphicsSettings settings{kMemTest};
    Shader* onePass;
    Shader* twoPasses;
    Shader* otherTwoPasses;

private:
    Object* m_Previous;
};

// Mode 0 switches a pass off whatever shader it names; a pass naming no shader has none; type 9 is deferred
// shading.
TEST_F(BuiltinPassShadersTest, AShaderOnlyWhileThePassIsOnAndNamesOne)
{
    Use(kBuiltinDepthNormals, onePass, 0);
    EXPECT_EQ(nullptr, GetBuiltinPassShader(kBuiltinDepthNormals)) << "no depth-normals texture";
    Use(kBuiltinDepthNormals, onePass);
    EXPECT_EQ(onePass, GetBuiltinPassShader(kBuiltinDepthNormals));
    Use(kBuiltinMotionVectors, nullptr);
    EXPECT_EQ(nullptr, GetBuiltinPassShader(kBuiltinMotionVectors));
    EXPECT_EQ(nullptr, GetBuiltinPassMaterial(kBuiltinDepthNormals)) << "resolved directly, never a material";
    Use(kBuiltinDeferredShading, twoPasses);
    EXPECT_EQ(twoPasses, GetBuiltinPassShader(9));
    Use(kBuiltinScreenSpaceShadows, otherTwoPasses);
    EXPECT_EQ(otherTwoPasses, GetBuiltinPassShader(kBuiltinScreenSpaceShadows));
    EXPECT_EQ(nullptr, GetBuiltinPassShader(kBuiltinLegacyDeferredLighting)) << "numbers 2 and 3 are not swapped back";

    SetManagerByIndex(ManagerContext::kGraphicsSettings, nullptr);
    EXPECT_EQ(nullptr, GetBuiltinPassShader(kBuiltinDeferredShading));
    SetManagerByIndex(ManagerContext::kGraphicsSettings, &settings);
}

// The kept material: made on first use, the same on later uses, its shader swapped when the setting changes; a
// shader with too few passes is refused once with the count and the material is left as it was.
TEST_F(BuiltinPassShadersTest, OneMaterialPerPassFollowsItsSettingAndRefusesTooFewPasses)
{
    LogCapture log;
    Use(kBuiltinDeferredShading, onePass);
    EXPECT_EQ(nullptr, GetBuiltinPassMaterial(kBuiltinDeferredShading));
    EXPECT_EQ(nullptr, GetBuiltinPassMaterial(kBuiltinDeferredShading));
    ASSERT_EQ(1u, log.CountOf(kBuiltinPassTooFewTwo)) << "reported once, on the shader";
    EXPECT_EQ(onePass->GetInstanceID(), log.Messages()[0].instanceID);

    Use(kBuiltinDeferredShading, twoPasses);
    Material* material = GetBuiltinPassMaterial(kBuiltinDeferredShading);
    ASSERT_NE(nullptr, material);
    EXPECT_EQ(twoPasses, material->GetShader());
    EXPECT_EQ(static_cast<uint32_t>(Material::kInternalHideFlags), material->GetHideFlags());
    EXPECT_EQ(material, GetBuiltinPassMaterial(kBuiltinDeferredShading));

    Use(kBuiltinDeferredShading, otherTwoPasses);
    EXPECT_EQ(material, GetBuiltinPassMaterial(kBuiltinDeferredShading));
    EXPECT_EQ(otherTwoPasses, material->GetShader());
    Use(kBuiltinDeferredShading, onePass);
    EXPECT_EQ(material, GetBuiltinPassMaterial(kBuiltinDeferredShading));
    EXPECT_EQ(otherTwoPasses, material->GetShader()) << "refused: the material keeps its shader";
    Use(kBuiltinDeferredShading, nullptr);
    EXPECT_EQ(material, GetBuiltinPassMaterial(kBuiltinDeferredShading)) << "a missing shader changes nothing";
    Use(kBuiltinDeferredShading, twoPasses, 0);
    EXPECT_EQ(nullptr, GetBuiltinPassMaterial(kBuiltinDeferredShading)) << "switched off";

    // One pass is enough for halos; each pass keeps its own material.
    log.Clear();
    Use(kBuiltinLightHalo, onePass);
    Material* halo = GetBuiltinPassMaterial(kBuiltinLightHalo);
    ASSERT_NE(nullptr, halo);
    EXPECT_NE(material, halo);
    EXPECT_EQ(onePass, halo->GetShader());
    EXPECT_EQ(0u, log.Count());

    // A destroyed material is made again.
    DestroyAndFreeObject(halo);
    Material* again = GetBuiltinPassMaterial(kBuiltinLightHalo);
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(onePass, again->GetShader());
}
} // namespace
