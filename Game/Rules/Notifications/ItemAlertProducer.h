#pragma once

// Announces the player's item orders: on every refresh each order of the player's item module that is
// preparing and not yet announced gets one alert; an announced order is forgotten once it is gone from
// the module or its alert has expired. An order that starts and ends between two refreshes is never
// announced.

#include <cstdint>

#include "Game/Model/Base/OrderedMap.h"
#include "Game/Rules/Notifications/NotificationSource.h"

namespace Game
{
class ItemOperationNotification;
class ItemOrder;

class ItemAlertProducer final : public NotificationSource
{
    SCRIPTRT_MANAGED_CLASS(ItemAlertProducer)
public:
    static ItemAlertProducer* New(NotificationManager* manager, Nation* player, WorldRegistry* registry);

    // The alert channel of the order's entry kind: 0 for kinds 1, 2, 9, 13-18, 24, 26-28, else 2
    // (also for a kind outside 1..28).
    static int32_t GetChannel(const ItemOrder* order);

    void Scan();
    void Refresh() override { Scan(); }
    void Withdraw() override;

    ItemOperationNotification* FindAnnounced(const ItemOrder* order) const;
    int32_t GetAnnouncedCount() const { return announced.Count(); }

private:
    void Prune(const GameList<ItemOrder*>& orders);

    OrderedMap<ItemOrder*, ItemOperationNotification*> announced;
};
} // namespace Game
