#pragma once

// A HUD button shown only while the player's nation leads its bloc or owns more than one province; a
// press opens the nation record window on the player's nation (the game stops while it is up) in the
// map modes the HUD serves, and does nothing in the others. The component sits on an object that stays
// active and shows or hides its target, the button, every frame. Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class NationActionButton : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(NationActionButton)
public:
    // Scene data.
    VantoEngine::GameObject* target = nullptr;

    // The player's nation leads its bloc, or owns more than one province (false without a player).
    static bool IsAvailable();
    // The target shown exactly while IsAvailable holds; nothing without a target.
    void Refresh() override;
    void UpdateTooltipTimer() override;
    void OnPress();
};
} // namespace Game
