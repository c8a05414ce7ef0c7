#pragma once

// The number of units a nation has in service, refreshed by the widget group above it: the player's
// nation with the option flag set (the default), otherwise the nation focused on the map or, without
// one, the player's. Main thread only.

#include "Game/UI/Hud/SelectedNationWidget.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class UnitTotalLabel : public SelectedNationWidget
{
    SCRIPTRT_MANAGED_CLASS(UnitTotalLabel)
public:
    // Scene data.
    VantoEngine::UI::Text* label = nullptr;

    // Without a nation the label keeps its text.
    void Refresh() override;
};
} // namespace Game
