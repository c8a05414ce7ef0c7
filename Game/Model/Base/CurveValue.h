#pragma once

// Designer curves that a scene may leave unset.

namespace VantoEngine
{
class AnimationCurve;
}

namespace Game
{
// The curve's value at x; an unset curve adds nothing (0).
float CurveValueOrZero(VantoEngine::AnimationCurve* curve, float x);
} // namespace Game
