/*
 * Drives the target's scale from a sine of unscaled time on each Update, while Show and Hide
 * switch the target on and off.
 */
#include "Game/UI/Tutorials/HintMarker.h"

#include <cmath>

#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Settings/Time.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void HintMarker::Show()
{
    NationComponent::SetActiveIfChanged(target, true);
}

void HintMarker::Hide()
{
    NationComponent::SetActiveIfChanged(target, false);
    // Update does nothing once the target is inactive, so without this reset the last pulse's size
    // would stay on it.
    if (VantoEngine::IsAlive(target))
        target->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
}

bool HintMarker::IsShown() const
{
    return VantoEngine::IsAlive(target) && target->get_activeSelf();
}

void HintMarker::Update()
{
    if (!IsShown())
        return;
    // The sine runs from -1 to 1, so with an amplitude of 0.1 the scale stays between 0.9 and 1.1.
    // Unscaled time keeps the pulse going while game time is stopped.
    const float scale = 1.0f + kPulseAmplitude * std::sin(VantoEngine::Time::get_unscaledTime() * kPulsePerSecond);
    target->get_transform()->set_localScale({scale, scale, 1.0f});
}

SCRIPTRT_CLASS(HintMarker, "Game.dll", "Game", "HintMarker", VantoEngine::NovaBehaviour)
{
    c.AddField("target", &HintMarker::target);
    c.AddField("number", &HintMarker::number);
    c.AddField("raised", &HintMarker::raised);
    c.AddMethod<&HintMarker::Update>("Update");
}
} // namespace Game
