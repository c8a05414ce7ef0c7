/*
 * Shows one treaty alert in the tray: Init binds the alert, fills the nation view and flag and
 * prepares the end-date text, RefreshView keeps the flag current, and FillTooltip puts the text
 * together on demand. The downcast alert decides everything: while it is null, Init stops after
 * the base binding, RefreshView does nothing and FillTooltip hands over to the base entry. The
 * style is looked up through the notification manager each time it is needed, so a catalogue set
 * later still counts for the tooltip.
 */
#include "Game/UI/Notifications/TreatyNotificationEntry.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextSlot.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationStyleCatalogue.h"
#include "Game/Rules/Notifications/PairRecordWatcher.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Nation/NationFlagButton.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
namespace
{
// Finds the style for the alert's type id, or null when the manager, its catalogue or the alert is
// missing, so callers need only one null check.
NotificationStyle* TreatyEntryStyle(const NotificationManager* manager, const Notification* shown)
{
    NotificationStyleCatalogue* catalogue = manager != nullptr ? manager->GetStyleCatalogue() : nullptr;
    return catalogue != nullptr && shown != nullptr ? catalogue->GetStyle(shown->GetTypeId()) : nullptr;
}

bool TreatyEntryHasText(const scriptrt::String* text)
{
    return text != nullptr && text->Length() > 0;
}
} // namespace

void TreatyNotificationEntry::SetUp()
{
    NotificationEntry::SetUp();
    // The true argument includes inactive children, so a nation view that starts hidden is found
    // too.
    nationView = get_gameObject()->GetComponentInChildren<NationFlagButton>(true);
}

void TreatyNotificationEntry::Init(Notification* shown)
{
    NotificationEntry::Init(shown);
    treatyNotification = dynamic_cast<PairRecordNotification*>(shown);
    // Cleared before any early return, so an entry bound again never shows the date of its former
    // treaty.
    endDateText = nullptr;
    if (treatyNotification == nullptr)
        return;
    const NotificationStyle* style = TreatyEntryStyle(GetNotificationManager(), shown);
    // This replaces the icon's own sprite, not its override; without a live style icon, whatever
    // the base Init left stays.
    if (style != nullptr && VantoEngine::IsAlive(style->icon) && VantoEngine::IsAlive(iconImage))
        iconImage->set_sprite(style->icon);
    // Covers an Init that runs before SetUp, or a SetUp that found no view.
    if (nationView == nullptr)
        nationView = get_gameObject()->GetComponentInChildren<NationFlagButton>(true);
    Nation* other = treatyNotification->GetOtherNation();
    if (VantoEngine::IsAlive(nationView) && Nation::IsAlive(other))
        nationView->SetNation(other);
    if (VantoEngine::IsAlive(flagImage))
        flagImage->set_overrideSprite(treatyNotification->GetOtherNationFlag());
    const AgreementRecord* treaty = treatyNotification->GetTreaty();
    const GameSession* session = GameSession::GetCurrent();
    const GameClock* clock = session != nullptr ? session->GetClock() : nullptr;
    // Dates count from the scenario's start: without one there is no date to tell.
    if (treaty == nullptr || clock == nullptr || session->GetCurrentScenario() == nullptr)
        return;
    std::string line = kEndDateFormat;
    // The slots are filled in order: with the key's text "Ends" and a date of "5 May", "{0} {1}"
    // becomes "Ends {1}" and then "Ends 5 May". Since the second pass scans the whole line, a
    // "{1}" inside the key's text would take the date as well.
    line =
        FillEveryTextSlot(std::move(line), "{0}", scriptrt::StringToUTF8(TextTable::LookUp(Keys::kTreatyEndDateKey)));
    line = FillEveryTextSlot(std::move(line), "{1}", scriptrt::StringToUTF8(clock->FormatDate(treaty->endDay)));
    endDateText = scriptrt::StringNew(line.c_str());
}

void TreatyNotificationEntry::RefreshView()
{
    if (treatyNotification == nullptr || !VantoEngine::IsAlive(flagImage))
        return;
    VantoEngine::Sprite* flag = treatyNotification->GetOtherNationFlag();
    // The image answers its own sprite while no override is set.
    if (flagImage->get_overrideSprite() != (flag != nullptr ? flag : flagImage->get_sprite()))
        flagImage->set_overrideSprite(flag);
}

// Picks the first text that is there: the style's key, then the entry's own key, then the alert's
// title. The last step reads treatyNotification unchecked, so call this only while a treaty alert
// is bound.
scriptrt::String* TreatyNotificationEntry::TooltipFormat() const
{
    const NotificationStyle* style = TreatyEntryStyle(GetNotificationManager(), treatyNotification);
    if (style != nullptr && TreatyEntryHasText(style->tooltipKey))
        return TextTable::LookUp(style->tooltipKey);
    if (TreatyEntryHasText(tooltipKey))
        return TextTable::LookUp(tooltipKey);
    // The watcher's title already names the other party and the days left.
    return treatyNotification->GetTitle();
}

bool TreatyNotificationEntry::FillTooltip()
{
    if (treatyNotification == nullptr)
        return NotificationEntry::FillTooltip();
    TooltipPanel* panel = GetTooltipPanel();
    if (!VantoEngine::IsAlive(panel))
        return false;
    panel->Clear();
    panel->ShowText(scriptrt::StringNew(""));
    scriptrt::String* format = TooltipFormat();
    if (format != nullptr)
    {
        // The name goes in before the split, so "Pact with {0}\nKept in peace" gives "Pact with
        // Nation 2" and "Kept in peace" as two lines. A line break within the name would start a
        // new line too.
        const std::string text = FillEveryTextSlot(scriptrt::StringToUTF8(format), "{0}",
                                                   scriptrt::StringToUTF8(treatyNotification->GetOtherNationName()));
        AddTooltipLines(SplitLines(scriptrt::StringNew(text.c_str())));
    }
    // Null when Init found no treaty, clock or scenario; the tooltip then goes without a date
    // line.
    if (endDateText != nullptr)
        panel->AddLine(endDateText, nullptr, false);
    if (treatyNotification->GetDetail() != nullptr)
        panel->AddLine(treatyNotification->GetDetail(), nullptr, false);
    return true;
}

SCRIPTRT_CLASS(TreatyNotificationEntry, "Game.dll", "Game", "TreatyNotificationEntry", NotificationEntry)
{
    // Only the image is registered as a field; the alert, date text and nation view are set at run
    // time by SetUp and Init.
    c.AddField("flagImage", &TreatyNotificationEntry::flagImage);
}
} // namespace Game
