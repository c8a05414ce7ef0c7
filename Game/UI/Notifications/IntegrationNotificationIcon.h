#pragma once

// The HUD icon of the integration program's notice (a courted nation whose attracted value fell to
// nothing): the base icon, keeping the notice it was bound to. Main thread only.

#include "Game/UI/Notifications/NotificationIcon.h"

namespace Game
{
class IntegrationNotificationIcon : public NotificationIcon
{
    SCRIPTRT_MANAGED_CLASS(IntegrationNotificationIcon)
public:
    // State: the bound notice when it is the program's; a later notice of another kind leaves it.
    Notification* integrationNotice = nullptr;

    bool Shows(Notification* notice) override;
    void Setup(Notification* bound) override;
};
} // namespace Game
