/*
 * Builds the alert and its click action together and retests the alert's end on each update. The
 * alert and the action hold the same entry pointer, given once at creation. The action also looks
 * up its module and panel manager at that moment and does not refresh them here.
 */
#include "Game/Rules/Notifications/WarOptionNotification.h"

#include "Game/Diplomacy/Wars/WarOption.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
WarOptionAction* WarOptionAction::New(WarOptionEntry* entry)
{
    auto* action = static_cast<WarOptionAction*>(scriptrt::ObjectNew(StaticClass()));
    action->InitAction();
    action->entry = entry;
    // A null entry gives a null owner, and an owner that is not alive gives a null module, so code
    // using the action must accept a null module.
    Nation* owner = entry != nullptr ? entry->GetOwner() : nullptr;
    action->module = Nation::IsAlive(owner) ? owner->GetWarOptionModule() : nullptr;
    action->panels = PanelManager::GetInstance();
    return action;
}

WarOptionNotification* WarOptionNotification::New(WarOptionEntry* entry)
{
    auto* notice = static_cast<WarOptionNotification*>(scriptrt::ObjectNew(StaticClass()));
    notice->Init(kNotificationAlert, kCategory, kTypeId);
    notice->entry = entry;
    notice->SetAction(WarOptionAction::New(entry));
    return notice;
}

void WarOptionNotification::CheckDone()
{
    // The qualified call runs the base version; a plain Update() would come back here through the
    // override and never end.
    Notification::Update();
    MarkDone(entry == nullptr || entry->IsFinished() || entry->GetCount() <= 0);
}

SCRIPTRT_CLASS(WarOptionAction, "Game.dll", "Game", "WarOptionAction", NotificationAction)
{
    c.AddField("entry", &WarOptionAction::entry);
}
SCRIPTRT_CLASS(WarOptionNotification, "Game.dll", "Game", "WarOptionNotification", Notification)
{
    c.AddField("entry", &WarOptionNotification::entry);
    c.AddMethod<&WarOptionNotification::Update>("Update", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace Game
