#pragma once

// Curves the particle tests and benchmarks drive modules with.

#include "Runtime/Core/Math/AnimationCurve.h"

namespace particletests
{
// A curve falling linearly from `from` at time 0 to `to` at time 1.
inline AnimationCurve Line(float from, float to)
{
    AnimationCurve curve;
    Keyframe a(0.0f, from);
    Keyframe b(1.0f, to);
    a.outSlope = b.inSlope = to - from;
    curve.AddKey(a);
    curve.AddKey(b);
    return curve;
}
} // namespace particletests
