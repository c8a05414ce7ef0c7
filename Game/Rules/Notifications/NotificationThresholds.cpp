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
    c.AddField("moduleThreshold", &NotificationThresholds::moduleThreshold);
    c.AddField("playerWarmongerThreshold", &NotificationThresholds::playerWarmongerThreshold);
    c.AddField("warmongerThreshold", &NotificationThresholds::warmongerThreshold);
}
} // namespace Game
