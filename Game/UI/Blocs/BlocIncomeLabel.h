#pragma once

// A whole number on the HUD's bloc button: the bloc income of the player's nation, or, when not for the
// player, of the nation the map focuses (the player's when none is). 0 outside a bloc and for a member
// that does not lead it. Refreshed every frame; the text is set only when it changes. Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class BlocIncomeLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(BlocIncomeLabel)
public:
    // Scene data.
    bool forPlayer = true;

    void Refresh() override;
    void UpdateTooltipTimer() override;
};
} // namespace Game
