#pragma once

// The player's notice of a running contest (kind 0, category 0): done once the contest is ranked, or
// once its registry is no longer the session's (a load or a scenario change replaced the game);
// opening it shows the contest in the contest panel.

#include <cstdint>

#include "Game/Rules/Notifications/Notification.h"

namespace Game
{
class Contest;

class ContestNotification : public Notification
{
    SCRIPTRT_MANAGED_CLASS(ContestNotification)
public:
    static constexpr int32_t kKind = 0;
    static constexpr int32_t kCategory = 0;
    static constexpr int32_t kTypeId = 21;

    static ContestNotification* New(Contest* reported);

    void Update() override;

    Contest* contest = nullptr;
};

class ContestNotificationAction : public NotificationAction
{
    SCRIPTRT_MANAGED_CLASS(ContestNotificationAction)
public:
    bool Open() override;

    Contest* contest = nullptr;
};
} // namespace Game
