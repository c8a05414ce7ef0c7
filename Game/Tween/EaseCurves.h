#pragma once

// The 32 easing curves a tween maps its percentage through: each takes (start, end, value) and gives
// the eased value between start and end; the value is the tween's percentage, normally 0 to 1. Only
// Linear and Spring clamp it; the others extrapolate. Single-precision arithmetic throughout, in the
// order the formulas are written.

#include <cstdint>

#include "Game/Tween/TweenEnums.h"

namespace Game
{
using EaseFunction = float (*)(float start, float end, float value);

// The curve that member `kind` selects; null for Jolt and for any value outside 0 to 31.
EaseFunction EaseCurveOf(EaseKind kind);
} // namespace Game
