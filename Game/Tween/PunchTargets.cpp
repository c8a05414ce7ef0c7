// The punches of position, rotation and scale: a decaying oscillation along the amount, the punch
// curve, that springs back to nothing at the end. The punches of position and rotation move by what
// the offset gained since the previous step (kept in entry 3), so the object ends where it started;
// the punch of scale writes start plus offset. Entries: 0 the start scale (punch of scale only),
// 1 amount, 2 current offset, 3 the previous offset, 4 the world Euler angles at the start (punch of
// position: the look-target freeze). No easing curve and no speed.

#include <cmath>

#include "Game/Tween/TransformHandOver.h"
#include "Game/Tween/TweenEngine.h"
#include "Game/Tween/TweenRoutines.h"
#include "Game/Tween/TweenTargetRules.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
using VantoEngine::Vector3;

bool PreparePunchPosition(TweenEngine& tween)
{
    scriptrt::TypedArray<Vector3>* targets = TweenAmountTargets(tween, 5);
    if (targets != nullptr)
        (*targets)[4] = tween.cachedTransform->get_eulerAngles();
    return targets != nullptr;
}

bool PreparePunchRotation(TweenEngine& tween)
{
    return TweenAmountTargets(tween, 4) != nullptr;
}

bool PreparePunchScale(TweenEngine& tween)
{
    scriptrt::TypedArray<Vector3>* targets = TweenAmountTargets(tween, 3);
    if (targets != nullptr)
        (*targets)[0] = tween.cachedTransform->get_localScale();
    return targets != nullptr;
}

// One axis of the offset: the curve along the amount's sign; an axis of no amount keeps its value.
void PunchAxis(float amount, float percentage, float& offset)
{
    if (amount > 0.0f)
        offset = TweenEngine::PunchCurve(amount, percentage);
    else if (amount < 0.0f)
        offset = -TweenEngine::PunchCurve(VantoEngine::Mathf::Abs(amount), percentage);
}

scriptrt::TypedArray<Vector3>& PunchOffset(TweenEngine& tween, size_t count)
{
    scriptrt::TypedArray<Vector3>& targets = TweenVectorTargets(tween, count);
    PunchAxis(targets[1].x, tween.percentage, targets[2].x);
    PunchAxis(targets[1].y, tween.percentage, targets[2].y);
    PunchAxis(targets[1].z, tween.percentage, targets[2].z);
    return targets;
}

void StepPunchPosition(TweenEngine& tween)
{
    StepGainedMove(tween, [](TweenEngine& punched) { PunchOffset(punched, 5); });
}

void StepPunchRotation(TweenEngine& tween)
{
    StepGainedTurn(tween, [](TweenEngine& punched) { PunchOffset(punched, 4); });
}

void StepPunchScale(TweenEngine& tween)
{
    scriptrt::TypedArray<Vector3>& targets = PunchOffset(tween, 3);
    tween.cachedTransform->set_localScale(targets[0] + targets[2]);
}

const TweenRoutineBinding s_PunchPositionTargets{TweenPreparation::PunchPosition, &PreparePunchPosition};
const TweenRoutineBinding s_PunchRotationTargets{TweenPreparation::PunchRotation, &PreparePunchRotation};
const TweenRoutineBinding s_PunchScaleTargets{TweenPreparation::PunchScale, &PreparePunchScale};
const TweenRoutineBinding s_PunchPositionStep{TweenStep::PunchPosition, &StepPunchPosition};
const TweenRoutineBinding s_PunchRotationStep{TweenStep::PunchRotation, &StepPunchRotation};
const TweenRoutineBinding s_PunchScaleStep{TweenStep::PunchScale, &StepPunchScale};
} // namespace

// Single precision throughout: the size halves every 0.1, the period is 0.3.
float TweenEngine::PunchCurve(float amplitude, float t)
{
    if (t == 0.0f || t == 1.0f)
        return 0.0f;
    constexpr float kTwoPi = 6.2831855f;
    constexpr float kPeriod = 0.3f;
    return amplitude * std::exp2(-10.0f * t) * std::sin(t * kTwoPi / kPeriod);
}
} // namespace Game
