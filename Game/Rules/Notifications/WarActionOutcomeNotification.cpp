/*
 * Turns the outcome of a war action into a timed alert and shows it in the result window on a
 * click. The alert and its action hold the same outcome, and the action also points back to the
 * alert so that opening it can end it. The window is reached through the hook in
 * WarManager::Screens.
 */
#include "Game/Rules/Notifications/WarActionOutcomeNotification.h"

#include "Game/Diplomacy/Wars/Actions/WarAction.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
// Read through the outcome at each call, so an action set later is found, while the title stays as
// New left it.
WarAction* WarActionOutcomeNotification::GetReportAction() const
{
    return outcome != nullptr ? outcome->action : nullptr;
}

WarActionOutcomeNotification* WarActionOutcomeNotification::New(WarActionOutcome* outcome, int32_t channel)
{
    auto* notification = static_cast<WarActionOutcomeNotification*>(scriptrt::ObjectNew(StaticClass()));
    notification->Init(kKind, channel, kTypeId);
    notification->outcome = outcome;
    notification->SetAction(WarActionOutcomeAction::New(outcome, notification));
    const NotificationManager* notifications = GetSessionNotifications();
    notification->SetTimed(true);
    // Without a session manager there is no default to read, and the alert starts with 0 days
    // left.
    notification->SetTimeLeft(notifications != nullptr ? notifications->GetDefaultTimeLeft() : 0);
    if (outcome != nullptr)
    {
        notification->SetNation(outcome->target);
        if (outcome->action != nullptr)
        {
            notification->SetTitle(outcome->action->GetName());
            // The name is finished text, so it is marked as such and not as a text key.
            notification->SetTitleIsText(true);
        }
    }
    return notification;
}

WarActionOutcomeAction* WarActionOutcomeAction::New(WarActionOutcome* shown, Notification* owner)
{
    auto* action = static_cast<WarActionOutcomeAction*>(scriptrt::ObjectNew(StaticClass()));
    action->InitAction();
    action->outcome = shown;
    action->notification = owner;
    return action;
}

bool WarActionOutcomeAction::Open()
{
    const auto show = WarManager::Screens.showWarActionResult;
    const bool shown = outcome != nullptr && show != nullptr;
    if (shown)
        show(outcome->actor, outcome->target, outcome->amount, outcome->action, outcome->success, outcome->effectTexts,
             outcome->value);
    // This stands outside the shown branch so that the alert also ends when there is no window or
    // no outcome. The result still tells whether the window was asked to show.
    if (notification != nullptr)
        notification->MarkDone(true);
    return shown;
}

SCRIPTRT_CLASS(WarActionOutcomeNotification, "Game.dll", "Game", "WarActionOutcomeNotification", Notification)
{
    c.AddField("outcome", &WarActionOutcomeNotification::outcome);
}

SCRIPTRT_CLASS(WarActionOutcomeAction, "Game.dll", "Game", "WarActionOutcomeAction", NotificationAction)
{
    c.AddField("outcome", &WarActionOutcomeAction::outcome);
    c.AddField("notification", &WarActionOutcomeAction::notification);
}
} // namespace Game
