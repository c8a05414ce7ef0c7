#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tools/Serialize/RenderSettingsWriter.h"

namespace
{
// Render settings over a null device and a global pass context of the test's own.
class RenderSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        RenderSettings::InitializeClass();
        m_Swap.Install(m_Device);
        m_OwnsContext = gShaderPassContext == nullptr;
        if (m_OwnsContext)
            ShaderPassContext::CreateGlobal();
        m_Settings.Reset();
    }
    void TearDown() override
    {
        if (m_OwnsContext)
            ShaderPassContext::DestroyGlobal();
        m_Swap.Restore();
    }

    Vector4f DeviceVector(const char* name)
    {
        for (int i = 0; i < kBuiltinVectorCount; ++i)
            if (std::strcmp(GetBuiltinVectorParamName(i), name) == 0)
                return m_Device.GetBuiltinVector(i);
        ADD_FAILURE() << name;
        return Vector4f();
    }
    bool Keyword(int index) const { return gShaderPassContext->keywords.IsEnabled(index); }

    NullGfxDevice m_Device;
    GfxDeviceTestSwap m_Swap;
    bool m_OwnsContext = false;
    RenderSettings m_Settings{kMemTest};
};

struct FogCase
{
    bool fog;
    int32_t mode;
    float start, end, density;
    Vector4f params;
    float expectedStart, expectedEnd;
    int keyword; // -1 none
};

TEST_F(RenderSettingsTest, FogVectorsAndKeywordsFollowTheMode)
{
    const FogCase cases[] = {
        {true, 0, 2, 8, 0.5f, Vector4f(0, 0, 0, 0), 10000, 20000, -1},
        {false, 1, 2, 8, 0.5f, Vector4f(0, 0, 0, 0), 10000, 20000, -1},
        {true, 1, 5, 5.00005f, 0.5f, Vector4f(0.5f * 1.2011224f, 0.5f * 1.442695f, 0, 0), 5, 5.00005f,
         kShaderKeywordFogLinear},
        {true, 1, 2, 6, 0.0f, Vector4f(0, 0, -0.25f, 1.5f), 2, 6, kShaderKeywordFogLinear},
        {true, 2, 2, 6, 0.5f, Vector4f(0.5f * 1.2011224f, 0.5f * 1.442695f, 0, 0), 2, 6, kShaderKeywordFogExp},
        {true, 3, 2, 6, 0.5f, Vector4f(0.5f * 1.2011224f, 0.5f * 1.442695f, 0, 0), 2, 6, kShaderKeywordFogExp2},
        // An unknown mode switches no fog keyword on.
        {true, 7, 2, 6, 0.5f, Vector4f(0.5f * 1.2011224f, 0.5f * 1.442695f, 0, 0), 2, 6, -1},
    };
    for (const FogCase& test : cases)
    {
        m_Settings.m_Fog = test.fog;
        m_Settings.m_FogMode = test.mode;
        m_Settings.m_LinearFogStart = test.start;
        m_Settings.m_LinearFogEnd = test.end;
        m_Settings.m_FogDensity = test.density;
        m_Settings.PushFog();
        const std::string label = "fog " + std::to_string(test.fog) + " mode " + std::to_string(test.mode);
        EXPECT_EQ(test.params, DeviceVector("vanto_FogParams")) << label;
        EXPECT_EQ(test.expectedStart, DeviceVector("vanto_FogStart").w) << label;
        EXPECT_EQ(test.expectedEnd, DeviceVector("vanto_FogEnd").x) << label;
        for (const int keyword : {kShaderKeywordFogLinear, kShaderKeywordFogExp, kShaderKeywordFogExp2})
            EXPECT_EQ(keyword == test.keyword, Keyword(keyword)) << label << " keyword " << keyword;
    }
    m_Settings.SetUseFog(false);
    EXPECT_FALSE(Keyword(kShaderKeywordFogExp2));
}

TEST_F(RenderSettingsTest, LoadingClampsTheStoredValues)
{
    RenderSettingsRecord record;
    record.linearFogStart = 10.0f;
    record.linearFogEnd = 5.0f;
    record.fogDensity = 3.0f;
    record.haloStrength = -1.0f;
    record.defaultReflectionResolution = 1;
    const std::pair<int32_t, int32_t> bounces[] = {{0, 1}, {9, 5}, {3, 3}};
    for (const auto& [stored, loaded] : bounces)
    {
        record.reflectionBounces = stored;
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteRenderSettings(record, false, bytes);
        RenderSettings read(kMemTest);
        read.Reset();
        EXPECT_EQ(WriteObjectBytes(read).size(), bytes.size());
        ReadObjectBytes(read, bytes);
        read.CheckConsistency();
        EXPECT_EQ(loaded, read.m_ReflectionBounces);
        EXPECT_FLOAT_EQ(10.01f, read.m_LinearFogEnd);
        EXPECT_EQ(2, read.m_DefaultReflectionResolution);
        EXPECT_EQ(1.0f, read.m_FogDensity);
        EXPECT_EQ(0.0f, read.m_HaloStrength);
    }
}

