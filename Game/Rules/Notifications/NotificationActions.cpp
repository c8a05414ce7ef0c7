/*
 * Each action here wraps one subject, puts a question about it on screen and applies the player's
 * reply. New stores the subject, Open checks it and the screen hook and passes the action itself
 * to that hook, and a later Answer(true) changes the game while Answer(false) changes nothing. The
 * step behind Answer checks the subject again, since the reply arrives in a call of its own. The
 * class blocks at the end register the fields by name with the script runtime.
 */
#include "Game/Rules/Notifications/NotificationActions.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/ProvinceClaim.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Notifications/PopupScreens.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The object is made from T's own StaticClass, so the cast to T matches what was allocated.
// InitAction runs before the caller fills in any field.
template <class T> T* NotificationActionNew()
{
    auto* action = static_cast<T*>(scriptrt::ObjectNew(T::StaticClass()));
    action->InitAction();
    return action;
}
} // namespace

// ---- ItemOrderAction ----

ItemOrderAction* ItemOrderAction::New(ItemOrder* order)
{
    auto* action = NotificationActionNew<ItemOrderAction>();
    action->textKey = scriptrt::StringNew(Keys::kItemOrderActionTextKey);
    action->order = order;
    return action;
}

bool ItemOrderAction::Open()
{
    auto* const showPanel = ItemRegistry::Screens.showOrderPanel;
    if (order == nullptr || order->entry == nullptr || order->nation == nullptr || showPanel == nullptr)
        return false;
    ItemRegistryEntry* entry = order->entry;
    // Such an entry is shown from the order's own parts with a null state. targetNation and
    // province are not checked above, so the panel can receive null for either.
    if (!entry->IsItemLike())
    {
        showPanel(this, nullptr, order->nation, order->targetNation, entry, order->province);
        return true;
    }
    // The uncast module is kept so that the log below can name the class actually found, or "none"
    // when the nation has no item module.
    NationModule* module = order->nation->GetItemModule();
    NationItemModule* items = NationItemModule::Of(module);
    if (items == nullptr)
    {
        // The panel shows only the item module's per-entry state: another kind is refused, not cast.
        GameLog::Error(std::string(Keys::kItemOrderActionWrongStateError) +
                       (module != nullptr ? scriptrt::ObjectGetClass(module)->name : std::string("none")));
        return false;
    }
    NationItemEntry* state = items->FindState(entry->GetName());
    if (state == nullptr)
        return false;
    showPanel(this, state, nullptr, nullptr, nullptr, nullptr);
    return true;
}

void ItemOrderAction::Answer(bool yes)
{
    if (yes)
        Perform();
}

bool ItemOrderAction::Perform()
{
    if (order == nullptr || order->nation == nullptr || order->entry == nullptr)
        return false;
    // The module is fetched again instead of being kept from Open, so the order starts in the one
    // the nation holds when the reply comes.
    NationItemModule* items = NationItemModule::Of(order->nation->GetItemModule());
    return items != nullptr &&
           items->StartOrder(order->entry, order->targetNation, order->province, false, -1) != nullptr;
}

// ---- EntryConfirmAction ----

EntryConfirmAction* EntryConfirmAction::New(ConfirmEntry* subject)
{
    auto* action = NotificationActionNew<EntryConfirmAction>();
    action->subject = subject;
    return action;
}

bool EntryConfirmAction::Open()
{
    // Without a subject, an owner of the right kind or the popup hook no question is shown, and
    // the base class alone decides the result.
    const NationModule* holder = subject != nullptr ? subject->owner : nullptr;
    if (holder == nullptr || holder->GetKind() != ConfirmEntry::kOwnerKind || PopupScreens::Hooks.showChoice == nullptr)
        return NotificationAction::Open();
    PopupScreens::Hooks.showChoice(nullptr, TextTable::LookUp(subject->questionKey), 0, true, this);
    // The base result is dropped on purpose: once the question has been shown, the action counts
    // as opened whatever the base returns.
    NotificationAction::Open();
    return true;
}

void EntryConfirmAction::Answer(bool yes)
{
    if (yes)
        Confirm();
}

void EntryConfirmAction::Confirm()
{
    if (subject != nullptr)
        subject->confirmed = true;
}

// ---- ProvinceClaimAction ----

ProvinceClaimAction* ProvinceClaimAction::New(ProvinceClaim* claim)
{
    auto* action = NotificationActionNew<ProvinceClaimAction>();
    action->claim = claim;
    return action;
}

bool ProvinceClaimAction::Open()
{
    if (claim == nullptr || PopupScreens::Hooks.showChoice == nullptr)
        return false;
    PopupScreens::Hooks.showChoice(TextTable::LookUp(Keys::kProvinceClaimTitleKey), GetMessage(), kPopupValue, true,
                                   this);
    return true;
}

void ProvinceClaimAction::Answer(bool yes)
{
    if (yes)
        Accept();
}

scriptrt::String* ProvinceClaimAction::GetMessage() const
{
    const WarSideRecord* side = claim != nullptr ? claim->side : nullptr;
    if (side == nullptr)
        return scriptrt::StringNew("");
    const Province* province = claim->province;
    const ProvinceInfo* info = province != nullptr ? province->GetInfo() : nullptr;
    // A missing province or definition counts as unmarked, so claimOtherKey is used in both cases.
    return TextTable::LookUp(info != nullptr && info->markerFlag ? side->claimMarkedKey : side->claimOtherKey);
}

void ProvinceClaimAction::Accept()
{
    if (claim == nullptr)
        return;
    // Set before ActOnClaim runs, so the hook already sees an accepted claim. The flag also stays
    // set when there is no side, player or hook to act on it.
    claim->accepted = true;
    const GameSession* session = GameSession::GetCurrent();
    Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    if (claim->side != nullptr && player != nullptr && ProvinceClaim::ActOnClaim != nullptr)
        ProvinceClaim::ActOnClaim(claim->side, player, claim);
}

SCRIPTRT_CLASS(ItemOrderAction, "Game.dll", "Game", "ItemOrderAction", NotificationAction)
{
    c.AddField("textKey", &ItemOrderAction::textKey);
    c.AddField("order", &ItemOrderAction::order);
}

SCRIPTRT_CLASS(ConfirmEntry, "Game.dll", "Game", "ConfirmEntry", scriptrt::ManagedObject)
{
    c.AddField("owner", &ConfirmEntry::owner);
    c.AddField("questionKey", &ConfirmEntry::questionKey);
    c.AddField("confirmed", &ConfirmEntry::confirmed);
}

SCRIPTRT_CLASS(EntryConfirmAction, "Game.dll", "Game", "EntryConfirmAction", NotificationAction)
{
    c.AddField("subject", &EntryConfirmAction::subject);
}

SCRIPTRT_CLASS(ProvinceClaimAction, "Game.dll", "Game", "ProvinceClaimAction", NotificationAction)
{
    c.AddField("claim", &ProvinceClaimAction::claim);
}
} // namespace Game
