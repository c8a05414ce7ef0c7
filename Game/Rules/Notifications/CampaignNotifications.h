#pragma once

// The player's alerts of province campaigns: one for a province in a campaign (kind 0, category 1, type
// id 18), done once its entry completes, and one for a campaign (kind 0, category 1, type id 2).

#include <cstdint>

#include "Game/Rules/Notifications/Notification.h"

namespace Game
{
class CampaignProvince;
class ProvinceCampaign;

class CampaignProvinceNotification : public Notification
{
    SCRIPTRT_MANAGED_CLASS(CampaignProvinceNotification)
public:
    static constexpr int32_t kCategory = 1;
    static constexpr int32_t kTypeId = 18;

    static CampaignProvinceNotification* New(CampaignProvince* entry);
    // Done once the entry is complete (its outcome applied, or its progress at 100).
    void Update() override;

    CampaignProvince* entry = nullptr;
};

class CampaignNotification : public Notification
{
    SCRIPTRT_MANAGED_CLASS(CampaignNotification)
public:
    static constexpr int32_t kCategory = 1;
    static constexpr int32_t kTypeId = 2;

    static CampaignNotification* New(ProvinceCampaign* campaign);

    ProvinceCampaign* campaign = nullptr;
};
} // namespace Game
