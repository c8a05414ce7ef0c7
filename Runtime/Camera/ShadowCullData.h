#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Graphics/CullResults.h"

class Camera;

// What the shadow code of one camera cull needs of the view: its matrices, the frustum planes at the camera's far
// distance and at the shadow distance, and the sphere outside which no visible shadow falls.
struct ShadowCullData
{
    Matrix4x4f cameraToWorld = Matrix4x4f::identity;
    Matrix4x4f shadowClipToWorld = Matrix4x4f::identity;
    // The camera's world-to-clip, or a regular perspective one over the same view where the camera's projection is
    // no frustum from its own position (oblique or off-centre).
    Matrix4x4f shadowWorldToClip = Matrix4x4f::identity;
    Matrix4x4f cameraWorldToClip = Matrix4x4f::identity;
    Matrix4x4f eyeWorldToClip[2] = {Matrix4x4f::identity, Matrix4x4f::identity};
    Matrix4x4f projection = Matrix4x4f::identity;
    Matrix4x4f cullingWorldToClip = Matrix4x4f::identity;
    uint32_t cullingMask = 0xFFFFFFFFu;
    Vector3f position;
    Vector3f viewDirection;
    float viewWidth = 0.0f;
    float viewHeight = 0.0f;
    bool stereo = false;
    bool orthographic = false;
    float orthoSize = 0.0f;
    int32_t pixelHeight = 0;
    float farPlaneBase = 0.0f;
    // Left, right, bottom, top, near, far; the far plane at the camera's far distance, then at the shadow distance.
    Plane cameraFrustumPlanes[6];
    Plane shadowFrustumPlanes[6];
    Vector3f sphereCenter;
    float sphereRadius = 1e15f;
    float sphereRadiusSquared = 1e30f;
    bool useSphere = false;
    float shadowDistance = 0.0f;
    float projectionNear = 0.0f;
    float projectionFar = 0.0f;
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    float fieldOfView = 0.0f;
    float aspect = 1.0f;
    float shadowDistanceRatio = 0.0f; // shadow distance ÷ projection far
    float layerCullDistances[SceneCullingParameters::kLayerCount] = {};
    bool layerCullSpherical = false;
    ReplacementShaderInfo replacement;
    const SceneCullingParameters* cullingParameters = nullptr;
};

// The view facts the culling sphere is made of.
struct ShadowSphereView
{
    int32_t shadowProjection = 1; // the quality level's: 0 close fit makes no sphere
    bool orthographic = false;
    float fieldOfView = 60.0f;
    Vector3f position;
    Vector3f viewDirection;
    float shadowDistance = 0.0f;
};

// With a stable fit the sphere reaches from near the camera to the shadow distance: its centre lies k × d along the
// view (k = 0.4 orthographic, else 0.4 × clamp(1 − fov / 180, 0, 1)) and its radius is (1 − k) × d. Writes both
// outputs only when it answers true.
bool CalculateShadowCullingSphere(const ShadowSphereView& view, Vector3f& center, float& radius);
// The same for a camera under the current quality level.
bool CalculateShadowCullingSphere(const Camera& camera, float shadowDistance, Vector3f& center, float& radius);

// The camera's shadow distance: its far distance, limited by the current quality level's.
float GetCameraShadowDistance(const Camera& camera);

// Fills `data` for the camera and the cull's culling parameters.
void PrepareShadowCullData(const Camera& camera, const CullResults& results, const SceneCullingParameters& parameters,
                           ShadowCullData& data);
