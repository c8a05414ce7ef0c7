/*
 * Answers ray casts, bounds and mass for a single segment. Rays are solved in the shape's own
 * frame, and only the resulting normal is turned back to world space.
 */
#include "Runtime/Physics2D/Solver/b2EdgeShape.h"

#include "Runtime/Physics2D/Solver/b2Tuning.h"

b2EdgeShape::b2EdgeShape() : b2Shape(b2_edgeShape, b2GetTuning().polygonRadius) {}

bool b2EdgeShape::RayCast(b2RayHit* output, const b2RayInput& input, const b2Pose& transform, int32_t) const
{
    const b2Vector2 p1 = b2InverseRotate(transform.q, input.p1 - transform.p);
    const b2Vector2 p2 = b2InverseRotate(transform.q, input.p2 - transform.p);
    const b2Vector2 d = p2 - p1;
    const b2Vector2 e = m_Vertex2 - m_Vertex1;
    const b2Vector2 n = b2Normalized({e.y, -e.x});

    const float numerator = b2Dot(n, m_Vertex1 - p1);
    const float denominator = b2Dot(n, d);
    // A ray parallel to the segment misses, even when it runs along it.
    if (denominator == 0.0f)
        return false;
    const float t = numerator / denominator;
    if (t < 0.0f || input.maxFraction < t)
        return false;
    const float rr = b2Dot(e, e);
    if (rr == 0.0f)
        return false;
    const b2Vector2 q = p1 + t * d;
    // Place of the hit along the segment, 0 at vertex 1 and 1 at vertex 2; 1.2 is past the end and
    // misses.
    const float s = b2Dot(q - m_Vertex1, e) / rr;
    if (s < 0.0f || 1.0f < s)
        return false;

    output->fraction = t;
    // A positive numerator means the ray starts on the side n points away from, so n is flipped.
    output->normal = numerator > 0.0f ? -b2Rotate(transform.q, n) : b2Rotate(transform.q, n);
    return true;
}

void b2EdgeShape::ComputeAABB(b2Bounds* bounds, const b2Pose& transform, int32_t) const
{
    const b2Vector2 v1 = b2Transform(transform, m_Vertex1);
    const b2Vector2 v2 = b2Transform(transform, m_Vertex2);
    const b2Vector2 r(m_Radius, m_Radius);
    bounds->lowerBound = b2Min(v1, v2) - r;
    bounds->upperBound = b2Max(v1, v2) + r;
}

void b2EdgeShape::ComputeMass(b2MassProperties* mass, float) const
{
    mass->mass = 0.0f;
    mass->center = 0.5f * (m_Vertex1 + m_Vertex2);
    mass->I = 0.0f;
    mass->area = 0.0f;
}
