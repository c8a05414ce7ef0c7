#include "Game/UI/Items/ItemModuleList.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "ScriptingAPI/Core/ManagedCasts.h"

namespace Game
{
namespace
{
void ListEntryChanged(ItemRegistryEntry* entry, void* context)
{
    // A list destroyed before it woke never ran its own OnDestroy; its listener then stays behind.
    if (auto* list = static_cast<ItemModuleList*>(context); VantoEngine::IsAlive(list))
        list->OnEntryChanged(entry);
}

ItemNode* ItemDefinitionOf(const ItemRegistryEntry* entry)
{
    return entry != nullptr ? entry->GetDefinition() : nullptr;
}
} // namespace

void ItemModuleList::Start()
{
    playerNation = Checked::Ref(GameSession::GetCurrent(), "the game session").GetPlayerNation();
    Refresh();
}

NationItemModule* ItemModuleList::Module() const
{
    Nation& nation = Checked::Ref(playerNation, "the player's nation");
    return &Checked::Ref(NationItemModule::Of(nation.GetItemModule()), "the player's item module");
}

void ItemModuleList::Fill()
{
    if (playerNation == nullptr)
        playerNation = Checked::Ref(GameSession::GetCurrent(), "the game session").GetPlayerNation();
    NationItemModule* module = Module();
    for (NationItemEntry* entry : module->entries)
        if (Counts(entry))
            AddItem(entry);
    module->AddEntryChangedHandler(&ListEntryChanged, this);
    listenedModule = module;
    Show(listed, 0, 0);
}

void ItemModuleList::Rebuild()
{
    SortedListPanel::Rebuild();
    Prune();
}

void ItemModuleList::Prune()
{
    for (int32_t i = listed->Count() - 1; i >= 0; --i)
    {
        auto* entry = VantoEngine::TryCast<ItemRegistryEntry>((*listed)[i]);
        if (entry == nullptr || !IsAvailable(entry))
            listed->RemoveAt(i);
    }
    Refresh();
}

void ItemModuleList::OnDestroy()
{
    // The module may belong to a nation that went before the window.
    if (listenedModule != nullptr && VantoEngine::IsAlive(playerNation) &&
        NationItemModule::Of(playerNation->GetItemModule()) == listenedModule)
        listenedModule->RemoveEntryChangedHandler(&ListEntryChanged, this);
    listenedModule = nullptr;
}

void ItemModuleList::OnEntryChanged(ItemRegistryEntry* entry)
{
    if (entry == nullptr || !IsShown(entry) || !entry->IsItemLike() || !HasKey(entry))
        return;
    if (IsAvailable(entry))
    {
        if (!Contains(entry))
            AddItem(entry);
    }
    else
        RemoveItem(entry);
    Resort();
    Show(listed, 0, 0);
}

void ItemModuleList::Sort(ItemList* items, int32_t key, bool inDescending)
{
    SetDescending(inDescending);
    auto entryOf = [](scriptrt::ManagedObject* item) { return static_cast<ItemRegistryEntry*>(item); };
    switch (key)
    {
    case kSortByName:
        StableSort(items, [&](auto* a, auto* b) { return CompareTexts(entryOf(a)->GetName(), entryOf(b)->GetName()); });
        break;
    case kSortByFirstFigure:
        StableSort(items, [&](auto* a, auto* b)
                   { return CompareInts(GetFirstFigure(entryOf(a)), GetFirstFigure(entryOf(b))); });
        break;
    case kSortBySecondFigure:
        StableSort(items, [&](auto* a, auto* b)
                   { return CompareInts(GetSecondFigure(entryOf(a)), GetSecondFigure(entryOf(b))); });
        break;
    case kSortByNationValue:
        StableSort(items,
                   [&](auto* a, auto* b) {
                       return CompareInts(GetNationValue(entryOf(a), playerNation),
                                          GetNationValue(entryOf(b), playerNation));
                   });
        break;
    default:
        break;
    }
}

// An automatic item runs without the player choosing it, so the player's list leaves it out.
bool ItemModuleList::IsShown(const ItemRegistryEntry* entry)
{
    const ItemNode* definition = ItemDefinitionOf(entry);
    return definition == nullptr || !definition->automatic;
}

bool ItemModuleList::IsAvailable(const ItemRegistryEntry* entry)
{
    const auto* item = VantoEngine::TryCast<NationItemEntry>(const_cast<ItemRegistryEntry*>(entry));
    return item != nullptr && item->IsAvailable();
}

scriptrt::String* ItemModuleList::GetKey(const ItemRegistryEntry* entry)
{
    const ItemNode* definition = ItemDefinitionOf(entry);
    return definition != nullptr ? definition->key : nullptr;
}

bool ItemModuleList::HasKey(const ItemRegistryEntry* entry)
{
    const scriptrt::String* key = GetKey(entry);
    return key != nullptr && key->Length() > 0;
}

bool ItemModuleList::Counts(const ItemRegistryEntry* entry)
{
    return entry != nullptr && IsShown(entry) && IsAvailable(entry) && HasKey(entry);
}

int32_t ItemModuleList::GetFirstFigure(const ItemRegistryEntry* entry)
{
    return entry->GetFixedPrimaryCost();
}

int32_t ItemModuleList::GetSecondFigure(const ItemRegistryEntry* entry)
{
    return entry->GetDuration();
}

int32_t ItemModuleList::GetNationValue(const ItemRegistryEntry* entry, Nation* nation)
{
    return nation != nullptr ? entry->GetPrimaryCost(nation, nation) : 0;
}

bool ItemModuleList::IsBlocked(const ItemRegistryEntry* entry)
{
    const auto* item = VantoEngine::TryCast<NationItemEntry>(const_cast<ItemRegistryEntry*>(entry));
    return item != nullptr && item->IsExcluded();
}

SCRIPTRT_CLASS(ItemModuleList, "Game.dll", "Game", "ItemModuleList", SortedListPanel)
{
    using Self = ItemModuleList;
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}
} // namespace Game
