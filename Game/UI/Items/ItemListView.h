#pragma once

// The item tree window's flat list of the shown tree: every item, depth first, for which the player has
// an entry, narrowed by tag filters (an item must carry every tag; an item left out still has its
// children visited; an item the player has no entry of hides its subtree), in tree order or sorted by
// name or by place in the tree, either way round. The base keeps the records, the rows and the sort.
// Main thread only.

#include <cstdint>
#include <vector>

#include "Game/UI/Foundation/SortedListPanel.h"

namespace VantoEngine::UI
{
class Dropdown;
} // namespace VantoEngine::UI

namespace Game
{
class ItemCategory;
class ItemFilterDefinition;
class ItemFilterToggle;
class ItemNode;
class ItemRegistryEntry;

// One listed item: its definition, its place in the tree walk and its shown name.
class ItemListRecord : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ItemListRecord)
public:
    static ItemListRecord* New(ItemNode* definition, int32_t sequenceIndex, scriptrt::String* displayName);
    // The display text of the name key; without one, the stored name through the text table.
    static scriptrt::String* GetDisplayName(const ItemNode* definition);

    ItemNode* definition = nullptr;
    int32_t sequenceIndex = 0;
    scriptrt::String* displayName = nullptr;
};

class ItemListView : public SortedListPanel
{
    SCRIPTRT_MANAGED_CLASS(ItemListView)
public:
    static constexpr int32_t kUnsorted = -1;
    static constexpr int32_t kByName = 0;
    static constexpr int32_t kByIndex = 1;

    // Scene data.
    VantoEngine::UI::Dropdown* filterDropdown = nullptr;
    // State.
    ItemCategory* source = nullptr;
    int32_t nextSequenceIndex = 0;
    scriptrt::List<ItemFilterDefinition*>* filterDefinitions = nullptr;

    void Construct();
    void OnDestroy();
    void SetSource(ItemCategory* tree);
    void RefreshFromSource();
    // The view refreshes on the player's entry changes (added once however often it is asked).
    void SubscribeToEntries();

    void SetFilterDefinitions(scriptrt::List<ItemFilterDefinition*>* definitions);
    // The dropdown's choice: its tag the only filter, or none for tag 0; the toggles show what it left.
    void OnFilterSelected(int32_t index);
    // A toggle of one tag filter of this view (kept once).
    void AddFilterToggle(ItemFilterToggle* toggle);
    void AddFilter(int32_t tag);
    void RemoveFilter(int32_t tag);
    void ResetFilters();
    // Mode 0 by name, 1 by place in the tree, any other leaves the order (stable: equal records keep it).
    void Sort(ItemList* items, int32_t mode, bool inDescending) override;
    int32_t GetSortMode() const { return GetCurrentKey(); }
    const std::vector<int32_t>& GetFilters() const { return filters; }

private:
    void AddTree(ItemNode* definition);
    static void OnEntriesChanged(ItemRegistryEntry* entry, void* context);
    void Unsubscribe();

    std::vector<int32_t> filters;
    std::vector<ItemFilterToggle*> filterToggles;
    class NationItemModule* listenedItems = nullptr;
};
} // namespace Game
