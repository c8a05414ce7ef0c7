#pragma once

#include <cstdint>

#include "Runtime/Physics2D/Solver/b2Math.h"
#include "Runtime/Physics2D/Solver/b2Shape.h"

class b2EdgeShape;

// A polyline whose segments act as edges. Only the record the chain contacts and the distance proxy read:
// nothing here creates chains, so there is no shape class for them. The vertices belong to the creator.
struct b2ChainShape
{
    b2ShapeType type = b2_chainShape;
    float radius = 0.0f;
    const b2Vector2* vertices = nullptr;
    int32_t count = 0;
    b2Vector2 prevVertex;
    b2Vector2 nextVertex;
    bool hasPrevVertex = false;
    bool hasNextVertex = false;

    // Segment index as an edge, its neighbours from the chain or, at the ends, the chain's own.
    void GetChildEdge(b2EdgeShape* edge, int32_t index) const;
};
