#pragma once

#include <cstdint>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3f.h"

// What an obstacle cuts out of the mesh, in world space. A box has half sizes along its three axes as
// extents; a capsule has its radius in x and z and its half height along its y axis in y.
struct CarveShape
{
    enum Kind : int32_t
    {
        kCapsule = 0,
        kBox = 1,
    };

    // Any kind other than the two carves nothing.
    int32_t kind = kCapsule;
    Vector3f position{0.0f, 0.0f, 0.0f};
    Vector3f extents{0.0f, 0.0f, 0.0f};
    Vector3f axes[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    MinMaxAABB bounds;
};
