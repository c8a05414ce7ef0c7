/*
 * Looks up shared item entries in three lists and turns a nation's wish into either a running
 * order or a request for the item panel. Starting goes straight to the source nation's item
 * module; opening first checks that the step is possible, then builds an ItemRequest and hands it
 * to the screens' hook. Initialize must run before a look-up by identifier, because it derives the
 * identifiers from the kinds. The owner table of unique items is separate state: claims and
 * releases edit it, and after a load it is rebuilt from what the nations have completed.
 */
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "ScriptingAPI/Graphics/Sprite.h"

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Items/ItemRequest.h"
#include "Game/Rules/Items/ItemText.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/Rules/Items/SecondaryRegistryEntry.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// Not built here: the look-ups by secondary name.

namespace Game
{
ItemScreens ItemRegistry::Screens;

// Only the title is looked up here. The message passes through as given, so callers hand over
// finished text, and the picture argument stays null.
void ItemRegistry::ShowPopup(scriptrt::String* titleKey, scriptrt::String* message, scriptrt::String* imageName,
                             scriptrt::List<NationActionDefinition*>* effects, ItemOrder* result)
{
    if (Screens.showMessage != nullptr)
        Screens.showMessage(LookUpItemText(titleKey), message, imageName, nullptr, effects, result);
}

ItemRegistry* ItemRegistry::GetCurrent()
{
    return GetSessionItemRegistry();
}

// Fills only what is still null, so lists that already hold entries are kept and a repeated call
// changes nothing. The getters below rely on this when they run before the engine has called it.
void ItemRegistry::Awake()
{
    if (durationCurve == nullptr)
        durationCurve = VantoEngine::AnimationCurve::New();
    if (actionEntries == nullptr)
        actionEntries = scriptrt::List<ItemRegistryEntry*>::New();
    if (secondaryEntries == nullptr)
        secondaryEntries = scriptrt::List<ItemRegistryEntry*>::New();
    if (itemTemplates == nullptr)
        itemTemplates = scriptrt::List<NationItemEntry*>::New();
}

VantoEngine::AnimationCurve* ItemRegistry::GetDurationCurve()
{
    Awake();
    return durationCurve;
}

scriptrt::List<NationItemEntry*>* ItemRegistry::GetItemTemplates()
{
    Awake();
    return itemTemplates;
}

// Empties the owner table as well, so after a load RestoreUniqueOwners has to come later than this
// call.
void ItemRegistry::Initialize()
{
    Awake();
    uniqueOwners.clear();
    for (int32_t i = 0; i < actionEntries->Count(); ++i)
        if (ItemRegistryEntry* entry = (*actionEntries)[i])
        {
            entry->Localize();
            entry->SetIdentifier(entry->GetKind());
        }
    for (int32_t i = 0; i < secondaryEntries->Count(); ++i)
        if (ItemRegistryEntry* entry = (*secondaryEntries)[i])
        {
            entry->Localize();
            // The offset keeps the two families apart: kind 7 is identifier 7 as an action and
            // 1507 as a secondary entry. A secondary kind of 500 or more would reach the item
            // identifiers, which begin at 2000.
            entry->SetIdentifier(entry->GetKind() + kSecondaryIdOffset);
        }
    SecondaryRegistryEntry::CheckFailureData(*this);
}

// Creates nothing: it returns the shared action entry whose identifier equals the kind. That match
// depends on Initialize, and changes made to the result are seen by every later user of the entry.
ItemRegistryEntry* ItemRegistry::CreateEntryRecord(int32_t kind) const
{
    if (actionEntries != nullptr)
        for (int32_t i = 0; i < actionEntries->Count(); ++i)
            if (ItemRegistryEntry* entry = (*actionEntries)[i]; entry != nullptr && entry->GetIdentifier() == kind)
                return entry;
    return nullptr;
}

// Compares the kind itself, so unlike the look-up above it does not depend on the identifiers
// having been set. With duplicate kinds the first in the list wins.
ItemRegistryEntry* ItemRegistry::FindByKind(int32_t kind) const
{
    if (actionEntries != nullptr)
        for (int32_t i = 0; i < actionEntries->Count(); ++i)
            if (ItemRegistryEntry* entry = (*actionEntries)[i]; entry != nullptr && entry->GetKind() == kind)
                return entry;
    return nullptr;
}

// A kind without entry reaches the module as a null entry; no check is made for it here.
void ItemRegistry::AddPairEntry(Nation* nation, Nation* target, int32_t kind) const
{
    if (!Nation::IsAlive(nation))
        return;
    if (NationItemModule* items = NationItemModule::Of(nation->GetItemModule()))
        items->StartOrderIfAllowed(target, FindByKind(kind));
}

// Despite the parameter's family, this searches the secondary list and compares plain kinds,
// without the offset.
ItemRegistryEntry* ItemRegistry::FindById(int32_t kind) const
{
    if (secondaryEntries != nullptr)
        for (int32_t i = 0; i < secondaryEntries->Count(); ++i)
            if (ItemRegistryEntry* entry = (*secondaryEntries)[i]; entry != nullptr && entry->GetKind() == kind)
                return entry;
    return nullptr;
}

// Matches the offset identifier, so it finds nothing by kind until Initialize has assigned the
// identifiers.
ItemRegistryEntry* ItemRegistry::FindSecondaryByKind(int32_t kind) const
{
    if (secondaryEntries != nullptr)
        for (int32_t i = 0; i < secondaryEntries->Count(); ++i)
            if (ItemRegistryEntry* entry = (*secondaryEntries)[i];
                entry != nullptr && entry->GetIdentifier() == kind + kSecondaryIdOffset)
                return entry;
    return nullptr;
}

// A nation's risk of 35 gives 65. An entry in the list that is not a SecondaryRegistryEntry has no
// risk per nation and answers with its own general chance.
int32_t ItemRegistry::GetSecondarySuccessChance(int32_t kind, const Nation* nation) const
{
    ItemRegistryEntry* entry = FindById(kind);
    if (entry == nullptr)
        return 0;
    const auto* secondary = VantoEngine::TryCast<SecondaryRegistryEntry>(entry);
    return secondary != nullptr ? 100 - secondary->GetRiskFor(nation) : entry->GetSuccessChance();
}

NationItemEntry* ItemRegistry::FindTemplateById(int32_t id) const
{
    if (itemTemplates != nullptr)
        for (int32_t i = 0; i < itemTemplates->Count(); ++i)
            if (NationItemEntry* entry = (*itemTemplates)[i]; entry != nullptr && entry->GetIdentifier() == id)
                return entry;
    return nullptr;
}

// Adds nothing: it finds the template whose name equals the key. What comes back is the shared
// template, not a nation's own item.
NationItemEntry* ItemRegistry::AddEntry(const scriptrt::String* key) const
{
    if (itemTemplates != nullptr && key != nullptr)
        for (int32_t i = 0; i < itemTemplates->Count(); ++i)
            if (NationItemEntry* entry = (*itemTemplates)[i];
                entry != nullptr && scriptrt::StringEquals(entry->GetName(), key))
                return entry;
    return nullptr;
}

// A dead owner counts as none, but its record stays in the table until ReleaseUnique removes it.
Nation* ItemRegistry::GetUniqueOwner(const ItemNode* data) const
{
    for (const UniqueOwner& owner : uniqueOwners)
        if (owner.data == data)
            return Nation::IsAlive(owner.owner) ? owner.owner : nullptr;
    return nullptr;
}

// Does nothing for an item that is not unique or that a living nation holds, so a second claim
// neither changes the owner nor repeats the notice.
void ItemRegistry::ClaimUnique(Nation* nation, NationItemEntry* item)
{
    ItemNode* data = item != nullptr ? item->GetData() : nullptr;
    if (data == nullptr || !data->unique || GetUniqueOwner(data) != nullptr)
        return;
    // GetUniqueOwner stops at the first match, so a leftover record would hide the new owner
    // pushed behind it.
    ReleaseUnique(data); // a dead owner's record
    uniqueOwners.push_back(UniqueOwner{data, nation});
    // A copy: a handler may unsubscribe while the notice runs.
    const GameList<Handler> handlers = claimedHandlers;
    // The new owner is already recorded, so a handler that asks for it gets the taker. A handler
    // removed during this loop is still called once more, from the copy.
    for (const Handler& handler : handlers)
        handler.function(data, nation, handler.context);
}

// Answers true for a null item or one without data, so callers that need the item to exist must
// check that themselves.
bool ItemRegistry::IsUniqueFree(const NationItemEntry* item) const
{
    const ItemNode* data = item != nullptr ? item->GetData() : nullptr;
    return data == nullptr || !data->unique || GetUniqueOwner(data) == nullptr;
}

// The unknown key is turned away first because IsUniqueFree would count a null item as free.
bool ItemRegistry::IsAvailableFor(const scriptrt::String* key, const Nation* nation) const
{
    const NationItemEntry* item = AddEntry(key);
    if (item == nullptr)
        return false;
    return IsUniqueFree(item) || GetUniqueOwner(item->GetData()) == nation;
}

void ItemRegistry::ReleaseUnique(const ItemNode* data)
{
    std::erase_if(uniqueOwners, [data](const UniqueOwner& owner) { return owner.data == data; });
}

// The order of the nations decides ownership: if two living nations have completed the same unique
// item, the earlier one gets the record.
void ItemRegistry::RestoreUniqueOwners(const GameList<Nation*>& nations)
{
    uniqueOwners.clear();
    for (Nation* nation : nations)
    {
        const NationItemModule* module =
            Nation::IsAlive(nation) ? NationItemModule::Of(nation->GetItemModule()) : nullptr;
        if (module == nullptr)
            continue;
        // Only completed items count; one still in progress claims nothing. The last test keeps
        // the table at one record for each item.
        for (NationItemEntry* item : module->entries)
            if (item != nullptr && item->IsUnique() && item->IsCompleted() &&
                GetUniqueOwner(item->GetData()) == nullptr)
                uniqueOwners.push_back(UniqueOwner{item->GetData(), nation});
    }
}

// Duplicates are not filtered: a pair added twice is called twice, and one removal takes out both.
void ItemRegistry::AddUniqueClaimedHandler(ClaimedHandler handler, void* context)
{
    claimedHandlers.push_back(Handler{handler, context});
}

void ItemRegistry::RemoveUniqueClaimedHandler(ClaimedHandler handler, void* context)
{
    std::erase_if(claimedHandlers, [&](const Handler& h) { return h.function == handler && h.context == context; });
}

ItemOrder* ItemRegistry::FindOperation(Nation* source, Nation* target, int32_t kind)
{
    NationItemModule* module = source != nullptr ? NationItemModule::Of(source->GetItemModule()) : nullptr;
    return module != nullptr ? module->FindOrderByKindAndTarget(kind, target) : nullptr;
}

bool ItemRegistry::HasOperationToward(Nation* source, Nation* target, int32_t kind)
{
    return FindOperation(source, target, kind) != nullptr;
}

// Player-started entries are refused here, so this path cannot bypass the request and its panel
// for them.
void ItemRegistry::StartAction(ItemRegistryEntry* entry, Nation* source, Nation* target)
{
    if (entry == nullptr || !entry->IsAutomatic())
        return;
    if (NationItemModule* module = source != nullptr ? NationItemModule::Of(source->GetItemModule()) : nullptr)
        module->StartOrder(entry, target, nullptr, true, -1);
}

// An unknown kind becomes a null entry, which StartAction ignores.
void ItemRegistry::StartActionByKind(Nation* source, Nation* target, int32_t kind) const
{
    StartAction(CreateEntryRecord(kind), source, target);
}

// The entry's duration and price are set before the checks, because CanStartToward and CanPerform
// may depend on them.
ItemRequest* ItemRegistry::OpenForNation(Nation* source, Nation* target, int32_t kind, int32_t days)
{
    // Kind 32 opens its panel even when the module refuses, so that the player sees why.
    constexpr int32_t kAlwaysShownKind = 32;
    if (source == nullptr || source == target)
        return nullptr;
    ItemRegistryEntry* entry = CreateEntryRecord(kind);
    if (entry == nullptr)
        return nullptr;
    // This writes to the shared entry, so the day count stays for later requests by other nations
    // until it is set again. Zero or less leaves the present duration.
    if (days > 0)
        entry->SetDuration(days);
    if (kind == ItemRegistryEntry::kBlocProjectKind)
        PriceAnnexation(entry, target);
    const NationItemModule* items = NationItemModule::Of(source->GetItemModule());
    // Being startable and being affordable are separate: a refusal by the module ends the call,
    // while the result of CanPerform only travels with the request, so the panel can open for
    // something the nation cannot pay.
    if ((items == nullptr || !items->CanStartToward(target, entry)) && kind != kAlwaysShownKind)
        return nullptr;
    return ShowRequest(
        ItemRequest::New(source, target, entry, SelectedMapProvince(), entry->CanPerform(source, target)));
}

// The price depends on the target, so it is written anew at each opening. Without a bloc manager
// or a living target the entry keeps its previous fixed cost.
void ItemRegistry::PriceAnnexation(ItemRegistryEntry* entry, const Nation* target)
{
    const BlocManager* blocs = GetSessionBlocManager();
    if (blocs != nullptr && Nation::IsAlive(target))
        entry->SetFixedPrimaryCost(blocs->GetAnnexationCost(target));
}

// Has no kind that opens regardless: a refusal by the module gives null for every secondary entry.
ItemRequest* ItemRegistry::OpenForNationById(Nation* source, Nation* target, int32_t kind)
{
    if (source == nullptr || source == target)
        return nullptr;
    ItemRegistryEntry* entry = FindById(kind);
    const NationItemModule* items = NationItemModule::Of(source->GetItemModule());
    if (entry == nullptr || items == nullptr || !items->CanStartSecondary(target, entry))
        return nullptr;
    return ShowRequest(
        ItemRequest::New(source, target, entry, SelectedMapProvince(), entry->CanPerform(source, target)));
}

Province* ItemRegistry::SelectedMapProvince()
{
    MapCameraController* camera = GetSessionMapCamera();
    return camera != nullptr ? camera->GetSelectedProvince() : nullptr;
}

// The request is returned even when no panel hook is set, so a caller can still use it without
// screens.
ItemRequest* ItemRegistry::ShowRequest(ItemRequest* request)
{
    if (Screens.showPanel != nullptr)
        Screens.showPanel(request);
    return request;
}

// Takes the province from the order, not from the map, since the selection may have changed after
// the order was given.
ItemRequest* ItemRegistry::OpenOperationPanel(ItemOrder* order)
{
    if (order == nullptr || order->nation == nullptr)
        return nullptr;
    return ShowRequest(ItemRequest::New(order->nation, order->targetNation, order->entry, order->province, true,
                                        ItemRequest::Action::CancelOrder));
}

namespace
{
// The nation's own item rather than the template: whether it is started or completed is read from
// the nation's module.
NationItemEntry* ItemRegistryOwnItem(Nation* nation, int32_t id)
{
    const NationItemModule* items = nation != nullptr ? NationItemModule::Of(nation->GetItemModule()) : nullptr;
    return items != nullptr ? items->FindEntryById(id) : nullptr;
}
} // namespace

ItemRequest* ItemRegistry::OpenItemStartPanel(Nation* nation, int32_t id)
{
    NationItemEntry* item = ItemRegistryOwnItem(nation, id);
    if (item == nullptr || !item->IsNotStarted())
        return nullptr;
    return ShowRequest(ItemRequest::New(nation, nullptr, item, nullptr, item->CanPerform(nation, nullptr),
                                        ItemRequest::Action::StartItem));
}

// No cost check is made; the completed state is the only condition for offering the revocation.
ItemRequest* ItemRegistry::OpenItemRevokePanel(Nation* nation, int32_t id)
{
    NationItemEntry* item = ItemRegistryOwnItem(nation, id);
    if (item == nullptr || !item->IsCompleted())
        return nullptr;
    return ShowRequest(ItemRequest::New(nation, nullptr, item, nullptr, true, ItemRequest::Action::RevokeItem));
}

// The template found by key is passed to the nation's module, whose answer is returned. A known
// key for a nation without item module gives false.
bool ItemRegistry::StartItemByKey(Nation* nation, const scriptrt::String* key) const
{
    NationItemEntry* itemTemplate = AddEntry(key);
    if (itemTemplate == nullptr)
    {
        const NationDefinition* definition = nation != nullptr ? nation->GetDefinition() : nullptr;
        GameLog::Warning(std::string(Keys::kItemUnknownKeyWarning) +
                         (key != nullptr ? scriptrt::StringToUTF8(key) : std::string()) +
                         Keys::kItemUnknownKeyNationText +
                         (definition != nullptr && definition->key != nullptr ? scriptrt::StringToUTF8(definition->key)
                                                                              : std::string()) +
                         ")");
        // Nothing has been started at this point, so a caller cannot take true as proof of a
        // start.
        return true;
    }
    NationItemModule* module = nation != nullptr ? NationItemModule::Of(nation->GetItemModule()) : nullptr;
    return module != nullptr && module->StartEntry(itemTemplate);
}

// The item templates are not among the registered fields; Awake makes their list. The quoted names
// are independent of the members, so renaming a member leaves its registered name unchanged.
SCRIPTRT_CLASS(ItemRegistry, "Game.dll", "Game", "ItemRegistry", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&ItemRegistry::Awake>("Awake");
    c.AddField("durationCurve", &ItemRegistry::durationCurve);
    c.AddField("defaultIcon", &ItemRegistry::defaultIcon);
    c.AddField("actionRefundRatio", &ItemRegistry::actionRefundRatio);
    c.AddField("itemRefundRatio", &ItemRegistry::itemRefundRatio);
    c.AddField("revokeRatio", &ItemRegistry::revokeRatio);
    c.AddField("moduleRefundRatio", &ItemRegistry::moduleRefundRatio);
    c.AddField("tuningPercentage", &ItemRegistry::tuningPercentage);
    c.AddField("baseSlotCount", &ItemRegistry::baseSlotCount);
    c.AddField("actionEntries", &ItemRegistry::actionEntries);
    c.AddField("secondaryEntries", &ItemRegistry::secondaryEntries);
    c.AddField("sameOwnerBonus", &ItemRegistry::sameOwnerBonus);
    c.AddField("startDelay", &ItemRegistry::startDelay);
}
} // namespace Game
