// The bloc manager's proposals: a computer nation's proposal and its two answers, and the proposal
// panel's record of a step the player may take.

#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/ProposalDetails.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationModuleHost.h"
#include "ScriptingAPI/Math/Mathf.h"

namespace Game
{
namespace
{
// A proposer in a bloc it does not lead speaks for no bloc.
bool ProposalSpeaksForOthers(const Nation& proposer)
{
    const Bloc* bloc = proposer.GetBloc();
    // True blocks a proposal: an ordinary member may not act for its leader. A nation without a
    // bloc gives false, because it may still propose to found one.
    return bloc != nullptr && bloc->GetLeader() != &proposer;
}

int32_t ProposalEconomicValue(const Nation& nation)
{
    const NationStateSet* set = nation.GetStateSet();
    IntValueModule* economy = set != nullptr ? IntValueModule::Of(set->GetEconomyModule()) : nullptr;
    return economy != nullptr ? economy->GetValue() : 0;
}
} // namespace

// A computer target accepts on the spot, while the player is shown a question and the answer
// object carries both nations until a choice is made.
void BlocManager::ProposeToNation(Nation* proposer, Nation* target)
{
    if (!Nation::IsAlive(proposer) || !Nation::IsAlive(target))
        return;
    ProposalAnswer* answer = ProposalAnswer::New(proposer, target, this);
    if (!proposer->IsDayReached())
        return;
    if (target == GetSessionPlayerNation())
    {
        // These refusals are silent, so the player never sees a question that could not be carried
        // out. AcceptProposal tests both conditions again when it runs, as the answer can come
        // after either nation has changed blocs.
        if (ProposalSpeaksForOthers(*proposer) || target->GetBloc() != nullptr)
            return;
        if (Screens.showChoice != nullptr)
        {
            const Bloc* bloc = proposer->GetBloc();
            // The question is headed by the bloc's name when the proposer leads one, otherwise by
            // the proposer's own.
            Screens.showChoice(TextTable::LookUp(bloc != nullptr ? bloc->GetName() : proposer->GetDisplayName()),
                               TextTable::LookUp(proposalQuestionKey), kProposalStyle, kPopupFlag, answer);
        }
    }
    else
    {
        answer->Accept();
    }
    if (WarManager* wars = GetSessionWarManager())
        wars->ApplyBlocJoin(target);
}

void BlocManager::AcceptProposal(Nation* proposer, Nation* target)
{
    if (!Nation::IsAlive(proposer) || !Nation::IsAlive(target) || ProposalSpeaksForOthers(*proposer) ||
        target->GetBloc() != nullptr)
        return;
    // The proposer's bloc decides the kind: with one the target is invited, without one the two
    // found a new bloc. The bloc is therefore read again afterwards, since founding may have just
    // given the proposer its first.
    ExecuteProposal(proposer, target,
                    proposer->GetBloc() != nullptr ? ProposalKind::InviteToBloc : ProposalKind::FormBloc, true);
    // Only a step that took the target in shares its wars and is announced; one that could not be paid
    // changed nothing.
    Bloc* bloc = proposer->GetBloc();
    if (bloc == nullptr || target->GetBloc() != bloc)
        return;
    ShareWars(target, proposer);
    RaiseMembershipChanged(target, bloc);
}

void BlocManager::DeclineProposal(Nation* proposer)
{
    // Like every other turned-down proposal: the cooldown from today.
    if (Nation::IsAlive(proposer))
        proposer->SetBlocReadyDay(AddSaturated(Today(), proposalCooldownDays));
}

// Fills the manager's single details object and hands it to the panel. Each call overwrites the
// last one, so a panel still holding the object sees the new figures.
void BlocManager::ShowProposalDetails(Nation* a, Nation* b, ProposalKind kind)
{
    if (!Nation::IsAlive(a) || !Nation::IsAlive(b))
        return;
    const NationRelations* relations = GetRelations();
    details->proposer = a;
    details->target = b;
    details->kind = static_cast<int32_t>(kind);
    // The target's bloc comes first, then the proposer's, the same choice IsProposalAcceptable
    // makes. The required relation shown below is thus the one that was tested. It stays null when
    // neither nation has a bloc.
    details->targetBloc = b->GetBloc() != nullptr ? b->GetBloc() : a->GetBloc();
    // Toward the target itself when it is to join or found; else toward its bloc's leader (none: 0).
    const Nation* toward = kind == ProposalKind::FormBloc || kind == ProposalKind::InviteToBloc
                               ? b
                               : (b->GetBloc() != nullptr ? b->GetBloc()->GetLeader() : nullptr);
    details->relation = relations != nullptr && toward != nullptr ? relations->GetRelation(a, toward) : 0.0f;
    details->strengthRatio = GetStrengthRatio(a, b);
    // Leaving and expelling need no consent, so they skip the relation and strength test.
    bool ok = kind == ProposalKind::LeaveBloc || kind == ProposalKind::ExpelMember || IsProposalAcceptable(a, b);
    details->requiredRelation =
        details->targetBloc != nullptr ? details->targetBloc->GetRequiredRelation() : defaultRequiredRelation;
    // The target goes first, as in IsProposalAcceptable, so the panel shows the strength the test
    // used. Swapping the two would count the target's fellow members instead.
    details->requiredStrength = GetRequiredStrength(b, a);
    const NationModuleHost* host = a->GetModuleHost();
    details->proposerValue = host != nullptr && host->GetMainState() != nullptr ? host->GetMainState()->GetValue() : 0;
    details->ownStrengthWeight = ownStrengthWeight;
    details->moduleCost = proposalModuleCost;
    details->primaryCost = proposalPrimaryCost;
    const auto targetEconomy = static_cast<float>(ProposalEconomicValue(*b));
    // Rounded to the nearest whole number, while the leader's income below drops its fraction:
    // 12.7 would show as 13 here and as 12 there.
    details->economicWeight = VantoEngine::Mathf::RoundToInt(economicWeightFactor * targetEconomy);
    details->leaderIncome = SaturatingTruncToInt32(static_cast<double>(leaderIncomeFactor * targetEconomy));
    if (details->targetBloc != nullptr)
        details->proposerReadyDay = a->GetBlocReadyDay();
    // Joining kinds must also be paid for, and founding has the extra condition of CanFoundBloc.
    // Other kinds keep the result from above.
    if (IsJoiningKind(kind))
        ok = ok && CanAffordProposal(a) && (kind != ProposalKind::FormBloc || CanFoundBloc(a, true));
    // The panel opens even when the step is not possible, so the player can compare the figures
    // with what is required.
    details->canProceed = ok;
    if (Screens.showProposalPanel != nullptr)
        Screens.showProposalPanel(details);
}
} // namespace Game
