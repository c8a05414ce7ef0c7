#include "Game/UI/Notifications/IntegrationNotificationIcon.h"

#include "Game/Modules/BlocCandidate.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
bool IntegrationNotificationIcon::Shows(Notification* notice)
{
    return BlocCandidate::IsZeroNotice(notice);
}

void IntegrationNotificationIcon::Setup(Notification* bound)
{
    NotificationIcon::Setup(bound);
    if (BlocCandidate::IsZeroNotice(bound))
        integrationNotice = bound;
}

SCRIPTRT_CLASS(IntegrationNotificationIcon, "Game.dll", "Game", "IntegrationNotificationIcon", NotificationIcon) {}
} // namespace Game
