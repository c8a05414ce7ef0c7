#pragma once

// The relation of the nation focused on the map (the component's own nation when none is focused)
// toward the component's nation, in whole points, rounded down; the text's object (the component's own
// without a text) is hidden over the focused nation itself. Refreshed every frame, so the component may
// sit on an object that stays active above its text.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class RelationValueLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(RelationValueLabel)
public:
    // Scene data.
    VantoEngine::UI::Text* valueText = nullptr;

    void Refresh() override;
    void UpdateTooltipTimer() override;
};
} // namespace Game
