/*
 * Makes the thresholds object through the script runtime and registers its fields under the names
 * the runtime knows them by. An object from New starts at the header's defaults, such as 5 for
 * moduleThreshold, and scene data may then replace them. There is no logic here: the notification
 * sources read the values.
 */
#include "Game/Rules/Notifications/NotificationThresholds.h"

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
NotificationThresholds* NotificationThresholds::New()
{
    return static_cast<NotificationThresholds*>(scriptrt::ObjectNew(StaticClass()));
}

SCRIPTRT_CLASS(NotificationThresholds, "Game.dll", "Game", "NotificationThresholds", scriptrt::ManagedObject)
{
    c.Serializable();
    // Each string is independent of the C++ member beside it, so renaming a member leaves its
    // registered name as it was.
    c.AddField("moduleThreshold", &NotificationThresholds::moduleThreshold);
    c.AddField("playerWarmongerThreshold", &NotificationThresholds::playerWarmongerThreshold);
    c.AddField("warmongerThreshold", &NotificationThresholds::warmongerThreshold);
    c.AddField("debtWarningThreshold", &NotificationThresholds::debtWarningThreshold);
    c.AddField("blocRiskThreshold", &NotificationThresholds::blocRiskThreshold);
    c.AddField("leadershipThreshold", &NotificationThresholds::leadershipThreshold);
    c.AddField("stateRatioThreshold", &NotificationThresholds::stateRatioThreshold);
    c.AddField("blocReminderDays", &NotificationThresholds::blocReminderDays);
    c.AddField("lowValueThreshold", &NotificationThresholds::lowValueThreshold);
    c.AddField("dayThreshold", &NotificationThresholds::dayThreshold);
    c.AddField("moduleValueThreshold", &NotificationThresholds::moduleValueThreshold);
    c.AddField("secondRatio", &NotificationThresholds::secondRatio);
}
} // namespace Game
