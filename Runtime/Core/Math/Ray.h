#pragma once

#include "Runtime/Core/Math/Vector3f.h"

struct Plane;

// The direction is not normalised: hit parameters are in units of its length.
struct Ray
{
    Vector3f m_Origin;
    Vector3f m_Direction;

    constexpr Ray() = default;
    constexpr Ray(const Vector3f& origin, const Vector3f& direction) : m_Origin(origin), m_Direction(direction) {}

    constexpr Vector3f GetPoint(float t) const { return m_Origin + m_Direction * t; }
};

// Writes t whenever the ray is not parallel to the plane; a hit needs t > 0.
bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& outT);
// The crossing point of segment a-b with the plane, when there is one.
bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& outPoint);
// Both faces are hit; triangles seen edge-on are missed.
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float& outT);
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c);
