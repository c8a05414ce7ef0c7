#pragma once

// The one notification of separatism: posted again whenever alerts reappear, done while the alert list
// is empty. Its action shows the alerted provinces one after another on the culture map.

#include <cstdint>

#include "Game/Rules/Notifications/Notification.h"

namespace Game
{
class Province;
class SeparatismManager;

class SeparatismAlertAction : public NotificationAction
{
    SCRIPTRT_MANAGED_CLASS(SeparatismAlertAction)
public:
    static SeparatismAlertAction* New(SeparatismManager* manager);

    // The next alerted province (round the list) selected and looked at, the map in its culture mode;
    // false when there is nothing to show.
    bool Open() override;
    int32_t GetCursor() const { return cursor; }

private:
    SeparatismManager* manager = nullptr;
    int32_t cursor = -1;
};

class SeparatismNotification : public Notification
{
    SCRIPTRT_MANAGED_CLASS(SeparatismNotification)
public:
    static constexpr int32_t kCategory = 3;
    static constexpr int32_t kTypeId = 35;
    // The culture map mode the action switches to.
    static constexpr int32_t kCultureMapMode = 4;

    static SeparatismNotification* New(SeparatismManager* manager);

    // Done once the manager has no alert left.
    void Update() override;

private:
    SeparatismManager* manager = nullptr;
};
} // namespace Game
