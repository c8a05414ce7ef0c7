/*
 * Reads the player's program afresh at each Refresh, turns its two counts into strings and writes
 * them to the label. ShowTooltip does not count again: it fills the kind's text with the strings
 * the last Refresh stored, so Refresh has to run first for the tooltip to carry numbers. Shows
 * accepts only a null notice, which is how the icon stands without an alert.
 */
#include "Game/UI/Notifications/IntegrationPicksNotificationIcon.h"

#include <string_view>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Rules/Notifications/NotificationIconSet.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Gives null without a session or a living player nation, and both callers test the result before
// using it.
BlocLeadership* PlayersProgram()
{
    const GameSession* session = GameSession::GetCurrent();
    Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    return Nation::IsAlive(player) ? BlocLeadership::OfNation(player) : nullptr;
}
} // namespace

bool IntegrationPicksNotificationIcon::Shows(Notification* notice)
{
    const BlocLeadership* program = PlayersProgram();
    return notice == nullptr && program != nullptr && program->IsActive();
}

void IntegrationPicksNotificationIcon::Refresh()
{
    const BlocLeadership* program = PlayersProgram();
    // Without a program the label and both stored strings keep their last values.
    if (program == nullptr)
        return;
    // The selection capacity is the pick allowance: 0 for a pick cost of 0.
    allowanceText = ScreenText::Number(program->GetSelectionCapacity());
    freeSlotsText = ScreenText::Number(program->CountFreeSlots());
    // Both branches pass the allowance first and the free slots second: 2 affordable picks with 5
    // slots free hand over 2, then 5. A format set in the scene must keep to that order.
    scriptrt::String* count =
        countFormat != nullptr ? ScreenText::Fill(ScreenText::Chars(countFormat), ScreenText::Chars(allowanceText),
                                                  ScreenText::Chars(freeSlotsText))
                               : ScreenText::Fill(std::string_view(GameWindowBase::kBadgeRatioFormat),
                                                  ScreenText::Chars(allowanceText), ScreenText::Chars(freeSlotsText));
    // The contents are compared first, so a refresh that changes nothing does not write to the
    // label.
    if (VantoEngine::IsAlive(countLabel) && !scriptrt::StringEquals(countLabel->get_text(), count))
        countLabel->set_text(count);
}

bool IntegrationPicksNotificationIcon::ShowTooltip()
{
    TooltipPanel* panel = GetTooltipPanel();
    if (!VantoEngine::IsAlive(panel))
        return false;
    panel->Clear();
    if (kindKey == nullptr || iconImage == nullptr)
        return true;
    // With no notification bound there is no type id to look up, and the icon keeps its present
    // sprite.
    if (VantoEngine::IsAlive(manager) && manager->iconSet != nullptr && notification != nullptr)
        if (VantoEngine::Sprite* sprite = manager->iconSet->Get(notification->GetTypeId()))
            iconImage->set_overrideSprite(sprite);
    scriptrt::String* text = ScreenText::Fill(ScreenText::Chars(GetKindText()), ScreenText::Chars(allowanceText),
                                              ScreenText::Chars(freeSlotsText));
    panel->ShowText(scriptrt::StringNew(""));
    // The list is a member that outlives one showing; without the clear, the lines of the previous
    // tooltip would be added again.
    tooltipLines.clear();
    const auto* lines = SplitLines(text);
    for (size_t i = 0; i < lines->Length(); ++i)
        tooltipLines.push_back((*lines)[i]);
    AddTooltipLines(tooltipLines);
    return true;
}

void IntegrationPicksNotificationIcon::Click()
{
    NotificationIcon::Click();
    PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* window = VantoEngine::IsAlive(panels) ? panels->GetIntegrationWindow() : nullptr;
    if (VantoEngine::IsAlive(window) && !window->IsShown())
        window->Show();
}

SCRIPTRT_CLASS(IntegrationPicksNotificationIcon, "Game.dll", "Game", "IntegrationPicksNotificationIcon",
               NotificationIcon)
{
    using Self = IntegrationPicksNotificationIcon;
    c.AddField("countLabel", &Self::countLabel);
    c.AddField("countFormat", &Self::countFormat);
}
} // namespace Game
