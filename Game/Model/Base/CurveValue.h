#pragma once

// Designer curves that a scene may leave unset.

namespace VantoEngine
{
class AnimationCurve;
}

namespace Game
{
// The value of a set curve at x.
float EvaluateSetCurve(VantoEngine::AnimationCurve* curve, float x);

// The curve's value at x; an unset curve adds nothing (0). Inline: the bloc scoring asks two curves of
// every pair of nations, and they are mostly unset.
inline float CurveValueOrZero(VantoEngine::AnimationCurve* curve, float x)
{
    return curve != nullptr ? EvaluateSetCurve(curve, x) : 0.0f;
}
} // namespace Game
