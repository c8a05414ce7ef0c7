/*
 * Gathers, per light, the box of the objects that receive its shadow, obtains a shadow map for
 * that light, and hands the matrix, texture and keywords to the draws. The steps run in order:
 * CollectForwardShadowReceivers for the objects, PrepareForwardShadows, ActivateForwardShadows,
 * SelectForwardShadow per draw, then the two release functions. ForwardShadows carries the state
 * between them, with one entry for the main light and a list for the others. An entry goes from a
 * growing box to a cached map or a prepared job, then to the texture its receivers sample, which
 * may be a screen-space mask.
 */
#include "Runtime/Camera/RenderLoops/ForwardShadows.h"

#include <algorithm>
#include <iterator>

#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/ScreenSpaceShadowMask.h"
#include "Runtime/Camera/ShadowMapCache.h"
#include "Runtime/Camera/ShadowMapJobHeader.h"
#include "Runtime/Camera/ShadowMapRendering.h"
#include "Runtime/Camera/ShadowMapSetup.h"
#include "Runtime/Camera/ShadowSupport.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
constexpr int kForwardShadowWorldToShadow0 = 6;
constexpr int kForwardShadowLightPositionRange = 42;
constexpr int kForwardShadowLightmapFade = 44;
// Base of four consecutive slots, 45 to 48, filled by SetForwardShadowConstants. The next constant
// takes 49, so a fifth offset would overwrite the light's shadow data.
constexpr int kForwardShadowOffsets0 = 45;
constexpr int kForwardShadowLightShadowData = 49;
constexpr int kForwardShadowFadeCenterAndType = 59;

const FastPropertyName& ShadowMapTextureName()
{
    static const FastPropertyName s_Name("_ShadowMapTexture");
    return s_Name;
}

// Matches by address, not by light contents. The result points into the array, so it must not be
// held across a push_back, which may move the entries.
ForwardShadowLight* FindEntry(dynamic_array<ForwardShadowLight>& lights, const ActiveLight& light)
{
    for (ForwardShadowLight& entry : lights)
        if (entry.light == &light)
            return &entry;
    return nullptr;
}

// Takes the light's map from the cache, or prepares its job over the receivers' box.
void PrepareEntry(ForwardShadowLight& entry, const ShadowMapCache* cache, CullResults* results)
{
    entry.cached = cache != nullptr ? cache->Find(entry.light->lightData->m_Owner) : nullptr;
    if (entry.cached != nullptr)
    {
        // The cached texture can already be a mask that replaced the map earlier, so the flag
        // travels with it; SelectForwardShadow chooses the keywords from that flag.
        entry.shadowTexture = entry.cached->shadowMap;
        entry.screenSpace = entry.cached->screenSpaceMask;
        entry.worldToShadow = entry.cached->matrices[0];
        return;
    }
    // With neither a cached map nor cull results the entry stays without a texture, and its
    // receivers are drawn unshadowed.
    if (results == nullptr)
        return;
    // The box is padded by 0.01 on each side so that a flat receiver still has volume. Receivers
    // spanning 0 to 2 on x give -0.01 to 2.01, which becomes centre 1 and half-size 1.01.
    const Vector3f min(entry.receiverBounds[0] - 0.01f, entry.receiverBounds[1] - 0.01f,
                       entry.receiverBounds[2] - 0.01f);
    const Vector3f max(entry.receiverBounds[3] + 0.01f, entry.receiverBounds[4] + 0.01f,
                       entry.receiverBounds[5] + 0.01f);
    const AABB bounds((min + max) * 0.5f, (max - min) * 0.5f);
    entry.rendered = PrepareShadowMapJob(*results, *entry.light, &bounds);
}

