/*
 * Joins the inherited item kind button to the game's pact rules. SetUp fixes the entry kind and
 * looks the unit word up once; Refresh first lets the inherited refresh settle whether the button
 * is visible, then asks NationRelations for the cooldown and passes on to ShowChance. A missing
 * session or missing relations leaves both labels as they were.
 */
#include "Game/UI/ActionRing/RelationActionButton.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
using ScreenText::Chars;
using ScreenText::Number;

void RelationActionButton::SetUp()
{
    // Set before the inherited SetUp runs, so that it already finds the pact kind in place.
    kind = ItemRegistryEntry::kPactKind;
    ItemKindActionButton::SetUp();
    daysText = TextTable::LookUp(Keys::kRingBlocDaysKey);
}

void RelationActionButton::Refresh()
{
    ItemKindActionButton::Refresh();
    const NationRelations* relations = session != nullptr ? session->GetRelations() : nullptr;
    if (!visible || relations == nullptr)
        return;
    const bool ready = relations->CanProposePact();
    if (VantoEngine::IsAlive(remainingLabel))
    {
        NationComponent::SetActiveIfChanged(remainingLabel->get_gameObject(), !ready);
        if (!ready)
        {
            const GameClock* clock = session->GetClock();
            const int32_t today = clock != nullptr ? clock->GetDay() : 0;
            // The end day is widened to 64 bits so that the subtraction cannot overflow: end day
            // 130 on day 127 shows 3. Without a clock today counts as 0, and the end day itself is
            // shown.
            remainingLabel->set_text(
                ScreenText::Fill(Keys::kActionWaitFormat,
                                 Chars(Number(int64_t{relations->GetPactCooldownEndDay()} - today)), Chars(daysText)));
        }
    }
    // Reached whether or not the cooldown runs, so the chance stands beside the remaining days.
    ShowChance(GetPlayerNation(), GetFocusedNation());
}

void RelationActionButton::ShowChance(Nation* player, Nation* target)
{
    const NationRelations* relations = session != nullptr ? session->GetRelations() : nullptr;
    if (!VantoEngine::IsAlive(chanceLabel) || relations == nullptr)
        return;
    NationComponent::SetActiveIfChanged(chanceLabel->get_gameObject(), true);
    const float chance = relations->GetPactAcceptanceChance(player, target);
    chanceLabel->set_text(ScreenText::Fill(Keys::kActionScoreFormat, Chars(Number(ShownScore(chance)))));
}

SCRIPTRT_CLASS(RelationActionButton, "Game.dll", "Game", "RelationActionButton", ItemKindActionButton)
{
    using Self = RelationActionButton;
    c.AddField("daysText", &Self::daysText);
}
} // namespace Game
