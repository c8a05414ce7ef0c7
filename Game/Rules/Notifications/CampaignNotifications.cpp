/*
 * Builds the two province campaign alerts, each holding the object it reports on. The province
 * alert polls its entry for completion, while the campaign alert has no check of its own here.
 */
#include "Game/Rules/Notifications/CampaignNotifications.h"

#include "Game/Diplomacy/Wars/ProvinceCampaign.h"

namespace Game
{
CampaignProvinceNotification* CampaignProvinceNotification::New(CampaignProvince* entry)
{
    auto* notification = static_cast<CampaignProvinceNotification*>(scriptrt::ObjectNew(StaticClass()));
    notification->Init(0, kCategory, kTypeId);
    notification->entry = entry;
    return notification;
}

void CampaignProvinceNotification::Update()
{
    // A null entry leaves the alert as it is, where a null construction or bloc project would end
    // those alerts.
    if (entry != nullptr && entry->IsComplete())
        MarkDone(true);
}

CampaignNotification* CampaignNotification::New(ProvinceCampaign* campaign)
{
    auto* notification = static_cast<CampaignNotification*>(scriptrt::ObjectNew(StaticClass()));
    notification->Init(0, kCategory, kTypeId);
    notification->campaign = campaign;
    return notification;
}

SCRIPTRT_CLASS(CampaignProvinceNotification, "Game.dll", "Game", "CampaignProvinceNotification", Notification) {}

SCRIPTRT_CLASS(CampaignNotification, "Game.dll", "Game", "CampaignNotification", Notification) {}
} // namespace Game
