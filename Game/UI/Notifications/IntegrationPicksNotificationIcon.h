#pragma once

// The HUD icon of the player's integration program: how many nations the player may still pick (the free
// slots, limited to what the action points pay for at the pick cost) beside the free slots; a tap opens
// the integration window. It stands in the icon strip, bound to no alert, while the player's program
// runs. Main thread only.

#include "Game/UI/Notifications/NotificationIcon.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class IntegrationPicksNotificationIcon : public NotificationIcon
{
    SCRIPTRT_MANAGED_CLASS(IntegrationPicksNotificationIcon)
public:
    // Scene data.
    VantoEngine::UI::Text* countLabel = nullptr;
    scriptrt::String* countFormat = nullptr; // the game's two-number format without one
    // State.
    scriptrt::String* allowanceText = nullptr;
    scriptrt::String* freeSlotsText = nullptr;

    // Standing (no alert) while the player's program is active.
    bool Shows(Notification* notice) override;
    void Refresh() override;
    bool ShowTooltip() override;
    void Click() override;
};
} // namespace Game
