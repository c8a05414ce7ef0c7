#pragma once

// The player's alert of a war action between two computer-led nations (kind 0, the popup type id): the
// outcome it carries, titled with the action's name, timed with the manager's default days. Opened, it
// shows the outcome in the war action result window and is done.

#include <cstdint>

#include "Game/Rules/Notifications/Notification.h"

namespace Game
{
class WarActionOutcome;

// also called PopupNotification (its conflict-report form)
class WarActionOutcomeNotification : public Notification
{
    SCRIPTRT_MANAGED_CLASS(WarActionOutcomeNotification)
public:
    static constexpr int32_t kKind = kNotificationAlert;
    static constexpr int32_t kTypeId = kPopupTypeId;

    // On the channel; the days left are the session's manager's default (none without a manager).
    static WarActionOutcomeNotification* New(WarActionOutcome* outcome, int32_t channel);

    WarActionOutcome* GetOutcome() const { return outcome; }
    // The outcome's action (none without an outcome).
    WarAction* GetReportAction() const override;

    WarActionOutcome* outcome = nullptr;
};

// also called ConflictNotificationAction (the outcome is the conflict report, the result window the
// conflict window). With an outcome, the result window (WarManager::Screens) on it; then, outcome or
// not, its notification is done, so that the manager's next sweep takes it away. True when the window
// was asked to show.
class WarActionOutcomeAction : public NotificationAction
{
    SCRIPTRT_MANAGED_CLASS(WarActionOutcomeAction)
public:
    // Either may be none.
    static WarActionOutcomeAction* New(WarActionOutcome* outcome, Notification* notification);

    bool Open() override;

    WarActionOutcome* GetOutcome() const { return outcome; }
    Notification* GetNotification() const { return notification; }

    WarActionOutcome* outcome = nullptr;
    Notification* notification = nullptr;
};
} // namespace Game
