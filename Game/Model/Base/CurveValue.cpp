#include "Game/Model/Base/CurveValue.h"

#include "ScriptingAPI/Animation/AnimationCurve.h"

namespace Game
{
float CurveValueOrZero(VantoEngine::AnimationCurve* curve, float x)
{
    return curve != nullptr ? curve->Evaluate(x) : 0.0f;
}
} // namespace Game