TEST_F(RenderSettingsTest, NonFiniteStoredValuesLoadAsDefaultsAndKeepFogFinite)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    RenderSettingsRecord record;
    record.fog = true;
    record.fogMode = kFogLinear;
    record.fogDensity = nan;
    record.linearFogStart = nan;
    record.linearFogEnd = inf;
    record.haloStrength = nan;
    record.ambientIntensity = nan;
    record.flareStrength = -inf;
    record.fogColor = ColorRGBAf(nan, 0.5f, 0.5f, 1.0f);
    record.ambientSkyColor = ColorRGBAf(0.25f, inf, 0.25f, 1.0f);
    record.ambientProbe[0] = 0.5f;
    record.ambientProbe[9] = nan;
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteRenderSettings(record, false, bytes);
    RenderSettings read(kMemTest);
    read.Reset();
    ReadObjectBytes(read, bytes);
    read.CheckConsistency();
    EXPECT_EQ(0.01f, read.m_FogDensity);
    EXPECT_EQ(0.0f, read.m_LinearFogStart);
    EXPECT_EQ(300.0f, read.m_LinearFogEnd);
    EXPECT_EQ(0.5f, read.m_HaloStrength);
    EXPECT_EQ(1.0f, read.m_AmbientIntensity);
    EXPECT_EQ(1.0f, read.m_FlareStrength);
    EXPECT_EQ(ColorRGBAf(0.0f, 0.5f, 0.5f, 1.0f), read.m_FogColor);
    EXPECT_EQ(ColorRGBAf(0.25f, 0.0f, 0.25f, 1.0f), read.m_AmbientSkyColor);
    EXPECT_EQ(0.5f, read.m_AmbientProbe.GetCoefficient(0, 0));
    EXPECT_EQ(0.0f, read.m_AmbientProbe.GetCoefficient(1, 0));
    read.PushFog();
    const Vector4f params = DeviceVector("vanto_FogParams");
    for (const float value : {params.x, params.y, params.z, params.w})
        EXPECT_TRUE(std::isfinite(value));
}

TEST_F(RenderSettingsTest, SettingsRoundTripThroughStreamAndTypeTree)
{
    m_Settings.m_Fog = true;
    m_Settings.m_FogMode = kFogLinear;
    m_Settings.m_AmbientMode = kAmbientFlat;
    m_Settings.m_AmbientProbe.m_Coefficients[26] = 0.75f;
    m_Settings.m_ReflectionIntensity = 0.5f;
    RenderSettings checked(kMemTest);
    ASSERT_TRUE(SafeReadObject(m_Settings, checked));
    RenderSettings streamed(kMemTest);
    ReadObjectBytes(streamed, WriteObjectBytes(m_Settings));
    for (const RenderSettings* read : {&checked, &streamed})
    {
        EXPECT_TRUE(read->m_Fog);
        EXPECT_EQ(kFogLinear, read->m_FogMode);
        EXPECT_EQ(kAmbientFlat, read->m_AmbientMode);
        EXPECT_EQ(0.75f, read->m_AmbientProbe.m_Coefficients[26]);
        EXPECT_EQ(0.5f, read->m_ReflectionIntensity);
    }
}

// Without a skybox material the skybox mode lights flatly with the sky colour, as the flat mode does.
TEST_F(RenderSettingsTest, SkyboxModeWithoutASkyboxGivesAFlatAmbientFromTheSky)
{
    m_Settings.m_AmbientMode = kAmbientSkybox;
    m_Settings.RebuildAmbientProbe();
    const SphericalHarmonicsL2 skybox = m_Settings.GetAmbientProbeForRendering();
    m_Settings.m_AmbientMode = kAmbientFlat;
    m_Settings.RebuildAmbientProbe();
    const SphericalHarmonicsL2& flat = m_Settings.GetAmbientProbeForRendering();
    for (int channel = 0; channel < 3; ++channel)
    {
        EXPECT_NEAR(GammaToLinearSpace(m_Settings.m_AmbientSkyColor[channel]), skybox.GetCoefficient(channel, 0),
                    1e-6f);
        for (int i = 1; i < 9; ++i)
            EXPECT_NEAR(0.0f, skybox.GetCoefficient(channel, i), 1e-7f);
    }
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        EXPECT_EQ(flat.m_Coefficients[i], skybox.m_Coefficients[i]);
}

