#pragma once

// The HUD's standing icon of the player's item job slots: the free and the total slots of the player
// nation's item module, shown while that module has slots; its tap opens the item tree, where the jobs
// stand. Bound to no alert. Main thread only.

#include "Game/UI/Notifications/NotificationIcon.h"

namespace Game
{
class NationItemModule;

class JobSlotsNotificationIcon : public NotificationIcon
{
    SCRIPTRT_MANAGED_CLASS(JobSlotsNotificationIcon)
public:
    // Scene data.
    VantoEngine::UI::Text* slotsLabel = nullptr;

    bool Shows(Notification* notice) override;
    void Refresh() override;
    void Click() override;
    // The window the tap opens.
    virtual void OpenPanel();

    static NationItemModule* GetPlayerItems();
};
} // namespace Game
