/*
 * Carries a chosen item action from its opening to its confirmation. New stores the choice as
 * given, and Confirm hands it to the source's item module.
 */
#include "Game/Rules/Items/ItemRequest.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ItemRequest* ItemRequest::New(Nation* source, Nation* target, ItemRegistryEntry* entry, Province* province,
                              bool allowed, Action action)
{
    auto* request = static_cast<ItemRequest*>(scriptrt::ObjectNew(StaticClass()));
    request->source = source;
    request->target = target;
    request->entry = entry;
    request->province = province;
    request->allowed = allowed;
    request->action = action;
    return request;
}

ItemOrder* ItemRequest::Confirm()
{
    // The permission is the one stored at creation and is not worked out again, whereas the source
    // is tested anew because it may have left play since.
    if (!allowed || !Nation::IsAlive(source))
        return nullptr;
    NationItemModule* items = NationItemModule::Of(source->GetItemModule());
    if (items == nullptr)
        return nullptr;
    switch (action)
    {
    case Action::StartOrder:
        return items->StartOrder(entry, target, province, false, -1);
    case Action::CancelOrder:
    {
        // Looked up before the cancelling, so that the caller still receives the order that was
        // running.
        ItemOrder* order = items->FindOrderByIdAndTarget(entry->GetIdentifier(), target);
        items->CancelOrder(entry, target);
        return order;
    }
    case Action::StartItem:
    case Action::RevokeItem:
    {
        // The identifier leads to the source's own entry, which is what the module starts or
        // revokes.
        NationItemEntry* item = items->FindEntryById(entry->GetIdentifier());
        if (item == nullptr)
            return nullptr;
        if (action == Action::StartItem)
            items->StartEntry(item);
        else
            items->RevokeEntry(item);
        // Read after the call, so it reflects what starting or revoking left on the entry.
        return item->GetOperation();
    }
    }
    return nullptr;
}

SCRIPTRT_CLASS(ItemRequest, "Game.dll", "Game", "ItemRequest", scriptrt::ManagedObject) {}
} // namespace Game
