#pragma once

#include "Runtime/Core/Math/Vector3f.h"

struct AABB;

// A point p is in front of the plane when Dot(normal, p) + distance >= 0. Plane arrays are
// contiguous 16-byte records.
struct Plane
{
    Vector3f m_Normal;
    float m_Distance = 0.0f;

    constexpr Plane() = default;
    constexpr Plane(const Vector3f& normal, float distance) : m_Normal(normal), m_Distance(distance) {}

    constexpr float GetDistanceToPoint(const Vector3f& point) const { return Dot(m_Normal, point) + m_Distance; }
};

static_assert(sizeof(Plane) == 16);

// False as soon as the whole box lies behind one plane; planes are tested in array order.
// True for a count of 0 or less.
bool IntersectAABBPlanes(const AABB& box, const Plane* planes, int count);
// The six planes of a frustum.
bool IntersectAABBFrustum(const AABB& box, const Plane* planes);
// Plane k is tested only when bit k of mask is set.
bool IntersectAABBPlanesMasked(const AABB& box, const Plane* planes, unsigned mask);
// How far the point lies behind the nearest plane it is behind, or 0 when it is in front of
// or on every plane.
float DistanceBehindPlanes(const Vector3f& point, const Plane* planes, int count);
