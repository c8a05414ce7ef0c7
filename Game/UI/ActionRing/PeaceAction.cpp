/*
 * Shows the peace button while a war joins the player and the focused nation, and its peacetime
 * counterpart while none does. Refresh sets the flags that the tooltip and the click then read
 * through IsUsable. Both look the war up again instead of keeping a pointer, so neither acts on a
 * war that FindWar no longer returns.
 */
#include "Game/UI/ActionRing/PeaceAction.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Graphics/Sprite.h"

namespace Game
{
War* PeaceAction::FindWar() const
{
    const WarManager* wars = session != nullptr ? session->GetWarManager() : nullptr;
    Nation* player = GetPlayerNation();
    Nation* target = GetFocusedNation();
    return wars != nullptr && player != nullptr && target != nullptr ? wars->FindWar(player, target) : nullptr;
}

// Null means nothing holds the player back: the side may propose, has no record, or the player is
// neither main attacker nor main defender. Refresh enables the button in all these cases.
WarSideRecord* PeaceAction::WaitingSide(const War& war) const
{
    const Nation* player = GetPlayerNation();
    WarSideRecord* attacker = war.GetAttackerSideRecord();
    WarSideRecord* defender = war.GetDefenderSideRecord();
    if (player == war.GetAttacker() && attacker != nullptr && !attacker->CanPropose())
        return attacker;
    if (player == war.GetDefender() && defender != nullptr && !defender->CanPropose())
        return defender;
    return nullptr;
}

void PeaceAction::Refresh()
{
    const War* war = FindWar();
    visible = war != nullptr;
    if (ScreenText::IsNullOrEmpty(waitText))
        waitText = TextTable::LookUp(Keys::kRingPeaceWaitKey);
    // Without a war, enabled keeps its last value; the button is hidden then.
    if (war != nullptr)
        enabled = WaitingSide(*war) == nullptr;
}

void PeaceAction::AddTooltipLines()
{
    const War* war = FindWar();
    if (war == nullptr || !visible || IsUsable())
        return;
    const WarSideRecord* side = WaitingSide(*war);
    // A button that is locked while its side may propose gets here with no side, and so no waiting
    // lines.
    if (side == nullptr)
        return;
    // Relies on Refresh having filled waitText.
    GetTooltipPanel()->AddLine(ScreenText::Fill(ScreenText::Chars(waitText), ScreenText::Chars(ScreenText::Number(
                                                                                 side->GetDaysUntilNextProposal()))),
                               waitIcon, true);
    if (scriptrt::String* date = FormatDay(side->GetNextAvailableDay()))
        GetTooltipPanel()->AddLine(
            ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(Keys::kRingPeaceReadyKey)), ScreenText::Chars(date)),
            nullptr, true);
}

void PeaceAction::OnClick()
{
    PlayClickSound();
    // A locked button still sounds but leaves the menu open; a merely disabled one closes it
    // without opening talks.
    if (locked)
        return;
    War* war = FindWar();
    // A war found implies that session and its war manager are not null.
    if (war != nullptr && IsUsable())
        session->GetWarManager()->OpenPeaceTalks(war, GetPlayerNation());
    CloseMenu();
}

void PeacetimeActionButton::Refresh()
{
    const WarManager* wars = session != nullptr ? session->GetWarManager() : nullptr;
    Nation* player = GetPlayerNation();
    Nation* target = GetFocusedNation();
    if (target != nullptr && wars != nullptr)
        visible = wars->FindWar(player, target) == nullptr;
}

SCRIPTRT_CLASS(PeaceAction, "Game.dll", "Game", "PeaceAction", MapActionButton)
{
    c.AddField("waitIcon", &PeaceAction::waitIcon);
    c.AddMethod<&PeaceAction::OnClick>("OnClick");
}

SCRIPTRT_CLASS(PeacetimeActionButton, "Game.dll", "Game", "PeacetimeActionButton", MapActionButton) {}
} // namespace Game
