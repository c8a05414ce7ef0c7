#pragma once

// The notification list's item for a treaty alert: the picture of the party that is not the player,
// the type's icon and the alert's title (the other party's name filled in by the alert). Other
// notifications get only the base item's handling.

#include "Game/UI/Notifications/NotificationItem.h"

namespace Game
{
class PairRecordNotification;

class PairNotificationItem : public NotificationItem
{
    SCRIPTRT_MANAGED_CLASS(PairNotificationItem)
public:
    // Scene data.
    VantoEngine::UI::Image* pictureImage = nullptr;
    // State.
    PairRecordNotification* pairNotification = nullptr;

    void SetNotification(Notification* shown) override;
};
} // namespace Game
