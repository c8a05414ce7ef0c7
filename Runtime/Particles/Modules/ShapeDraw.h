#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Random.h"

// One draw of the shape module's generator over all four lanes: the floats and the words they came from.
struct ShapeDraw
{
    float u[4];
    uint32_t w[4];
};

inline ShapeDraw Draw(Rand4& random)
{
    ShapeDraw draw;
    random.GetFloats(draw.u);
    for (int lane = 0; lane < 4; ++lane)
        draw.w[lane] = random.w[lane];
    return draw;
}
