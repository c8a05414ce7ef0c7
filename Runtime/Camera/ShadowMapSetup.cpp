/*
 * Turns one culled light into a scheduled shadow map job and hands finished cascades to the
 * receiving shaders. PrepareShadowMapJob waits for the light's caster culling, fills a header from
 * the cull, the light and the settings, collects the casters into the header's queue, sizes the
 * map and schedules the job last. The size and split calculations take all their inputs as
 * arguments, so they can be tested without a device. A returned header belongs to the caller and
 * goes back through ReleaseShadowMapJob, which waits for the job before freeing it. Publishing the
 * cascades is a separate step that works on plain arrays.
 */
#include "Runtime/Camera/ShadowMapSetup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/ShadowCascadeFitting.h"
#include "Runtime/Camera/ShadowMapFormat.h"
#include "Runtime/Camera/ShadowMapJobHeader.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderNodePreparation.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
// Doubles from 1, so 300 gives 512, 512 stays 512, and zero or a negative value gives 1. It stops
// at 2^30 because one more doubling would overflow the type.
int32_t PowerOfTwoAtLeast(int32_t value)
{
    int32_t size = 1;
    while (size < value && size < (1 << 30))
        size <<= 1;
    return size;
}

} // namespace

int32_t CalculateShadowMapSize(const ShadowMapSizeInput& input)
{
    // Returns -1 when no custom resolution is set; a real size is positive, so callers test the
    // sign. The resolution shift is not applied to a custom size: 300 gives 512 even at shift 3.
    const auto custom = [&](int32_t limit)
    { return input.customResolution >= 1 ? std::min(PowerOfTwoAtLeast(input.customResolution), limit) : -1; };
    switch (input.lightType)
    {
    case kLightDirectional:
    {
        // Shift 0 doubles the directional limit. The shift therefore bounds a custom size too:
        // with big memory, 5000 gives 4096 at shift 0 and 2048 at shift 1.
        int32_t limit = input.resolutionShift == 0 ? (input.bigMemory ? 4096 : 2048) : (input.bigMemory ? 2048 : 1024);
        limit = std::min(limit, input.maxRenderTextureSize);
        int32_t size = custom(limit);
        if (size < 0)
        {
            const int32_t larger = static_cast<int32_t>(std::max(input.viewWidth, input.viewHeight));
            // Rounding up comes before the shift, which keeps the result a power of two. A
            // 1024-wide view gives 3891, then 4096, and 2048 at shift 1.
            size = PowerOfTwoAtLeast(static_cast<int32_t>(static_cast<float>(larger) * 3.8f)) >> input.resolutionShift;
        }
        // A tiny view is raised to the floor: 4 × 4 gives 15, then 16, and ends as 32.
        return size < 32 ? 32 : std::min(size, limit);
    }
    case kLightSpot:
    case kLightPoint:
    {
        const bool spot = input.lightType == kLightSpot;
        // A point light draws into a cube map, so the device's cube map limit applies to it
        // instead of the render texture limit.
        const int32_t limit = spot ? std::min(input.bigMemory ? 2048 : 1024, input.maxRenderTextureSize)
                                   : std::min(input.bigMemory ? 1024 : 512, input.maxCubeMapSize);
        int32_t size = custom(limit);
        if (size < 0)
        {
            // The extents are fractions of the view, so this product is in pixels. A spot light
            // over a full 1024-wide view asks for 2048, or 512 at shift 2.
            const float pixels =
                std::max(input.extentX * input.viewWidth, input.extentY * input.viewHeight) * (spot ? 2.0f : 1.0f);
            size = PowerOfTwoAtLeast(static_cast<int32_t>(pixels)) >> input.resolutionShift;
        }
        return size < 16 ? 16 : std::min(size, limit);
    }
    default:
        return 128;
    }
}

ShadowSplits ComputeShadowSplits(int32_t lightType, bool orthographic, bool tierUsesCascades,
                                 const QualitySetting& quality, float nearClip, float shadowDistance)
{
    ShadowSplits splits;
    int32_t count = 1;
    if (lightType == kLightDirectional && !orthographic && tierUsesCascades)
        count = quality.shadowCascades;
    // Only 2 and 4 are accepted as split layouts; another count, such as 3, falls back to one
    // cascade.
    splits.cascadeCount = count == 2 || count == 4 ? count : 1;
    const int32_t n = splits.cascadeCount;
    splits.distances[0] = nearClip;
    splits.distances[n] = shadowDistance;
    splits.percentages[0] = 0.0f;
    splits.percentages[n] = 1.0f;
    if (n == 4)
    {
        splits.percentages[1] = quality.shadowCascade4Split.x;
        splits.percentages[2] = quality.shadowCascade4Split.y;
        splits.percentages[3] = quality.shadowCascade4Split.z;
    }
    else if (n == 2)
        splits.percentages[1] = quality.shadowCascade2Split;
    // Inner distances are interpolated between the near plane and the shadow distance: for 0.5 to
    // 40 and a fraction of 0.25 the split lies at 0.5 + 39.5 × 0.25 = 10.375.
    for (int k = 1; k < n; ++k)
        splits.distances[k] = nearClip + (shadowDistance - nearClip) * splits.percentages[k];
    // Each spare slot builds on the one before, so the used slots must be filled first.
    // SetCascadedShadowShaderParams publishes all five distances whatever the count, so the spare
    // ones reach the shaders as well.
    for (int k = n + 1; k <= kMaxShadowCascades; ++k)
    {
        splits.distances[k] = 1.01f * splits.distances[k - 1];
        splits.percentages[k] = 1.01f * splits.percentages[k - 1];
    }
    return splits;
}

