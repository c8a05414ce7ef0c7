/*
 * Finds, for each shadowed light, the renderers that can throw a shadow into the camera's view.
 * The main thread first derives the light's culling planes and caster filter, then splits every
 * renderer list into blocks. Block jobs write the surviving indices into separate stretches of the
 * record's lists, and a combine job closes the gaps and frees the job data. The set-up has to come
 * before scheduling, because the jobs take their parameters from the record it fills.
 */
#include "Runtime/Camera/ShadowCasterCulling.h"

#include <cstring>
#include <new>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/ShadowCasterCullingPlanes.h"
#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Core/Jobs/JobBlockRanges.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/CameraProjection.h"

namespace
{
constexpr size_t kCasterCullMinimumBlockSize = 4096;
// Room for every source split into the most blocks a range can have, so the fixed array below
// needs no bounds check.
constexpr int kCasterCullMaxBlocks = kRendererSourceCount * kMaxJobBlockCount;

// A stretch of one source's entries. `first` is both where reading starts and where the survivors
// are written; the block's job fills in `survivors` for the combine step.
struct CasterCullBlock
{
    int source;
    int first;
    int count;
    int survivors;
};

// One light's jobs: the set-up copied, so the main thread's may change meanwhile; the record receives the lists.
struct CasterCullJobData
{
    ShadowCasterCullSetup setup;
    SceneCullingParameters parameters;
    ShadowedLightRecord* record;
    CasterCullBlock blocks[kCasterCullMaxBlocks];
    int blockCount;
};

// Runs in parallel with the other blocks without a lock: each one writes its own `survivors` and
// the part of the index list that starts at its own `first`.
void CasterCullBlockJob(void* userData, unsigned index)
{
    auto& data = *static_cast<CasterCullJobData*>(userData);
    CasterCullBlock& block = data.blocks[index];
    const RendererSource& source = data.parameters.sources[block.source];
    int* out = data.record->visibleCasters[block.source].indices + block.first;
    block.survivors = CullShadowCasterRange(data.setup.context, data.setup.lightType, data.parameters, source.entries,
                                            source.bounds, block.first, block.first + block.count, out);
}

void CasterCullCombineJob(void* userData)
{
    auto* data = static_cast<CasterCullJobData*>(userData);
    VisibleIndices* lists = data->record->visibleCasters;
    for (int source = 0; source < kRendererSourceCount; ++source)
        lists[source].count = 0;
    for (int b = 0; b < data->blockCount; ++b)
    {
        const CasterCullBlock& block = data->blocks[b];
        VisibleIndices& list = lists[block.source];
        // Blocks of a source come in ascending order, so packing only moves indices down and keeps
        // their order. With 3 survivors from a block at 0 and 2 from one at 5000, the two move
        // from 5000 to 3 and the count becomes 5. If everything before survived, they are already
        // in place. The ranges can overlap, which is why this is memmove.
        if (list.count != block.first)
            std::memmove(list.indices + list.count, list.indices + block.first,
                         static_cast<size_t>(block.survivors) * sizeof(int));
        list.count += block.survivors;
    }
    // The data was made with placement new, so it is destroyed by hand and then freed. Nothing may
    // use it after the combine step.
    data->~CasterCullJobData();
    VANTO_FREE(kMemTempJobAlloc, data);
}

void ScheduleCasterCulling(const ShadowCasterCullSetup& setup, ShadowedLightRecord& record, const JobFence& dependency)
{
    void* memory = VANTO_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(CasterCullJobData), 16);
    auto* data = new (memory) CasterCullJobData();
    // This also copies a layerCull pointer into the caller's set-up, a local that is gone before
    // the jobs may run, so the pointer is redirected next.
    data->setup = setup;
    data->setup.context.layerCull =
        setup.context.layerCull != nullptr ? &data->setup.layerCull : nullptr; // points into the copy
    data->parameters = record.cullingParameters;
    data->record = &record;
    data->blockCount = 0;
    for (int source = 0; source < kRendererSourceCount; ++source)
    {
        VisibleIndices& list = record.visibleCasters[source];
        const int count = data->parameters.sources[source].count;
        list.count = 0;
        if (count <= 0)
            continue;
        // One slot per entry, enough if every renderer survives. The combine job frees the job
        // data but not these arrays, which stay with the record.
        list.indices = static_cast<int*>(VANTO_MALLOC(kMemTempJobAlloc, static_cast<size_t>(count) * sizeof(int)));
        list.capacity = count;
        JobBlockRange ranges[kMaxJobBlockCount];
        const int blocks = SplitRangeIntoJobBlocks(ranges, static_cast<size_t>(count), kCasterCullMinimumBlockSize);
        for (int b = 0; b < blocks; ++b)
            data->blocks[data->blockCount++] = {source, static_cast<int>(ranges[b].startIndex),
                                                static_cast<int>(ranges[b].count), 0};
    }
    // Even with no blocks the combine step has to run, since it is what frees the job data.
    if (data->blockCount == 0 || !HasJobQueue())
    {
        for (int b = 0; b < data->blockCount; ++b)
            CasterCullBlockJob(data, static_cast<unsigned>(b));
        CasterCullCombineJob(data);
        return;
    }
    ScheduleJobForEachWithCombine(record.cullingFence, &CasterCullBlockJob, data, data->blockCount, dependency,
                                  &CasterCullCombineJob);
}

