/*
 * Draws one full-screen quad that turns a light's shadow map into a mask, then switches the shader
 * keywords from sampling the map to sampling the mask. The depth keyword and the map must be set
 * before the collector pass, the receivers' keywords after it, and the light's command buffers run
 * once on each side of the draw. The early exits that return null release the map under the same
 * stereo condition as the full path. Nothing here puts the earlier render target back, so that is
 * left to the caller.
 */
#include "Runtime/Camera/ScreenSpaceShadowMask.h"

#include "Runtime/Camera/BuiltinPassShaders.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ShadowSupport.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Log/LogMessageStore.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CommandBuffer/CommandBufferEventLists.h"
#include "Runtime/Graphics/DeviceMatrices.h"
#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace
{
constexpr int kImmediateQuads = 2;
constexpr int kLightEventBeforeScreenSpaceMask = 2;
constexpr int kLightEventAfterScreenSpaceMask = 3;

// Prepares and then executes the light's command buffers for one event, with an empty node queue
// because no renderers are passed along. The flag returns to its earlier value and not simply to
// false, so a call made while a command buffer is already executing leaves it set.
void RunLightEvent(SharedLightData& light, int event, ShaderPassContext& context)
{
    RenderNodeQueue noNodes;
    const bool wasExecuting = context.executingCommandBuffer;
    context.executingCommandBuffer = true;
    light.m_CommandBuffers.PrepareEvent(event, context, noNodes);
    light.m_CommandBuffers.ExecuteEvent(event, context, noNodes);
    context.executingCommandBuffer = wasExecuting;
}

void SetKeyword(ShaderPassContext& context, int keyword, bool on)
{
    if (on)
        context.keywords.Enable(keyword);
    else
        context.keywords.Disable(keyword);
}

// The collector's sub-shader: a soft filter, or a hard one reconstructing through the inverse projection where a
// custom perspective projection leaves the usual ray unusable.
int ChooseCollectorSubShader(const Shader& shader, const Camera& camera, int shadowType)
{
    const BuildSettings* build = GetBuildSettingsPtr();
    const QualitySettings* quality = GetQualitySettingsPtr();
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The light, the build, the current quality level and the device must all allow soft shadows.
    // Absent build or quality settings count as a refusal and give the hard filter.
    const bool soft = build != nullptr && build->hasShadows && build->hasSoftShadows && shadowType == 2 &&
                      quality != nullptr && quality->GetCurrent().shadows == 2 &&
                      quality->GetCurrent().shadowDistance > 0.0f && !caps.disablesScreenSpaceShadows &&
                      caps.shaderCaps >= 30;
    // A last row of 0, 0, 0, 1 keeps w at 1, as an orthographic projection does. A perspective row
    // such as 0, 0, -1, 0 differs from it and forces the inverse, but only on a custom projection.
    const Vector4f lastRow = camera.GetProjectionMatrix().GetRow(3);
    const bool forceInverse = camera.HasCustomProjection() &&
                              (lastRow.x != 0.0f || lastRow.y != 0.0f || lastRow.z != 0.0f || lastRow.w != 1.0f);
    const int32_t tag = GetShaderTagID("ShadowmapFilter");
    int found = -1;
    if (soft)
    {
        if (forceInverse)
            found = shader.FindSubShaderWithTag(tag, GetShaderTagID("PCF_5x5_FORCE_INV_PROJECTION_IN_PS"));
        if (found < 0)
            found = shader.FindSubShaderWithTag(tag, GetShaderTagID("PCF_5x5"));
    }
    else if (forceInverse)
        found = shader.FindSubShaderWithTag(tag, GetShaderTagID("HardShadow_FORCE_INV_PROJECTION_IN_PS"));
    // A missing tag is not an error: forced-inverse soft falls back to plain PCF_5x5, and whatever
    // is still not found ends at sub-shader 0, which also serves the ordinary hard case.
    return found >= 0 ? found : 0;
}
} // namespace

