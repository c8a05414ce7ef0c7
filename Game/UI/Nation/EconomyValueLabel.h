#pragma once

// The economy module's value of the player's nation (the nation selector set) or of the nation focused
// on the map, else the player's.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class EconomyValueLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(EconomyValueLabel)
public:
    // Scene data.
    VantoEngine::UI::Text* valueText = nullptr;

    void Refresh() override;
};
} // namespace Game
