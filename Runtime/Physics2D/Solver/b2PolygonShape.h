#pragma once

#include "Runtime/Physics2D/Solver/b2Shape.h"

// A convex polygon of 2..8 vertices in counter-clockwise order; normals[i] is the outward normal of the
// face from vertices[i] to vertices[i + 1]. Two vertices make a segment polygon, which the capsule and
// chain contacts use.
class b2PolygonShape final : public b2Shape
{
public:
    b2PolygonShape();

    b2Shape* Clone(b2PoolAllocator* allocator) const override { return b2CloneShape(*this, allocator); }
    int32_t GetChildCount() const override { return 1; }
    // The boundary is inside.
    bool TestPoint(const b2Pose& transform, const b2Vector2& point) const override;
    // A polygon rounded beyond the default skin is cast as capsules along its faces.
    bool RayCast(b2RayHit* output, const b2RayInput& input, const b2Pose& transform, int32_t childIndex) const override;
    void ComputeAABB(b2Bounds* bounds, const b2Pose& transform, int32_t childIndex) const override;
    void ComputeMass(b2MassProperties* mass, float density) const override;

    // The convex hull of the first eight points, near duplicates welded; too few distinct points give the
    // unit box, collinear points a segment polygon. The radius is kept.
    void Set(const b2Vector2* points, int32_t count);
    void SetAsUnitBox();
    // The radius is kept; callers set it afterwards.
    void SetAsSegment(const b2Vector2& a, const b2Vector2& b);

    b2Vector2 m_Centroid;
    b2Vector2 m_Vertices[b2_maxPolygonVertices];
    b2Vector2 m_Normals[b2_maxPolygonVertices];
    int32_t m_Count = 0;
};
