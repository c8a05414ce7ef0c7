#pragma once

#include "Runtime/Physics2D/Solver/b2Shape.h"

// A segment with optional neighbours, which keep bodies sliding over joined edges from catching on the
// joins. It has no area: points are never inside and its mass is zero.
class b2EdgeShape final : public b2Shape
{
public:
    b2EdgeShape();

    b2Shape* Clone(b2PoolAllocator* allocator) const override { return b2CloneShape(*this, allocator); }
    int32_t GetChildCount() const override { return 1; }
    bool TestPoint(const b2Pose&, const b2Vector2&) const override { return false; }
    // Hits from either side, the normal facing the ray's start.
    bool RayCast(b2RayHit* output, const b2RayInput& input, const b2Pose& transform, int32_t childIndex) const override;
    void ComputeAABB(b2Bounds* bounds, const b2Pose& transform, int32_t childIndex) const override;
    void ComputeMass(b2MassProperties* mass, float density) const override;

    b2Vector2 m_Vertex1;
    b2Vector2 m_Vertex2;
    b2Vector2 m_Vertex0; // before vertex1
    b2Vector2 m_Vertex3; // after vertex2
    bool m_HasVertex0 = false;
    bool m_HasVertex3 = false;
};
