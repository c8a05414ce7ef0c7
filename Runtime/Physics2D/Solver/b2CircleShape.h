/*
 * Declares a circle as a centre plus the inherited m_Radius, with cloning done here and the
 * geometric queries overridden for the base class.
 */
#pragma once

#include "Runtime/Physics2D/Solver/b2Shape.h"

class b2CircleShape final : public b2Shape
{
public:
    b2CircleShape() : b2Shape(b2_circleShape, 0.0f) {}

    b2Shape* Clone(b2PoolAllocator* allocator) const override { return b2CloneShape(*this, allocator); }
    // One child, so the ray and bounds code ignores childIndex.
    int32_t GetChildCount() const override { return 1; }
    // The boundary is inside.
    bool TestPoint(const b2Pose& transform, const b2Vector2& point) const override;
    bool RayCast(b2RayHit* output, const b2RayInput& input, const b2Pose& transform, int32_t childIndex) const override;
    void ComputeAABB(b2Bounds* bounds, const b2Pose& transform, int32_t childIndex) const override;
    void ComputeMass(b2MassProperties* mass, float density) const override;

    // The centre in body coordinates.
    b2Vector2 m_P;
};
