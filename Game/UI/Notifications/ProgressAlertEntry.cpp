/*
 * Ties a tray entry to a province's secession alert. Init resolves the alert and its chain,
 * RefreshView copies the record's progress to the bar and then lets the alert test whether it is
 * done, and FillTooltip puts the province's name into the chain's text. The chain is kept from
 * Init on, while the record is fetched from the alert again on each call.
 */
#include "Game/UI/Notifications/ProgressAlertEntry.h"

#include <string>

#include "Game/Data/Text/TextSlot.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/SecessionChain.h"
#include "Game/Diplomacy/Wars/SecessionRecord.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Notifications/SecessionNotifications.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
void ProgressAlertEntry::Init(Notification* shown)
{
    NotificationEntry::Init(shown);
    // Assigned even when the cast fails, as is the chain below, so binding the entry anew cannot
    // leave an earlier alert or chain behind.
    alert = dynamic_cast<SecessionProvinceNotification*>(shown);
    const SecessionRecord* record = alert != nullptr ? alert->GetRecord() : nullptr;
    definition = record != nullptr ? record->chain : nullptr;
    if (definition == nullptr)
        return;
    // Comes after the base Init so that the chain's picture has the last word; without one, the
    // icon stays as the base left it.
    if (auto* large = VantoEngine::TryCast<VantoEngine::Sprite>(definition->provinceNotificationPicture);
        large != nullptr && VantoEngine::IsAlive(iconImage))
        iconImage->set_sprite(large);
}

void ProgressAlertEntry::RefreshView()
{
    const SecessionRecord* record = alert != nullptr ? alert->GetRecord() : nullptr;
    if (alert == nullptr)
        return;
    if (record != nullptr && VantoEngine::IsAlive(progressSlider))
    {
        // Progress counts to 100 and the bar takes a fraction: 40 gives 0.4, 99.5 gives 0.995.
        // Nothing is clamped here.
        const float target = record->progress / 100.0f;
        if (progressSlider->get_value() != target)
            progressSlider->set_value(target);
    }
    if (definition != nullptr && VantoEngine::IsAlive(secondIcon))
        secondIcon->set_sprite(VantoEngine::TryCast<VantoEngine::Sprite>(definition->rebelEmblem));
    // Reached even without a record or a live slider, so the alert can finish without a bar. It
    // comes last, so at 100 the bar is set to 1 before the alert is tested.
    alert->CheckDone();
}

bool ProgressAlertEntry::FillTooltip()
{
    const SecessionRecord* record = alert != nullptr ? alert->GetRecord() : nullptr;
    TooltipPanel* panel = GetTooltipPanel();
    // Tested before Clear, so a refusal leaves the panel's present content alone.
    if (record == nullptr || definition == nullptr || !VantoEngine::IsAlive(panel))
        return false;
    panel->Clear();
    const std::string format = definition->provinceNotificationTextKey != nullptr
                                   ? scriptrt::StringToUTF8(TextTable::LookUp(definition->provinceNotificationTextKey))
                                   : std::string();
    const Province* province = record->GetProvince();
    const ProvinceInfo* info = province != nullptr ? province->GetInfo() : nullptr;
    const std::string name = info != nullptr && info->nameKey != nullptr
                                 ? scriptrt::StringToUTF8(TextTable::LookUp(info->nameKey))
                                 : std::string();
    panel->ShowText(scriptrt::StringNew(""));
    // "Unrest in {0}" with the name "Aster Vale" becomes "Unrest in Aster Vale"; a province
    // without a name key fills the slot with nothing.
    panel->AddLine(scriptrt::StringNew(FillEveryTextSlot(format, "{0}", name).c_str()), nullptr, false);
    return true;
}

SCRIPTRT_CLASS(ProgressAlertEntry, "Game.dll", "Game", "ProgressAlertEntry", NotificationEntry)
{
    c.AddField("progressSlider", &ProgressAlertEntry::progressSlider);
    c.AddField("secondIcon", &ProgressAlertEntry::secondIcon);
}
} // namespace Game
