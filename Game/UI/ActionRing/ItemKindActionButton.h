#pragma once

// A nation ring button offering the action entry of one item registry kind (one entry per kind) from
// the player toward the focused nation: the claim kinds, the relations action and the bloc project.
// It shows when the entry's offer rule toward the nation holds, may act when the player's item module
// lets the entry start now, shows the success chance of the kind's action record when that has effects
// and, while it may not act, the days left of the player's running order of the kind (or of the second
// job kind). The click opens the item request window; the two claim
// kinds first open the province choice window, whose confirmation makes the request.

#include "Game/UI/ActionRing/MapActionButton.h"

namespace VantoEngine
{
class Sprite;
}

namespace Game
{
class ItemRegistryEntry;

class ItemKindActionButton : public MapActionButton
{
    SCRIPTRT_MANAGED_CLASS(ItemKindActionButton)
public:
    // Scene data.
    VantoEngine::UI::Text* remainingLabel = nullptr;
    int32_t kind = 0;
    int32_t jobKind = 0;
    VantoEngine::UI::Text* chanceLabel = nullptr;
    scriptrt::String* costLineKey = nullptr;
    VantoEngine::Sprite* costIcon = nullptr;
    // State: the registry's entry of the kind, found once.
    ItemRegistryEntry* entry = nullptr;

    ItemRegistryEntry* GetEntry();
    scriptrt::String* GetRemainingText() const;

    void SetUp() override;
    void Refresh() override;
    void AddTooltipLines() override;
    void OnClick();
};
} // namespace Game
