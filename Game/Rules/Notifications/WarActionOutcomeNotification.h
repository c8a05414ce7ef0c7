#pragma once

// The feed's report of a war action between two computer-led nations (kind 1): the outcome it carries,
// titled with the action's name; opened, it shows the outcome in the war action result window.

#include <cstdint>

#include "Game/Rules/Notifications/Notification.h"

namespace Game
{
class WarActionOutcome;

class WarActionOutcomeNotification : public Notification
{
    SCRIPTRT_MANAGED_CLASS(WarActionOutcomeNotification)
public:
    static constexpr int32_t kKind = 1;
    static constexpr int32_t kTypeId = 36;

    static WarActionOutcomeNotification* New(WarActionOutcome* outcome, int32_t category);

    WarActionOutcome* GetOutcome() const { return outcome; }

    WarActionOutcome* outcome = nullptr;
};

// Opens the result window (WarManager::Screens) on the outcome; false without one or the window.
class WarActionOutcomeAction : public NotificationAction
{
    SCRIPTRT_MANAGED_CLASS(WarActionOutcomeAction)
public:
    bool Open() override;

    WarActionOutcome* outcome = nullptr;
};
} // namespace Game
