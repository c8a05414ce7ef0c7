#pragma once

#include <cstdint>
#include <new>

#include "Runtime/Physics2D/Solver/b2Math.h"
#include "Runtime/Physics2D/Solver/b2PoolAllocator.h"

// The five kinds of geometry; the contact registry is a 5 × 5 table over them.
enum b2ShapeType : int32_t
{
    b2_circleShape = 0,
    b2_edgeShape = 1,
    b2_polygonShape = 2,
    b2_chainShape = 3,
    b2_capsuleShape = 4,
    b2_shapeTypeCount = 5,
};

// The ray p1 + t·(p2 − p1) for 0 ≤ t ≤ maxFraction.
struct b2RayInput
{
    b2Vector2 p1;
    b2Vector2 p2;
    float maxFraction = 1.0f;
};

struct b2RayHit
{
    b2Vector2 normal;
    float fraction = 0.0f;
};

// Inertia is about the body origin; the area is the shape's whatever the density.
struct b2MassProperties
{
    float mass = 0.0f;
    b2Vector2 center;
    float I = 0.0f;
    float area = 0.0f;
};

// Geometry in body coordinates. Every shape has one child; a ray that starts inside a solid shape misses
// it. Shapes made by Clone come from the block allocator and go back to it by their class's size.
class b2Shape
{
public:
    b2Shape(b2ShapeType type, float radius) : m_Type(type), m_Radius(radius) {}
    virtual ~b2Shape() = default;

    virtual b2Shape* Clone(b2PoolAllocator* allocator) const = 0;
    virtual int32_t GetChildCount() const = 0;
    virtual bool TestPoint(const b2Pose& transform, const b2Vector2& point) const = 0;
    virtual bool RayCast(b2RayHit* output, const b2RayInput& input, const b2Pose& transform,
                         int32_t childIndex) const = 0;
    virtual void ComputeAABB(b2Bounds* bounds, const b2Pose& transform, int32_t childIndex) const = 0;
    virtual void ComputeMass(b2MassProperties* mass, float density) const = 0;

    b2ShapeType m_Type;
    // The circle's radius; the skin of polygons, edges and capsules.
    float m_Radius;

protected:
    b2Shape(const b2Shape&) = default;
    b2Shape& operator=(const b2Shape&) = default;
};

// Copies a shape into a block of its own size from the allocator.
template <typename Shape> Shape* b2CloneShape(const Shape& shape, b2PoolAllocator* allocator)
{
    return new (allocator->Allocate(sizeof(Shape))) Shape(shape);
}

// The point of segment a–b closest to p; a degenerate segment gives a.
b2Vector2 b2ClosestPointOnSegment(const b2Vector2& p, const b2Vector2& a, const b2Vector2& b);
// A ray against the front of segment a–b (the side its clockwise normal faces), with a little slack at
// the ends.
bool b2RaySegmentTest(b2RayHit* output, const b2RayInput& input, const b2Vector2& a, const b2Vector2& b);
