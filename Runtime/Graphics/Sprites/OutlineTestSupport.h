#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Graphics/Sprites/OutlinePath.h"

// The shoelace area: positive for outer outlines, negative for holes.
inline double SignedArea(const OutlinePoints& points)
{
    double sum = 0.0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const OutlinePoint& a = points[i];
        const OutlinePoint& b = points[(i + 1) % points.size()];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
    }
    return sum * 0.5;
}

// An RGBA image of size × size pixels whose alpha is opaque on a ring around the centre.
inline std::vector<uint8_t> RingPixels(int32_t size, float innerRadius, float outerRadius)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4, 0);
    const float centre = size * 0.5f - 0.5f;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x)
        {
            const float r = std::hypot(x - centre, y - centre);
            if (r < outerRadius && r > innerRadius)
                pixels[(static_cast<size_t>(y) * size + x) * 4 + 3] = 255;
        }
    return pixels;
}
