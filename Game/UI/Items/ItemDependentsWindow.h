#pragma once

// A small window over one of the player's items: its name and icon and a chip for every item that
// requires it and is running or completed; a chip leads to the item tree on its item. The chips are
// pooled for the window's life. Main thread only.

#include "Game/UI/Foundation/GameWindowBase.h"

namespace VantoEngine::UI
{
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class ItemFocusButton;
class NationItemEntry;

class ItemDependentsWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(ItemDependentsWindow)
public:
    // Scene data (every object optional but the chip prefab).
    VantoEngine::UI::Text* titleText = nullptr;
    VantoEngine::UI::Image* iconImage = nullptr;
    VantoEngine::Transform* chipParent = nullptr;
    ItemFocusButton* chipPrefab = nullptr;
    // State.
    scriptrt::List<ItemFocusButton*>* chips = nullptr;

    void RegisterWithPanelManager() override;
    // Nothing for a null entry.
    void ShowEntry(NationItemEntry* entry);

private:
    ItemFocusButton* TakeChip();
};
} // namespace Game
