/*
 * Implements a capsule's point test, ray cast, bounds and mass from its two core vertices and its
 * radius. The ray cast relies on the point test to reject rays that start inside, then tries the
 * flat side facing the start, then the round ends.
 */
#include "Runtime/Physics2D/Solver/b2CapsuleShape.h"

#include "Runtime/Physics2D/Solver/b2Tuning.h"

b2CapsuleShape::b2CapsuleShape() : b2Shape(b2_capsuleShape, b2GetTuning().polygonRadius) {}

bool b2CapsuleShape::TestPoint(const b2Pose& transform, const b2Vector2& point) const
{
    const b2Vector2 p = b2InverseTransform(transform, point);
    const b2Vector2 closest = b2ClosestPointOnSegment(p, m_Vertex1, m_Vertex2);
    // Comparing squared distances avoids a square root.
    return b2DistanceSquared(closest, p) <= m_Radius * m_Radius;
}

bool b2CapsuleShape::RayCast(b2RayHit* output, const b2RayInput& input, const b2Pose& transform, int32_t) const
{
    if (TestPoint(transform, input.p1))
        return false;

    const b2Vector2 a = b2Transform(transform, m_Vertex1);
    const b2Vector2 b = b2Transform(transform, m_Vertex2);
    const b2Vector2 d = b - a;
    const float C = b2Cross(d, a - input.p1);
    const float D = b2Dot(d, d);
    // C is the length of d times the start's distance from the core line, so squares are compared.
    // For a = (0, 0), b = (4, 0), radius 1 and a start at (2, 3), C is -12 and 144 > 16; o is (0,
    // -1), so the side at y = 1 is tried. If the vertices coincide, C and D are 0 and the division
    // is skipped.
    if (C * C > D * m_Radius * m_Radius)
    {
        // Outside the band of the flat sides: the side facing the ray's start is the segment to try.
        const b2Vector2 o = (m_Radius / std::sqrt(D)) * b2Vector2(d.y, -d.x);
        const bool hit =
            C < 0.0f ? b2RaySegmentTest(output, input, b - o, a - o) : b2RaySegmentTest(output, input, a + o, b + o);
        if (hit)
            return true;
    }

    const b2Vector2 r = input.p2 - input.p1;
    const float rr = b2Dot(r, r);
    if (rr < b2_epsilon)
        return false;
    const bool bFirst = b2DistanceSquared(b, input.p1) < b2DistanceSquared(a, input.p1);
    const b2Vector2 ends[2] = {bFirst ? b : a, bFirst ? a : b};
    for (const b2Vector2& end : ends)
    {
        const b2Vector2 s = input.p1 - end;
        const float c = b2Dot(s, r);
        // Solves for the entry into the end circle, scaled by rr so that misses need no division.
        // With s = (-5, 0), r = (10, 0) and radius 1, sigma is 100, root is 40 and the fraction
        // 0.4.
        const float sigma = c * c - rr * (b2Dot(s, s) - m_Radius * m_Radius);
        if (sigma < 0.0f)
            continue;
        const float root = -(c + std::sqrt(sigma));
        if (root >= 0.0f && root <= input.maxFraction * rr)
        {
            output->fraction = root / rr;
            output->normal = b2Normalized(s + output->fraction * r);
            return true;
        }
    }
    return false;
}

void b2CapsuleShape::ComputeAABB(b2Bounds* bounds, const b2Pose& transform, int32_t) const
{
    const b2Vector2 v1 = b2Transform(transform, m_Vertex1);
    const b2Vector2 v2 = b2Transform(transform, m_Vertex2);
    const b2Vector2 r(m_Radius, m_Radius);
    bounds->lowerBound = b2Min(v1, v2) - r;
    bounds->upperBound = b2Max(v1, v2) + r;
}

void b2CapsuleShape::ComputeMass(b2MassProperties* mass, float density) const
{
    const float length = b2Distance(m_Vertex2, m_Vertex1);
    // The two half discs at the ends add up to one full circle.
    const float rectangleArea = 2.0f * m_Radius * length;
    const float circleArea = b2_pi * m_Radius * m_Radius;
    const float rectangleMass = density * rectangleArea;
    const float circleMass = density * circleArea;
    mass->mass = density * (rectangleArea + circleArea);
    mass->center = 0.5f * (m_Vertex1 + m_Vertex2);
    const float lengthSquared = length * length;
    const float radiusSquared = m_Radius * m_Radius;
    mass->I = rectangleMass * (lengthSquared + radiusSquared) / 12.0f +
              circleMass * (lengthSquared / 4.0f + radiusSquared / 2.0f) +
              mass->mass * b2Dot(mass->center, mass->center);
    mass->area = rectangleArea + circleArea;
}
