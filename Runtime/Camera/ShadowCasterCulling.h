#pragma once

#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Graphics/SceneNodeCulling.h"

class ActiveLights;
struct ActiveLight;
struct ShadowCullData;
struct ShadowedLightRecord;

// What one light's caster culling tests, made on the main thread: the light's culling parameters (its planes at
// the detail level the camera sees) and the per-renderer caster filter.
struct ShadowCasterCullSetup
{
    int32_t lightType = 1;
    ShadowCasterCullContext context;
    ShadowLayerCullData layerCull;
};

// Fills the record's culling parameters and `setup` for the light.
void SetUpShadowCasterCulling(const ShadowCullData& data, const SceneCullingParameters& camera,
                              const ActiveLight& light, ShadowedLightRecord& record, ShadowCasterCullSetup& setup);

// Culls the casters of every shadowed light of `lights` out of the camera's renderer lists: one job per block of at
// least 4096 entries, after `dependency`, and a combine job that packs each list. Each record's fence covers its
// jobs; without a job queue everything runs here. The records must not move until their fences are waited on.
void CullShadowCasters(const ShadowCullData& data, const SceneCullingParameters& camera, ActiveLights& lights,
                       const JobFence& dependency);
