#pragma once

// The rules every target-generation routine follows: a target given as a transform or a 3-vector
// (decided by the value's exact kind), the single components "x", "y" and "z", and the speed that
// replaces the duration; and the short way between two angles that the rotation and look routines take.

#include <cstddef>

#include "Game/Tween/TweenArguments.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace Game
{
class TweenEngine;

// What a target key holds, by the value's exact kind: a class derived from Transform counts as neither
// (the target is then ignored).
struct TweenTargetValue
{
    VantoEngine::Transform* transform = nullptr; // the value, when it is exactly a Transform
    bool isPoint = false;                        // the value is a 3-vector, copied into `point`
    VantoEngine::Vector3 point;
};
// The value of a present key. A key holding null is the invalid-cast error (a value is read).
TweenTargetValue ReadTweenTarget(scriptrt::Hashtable* table, TweenKey key);

// Each of "x", "y" and "z" that is present, in that order, combined into the matching component of
// `value` as combine(component, given).
template <class Combine>
void CombineTweenComponents(scriptrt::Hashtable* table, VantoEngine::Vector3& value, Combine combine)
{
    if (TweenArguments::Contains(table, TweenKey::X))
        value.x = combine(value.x, TweenArguments::ReadFloat(table, TweenKey::X, 0.0f));
    if (TweenArguments::Contains(table, TweenKey::Y))
        value.y = combine(value.y, TweenArguments::ReadFloat(table, TweenKey::Y, 0.0f));
    if (TweenArguments::Contains(table, TweenKey::Z))
        value.z = combine(value.z, TweenArguments::ReadFloat(table, TweenKey::Z, 0.0f));
}

// The end of a routine that goes to a value: the value of `key` when present (a transform gives
// ofTransform(transform), a 3-vector itself, any other kind leaves `end` as it is); otherwise each
// single component present replaces its component of `end`.
template <class OfTransform>
void ReadTweenEnd(scriptrt::Hashtable* table, TweenKey key, VantoEngine::Vector3& end, OfTransform ofTransform)
{
    if (!TweenArguments::Contains(table, key))
    {
        CombineTweenComponents(table, end, [](float, float given) { return given; });
        return;
    }
    const TweenTargetValue target = ReadTweenTarget(table, key);
    if (target.transform != nullptr)
        end = ofTransform(target.transform);
    else if (target.isPoint)
        end = target.point;
}

// The end of a relative routine: "amount" when present, each of its components combined into the
// matching component of `end`; otherwise the single components present, combined alike.
template <class Combine> void CombineTweenAmount(scriptrt::Hashtable* table, VantoEngine::Vector3& end, Combine combine)
{
    if (!TweenArguments::Contains(table, TweenKey::Amount))
    {
        CombineTweenComponents(table, end, combine);
        return;
    }
    const VantoEngine::Vector3 amount = TweenArguments::ReadVector3(table, TweenKey::Amount);
    end = {combine(end.x, amount.x), combine(end.y, amount.y), combine(end.z, amount.z)};
}

// The tween's 3-vector targets, at least `count` of them (the index-out-of-range error otherwise).
scriptrt::TypedArray<VantoEngine::Vector3>& TweenVectorTargets(TweenEngine& tween, size_t count);
// A fresh array of `count` 3-vectors, all zero but entry 1, the amount of a shake or punch: "amount"
// when present, else each of "x", "y" and "z" given. An amount that is not finite on an axis is logged
// and the tween disposed, giving null: its offsets (even the last, at no decay) would put the object
// nowhere, for good.
scriptrt::TypedArray<VantoEngine::Vector3>* TweenAmountTargets(TweenEngine& tween, size_t count);

// With "speed" present, the duration becomes the distance between start and end divided by it.
void ApplyTweenSpeed(TweenEngine& tween, float distance);

// The colour the colour keys give from `colour`: "color" when present, whole; otherwise each of "r", "g",
// "b" and "a" that is present replaces its channel.
VantoEngine::Color ReadTweenColourKeys(scriptrt::Hashtable* table, VantoEngine::Color colour);

// The colour at the tween's percentage: r, g, b and a eased in that order.
VantoEngine::Color EaseTweenColour(const TweenEngine& tween, const VantoEngine::Color& start,
                                   const VantoEngine::Color& end);

// The angle at fraction t on the way from start to end, in degrees, going the shorter way: one turn is
// added or taken away at most, and a difference of exactly ±180 stays as it is.
float ShortAngleLerp(float start, float end, float t);
// The end angles, axis by axis, as the shorter way from the start reaches them.
VantoEngine::Vector3 ShortEndAngles(VantoEngine::Vector3 start, VantoEngine::Vector3 end);
} // namespace Game
