#pragma once

// A context menu button offering one secondary entry of the item registry from the player toward the
// focused nation, by the same offer rule as the nation ring's item buttons
// (ItemRegistryEntry::GetOfferToward). It may act when the player's item module can start the entry
// toward the nation; it shows the success chance while usable and the running operation's remaining
// time otherwise; its tooltip is empty while usable and names an action-point shortfall otherwise.
// The click opens the entry's request window, or for the province kind the province choice window.

#include "Game/UI/ActionRing/MapActionButton.h"

namespace Game
{
class ItemRegistryEntry;

class RegistryActionButton : public MapActionButton
{
    SCRIPTRT_MANAGED_CLASS(RegistryActionButton)
public:
    // Scene data.
    int32_t kind = 0;
    VantoEngine::UI::Text* chanceLabel = nullptr;
    VantoEngine::UI::Text* statusLabel = nullptr;
    // State: the secondary entry, found once.
    ItemRegistryEntry* entry = nullptr;

    int32_t GetEntryId() const;
    ItemRegistryEntry* GetEntry();
    Nation* ResolveTarget(Nation* nation) const;
    // The remaining time of the player's operation of the kind toward the focused nation; empty without.
    scriptrt::String* GetStatusText() const;

    void Refresh() override;
    bool FillTooltip() override;
    void OnClick();
};
} // namespace Game
