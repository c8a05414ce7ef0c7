#pragma once

// The Economy screen of the category window over the shown nation: the three category bars and the
// cash and balance labels, refreshed together whenever the screen comes up, and the button that puts
// the player's level decision before the player.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class EconomyPanel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(EconomyPanel)
public:
    void OnEnable() { Refresh(); }
    // The shown-nation widgets below the screen.
    void Refresh() override;
    // The level decision window for the player's nation.
    void OpenLevelDecision();
};
} // namespace Game
