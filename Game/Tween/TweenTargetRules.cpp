/*
 * Turns the entries of a tween's argument table into typed targets, durations and colours, and
 * works out eased colours and short-way angles. Table access goes through TweenArguments, so the
 * key tests and conversions are made there. The vector helpers share the tween's vectorTargets:
 * TweenAmountTargets replaces that array, while TweenVectorTargets only checks and returns it, so
 * it must be filled beforehand. The angle helpers keep no state and work on plain degrees.
 */
#include "Game/Tween/TweenTargetRules.h"

#include <cmath>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Tween/TweenEngine.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
TweenTargetValue ReadTweenTarget(scriptrt::Hashtable* table, TweenKey key)
{
    scriptrt::ManagedObject* value = TweenArguments::Find(table, key);
    TweenTargetValue target;
    if (value == nullptr)
        TweenArguments::RaiseWrongKind(key, VantoEngine::Vector3::StaticClass(), value);
    // The class is taken from the object itself, so null has to be turned away before this.
    const scriptrt::Class* kind = scriptrt::ObjectGetClass(value);
    if (kind == VantoEngine::Transform::StaticClass())
        target.transform = static_cast<VantoEngine::Transform*>(value);
    else if (kind == VantoEngine::Vector3::StaticClass())
    {
        target.isPoint = true;
        target.point = *static_cast<const VantoEngine::Vector3*>(scriptrt::ObjectUnbox(value));
    }
    return target;
}

scriptrt::TypedArray<VantoEngine::Vector3>& TweenVectorTargets(TweenEngine& tween, size_t count)
{
    scriptrt::TypedArray<VantoEngine::Vector3>& targets = Checked::Ref(tween.vectorTargets, "The tween's targets");
    // The error names the last entry needed: a count of 3 against 2 targets reports index 2.
    if (targets.Length() < count)
        Checked::RaiseIndexOutOfRange(static_cast<int64_t>(count) - 1, targets.Length());
    return targets;
}

scriptrt::TypedArray<VantoEngine::Vector3>* TweenAmountTargets(TweenEngine& tween, size_t count)
{
    // `count` must be at least 2, because entry 1 is written below.
    auto& targets = *(tween.vectorTargets = scriptrt::NewArray<VantoEngine::Vector3>(count));
    VantoEngine::Vector3& amount = targets[1];
    // The given value replaces the zero, so an axis without a key stays 0.
    CombineTweenAmount(tween.arguments, amount, [](float, float given) { return given; });
    if (std::isfinite(amount.x) && std::isfinite(amount.y) && std::isfinite(amount.z))
        return &targets;
    GameLog::Error(Keys::kTweenAmountNotFiniteText);
    tween.DisposeTween();
    return nullptr;
}

// A distance of 10 at speed 4 gives a duration of 2.5.
void ApplyTweenSpeed(TweenEngine& tween, float distance)
{
    if (!TweenArguments::Contains(tween.arguments, TweenKey::Speed))
        return;
    // No way to go at speed 0 (0 / 0), a speed that is not a number and a negative speed give durations
    // that the lifecycle ends at once.
    tween.duration = distance / TweenArguments::ReadFloat(tween.arguments, TweenKey::Speed, 0.0f);
}

VantoEngine::Color ReadTweenColourKeys(scriptrt::Hashtable* table, VantoEngine::Color colour)
{
    if (TweenArguments::Contains(table, TweenKey::Color))
        return TweenArguments::ReadValue<VantoEngine::Color>(table, TweenKey::Color);
    // Each channel falls back to its own incoming value, so a table with only "r" leaves the other
    // three unchanged.
    colour.r = TweenArguments::ReadFloat(table, TweenKey::R, colour.r);
    colour.g = TweenArguments::ReadFloat(table, TweenKey::G, colour.g);
    colour.b = TweenArguments::ReadFloat(table, TweenKey::B, colour.b);
    colour.a = TweenArguments::ReadFloat(table, TweenKey::A, colour.a);
    return colour;
}

VantoEngine::Color EaseTweenColour(const TweenEngine& tween, const VantoEngine::Color& start,
                                   const VantoEngine::Color& end)
{
    return {tween.Ease(start.r, end.r), tween.Ease(start.g, end.g), tween.Ease(start.b, end.b),
            tween.Ease(start.a, end.a)};
}

// The result is not wrapped into 0 to 360: from 350 to 10 the difference is -340, so t = 1 gives
// 350 + 20 = 370, and from 10 to 350 it gives -10.
float ShortAngleLerp(float start, float end, float t)
{
    const float difference = end - start;
    if (difference < -180.0f)
        return start + ((360.0f - start) + end) * t;
    if (difference > 180.0f)
        return start - ((360.0f - end) + start) * t;
    return start + difference * t;
}

// With t = 1 each end is moved by a turn where needed, so plain easing from `start` then takes the
// short way.
VantoEngine::Vector3 ShortEndAngles(VantoEngine::Vector3 start, VantoEngine::Vector3 end)
{
    return {ShortAngleLerp(start.x, end.x, 1.0f), ShortAngleLerp(start.y, end.y, 1.0f),
            ShortAngleLerp(start.z, end.z, 1.0f)};
}
} // namespace Game
