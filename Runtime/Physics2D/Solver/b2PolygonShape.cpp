#include "Runtime/Physics2D/Solver/b2PolygonShape.h"

#include "Runtime/Physics2D/Solver/b2CapsuleShape.h"
#include "Runtime/Physics2D/Solver/b2Tuning.h"

namespace
{
struct PolygonAreaSums
{
    b2Vector2 reference;
    float area = 0.0f;
    b2Vector2 centroid; // relative to the reference point, not yet divided by the area
    float inertia = 0.0f;
};

// The triangle fan from the vertices' average, which keeps the sums accurate far from the origin.
PolygonAreaSums SumPolygonTriangles(const b2Vector2* vertices, int32_t count)
{
    PolygonAreaSums sums;
    for (int32_t i = 0; i < count; ++i)
        sums.reference += vertices[i];
    sums.reference *= 1.0f / static_cast<float>(count);

    constexpr float kInverse3 = 1.0f / 3.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        const b2Vector2 e1 = vertices[i] - sums.reference;
        const b2Vector2 e2 = (i + 1 < count ? vertices[i + 1] : vertices[0]) - sums.reference;
        const float D = b2Cross(e1, e2);
        const float triangleArea = 0.5f * D;
        sums.area += triangleArea;
        sums.centroid += (triangleArea * kInverse3) * (e1 + e2);
        const float intx2 = e1.x * e1.x + e2.x * e1.x + e2.x * e2.x;
        const float inty2 = e1.y * e1.y + e2.y * e1.y + e2.y * e2.y;
        sums.inertia += (0.25f * kInverse3 * D) * (intx2 + inty2);
    }
    sums.area = std::fabs(sums.area);
    return sums;
}

// A segment polygon has no area; its centre is the vertices' average rather than 0 / 0.
b2Vector2 PolygonCentre(const PolygonAreaSums& sums)
{
    if (sums.area == 0.0f)
        return sums.reference;
    return sums.reference + (1.0f / sums.area) * sums.centroid;
}
} // namespace

b2PolygonShape::b2PolygonShape() : b2Shape(b2_polygonShape, b2GetTuning().polygonRadius) {}

void b2PolygonShape::SetAsUnitBox()
{
    m_Count = 4;
    m_Vertices[0] = {-1.0f, -1.0f};
    m_Vertices[1] = {1.0f, -1.0f};
    m_Vertices[2] = {1.0f, 1.0f};
    m_Vertices[3] = {-1.0f, 1.0f};
    m_Normals[0] = {0.0f, -1.0f};
    m_Normals[1] = {1.0f, 0.0f};
    m_Normals[2] = {0.0f, 1.0f};
    m_Normals[3] = {-1.0f, 0.0f};
    m_Centroid = {0.0f, 0.0f};
}

void b2PolygonShape::SetAsSegment(const b2Vector2& a, const b2Vector2& b)
{
    m_Count = 2;
    m_Vertices[0] = a;
    m_Vertices[1] = b;
    m_Centroid = 0.5f * (a + b);
    m_Normals[0] = b2Normalized(b2Cross(b - a, 1.0f));
    m_Normals[1] = -m_Normals[0];
}

void b2PolygonShape::Set(const b2Vector2* points, int32_t count)
{
    if (count < 3)
    {
        SetAsUnitBox();
        return;
    }
    const int32_t n = count < b2_maxPolygonVertices ? count : b2_maxPolygonVertices;

    b2Vector2 kept[b2_maxPolygonVertices];
    int32_t keptCount = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        bool unique = true;
        for (int32_t j = 0; j < keptCount && unique; ++j)
            unique = b2DistanceSquared(points[i], kept[j]) >= b2_halfSlopSquared;
        if (unique)
            kept[keptCount++] = points[i];
    }
    if (keptCount < 3)
    {
        SetAsUnitBox();
        return;
    }

    // Gift wrapping from the rightmost point (the lower one of equals).
    int32_t start = 0;
    for (int32_t i = 1; i < keptCount; ++i)
    {
        if (kept[i].x > kept[start].x || (kept[i].x == kept[start].x && kept[i].y < kept[start].y))
            start = i;
    }
    int32_t hull[b2_maxPolygonVertices];
    int32_t hullCount = 0;
    int32_t current = start;
    // Each pass takes a point not yet on the hull, so the wrap closes within the kept count.
    while (hullCount < keptCount)
    {
        hull[hullCount++] = current;
        int32_t next = current == 0 ? 1 : 0;
        for (int32_t j = 1; j < keptCount; ++j)
        {
            if (j == next)
                continue;
            const b2Vector2 r = kept[next] - kept[current];
            const b2Vector2 v = kept[j] - kept[current];
            const float c = b2Cross(r, v);
            if (c < 0.0f || (c == 0.0f && v.LengthSquared() > r.LengthSquared()))
                next = j;
        }
        current = next;
        if (current == start)
            break;
    }

    m_Count = hullCount;
    for (int32_t i = 0; i < hullCount; ++i)
        m_Vertices[i] = kept[hull[i]];
    for (int32_t i = 0; i < hullCount; ++i)
    {
        const b2Vector2 edge = m_Vertices[i + 1 < hullCount ? i + 1 : 0] - m_Vertices[i];
        m_Normals[i] = b2Normalized(b2Cross(edge, 1.0f));
    }
    m_Centroid = PolygonCentre(SumPolygonTriangles(m_Vertices, m_Count));
}

