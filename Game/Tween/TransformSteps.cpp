// The per-frame steps of the transform tweens: move to a point, along a path, by an offset; scale;
// rotate to angles, by angles; look. Each eases its targets at the tween's percentage and writes the
// transform, or hands a move or rotation to the object's rigid body. The steps to absolute values
// land exactly on their end when the percentage is exactly 1; relative moves and rotations, paths and
// looks do not snap.

#include <cstddef>
#include <cstdint>

#include "Game/Model/Base/Checked.h"
#include "Game/Tween/PathSpline.h"
#include "Game/Tween/TransformHandOver.h"
#include "Game/Tween/TweenArguments.h"
#include "Game/Tween/TweenDefaults.h"
#include "Game/Tween/TweenEngine.h"
#include "Game/Tween/TweenRoutines.h"
#include "Game/Tween/TweenTargetRules.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
using VantoEngine::Mathf;
using VantoEngine::Quaternion;
using VantoEngine::Vector3;

// Entry 2 := entries 0 to 1 eased at the percentage, x, y, z in that order.
scriptrt::TypedArray<Vector3>& EaseTargets(TweenEngine& tween, size_t count)
{
    scriptrt::TypedArray<Vector3>& targets = TweenVectorTargets(tween, count);
    targets[2].x = tween.Ease(targets[0].x, targets[1].x);
    targets[2].y = tween.Ease(targets[0].y, targets[1].y);
    targets[2].z = tween.Ease(targets[0].z, targets[1].z);
    return targets;
}

void WriteTweenPosition(TweenEngine& tween, const Vector3& position)
{
    if (tween.useLocal)
        tween.cachedTransform->set_localPosition(position);
    else
        tween.cachedTransform->set_position(position);
}

void WriteTweenRotation(TweenEngine& tween, const Vector3& angles)
{
    const Quaternion rotation = Quaternion::Euler(angles);
    if (tween.useLocal)
        tween.cachedTransform->set_localRotation(rotation);
    else
        tween.cachedTransform->set_rotation(rotation);
}

void WriteTweenScale(TweenEngine& tween, const Vector3& scale)
{
    tween.cachedTransform->set_localScale(scale);
}

// The eased value written, then, at a percentage of exactly 1, the end itself, whatever the curve
// gives there.
void WriteEasedToTheEnd(TweenEngine& tween, void (*write)(TweenEngine&, const Vector3&))
{
    scriptrt::TypedArray<Vector3>& targets = EaseTargets(tween, 3);
    write(tween, targets[2]);
    if (tween.percentage == 1.0f)
        write(tween, targets[1]);
}

void StepMoveTo(TweenEngine& tween)
{
    // Most steps of most moves: no rigid body, short of the end, with a curve and targets (nothing that
    // raises between the reads). Then the pose before, the write and the pose after are one call into
    // the engine, in the same order.
    if (!tween.usesPhysics && tween.percentage != 1.0f && tween.easeFunction != nullptr &&
        tween.vectorTargets != nullptr && tween.vectorTargets->Length() >= 3)
    {
        // The eased vector goes to the engine as it was computed: read back from entry 2, its three
        // stores would stall the read.
        scriptrt::TypedArray<Vector3>& targets = *tween.vectorTargets;
        const Vector3 eased{tween.Ease(targets[0].x, targets[1].x), tween.Ease(targets[0].y, targets[1].y),
                            tween.Ease(targets[0].z, targets[1].z)};
        targets[2] = eased;
        tween.cachedTransform->SetPositionBetweenReads(eased, tween.useLocal, tween.poseBefore, tween.poseAfter);
        return;
    }
    BeginHandOver(tween, TweenPose::Position);
    WriteEasedToTheEnd(tween, &WriteTweenPosition);
    EndHandOver(tween, TweenPose::Position);
}

// The eased fraction of the path, held to its ends; the look target is the point a little ahead.
void StepMoveAlongPath(TweenEngine& tween)
{
    BeginHandOver(tween, TweenPose::Position);
    PathSpline& spline = Checked::Ref(tween.pathSpline, "The tween's path");
    const float along = tween.Ease(0.0f, 1.0f);
    WriteTweenPosition(tween, spline.PointAt(Mathf::Clamp(along, 0.0f, 1.0f)));
    const float lookAhead = TweenArguments::ReadFloat(tween.arguments, TweenKey::LookAhead, kTweenDefaults.lookAhead);
    const float ahead = tween.Ease(0.0f, 1.0f, Mathf::Min(1.0f, tween.percentage + 0.1f * lookAhead));
    TweenArguments::StoreVector3(tween.arguments, TweenKey::LookTarget,
                                 spline.PointAt(Mathf::Clamp(ahead, 0.0f, 1.0f)));
    EndHandOver(tween, TweenPose::Position);
}

// Moves by what the eased offset gained since the previous step, in the tween's space.
void StepMoveBy(TweenEngine& tween)
{
    StepGainedMove(tween, [](TweenEngine& moved) { EaseTargets(moved, 5); });
}

void StepScale(TweenEngine& tween)
{
    WriteEasedToTheEnd(tween, &WriteTweenScale);
}

void StepRotateTo(TweenEngine& tween)
{
    BeginHandOver(tween, TweenPose::Rotation);
    WriteEasedToTheEnd(tween, &WriteTweenRotation);
    EndHandOver(tween, TweenPose::Rotation);
}

// Turns by what the eased angles gained since the previous step, in the tween's space.
void StepRotateBy(TweenEngine& tween)
{
    StepGainedTurn(tween, [](TweenEngine& turned) { EaseTargets(turned, 4); });
}

void StepLook(TweenEngine& tween)
{
    WriteTweenRotation(tween, EaseTargets(tween, 3)[2]);
}

const TweenRoutineBinding s_MoveToStep{TweenStep::MoveTo, &StepMoveTo};
const TweenRoutineBinding s_MoveAlongPathStep{TweenStep::MoveAlongPath, &StepMoveAlongPath};
const TweenRoutineBinding s_MoveByStep{TweenStep::MoveBy, &StepMoveBy};
const TweenRoutineBinding s_ScaleStep{TweenStep::Scale, &StepScale};
const TweenRoutineBinding s_RotateToStep{TweenStep::RotateTo, &StepRotateTo};
const TweenRoutineBinding s_RotateByStep{TweenStep::RotateBy, &StepRotateBy};
const TweenRoutineBinding s_LookStep{TweenStep::Look, &StepLook};
} // namespace
} // namespace Game
