#pragma once

// One option of the player nation in the option chooser: the option's icon and name on a toggle of the
// chooser's group. Switched on, it makes its option the nation's active option; its tooltip is the
// option's name.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Image;
class Toggle;
} // namespace VantoEngine::UI

namespace Game
{
class NationOption;

class NationOptionToggle : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(NationOptionToggle)
public:
    // Scene data.
    VantoEngine::UI::Image* icon = nullptr;
    // State.
    VantoEngine::UI::Toggle* toggle = nullptr;
    NationOption* option = nullptr;
    Nation* nation = nullptr;

    // The base's start-up, then the toggle of the row's own object.
    void SetUp() override;
    bool FillTooltip() override;
    void OnToggleChanged();
};
} // namespace Game
