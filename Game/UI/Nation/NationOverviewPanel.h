#pragma once

// The Overview screen of the category window over the shown nation: its widgets (civilisations, the
// state set's level, the level modules) refreshed together whenever the screen comes up; the category
// window refreshes each of them with the game's time.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class NationOverviewPanel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(NationOverviewPanel)
public:
    void OnEnable();
};
} // namespace Game
