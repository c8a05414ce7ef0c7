#pragma once

// The notification list's item for a notification about one nation: the type's icon, the nation's
// flag and number, a tooltip naming it, and a click that glides the map camera to its capital; for the
// player's own nation the click also opens the configured screen. Main thread only.

#include "Game/UI/Notifications/NotificationItem.h"

namespace Game
{
class NationNotification;

class NationNotificationItem : public NotificationItem
{
    SCRIPTRT_MANAGED_CLASS(NationNotificationItem)
public:
    // Scene data.
    VantoEngine::UI::Text* valueLabel = nullptr;
    VantoEngine::UI::Image* flagImage = nullptr;
    scriptrt::String* screenLinkKey = nullptr;
    scriptrt::String* tooltipFormatKey = nullptr;
    // State.
    scriptrt::String* tooltipFormat = nullptr;
    NationNotification* nationNotification = nullptr;

    void SetUp() override;
    void SetNotification(Notification* shown) override;
    void Refresh() override;
    bool FillTooltip() override;
    // Needs a session with a map camera.
    void OnClick() override;

private:
    Nation* GetSubject() const;
};
} // namespace Game
