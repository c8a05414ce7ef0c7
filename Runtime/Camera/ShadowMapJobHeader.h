#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Graphics/BaseRenderer.h"

class SharedMaterialData;
class Shader;
class SharedLightData;

constexpr int kMaxShadowCascades = 4;

// A box that nothing has grown: all minimum components +infinity, or all maximum components -infinity.
inline bool IsEmptyShadowBox(const Vector3f& min, const Vector3f& max)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    return (min.x == kInfinity && min.y == kInfinity && min.z == kInfinity) ||
           (max.x == -kInfinity && max.y == -kInfinity && max.z == -kInfinity);
}

// One render node that casts: its bounds, which cascades it is drawn into (bit k: cascade k; cube faces and spot
// maps use bit 0) and its drawable parts.
struct ShadowCasterEntry
{
    const AABB* bounds = nullptr;
    uint32_t nodeIndex = 0;
    uint32_t cascadeMask = 1;
    int64_t firstPart = 0;
    int64_t endPart = 0;
};

// One material slot of a caster that has a shadow-caster pass.
struct ShadowCasterPart
{
    int32_t subMeshIndex = 0;
    int32_t passIndex = 0;
    Shader* shader = nullptr;
    SharedMaterialData* material = nullptr;
};

// One cascade's light camera, as the fitting job leaves it.
struct ShadowCascadeInfo
{
    bool valid = false;
    Matrix4x4f lightToWorld = Matrix4x4f::identity;
    Matrix4x4f worldToView = Matrix4x4f::identity;
    Matrix4x4f projection = Matrix4x4f::identity;
    Matrix4x4f worldToClip = Matrix4x4f::identity;
    Matrix4x4f worldToShadowTexture = Matrix4x4f::identity;
    Vector3f sphereCenter;
    float sphereRadius = -1e9f;
    float texelSizeX = 0.0f;
    float texelSizeY = 0.0f;
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    float projectionNear = 0.0f;
    float projectionFar = 0.0f;
};

// Everything one light's shadow map needs, copied on the main thread before the fitting job starts; the job then
// fills the casters and the light cameras, and the main thread reads them after waiting on `setupFence`. Holds a
// reference on the light.
struct ShadowMapJobHeader
{
    ShadowMapJobHeader(SharedLightData& light, const ShadowCullData& cullData, const AABB* visibleBounds);
    ~ShadowMapJobHeader();
    ShadowMapJobHeader(const ShadowMapJobHeader&) = delete;
    ShadowMapJobHeader& operator=(const ShadowMapJobHeader&) = delete;

    SharedLightData* light;
    const AABB* visibleBounds;
    int32_t projectionMode = 0; // 0 close fit, 1 stable fit
    int32_t width = 0;
    int32_t height = 0;
    bool isCube = false;
    int32_t resolutionShift = 0;
    int32_t customResolution = 0;
    float nearPlaneOffset = 0.0f;
    int32_t format = 3;
    Matrix4x4f stableProjection = Matrix4x4f::identity;
    Matrix4x4f stableCameraToWorld = Matrix4x4f::identity;
    Vector3f casterBoundsMin;
    Vector3f casterBoundsMax;
    ShadowCullData cullData;
    std::vector<ShadowCasterEntry> casters;
    std::vector<ShadowCasterPart> casterParts;
    int32_t lightType = 0;
    float lightRange = 0.0f;
    int32_t shadowType = 0;
    float shadowBias = 0.0f;
    float shadowNormalBias = 0.0f;
    Vector3f lightPosition;
    Vector3f lightDirection{0.0f, 0.0f, 1.0f};
    RenderNodeQueue nodeQueue;
    Matrix4x4f worldToShadow[kMaxShadowCascades] = {};
    JobFence setupFence;
    ShadowCascadeInfo cascades[kMaxShadowCascades];
    Vector4f splitSpheres[kMaxShadowCascades];
    float splitDistances[kMaxShadowCascades + 1] = {};
    float splitPercentages[kMaxShadowCascades + 1] = {};
    int32_t cascadeColumns = 1;
    int32_t cascadeRows = 1;
    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    int32_t cascadeCursor = 0;
    int32_t cascadeCount = 1;
    Matrix4x4f cubeFaceViews[6];
    Matrix4x4f cubeFaceProjections[6];
    Vector3f cubeFaceDirections[6];
    Matrix4x4f spotView = Matrix4x4f::identity;
    Matrix4x4f spotProjection = Matrix4x4f::identity;
    bool useCascades = false;
    bool buildHasShadows = true;
    bool buildHasSoftShadows = true;
    bool reversedDepth = false;
    int32_t qualityShadows = 0;
    float qualityShadowDistance = 0.0f;
};
