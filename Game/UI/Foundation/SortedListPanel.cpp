/*
 * Keeps items in a list and shows them in rows that are made once and then reused. SortBy settles
 * key and direction, then Rebuild has Sort order the list and Show bind the items to rows;
 * shownRows records how many rows Refresh may touch. The base Sort orders nothing: a subclass does
 * that with StableSort and the comparisons, most of which read the stored direction.
 */
#include "Game/UI/Foundation/SortedListPanel.h"

#include <algorithm>
#include <vector>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
// Must run before anything else, since the other methods use both lists without a null check.
void SortedListPanel::Construct()
{
    listed = ItemList::New();
    rows = scriptrt::List<SortedListRow*>::New();
}

// Rows redraw the items they already hold. An item just added gets a row only with the next Show
// or Rebuild.
void SortedListPanel::Refresh()
{
    for (int32_t i = 0; i < shownRows && i < rows->Count(); ++i)
        if (VantoEngine::IsAlive((*rows)[i]))
            (*rows)[i]->RefreshRow();
}

SortedListRow* SortedListPanel::TakeRow(int32_t index)
{
    // Show asks for 0, 1, 2 and so on, so the pool grows by at most one row per call.
    while (rows->Count() <= index)
    {
        SortedListRow* row = VantoEngine::Object::Instantiate<SortedListRow>(rowPrefab);
        VantoEngine::Transform* transform = row->get_transform();
        transform->SetParent(rowParent != nullptr ? rowParent : get_transform(), false);
        transform->set_localScale({1.0f, 1.0f, 1.0f});
        rows->Add(row);
    }
    SortedListRow* row = (*rows)[index];
    // Rows stack downwards from the parent's top edge, one row height apart.
    if (auto* rect = dynamic_cast<VantoEngine::RectTransform*>(row->get_transform()))
        rect->set_anchoredPosition({rect->get_anchoredPosition().x, -rowHeight * static_cast<float>(index)});
    return row;
}

void SortedListPanel::Show(ItemList* items, int32_t first, int32_t /*count*/)
{
    const int32_t total = items != nullptr ? items->Count() : 0;
    const int32_t start = std::max(first, 0);
    // Counts rows, not items: with first 5 and eight items, items 5 to 7 go to rows 0 to 2.
    // Without a prefab it stays 0 and existing rows are hidden.
    int32_t used = 0;
    if (rowPrefab != nullptr)
        for (int32_t i = start; i < total; ++i, ++used)
        {
            SortedListRow* row = TakeRow(used);
            NationComponent::SetActiveIfChanged(row->get_gameObject(), true);
            // Set before the item, because SetItem redraws at once and may need the place.
            row->SetPlaceIndex(used);
            row->SetItem((*items)[i]);
        }
    // Surplus rows are hidden, not destroyed, and keep their old item.
    for (int32_t i = used; i < rows->Count(); ++i)
        if (VantoEngine::IsAlive((*rows)[i]))
            NationComponent::SetActiveIfChanged((*rows)[i]->get_gameObject(), false);
    shownRows = used;
}

// An override must store the direction too, as the comparisons read the field and not this
// argument.
void SortedListPanel::Sort(ItemList* /*items*/, int32_t /*key*/, bool inDescending)
{
    SetDescending(inDescending);
}

void SortedListPanel::AddItem(scriptrt::ManagedObject* item)
{
    listed->Add(item);
    Refresh();
}

void SortedListPanel::RemoveItem(scriptrt::ManagedObject* item)
{
    // Matches by identity. Stopping at the first hit also avoids walking on over shifted indices.
    for (int32_t i = 0; i < listed->Count(); ++i)
        if ((*listed)[i] == item)
        {
            listed->RemoveAt(i);
            break;
        }
    Refresh();
}

bool SortedListPanel::Contains(const scriptrt::ManagedObject* item) const
{
    for (int32_t i = 0; i < listed->Count(); ++i)
        if ((*listed)[i] == item)
            return true;
    return false;
}

