#pragma once

// The HUD icon of the integration program's notice (a courted nation whose attracted value fell to
// nothing): the nation's flag beside the kind's icon, a tooltip of the kind's title filled with the
// nation's name (then the notice's detail, when it has one), and a tap that runs the notice's action and
// opens the integration window unless it is shown. It keeps the notice it was bound to. Main thread only.

#include "Game/UI/Notifications/NotificationIcon.h"

namespace Game
{
class IntegrationNotificationIcon : public NotificationIcon
{
    SCRIPTRT_MANAGED_CLASS(IntegrationNotificationIcon)
public:
    // Scene data.
    VantoEngine::UI::Image* flagImage = nullptr;
    // State: the bound notice when it is the program's; a later notice of another kind leaves it.
    Notification* integrationNotice = nullptr;
    scriptrt::String* titleText = nullptr;

    bool Shows(Notification* notice) override;
    void Setup(Notification* bound) override;
    bool ShowTooltip() override;
    void Click() override;
};
} // namespace Game