RenderTexture* RenderScreenSpaceShadowMask(const Camera& camera, SharedLightData& light, RenderTexture* shadowMap,
                                           int shadowType, bool splitSpheres, ShaderPassContext& context)
{
    const bool stereo = camera.IsStereoEnabled();
    Material* material = GetBuiltinPassMaterial(kBuiltinScreenSpaceShadows);
    if (material == nullptr || material->GetShader() == nullptr)
    {
        ReportLogMessageOnce("Screenspace cascaded shadow map support is disabled in graphics settings", kLogModeError,
                             0);
        if (!stereo && shadowMap != nullptr)
            GetRenderTexturePool().ReleaseTemporary(shadowMap);
        return nullptr;
    }

    for (int bit = kShaderKeywordShadowsDepth; bit <= kShaderKeywordShadowsSplitSpheres; ++bit)
        context.keywords.Disable(bit);
    const bool spheres = shadowType != 0 && splitSpheres;
    SetKeyword(context, kShaderKeywordShadowsSplitSpheres, spheres);
    context.keywords.Enable(kShaderKeywordShadowsDepth);

    GfxDevice& device = GetGfxDevice();
    RenderTexture* mask = GetRenderTexturePool().GetTemporary(-1, -1, 0, kRTFormatARGB32, 0, 1, 0, 1);
    if (mask == nullptr)
    {
        if (!stereo && shadowMap != nullptr)
            GetRenderTexturePool().ReleaseTemporary(shadowMap);
        ClearShadowKeywords(context);
        return nullptr;
    }
    mask->SetName("Screenspace ShadowMap");
    RenderTexture::SetActive(mask);
    // Red 1 means lit, so if no pass can be set below and the quad is skipped, the mask reads as
    // unshadowed.
    const ColorRGBAf clear(1.0f, 0.0f, 1.0f, 0.0f);
    device.Clear(1, &clear, 1.0f, 0);
    SetupOrthoProjection(device, -1.0f, 100.0f);

    static const FastPropertyName s_ShadowMapTexture("_ShadowMapTexture");
    static const FastPropertyName s_ShadowMapTexelSize("_ShadowMapTexture_TexelSize");
    material->SetTexture(s_ShadowMapTexture, shadowMap);
    // The size test keeps the reciprocals from dividing by zero. A 2048 by 1024 map gives 1/2048,
    // 1/1024, 2048, 1024.
    if (shadowMap != nullptr && shadowMap->GetWidth() > 0 && shadowMap->GetHeight() > 0)
        material->SetColor(s_ShadowMapTexelSize,
                           ColorRGBAf(1.0f / float(shadowMap->GetWidth()), 1.0f / float(shadowMap->GetHeight()),
                                      float(shadowMap->GetWidth()), float(shadowMap->GetHeight())));
    RunLightEvent(light, kLightEventBeforeScreenSpaceMask, context);

    const int subShader = ChooseCollectorSubShader(*material->GetShader(), camera, shadowType);
    // The pass is set after the light's event, so state changed by its command buffers cannot
    // replace what the quad needs.
    if (material->SetPass(0, context, subShader) != nullptr)
    {
        // Each corner carries its ray to the far plane in the camera's space (+z forward): the collector scales it
        // by the linear depth it reads and takes the point to the world with the camera-to-world matrix.
        const float far = camera.GetProjectionFar();
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        device.ImmediateBegin(kImmediateQuads, nullptr);
        for (const auto& corner : corners)
        {
            const Vector3f ray = camera.ViewportToCameraPoint(Vector3f(corner[0], corner[1], far));
            device.ImmediateTexCoordAll(corner[0], corner[1], 0.0f);
            device.ImmediateNormal(ray.x, ray.y, ray.z);
            device.ImmediateVertex(corner[0], corner[1], 0.1f);
        }
        device.ImmediateEnd();
    }
    // The built-in material outlives this call, so the map is taken off it before the pool gets
    // the map back and can hand it to another user.
    material->SetTexture(s_ShadowMapTexture, nullptr);
    if (!stereo && shadowMap != nullptr)
        GetRenderTexturePool().ReleaseTemporary(shadowMap);

    SetKeyword(context, kShaderKeywordShadowsSoft, shadowType == 2);
    SetKeyword(context, kShaderKeywordShadowsSplitSpheres, spheres);
    // The depth keyword was for the collector; receivers read the mask instead. The screen keyword
    // is enabled after this loop so that the loop cannot clear it.
    for (int bit = kShaderKeywordShadowsDepth; bit <= kShaderKeywordShadowsCube; ++bit)
        context.keywords.Disable(bit);
    context.keywords.Enable(kShaderKeywordShadowsScreen);
    RunLightEvent(light, kLightEventAfterScreenSpaceMask, context);
    return mask;
}
