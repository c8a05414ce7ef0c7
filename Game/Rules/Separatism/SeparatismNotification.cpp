/*
 * Turns the manager's live alert list into a notice and an action that walks through the alerted
 * provinces. SeparatismNotification::New gives both objects the same manager, and both read its
 * list afresh on each call instead of keeping a copy. Update ends the notice when the list is
 * empty, while Open moves the action's cursor, the camera and the map mode.
 */
#include "Game/Rules/Separatism/SeparatismNotification.h"

#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Separatism/SeparatismManager.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
SeparatismAlertAction* SeparatismAlertAction::New(SeparatismManager* manager)
{
    auto* action = static_cast<SeparatismAlertAction*>(scriptrt::ObjectNew(StaticClass()));
    action->InitAction();
    action->manager = manager;
    return action;
}

bool SeparatismAlertAction::Open()
{
    if (!VantoEngine::IsAlive(manager) || manager->GetAlerts().empty())
        return false;
    const GameList<Province*>& alerts = manager->GetAlerts();
    // The cursor starts at -1, so with three alerts successive calls show entries 0, 1, 2, 0.
    // Comparing with the current size also brings it back to 0 when the list has shrunk since the
    // last call.
    cursor = cursor + 1 >= static_cast<int32_t>(alerts.size()) ? 0 : cursor + 1;
    Province* province = alerts[static_cast<size_t>(cursor)];
    ProvinceView* view = province != nullptr ? province->GetView() : nullptr;
    // The cursor has already moved by now, so an entry without a live view does not block the
    // round: the next call tries the one after it.
    if (!VantoEngine::IsAlive(view))
        return false;
    if (MapCameraController* camera = GetSessionMapCamera())
    {
        camera->SelectProvinceView(view);
        camera->MoveTo(view->GetAnchorPosition());
    }
    const GameSession* session = GameSession::GetCurrent();
    const WorldIndex* index = session != nullptr ? session->GetWorldIndex() : nullptr;
    if (MapModeController* modes = index != nullptr ? index->GetMapModeController() : nullptr)
        modes->SetMode(SeparatismNotification::kCultureMapMode);
    return true;
}

SeparatismNotification* SeparatismNotification::New(SeparatismManager* manager)
{
    auto* notice = static_cast<SeparatismNotification*>(scriptrt::ObjectNew(StaticClass()));
    notice->Init(kNotificationAlert, kCategory, kTypeId);
    notice->manager = manager;
    notice->SetAction(SeparatismAlertAction::New(manager));
    return notice;
}

void SeparatismNotification::Update()
{
    Notification::Update();
    if (VantoEngine::IsAlive(manager) && !manager->GetAlerts().empty())
        return;
    // A manager that is no longer alive counts as having no alerts, so the notice cannot outlast
    // it.
    MarkDone(true);
}

SCRIPTRT_CLASS(SeparatismAlertAction, "Game.dll", "Game", "SeparatismAlertAction", NotificationAction) {}
SCRIPTRT_CLASS(SeparatismNotification, "Game.dll", "Game", "SeparatismNotification", Notification) {}
} // namespace Game
