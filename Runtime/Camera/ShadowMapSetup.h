#pragma once

#include <cstdint>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector4f.h"

struct ActiveLight;
struct CullResults;
struct QualitySetting;
struct ShaderPassContext;
struct ShadowMapJobHeader;

// What a light's map size depends on besides the light.
struct ShadowMapSizeInput
{
    int32_t lightType = 1;
    float viewWidth = 0.0f;
    float viewHeight = 0.0f;
    float extentX = 1.0f; // the fraction of the view the light covers across and down
    float extentY = 1.0f;
    int32_t resolutionShift = 0; // 0 very high ... 3 low
    int32_t customResolution = 0;
    bool bigMemory = true; // 480 MB of graphics memory or more
    int32_t maxRenderTextureSize = 4096;
    int32_t maxCubeMapSize = 4096;
};
// A power of two: directional maps from 3.8 × the larger view side, spot maps from twice and point maps from once
// the light's larger extent in pixels, each shifted down by the resolution and kept within the type's limit; a
// custom resolution replaces the computed size; area lights get 128.
int32_t CalculateShadowMapSize(const ShadowMapSizeInput& input);

// The cascade count and the split distances and fractions of the shadow range: one cascade for anything but a
// directional light seen by a perspective camera, else the quality level's count when the tier uses cascades.
// Unused slots lie just beyond the used range (each 1.01 × the one before).
struct ShadowSplits
{
    int32_t cascadeCount = 1;
    float distances[5] = {};
    float percentages[5] = {};
};
ShadowSplits ComputeShadowSplits(int32_t lightType, bool orthographic, bool tierUsesCascades,
                                 const QualitySetting& quality, float nearClip, float shadowDistance);

// Starts one shadowed light's map for a finished cull: copies what the map needs, collects the light's casters
// into render nodes and schedules the fitting job. Null when there is nothing to draw (an empty light box, no
// casters, no usable format). Main thread.
ShadowMapJobHeader* PrepareShadowMapJob(const CullResults& results, const ActiveLight& light,
                                        const AABB* visibleBounds);
// Waits for the header's job and frees it.
void ReleaseShadowMapJob(ShadowMapJobHeader* header);

// Publishes the cascades to the receiving shaders: matrices 1-3, the split distances and spheres, the cascade
// scales, and the single-cascade keyword (on for a count of 1 or less). Matrix 0 is the caller's.
void SetCascadedShadowShaderParams(const Matrix4x4f* worldToShadow, int32_t cascadeCount, const float* splitDistances,
                                   const Vector4f* splitSpheres, ShaderPassContext& context);
