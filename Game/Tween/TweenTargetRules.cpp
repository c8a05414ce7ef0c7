#include "Game/Tween/TweenTargetRules.h"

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

void ApplyTweenSpeed(TweenEngine& tween, float distance)
{
    if (!TweenArguments::Contains(tween.arguments, TweenKey::Speed))
        return;
    // No way to go at speed 0 (0 / 0), a speed that is not a number and a negative speed give durations
    // that the lifecycle ends at once.
    tween.duration = distance / TweenArguments::ReadFloat(tween.arguments, TweenKey::Speed, 0.0f);
}

float ShortAngleLerp(float start, float end, float t)
{
    const float difference = end - start;
    if (difference < -180.0f)
        return start + ((360.0f - start) + end) * t;
    if (difference > 180.0f)
        return start - ((360.0f - end) + start) * t;
    return start + difference * t;
}

VantoEngine::Vector3 ShortEndAngles(VantoEngine::Vector3 start, VantoEngine::Vector3 end)
{
    return {ShortAngleLerp(start.x, end.x, 1.0f), ShortAngleLerp(start.y, end.y, 1.0f),
            ShortAngleLerp(start.z, end.z, 1.0f)};
}
} // namespace Game