TEST_F(RenderSettingsTest, AmbientModeTwoActsAsThreeColours)
{
    m_Settings.m_AmbientMode = kAmbientTrilight;
    m_Settings.RebuildAmbientProbe();
    const SphericalHarmonicsL2 trilight = m_Settings.GetAmbientProbeForRendering();
    m_Settings.m_AmbientMode = 2;
    m_Settings.RebuildAmbientProbe();
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        EXPECT_EQ(trilight.m_Coefficients[i], m_Settings.GetAmbientProbeForRendering().m_Coefficients[i]);
    EXPECT_NE(0.0f, trilight.GetCoefficient(0, 1)) << "sky and ground differ: a vertical gradient";
}

TEST_F(RenderSettingsTest, GammaSpaceKeepsStoredVectorsButBuildsTheProbeFromLinearColours)
{
    auto* skybox = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
    m_Settings.m_SkyboxMaterial = skybox->GetInstanceID();
    m_Settings.m_AmbientProbe.GetCoefficient(0, 0) = 0.5f;
    m_Settings.m_AmbientProbe.GetCoefficient(1, 0) = 0.25f;
    m_Settings.m_AmbientMode = kAmbientTrilight;
    SphericalHarmonicsL2 gammaProbe;
    {
        ScopedLightColorSpace gamma(0);
        m_Settings.ApplyToGlobalState();
        m_Settings.PushAmbientVectors();
        const ColorRGBAf sky = m_Settings.m_AmbientSkyColor;
        EXPECT_EQ(Vector4f(sky.r, sky.g, sky.b, sky.a), DeviceVector("vanto_AmbientSky"));
        EXPECT_EQ(Vector4f(sky.r * 0.5f, sky.g * 0.5f, sky.b * 0.5f, 0.5f), DeviceVector("glstate_lightmodel_ambient"));
        gammaProbe = m_Settings.GetAmbientProbeForRendering();
        const ColorRGBAf specular = m_Settings.GetIndirectSpecularColor();
        EXPECT_NEAR(LinearToGammaSpace(0.5f), specular.r, 1e-6f);
        EXPECT_NEAR(LinearToGammaSpace(0.25f), specular.g, 1e-6f);
        EXPECT_EQ(1.0f, specular.a);
        EXPECT_EQ(Vector4f(specular.r, specular.g, specular.b, specular.a), DeviceVector("vanto_IndirectSpecColor"));
    }
    {
        ScopedLightColorSpace linear(1);
        m_Settings.ApplyToGlobalState();
        m_Settings.PushAmbientVectors();
        EXPECT_NEAR(GammaToLinearSpace(m_Settings.m_AmbientSkyColor.g), DeviceVector("vanto_AmbientSky").y, 1e-6f);
        EXPECT_EQ(0.5f, m_Settings.GetIndirectSpecularColor().r);
        for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
            EXPECT_EQ(m_Settings.GetAmbientProbeForRendering().m_Coefficients[i], gammaProbe.m_Coefficients[i]);
    }
    const int32_t skyboxID = skybox->GetInstanceID();
    DestroyAndFreeObject(skybox);
    m_Settings.m_SkyboxMaterial = skyboxID;
    m_Settings.ApplyToGlobalState();
    EXPECT_EQ(ColorRGBAf(0, 0, 0, 1), m_Settings.GetIndirectSpecularColor()) << "a skybox that is gone";
}

// The active scene's settings reach global state on load and whenever the active scene changes.
TEST_F(RenderSettingsTest, TheActiveSceneSettingsAreApplied)
{
    Object* previous = GetManagerByIndex(ManagerContext::kRenderSettings);
    SetManagerByIndex(ManagerContext::kRenderSettings, &m_Settings);
    m_Settings.m_Fog = true;
    m_Settings.m_FogMode = kFogExp;
    m_Settings.AwakeFromLoad(0);
    EXPECT_TRUE(Keyword(kShaderKeywordFogExp));
    m_Settings.m_FogMode = kFogLinear;
    GetSceneCallbacks().activeSceneChanged.Invoke(1, 2);
    EXPECT_TRUE(Keyword(kShaderKeywordFogLinear));
    EXPECT_FALSE(Keyword(kShaderKeywordFogExp));

    RenderSettings other(kMemTest);
    other.Reset();
    other.m_FogMode = kFogExp2;
    other.m_Fog = true;
    other.AwakeFromLoad(0);
    EXPECT_FALSE(Keyword(kShaderKeywordFogExp2)) << "only the instance in the manager table applies";
    SetManagerByIndex(ManagerContext::kRenderSettings, previous);
}

TEST(RenderSettingsMathTest, Exp2FogAmount)
{
    const Vector4f amount = Exp2FogAmount(0.5f, 2.0f);
    EXPECT_NEAR(1.0f - std::exp(-1.0f), amount.x, 1e-6f);
    EXPECT_EQ(1.0f, amount.y);
}
} // namespace
