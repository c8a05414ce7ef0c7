/*
 * Wraps a report in an action that hands it to the shared showReport hook when opened.
 */
#include "Game/Rules/Notifications/ReportNotificationAction.h"

namespace Game
{
ReportScreens ReportNotificationAction::Screens;

ReportNotificationAction* ReportNotificationAction::New(scriptrt::ManagedObject* shown)
{
    auto* action = static_cast<ReportNotificationAction*>(scriptrt::ObjectNew(StaticClass()));
    action->InitAction();
    action->report = shown;
    return action;
}

bool ReportNotificationAction::Open()
{
    // The order matters: the report and the hook are tested before the call, and the window's own
    // answer becomes the result.
    return report != nullptr && Screens.showReport != nullptr && Screens.showReport(report);
}

SCRIPTRT_CLASS(ReportNotificationAction, "Game.dll", "Game", "ReportNotificationAction", NotificationAction)
{
    c.AddField("report", &ReportNotificationAction::report);
}
} // namespace Game
