/*
 * Evaluates a curve that the caller has already found non-null.
 */
#include "Game/Model/Base/CurveValue.h"

#include "ScriptingAPI/Animation/AnimationCurve.h"

namespace Game
{
float EvaluateSetCurve(VantoEngine::AnimationCurve* curve, float x)
{
    return curve->Evaluate(x);
}
} // namespace Game
