/*
 * Checks how large a shadow map becomes, how the shadow range is split, and when the
 * single-cascade keyword is on. The size and split tests are tables over pure functions and need
 * no device. The keyword test publishes through the graphics device, so it creates a GLES test
 * device first and then reuses one context across its calls.
 */
#include <gtest/gtest.h>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ShadowMapJobHeader.h"
#include "Runtime/Camera/ShadowMapSetup.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
TEST(ShadowMapSizeTest, EachLightKindSizesItsMapFromTheViewWithinItsLimit)
{
    struct Case
    {
        const char* name;
        int32_t type;
        float width, height, extent;
        int32_t shift, custom;
        bool bigMemory;
        int32_t expected;
    };
    // The expected sizes follow rounding up, shifting and clamping in that order. The spot light
    // at shift 2 goes from 1024 × 2 = 2048 to 512; the big point light goes from 4000 to 4096 and
    // is cut to 1024. The rows with custom 300 use shift 3 and still expect 512, since a custom
    // size is not shifted.
    const Case cases[] = {
        {"spot over the whole view", kLightSpot, 1024, 768, 1.0f, 0, 0, true, 2048},
        {"spot, shift 2", kLightSpot, 1024, 768, 1.0f, 2, 0, true, 512},
        {"spot, small memory", kLightSpot, 1024, 768, 1.0f, 0, 0, false, 1024},
        {"directional 1024 x 3.8 = 3891.2", kLightDirectional, 1024, 768, 1.0f, 0, 0, true, 4096},
        {"directional, small memory", kLightDirectional, 1024, 768, 1.0f, 0, 0, false, 2048},
        {"directional, shift 1", kLightDirectional, 1024, 768, 1.0f, 1, 0, true, 2048},
        {"directional computed 16", kLightDirectional, 4, 4, 1.0f, 0, 0, true, 32},
        {"point computed 8", kLightPoint, 8, 8, 1.0f, 0, 0, true, 16},
        {"point, big", kLightPoint, 4000, 3000, 1.0f, 0, 0, true, 1024},
        {"custom 300, spot", kLightSpot, 1024, 768, 0.1f, 3, 300, true, 512},
        {"custom 300, directional", kLightDirectional, 1024, 768, 1.0f, 3, 300, true, 512},
        {"custom 300, point", kLightPoint, 1024, 768, 1.0f, 3, 300, true, 512},
        {"custom 5000 stays within the spot limit", kLightSpot, 1024, 768, 1.0f, 0, 5000, true, 2048},
        {"area", kLightArea, 1024, 768, 1.0f, 0, 300, true, 128},
    };
    for (const Case& test : cases)
    {
        ShadowMapSizeInput input;
        input.lightType = test.type;
        input.viewWidth = test.width;
        input.viewHeight = test.height;
        input.extentX = input.extentY = test.extent;
        input.resolutionShift = test.shift;
        input.customResolution = test.custom;
        input.bigMemory = test.bigMemory;
        // Both device limits lie above each type's own limit, so the table tests the type limits
        // alone.
        input.maxRenderTextureSize = 8192;
        input.maxCubeMapSize = 8192;
        EXPECT_EQ(test.expected, CalculateShadowMapSize(input)) << test.name;
    }
    // Here the device limit is the one that binds, the opposite of the table above.
    ShadowMapSizeInput small;
    small.viewWidth = 1024;
    small.viewHeight = 768;
    small.maxRenderTextureSize = 1024;
    EXPECT_EQ(1024, CalculateShadowMapSize(small)) << "the device's largest render texture";
}

