/*
 * Wraps the transform writes of a tween step so that a rigid body can carry them out, and holds
 * the angles still during a translation. The pose before and after a step is kept in the tween
 * itself, so a Begin call must precede the step's first write and its End call must follow the
 * last. StepGainedMove nests the look freeze inside the hand-over, while StepGainedTurn needs the
 * hand-over alone.
 */
#include "Game/Tween/TransformHandOver.h"

#include "Game/Tween/TweenArguments.h"
#include "Game/Tween/TweenEngine.h"
#include "Game/Tween/TweenTargetRules.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

namespace Game
{
namespace
{
VantoEngine::Vector3 HandOverPose(VantoEngine::Transform* transform, TweenPose pose)
{
    return pose == TweenPose::Position ? transform->get_position() : transform->get_eulerAngles();
}
} // namespace

void BeginHandOver(TweenEngine& tween, TweenPose pose)
{
    tween.poseBefore = HandOverPose(tween.cachedTransform, pose);
}

void EndHandOver(TweenEngine& tween, TweenPose pose)
{
    VantoEngine::Transform* transform = tween.cachedTransform;
    // Read before the transform is put back below, which would overwrite the step's result.
    tween.poseAfter = HandOverPose(transform, pose);
    if (!tween.usesPhysics)
        return;
    if (pose == TweenPose::Position)
        transform->set_position(tween.poseBefore);
    else
        transform->set_eulerAngles(tween.poseBefore);
    // Looked up on every step, after the put-back, so a body removed meanwhile raises the error
    // with the transform already restored.
    VantoEngine::Rigidbody* body = tween.GetComponent<VantoEngine::Rigidbody>();
    if (!VantoEngine::IsAlive(body))
        VantoEngine::RaiseNullReference();
    if (pose == TweenPose::Position)
        body->MovePosition(tween.poseAfter);
    else
        body->MoveRotation(VantoEngine::Quaternion::Euler(tween.poseAfter));
}

TweenLookFreeze BeginLookFreeze(TweenEngine& tween, const VantoEngine::Vector3& frozenAngles)
{
    TweenLookFreeze freeze;
    if (!tween.FacesTarget())
        return freeze;
    freeze.active = true;
    // Saved before the next line overwrites them; EndLookFreeze gives them back.
    freeze.keptAngles = tween.cachedTransform->get_eulerAngles();
    tween.cachedTransform->set_eulerAngles(frozenAngles);
    return freeze;
}

void EndLookFreeze(TweenEngine& tween, const TweenLookFreeze& freeze)
{
    if (freeze.active)
        tween.cachedTransform->set_eulerAngles(freeze.keptAngles);
}

void StepGainedMove(TweenEngine& tween, TweenOffsetStep offset)
{
    BeginHandOver(tween, TweenPose::Position);
    scriptrt::TypedArray<VantoEngine::Vector3>& targets = TweenVectorTargets(tween, 5);
    const TweenLookFreeze freeze = BeginLookFreeze(tween, targets[4]);
    offset(tween);
    // Offsets of 0, 2 and 5 on successive steps move the object by 0, 2 and 3, which add up to 5.
    tween.cachedTransform->Translate(targets[2] - targets[3], tween.space);
    targets[3] = targets[2];
    EndLookFreeze(tween, freeze);
    EndHandOver(tween, TweenPose::Position);
}

void StepGainedTurn(TweenEngine& tween, TweenOffsetStep offset)
{
    BeginHandOver(tween, TweenPose::Rotation);
    scriptrt::TypedArray<VantoEngine::Vector3>& targets = TweenVectorTargets(tween, 4);
    offset(tween);
    tween.cachedTransform->Rotate(targets[2] - targets[3], tween.space);
    targets[3] = targets[2];
    EndHandOver(tween, TweenPose::Rotation);
}
} // namespace Game
