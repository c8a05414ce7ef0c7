#pragma once

// The HUD icon of a construction running in one of the player's provinces: the building's icon, the
// construction's progress, a tooltip of building, province and days left, and a tap that runs the
// notice's action and opens the construction window on the running construction. Bound to a notice of
// another class it keeps the base behaviour. Main thread only.

#include "Game/UI/Notifications/NotificationIcon.h"

namespace Game
{
class Construction;
class ConstructionNotification;

class ConstructionNotificationIcon : public NotificationIcon
{
    SCRIPTRT_MANAGED_CLASS(ConstructionNotificationIcon)
public:
    // State.
    scriptrt::String* titleText = nullptr; // the days-left caption, looked up once
    ConstructionNotification* constructionNotice = nullptr;
    Construction* record = nullptr;
    scriptrt::String* nameText = nullptr;

    bool Shows(Notification* notice) override;
    void Setup(Notification* bound) override;
    void Refresh() override;
    bool ShowTooltip() override;
    void Click() override;
};
} // namespace Game
