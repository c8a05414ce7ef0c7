/*
 * Moves the circle's centre m_P into world space with the body pose, then answers point, ray,
 * bounds and mass queries from that centre and m_Radius. The queries leave the shape unchanged and
 * write to the caller's output.
 */
#include "Runtime/Physics2D/Solver/b2CircleShape.h"

bool b2CircleShape::TestPoint(const b2Pose& transform, const b2Vector2& point) const
{
    const b2Vector2 d = point - b2Transform(transform, m_P);
    return b2Dot(d, d) <= m_Radius * m_Radius;
}

bool b2CircleShape::RayCast(b2RayHit* output, const b2RayInput& input, const b2Pose& transform, int32_t) const
{
    const b2Vector2 s = input.p1 - b2Transform(transform, m_P);
    const b2Vector2 d = input.p2 - input.p1;
    const float rr = b2Dot(d, d);
    if (rr < b2_epsilon)
        return false;
    const float c = b2Dot(s, d);
    // A negative sigma means the whole line misses. With s = (-2, 0), d = (4, 0) and radius 1, rr
    // = 16, c = -8 and sigma = 64 - 16 * 3 = 16, so a = 4 and the fraction is 0.25.
    const float sigma = c * c - rr * (b2Dot(s, s) - m_Radius * m_Radius);
    if (sigma < 0.0f)
        return false;
    // The entering root only: from inside it is negative.
    const float a = -(c + std::sqrt(sigma));
    if (!(0.0f <= a && a <= input.maxFraction * rr))
        return false;
    output->fraction = a / rr;
    output->normal = b2Normalized(s + output->fraction * d);
    return true;
}

void b2CircleShape::ComputeAABB(b2Bounds* bounds, const b2Pose& transform, int32_t) const
{
    const b2Vector2 p = b2Transform(transform, m_P);
    bounds->lowerBound = {p.x - m_Radius, p.y - m_Radius};
    bounds->upperBound = {p.x + m_Radius, p.y + m_Radius};
}

void b2CircleShape::ComputeMass(b2MassProperties* mass, float density) const
{
    mass->area = b2_pi * m_Radius * m_Radius;
    mass->mass = density * mass->area;
    mass->center = m_P;
    // Inertia about the body origin: the disc's own term plus the squared offset of its centre.
    mass->I = mass->mass * (0.5f * m_Radius * m_Radius + b2Dot(m_P, m_P));
}
