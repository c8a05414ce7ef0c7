#pragma once

// The player nation's item entries as a sortable list: filled with the entries that are shown and
// available, kept in step through the item module's entry-change listener, pruned from the end, and
// sorted by name, the two figures or the value for the player (ascending or descending). Main thread
// only.

#include <cstdint>

#include "Game/UI/Foundation/SortedListPanel.h"

namespace Game
{
class ItemRegistryEntry;
class Nation;
class NationItemModule;

class ItemModuleList : public SortedListPanel
{
    SCRIPTRT_MANAGED_CLASS(ItemModuleList)
public:
    static constexpr int32_t kSortByName = 0;
    static constexpr int32_t kSortByFirstFigure = 1;
    static constexpr int32_t kSortBySecondFigure = 2;
    static constexpr int32_t kSortByNationValue = 3;

    // State.
    Nation* playerNation = nullptr;

    void Start();
    void OnDestroy();

    // Adds every entry that counts, listens for changes and shows the list from the start.
    void Fill();
    void Rebuild() override;
    // Walks from the last item to the first, so the indices still to visit stay valid.
    void Prune();
    void OnEntryChanged(ItemRegistryEntry* entry);
    void Sort(ItemList* items, int32_t key, bool inDescending) override;

    // What a row and the sort read of an entry.
    static bool IsShown(const ItemRegistryEntry* entry);
    static bool IsAvailable(const ItemRegistryEntry* entry);
    // Shown, available and named by a key.
    static bool Counts(const ItemRegistryEntry* entry);
    static bool HasKey(const ItemRegistryEntry* entry);
    static scriptrt::String* GetKey(const ItemRegistryEntry* entry);
    static int32_t GetFirstFigure(const ItemRegistryEntry* entry);
    static int32_t GetSecondFigure(const ItemRegistryEntry* entry);
    static int32_t GetNationValue(const ItemRegistryEntry* entry, Nation* nation);
    static bool IsBlocked(const ItemRegistryEntry* entry);

    Nation* GetPlayerNation() const { return playerNation; }

private:
    NationItemModule* Module() const;
    NationItemModule* listenedModule = nullptr;
};
} // namespace Game
