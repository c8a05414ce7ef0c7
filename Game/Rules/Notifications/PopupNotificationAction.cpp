/*
 * Ties a popup's two answers to the notification that opened it. New keeps the popup's own
 * delegates and puts its own in their place; Open shows the popup through the shared Screens hook.
 * When the player answers, the kept delegate runs first and the notification is then marked done.
 */
#include "Game/Rules/Notifications/PopupNotificationAction.h"

#include "Shims/ScriptRuntime/Delegates.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
void FirstAnswer(PopupNotificationAction* action)
{
    action->OnFirstAnswer();
}

void SecondAnswer(PopupNotificationAction* action)
{
    action->OnSecondAnswer();
}
} // namespace

// Shared by all these actions; while its showPopup is null, Open returns false.
PopupNotificationScreens PopupNotificationAction::Screens;

PopupNotificationAction* PopupNotificationAction::New(PopupMessage* shown, Notification* owner)
{
    auto* action = static_cast<PopupNotificationAction*>(scriptrt::ObjectNew(StaticClass()));
    action->InitAction();
    action->popup = shown;
    action->notification = owner;
    // With either one missing the popup's delegates stay untouched, though Open can still show a
    // popup that was given.
    if (shown == nullptr || owner == nullptr)
        return action;
    // Saved before the replacement below; in the reverse order the action would wrap its own
    // delegate and call itself without end.
    action->wrappedFirstAnswer = shown->confirmAction;
    action->wrappedSecondAnswer = shown->secondAction;
    shown->confirmAction =
        static_cast<PopupAction*>(scriptrt::DelegateFromFunction<&FirstAnswer>(PopupAction::StaticClass(), action));
    // Installed even when the popup had no second action, so that a second answer still marks the
    // notification done.
    shown->secondAction =
        static_cast<PopupAction*>(scriptrt::DelegateFromFunction<&SecondAnswer>(PopupAction::StaticClass(), action));
    return action;
}

bool PopupNotificationAction::Open()
{
    return popup != nullptr && Screens.showPopup != nullptr && Screens.showPopup(popup);
}

void PopupNotificationAction::OnFirstAnswer()
{
    if (wrappedFirstAnswer != nullptr)
        scriptrt::DelegateCall(wrappedFirstAnswer);
    else if (popup != nullptr && popup->callback != nullptr)
        popup->callback->Open();
    MarkNotificationDone();
}

void PopupNotificationAction::OnSecondAnswer()
{
    if (wrappedSecondAnswer != nullptr)
        scriptrt::DelegateCall(wrappedSecondAnswer);
    MarkNotificationDone();
}

void PopupNotificationAction::MarkNotificationDone()
{
    if (notification != nullptr)
        notification->MarkDone(true);
}

SCRIPTRT_CLASS(PopupNotificationAction, "Game.dll", "Game", "PopupNotificationAction", NotificationAction)
{
    using Self = PopupNotificationAction;
    c.AddField("popup", &Self::popup);
    c.AddField("notification", &Self::notification);
    c.AddField("wrappedFirstAnswer", &Self::wrappedFirstAnswer);
    c.AddField("wrappedSecondAnswer", &Self::wrappedSecondAnswer);
    c.AddMethod<&Self::OnFirstAnswer>("OnFirstAnswer");
    c.AddMethod<&Self::OnSecondAnswer>("OnSecondAnswer");
}
} // namespace Game