// The header receives the visibleBounds pointer itself, so the caller has to keep the box alive
// until the header is released.
ShadowMapJobHeader* PrepareShadowMapJob(const CullResults& results, const ActiveLight& light, const AABB* visibleBounds)
{
    if (visibleBounds == nullptr || results.shadowCullData == nullptr || results.activeLights == nullptr ||
        light.shadowSlot < 0 || static_cast<size_t>(light.shadowSlot) >= results.activeLights->shadowedLights.size())
        return nullptr;
    const Vector3f boundsMin = visibleBounds->GetMin();
    const Vector3f boundsMax = visibleBounds->GetMax();
    // Nothing has been allocated up to here, so these early exits need no cleanup.
    if (IsEmptyShadowBox(boundsMin, boundsMax))
        return nullptr;
    ShadowedLightRecord& record = results.activeLights->shadowedLights[static_cast<size_t>(light.shadowSlot)];
    // Culling fills the record's visible caster lists, so they must not be read before this wait.
    SyncFence(record.cullingFence);

    SharedLightData& data = *light.lightData;
    const ShadowCullData& cull = *results.shadowCullData;
    // From here on, each failing path has to go through ReleaseShadowMapJob, or the header and its
    // reference on the light would leak.
    auto* header = VANTO_NEW(ShadowMapJobHeader, kMemTempJobAlloc)(data, cull, visibleBounds);
    const QualitySettings* qualitySettings = GetQualitySettingsPtr();
    const QualitySetting quality = qualitySettings != nullptr ? qualitySettings->GetCurrent() : QualitySetting();
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsSettings* graphics = GetGraphicsSettingsPtr();
    const bool tierCascades = graphics != nullptr && graphics->GetTierSettings(caps.activeTier).useCascadedShadowMaps;

    // Inverts the scale: resolution 3 gives shift 0, the full size, and resolution 0 gives shift
    // 3, an eighth of it.
    header->resolutionShift = 3 - GetEffectiveShadowResolution(data);
    header->customResolution = data.m_Shadows.m_CustomResolution;
    const ShadowSplits splits = ComputeShadowSplits(data.m_Type, cull.orthographic, tierCascades, quality,
                                                    cull.nearDistance, cull.shadowDistance);
    header->cascadeCount = splits.cascadeCount;
    std::copy(splits.distances, splits.distances + 5, header->splitDistances);
    std::copy(splits.percentages, splits.percentages + 5, header->splitPercentages);
    header->projectionMode = quality.shadowProjection;
    if (header->projectionMode == 1)
    {
        header->stableProjection = cull.projection;
        header->stableCameraToWorld = cull.cameraToWorld;
    }
    header->useCascades = tierCascades;
    if (const BuildSettings* build = GetBuildSettingsPtr())
    {
        header->buildHasShadows = build->hasShadows;
        header->buildHasSoftShadows = build->hasSoftShadows;
    }
    header->qualityShadows = quality.shadows;
    header->qualityShadowDistance = quality.shadowDistance;
    header->nearPlaneOffset = quality.shadowNearPlaneOffset;

    RenderNodeCullingData casters;
    bool anyCaster = false;
    for (int source = 0; source < kRendererSourceCount; ++source)
    {
        casters.sources[source] = record.cullingParameters.sources[source];
        casters.visible[source] = record.visibleCasters[source].indices;
        casters.visibleCounts[source] = record.visibleCasters[source].count;
        anyCaster = anyCaster || casters.visibleCounts[source] > 0;
    }
    // No collection has begun yet, so releasing the header is the whole cleanup.
    if (!anyCaster)
    {
        ReleaseShadowMapJob(header);
        return nullptr;
    }
    // There is no return between this call and EndBuildRenderNodes, so a collection that has begun
    // is also ended. An early exit added in between would have to end it too.
    RenderNodePreparation* collection =
        BeginBuildRenderNodes(header->nodeQueue, casters, kRenderNodePrepareShadowCasters);

    float extentX = light.screenRects[0][2];
    float extentY = light.screenRects[0][3];
    // One map serves both eyes, so the larger extent of the two decides its size.
    if (cull.stereo)
    {
        extentX = std::max(extentX, light.screenRects[1][2]);
        extentY = std::max(extentY, light.screenRects[1][3]);
    }
    ShadowMapSizeInput size;
    size.lightType = data.m_Type;
    size.viewWidth = cull.viewWidth;
    size.viewHeight = cull.viewHeight;
    size.extentX = extentX;
    size.extentY = extentY;
    size.resolutionShift = header->resolutionShift;
    size.customResolution = header->customResolution;
    size.bigMemory = caps.videoMemoryMB >= 480.0f;
    size.maxRenderTextureSize = caps.maxRenderTextureSize;
    size.maxCubeMapSize = caps.maxCubeMapSize;
    header->width = header->height = CalculateShadowMapSize(size);
    header->format = ChooseShadowMapFormat(caps, data.m_Type);
    header->isCube = data.m_Type == kLightPoint;
    // Two cascades need half the area: a 4096 map becomes 4096 × 2048, which holds two squares of
    // 2048.
    if (!header->isCube && header->cascadeCount == 2)
        header->height = header->width / 2;
    EndBuildRenderNodes(collection);
    // The node count is read after the collection has ended. It can be zero even though culling
    // found casters, so it is checked in addition to the test above.
    if (header->format == kShadowMapFormatNone || header->nodeQueue.GetNodeCount() == 0)
    {
        ReleaseShadowMapJob(header);
        return nullptr;
    }
    // The header has to be complete before the job is scheduled; afterwards the job may be using
    // it until setupFence is reached.
    header->reversedDepth = caps.usesReversedZBuffer;
    ScheduleShadowMapJob(*header);
    return header;
}