bool b2PolygonShape::TestPoint(const b2Pose& transform, const b2Vector2& point) const
{
    const b2Vector2 p = b2InverseTransform(transform, point);
    for (int32_t i = 0; i < m_Count; ++i)
    {
        if (b2Dot(m_Normals[i], p - m_Vertices[i]) > 0.0f)
            return false;
    }
    return true;
}

bool b2PolygonShape::RayCast(b2RayHit* output, const b2RayInput& input, const b2Pose& transform, int32_t) const
{
    const float skin = b2GetTuning().polygonRadius;
    if (m_Radius > skin)
    {
        // A ray from inside would meet the far edges' capsules from within; like every solid shape the
        // rounded polygon is not hit from inside.
        const float rounding = m_Radius - skin;
        // A segment has no interior: its two faces would count its whole line as inside.
        if (m_Count > 2 && TestPoint(transform, input.p1))
            return false;
        const b2Vector2 start = b2InverseTransform(transform, input.p1);
        for (int32_t i = 0; i < m_Count; ++i)
        {
            const b2Vector2 closest =
                b2ClosestPointOnSegment(start, m_Vertices[i], m_Vertices[i + 1 < m_Count ? i + 1 : 0]);
            if (b2DistanceSquared(closest, start) <= rounding * rounding)
                return false;
        }

        b2CapsuleShape capsule;
        capsule.m_Radius = rounding;
        bool hit = false;
        float best = input.maxFraction;
        for (int32_t i = 0; i < m_Count; ++i)
        {
            capsule.m_Vertex1 = m_Vertices[i];
            capsule.m_Vertex2 = m_Vertices[i + 1 < m_Count ? i + 1 : 0];
            b2RayHit candidate;
            if (capsule.RayCast(&candidate, input, transform, 0) && candidate.fraction < best)
            {
                best = candidate.fraction;
                *output = candidate;
                hit = true;
            }
        }
        return hit;
    }

    // Clip the ray's parameter range by every face's half plane.
    const b2Vector2 p1 = b2InverseRotate(transform.q, input.p1 - transform.p);
    const b2Vector2 p2 = b2InverseRotate(transform.q, input.p2 - transform.p);
    const b2Vector2 d = p2 - p1;
    float lower = 0.0f;
    float upper = input.maxFraction;
    int32_t index = -1;
    for (int32_t i = 0; i < m_Count; ++i)
    {
        const float numerator = b2Dot(m_Normals[i], m_Vertices[i] - p1);
        const float denominator = b2Dot(m_Normals[i], d);
        if (denominator == 0.0f)
        {
            if (numerator < 0.0f)
                return false;
        }
        else if (denominator < 0.0f && numerator < lower * denominator)
        {
            lower = numerator / denominator;
            index = i;
        }
        else if (denominator > 0.0f && numerator < upper * denominator)
        {
            upper = numerator / denominator;
        }
        if (upper < lower)
            return false;
    }
    if (index < 0)
        return false;
    if (m_Count == 2)
    {
        // A segment has only its two faces along one line: without end caps the whole line would be hit.
        const b2Vector2 e = m_Vertices[1] - m_Vertices[0];
        const float along = b2Dot(p1 + lower * d - m_Vertices[0], e);
        if (along < 0.0f || along > b2Dot(e, e))
            return false;
    }
    output->fraction = lower;
    output->normal = b2Rotate(transform.q, m_Normals[index]);
    return true;
}

void b2PolygonShape::ComputeAABB(b2Bounds* bounds, const b2Pose& transform, int32_t) const
{
    b2Vector2 lower = b2Transform(transform, m_Vertices[0]);
    b2Vector2 upper = lower;
    for (int32_t i = 1; i < m_Count; ++i)
    {
        const b2Vector2 v = b2Transform(transform, m_Vertices[i]);
        lower = b2Min(lower, v);
        upper = b2Max(upper, v);
    }
    const b2Vector2 r(m_Radius, m_Radius);
    bounds->lowerBound = lower - r;
    bounds->upperBound = upper + r;
}

void b2PolygonShape::ComputeMass(b2MassProperties* mass, float density) const
{
    const PolygonAreaSums sums = SumPolygonTriangles(m_Vertices, m_Count);
    mass->area = sums.area;
    mass->mass = density * sums.area;
    mass->center = PolygonCentre(sums);
    const b2Vector2 offset = mass->center - sums.reference;
    mass->I = density * sums.inertia + mass->mass * (b2Dot(mass->center, mass->center) - b2Dot(offset, offset));
}
