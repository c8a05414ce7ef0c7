#pragma once

// The HUD icon of the council's election notice: a tap marks the notice done and opens the council
// window. Bound to any other notice it does nothing. Main thread only.

#include "Game/UI/Notifications/NotificationIcon.h"

namespace Game
{
class ElectionNotificationIcon : public NotificationIcon
{
    SCRIPTRT_MANAGED_CLASS(ElectionNotificationIcon)
public:
    // State.
    Notification* notice = nullptr;

    static bool IsElectionNotice(const Notification* notification);

    bool Shows(Notification* notification) override { return IsElectionNotice(notification); }
    void Setup(Notification* bound) override;
    void Click() override;
};
} // namespace Game
