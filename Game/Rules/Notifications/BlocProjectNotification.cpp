/*
 * Creates the alert for a running bloc project and ends it as soon as a check finds the project
 * missing or in another state.
 */
#include "Game/Rules/Notifications/BlocProjectNotification.h"

#include "Game/Diplomacy/Blocs/BlocProject.h"

namespace Game
{
BlocProjectNotification* BlocProjectNotification::New(BlocProject* project)
{
    auto* made = static_cast<BlocProjectNotification*>(scriptrt::ObjectNew(StaticClass()));
    made->Init(kNotificationAlert, kCategory, kTypeId);
    made->project = project;
    return made;
}

void BlocProjectNotification::Update()
{
    // The pointer is tested before the state is read; a null project counts as finished.
    if (project == nullptr || project->state != BlocProject::kStateRunning)
        MarkDone(true);
}

SCRIPTRT_CLASS(BlocProjectNotification, "Game.dll", "Game", "BlocProjectNotification", Notification)
{
    c.AddField("project", &BlocProjectNotification::project);
}
} // namespace Game
