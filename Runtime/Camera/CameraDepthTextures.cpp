/*
 * Draws the depth and depth-normals textures that a camera needs before its main pass and
 * publishes them as shader properties. RenderCameraDepthTextures combines the camera's request
 * with the needs of the render path, shadows and soft particles, then calls one function per
 * texture. Both describe their texture in a DepthTarget and share RenderDepthTarget for
 * allocating, clearing, camera events and publishing. The textures come from the render texture
 * pool and stay in CameraDepthTextures until the next draw into the same slot or until Release.
 */
#include "Runtime/Camera/CameraDepthTextures.h"

#include "Runtime/Camera/BuiltinPassShaders.h"
#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/RenderLoops/DepthPass.h"
#include "Runtime/Camera/ShadowSupport.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CommandBuffer/CommandBufferEventLists.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
constexpr int kCameraEventBeforeDepthTexture = 0;
constexpr int kCameraEventAfterDepthTexture = 1;
constexpr int kCameraEventBeforeDepthNormalsTexture = 2;
constexpr int kCameraEventAfterDepthNormalsTexture = 3;

// All conditions must hold for the same light: directional, with a shadow slot assigned by
// culling, and with light data whose shadow type is not 0. A light that asks for shadows but has a
// negative slot does not count.
bool HasShadowedDirectionalLight(const CullResults& results)
{
    if (results.activeLights == nullptr)
        return false;
    for (const ActiveLight& light : results.activeLights->lights)
        if (light.type == kLightDirectional && light.shadowSlot >= 0 && light.lightData != nullptr &&
            light.lightData->m_Shadows.m_Type != 0)
            return true;
    return false;
}

// The screen-space shadow collector needs the camera's depth.
bool ScreenSpaceShadowsNeedDepth(const CullResults& results)
{
    const GraphicsSettings* graphics = GetGraphicsSettingsPtr();
    // A replacement shader in use rules out the screen-space collector, so it adds no need for
    // depth.
    if (graphics == nullptr || results.renderingParams.replacement.shaderID != 0)
        return false;
    return graphics->GetTierSettings(GetGraphicsCaps().activeTier).useCascadedShadowMaps &&
           graphics->GetBuiltinShaderSettings(kBuiltinScreenSpaceShadows).m_Mode != 0 &&
           HasShadowedDirectionalLight(results) && ShadowsEnabled(true);
}

void RunCameraEvent(Camera& camera, int event, ShaderPassContext& context)
{
    // Camera events take a node queue, but no renderers are queued at this point, so an empty one
    // is passed. The event is prepared and then executed with the same queue and context.
    RenderNodeQueue noNodes;
    CommandBufferEventLists& events = camera.GetCommandBuffers();
    events.PrepareEvent(event, context, noNodes);
    events.ExecuteEvent(event, context, noNodes);
}

// Takes the pointer by reference and nulls it even when there is no pool left to return it to, so
// calling it again on the same slot does nothing.
void ReleaseTexture(RenderTexture*& texture)
{
    if (texture != nullptr)
        if (RenderTexturePool* pool = GetRenderTexturePoolPtr())
            pool->ReleaseTemporary(texture);
    texture = nullptr;
}

// One of the camera's depth textures: where it goes, how it is made and cleared, the camera events round its
// draw and the names it is published under.
struct DepthTarget
{
    const char* name;
    int depthBits;
    int format;
    ColorRGBAf clear;
    int eventBefore;
    int eventAfter;
    // References, so the names must outlive the target; the functions below pass function-local
    // statics.
    const FastPropertyName& current;
    const FastPropertyName& last;
};

// Shared frame for both textures; only the draw callable differs. It is called before this
// function returns, so lambdas that capture the caller's locals by reference are fine.
template <typename Draw>
void RenderDepthTarget(Camera& camera, ShaderPassContext& context, const DepthTarget& target, RenderTexture*& slot,
                       Draw draw)
{
    // The old texture goes back first, so the pool may hand the same one out again. If no texture
    // can be had, the slot stays null and nothing is drawn or published.
    ReleaseTexture(slot);
    RenderTexture* texture = GetRenderTexturePool().GetTemporary(-1, -1, target.depthBits, target.format, 0, 1, 0, 1);
    if (texture == nullptr)
        return;
    slot = texture;
    texture->SetName(target.name);
    texture->SetFilterMode(0);
    texture->ApplySettings();
    GfxDevice& device = GetGfxDevice();
    // The texture must be active before the clear, which acts on the current target.
    RenderTexture::SetActive(texture, 0, -1, 0, 0);
    device.Clear(7, &target.clear, 1.0f, 0);
    // The camera state is set before the first event, so command buffers attached there already
    // run with this camera's matrices and target.
    CameraSetupRender(camera, context, GetCameraRenderMatrices(camera), 0);
    RunCameraEvent(camera, target.eventBefore, context);
    draw();
    // Puts the scale state back to normal after the draw, so the command buffers of the closing
    // event do not inherit it.
    device.SetOddNegativeScale(false);
    // Published under both names before the closing event, so command buffers attached there can
    // already sample the new texture.
    context.properties.SetTexture(target.current, texture);
    context.properties.SetTexture(target.last, texture);
    RunCameraEvent(camera, target.eventAfter, context);
}

