/*
 * Keeps a bound notice only when its kind, category and type id are all the council term's, and on
 * a tap marks that notice done before it brings up the council window.
 */
#include "Game/UI/Notifications/ElectionNotificationIcon.h"

#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/UI/Council/CouncilWindow.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
bool ElectionNotificationIcon::IsElectionNotice(const Notification* notification)
{
    // Null is tested first, so Shows and Setup can hand over whatever they were given.
    return notification != nullptr && notification->GetKind() == kCouncilTermKind &&
           notification->GetCategory() == kCouncilTermCategory && notification->GetTypeId() == kCouncilTermTypeId;
}

void ElectionNotificationIcon::Setup(Notification* bound)
{
    NotificationIcon::Setup(bound);
    if (IsElectionNotice(bound))
        notice = bound;
}

void ElectionNotificationIcon::Click()
{
    if (notice == nullptr)
        return;
    notice->MarkDone(true);
    if (CouncilWindow* window = CouncilWindow::GetCurrent())
        window->OpenAndResetScroll();
}

SCRIPTRT_CLASS(ElectionNotificationIcon, "Game.dll", "Game", "ElectionNotificationIcon", NotificationIcon) {}
} // namespace Game
