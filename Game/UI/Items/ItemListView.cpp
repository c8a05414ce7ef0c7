/*
 * Flattens an item tree into records and rebuilds that list whenever its tree, filters or entries
 * change. Each of these paths ends in SetSource, which empties the list, lets AddTree walk the
 * roots with the filters in force and hands the result to the base's Rebuild. Nothing is patched
 * in place, so the source, the filters and the player's entries together decide what is listed.
 * Entry changes arrive only after SubscribeToEntries, through the handler registered on the
 * player's module.
 */
#include "Game/UI/Items/ItemListView.h"

#include <algorithm>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemCategory.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Items/ItemFilterToggle.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Dropdown.h"
#include "UILibrary/Controls/Toggle.h"

namespace Game
{
namespace
{
NationItemModule* ListPlayerItems()
{
    Nation* player = GetSessionPlayerNation();
    return player != nullptr ? NationItemModule::Of(player->GetItemModule()) : nullptr;
}

void ListFilterChosen(ItemListView* view, int32_t index)
{
    view->OnFilterSelected(index);
}
} // namespace

ItemListRecord* ItemListRecord::New(ItemNode* definition, int32_t sequenceIndex, scriptrt::String* displayName)
{
    auto* record = static_cast<ItemListRecord*>(scriptrt::ObjectNew(StaticClass()));
    record->definition = definition;
    record->sequenceIndex = sequenceIndex;
    // Looked up once per record, so sorting by name compares stored strings instead of searching
    // the text table at each comparison.
    record->displayName = displayName;
    return record;
}

scriptrt::String* ItemListRecord::GetDisplayName(const ItemNode* definition)
{
    if (!ScreenText::IsNullOrEmpty(definition->nameKey))
        return TextTable::LookUp(definition->nameKey);
    return TextTable::LookUp(definition->name);
}

void ItemListView::Construct()
{
    SortedListPanel::Construct();
    // Mode -1 matches neither sort, so the records stay in the order of the walk until another
    // mode is set.
    SetCurrentKey(kUnsorted);
}

void ItemListView::OnDestroy()
{
    Unsubscribe();
}

void ItemListView::SetSource(ItemCategory* tree)
{
    if (tree == nullptr)
        return;
    // Stored before the list is checked, so a tree given while there is no list yet can still be
    // shown by a later RefreshFromSource. A null tree leaves the earlier source in place.
    source = tree;
    if (listed == nullptr)
        return;
    listed->Clear();
    for (int32_t i = 0; tree->rootNodes != nullptr && i < tree->rootNodes->Count(); ++i)
        AddTree((*tree->rootNodes)[i]);
    // Sorted by the mode and direction held, then shown from the start.
    Rebuild();
}

void ItemListView::AddTree(ItemNode* definition)
{
    if (definition == nullptr)
        return;
    NationItemModule* items = ListPlayerItems();
    NationItemEntry* entry = items != nullptr ? items->FindState(definition->key) : nullptr;
    if (entry == nullptr)
        return;
    // With no filters all_of is true, so every item with an entry is listed. With filters 2 and 7,
    // an item tagged only 2 is left out.
    const bool passes =
        std::all_of(filters.begin(), filters.end(), [entry](int32_t tag) { return entry->HasTag(tag); });
    // A parent takes its number before its children, which gives tree order. The counter isn't
    // reset between rebuilds: if the first walk lists five items as 0 to 4, the next starts at 5,
    // and only the order within one list matters.
    if (passes)
        listed->Add(ItemListRecord::New(definition, nextSequenceIndex++, ItemListRecord::GetDisplayName(definition)));
    // A child is listed on its own merits, whether its parent passed or not.
    for (int32_t i = 0; definition->children != nullptr && i < definition->children->Count(); ++i)
        AddTree((*definition->children)[i]);
}

void ItemListView::RefreshFromSource()
{
    if (source != nullptr)
        SetSource(source);
}

void ItemListView::OnEntriesChanged(ItemRegistryEntry*, void* context)
{
    auto* view = static_cast<ItemListView*>(context);
    // The whole list is rebuilt whichever entry changed. A view that isn't active skips this and
    // catches up at its next SetSource or RefreshFromSource.
    if (VantoEngine::IsAlive(view) && view->get_gameObject()->get_activeInHierarchy())
        view->RefreshFromSource();
}

void ItemListView::Unsubscribe()
{
    // The handler comes off the module it was added to, which needn't be the current player's
    // module any more.
    if (listenedItems != nullptr)
        listenedItems->RemoveEntryChangedHandler(&OnEntriesChanged, this);
    listenedItems = nullptr;
}

void ItemListView::SubscribeToEntries()
{
    NationItemModule* items = ListPlayerItems();
    // The same module again changes nothing, which keeps the handler single; after a change of
    // player the handler moves to the new module. Without a player module the earlier subscription
    // stays.
    if (items == nullptr || items == listenedItems)
        return;
    Unsubscribe();
    items->AddEntryChangedHandler(&OnEntriesChanged, this);
    listenedItems = items;
}

void ItemListView::Sort(ItemList* items, int32_t mode, bool inDescending)
{
    // Neither StableSort nor the comparisons get the direction as an argument, so it has to be set
    // before they run. The mode is stored even when it sorts nothing, and GetSortMode then reports
    // it.
    SetDescending(inDescending);
    SetCurrentKey(mode);
    if (mode == kByName)
        StableSort(items,
                   [this](scriptrt::ManagedObject* a, scriptrt::ManagedObject* b) {
                       return CompareTexts(static_cast<ItemListRecord*>(a)->displayName,
                                           static_cast<ItemListRecord*>(b)->displayName);
                   });
    else if (mode == kByIndex)
        StableSort(items,
                   [this](scriptrt::ManagedObject* a, scriptrt::ManagedObject* b)
                   {
                       return CompareInts(static_cast<ItemListRecord*>(a)->sequenceIndex,
                                          static_cast<ItemListRecord*>(b)->sequenceIndex);
                   });
}

void ItemListView::SetFilterDefinitions(scriptrt::List<ItemFilterDefinition*>* definitions)
{
    if (filterDropdown == nullptr)
        return;
    // Stored even when null or empty: the dropdown is then hidden and OnFilterSelected turns down
    // every index.
    filterDefinitions = definitions;
    const bool any = definitions != nullptr && definitions->Count() > 0;
    NationComponent::SetActiveIfChanged(filterDropdown->get_gameObject(), any);
    if (!any)
        return;
    filterDropdown->ClearOptions();
    auto* names = scriptrt::List<scriptrt::String*>::New();
    // Option i stands for definition i, and OnFilterSelected relies on that, so no definition may
    // be skipped here or be null.
    for (int32_t i = 0; i < definitions->Count(); ++i)
        names->Add(TextTable::LookUp((*definitions)[i]->nameKey));
    filterDropdown->AddOptions(names);
    // Chosen before the listener hears: the first choice shows without being applied.
    filterDropdown->set_value(0);
    auto* chosen = VantoEngine::EventAction<int32_t>::FromFunction<&ListFilterChosen>(this);
    // Removing first keeps a repeated call from adding the listener twice and applying each choice
    // twice.
    filterDropdown->get_onValueChanged()->RemoveListener(chosen);
    filterDropdown->get_onValueChanged()->AddListener(chosen);
}

void ItemListView::OnFilterSelected(int32_t index)
{
    if (filterDefinitions == nullptr || index < 0 || index >= filterDefinitions->Count())
        return;
    filters.clear();
    // A choice with tag 7 leaves 7 as the only filter, whatever toggles had added before; tag 0
    // leaves none, and the full list returns.
    if (const int32_t tag = (*filterDefinitions)[index]->tag; tag != 0)
        filters.push_back(tag);
    // A toggle left lit over a cleared filter would need two taps to filter again.
    for (ItemFilterToggle* filter : filterToggles)
        if (VantoEngine::IsAlive(filter) && filter->toggle != nullptr)
            filter->toggle->Set(std::find(filters.begin(), filters.end(), filter->tag) != filters.end(), false);
    // One rebuild, after the filters and the toggles agree.
    RefreshFromSource();
}

void ItemListView::AddFilterToggle(ItemFilterToggle* toggle)
{
    // The pointers aren't removed again, so a toggle may be destroyed while listed here; that is
    // why OnFilterSelected checks each one before using it.
    if (std::find(filterToggles.begin(), filterToggles.end(), toggle) == filterToggles.end())
        filterToggles.push_back(toggle);
}

void ItemListView::AddFilter(int32_t tag)
{
    // A tag already in force returns without a rebuild, as the result would be the same.
    if (std::find(filters.begin(), filters.end(), tag) != filters.end())
        return;
    filters.push_back(tag);
    RefreshFromSource();
}

void ItemListView::RemoveFilter(int32_t tag)
{
    // An unknown tag removes nothing, but the list is still rebuilt.
    std::erase(filters, tag);
    RefreshFromSource();
}

void ItemListView::ResetFilters()
{
    filters.clear();
    RefreshFromSource();
}

SCRIPTRT_CLASS(ItemListRecord, "Game.dll", "Game", "ItemListRecord", scriptrt::ManagedObject) {}

SCRIPTRT_CLASS(ItemListView, "Game.dll", "Game", "ItemListView", SortedListPanel)
{
    using Self = ItemListView;
    c.AddField("filterDropdown", &Self::filterDropdown);
    // Construct is registered under .ctor, the .NET name for an instance constructor.
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
    c.AddMethod<&Self::OnFilterSelected>("OnFilterSelected");
}
} // namespace Game
