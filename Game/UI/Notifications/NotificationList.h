#pragma once

// The notification list's badge: the count of notifications that came while the list was closed. The
// counter is 0 while the list is open and never below 0; a notification of a flagged type id that
// comes while the list is closed starts the list again. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class Notification;

class NotificationList : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(NotificationList)
public:
    // Scene data.
    VantoEngine::UI::Text* countText = nullptr;
    VantoEngine::GameObject* badge = nullptr;
    scriptrt::List<int32_t>* flaggedTypeIds = nullptr;
    // State.
    bool open = false;
    int32_t unread = 0;

    void SetUp() override;
    void AddUnread(int32_t count, Notification* notification);
    bool IsOpen() const { return open; }
    void SetOpen(bool value);
    int32_t GetUnread() const { return unread; }
};
} // namespace Game
