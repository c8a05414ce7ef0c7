#include "Game/Rules/Notifications/WarActionOutcomeNotification.h"

#include "Game/Diplomacy/Wars/Actions/WarAction.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Nations/Nation.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
WarActionOutcomeNotification* WarActionOutcomeNotification::New(WarActionOutcome* outcome, int32_t category)
{
    auto* notification = static_cast<WarActionOutcomeNotification*>(scriptrt::ObjectNew(StaticClass()));
    notification->Init(kKind, category, kTypeId);
    notification->outcome = outcome;
    if (outcome != nullptr)
    {
        notification->SetNation(outcome->target);
        if (outcome->action != nullptr)
            notification->SetTitle(outcome->action->GetName());
        auto* action = static_cast<WarActionOutcomeAction*>(scriptrt::ObjectNew(WarActionOutcomeAction::StaticClass()));
        action->InitAction();
        action->outcome = outcome;
        notification->SetAction(action);
    }
    return notification;
}

bool WarActionOutcomeAction::Open()
{
    const auto show = WarManager::Screens.showWarActionResult;
    if (outcome == nullptr || show == nullptr)
        return false;
    show(outcome->actor, outcome->target, outcome->amount, outcome->action, outcome->success, outcome->effectTexts,
         outcome->value);
    return true;
}

SCRIPTRT_CLASS(WarActionOutcomeNotification, "Game.dll", "Game", "WarActionOutcomeNotification", Notification) {}
SCRIPTRT_CLASS(WarActionOutcomeAction, "Game.dll", "Game", "WarActionOutcomeAction", NotificationAction) {}
} // namespace Game