void RenderDepthTexture(Camera& camera, CullResults& results, SharedRendererScene& scene, ShaderPassContext& context,
                        CameraDepthTextures& textures)
{
    static const FastPropertyName s_Depth("_CameraDepthTexture");
    static const FastPropertyName s_LastDepth("_LastCameraDepthTexture");
    const DepthTarget target{"Camera DepthTexture",
                             2,
                             kRTFormatDepth,
                             ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f),
                             kCameraEventBeforeDepthTexture,
                             kCameraEventAfterDepthTexture,
                             s_Depth,
                             s_LastDepth};
    RenderDepthTarget(camera, context, target, textures.depth,
                      [&] { RenderDepthPassForScene(scene, results.renderingParams.replacement, false, context); });
}

void RenderDepthNormalsTexture(Camera& camera, SharedRendererScene& scene, ShaderPassContext& context,
                               CameraDepthTextures& textures)
{
    Shader* shader = GetBuiltinPassShader(kBuiltinDepthNormals);
    if (shader == nullptr)
        return;
    const PlayerSettings* player = GetPlayerSettingsPtr();
    static const FastPropertyName s_DepthNormals("_CameraDepthNormalsTexture");
    static const FastPropertyName s_LastDepthNormals("_LastCameraDepthNormalsTexture");
    // The depth setting is 1 when the player settings ask for a 16-bit depth buffer and 2
    // otherwise, also when there are no player settings.
    const DepthTarget target{"Camera DepthNormalsTexture",
                             player != nullptr && player->uiUse16BitDepthBuffer ? 1 : 2,
                             kRTFormatARGB32,
                             ColorRGBAf(0.5f, 0.5f, 1.0f, 1.0f),
                             kCameraEventBeforeDepthNormalsTexture,
                             kCameraEventAfterDepthNormalsTexture,
                             s_DepthNormals,
                             s_LastDepthNormals};
    RenderDepthTarget(camera, context, target, textures.depthNormals,
                      [&] { RenderReplacementPassForScene(scene, *shader, "RenderType", context); });
}
} // namespace

void CameraDepthTextures::Release()
{
    ReleaseTexture(depth);
    ReleaseTexture(depthNormals);
}

// Works on a bit mask: start with what the camera asks for, add what the path and shadows need,
// remove what the deferred paths do not draw here, then draw what is left.
void RenderCameraDepthTextures(Camera& camera, CullResults& results, SharedRendererScene& scene,
                               ShaderPassContext& context, CameraDepthTextures& textures)
{
    // Keywords persist in the context, so this one is switched off first and enabled again only
    // where soft particles have depth to read.
    context.keywords.Disable(kShaderKeywordSoftParticlesOn);
    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool soft = !camera.GetOrthographic() && quality != nullptr && quality->GetCurrent().softParticles;
    const int path = results.cullingParameters.renderPath;
    const bool deferred = path == 2 || path == 3;
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The deferred paths get the keyword here, because their depth bit may be removed below and
    // the later test would then miss them.
    if (soft && deferred)
        context.keywords.Enable(kShaderKeywordSoftParticlesOn);
    int32_t wanted = camera.GetDepthTextureMode();
    if (deferred && !caps.supportsDepthTextures)
        wanted |= Camera::kDepthTextureDepth;
    if (!deferred && ScreenSpaceShadowsNeedDepth(results))
        wanted |= Camera::kDepthTextureDepth;
    // Where depth textures are supported, a deferred camera that asks for both ends with a mask of
    // 0 and returns below without drawing. Where they are not supported, the depth bit added above
    // survives and only depth-normals is dropped.
    if (deferred)
    {
        if (caps.supportsDepthTextures)
            wanted &= ~Camera::kDepthTextureDepth;
        wanted &= ~Camera::kDepthTextureDepthNormals;
    }
    // Motion vectors are drawn by their own pass.
    wanted &= Camera::kDepthTextureDepth | Camera::kDepthTextureDepthNormals;
    if (wanted == 0 || !caps.supportsRenderTextureFormat[kRTFormatDepth] || !camera.IsValidToRender())
        return;
    // Soft particles do not request the depth texture themselves. On the other paths the keyword
    // goes on only if the texture is wanted for another reason.
    if (soft && (wanted & Camera::kDepthTextureDepth) != 0)
        context.keywords.Enable(kShaderKeywordSoftParticlesOn);
    if ((wanted & Camera::kDepthTextureDepth) != 0)
        RenderDepthTexture(camera, results, scene, context, textures);
    if ((wanted & Camera::kDepthTextureDepthNormals) != 0)
        RenderDepthNormalsTexture(camera, scene, context, textures);
    // The draws above leave their own texture active, so the camera's target is made current again
    // for what follows.
    if (textures.depth != nullptr || textures.depthNormals != nullptr)
        RenderTexture::SetActive(camera.GetCurrentTargetTexture(), 0, -1, 0, 0);
}
