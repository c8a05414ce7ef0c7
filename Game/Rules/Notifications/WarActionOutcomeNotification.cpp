#include "Game/Rules/Notifications/WarActionOutcomeNotification.h"

#include "Game/Diplomacy/Wars/Actions/WarAction.h"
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
    }
    return notification;
}

SCRIPTRT_CLASS(WarActionOutcomeNotification, "Game.dll", "Game", "WarActionOutcomeNotification", Notification) {}
} // namespace Game
