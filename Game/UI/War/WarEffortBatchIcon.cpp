/*
 * Turns a war-effort batch notice of the player's into a HUD icon. Shows decides which notices
 * qualify, and Setup stores the notice and its batch and composes the text once. ShowTooltip
 * reuses that stored text, while Refresh reads the batch again for the progress alone. A tap
 * arrives at OnShortcut, which asks the map-mode component beside the icon before it passes the
 * tap on as a click.
 */
#include "Game/UI/War/WarEffortBatchIcon.h"

#include <string>

#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Rules/Notifications/WarEffortBatchNotice.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Map/MapModeShortcut.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
bool WarEffortBatchIcon::Shows(Notification* notice)
{
    const GameSession* session = GameSession::GetCurrent();
    const Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    // The player is tested for null on its own, so a notice without a nation can't match a missing
    // player.
    return WarEffortBatchNotice::Of(notice) != nullptr && player != nullptr && notice->GetNation() == player;
}

void WarEffortBatchIcon::Setup(Notification* bound)
{
    NotificationIcon::Setup(bound);
    WarEffortBatchNotice* batchNotice = WarEffortBatchNotice::Of(bound);
    if (batchNotice == nullptr)
        return;
    notice = batchNotice;
    batch = batchNotice->GetBatch();
    const GameClock* clock = TimeGroup::GetClock();
    // Without a batch the icon falls back to 0 days and 0 units. With 5 days left the text names
    // the date five days after today's.
    const int32_t daysLeft = batch != nullptr ? batch->daysLeft : 0;
    // Today's date moved on, rather than the scenario's start moved by the day count: the same date, and
    // it needs no scenario.
    scriptrt::String* due =
        clock != nullptr ? GameClock::FormatCalendarDate(clock->GetDate().AddDays(daysLeft)) : nullptr;
    scriptrt::String* format = GetKindText();
    scriptrt::String* amount = ScreenText::Number(batch != nullptr ? batch->units : 0);
    // The amount goes to slot {0} and the date to slot {1}, so the format has to keep that
    // numbering.
    text = ScreenText::Fill(ScreenText::Chars(format), ScreenText::Chars(amount), ScreenText::Chars(due));
    if (textLabel != nullptr)
        textLabel->set_text(text);
}

bool WarEffortBatchIcon::ShowTooltip()
{
    TooltipPanel* panel = GetTooltipPanel();
    if (!VantoEngine::IsAlive(panel))
        return false;
    panel->Clear();
    panel->ShowText(scriptrt::StringNew(""));
    GameList<scriptrt::String*> lines;
    lines.push_back(text != nullptr ? text : scriptrt::StringNew(""));
    AddTooltipLines(lines);
    return true;
}

void WarEffortBatchIcon::Refresh()
{
    if (batch != nullptr)
        SetProgress(batch->progress);
}

void WarEffortBatchIcon::OnShortcut()
{
    MapModeShortcut* shortcut = get_gameObject()->GetComponent<MapModeShortcut>();
    if (shortcut != nullptr && shortcut->CanUse())
        Click();
}

SCRIPTRT_CLASS(WarEffortBatchIcon, "Game.dll", "Game", "WarEffortBatchIcon", NotificationIcon)
{
    using Self = WarEffortBatchIcon;
    c.AddField("textLabel", &Self::textLabel);
    c.AddMethod<&Self::OnShortcut>("OnShortcut");
}
} // namespace Game
