#pragma once

// The action of an alert that carries a popup message: opened, it puts the message before the player
// through PopupNotificationAction::Screens (which the screens fill; unset, nothing shows: headless), and
// the message's answers, wrapped when the two are linked, run as they did and then mark the alert done,
// so that the manager's next sweep takes it away. A message of the rules' form (no answer of its own)
// keeps its first answer: its notification action's screen.

#include "Game/Rules/Notifications/Notification.h"

namespace Game
{
struct PopupNotificationScreens
{
    // Shows the message; false when there is no window to show it.
    bool (*showPopup)(PopupMessage* message) = nullptr;
};

class PopupNotificationAction : public NotificationAction
{
    SCRIPTRT_MANAGED_CLASS(PopupNotificationAction)
public:
    // Links the two: the message's answers become this action's, the ones it had kept to run first.
    // Either may be none (then nothing is linked).
    static PopupNotificationAction* New(PopupMessage* popup, Notification* notification);

    // The message shown; true when it was.
    bool Open() override;
    void OnFirstAnswer();
    void OnSecondAnswer();

    PopupMessage* GetPopup() const { return popup; }
    void SetPopup(PopupMessage* value) { popup = value; }
    Notification* GetNotification() const { return notification; }
    void SetNotification(Notification* value) { notification = value; }

    PopupMessage* popup = nullptr;
    Notification* notification = nullptr;
    PopupAction* wrappedFirstAnswer = nullptr;
    PopupAction* wrappedSecondAnswer = nullptr;

    // The hooks the screens fill.
    static PopupNotificationScreens Screens;

private:
    void MarkNotificationDone();
};
} // namespace Game
