/*
 * Checks the shadow support rules against a device caps record, build settings and a quality level
 * that the tests override. The caps record and the manager table are global, so a test that
 * changes them saves the old state first and puts it back at the end. Expectations that can fail
 * use EXPECT rather than ASSERT, which lets a failing test still reach its restore step. The
 * keyword and fade tests need no such setup, as they work on a local context or on plain numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ShadowSupport.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
// The build and quality level a test answers from, put back afterwards.
class ShadowSettingsScope
{
public:
    // Starts from a state in which shadows are enabled: the quality level is reset and its shadows
    // set to 1, while the build settings keep what their constructor gives. Tests then switch off
    // one condition at a time.
    ShadowSettingsScope()
    {
        m_Quality.Reset();
        m_Quality.GetCurrent().shadows = 1;
        // The previous managers are read before the scope's own are installed, or there would be
        // nothing to go back to.
        m_PreviousBuild = GetManagerByIndex(ManagerContext::kBuildSettings);
        m_PreviousQuality = GetManagerByIndex(ManagerContext::kQualitySettings);
        SetManagerByIndex(ManagerContext::kBuildSettings, &m_Build);
        SetManagerByIndex(ManagerContext::kQualitySettings, &m_Quality);
    }
    // Runs before the two members are destroyed, so the manager table never points at dead
    // settings.
    ~ShadowSettingsScope()
    {
        SetManagerByIndex(ManagerContext::kBuildSettings, m_PreviousBuild);
        SetManagerByIndex(ManagerContext::kQualitySettings, m_PreviousQuality);
    }
    // A copy would restore the managers a second time when it went away.
    ShadowSettingsScope(const ShadowSettingsScope&) = delete;
    ShadowSettingsScope& operator=(const ShadowSettingsScope&) = delete;

    BuildSettings m_Build{kMemTest};
    QualitySettings m_Quality{kMemTest};

private:
    Object* m_PreviousBuild = nullptr;
    Object* m_PreviousQuality = nullptr;
};

// Mesa's answers, pinned per context level: depth textures at both, but no shadow samplers (the extension is not
// advertised, nor native shadow maps), so neither level shows real-time shadows nor a screen-space mask unless the
// record says otherwise.
TEST(ShadowSupportTest, MesaLevelsAnswerAsTheTableSays)
{
    struct Row
    {
        int level;
        bool shadowsSupported;
        bool screenSpaceUsable;
    };
    for (const Row row : {Row{2, false, false}, Row{3, false, false}})
    {
        GLESTestDevice device(row.level);
        VANTO_REQUIRE_GLES_DEVICE(device);
        ShadowSettingsScope settings;
        // A reference to the global record, so the writes below change what ShadowsSupported()
        // reads.
        GraphicsCaps& caps = GetGraphicsCaps();
        EXPECT_EQ(row.shadowsSupported, ShadowsSupported()) << row.level;
        // ScreenSpaceShadowsUsable does not look at shadow support itself, so the test joins the
        // two answers.
        EXPECT_EQ(row.screenSpaceUsable, ShadowsSupported() && ScreenSpaceShadowsUsable(true, true, 4, 50.0f))
            << row.level;
        EXPECT_FALSE(ShadowsEnabled(false)) << row.level;
        // The record overridden: native shadow maps make shadows show; the mask follows its own flag.
        const GraphicsCaps saved = caps;
        // One flag is enough here because the level already reports depth textures.
        caps.hasNativeShadowMap = true;
        EXPECT_TRUE(ShadowsSupported()) << row.level;
        EXPECT_TRUE(ShadowsEnabled(true)) << row.level;
        EXPECT_TRUE(ScreenSpaceShadowsUsable(true, true, 4, 50.0f)) << row.level;
        caps.disablesScreenSpaceShadows = true;
        EXPECT_FALSE(ScreenSpaceShadowsUsable(true, true, 4, 50.0f)) << row.level;
        // Native shadow maps are still on at this point, which shows that neither flag suffices
        // alone.
        caps.supportsDepthTextures = false;
        EXPECT_FALSE(ShadowsSupported()) << row.level;
        caps = saved;
    }
}

TEST(ShadowSupportTest, EnabledNeedsTheBuildTheQualityLevelAndADistanceWhenAsked)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCaps saved = caps;
    // Device support is forced on so that the answers below depend on the build and quality
    // settings alone.
    caps.supportsDepthTextures = caps.hasNativeShadowMap = true;
    ShadowSettingsScope settings;
    EXPECT_TRUE(ShadowsEnabled(true));
    settings.m_Quality.GetCurrent().shadowDistance = 0.0f;
    EXPECT_TRUE(ShadowsEnabled(false)) << "a zero distance is enough when none is required";
    EXPECT_FALSE(ShadowsEnabled(true));
    // The distance goes back above 0, so the next failure can only come from the shadows value of
    // 0.
    settings.m_Quality.GetCurrent().shadowDistance = 10.0f;
    settings.m_Quality.GetCurrent().shadows = 0;
    EXPECT_FALSE(ShadowsEnabled(false));
    // Shadows are on again, which leaves the build flag as the one reason to refuse.
    settings.m_Quality.GetCurrent().shadows = 2;
    settings.m_Build.hasShadows = false;
    EXPECT_FALSE(ShadowsEnabled(false));
    caps = saved;
}

TEST(ShadowSupportTest, ScreenSpaceMasksNeedBothWishesCascadesAndADistance)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool saved = caps.disablesScreenSpaceShadows;
    caps.disablesScreenSpaceShadows = false;
    struct Row
    {
        bool a, b;
        int cascades;
        float distance;
        bool usable;
    };
    // The first row meets every condition; each later row breaks exactly one, such as a single
    // cascade or a distance of 0.
    for (const Row& row :
         {Row{true, true, 2, 10.0f, true}, Row{false, true, 2, 10.0f, false}, Row{true, false, 4, 10.0f, false},
          Row{true, true, 1, 10.0f, false}, Row{true, true, 4, 0.0f, false}})
        EXPECT_EQ(row.usable, ScreenSpaceShadowsUsable(row.a, row.b, row.cascades, row.distance))
            << row.a << row.b << " " << row.cascades << " " << row.distance;
    caps.disablesScreenSpaceShadows = saved;
}

// Exactly one of the depth, screen and cube keywords; soft only for soft shadows where allowed; split spheres only
// for a shadowed directional light of that projection. Clearing takes all six, single cascade included.
TEST(ShadowSupportTest, KeywordsFollowTheLightAndTheRule)
{
    struct Row
    {
        int lightType, shadowType, splitSpheres;
        bool screen, soft;
        int kind;
        bool softOn, splitOn;
    };
    // The less obvious rows: the third wants soft shadows that are not allowed, the fourth has no
    // shadows and so loses split spheres, and the last is a point light for which screen space
    // beats the cube keyword.
    const Row rows[] = {
        {kLightDirectional, 1, 0, false, true, kShaderKeywordShadowsDepth, false, false},
        {kLightDirectional, 2, 1, false, true, kShaderKeywordShadowsDepth, true, true},
        {kLightDirectional, 2, 1, true, false, kShaderKeywordShadowsScreen, false, true},
        {kLightDirectional, 0, 1, false, true, kShaderKeywordShadowsDepth, false, false},
        {kLightPoint, 2, 1, false, true, kShaderKeywordShadowsCube, true, false},
        {kLightSpot, 1, 1, false, true, kShaderKeywordShadowsDepth, false, false},
        {kLightPoint, 1, 0, true, true, kShaderKeywordShadowsScreen, false, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.lightType << " " << row.shadowType << " " << row.splitSpheres << " "
                                        << row.screen << row.soft);
        ShaderPassContext context;
        // Whatever an earlier light left is replaced.
        for (int bit = kShaderKeywordShadowsDepth; bit <= kShaderKeywordShadowsSplitSpheres; ++bit)
            context.keywords.Enable(bit);
        SetShadowKeywords(context, row.lightType, row.shadowType, row.splitSpheres, row.screen, row.soft);
        for (int bit = kShaderKeywordShadowsDepth; bit <= kShaderKeywordShadowsCube; ++bit)
            EXPECT_EQ(bit == row.kind, context.keywords.IsEnabled(bit)) << bit;
        EXPECT_EQ(row.softOn, context.keywords.IsEnabled(kShaderKeywordShadowsSoft));
        EXPECT_EQ(row.splitOn, context.keywords.IsEnabled(kShaderKeywordShadowsSplitSpheres));
        // Set by hand, since SetShadowKeywords leaves this bit as it finds it. The fog bit lies
        // outside the cleared range and must survive.
        context.keywords.Enable(kShaderKeywordShadowsSingleCascade);
        context.keywords.Enable(kShaderKeywordFogLinear);
        ClearShadowKeywords(context);
        for (int bit = kShaderKeywordShadowsDepth; bit <= kShaderKeywordShadowsSingleCascade; ++bit)
            EXPECT_FALSE(context.keywords.IsEnabled(bit)) << bit;
        EXPECT_TRUE(context.keywords.IsEnabled(kShaderKeywordFogLinear)) << "other keywords stay";
    }
}

TEST(ShadowSupportTest, FadeRunsFromZeroToOneOverTheLastFifthOfTheDistance)
{
    // The fade starts at 50 − 0.2 × 50 = 40, so the scale is 1 ÷ 10 = 0.1 and the bias −40 × 0.1 =
    // −4. The other two are 1 − 0.7 = 0.3 and 200 ÷ 50 = 4.
    const Vector4f fade = CalculateShadowFadeParameters(200.0f, 0.7f, 50.0f, 50.0f);
    EXPECT_FLOAT_EQ(0.3f, fade.x);
    EXPECT_FLOAT_EQ(4.0f, fade.y);
    EXPECT_FLOAT_EQ(0.1f, fade.z);
    EXPECT_FLOAT_EQ(-4.0f, fade.w);
    EXPECT_NEAR(0.0f, 40.0f * fade.z + fade.w, 1e-5f);
    EXPECT_NEAR(1.0f, 50.0f * fade.z + fade.w, 1e-5f);
    // With a culling distance of 0 the scale is 0 and the bias 1, so the fade is 1 at every finite
    // distance.
    const Vector4f none = CalculateShadowFadeParameters(200.0f, 1.0f, 50.0f, 0.0f);
    EXPECT_EQ(0.0f, none.x);
    EXPECT_TRUE(std::isinf(none.y));
    EXPECT_EQ(0.0f, none.z);
    EXPECT_EQ(1.0f, none.w);
}
} // namespace