TEST(ShadowSplitTest, CascadesFollowTheTierTheLightAndTheCamera)
{
    // Shared by all the checks below, each of which sets the cascade count it needs before
    // calling.
    QualitySetting quality;
    quality.shadowCascades = 4;
    quality.shadowCascade4Split = Vector3f(0.1f, 0.25f, 0.5f);
    const float d = 40.0f;
    struct Case
    {
        const char* name;
        int32_t type;
        bool orthographic;
        bool tier;
        int32_t cascades;
        int32_t count;
    };
    const Case cases[] = {
        {"four without the tier flag", kLightDirectional, false, false, 4, 1},
        {"four with it", kLightDirectional, false, true, 4, 4},
        {"two", kLightDirectional, false, true, 2, 2},
        {"orthographic camera", kLightDirectional, true, true, 4, 1},
        {"spot light", kLightSpot, false, true, 4, 1},
        {"three is no layout", kLightDirectional, false, true, 3, 1},
    };
    for (const Case& test : cases)
    {
        quality.shadowCascades = test.cascades;
        const ShadowSplits splits = ComputeShadowSplits(test.type, test.orthographic, test.tier, quality, 0.5f, d);
        EXPECT_EQ(test.count, splits.cascadeCount) << test.name;
        // The ends of the used range are assigned and not computed, so exact comparison is right
        // here, while the interpolated splits further down need a tolerance.
        EXPECT_EQ(0.5f, splits.distances[0]) << test.name;
        EXPECT_EQ(d, splits.distances[test.count]) << test.name;
        EXPECT_EQ(1.0f, splits.percentages[test.count]) << test.name;
    }
    quality.shadowCascades = 1;
    const ShadowSplits one = ComputeShadowSplits(kLightDirectional, false, true, quality, 0.5f, d);
    // With one cascade, slot 1 is the far end and the other three grow by powers of 1.01: 40.4,
    // 40.804 and about 41.212.
    const float distances[5] = {0.5f, d, 1.01f * d, 1.0201f * d, 1.030301f * d};
    const float percentages[5] = {0, 1, 1.01f, 1.0201f, 1.030301f};
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_NEAR(distances[k], one.distances[k], 1e-4f) << k;
        EXPECT_NEAR(percentages[k], one.percentages[k], 1e-6f) << k;
    }
    quality.shadowCascades = 4;
    const ShadowSplits four = ComputeShadowSplits(kLightDirectional, false, true, quality, 0.5f, d);
    // The range is 39.5 long, so a fraction of 0.25 puts this split at 10.375.
    EXPECT_NEAR(0.5f + 39.5f * 0.25f, four.distances[2], 1e-4f);
    EXPECT_NEAR(0.25f, four.percentages[2], 1e-6f);
    quality.shadowCascades = 2;
    quality.shadowCascade2Split = 0.3f;
    const ShadowSplits two = ComputeShadowSplits(kLightDirectional, false, true, quality, 0.5f, d);
    EXPECT_NEAR(0.5f + 39.5f * 0.3f, two.distances[1], 1e-4f);
    // With two cascades the far end is in slot 2, which makes slot 3 the first spare one, at 40.4.
    EXPECT_NEAR(1.01f * d, two.distances[3], 1e-3f);
}

TEST(ShadowMapSetupTest, TheSingleCascadeKeywordFollowsTheCount)
{
    GLESTestDevice device(3);
    VANTO_REQUIRE_GLES_DEVICE(device);
    // Identity matrices have x axes of length 1, so the cascade scales all come out as 1.
    Matrix4x4f matrices[4] = {Matrix4x4f::identity, Matrix4x4f::identity, Matrix4x4f::identity, Matrix4x4f::identity};
    const float distances[5] = {0.3f, 5, 10, 20, 40};
    const Vector4f spheres[4];
    ShaderPassContext context;
    // The calls share a context on purpose: 1 turns the keyword on, 2 must turn it off again, and
    // 0 must count as a single cascade.
    SetCascadedShadowShaderParams(matrices, 1, distances, spheres, context);
    EXPECT_TRUE(context.keywords.IsEnabled(kShaderKeywordShadowsSingleCascade));
    SetCascadedShadowShaderParams(matrices, 2, distances, spheres, context);
    EXPECT_FALSE(context.keywords.IsEnabled(kShaderKeywordShadowsSingleCascade));
    SetCascadedShadowShaderParams(matrices, 0, distances, spheres, context);
    EXPECT_TRUE(context.keywords.IsEnabled(kShaderKeywordShadowsSingleCascade));
}
} // namespace
