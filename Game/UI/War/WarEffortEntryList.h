#pragma once

// The item chips of the player's war effort: one chip per entry the player's army lists (the items it
// still waits for), in the army's order; a chip opens the item tree on its entry. A refresh drops the
// chips of entries the army no longer lists and adds chips for new ones. Main thread only.

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/UI/Foundation/PlayerPanelBase.h"

namespace Game
{
class ItemFocusButton;
class ItemRegistryEntry;

class WarEffortEntryList : public PlayerPanelBase
{
    SCRIPTRT_MANAGED_CLASS(WarEffortEntryList)
public:
    // Scene data.
    ItemFocusButton* chipPrefab = nullptr;
    // State.
    OrderedMap<ItemRegistryEntry*, ItemFocusButton*> chipsByEntry;
    GameList<ItemFocusButton*> chips;

    void Init() override;
    // Shown again, it catches up with what changed while it was away.
    void OnEnable();
    void Refresh() override;
    // Nothing for none or for an entry that has its chip.
    void AddChip(ItemRegistryEntry* entry);
    void Populate();

    const GameList<ItemFocusButton*>& GetChips() const { return chips; }
};
} // namespace Game