void SortedListPanel::Resort()
{
    Sort(listed, currentKey, descending);
}

void SortedListPanel::Rebuild()
{
    Resort();
    Show(listed, 0, 0);
}

void SortedListPanel::SortBy(int32_t key)
{
    // Compared with the old key, so this precedes the assignment. A new panel already holds key 0,
    // so a first SortBy(0) descends.
    descending = key == currentKey ? !descending : false;
    currentKey = key;
    Rebuild();
}

int32_t SortedListPanel::CompareInts(int32_t a, int32_t b) const
{
    // Comparing avoids the overflow that a subtraction could have.
    const int32_t order = a < b ? -1 : (a > b ? 1 : 0);
    return descending ? -order : order;
}

int32_t SortedListPanel::CompareFloats(float a, float b) const
{
    // NaN would give 0 against any number, so a consistent order needs real numbers.
    const int32_t order = a < b ? -1 : (a > b ? 1 : 0);
    return descending ? -order : order;
}

int32_t SortedListPanel::CompareNames(const scriptrt::String* a, const scriptrt::String* b)
{
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    const int32_t folded = scriptrt::StringCompareOrdinalIgnoreCase(a, b);
    if (folded != 0)
        return folded < 0 ? -1 : 1;
    // Reached when only case differs: "Anna" precedes "anna", as 'A' is 65 and 'a' is 97.
    const int32_t common = std::min(a->Length(), b->Length());
    for (int32_t i = 0; i < common; ++i)
        if (a->Chars()[i] != b->Chars()[i])
            return a->Chars()[i] < b->Chars()[i] ? -1 : 1;
    return a->Length() < b->Length() ? -1 : (a->Length() > b->Length() ? 1 : 0);
}

int32_t SortedListPanel::CompareTexts(const scriptrt::String* a, const scriptrt::String* b) const
{
    // Length -1 puts a missing text below the empty one; descending, it comes last.
    const int32_t lengthA = a != nullptr ? a->Length() : -1;
    const int32_t lengthB = b != nullptr ? b->Length() : -1;
    int32_t order = 0;
    // A missing text sorts before every text, the empty one included.
    if (a == nullptr || b == nullptr)
        order = lengthA < lengthB ? -1 : (lengthA > lengthB ? 1 : 0);
    else
    {
        const int32_t common = std::min(lengthA, lengthB);
        for (int32_t i = 0; i < common && order == 0; ++i)
            order = a->Chars()[i] < b->Chars()[i] ? -1 : (a->Chars()[i] > b->Chars()[i] ? 1 : 0);
        if (order == 0)
            order = lengthA < lengthB ? -1 : (lengthA > lengthB ? 1 : 0);
    }
    return descending ? -order : order;
}

void SortedListPanel::StableSortRaw(ItemList* items, void* context,
                                    int32_t (*compare)(void*, scriptrt::ManagedObject*, scriptrt::ManagedObject*))
{
    if (items == nullptr || items->Count() < 2)
        return;
    auto* first = &(*items)[0];
    // Equal items answer false both ways and keep their order, in descending sorts too.
    std::stable_sort(first, first + items->Count(),
                     [&](scriptrt::ManagedObject* a, scriptrt::ManagedObject* b)
                     { return compare(context, a, b) < 0; });
    // The sort writes past the list's own methods, so the change is marked by hand.
    ++items->version;
}

void SortedListRow::SetItem(scriptrt::ManagedObject* value)
{
    item = value;
    RefreshRow();
}

SCRIPTRT_CLASS(SortedListPanel, "Game.dll", "Game", "SortedListPanel", VantoEngine::NovaBehaviour)
{
    using Self = SortedListPanel;
    c.AddField("rowPrefab", &Self::rowPrefab);
    c.AddField("rowParent", &Self::rowParent);
    c.AddField("rowHeight", &Self::rowHeight);
    c.AddMethod<&Self::Construct>(".ctor");
}

SCRIPTRT_CLASS(SortedListRow, "Game.dll", "Game", "SortedListRow", NationComponent) {}
} // namespace Game