// A distance of 0 means no limit for that layer; if all are 0 the caster filter gets no layer data
// at all.
bool HasLayerCullDistances(const ShadowCullData& data)
{
    for (float distance : data.layerCullDistances)
    {
        if (distance != 0.0f)
            return true;
    }
    return false;
}
} // namespace

void SetUpShadowCasterCulling(const ShadowCullData& data, const SceneCullingParameters& camera,
                              const ActiveLight& light, ShadowedLightRecord& record, ShadowCasterCullSetup& setup)
{
    const SharedLightData& lightData = *light.lightData;
    const bool directional = lightData.m_Type == kLightDirectional;
    ShadowCasterPlaneInput input;
    input.orthographic = data.orthographic;
    input.frustumPlanes = data.shadowFrustumPlanes;
    input.clipToWorld = data.shadowClipToWorld;
    input.cameraPosition = data.position;
    input.lightType = lightData.m_Type;
    // The meaning depends on the type: the direction the light travels for a directional light,
    // the light's position for the others.
    input.lightVector = directional ? lightData.GetForwardAxis() : lightData.GetWorldPosition();
    input.nearFactor = 1.0f;
    input.farFactor = data.shadowDistanceRatio;
    Plane planes[kMaxShadowCasterCullingPlanes];
    const int planeCount = CalculateShadowCasterCullingPlanes(input, planes);

    record.cullingParameters = camera;
    record.cullingParameters.worldToClipMatrix = data.cullingWorldToClip;
    record.cullingParameters.position = data.position;
    // The camera's level-of-detail facts stay, so casters are chosen at the detail level the camera sees.
    SetCullingPlanes(record.cullingParameters, camera, data.cullingMask, planes, planeCount);
    // Layer distances are tested through context.layerCull below instead.
    record.cullingParameters.layerCullMode = SceneCullingParameters::kLayerCullNone;
    // An object hidden from the camera can still throw a visible shadow, so the camera's occlusion
    // results must not remove casters.
    record.occlusionQuery = nullptr;

    setup.lightType = lightData.m_Type;
    ShadowCasterCullContext& context = setup.context;
    // A caster's layer has to be in both the camera's mask and the light's.
    context.lightCullingMask = data.cullingMask & lightData.m_CullingMask;
    context.excludeLightmapped = camera.isCameraCull != 0 && lightData.m_Type != kLightArea &&
                                 lightData.m_Lightmapping == 1 && lightData.m_BakedIndex >= 0;
    context.layerCull = nullptr;
    if (HasLayerCullDistances(data))
    {
        std::memcpy(setup.layerCull.layerCullDistances, data.layerCullDistances, sizeof data.layerCullDistances);
        setup.layerCull.layerCullSpherical = data.layerCullSpherical;
        setup.layerCull.layerCullCenter = data.position;
        setup.layerCull.layerCullPlaneNormal = data.shadowFrustumPlanes[5].m_Normal;
        setup.layerCull.layerCullPlaneOffset = data.farPlaneBase;
        context.layerCull = &setup.layerCull;
    }
    if (lightData.m_Type == kLightPoint)
        context.lightSphere = Sphere(lightData.GetWorldPosition(), lightData.m_Range);
    else if (lightData.m_Type == kLightSpot)
    {
        // The near plane is almost at the light, so casters close to the tip of the cone are kept.
        context.lightMatrix1.SetPerspective(lightData.m_SpotAngle, 1.0f, 0.0001f, lightData.m_Range);
        Matrix4x4f mirror;
        // The light looks down +z in its own space but the projection expects −z: a point 5 units
        // ahead goes from z = 5 to z = -5 before it is projected.
        mirror.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        context.lightMatrix0 = mirror;
        context.lightMatrix0 *= lightData.m_WorldToLight;
        Matrix4x4f worldToClip = context.lightMatrix1;
        worldToClip *= context.lightMatrix0;
        ExtractProjectionPlanes(worldToClip, context.lightFrustumPlanes);
    }
}

void CullShadowCasters(const ShadowCullData& data, const SceneCullingParameters& camera, ActiveLights& lights,
                       const JobFence& dependency)
{
    if (camera.renderPath == 0)
        return;
    for (ShadowedLightRecord& record : lights.shadowedLights)
    {
        const ActiveLight& light = lights.lights[static_cast<size_t>(record.activeLightIndex)];
        // A local is enough, because scheduling copies it. The record is passed on by reference
        // and is written by the jobs.
        ShadowCasterCullSetup setup;
        SetUpShadowCasterCulling(data, camera, light, record, setup);
        ScheduleCasterCulling(setup, record, dependency);
    }
}
