/*
 * Builds the notice for a contest, works out at each update whether it is done, and turns opening
 * it into a panel request. The notice and its action each hold the contest pointer; neither
 * changes the contest.
 */
#include "Game/Rules/Contests/ContestNotification.h"

#include "Game/Model/Session/GameSession.h"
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
    // The notification manager outlives a game: a contest of a replaced registry never finishes.
    const GameSession* session = GameSession::GetCurrent();
    // Without a current session nothing counts as replaced, so then only isFinished can mark the
    // notice done.
    const bool replaced =
        contest != nullptr && session != nullptr && session->GetContestRegistry() != contest->registry;
    MarkDone(contest != nullptr && (contest->isFinished || replaced));
}

bool ContestNotificationAction::Open()
{
    // A contest made without a registry has nowhere to raise the request, so opening it reports
    // false.
    if (contest == nullptr || contest->registry == nullptr)
        return false;
    contest->registry->PanelRequested.Raise(contest);
    return true;
}

// Each class is registered under its base, Notification or NotificationAction, and exposes no
// fields or methods of its own.
SCRIPTRT_CLASS(ContestNotification, "Game.dll", "Game", "ContestNotification", Notification) {}
SCRIPTRT_CLASS(ContestNotificationAction, "Game.dll", "Game", "ContestNotificationAction", NotificationAction) {}
} // namespace Game
