#pragma once

// The Economy screen of the category window over the shown nation: its widgets (category bars, stage,
// tier, cash and balance) refreshed together whenever the screen comes up (the category window refreshes
// each of them with the game's time), and the button that puts the player's level decision before the
// player.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class EconomyPanel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(EconomyPanel)
public:
    void OnEnable() { RefreshWidgets(); }
    // The shown-nation widgets below the screen.
    void RefreshWidgets();
    // The level decision window for the player's nation.
    void OpenLevelDecision();
};
} // namespace Game
