/*
 * Declares the capsule shape, which has a single child, so its ray cast and bounds ignore the
 * child index.
 */
#pragma once

#include "Runtime/Physics2D/Solver/b2Shape.h"

// A segment swept by the radius.
class b2CapsuleShape final : public b2Shape
{
public:
    b2CapsuleShape();

    b2Shape* Clone(b2PoolAllocator* allocator) const override { return b2CloneShape(*this, allocator); }
    int32_t GetChildCount() const override { return 1; }
    // The boundary is inside.
    bool TestPoint(const b2Pose& transform, const b2Vector2& point) const override;
    // Returns false when the ray starts inside or on the capsule; a hit stores the fraction along
    // p1 to p2 and the outward normal.
    bool RayCast(b2RayHit* output, const b2RayInput& input, const b2Pose& transform, int32_t childIndex) const override;
    void ComputeAABB(b2Bounds* bounds, const b2Pose& transform, int32_t childIndex) const override;
    void ComputeMass(b2MassProperties* mass, float density) const override;

    // The core segment.
    b2Vector2 m_Vertex1;
    b2Vector2 m_Vertex2;
};