void ReleaseShadowMapJob(ShadowMapJobHeader* header)
{
    if (header == nullptr)
        return;
    // The wait must come before the delete, because the job works on the header's memory.
    SyncFence(header->setupFence);
    VantoDelete(header, kMemTempJobAlloc);
}

ShadowMapJobHeader::ShadowMapJobHeader(SharedLightData& lightData, const ShadowCullData& data, const AABB* bounds)
    : light(&lightData), visibleBounds(bounds), cullData(data)
{
    light->AddRef();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // An inverted box lets the first caster replace both corners through plain minimum and
    // maximum; without casters it stays recognisably empty.
    casterBoundsMin = Vector3f(kInfinity, kInfinity, kInfinity);
    casterBoundsMax = Vector3f(-kInfinity, -kInfinity, -kInfinity);
    for (Matrix4x4f& matrix : worldToShadow)
        matrix.SetZero();
    // The w component is published as the squared radius. No squared distance is below minus
    // infinity, so an unused sphere contains no point.
    for (Vector4f& sphere : splitSpheres)
        sphere = Vector4f(0.0f, 0.0f, 0.0f, -kInfinity);
}

ShadowMapJobHeader::~ShadowMapJobHeader()
{
    light->Release();
}

void SetCascadedShadowShaderParams(const Matrix4x4f* worldToShadow, int32_t cascadeCount, const float* splitDistances,
                                   const Vector4f* splitSpheres, ShaderPassContext& context)
{
    GfxDevice& device = GetGfxDevice();
    // Looks the parameter up by name and skips it when the device has no such builtin.
    const auto vector = [&](const char* name, const Vector4f& value)
    {
        int index = -1;
        if (FindBuiltinVectorParam(name, &index))
            device.SetBuiltinVector(index, value);
    };
    static const char* const kMatrices[] = {"vanto_WorldToShadow1", "vanto_WorldToShadow2", "vanto_WorldToShadow3"};
    for (int i = 0; i < 3; ++i)
    {
        int index = -1;
        if (FindBuiltinMatrixParam(kMatrices[i], &index))
            device.SetBuiltinMatrix(index, worldToShadow[i + 1]);
    }
    // Near and far are the same five distances shifted by one, so cascade k runs from near[k] to
    // far[k]. Distances 0.3, 5, 10, 20, 40 give near 0.3, 5, 10, 20 and far 5, 10, 20, 40.
    vector("_LightSplitsNear", Vector4f(splitDistances[0], splitDistances[1], splitDistances[2], splitDistances[3]));
    vector("_LightSplitsFar", Vector4f(splitDistances[1], splitDistances[2], splitDistances[3], splitDistances[4]));
    static const char* const kSpheres[] = {"vanto_ShadowSplitSpheres0", "vanto_ShadowSplitSpheres1",
                                           "vanto_ShadowSplitSpheres2", "vanto_ShadowSplitSpheres3"};
    for (int i = 0; i < 4; ++i)
        vector(kSpheres[i], splitSpheres[i]);
    vector("vanto_ShadowSplitSqRadii",
           Vector4f(splitSpheres[0].w, splitSpheres[1].w, splitSpheres[2].w, splitSpheres[3].w));
    // The small addend avoids a division by zero for unused cascades, whose matrices are zero. A
    // cascade that covers twice the width of the first has an x axis half as long and so gets a
    // scale of about 2.
    float lengths[4];
    for (int i = 0; i < 4; ++i)
        lengths[i] = Magnitude(worldToShadow[i].GetAxisX()) + 0.000001f;
    vector("vanto_ShadowCascadeScales",
           Vector4f(1.0f, lengths[0] / lengths[1], lengths[0] / lengths[2], lengths[0] / lengths[3]));
    // Both branches write the keyword, because the context may still carry the state set for an
    // earlier light.
    if (cascadeCount <= 1)
        context.keywords.Enable(kShaderKeywordShadowsSingleCascade);
    else
        context.keywords.Disable(kShaderKeywordShadowsSingleCascade);
}
