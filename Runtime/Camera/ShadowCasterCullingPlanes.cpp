/*
 * Builds the planes around every place from which a caster could shadow the view frustum, which is
 * the frustum stretched towards the light. Frustum planes that have the light on their inner side
 * are kept; the others are dropped, which opens the volume on that side. Each edge between a kept
 * and a dropped plane then gets a new plane through the edge and the light, closing the volume
 * along the silhouette.
 */
#include "Runtime/Camera/ShadowCasterCullingPlanes.h"

#include <cmath>

#include "Runtime/Camera/Light.h"
#include "Runtime/Core/Math/Frustum.h"

namespace
{
enum FrustumPlane
{
    kLeft = 0,
    kRight = 1,
    kBottom = 2,
    kTop = 3,
    kNear = 4,
    kFar = 5,
};

// The clip-space coordinate axis each plane bounds (x, y or z) and the side of it (-1 or +1).
constexpr int kPlaneAxis[6] = {0, 0, 1, 1, 2, 2};
// Read with the axis table, kLeft is x = -1 and kFar is z = +1.
constexpr float kPlaneSide[6] = {-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f};

// A zero result makes the later cross product zero, so EdgePlane rejects the edge.
Vector3f NormalizedOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 1e-5f ? v / length : Vector3f::zero;
}

Vector3f EdgePoint(const ShadowCasterPlaneInput& input, const float clip[3])
{
    Vector3f world = ProjectPoint(input.clipToWorld, Vector3f(clip[0], clip[1], clip[2]));
    if (!input.orthographic)
    {
        // Scaling from the camera slides a corner along its own view ray, so the side planes still
        // hold while the near or far end moves.
        const float k = clip[2] < 0.0f ? input.nearFactor : input.farFactor;
        world = input.cameraPosition + (world - input.cameraPosition) * k;
    }
    return world;
}

// The plane through the edge planes a and b share and the light, its normal turned into the frustum.
bool EdgePlane(const ShadowCasterPlaneInput& input, int a, int b, Plane& out)
{
    // Two planes fix two clip axes and the edge runs along the third: left and top use 0 and 1,
    // leaving 2. Opposite planes share an axis and must not be passed.
    const int third = 3 - kPlaneAxis[a] - kPlaneAxis[b];
    float clip0[3];
    float clip1[3];
    clip0[kPlaneAxis[a]] = clip1[kPlaneAxis[a]] = kPlaneSide[a];
    clip0[kPlaneAxis[b]] = clip1[kPlaneAxis[b]] = kPlaneSide[b];
    clip0[third] = -1.0f;
    clip1[third] = 1.0f;
    const Vector3f p0 = EdgePoint(input, clip0);
    const Vector3f p1 = EdgePoint(input, clip1);
    const Vector3f inward = input.frustumPlanes[a].m_Normal + input.frustumPlanes[b].m_Normal;
    Vector3f normal;
    if (input.lightType == kLightDirectional)
        normal = Cross(NormalizedOrZero(p1 - p0), input.lightVector);
    else
        normal = Cross(p1 - p0, input.lightVector - p0);
    const float length = Magnitude(normal);
    // An edge that points along the light spans no plane.
    if (length < 0.001f)
        return false;
    normal = normal / length;
    if (Dot(normal, inward) < 0.0f)
        normal = -normal;
    out = Plane(normal, -Dot(normal, p0));
    return true;
}
} // namespace

int CalculateShadowCasterCullingPlanes(const ShadowCasterPlaneInput& input, Plane* out)
{
    bool facing[6] = {};
    bool reliable[6] = {true, true, true, true, true, true};
    int count = 0;
    const bool directional = input.lightType == kLightDirectional;
    for (int i = 0; i < 6; ++i)
    {
        Plane plane = input.frustumPlanes[i];
        // With light straight down, the bottom plane's upward normal gives -1 and is kept; the top
        // plane gives 1 and is dropped, so casters above stay in.
        if (directional)
            facing[i] = Dot(plane.m_Normal, input.lightVector) < 0.0f;
        else
        {
            const float s = plane.GetDistanceToPoint(input.lightVector);
            if (s <= -0.01f)
                continue;
            facing[i] = true;
            // A plane the light nearly touches is kept, but its edges would give unstable planes
            // and are skipped.
            reliable[i] = s >= 0.01f;
            // A light just behind the plane: moved onto it, so the light itself stays inside.
            if (s < 0.0f)
                plane.m_Distance -= s;
        }
        if (facing[i] && (input.excludedPlanes & (1u << i)) == 0 && count < kMaxShadowCasterCullingPlanes)
            out[count++] = plane;
    }

    const auto pair = [&](int a, int b)
    {
        if ((input.excludedPlanes & (1u << a)) != 0 || facing[a] == facing[b] || !reliable[a] || !reliable[b])
            return;
        // Running out of room only lets extra casters through, as each plane can only remove some.
        if (count < kMaxShadowCasterCullingPlanes && EdgePlane(input, a, b, out[count]))
            ++count;
    };
    // Neighbours in this cycle always share an edge; with the two caps below, all 12 edges are
    // visited once.
    constexpr int kSideCycle[4] = {kLeft, kBottom, kRight, kTop};
    for (int i = 0; i < 4; ++i)
        pair(kSideCycle[i], kSideCycle[(i + 1) % 4]);
    for (int cap : {kNear, kFar})
    {
        for (int side : kSideCycle)
            pair(cap, side);
    }
    return count;
}
