#pragma once

// The game's sortable list: the listed items, the key and direction of the sort, and pooled rows that
// show a run of the items in order. Sorting is stable, so items that compare equal keep their list
// order. The lists of nations, provinces and items derive from it; each gives its own comparisons.
// also called SortedListView

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Transform;
} // namespace VantoEngine

namespace Game
{
class SortedListRow;

class SortedListPanel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SortedListPanel)
public:
    using ItemList = scriptrt::List<scriptrt::ManagedObject*>;

    // Scene data.
    SortedListRow* rowPrefab = nullptr;
    VantoEngine::Transform* rowParent = nullptr;
    float rowHeight = 30.0f;
    // State.
    ItemList* listed = nullptr;
    scriptrt::List<SortedListRow*>* rows = nullptr;
    bool descending = false;
    int32_t currentKey = 0;

    void Construct();

    // Overridable: the shown rows refreshed; the items from `first` shown in pooled rows (the second
    // number is kept for subclasses); the list sorted by a key in a direction (the base keeps it).
    virtual void Refresh();
    virtual void Show(ItemList* items, int32_t first, int32_t count);
    virtual void Sort(ItemList* items, int32_t key, bool inDescending);

    // Appends and refreshes; RemoveItem removes the first occurrence and refreshes.
    void AddItem(scriptrt::ManagedObject* item);
    void RemoveItem(scriptrt::ManagedObject* item);
    bool Contains(const scriptrt::ManagedObject* item) const;
    // The list sorted by the stored key and direction.
    void Resort();
    // Sorted, then shown from the start.
    virtual void Rebuild();
    // A new key sorts ascending; the same key again flips the direction.
    void SortBy(int32_t key);

    // -1, 0 or 1 in the stored direction; texts compare by UTF-16 code units.
    int32_t CompareInts(int32_t a, int32_t b) const;
    int32_t CompareFloats(float a, float b) const;
    int32_t CompareTexts(const scriptrt::String* a, const scriptrt::String* b) const;
    // The order players read names in, whatever the direction: letters without regard to case, then the
    // code units (so that only equal texts compare equal); a missing name first.
    static int32_t CompareNames(const scriptrt::String* a, const scriptrt::String* b);
    // Stable sort of the items by the comparison (negative: a first).
    template <class Compare> static void StableSort(ItemList* items, Compare compare);

    void SetDescending(bool value) { descending = value; }
    bool IsDescending() const { return descending; }
    int32_t GetCurrentKey() const { return currentKey; }
    void SetCurrentKey(int32_t value) { currentKey = value; }
    ItemList* GetListed() const { return listed; }
    scriptrt::List<SortedListRow*>* GetRows() const { return rows; }
    // The rows that show an item now.
    int32_t GetShownRowCount() const { return shownRows; }

private:
    static void StableSortRaw(ItemList* items, void* context,
                              int32_t (*compare)(void*, scriptrt::ManagedObject*, scriptrt::ManagedObject*));
    SortedListRow* TakeRow(int32_t index);
    int32_t shownRows = 0;
};

// One row of a sorted list: its place in the shown run and its item.
class SortedListRow : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(SortedListRow)
public:
    // State.
    int32_t placeIndex = 0;
    scriptrt::ManagedObject* item = nullptr;

    // Stores the item and refreshes the row.
    virtual void SetItem(scriptrt::ManagedObject* value);
    virtual void RefreshRow() { Refresh(); }

    scriptrt::ManagedObject* GetItem() const { return item; }
    int32_t GetPlaceIndex() const { return placeIndex; }
    void SetPlaceIndex(int32_t value) { placeIndex = value; }
};

template <class Compare> void SortedListPanel::StableSort(ItemList* items, Compare compare)
{
    StableSortRaw(items, &compare,
                  [](void* context, scriptrt::ManagedObject* a, scriptrt::ManagedObject* b)
                  { return static_cast<int32_t>((*static_cast<Compare*>(context))(a, b)); });
}
} // namespace Game
