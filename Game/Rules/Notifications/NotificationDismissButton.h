#pragma once

// The control beside a notification in a list entry that dismisses it.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class Notification;

class NotificationDismissButton : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NotificationDismissButton)
public:
    // Marks the notification done (the manager's next sweep removes it); nothing without one.
    void OnClick();

    Notification* notification = nullptr;
};
} // namespace Game
