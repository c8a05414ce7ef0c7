/*
 * Files one alert per report object: Post checks and sets the done flag, then hands the key to the
 * manager, which looks up the template.
 */
#include "Game/Rules/Notifications/OneShotReport.h"

#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Notifications/NotificationManager.h"

namespace Game
{
OneShotReport* OneShotReport::New(scriptrt::String* reportKey)
{
    auto* made = static_cast<OneShotReport*>(scriptrt::ObjectNew(StaticClass()));
    made->key = reportKey;
    return made;
}

void OneShotReport::Post(NotificationManager* notifications)
{
    if (done)
        return;
    // Set before posting, so a Post re-entered while the manager works would return at once.
    done = true;
    if (VantoEngine::IsAlive(notifications))
        notifications->PostFromTemplate(key);
}

void OneShotReport::Post()
{
    Post(GetSessionNotifications());
}

SCRIPTRT_CLASS(OneShotReport, "Game.dll", "Game", "OneShotReport", scriptrt::ManagedObject)
{
    c.AddField("done", &OneShotReport::done);
    c.AddField("key", &OneShotReport::key);
}
} // namespace Game