// Draws a prepared map (or takes the cached one), binds it and keeps the drawn one in the camera's cache.
// A directional light's map resolved on screen: a stereo camera's entry keeps its own mask (the cached map stays for
// the other eye); otherwise the mask takes the map's place in the cache, once per camera render.
void CollectScreenSpaceShadows(ForwardShadows& shadows, ForwardShadowLight& entry, ShadowMapCache* cache,
                               ShaderPassContext& context, const Camera& camera)
{
    SharedLightData& light = *entry.light->lightData;
    const bool stereo = camera.IsStereoEnabled();
    // PrepareEntry has already put the cached mask in the entry, so resolving again would feed a
    // mask to the collector as if it were a shadow map.
    if (!stereo && entry.cached != nullptr && entry.cached->screenSpaceMask)
        return;
    SetShadowKeywords(context, kLightDirectional, light.m_Shadows.m_Type, shadows.shadowProjection, false,
                      shadows.soft);
    // The collector reads the first cascade's matrix and the strength the receivers would have been given.
    GfxDevice& device = GetGfxDevice();
    device.SetBuiltinMatrix(kForwardShadowWorldToShadow0, entry.worldToShadow);
    device.SetBuiltinVector(kForwardShadowLightShadowData,
                            CalculateShadowFadeParameters(shadows.cameraFar, light.m_Shadows.m_Strength,
                                                          shadows.shadowFade[0], shadows.shadowFade[1]));
    RenderTexture* mask = RenderScreenSpaceShadowMask(camera, light, entry.shadowTexture, light.m_Shadows.m_Type,
                                                      shadows.shadowProjection == 1, context);
    // From here the receivers sample the mask instead of the map. If no mask came back the texture
    // is null, and FindForwardShadow then reports no shadow for this light.
    entry.shadowTexture = mask;
    entry.screenSpace = mask != nullptr;
    if (stereo)
    {
        // The entry owns this mask until ReleaseForwardScreenSpaceShadows returns it to the pool;
        // the cache is not told about it.
        entry.screenSpaceShadow = mask;
        entry.ownsScreenSpaceShadow = mask != nullptr;
    }
    else if (cache != nullptr)
    {
        // The map went back to the pool: the cache must not hand it back a second time.
        cache->ReplaceMap(light.m_Owner, mask, mask != nullptr);
        // Looked up again so that the entry refers to what the cache holds after the replacement.
        entry.cached = cache->Find(light.m_Owner);
    }
}

// Turns a prepared entry into one that can be sampled: it draws the job if there is no cached map,
// optionally publishes the cascades, then resolves a directional map to a mask when the tier wants
// that. A null camera skips both the stereo matrix swap and the mask.
void ActivateEntry(ForwardShadows& shadows, ForwardShadowLight& entry, ShadowMapCache* cache,
                   ShaderPassContext& context, bool publishCascades, Camera* camera)
{
    const SharedLightData& light = *entry.light->lightData;
    SetShadowKeywords(context, light.m_Type, light.m_Shadows.m_Type, shadows.shadowProjection, false, shadows.soft);
    if (entry.cached == nullptr && entry.rendered != nullptr)
    {
        ShadowMapJobHeader& header = *entry.rendered;
        CachedShadowMap drawn;
        // Both eyes share the map: it is drawn as the cull saw the scene, not as the current eye does.
        const bool stereo = camera != nullptr && shadows.hasCullMatrices && camera->IsStereoEnabled();
        // The eye's matrices must be saved before the two setters below overwrite them; they are
        // put back right after the map is drawn.
        const CameraMatrixState eyeMatrices = stereo ? camera->GetMatrixState() : CameraMatrixState();
        if (stereo)
        {
            camera->SetWorldToCameraMatrix(shadows.cullWorldToCamera);
            camera->SetProjectionMatrix(shadows.cullProjection);
        }
        drawn.shadowMap = RenderShadowMap(header, context);
        if (stereo)
            camera->SetMatrixState(eyeMatrices);
        // Copies the full fixed-size arrays whatever the number of cascades in use; cascadeCount
        // tells readers how many are meaningful.
        for (int k = 0; k < kMaxShadowCascades; ++k)
        {
            drawn.matrices[k] = header.worldToShadow[k];
            drawn.values[k] = header.splitSpheres[k];
        }
        std::copy(std::begin(header.splitDistances), std::end(header.splitDistances), drawn.splitDistances);
        drawn.cascadeCount = header.cascadeCount;
        // Filled from the local result rather than from the cache, so the entry also works when
        // there is no cache.
        entry.shadowTexture = drawn.shadowMap;
        entry.screenSpace = false;
        entry.worldToShadow = drawn.matrices[0];
        // A failed draw is not inserted, so the cache never receives a null map from here.
        if (drawn.shadowMap != nullptr && cache != nullptr)
        {
            cache->Insert(light.m_Owner, drawn);
            entry.cached = cache->Find(light.m_Owner);
        }
        if (publishCascades && drawn.shadowMap != nullptr)
            SetCascadedShadowShaderParams(drawn.matrices, drawn.cascadeCount, drawn.splitDistances, drawn.values,
                                          context);
    }
    else if (publishCascades && entry.cached != nullptr)
        SetCascadedShadowShaderParams(entry.cached->matrices, entry.cached->cascadeCount, entry.cached->splitDistances,
                                      entry.cached->values, context);
    // Ownership is reset here without releasing anything, so masks from an earlier activation have
    // to be given back before this runs again.
    entry.screenSpaceShadow = nullptr;
    entry.ownsScreenSpaceShadow = false;
    if (camera != nullptr && entry.shadowTexture != nullptr && light.m_Type == kLightDirectional &&
        ForwardScreenSpaceShadowsWanted())
        CollectScreenSpaceShadows(shadows, entry, cache, context, *camera);
    // Keywords set for drawing the map or the mask must not carry over into the next entry or the
    // object draws.
    ClearShadowKeywords(context);
}
} // namespace

