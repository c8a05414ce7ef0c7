/*
 * Finds the nearest point on a segment and intersects a ray with a segment's front side.
 */
#include "Runtime/Physics2D/Solver/b2Shape.h"

b2Vector2 b2ClosestPointOnSegment(const b2Vector2& p, const b2Vector2& a, const b2Vector2& b)
{
    const b2Vector2 e = b - a;
    const float lengthSquared = b2Dot(e, e);
    if (lengthSquared < b2_epsilonSquared)
        return a;
    float t = b2Dot(p - a, e) / lengthSquared;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return a + t * e;
}

bool b2RaySegmentTest(b2RayHit* output, const b2RayInput& input, const b2Vector2& a, const b2Vector2& b)
{
    constexpr float kSlack = 100.0f * b2_epsilon;
    const b2Vector2 n = b2Cross(b - a, 1.0f);
    const b2Vector2 r = input.p2 - input.p1;
    const float denom = -b2Dot(r, n);
    // Refuses rays that are parallel or come from behind; written negated so that NaN is refused
    // too.
    if (!(denom > kSlack))
        return false;
    const b2Vector2 offset = input.p1 - a;
    // t and mu stay scaled by denom, so the division waits until a hit is certain.
    const float t = b2Dot(offset, n);
    if (t < 0.0f || t > input.maxFraction * denom)
        return false;
    const float mu = r.y * offset.x - r.x * offset.y;
    if (mu < -kSlack * denom || mu > denom * (1.0f + kSlack))
        return false;
    output->fraction = t / denom;
    output->normal = b2Normalized(n);
    return true;
}
