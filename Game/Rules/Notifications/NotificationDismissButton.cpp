/*
 * A click marks the linked notification done and leaves its removal to others; OnClick is
 * registered by name so that the script runtime can find it.
 */
#include "Game/Rules/Notifications/NotificationDismissButton.h"

#include "Game/Rules/Notifications/Notification.h"

namespace Game
{
void NotificationDismissButton::OnClick()
{
    if (notification != nullptr)
        notification->MarkDone(true);
}

SCRIPTRT_CLASS(NotificationDismissButton, "Game.dll", "Game", "NotificationDismissButton", VantoEngine::NovaBehaviour)
{
    c.AddField("notification", &NotificationDismissButton::notification);
    c.AddMethod<&NotificationDismissButton::OnClick>("OnClick");
}
} // namespace Game
