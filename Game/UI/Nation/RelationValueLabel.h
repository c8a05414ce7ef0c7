#pragma once

// The relation of the nation focused on the map (the component's own nation when none is focused)
// toward the component's nation, in whole points; hidden over the focused nation itself.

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
};
} // namespace Game
