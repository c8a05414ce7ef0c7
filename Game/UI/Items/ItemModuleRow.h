#pragma once

// One row of the item module list: place and name, the entry's two figures, its value for the row's
// nation, and a button (interactable unless the entry is blocked) that opens the entry in the item
// window.

#include "Game/UI/Foundation/SortedListPanel.h"

namespace VantoEngine::UI
{
class Selectable;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class ItemRegistryEntry;

class ItemModuleRow : public SortedListRow
{
    SCRIPTRT_MANAGED_CLASS(ItemModuleRow)
public:
    // Place (from 1) and name.
    static constexpr const char* kPlaceNameFormat = "{0}. {1}";

    // Scene data.
    VantoEngine::UI::Text* nameLabel = nullptr;
    VantoEngine::UI::Text* firstValueLabel = nullptr;
    VantoEngine::UI::Text* secondValueLabel = nullptr;
    VantoEngine::UI::Text* nationValueLabel = nullptr;
    VantoEngine::UI::Selectable* openButton = nullptr;
    // State.
    ItemRegistryEntry* entry = nullptr;

    void SetItem(scriptrt::ManagedObject* value) override;
    void SetEntry(ItemRegistryEntry* value);
    void Refresh() override;
    void OnClick();

    ItemRegistryEntry* GetEntry() const { return entry; }
};
} // namespace Game
