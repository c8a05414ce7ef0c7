/*
 * A plain centre-and-radius value; the size assertion rules out padding, so it stays four floats.
 */
#pragma once

#include "Runtime/Core/Math/Vector3f.h"

// Four consecutive floats: centre, then radius.
struct Sphere
{
    Vector3f m_Center;
    float m_Radius = 0.0f;

    constexpr Sphere() = default;
    constexpr Sphere(const Vector3f& center, float radius) : m_Center(center), m_Radius(radius) {}
};

static_assert(sizeof(Sphere) == 16);
