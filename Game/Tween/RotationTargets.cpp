// The targets of rotation tweens (to end angles, or by added degrees or whole turns) and of look tweens
// (turn to face a target), as Euler angles in degrees. The routines that aim at absolute angles take the
// end angle nearest to the start on each axis.

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Tween/TweenDefaults.h"
#include "Game/Tween/TweenEngine.h"
#include "Game/Tween/TweenRoutines.h"
#include "Game/Tween/TweenTargetRules.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
using VantoEngine::Vector3;

constexpr float kDegreesPerTurn = 360.0f;

Vector3 RotationAngles(const TweenEngine& tween)
{
    VantoEngine::Transform* transform = tween.cachedTransform;
    return tween.useLocal ? transform->get_localEulerAngles() : transform->get_eulerAngles();
}

// Entries: 0 start (local angles for a local tween), 1 end, 2 current. A transform target gives its
// world angles even for a local tween.
bool PrepareRotateTo(TweenEngine& tween)
{
    scriptrt::TypedArray<Vector3>& targets = *(tween.vectorTargets = scriptrt::NewArray<Vector3>(3));
    targets[0] = targets[1] = RotationAngles(tween);
    ReadTweenEnd(tween.arguments, TweenKey::Rotation, targets[1],
                 [](VantoEngine::Transform* given) { return given->get_eulerAngles(); });
    targets[1] = ShortEndAngles(targets[0], targets[1]);
    ApplyTweenSpeed(tween, Vector3::Distance(targets[0], targets[1]));
    return true;
}

// Entries: 0 start (world angles), 1 end, 2 current, 3 the angles the previous step reached (the start at
// first). No short way: an added amount turns as far as it says.
template <class Combine> bool PrepareRotateFromAmount(TweenEngine& tween, Combine combine)
{
    scriptrt::TypedArray<Vector3>& targets = *(tween.vectorTargets = scriptrt::NewArray<Vector3>(4));
    targets[0] = targets[1] = targets[3] = tween.cachedTransform->get_eulerAngles();
    CombineTweenAmount(tween.arguments, targets[1], combine);
    ApplyTweenSpeed(tween, Vector3::Distance(targets[0], targets[1]));
    return true;
}

bool PrepareRotateAdd(TweenEngine& tween)
{
    return PrepareRotateFromAmount(tween, [](float start, float degrees) { return start + degrees; });
}

// The amount counts whole turns.
bool PrepareRotateBy(TweenEngine& tween)
{
    return PrepareRotateFromAmount(tween, [](float start, float turns) { return start + turns * kDegreesPerTurn; });
}

// The up direction of a look: "up" when it holds a 3-vector, the default when it is absent or holds
// nothing; another kind is the invalid-cast error.
Vector3 LookUp(scriptrt::Hashtable* arguments)
{
    if (TweenArguments::Find(arguments, TweenKey::Up) == nullptr)
        return kTweenDefaults.upVector;
    return TweenArguments::ReadVector3(arguments, TweenKey::Up);
}

// Turns the object to face "look_target" (a transform, which does nothing once it is gone, or a world
// point; any other kind turns nothing). Without the key the look error is logged and the tween
// disposed, and nothing turns.
void TurnToLookTarget(TweenEngine& tween)
{
    if (!TweenArguments::Contains(tween.arguments, TweenKey::LookTarget))
    {
        GameLog::Error(Keys::kTweenLookWithoutTargetText);
        tween.DisposeTween();
        return;
    }
    const Vector3 up = LookUp(tween.arguments);
    const TweenTargetValue target = ReadTweenTarget(tween.arguments, TweenKey::LookTarget);
    if (target.transform != nullptr)
        tween.cachedTransform->LookAt(target.transform, up);
    else if (target.isPoint)
        tween.cachedTransform->LookAt(target.point, up);
}

// With "axis" naming x, y or z, the end keeps the start's other two angles.
void LockLookAxis(scriptrt::Hashtable* arguments, const Vector3& start, Vector3& end)
{
    if (!TweenArguments::Contains(arguments, TweenKey::Axis))
        return;
    const std::string axis = scriptrt::StringToUTF8(TweenArguments::ReadText(arguments, TweenKey::Axis));
    if (axis == TweenKeyText(TweenKey::X))
        end = {end.x, start.y, start.z};
    else if (axis == TweenKeyText(TweenKey::Y))
        end = {start.x, end.y, start.z};
    else if (axis == TweenKeyText(TweenKey::Z))
        end = {start.x, start.y, end.z};
}

// Entries: 0 start, 1 the angles facing the target, 2 current, in local angles for a local tween (as
// the look step writes them). The object is turned to read the end and turned back at once.
bool PrepareLook(TweenEngine& tween)
{
    scriptrt::TypedArray<Vector3>& targets = *(tween.vectorTargets = scriptrt::NewArray<Vector3>(3));
    targets[0] = RotationAngles(tween);
    TurnToLookTarget(tween);
    targets[1] = RotationAngles(tween);
    if (tween.useLocal)
        tween.cachedTransform->set_localEulerAngles(targets[0]);
    else
        tween.cachedTransform->set_eulerAngles(targets[0]);
    LockLookAxis(tween.arguments, targets[0], targets[1]);
    targets[1] = ShortEndAngles(targets[0], targets[1]);
    ApplyTweenSpeed(tween, Vector3::Distance(targets[0], targets[1]));
    return true;
}

const TweenRoutineBinding s_RotateToTargets{TweenPreparation::RotateTo, &PrepareRotateTo};
const TweenRoutineBinding s_RotateAddTargets{TweenPreparation::RotateAdd, &PrepareRotateAdd};
const TweenRoutineBinding s_RotateByTargets{TweenPreparation::RotateBy, &PrepareRotateBy};
const TweenRoutineBinding s_LookTargets{TweenPreparation::Look, &PrepareLook};
} // namespace
} // namespace Game
