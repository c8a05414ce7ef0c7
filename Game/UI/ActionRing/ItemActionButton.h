#pragma once

// A nation ring button offering one secondary entry of the item registry (a kind of action) from the
// player toward the focused nation. Whether it shows is the entry's own offer rule toward the focused
// nation (ItemRegistryEntry::GetOfferToward); whether it may act is the player's item module's start
// test. It shows the entry's success chance, or the days left of the player's running order of the
// kind; its tooltip names an action-point shortfall. The click opens the item request window, or for the
// province kind the province choice window, whose confirmation makes the request.

#include "Game/UI/ActionRing/MapActionButton.h"

namespace VantoEngine
{
class Sprite;
}

namespace Game
{
class ItemRegistry;
class ItemRegistryEntry;
class NationItemModule;

class ItemActionButton : public MapActionButton
{
    SCRIPTRT_MANAGED_CLASS(ItemActionButton)
public:
    // Scene data.
    int32_t kind = 0;
    VantoEngine::UI::Text* percentText = nullptr;
    VantoEngine::UI::Text* remainingText = nullptr;
    scriptrt::String* costKey = nullptr;
    VantoEngine::Sprite* costIcon = nullptr;
    // State: the registry's entry, found once.
    ItemRegistryEntry* entry = nullptr;

    ItemRegistryEntry* GetEntry();
    int32_t GetActionId() const;
    // The nation an order is aimed at (the rebel kind's member with a rebel nation).
    Nation* ResolveTarget(Nation* focused) const;
    // The days left of the player's order of the kind toward the nation; empty without one.
    scriptrt::String* GetRemainingText(Nation* nation) const;

    void SetUp() override;
    void Refresh() override;
    void AddTooltipLines() override;
    // The six request kinds go through the shortcuts of the panel holding the ring, the others straight here.
    void OnClick();
    // The request of the kind from the player toward the focused nation (its rebel member for the rebel
    // kind), or the province choice first for the province kind; whether a window opened.
    static bool OpenRequest(ItemRegistry* registry, int32_t kind, Nation* player, Nation* focused);

    // The player's item module, or none.
    NationItemModule* PlayerItems() const;
    // The action-point line of a refused entry when the player has fewer points than the `need` it costs.
    static void AddCostLine(Nation* player, int32_t need, scriptrt::String* costKey, VantoEngine::Sprite* costIcon);

private:
    void HideWhole();
    void ShowPercent(bool shown);
};
} // namespace Game
