/*
 * Keeps the counter button that was set up last reachable through a static pointer, and switches
 * its scene button on or off for callers.
 */
#include "Game/UI/Hud/HudCounterButton.h"

#include "Game/Model/Base/Checked.h"
#include "UILibrary/Controls/Button.h"

namespace Game
{
HudCounterButton* HudCounterButton::GetInstance()
{
    // Nothing here clears the pointer, so a destroyed instance is turned into null.
    return VantoEngine::IsAlive(s_Instance) ? s_Instance : nullptr;
}

void HudCounterButton::SetUp()
{
    NationComponent::SetUp();
    s_Instance = this;
}

void HudCounterButton::SetInteractable(bool interactable)
{
    Checked::Ref(VantoEngine::IsAlive(button) ? button : nullptr, "the counter's button")
        .set_interactable(interactable);
}

SCRIPTRT_CLASS(HudCounterButton, "Game.dll", "Game", "HudCounterButton", NationComponent)
{
    c.AddField("button", &HudCounterButton::button);
}
} // namespace Game
