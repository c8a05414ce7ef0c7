#pragma once

#include <cstdint>

#include "Runtime/Physics2D/Solver/b2Math.h"

class b2Shape;
struct b2ChainShape;

// A convex shape as the distance and time-of-impact queries see it: a point cloud with a radius. A capsule
// or an edge is its segment, a circle its centre.
struct b2ConvexProxy
{
    b2ConvexProxy() = default;
    // A segment's vertices live in the proxy itself: a copy points at its own buffer, not the source's.
    b2ConvexProxy(const b2ConvexProxy& other) { *this = other; }
    b2ConvexProxy& operator=(const b2ConvexProxy& other)
    {
        buffer[0] = other.buffer[0];
        buffer[1] = other.buffer[1];
        vertices = other.vertices == other.buffer ? buffer : other.vertices;
        count = other.count;
        radius = other.radius;
        return *this;
    }

    void Set(const b2Shape* shape, int32_t childIndex);
    void Set(const b2ChainShape& chain, int32_t childIndex);
    // The vertex furthest along the direction; the first of equals.
    int32_t Support(const b2Vector2& direction) const;

    b2Vector2 buffer[2];
    const b2Vector2* vertices = nullptr;
    int32_t count = 0;
    float radius = 0.0f;
};

// The last simplex, kept by the caller between calls to warm-start the next; count 0 is empty.
struct b2GjkCache
{
    float metric = 0.0f; // segment length for two vertices, signed area for three
    uint16_t count = 0;
    uint8_t indexA[3] = {};
    uint8_t indexB[3] = {};
};

struct b2GjkInput
{
    b2ConvexProxy proxyA;
    b2ConvexProxy proxyB;
    b2Pose transformA;
    b2Pose transformB;
    bool useRadii = false;
};

struct b2GjkOutput
{
    b2Vector2 pointA;
    b2Vector2 pointB;
    float distance = 0.0f;
    int32_t iterations = 0;
};

// Closest points of two convex proxies. Overlapping cores end with three simplex vertices and distance 0.
void b2ShapeDistance(b2GjkOutput* output, b2GjkCache* cache, const b2GjkInput& input);

// Closer than ten float epsilons, radii included.
bool b2ShapesOverlap(const b2Shape* shapeA, int32_t childA, const b2Shape* shapeB, int32_t childB, const b2Pose& xfA,
                     const b2Pose& xfB);