// The box starts inverted, at +1e30 for the minimum and -1e30 for the maximum, so the first call
// simply takes over the given bounds. Later calls form the union: 0 to 1 followed by 3 to 5 on an
// axis gives 0 to 5, gap included.
void ForwardShadowLight::Grow(const AABB& bounds)
{
    const Vector3f min = bounds.GetMin();
    const Vector3f max = bounds.GetMax();
    for (int i = 0; i < 3; ++i)
    {
        receiverBounds[i] = std::min(receiverBounds[i], min[i]);
        receiverBounds[i + 3] = std::max(receiverBounds[i + 3], max[i]);
    }
}

ForwardShadows::ForwardShadows() : shadowLights(kMemTempJobAlloc) {}

// The null and slot tests come first, so lightData is read only for a light that has a
// non-negative shadow slot. A shadow type of 0 means the light casts none.
bool ForwardLightCastsShadows(const ActiveLight* light)
{
    return light != nullptr && light->shadowSlot >= 0 && light->lightData != nullptr &&
           light->lightData->m_Shadows.m_Type != 0;
}

void CollectForwardShadowReceivers(ForwardShadows& shadows, const ForwardLightBlock& lights, const AABB& bounds,
                                   bool localLightShadows, float shadowDistance, const Matrix4x4f& worldToCamera)
{
    const ActiveLight* main = lights.mainLight;
    if (ForwardLightCastsShadows(main))
    {
        // The first shadow-casting main light claims the main entry for the whole loop. If three
        // objects have main lights A, B and A, the first and third grow A's main entry, while B
        // goes to the list.
        if (shadows.mainShadowLight == nullptr || shadows.mainShadowLight == main)
        {
            shadows.mainShadowLight = main;
            shadows.mainShadow.light = main;
            shadows.mainShadow.Grow(bounds);
        }
        else
            AddShadowReceiver(bounds, *main, worldToCamera, shadows.shadowLights, shadowDistance);
    }
    // Tested after the main light, so a second main light still gets its list entry when local
    // shadows are off.
    if (!localLightShadows)
        return;
    for (int j = 0; j < lights.pixelCount; ++j)
    {
        const ActiveLight* light = lights.GetPixelLight(j);
        // Compares with the loop's main shadow light, not this object's own main light, since that
        // light already has an entry. A light listed earlier as a pixel light can still become
        // main later; PrepareForwardShadows skips that duplicate.
        if (light != shadows.mainShadowLight && ForwardLightCastsShadows(light))
            AddShadowReceiver(bounds, *light, worldToCamera, shadows.shadowLights, shadowDistance);
    }
}

void AddShadowReceiver(const AABB& bounds, const ActiveLight& light, const Matrix4x4f& worldToCamera,
                       dynamic_array<ForwardShadowLight>& shadowLights, float shadowDistance)
{
    // A light already listed has passed the distance test below, which depends on the light and
    // camera and not on the receiver, so growing the box is enough.
    if (ForwardShadowLight* entry = FindEntry(shadowLights, light))
    {
        entry->Grow(bounds);
        return;
    }
    const SharedLightData& data = *light.lightData;
    if (data.m_Type != kLightDirectional)
    {
        // View space looks down negative z, so negating gives a positive depth for lights in front
        // of the camera.
        const float depth = -worldToCamera.MultiplyPoint3(data.GetWorldPosition()).z;
        const float reach = data.m_Type == kLightArea ? data.m_AreaSize.x : data.m_Range;
        // Rejects a light whose nearest reach lies beyond the shadow distance. With a distance of
        // 50 and a range of 10, a light at depth 70 is dropped (60 is beyond 50) and one at depth
        // 55 is kept (45).
        if (shadowDistance < depth - reach)
            return;
    }
    ForwardShadowLight entry;
    // Only the address is stored, so the active light must outlive the shadow state.
    entry.light = &light;
    entry.Grow(bounds);
    shadowLights.push_back(entry);
}

