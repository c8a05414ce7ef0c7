// The objective manager's screens: the completed window (its confirm pays the rewards), and the
// objectives window and tracker shown and refreshed after the manager's changes.

#include "Game/Rules/Objectives/ObjectiveManager.h"
#include "Game/UI/Objectives/ObjectiveCompletedWindow.h"
#include "Game/UI/Objectives/ObjectiveTracker.h"
#include "Game/UI/Objectives/ObjectivesWindow.h"
#include "Game/UI/ScreenHookFamilies.h"

namespace Game::ScreenHooks
{
namespace
{
void ObjectivesShowCompleted(ScenarioObjective* objective, Nation* player)
{
    if (ObjectiveCompletedWindow* window = ObjectiveCompletedWindow::Registered())
        window->ShowObjective(objective, player);
    else if (ObjectiveManager* manager = ObjectiveManager::GetCurrent())
        manager->ConfirmCompletion(objective);
}

void ObjectivesShowWindow()
{
    if (ObjectivesWindow* window = ObjectivesWindow::Registered())
        window->Show();
}

void ObjectivesRefreshWindow()
{
    if (ObjectivesWindow* window = ObjectivesWindow::Registered())
        window->Refresh();
    if (ObjectiveTracker* tracker = ObjectiveTracker::GetInstance())
        tracker->Refresh();
}
} // namespace

void InstallObjectives()
{
    ObjectiveScreens::Hooks = {&ObjectivesShowCompleted, &ObjectivesShowWindow, &ObjectivesRefreshWindow};
}

void ClearObjectives()
{
    ObjectiveScreens::Hooks = {};
}
} // namespace Game::ScreenHooks
