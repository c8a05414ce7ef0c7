// The value tweens: a float, a 2-vector, a 3-vector, a colour or a rectangle eased from "from" to "to"
// without touching the object. Each step stores the current value in the table under
// "on_update_params", where the update handler finds it (TweenMessages.cpp); at a percentage of
// exactly 1 it stores the end itself. Entries: 0 start, 1 end, 2 current.

#include "Game/Tween/TweenArguments.h"
#include "Game/Tween/TweenEngine.h"
#include "Game/Tween/TweenRoutines.h"
#include "Game/Tween/TweenTargetRules.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
using VantoEngine::Color;
using VantoEngine::Rect;
using VantoEngine::Vector2;
using VantoEngine::Vector3;

// A fresh array of three with the start and end read from the table.
template <class T> scriptrt::TypedArray<T>& ValueTargetsFromTable(TweenEngine& tween, scriptrt::TypedArray<T>*& field)
{
    scriptrt::TypedArray<T>& targets = *(field = scriptrt::NewArray<T>(3));
    targets[0] = TweenArguments::ReadValue<T>(tween.arguments, TweenKey::From);
    targets[1] = TweenArguments::ReadValue<T>(tween.arguments, TweenKey::To);
    return targets;
}

bool PrepareFloatValue(TweenEngine& tween)
{
    scriptrt::TypedArray<float>& targets = ValueTargetsFromTable(tween, tween.numberTargets);
    ApplyTweenSpeed(tween, VantoEngine::Mathf::Abs(targets[1] - targets[0]));
    return true;
}

bool PrepareVector2Value(TweenEngine& tween)
{
    scriptrt::TypedArray<Vector2>& targets = ValueTargetsFromTable(tween, tween.pairTargets);
    ApplyTweenSpeed(tween, Vector3::Distance({targets[0].x, targets[0].y, 0.0f}, {targets[1].x, targets[1].y, 0.0f}));
    return true;
}

bool PrepareVector3Value(TweenEngine& tween)
{
    scriptrt::TypedArray<Vector3>& targets = ValueTargetsFromTable(tween, tween.vectorTargets);
    ApplyTweenSpeed(tween, Vector3::Distance(targets[0], targets[1]));
    return true;
}

// One row of start, end and current; no speed.
bool PrepareColourValue(TweenEngine& tween)
{
    tween.colourTargets = scriptrt::NewArray<scriptrt::TypedArray<Color>*>(1);
    scriptrt::TypedArray<Color>& row = *((*tween.colourTargets)[0] = scriptrt::NewArray<Color>(3));
    row[0] = TweenArguments::ReadValue<Color>(tween.arguments, TweenKey::From);
    row[1] = TweenArguments::ReadValue<Color>(tween.arguments, TweenKey::To);
    return true;
}

bool PrepareRectValue(TweenEngine& tween)
{
    ValueTargetsFromTable(tween, tween.rectTargets);
    return true;
}

// The current value published, or the end itself once the percentage is exactly 1.
template <class T> void PublishValue(TweenEngine& tween, const T& current, const T& end)
{
    TweenArguments::StoreValue(tween.arguments, TweenKey::OnUpdateParams, tween.percentage == 1.0f ? end : current);
}

void StepFloatValue(TweenEngine& tween)
{
    scriptrt::TypedArray<float>& targets = *tween.numberTargets;
    targets[2] = tween.Ease(targets[0], targets[1]);
    PublishValue(tween, targets[2], targets[1]);
}

void StepVector2Value(TweenEngine& tween)
{
    scriptrt::TypedArray<Vector2>& targets = *tween.pairTargets;
    targets[2].x = tween.Ease(targets[0].x, targets[1].x);
    targets[2].y = tween.Ease(targets[0].y, targets[1].y);
    PublishValue(tween, targets[2], targets[1]);
}

void StepVector3Value(TweenEngine& tween)
{
    scriptrt::TypedArray<Vector3>& targets = *tween.vectorTargets;
    targets[2].x = tween.Ease(targets[0].x, targets[1].x);
    targets[2].y = tween.Ease(targets[0].y, targets[1].y);
    targets[2].z = tween.Ease(targets[0].z, targets[1].z);
    PublishValue(tween, targets[2], targets[1]);
}

void StepColourValue(TweenEngine& tween)
{
    scriptrt::TypedArray<Color>& row = *(*tween.colourTargets)[0];
    row[2] = EaseTweenColour(tween, row[0], row[1]);
    PublishValue(tween, row[2], row[1]);
}

void StepRectValue(TweenEngine& tween)
{
    scriptrt::TypedArray<Rect>& targets = *tween.rectTargets;
    targets[2].set_x(tween.Ease(targets[0].get_x(), targets[1].get_x()));
    targets[2].set_y(tween.Ease(targets[0].get_y(), targets[1].get_y()));
    targets[2].set_width(tween.Ease(targets[0].get_width(), targets[1].get_width()));
    targets[2].set_height(tween.Ease(targets[0].get_height(), targets[1].get_height()));
    PublishValue(tween, targets[2], targets[1]);
}

const TweenRoutineBinding s_FloatValueTargets{TweenPreparation::FloatValue, &PrepareFloatValue};
const TweenRoutineBinding s_Vector2ValueTargets{TweenPreparation::Vector2Value, &PrepareVector2Value};
const TweenRoutineBinding s_Vector3ValueTargets{TweenPreparation::Vector3Value, &PrepareVector3Value};
const TweenRoutineBinding s_ColourValueTargets{TweenPreparation::ColourValue, &PrepareColourValue};
const TweenRoutineBinding s_RectValueTargets{TweenPreparation::RectValue, &PrepareRectValue};
const TweenRoutineBinding s_FloatValueStep{TweenStep::FloatValue, &StepFloatValue};
const TweenRoutineBinding s_Vector2ValueStep{TweenStep::Vector2Value, &StepVector2Value};
const TweenRoutineBinding s_Vector3ValueStep{TweenStep::Vector3Value, &StepVector3Value};
const TweenRoutineBinding s_ColourValueStep{TweenStep::ColourValue, &StepColourValue};
const TweenRoutineBinding s_RectValueStep{TweenStep::RectValue, &StepRectValue};
} // namespace
} // namespace Game
