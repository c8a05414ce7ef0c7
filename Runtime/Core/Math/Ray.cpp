/*
 * Solves for the parameter t along a ray or segment where it meets a plane or triangle. Each test
 * first rejects a near-zero denominator, so the division after it never sees zero, then checks the
 * range of the result.
 */
#include "Runtime/Core/Math/Ray.h"

#include <cmath>

#include "Runtime/Core/Math/Plane.h"

namespace
{
// Compared with unnormalised products, so direction length and triangle size count as well as the
// angle.
constexpr float kParallelEpsilon = 1e-6f;
} // namespace

bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& outT)
{
    const float den = Dot(ray.m_Direction, plane.m_Normal);
    if (std::fabs(den) <= kParallelEpsilon)
        return false;
    outT = (-Dot(plane.m_Normal, ray.m_Origin) - plane.m_Distance) / den;
    return outT > 0.0f;
}

bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& outPoint)
{
    const Vector3f ab = b - a;
    const float den = Dot(ab, plane.m_Normal);
    if (std::fabs(den) <= kParallelEpsilon)
        return false;
    const float t = (-Dot(a, plane.m_Normal) - plane.m_Distance) / den;
    if (t < 0.0f || t > 1.0f)
        return false;
    outPoint = a + ab * t;
    return true;
}

bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float& outT)
{
    const Vector3f e1 = b - a;
    const Vector3f e2 = c - a;
    // Möller-Trumbore: p and q yield the weights u of b and v of c without building the triangle's
    // plane. det keeps its sign, so either winding passes.
    const Vector3f p = Cross(ray.m_Direction, e2);
    const float det = Dot(e1, p);
    if (std::fabs(det) < kParallelEpsilon)
        return false;
    const float inv = 1.0f / det;
    const Vector3f s = ray.m_Origin - a;
    const float u = Dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f)
        return false;
    const Vector3f q = Cross(s, e1);
    const float v = Dot(ray.m_Direction, q) * inv;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    const float t = Dot(e2, q) * inv;
    if (t < 0.0f)
        return false;
    // Written only on a hit, unlike in IntersectRayPlane.
    outT = t;
    return true;
}

bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    float t;
    return IntersectRayTriangle(ray, a, b, c, t);
}
