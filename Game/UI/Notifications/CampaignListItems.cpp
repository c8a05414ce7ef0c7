/*
 * Shows campaign notices in the tray as a label, for provinces also a progress bar, and a tooltip.
 * SetNotification casts the notice to the kind its item handles and keeps the result; a null there
 * means another kind of notice, for which the base entry's behaviour stands. The tooltip reads the
 * label back instead of building the text again, so it is only as current as the last
 * SetNotification.
 */
#include "Game/UI/Notifications/CampaignListItems.h"

#include <string>

#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/ProvinceCampaign.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Notifications/CampaignNotifications.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
std::u16string TextOf(scriptrt::String* key)
{
    // A missing key gives empty text, so a label joined from two keys still shows the other half.
    return key != nullptr ? std::u16string(ScreenText::Chars(TextTable::LookUp(key))) : std::u16string();
}

void ShowLabel(VantoEngine::UI::Text* label, const std::u16string& text)
{
    if (VantoEngine::IsAlive(label))
        label->set_text(scriptrt::StringNewUTF16(text.data(), text.size()));
}

// The province's name key (a province made without definition holds its key as its name).
scriptrt::String* ProvinceNameKey(const Province* province)
{
    if (province == nullptr)
        return nullptr;
    const ProvinceInfo* info = province->GetInfo();
    return info != nullptr && info->nameKey != nullptr ? info->nameKey : province->GetName();
}

// The label's text as the one line of the tooltip.
bool LabelTooltip(TooltipPanel* panel, VantoEngine::UI::Text* label)
{
    if (!VantoEngine::IsAlive(panel) || !VantoEngine::IsAlive(label))
        return false;
    panel->Clear();
    panel->ShowText(scriptrt::StringNew(""));
    panel->AddLine(label->get_text(), nullptr, false);
    return true;
}
} // namespace

void CampaignProvinceListItem::SetNotification(Notification* shown)
{
    // Assigned even when the cast fails, so an item bound again to another kind of notice lets go
    // of its old entry.
    shownEntry = dynamic_cast<CampaignProvinceNotification*>(shown);
    NotificationEntry::SetNotification(shown);
    const CampaignProvince* entry = shownEntry != nullptr ? shownEntry->entry : nullptr;
    if (entry == nullptr)
        return;
    // No separator is added: "Northern rising: " and "Juniper Vale" join as they are, so the
    // campaign's text has to bring its own.
    ShowLabel(titleLabel, TextOf(entry->campaignName) + TextOf(ProvinceNameKey(entry->province)));
}

void CampaignProvinceListItem::RefreshView()
{
    const CampaignProvince* entry = shownEntry != nullptr ? shownEntry->entry : nullptr;
    if (entry == nullptr)
        return;
    // Progress counts to 100 and the fill to 1: 40 gives 0.4. The image is written only when the
    // value changes.
    const float shown = entry->progress / 100.0f;
    if (VantoEngine::IsAlive(progressBar) && progressBar->get_fillAmount() != shown)
        progressBar->set_fillAmount(shown);
    // This runs every frame, so the IsDone check keeps a finished notice from being marked again.
    if (entry->IsComplete() && !shownEntry->IsDone())
        shownEntry->MarkDone(true);
}

bool CampaignProvinceListItem::FillTooltip()
{
    return shownEntry != nullptr ? LabelTooltip(GetTooltipPanel(), titleLabel) : NotificationEntry::FillTooltip();
}

void CampaignListItem::SetNotification(Notification* shown)
{
    shownCampaign = dynamic_cast<CampaignNotification*>(shown);
    NotificationEntry::SetNotification(shown);
    const ProvinceCampaign* campaign = shownCampaign != nullptr ? shownCampaign->campaign : nullptr;
    // A campaign without texts leaves the label as the base call left it.
    if (campaign != nullptr && campaign->texts != nullptr)
        ShowLabel(titleLabel, TextOf(campaign->texts->titleKey));
}

bool CampaignListItem::FillTooltip()
{
    return shownCampaign != nullptr ? LabelTooltip(GetTooltipPanel(), titleLabel) : NotificationEntry::FillTooltip();
}

SCRIPTRT_CLASS(CampaignProvinceListItem, "Game.dll", "Game", "CampaignProvinceListItem", NotificationEntry)
{
    // The bar is registered because the scene supplies it; shownEntry is set at run time and is
    // not.
    c.AddField("progressBar", &CampaignProvinceListItem::progressBar);
}

SCRIPTRT_CLASS(CampaignListItem, "Game.dll", "Game", "CampaignListItem", NotificationEntry) {}
} // namespace Game
