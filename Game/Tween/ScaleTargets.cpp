// The targets of scale tweens, all in local scale: to an end scale, multiplied by factors, or with an
// amount added. Entries: 0 start, 1 end, 2 current (written by the scale step).

#include "Game/Tween/TweenEngine.h"
#include "Game/Tween/TweenRoutines.h"
#include "Game/Tween/TweenTargetRules.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
using VantoEngine::Vector3;

// Each preparation begins with start and end both at the present local scale and then lets the
// arguments overwrite the end, so an axis they leave out does not change. The speed rule comes
// last, because it needs the distance between the settled start and end. The bindings at the
// bottom tie each function to its preparation kind.
scriptrt::TypedArray<Vector3>& ScaleTargetsFromStart(TweenEngine& tween)
{
    scriptrt::TypedArray<Vector3>& targets = *(tween.vectorTargets = scriptrt::NewArray<Vector3>(3));
    targets[0] = targets[1] = tween.cachedTransform->get_localScale();
    return targets;
}

bool PrepareScaleTo(TweenEngine& tween)
{
    scriptrt::TypedArray<Vector3>& targets = ScaleTargetsFromStart(tween);
    // A transform given as the target contributes its local scale, not its scale in the world.
    ReadTweenEnd(tween.arguments, TweenKey::Scale, targets[1],
                 [](VantoEngine::Transform* transform) { return transform->get_localScale(); });
    ApplyTweenSpeed(tween, Vector3::Distance(targets[0], targets[1]));
    return true;
}

template <class Combine> bool PrepareScaleFromAmount(TweenEngine& tween, Combine combine)
{
    scriptrt::TypedArray<Vector3>& targets = ScaleTargetsFromStart(tween);
    // The combine function receives the start component first and the given amount second.
    CombineTweenAmount(tween.arguments, targets[1], combine);
    ApplyTweenSpeed(tween, Vector3::Distance(targets[0], targets[1]));
    return true;
}

bool PrepareScaleBy(TweenEngine& tween)
{
    // For example, a start of 1.5 with factor 2 ends at 3.
    return PrepareScaleFromAmount(tween, [](float start, float factor) { return start * factor; });
}

bool PrepareScaleAdd(TweenEngine& tween)
{
    return PrepareScaleFromAmount(tween, [](float start, float added) { return start + added; });
}

const TweenRoutineBinding s_ScaleToTargets{TweenPreparation::ScaleTo, &PrepareScaleTo};
const TweenRoutineBinding s_ScaleByTargets{TweenPreparation::ScaleBy, &PrepareScaleBy};
const TweenRoutineBinding s_ScaleAddTargets{TweenPreparation::ScaleAdd, &PrepareScaleAdd};
} // namespace
} // namespace Game
