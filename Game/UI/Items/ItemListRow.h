#pragma once

// One row of the item list: the item's name and icon, its background by the player's progress and
// whether the player could start it now, following the player's entry while it shows it; a tap brings
// the item tree to the item. Main thread only.

#include "Game/UI/Foundation/SortedListPanel.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine::UI
{
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class GameWindowBase;
class ItemListRecord;
class ItemNode;
class NationItemEntry;

class ItemListRow : public SortedListRow
{
    SCRIPTRT_MANAGED_CLASS(ItemListRow)
public:
    // Scene data.
    VantoEngine::UI::Text* nameText = nullptr;
    VantoEngine::UI::Image* icon = nullptr;
    VantoEngine::UI::Image* background = nullptr;
    VantoEngine::Color availableColour{0.30f, 0.45f, 0.70f, 1.0f};
    VantoEngine::Color unavailableColour{0.45f, 0.45f, 0.45f, 1.0f};
    VantoEngine::Color completedColour{0.25f, 0.60f, 0.30f, 1.0f};
    GameWindowBase* ownerPanel = nullptr;
    // State.
    ItemNode* definition = nullptr;
    NationItemEntry* entry = nullptr;
    int32_t value = 0;

    void SetItem(scriptrt::ManagedObject* item) override;
    // A null record refreshes from the entry followed; another follows the player's entry of its item
    // (the earlier entry no longer).
    void SetRecord(ItemListRecord* record, int32_t shownValue);
    void ApplyColour(int32_t status);
    void OnClick();
    void OnDestroy();
    NationItemEntry* GetEntry() const { return entry; }

private:
    static void OnEntryChanged(NationItemEntry* changed, void* context);
    void ShowNameAndIcon();
    void Follow(NationItemEntry* next);
};

// The row the built list uses: it also answers whether its entry carries an action of a kind.
class ItemListActionFilterRow : public ItemListRow
{
    SCRIPTRT_MANAGED_CLASS(ItemListActionFilterRow)
public:
    // False without an entry.
    bool HasActionOfKind(int32_t kind) const;
};
} // namespace Game
