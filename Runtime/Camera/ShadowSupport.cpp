/*
 * Decides whether shadows are drawn and turns a light's shadow settings into shader keywords and
 * fade constants. The enable checks narrow in steps: device caps first, then build settings and
 * quality level, then a shadow distance if the caller asks for one. The keyword functions rewrite
 * bits in the pass context, so what an earlier light left there does not leak into the next. The
 * fade functions only compute values and leave all global state alone.
 */
#include "Runtime/Camera/ShadowSupport.h"

#include <limits>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Shaders/ShaderPassContext.h"

bool ShadowsSupported(const GraphicsCaps& caps)
{
    return caps.supportsDepthTextures && caps.hasNativeShadowMap;
}

bool ShadowsSupported()
{
    return ShadowsSupported(GetGraphicsCaps());
}

bool ShadowsEnabled(bool requireDistance)
{
    const BuildSettings* build = GetBuildSettingsPtr();
    const QualitySettings* quality = GetQualitySettingsPtr();
    // The order matters: both pointers are tested before they are read, so a missing build or
    // quality manager means no shadows.
    if (build == nullptr || !build->hasShadows || !ShadowsSupported() || quality == nullptr ||
        quality->GetCurrent().shadows == 0)
        return false;
    return quality->GetShadowDistance() > 0.0f || !requireDistance;
}

bool ScreenSpaceShadowsUsable(bool a, bool b, int cascadeCount, float shadowDistance)
{
    return a && b && !GetGraphicsCaps().disablesScreenSpaceShadows && cascadeCount > 1 && shadowDistance > 0.0f;
}

void SetShadowKeywords(ShaderPassContext& context, int lightType, int shadowType, int splitSpheres, bool screenSpace,
                       bool softAllowed)
{
    ShaderKeywordSet& keywords = context.keywords;
    if (shadowType == 2 && softAllowed)
        keywords.Enable(kShaderKeywordShadowsSoft);
    else
        keywords.Disable(kShaderKeywordShadowsSoft);
    if (splitSpheres == 1 && shadowType != 0 && lightType == kLightDirectional)
        keywords.Enable(kShaderKeywordShadowsSplitSpheres);
    else
        keywords.Disable(kShaderKeywordShadowsSplitSpheres);
    // Screen space wins over the light type, so a point light with a screen-space mask gets the
    // screen keyword, not the cube one.
    const int kind = screenSpace ? kShaderKeywordShadowsScreen
                                 : (lightType == kLightPoint ? kShaderKeywordShadowsCube : kShaderKeywordShadowsDepth);
    // Relies on the depth, screen and cube bits being neighbours in the enum.
    for (int bit = kShaderKeywordShadowsDepth; bit <= kShaderKeywordShadowsCube; ++bit)
    {
        if (bit == kind)
            keywords.Enable(bit);
        else
            keywords.Disable(bit);
    }
}

void ClearShadowKeywords(ShaderPassContext& context)
{
    // Also clears the single-cascade bit, which SetShadowKeywords never touches.
    for (int bit = kShaderKeywordShadowsDepth; bit <= kShaderKeywordShadowsSingleCascade; ++bit)
        context.keywords.Disable(bit);
}

Vector4f CalculateShadowFadeParameters(float cameraFar, float strength, float shadowDistance, float cullingDistance)
{
    // Written as a negation so that NaN takes this branch too.
    if (!(cullingDistance > 0.0f))
        return Vector4f(1.0f - strength, std::numeric_limits<float>::infinity(), 0.0f, 1.0f);
    const float start = cullingDistance - 0.2f * shadowDistance;
    const float scale = 1.0f / (cullingDistance - start);
    return Vector4f(1.0f - strength, cameraFar / shadowDistance, scale, -start * scale);
}

bool GetShadowFadeCenterAndDistances(const Camera& camera, Vector3f& center, float& distance, float& radius)
{
    distance = GetCameraShadowDistance(camera);
    // The outputs are filled before the sphere call, which then adjusts them.
    radius = distance;
    center = camera.GetPosition();
    return CalculateShadowCullingSphere(camera, distance, center, radius);
}
