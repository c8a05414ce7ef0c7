#pragma once

// The notification list's items for province campaigns: a province's item names the campaign and the
// province and shows the entry's progress, and marks its notification done once the entry completes; a
// campaign's item names the campaign. Main thread only.

#include "Game/UI/Notifications/NotificationItem.h"

namespace Game
{
class CampaignNotification;
class CampaignProvinceNotification;

class CampaignProvinceListItem : public NotificationItem
{
    SCRIPTRT_MANAGED_CLASS(CampaignProvinceListItem)
public:
    // Scene data: a filled image.
    VantoEngine::UI::Image* progressBar = nullptr;
    // State.
    CampaignProvinceNotification* shownEntry = nullptr;

    // The label: the campaign's name text followed directly by the province's name text.
    void SetNotification(Notification* shown) override;
    void Refresh() override;
};

class CampaignListItem : public NotificationItem
{
    SCRIPTRT_MANAGED_CLASS(CampaignListItem)
public:
    // The label: the campaign's name text.
    void SetNotification(Notification* shown) override;
};
} // namespace Game
