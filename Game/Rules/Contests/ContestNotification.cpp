#include "Game/Rules/Contests/ContestNotification.h"

#include "Game/Rules/Contests/Contest.h"
#include "Game/Rules/Contests/ContestRegistry.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ContestNotification* ContestNotification::New(Contest* reported)
{
    auto* notification = static_cast<ContestNotification*>(scriptrt::ObjectNew(StaticClass()));
    notification->Init(kKind, kCategory, kTypeId);
    notification->contest = reported;
    auto* action =
        static_cast<ContestNotificationAction*>(scriptrt::ObjectNew(ContestNotificationAction::StaticClass()));
    action->InitAction();
    action->contest = reported;
    notification->SetAction(action);
    if (reported != nullptr)
    {
        notification->SetTitle(reported->titleText);
        notification->SetTitleIsText(true);
    }
    return notification;
}

void ContestNotification::Update()
{
    MarkDone(contest != nullptr && contest->isFinished);
}

bool ContestNotificationAction::Open()
{
    if (contest == nullptr || contest->registry == nullptr)
        return false;
    contest->registry->PanelRequested.Raise(contest);
    return true;
}

SCRIPTRT_CLASS(ContestNotification, "Game.dll", "Game", "ContestNotification", Notification) {}
SCRIPTRT_CLASS(ContestNotificationAction, "Game.dll", "Game", "ContestNotificationAction", NotificationAction) {}
} // namespace Game
