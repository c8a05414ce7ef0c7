#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"

class ReflectionProbeManager;
class Transform;
struct RenderNode;

// One reflection cube an object samples, as the render loops bind it.
struct ReflectionProbeSample
{
    AABB bounds;         // the probe's influence box, widened around the object for box projection
    int32_t texture = 0; // device texture of the probe's cube
    Vector4f decode{0, 0, 0, 0};
    Vector3f position = Vector3f::zero;
    float boxProjection = 0.0f;
};
static_assert(sizeof(ReflectionProbeSample) == 60);

// The two cubes an object blends; the factor is sample 0's weight.
struct ReflectionProbeBlend
{
    ReflectionProbeSample samples[2];
    float blendFactor = 0.0f;
};
static_assert(sizeof(ReflectionProbeBlend) == 124);

// Everything zero, both textures 0: what the render loops fill.
void ClearReflectionBlend(ReflectionProbeBlend& blend);
// Both cubes the built-in black cube with plain decode values: objects whose reflections another pass draws.
ReflectionProbeBlend BlackReflectionBlend();

struct CubeProbeData
{
    int32_t texture = 0;
    Vector4f decode{0, 0, 0, 0};
    Vector3f position = Vector3f::zero;
    float boxProjection = 0.0f;
    int32_t importance = 0;
};

struct PlanarProbeFrame
{
    Vector3f position = Vector3f::zero;
    Vector3f forward = Vector3f::zero;
};

struct PlanarProbeData
{
    Vector3f xAxis = Vector3f::zero; // over the probe's x scale, so that a world offset maps to -1..1
    Vector3f yAxis = Vector3f::zero;
    int32_t texture = 0;
    Vector4f decode{0, 0, 0, 0};
};

// A camera's copy of what the reflection probe manager publishes, taken on the main thread before the render
// jobs read it. Copies keep each array's memory and only grow it.
struct ReflectionProbeSnapshot
{
    dynamic_array<AABB> cubeBounds{kMemRenderer};
    dynamic_array<CubeProbeData> cubeData{kMemRenderer};
    dynamic_array<PlanarProbeFrame> planarFrames{kMemRenderer};
    dynamic_array<PlanarProbeData> planarData{kMemRenderer};
    ReflectionProbeBlend defaultBlend;

    void CopyFrom(const ReflectionProbeManager& manager);
};

// Where a node samples reflections: its world bounds, moved to the anchor's position when it has one. No probe is
// fixed here (only terrains fix one, and none exist): both values -1.
void ComputeReflectionProbeAnchor(const Transform* anchor, const AABB& worldBounds, AABB& sampleBounds,
                                  int16_t& fixedIndex, int16_t& fixedImportance);

// The volume two boxes share, at least 0.00001; -1 when they do not meet.
float ReflectionProbeOverlapVolume(const AABB& a, const AABB& b);

// The two probes the node blends and the factor between them; the default blend when it uses only the default
// reflection or no probe covers it.
ReflectionProbeBlend SelectReflectionProbes(const ReflectionProbeSnapshot& snapshot, const RenderNode& node);