const ActiveLight* PrepareForwardShadows(ForwardShadows& shadows, const ShadowMapCache* cache, CullResults* results)
{
    if (results != nullptr)
    {
        shadows.cullWorldToCamera = results->renderingParams.worldToCamera;
        shadows.cullProjection = results->renderingParams.projection;
        shadows.hasCullMatrices = true;
    }
    if (shadows.mainShadowLight != nullptr)
        PrepareEntry(shadows.mainShadow, cache, results);
    // A light can sit both in this list and in the main entry. Skipping it here avoids a second
    // job for the same light. The loop has to run before the main light is cleared below, or the
    // comparison would no longer match.
    for (ForwardShadowLight& entry : shadows.shadowLights)
        if (entry.light != shadows.mainShadowLight)
            PrepareEntry(entry, cache, results);
    // Clearing the pointer tells the caller, through the return value, that there is no main
    // shadow, and it keeps ActivateForwardShadows from processing an entry that has no map.
    if (shadows.mainShadowLight != nullptr && shadows.mainShadow.cached == nullptr &&
        shadows.mainShadow.rendered == nullptr)
        shadows.mainShadowLight = nullptr;
    return shadows.mainShadowLight;
}

void ActivateForwardShadows(ForwardShadows& shadows, ShadowMapCache* cache, ShaderPassContext& context, Camera* camera)
{
    ClearShadowKeywords(context);
    const QualitySettings* quality = GetQualitySettingsPtr();
    const QualitySetting current = quality != nullptr ? quality->GetCurrent() : QualitySetting();
    // Softness, projection and the fade values must be set before any entry is activated, because
    // ActivateEntry and the mask step read them from the shared state.
    shadows.soft = SoftShadowsAllowed();
    shadows.shadowProjection = current.shadowProjection;
    // Set from the lights gathered, even if none of the listed ones ended up with a map.
    shadows.inUse = shadows.mainShadowLight != nullptr || !shadows.shadowLights.empty();
    // Without a camera the fade values and far distance keep what they held before.
    if (camera != nullptr)
    {
        Vector3f centre;
        float distance = 0.0f;
        float radius = 0.0f;
        GetShadowFadeCenterAndDistances(*camera, centre, distance, radius);
        GetGfxDevice().SetBuiltinVector(kForwardShadowFadeCenterAndType,
                                        Vector4f(centre.x, centre.y, centre.z, float(shadows.shadowProjection)));
        shadows.shadowFade[0] = distance;
        shadows.shadowFade[1] = radius;
        shadows.cameraFar = camera->GetFar();
    }
    if (shadows.mainShadowLight != nullptr)
        ActivateEntry(shadows, shadows.mainShadow, cache, context, true, camera);
    // Entries with neither source are passed over, including a listed duplicate of the main light.
    // Cascades are published for the main entry alone, so these lights do not overwrite its
    // parameters.
    for (ForwardShadowLight& entry : shadows.shadowLights)
        if (entry.cached != nullptr || entry.rendered != nullptr)
            ActivateEntry(shadows, entry, cache, context, false, camera);
}

void SetForwardShadowConstants(GfxDevice& device, ShaderPassContext& context, const ForwardShadows& shadows,
                               const ForwardShadowLight& entry, bool screen)
{
    const SharedLightData& light = *entry.light->lightData;
    device.SetBuiltinMatrix(kForwardShadowWorldToShadow0, entry.worldToShadow);
    context.properties.SetTexture(ShadowMapTextureName(), entry.shadowTexture);
    if (light.m_Type == kLightPoint)
    {
        const Vector3f p = light.GetWorldPosition();
        // The w component holds the inverse range, so a range of 20 gives 0.05. A zero range gives
        // 0 instead of dividing by zero.
        device.SetBuiltinVector(kForwardShadowLightPositionRange,
                                Vector4f(p.x, p.y, p.z, light.m_Range != 0.0f ? 1.0f / light.m_Range : 0.0f));
    }
    device.SetBuiltinVector(kForwardShadowLightmapFade,
                            Vector4f(shadows.shadowFade[0], shadows.shadowFade[1], 0.0f, 0.0f));
    device.SetBuiltinVector(kForwardShadowLightShadowData,
                            CalculateShadowFadeParameters(shadows.cameraFar, light.m_Shadows.m_Strength,
                                                          shadows.shadowFade[0], shadows.shadowFade[1]));
    // Half a texel in texture coordinates: a map 1024 wide gives 0.5 / 1024, about 0.00049. The
    // four sign combinations place the samples one texel apart around the lookup point. Without a
    // texture the offsets collapse to zero.
    const float u = entry.shadowTexture != nullptr ? 0.5f / float(entry.shadowTexture->GetWidth()) : 0.0f;
    const float v = entry.shadowTexture != nullptr ? 0.5f / float(entry.shadowTexture->GetHeight()) : 0.0f;
    const Vector4f offsets[4] = {{-u, -v, 0, 0}, {u, -v, 0, 0}, {-u, v, 0, 0}, {u, v, 0, 0}};
    for (int i = 0; i < 4; ++i)
        device.SetBuiltinVector(kForwardShadowOffsets0 + i, offsets[i]);
    SetShadowKeywords(context, light.m_Type, light.m_Shadows.m_Type, shadows.shadowProjection, screen, shadows.soft);
}

