/*
 * Makes an object trail its parent with a delay instead of moving rigidly with it. Start records
 * the resting offset, and each Update closes part of the gap between the remembered world position
 * and that offset from the parent.
 */
#include "Game/UI/Map/SmoothFollower.h"

#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Settings/Time.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void SmoothFollower::Start()
{
    ownTransform = get_transform();
    // Read once, before any step: following changes the local position, so a later reading would
    // take the lag for the offset.
    offset = ownTransform->get_localPosition();
    current = ownTransform->get_position();
}

void SmoothFollower::Update()
{
    StepTowardsTarget(unscaledTime ? VantoEngine::Time::get_unscaledDeltaTime() : VantoEngine::Time::get_deltaTime());
}

void SmoothFollower::StepTowardsTarget(float seconds)
{
    // A step before Start (a designer's call on a fresh object) caches the transform itself.
    if (!VantoEngine::IsAlive(ownTransform))
        ownTransform = get_transform();
    VantoEngine::Transform* parent = ownTransform->get_parent();
    if (!VantoEngine::IsAlive(parent))
        return;
    const VantoEngine::Vector3 target = parent->get_position() + parent->get_rotation() * offset;
    // Rate 5 over 0.1 seconds covers half the gap, so 0 moves to 5 on the way to 10. The clamp
    // makes a long frame land on the target instead of overshooting.
    const auto approach = [seconds](float from, float to, float rate)
    { return from + (to - from) * VantoEngine::Mathf::Clamp(rate * seconds, 0.0f, 1.0f); };
    // Steps from the stored position, not the transform's, which the parent's own movement has
    // already carried along.
    current = {approach(current.x, target.x, followRates.x), approach(current.y, target.y, followRates.y),
               approach(current.z, target.z, followRates.z)};
    ownTransform->set_position(current);
}

SCRIPTRT_CLASS(SmoothFollower, "Game.dll", "Game", "SmoothFollower", VantoEngine::NovaBehaviour)
{
    using Self = SmoothFollower;
    c.AddField("followRates", &Self::followRates);
    c.AddField("unscaledTime", &Self::unscaledTime);
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::Update>("Update");
}
} // namespace Game
