#pragma once

// A notification about one nation: the nation notification items show its flag and number and glide
// the map to it.

#include "Game/Rules/Notifications/Notification.h"

namespace Game
{
class NationNotification : public Notification
{
    SCRIPTRT_MANAGED_CLASS(NationNotification)
};
} // namespace Game
