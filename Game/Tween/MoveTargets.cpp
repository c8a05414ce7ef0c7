// The targets of position tweens: a move to a point, a move by an offset, and a move along a path
// through several points, whose curve and (with a speed) duration they make as well. The steps that use
// them are in TransformSteps.cpp.

#include <cstring>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Tween/PathSpline.h"
#include "Game/Tween/TweenEngine.h"
#include "Game/Tween/TweenRoutines.h"
#include "Game/Tween/TweenTargetRules.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
using VantoEngine::Vector3;

// With "face_direction" true, the end point becomes the look target: the object turns towards where it
// goes while it moves (the late step of the lifecycle).
void FaceMoveDirection(TweenEngine& tween, const Vector3& end)
{
    if (TweenArguments::Contains(tween.arguments, TweenKey::FaceDirection) &&
        TweenArguments::ReadBool(tween.arguments, TweenKey::FaceDirection, false))
        TweenArguments::StoreVector3(tween.arguments, TweenKey::LookTarget, end);
}

// Entries: 0 start, 1 end, 2 current. A local move starts from the local position; a transform target
// gives its world position even then.
bool PrepareMoveTo(TweenEngine& tween)
{
    scriptrt::TypedArray<Vector3>& targets = *(tween.vectorTargets = scriptrt::NewArray<Vector3>(3));
    VantoEngine::Transform* transform = tween.cachedTransform;
    targets[0] = targets[1] = tween.useLocal ? transform->get_localPosition() : transform->get_position();
    ReadTweenEnd(tween.arguments, TweenKey::Position, targets[1],
                 [](VantoEngine::Transform* given) { return given->get_position(); });
    FaceMoveDirection(tween, targets[1]);
    ApplyTweenSpeed(tween, Vector3::Distance(targets[0], targets[1]));
    return true;
}

// Entries: 0 start (world), 1 start plus the offset, 2 current, 3 the value the previous step reached
// (the start at first), 4 the world Euler angles at the start. The object does not move here.
bool PrepareMoveBy(TweenEngine& tween)
{
    scriptrt::TypedArray<Vector3>& targets = *(tween.vectorTargets = scriptrt::NewArray<Vector3>(5));
    VantoEngine::Transform* transform = tween.cachedTransform;
    targets[4] = transform->get_eulerAngles();
    targets[0] = targets[1] = targets[3] = transform->get_position();
    CombineTweenAmount(tween.arguments, targets[1], [](float start, float offset) { return start + offset; });
    FaceMoveDirection(tween, targets[1]);
    ApplyTweenSpeed(tween, Vector3::Distance(targets[0], targets[1]));
    return true;
}

// The points of "path": a copy of a 3-vector array, or the world positions of a transform array (any
// other kind is the invalid-cast error, an empty slot the null-reference error).
scriptrt::TypedArray<Vector3>* MovePathPoints(scriptrt::Hashtable* arguments)
{
    scriptrt::ManagedObject* value = TweenArguments::Find(arguments, TweenKey::Path);
    const scriptrt::Class* kind = value != nullptr ? scriptrt::ObjectGetClass(value) : nullptr;
    if (kind == scriptrt::ClassFor<scriptrt::TypedArray<Vector3>*>())
    {
        auto* given = static_cast<scriptrt::TypedArray<Vector3>*>(value);
        scriptrt::TypedArray<Vector3>* points = scriptrt::NewArray<Vector3>(given->Length());
        std::memcpy(points->Data(), given->Data(), given->Length() * sizeof(Vector3));
        return points;
    }
    if (kind == nullptr || kind->kind != scriptrt::ClassKind::Array || kind->rank != 1 ||
        !scriptrt::ClassIsSubclassOf(kind->elementClass, VantoEngine::Transform::StaticClass(), false))
        TweenArguments::RaiseWrongKind(TweenKey::Path,
                                       scriptrt::ClassFor<scriptrt::TypedArray<VantoEngine::Transform*>*>(), value);
    auto* transforms = static_cast<scriptrt::Array*>(value);
    scriptrt::TypedArray<Vector3>* points = scriptrt::NewArray<Vector3>(transforms->Length());
    for (size_t i = 0; i < transforms->Length(); ++i)
    {
        auto* transform = transforms->At<VantoEngine::Transform*>(i);
        if (transform == nullptr)
            VantoEngine::RaiseNullReference();
        (*points)[i] = transform->get_position();
    }
    return points;
}

// Entries: the control points of the path, the object's own position first when the move starts away
// from the path, with one made-up point at each end (mirrored, or wrapped for a closed path).
bool PrepareMoveAlongPath(TweenEngine& tween)
{
    scriptrt::TypedArray<Vector3>* path = MovePathPoints(tween.arguments);
    if (path->Length() == 1)
    {
        GameLog::Error(Keys::kTweenPathOfOnePointText);
        tween.DisposeTween();
    }
    const Vector3 position = tween.cachedTransform->get_position();
    const bool fromObject =
        position != Checked::At(*path, 0) && TweenArguments::ReadBool(tween.arguments, TweenKey::FromCurrent, true);
    scriptrt::TypedArray<Vector3>* inner = path;
    if (fromObject)
    {
        inner = scriptrt::NewArray<Vector3>(path->Length() + 1);
        (*inner)[0] = position;
        std::memcpy(&(*inner)[1], path->Data(), path->Length() * sizeof(Vector3));
    }
    tween.vectorTargets = TweenEngine::BuildSplinePoints(inner);
    tween.pathSpline = PathSpline::New(tween.vectorTargets);
    // The measured curve runs through the two made-up ends as well, so the duration covers them too.
    if (TweenArguments::Contains(tween.arguments, TweenKey::Speed))
        ApplyTweenSpeed(tween, TweenEngine::MeasurePath(tween.vectorTargets));
    return true;
}

const TweenRoutineBinding s_MoveToTargets{TweenPreparation::MoveTo, &PrepareMoveTo};
const TweenRoutineBinding s_MoveByTargets{TweenPreparation::MoveBy, &PrepareMoveBy};
const TweenRoutineBinding s_MoveAlongPathTargets{TweenPreparation::MoveAlongPath, &PrepareMoveAlongPath};
} // namespace
} // namespace Game
