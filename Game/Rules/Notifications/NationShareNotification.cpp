/*
 * Builds a share alert in the channel its caller picks, which is stored as the notification's
 * category, and registers the share as a field.
 */
#include "Game/Rules/Notifications/NationShareNotification.h"

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
NationShareNotification* NationShareNotification::New(Nation* nation, float share, int32_t channel)
{
    auto* made = static_cast<NationShareNotification*>(scriptrt::ObjectNew(StaticClass()));
    made->Init(kNotificationAlert, channel, kTypeId);
    // Init clears the nation, so it is set afterwards.
    made->SetNation(nation);
    made->share = share;
    return made;
}

SCRIPTRT_CLASS(NationShareNotification, "Game.dll", "Game", "NationShareNotification", NationNotification)
{
    c.AddField("share", &NationShareNotification::share);
}
} // namespace Game
