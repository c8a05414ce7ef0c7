#pragma once

// The HUD icon of an alert that carries a message for the player (a popup message, or the outcome of a
// war action between other nations): the message's picture or the action's icon, and a tooltip of the
// message's text or the action's name; its tap runs the alert's action, which shows the message. A notice
// of another class keeps the base behaviour. Main thread only.

#include "Game/UI/Notifications/NotificationIcon.h"

namespace Game
{
class MessageNotificationIcon : public NotificationIcon
{
    SCRIPTRT_MANAGED_CLASS(MessageNotificationIcon)
public:
    // State: the bound alert when it carries a message.
    Notification* message = nullptr;

    // A notice with a popup message, or a war action's outcome with its action.
    static bool CarriesMessage(const Notification* notice);

    bool Shows(Notification* notice) override;
    void Setup(Notification* bound) override;
    // The picture, written only when it changed.
    void Refresh() override;
    bool ShowTooltip() override;
};
} // namespace Game
