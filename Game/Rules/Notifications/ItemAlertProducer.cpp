/*
 * Turns the player's preparing item orders into alerts, using a map from order to alert as the
 * memory of what was already posted. A scan first posts alerts for new orders and then prunes the
 * map, so the map follows the module's list from one refresh to the next. Withdrawing dismisses
 * the remembered alerts and empties the map.
 */
#include "Game/Rules/Notifications/ItemAlertProducer.h"

#include <algorithm>

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Notifications/ItemOperationNotification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ItemAlertProducer* ItemAlertProducer::New(NotificationManager* manager, Nation* player, WorldRegistry* registry)
{
    auto* producer = static_cast<ItemAlertProducer*>(scriptrt::ObjectNew(StaticClass()));
    producer->Bind(manager, player, registry);
    return producer;
}

int32_t ItemAlertProducer::GetChannel(const ItemOrder* order)
{
    // A null order is read as kind 0, which falls to the default channel 2.
    const int32_t kind = order != nullptr ? order->entryKind : 0;
    switch (kind)
    {
    case 1:
    case 2:
    case 9:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 24:
    case 26:
    case 27:
    case 28:
        return 0;
    default:
        return 2;
    }
}

void ItemAlertProducer::Scan()
{
    NationItemModule* items = Nation::IsAlive(player) ? NationItemModule::Of(player->GetItemModule()) : nullptr;
    // Pruning is skipped too, so the map keeps its entries while the player has no item module.
    if (items == nullptr)
        return;
    for (ItemOrder* order : items->orders)
    {
        if (order == nullptr || order->nation != player || announced.Contains(order) ||
            order->GetState() != ItemOrderState::Preparing)
            continue;
        ItemOperationNotification* notice = ItemOperationNotification::New(order, GetChannel(order));
        // Recording the order is what keeps the next scan from posting a second alert for it.
        announced.Set(order, notice);
        Checked::Ref(manager, "the notification manager").Post(notice);
    }
    // Orders added above are in this same list, so they stay in the map unless their alert has
    // already expired.
    Prune(items->orders);
}

void ItemAlertProducer::Prune(const GameList<ItemOrder*>& orders)
{
    // Collected first: the map is not changed while it is walked.
    GameList<ItemOrder*> gone;
    // Membership goes by pointer. The order itself is not read here, as it may already have left
    // the module.
    for (const auto& [order, notice] : announced)
        if (std::find(orders.begin(), orders.end(), order) == orders.end() || notice->IsExpired())
            gone.push_back(order);
    for (ItemOrder* order : gone)
        announced.Remove(order);
}

void ItemAlertProducer::Withdraw()
{
    // Dismissal has to come before the clear, because the map is the way this producer reaches its
    // alerts.
    for (const auto& [order, notice] : announced)
        notice->SetDismissed(true);
    announced.Clear();
    NotificationSource::Withdraw();
}

ItemOperationNotification* ItemAlertProducer::FindAnnounced(const ItemOrder* order) const
{
    // The map's key type is a pointer to a non-const order, hence the cast; the lookup does not
    // change the order.
    ItemOperationNotification* const* found = announced.Find(const_cast<ItemOrder*>(order));
    return found != nullptr ? *found : nullptr;
}

SCRIPTRT_CLASS(ItemAlertProducer, "Game.dll", "Game", "ItemAlertProducer", NotificationSource) {}
} // namespace Game
