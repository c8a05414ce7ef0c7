#pragma once

#include <cmath>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Physics2D/Solver/b2Math.h"

// Between the engine's vectors and rotations and the 2D solver's.

inline b2Vector2 ToSolver(const Vector2f& v)
{
    return {v.x, v.y};
}

inline Vector2f FromSolver(const b2Vector2& v)
{
    return {v.x, v.y};
}

// A rotation with w made non-negative: the same rotation, its half twist about z in (-pi/2, pi/2].
inline Quaternionf WithNonNegativeW(const Quaternionf& q)
{
    return q.w < 0.0f ? Quaternionf(-q.x, -q.y, -q.z, -q.w) : q;
}

// The body angle of a world rotation: its turn about z.
inline float ZAngle(const Quaternionf& rotation)
{
    const Quaternionf q = WithNonNegativeW(rotation);
    return 2.0f * std::atan2(q.z, q.w);
}

inline Quaternionf TurnAboutZ(float angle)
{
    return Quaternionf(0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f));
}

// A query's way: divided by its largest component first, so a direction too long or too short to square
// in single precision keeps its way; a zero direction stays zero.
inline Vector2f UnitOrZero(const Vector2f& v)
{
    const float largest = std::fmax(std::fabs(v.x), std::fabs(v.y));
    if (!(largest > 0.0f))
        return Vector2f::zero;
    const Vector2f scaled = v / largest;
    return scaled / Magnitude(scaled);
}

inline Vector3f UnitOrZero(const Vector3f& v)
{
    const float largest = std::fmax(std::fabs(v.x), std::fmax(std::fabs(v.y), std::fabs(v.z)));
    if (!(largest > 0.0f))
        return Vector3f::zero;
    const Vector3f scaled = v / largest;
    return scaled / Magnitude(scaled);
}
