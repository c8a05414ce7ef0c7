/*
 * Builds the alert for an item order together with its action, and picks the two flag images from
 * the target nation. The order is shared: alert and action point to the same object, and the alert
 * reads its state and entry afresh at each call. The images, in contrast, are chosen once at
 * creation and do not follow later changes of flag or bloc.
 */
#include "Game/Rules/Notifications/ItemOperationNotification.h"

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ItemOperationAction* ItemOperationAction::New(ItemOrder* order)
{
    auto* action = static_cast<ItemOperationAction*>(scriptrt::ObjectNew(StaticClass()));
    action->InitAction();
    action->text = scriptrt::StringNew(Keys::kItemOperationActionText);
    action->order = order;
    return action;
}

ItemOperationNotification* ItemOperationNotification::New(ItemOrder* order, int32_t channel)
{
    auto* notice = static_cast<ItemOperationNotification*>(scriptrt::ObjectNew(StaticClass()));
    // The channel chosen by the caller becomes the alert's category.
    notice->Init(kNotificationAlert, channel, kTypeId);
    notice->order = order;
    notice->SetAction(ItemOperationAction::New(order));
    Nation* target = order != nullptr ? order->targetNation : nullptr;
    const NationDefinition* definition = Nation::IsAlive(target) ? target->GetDefinition() : nullptr;
    // An order without a live, defined target still gets its alert and action, just without
    // images. A definition is reached through the order's target, so the code below may read the
    // order without a null check.
    if (definition == nullptr)
        return notice;
    notice->flagImage = definition->startFlagTexture;
    notice->secondImage = definition->flagTexture;
    // With kind 26 and a target whose bloc has a live, defined leader, the second image becomes
    // the leader's flag. With kind 26 and no bloc, or with another kind such as 3, it stays the
    // target's own.
    const Bloc* bloc = order->entryKind == kBlocAnnexationKind ? target->GetBloc() : nullptr;
    const Nation* leader = bloc != nullptr ? bloc->GetLeader() : nullptr;
    if (Nation::IsAlive(leader) && leader->GetDefinition() != nullptr)
        notice->secondImage = leader->GetDefinition()->flagTexture;
    return notice;
}

scriptrt::String* ItemOperationNotification::GetIconName() const
{
    return order != nullptr && order->entry != nullptr ? order->entry->iconName : nullptr;
}

VantoEngine::Object* ItemOperationNotification::GetIcon() const
{
    return order != nullptr && order->entry != nullptr ? order->entry->iconObject : nullptr;
}

void ItemOperationNotification::UpdateDone()
{
    // The null test must stand first, as the other two conditions read the order.
    MarkDone(order == nullptr || order->GetState() != ItemOrderState::Preparing || order->discarded);
}

SCRIPTRT_CLASS(ItemOperationAction, "Game.dll", "Game", "ItemOperationAction", NotificationAction)
{
    c.AddField("text", &ItemOperationAction::text);
    c.AddField("order", &ItemOperationAction::order);
}
SCRIPTRT_CLASS(ItemOperationNotification, "Game.dll", "Game", "ItemOperationNotification", Notification)
{
    c.AddField("order", &ItemOperationNotification::order);
    c.AddMethod<&ItemOperationNotification::Update>("Update", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace Game
