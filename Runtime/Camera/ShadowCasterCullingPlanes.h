#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Vector3f.h"

constexpr int kMaxShadowCasterCullingPlanes = 10;

// The camera's frustum and the light that a caster's shadow must cross to land in view.
struct ShadowCasterPlaneInput
{
    bool orthographic = false;
    // Left, right, bottom, top, near, far; normals point into the frustum.
    const Plane* frustumPlanes = nullptr;
    Matrix4x4f clipToWorld = Matrix4x4f::identity;
    Vector3f cameraPosition;
    int32_t lightType = 1;
    // The light's direction for a directional light, its position for others.
    Vector3f lightVector;
    // Bit i set: frustum plane i is not added (its marks still count for the silhouette).
    uint32_t excludedPlanes = 0;
    // A perspective camera's edge end points move from the camera by these: near corners, far corners.
    float nearFactor = 1.0f;
    float farFactor = 1.0f;
};

// The planes bounding the region from which a caster can throw a visible shadow: the frustum planes the light
// lies behind (directional: those facing against it), then the planes through the frustum's silhouette edges and
// the light. At most ten; answers the count written to `out`.
int CalculateShadowCasterCullingPlanes(const ShadowCasterPlaneInput& input, Plane* out);
