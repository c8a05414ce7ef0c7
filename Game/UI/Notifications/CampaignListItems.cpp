#include "Game/UI/Notifications/CampaignListItems.h"

#include <string>

#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/ProvinceCampaign.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Notifications/CampaignNotifications.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
std::u16string TextOf(scriptrt::String* key)
{
    return key != nullptr ? std::u16string(ScreenText::Chars(TextTable::LookUp(key))) : std::u16string();
}

void ShowLabel(VantoEngine::UI::Text* label, const std::u16string& text)
{
    if (VantoEngine::IsAlive(label))
        label->set_text(scriptrt::StringNewUTF16(text.data(), text.size()));
}
} // namespace

void CampaignProvinceListItem::SetNotification(Notification* shown)
{
    shownEntry = dynamic_cast<CampaignProvinceNotification*>(shown);
    NotificationItem::SetNotification(shown);
    const CampaignProvince* entry = shownEntry != nullptr ? shownEntry->entry : nullptr;
    if (entry == nullptr)
        return;
    ShowLabel(titleLabel,
              TextOf(entry->campaignName) + TextOf(entry->province != nullptr ? entry->province->GetName() : nullptr));
}

void CampaignProvinceListItem::Refresh()
{
    NotificationItem::Refresh();
    const CampaignProvince* entry = shownEntry != nullptr ? shownEntry->entry : nullptr;
    if (entry == nullptr)
        return;
    if (VantoEngine::IsAlive(progressBar))
        progressBar->set_fillAmount(entry->progress / 100.0f);
    if (entry->IsComplete() && !shownEntry->IsDone())
        shownEntry->MarkDone(true);
}

void CampaignListItem::SetNotification(Notification* shown)
{
    NotificationItem::SetNotification(shown);
    const auto* about = dynamic_cast<CampaignNotification*>(shown);
    if (about != nullptr && about->campaign != nullptr)
        ShowLabel(titleLabel, TextOf(about->campaign->nameKey));
}

SCRIPTRT_CLASS(CampaignProvinceListItem, "Game.dll", "Game", "CampaignProvinceListItem", NotificationItem)
{
    c.AddField("progressBar", &CampaignProvinceListItem::progressBar);
}

SCRIPTRT_CLASS(CampaignListItem, "Game.dll", "Game", "CampaignListItem", NotificationItem) {}
} // namespace Game
