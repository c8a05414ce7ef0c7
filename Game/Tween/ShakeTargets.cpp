// The shakes of position, scale and rotation: on every step the object is put back on its start and
// moved by a random offset within plus and minus the amount, a bound that shrinks linearly to nothing
// at the end, so the last step leaves it exactly on its start. Entries: 0 start, 1 amount, 2 current
// offset; the shake of position keeps the world Euler angles at the start in 3 (the look-target
// freeze). No easing curve and no speed.

#include "Game/Tween/TransformHandOver.h"
#include "Game/Tween/TweenEngine.h"
#include "Game/Tween/TweenRoutines.h"
#include "Game/Tween/TweenTargetRules.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
using VantoEngine::Vector3;

bool PrepareShakePosition(TweenEngine& tween)
{
    scriptrt::TypedArray<Vector3>* targets = TweenAmountTargets(tween, 4);
    if (targets == nullptr)
        return false;
    VantoEngine::Transform* transform = tween.cachedTransform;
    (*targets)[0] = tween.useLocal ? transform->get_localPosition() : transform->get_position();
    (*targets)[3] = transform->get_eulerAngles();
    return true;
}

bool PrepareShakeScale(TweenEngine& tween)
{
    scriptrt::TypedArray<Vector3>* targets = TweenAmountTargets(tween, 3);
    if (targets != nullptr)
        (*targets)[0] = tween.cachedTransform->get_localScale();
    return targets != nullptr;
}

bool PrepareShakeRotation(TweenEngine& tween)
{
    scriptrt::TypedArray<Vector3>* targets = TweenAmountTargets(tween, 3);
    if (targets != nullptr)
        (*targets)[0] = tween.cachedTransform->get_eulerAngles();
    return targets != nullptr;
}

// Entry 2 := a draw within ± amount × (1 − percentage) on each axis, x, y, z in that order.
scriptrt::TypedArray<Vector3>& DrawShakeOffset(TweenEngine& tween, size_t count)
{
    scriptrt::TypedArray<Vector3>& targets = TweenVectorTargets(tween, count);
    const float decay = 1.0f - tween.percentage;
    const Vector3 amount = targets[1];
    targets[2].x = VantoEngine::Random::Range(-amount.x * decay, amount.x * decay);
    targets[2].y = VantoEngine::Random::Range(-amount.y * decay, amount.y * decay);
    targets[2].z = VantoEngine::Random::Range(-amount.z * decay, amount.z * decay);
    return targets;
}

void StepShakePosition(TweenEngine& tween)
{
    BeginHandOver(tween, TweenPose::Position);
    scriptrt::TypedArray<Vector3>& targets = TweenVectorTargets(tween, 4);
    const TweenLookFreeze freeze = BeginLookFreeze(tween, targets[3]);
    VantoEngine::Transform* transform = tween.cachedTransform;
    if (tween.useLocal)
        transform->set_localPosition(targets[0]);
    else
        transform->set_position(targets[0]);
    DrawShakeOffset(tween, 4);
    if (tween.useLocal)
        transform->set_localPosition(transform->get_localPosition() + targets[2]);
    else
        transform->set_position(transform->get_position() + targets[2]);
    EndLookFreeze(tween, freeze);
    EndHandOver(tween, TweenPose::Position);
}

void StepShakeScale(TweenEngine& tween)
{
    scriptrt::TypedArray<Vector3>& targets = TweenVectorTargets(tween, 3);
    VantoEngine::Transform* transform = tween.cachedTransform;
    transform->set_localScale(targets[0]);
    DrawShakeOffset(tween, 3);
    transform->set_localScale(transform->get_localScale() + targets[2]);
}

void StepShakeRotation(TweenEngine& tween)
{
    BeginHandOver(tween, TweenPose::Rotation);
    scriptrt::TypedArray<Vector3>& targets = TweenVectorTargets(tween, 3);
    VantoEngine::Transform* transform = tween.cachedTransform;
    transform->set_eulerAngles(targets[0]);
    DrawShakeOffset(tween, 3);
    transform->Rotate(targets[2], tween.space);
    EndHandOver(tween, TweenPose::Rotation);
}

const TweenRoutineBinding s_ShakePositionTargets{TweenPreparation::ShakePosition, &PrepareShakePosition};
const TweenRoutineBinding s_ShakeScaleTargets{TweenPreparation::ShakeScale, &PrepareShakeScale};
const TweenRoutineBinding s_ShakeRotationTargets{TweenPreparation::ShakeRotation, &PrepareShakeRotation};
const TweenRoutineBinding s_ShakePositionStep{TweenStep::ShakePosition, &StepShakePosition};
const TweenRoutineBinding s_ShakeScaleStep{TweenStep::ShakeScale, &StepShakeScale};
const TweenRoutineBinding s_ShakeRotationStep{TweenStep::ShakeRotation, &StepShakeRotation};
} // namespace
} // namespace Game
