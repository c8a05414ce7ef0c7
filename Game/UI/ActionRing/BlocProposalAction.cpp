/*
 * Refresh works out the whole state of the button from the player's nation, the focused nation and
 * the session's bloc manager, and leaves it in fields. FillTooltip and OnClick read those fields
 * (visible, description, readyDate, kind), so both speak of the pair seen by the last Refresh.
 * FillTooltip looks up the figures behind a missing condition again, at the moment it is asked.
 */
#include "Game/UI/ActionRing/BlocProposalAction.h"

#include <algorithm>
#include <cmath>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/UI/Foundation/NationStock.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
using ScreenText::Chars;
using ScreenText::Number;

// Gives one condition line from a text key and two whole numbers, for instance the key's text
// followed by ": 3 / 5".
scriptrt::String* Line(scriptrt::String* key, int64_t have, int64_t need)
{
    return ScreenText::Fill(Keys::kActionConditionFormat, Chars(TextTable::LookUp(key)), Chars(Number(have)),
                            Chars(Number(need)));
}
} // namespace

void BlocProposalAction::Refresh()
{
    Nation* player = GetPlayerNation();
    Nation* target = GetFocusedNation();
    BlocManager* blocs = session != nullptr ? session->GetBlocManager() : nullptr;
    // Classified ahead of the null checks, so kind is renewed even when the refresh stops early.
    kind = static_cast<int32_t>(BlocManager::ClassifyPair(player, target));
    // The unit is looked up once and kept for later refreshes.
    if (ScreenText::IsNullOrEmpty(daysText))
        daysText = TextTable::LookUp(Keys::kRingBlocDaysKey);
    if (target == nullptr || player == nullptr || blocs == nullptr)
        return;
    const Bloc* playerBloc = player->GetBloc();
    const Bloc* targetBloc = target->GetBloc();
    // Two unaligned nations compare equal here (null and null) and pass. A target in a bloc the
    // player does not share hides the button, whether or not the player has a bloc.
    visible = playerBloc == targetBloc || targetBloc == nullptr;
    // Inside a bloc one of the two must lead it: a plain member sees the button toward its leader,
    // not toward a fellow member.
    if (visible && playerBloc != nullptr)
        visible = playerBloc->GetLeader() == player || playerBloc->GetLeader() == target;
    if (!visible)
        return;
    if (BlocManager::IsJoiningKind(static_cast<ProposalKind>(kind)))
    {
        enabled = blocs->IsProposalAcceptable(player, target);
        const bool waiting = !player->IsDayReached();
        NationComponent::SetActiveIfChanged(waitLabel->get_gameObject(), waiting);
        // Cleared first, because FillTooltip takes a non-null date as a wait still running.
        readyDate = nullptr;
        if (waiting)
        {
            const GameClock* clock = session->GetClock();
            // The label shows ready day minus today, so ready day 130 on day 125 reads 5. The
            // subtraction is done in 64 bits and cannot overflow.
            const int32_t today = clock != nullptr ? clock->GetDay() : 0;
            waitLabel->set_text(ScreenText::Fill(
                Keys::kActionWaitFormat, Chars(Number(int64_t{player->GetBlocReadyDay()} - today)), Chars(daysText)));
            readyDate = FormatDay(player->GetBlocReadyDay());
        }
        // This has to come before ShowScore, which asks IsUsable and so needs the final value of
        // enabled.
        if (NationStock::ActionPoints(player) < blocs->proposalPrimaryCost)
            enabled = false;
        ShowScore(player, target);
        NationComponent::SetActiveIfChanged(joinIcon, true);
        NationComponent::SetActiveIfChanged(leaveIcon, false);
        description = ScreenText::Fill(Chars(TextTable::LookUp(joinTitleKey)), Chars(target->GetDisplayName()),
                                       Chars(player->GetDisplayName()));
        return;
    }
    // The leaving kinds have no wait, score or cost check, so whatever a joining refresh left on
    // the same button is put away here.
    enabled = true;
    readyDate = nullptr;
    NationComponent::SetActiveIfChanged(waitLabel->get_gameObject(), false);
    NationComponent::SetActiveIfChanged(scoreLabel->get_gameObject(), false);
    NationComponent::SetActiveIfChanged(joinIcon, false);
    NationComponent::SetActiveIfChanged(leaveIcon, true);
    // The second name is the bloc's here, where the joining text takes the player's.
    description = ScreenText::Fill(Chars(TextTable::LookUp(leaveTitleKey)), Chars(target->GetDisplayName()),
                                   Chars(playerBloc != nullptr ? playerBloc->GetDisplayName() : nullptr));
}

