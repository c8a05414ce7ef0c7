#pragma once

// The head of a nation's panel: the score of the nation focused on the map (the player's without one),
// and its relation toward the player, hidden when the nation is the player's own. The widget group
// above it refreshes it when the focus moves and on the windows' time steps. Main thread only.

#include "Game/UI/Hud/SelectedNationWidget.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class NationValueHeader : public SelectedNationWidget
{
    SCRIPTRT_MANAGED_CLASS(NationValueHeader)
public:
    // Scene data (the base's option flag is unused: the header follows the focus).
    VantoEngine::UI::Text* valueLabel = nullptr;
    VantoEngine::UI::Text* relationLabel = nullptr;

    // Nothing without a nation.
    void Refresh() override;
};
} // namespace Game
