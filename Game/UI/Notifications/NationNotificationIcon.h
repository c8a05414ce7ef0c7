#pragma once

// The HUD icon of a notice about one nation (a threshold or share notice): the kind's icon, the nation's
// flag and its warmonger points, a tooltip of the kind's title filled with the nation's name, and a tap
// that runs the notice's action and centres the map on the nation's capital; for the player's own nation
// it also opens the linked screen. A notice of another class keeps the base behaviour. Main thread only.

#include "Game/UI/Notifications/NotificationIcon.h"

namespace Game
{
class NationNotification;

class NationNotificationIcon : public NotificationIcon
{
    SCRIPTRT_MANAGED_CLASS(NationNotificationIcon)
public:
    // Scene data.
    VantoEngine::UI::Text* valueLabel = nullptr;
    VantoEngine::UI::Image* flagImage = nullptr;
    scriptrt::String* linkKey = nullptr;
    // State.
    NationNotification* nationNotice = nullptr;
    scriptrt::String* titleText = nullptr;

    bool Shows(Notification* notice) override;
    void Setup(Notification* bound) override;
    // The nation's points and flag, each written only when it changed.
    void Refresh() override;
    bool ShowTooltip() override;
    void Click() override;

    // The bound notice's nation while it exists.
    Nation* GetSubject() const;
};
} // namespace Game