// The main entry is checked before the list, so a light present in both resolves to the one that
// was prepared. The result points into the shadow state and stays valid only while the list is not
// changed.
const ForwardShadowLight* FindForwardShadow(const ForwardShadows& shadows, const ActiveLight* light)
{
    if (light == nullptr || !ForwardLightCastsShadows(light))
        return nullptr;
    if (light == shadows.mainShadowLight)
        return shadows.mainShadow.shadowTexture != nullptr ? &shadows.mainShadow : nullptr;
    for (const ForwardShadowLight& entry : shadows.shadowLights)
        if (entry.light == light)
            return entry.shadowTexture != nullptr ? &entry : nullptr;
    return nullptr;
}

// The clearing branch matters as much as the other: without it a draw that receives no shadow
// would inherit the keywords of the previous draw.
void SelectForwardShadow(GfxDevice& device, ShaderPassContext& context, const ForwardShadows& shadows,
                         const ActiveLight* light, bool receives)
{
    const ForwardShadowLight* entry = receives ? FindForwardShadow(shadows, light) : nullptr;
    if (entry != nullptr)
        SetForwardShadowConstants(device, context, shadows, *entry, entry->screenSpace);
    else
        ClearShadowKeywords(context);
}

bool SoftShadowsAllowed()
{
    const BuildSettings* build = GetBuildSettingsPtr();
    const QualitySettings* quality = GetQualitySettingsPtr();
    const QualitySetting current = quality != nullptr ? quality->GetCurrent() : QualitySetting();
    // Missing build settings deny soft shadows, while missing quality settings fall back to a
    // default QualitySetting. The quality's shadow level must be above 1 and its shadow distance
    // positive.
    return build != nullptr && build->hasShadows && build->hasSoftShadows && !GetGraphicsCaps().disablesSoftShadows &&
           current.shadows > 1 && current.shadowDistance > 0.0f;
}

bool ForwardScreenSpaceShadowsWanted()
{
    const GraphicsSettings* graphics = GetGraphicsSettingsPtr();
    // The answer follows the active graphics tier; without graphics settings, directional maps are
    // sampled directly.
    return graphics != nullptr && graphics->GetTierSettings(GetGraphicsCaps().activeTier).useCascadedShadowMaps;
}

void ReleaseForwardScreenSpaceShadows(ForwardShadows& shadows)
{
    const auto releaseMask = [](ForwardShadowLight& entry)
    {
        RenderTexturePool* pool = GetRenderTexturePoolPtr();
        // Masks held by the cache are not touched, because their entries do not own them. The
        // entry's shadowTexture keeps its old value, so receivers must not be drawn with it after
        // this.
        if (entry.ownsScreenSpaceShadow && pool != nullptr)
            pool->ReleaseTemporary(entry.screenSpaceShadow);
        entry.screenSpaceShadow = nullptr;
        entry.ownsScreenSpaceShadow = false;
    };
    releaseMask(shadows.mainShadow);
    for (ForwardShadowLight& entry : shadows.shadowLights)
        releaseMask(entry);
}

// A job has to live until ActivateForwardShadows has drawn it and copied its matrices and splits.
// Pointers are nulled after release, so a second call does nothing.
void ReleaseForwardShadows(ForwardShadows& shadows)
{
    if (shadows.mainShadow.rendered != nullptr)
        ReleaseShadowMapJob(shadows.mainShadow.rendered);
    shadows.mainShadow.rendered = nullptr;
    for (ForwardShadowLight& entry : shadows.shadowLights)
    {
        if (entry.rendered != nullptr)
            ReleaseShadowMapJob(entry.rendered);
        entry.rendered = nullptr;
    }
}