void BlocProposalAction::ShowScore(Nation* player, Nation* target)
{
    // A chance offered for a step the player may not take now would read as a promise.
    NationComponent::SetActiveIfChanged(scoreLabel->get_gameObject(), IsUsable());
    if (!IsUsable())
        return;
    // The session needs no null check: Refresh gets this far only with a bloc manager taken from
    // it.
    const float score = session->GetBlocManager()->ScoreMembership(player, target);
    scoreLabel->set_text(ScreenText::Fill(Keys::kActionScoreFormat, Chars(Number(ShownScore(score)))));
}

bool BlocProposalAction::FillTooltip()
{
    TooltipPanel& panel = *GetTooltipPanel();
    panel.Clear();
    panel.ShowText(nullptr);
    panel.AddLine(tooltipText, nullptr, false);
    panel.AddLine(description, nullptr, false);
    Nation* player = GetPlayerNation();
    Nation* target = GetFocusedNation();
    const BlocManager* blocs = session != nullptr ? session->GetBlocManager() : nullptr;
    // The reasons below are listed only for a button that is shown but cannot be used; otherwise
    // the title and description are all.
    if (!visible || IsUsable() || player == nullptr || target == nullptr || blocs == nullptr)
        return true;
    const Bloc* bloc = player->GetBloc();
    // A player without a bloc is measured against the manager's default threshold.
    const float threshold = bloc != nullptr ? bloc->GetRequiredRelation() : blocs->defaultRequiredRelation;
    const NationRelations* relations = blocs->GetRelations();
    const float relation = relations != nullptr ? relations->GetRelation(player, target) : 0.0f;
    // The comparison uses the exact values and the line shows them rounded down: 49.6 against 50
    // reads 49 / 50, where rounding to nearest would show a condition already met.
    if (relation < threshold)
        panel.AddLine(ScreenText::Fill(Keys::kActionConditionFormat, Chars(TextTable::LookUp(relationLineKey)),
                                       Chars(Number(static_cast<int64_t>(std::floor(relation)))),
                                       Chars(Number(static_cast<int64_t>(std::floor(threshold))))),
                      relationIcon, true);
    const int32_t fee = blocs->proposalPrimaryCost;
    // The inner max keeps the upper bound from dropping under 0, which std::clamp requires. With a
    // fee of 10, -3 points show as 0.
    const int32_t have = std::clamp(NationStock::ActionPoints(player), 0, std::max(0, fee));
    if (have < fee)
        panel.AddLine(Line(pointsLineKey, have, fee), pointsIcon, true);
    const int32_t influence = NationStock::MainState(player);
    // The target comes first here, the reverse of the order ScoreMembership takes. The influence
    // line is not clamped, so a negative value appears as it is.
    const int32_t need = blocs->GetRequiredStrength(target, player);
    if (influence < need)
        panel.AddLine(Line(influenceLineKey, influence, need), influenceIcon, true);
    if (readyDate != nullptr)
        panel.AddLine(ScreenText::Fill(Chars(TextTable::LookUp(Keys::kRingBlocReadyKey)), Chars(readyDate)), nullptr,
                      true);
    return true;
}

void BlocProposalAction::OnClick()
{
    PlayClickSound();
    if (locked)
        return;
    Nation* target = GetFocusedNation();
    // The dialog gets the kind stored by the last Refresh. The menu closes afterwards even when
    // there was no target or manager to open a dialog with.
    if (BlocManager* blocs = session != nullptr ? session->GetBlocManager() : nullptr; target != nullptr && blocs)
        blocs->ShowProposalDetails(GetPlayerNation(), target, static_cast<ProposalKind>(kind));
    CloseMenu();
}

// Scene fields are registered by name along with kind and OnClick; daysText, description and
// readyDate are left out, since Refresh fills them.
SCRIPTRT_CLASS(BlocProposalAction, "Game.dll", "Game", "BlocProposalAction", MapActionButton)
{
    using Self = BlocProposalAction;
    c.AddField("joinIcon", &Self::joinIcon);
    c.AddField("leaveIcon", &Self::leaveIcon);
    c.AddField("scoreLabel", &Self::scoreLabel);
    c.AddField("waitLabel", &Self::waitLabel);
    c.AddField("relationLineKey", &Self::relationLineKey);
    c.AddField("pointsLineKey", &Self::pointsLineKey);
    c.AddField("influenceLineKey", &Self::influenceLineKey);
    c.AddField("relationIcon", &Self::relationIcon);
    c.AddField("pointsIcon", &Self::pointsIcon);
    c.AddField("influenceIcon", &Self::influenceIcon);
    c.AddField("joinTitleKey", &Self::joinTitleKey);
    c.AddField("leaveTitleKey", &Self::leaveTitleKey);
    c.AddField("kind", &Self::kind);
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
