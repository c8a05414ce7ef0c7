#pragma once

// The nation ring's button to the war window: shown while the player is at war with the focused
// nation on a front that is not closed; a click on a fighting front shows the war window over it.

#include "Game/UI/ActionRing/MapActionButton.h"

namespace Game
{
class War;

class WarWindowButton : public MapActionButton
{
    SCRIPTRT_MANAGED_CLASS(WarWindowButton)
public:
    // State: the war Refresh found.
    War* war = nullptr;

    void Refresh() override;
    void OnClick();
};
} // namespace Game
