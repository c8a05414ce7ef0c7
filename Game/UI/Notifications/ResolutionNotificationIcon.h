#pragma once

// The HUD icon of a council notice about a nation: the nation's flag beside the kind's icon, a tooltip
// of the kind's title and the nation's name, and a tap that runs the notice's action and moves the map
// camera to the nation's capital. A notice whose nation is gone keeps the flag it last showed. Main
// thread only.

#include "Game/UI/Notifications/NotificationIcon.h"

namespace Game
{
class ResolutionNotification;

class ResolutionNotificationIcon : public NotificationIcon
{
    SCRIPTRT_MANAGED_CLASS(ResolutionNotificationIcon)
public:
    // Scene data.
    VantoEngine::UI::Image* nationFlagImage = nullptr;
    // State.
    ResolutionNotification* councilNotice = nullptr;
    scriptrt::String* titleText = nullptr;

    bool Shows(Notification* notice) override;
    void Setup(Notification* bound) override;
    void Refresh() override;
    bool ShowTooltip() override;
    void Click() override;

    Nation* GetNoticeNation() const;
};
} // namespace Game
