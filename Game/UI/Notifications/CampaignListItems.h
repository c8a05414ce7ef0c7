#pragma once

// The tray's entries of province campaigns: a province's entry names the campaign and the province and
// shows the entry's progress, and marks its notification done once the entry completes; a campaign's
// entry names the campaign. Their tooltip is the same text as the label. Bound to another notice they
// behave as the plain entry. Main thread only.

#include "Game/UI/Notifications/NotificationEntry.h"

namespace Game
{
class CampaignNotification;
class CampaignProvinceNotification;

class CampaignProvinceListItem : public NotificationEntry
{
    SCRIPTRT_MANAGED_CLASS(CampaignProvinceListItem)
public:
    // Scene data: a filled image.
    VantoEngine::UI::Image* progressBar = nullptr;
    // State.
    CampaignProvinceNotification* shownEntry = nullptr;

    // The label: the campaign's name text followed directly by the province's name text.
    void SetNotification(Notification* shown) override;
    // Per frame: the bar follows the progress, and the notice is done once the entry is complete.
    void RefreshView() override;
    bool FillTooltip() override;
};

class CampaignListItem : public NotificationEntry
{
    SCRIPTRT_MANAGED_CLASS(CampaignListItem)
public:
    // State.
    CampaignNotification* shownCampaign = nullptr;

    // The label: the campaign's title text.
    void SetNotification(Notification* shown) override;
    bool FillTooltip() override;
};
} // namespace Game
