// The bloc manager's membership tests: the score of a candidate for a leader's bloc and its draw, the
// acceptance chance, the strength a proposal needs, and whether a proposal may be made and paid.

#include <algorithm>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Base/CurveValue.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/MainStateModule.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Random.h"

namespace Game
{
namespace
{
// A nation without a state set or an economy module scores 0 here. ScoreMembership and
// GetAnnexationCost therefore have to cope with a zero value, not with a missing one.
int32_t ScoreEconomicValue(const Nation& nation)
{
    const NationStateSet* set = nation.GetStateSet();
    IntValueModule* economy = set != nullptr ? IntValueModule::Of(set->GetEconomyModule()) : nullptr;
    return economy != nullptr ? economy->GetValue() : 0;
}

int32_t ScoreCapability(const Nation& nation)
{
    const NationStateSet* set = nation.GetStateSet();
    NationModule* capability = set != nullptr ? set->GetCapability() : nullptr;
    return capability != nullptr ? Nation::GetEconomicValue(capability) : 0;
}

// The test runs one way: each entry of the leader's shared trait list is asked for its
// civilisation, and one that the candidate has is enough. A missing definition on either side or
// an empty list gives false.
bool ScoreSharesCivilisation(const Nation& leader, const Nation& candidate)
{
    const NationDefinition* own = leader.GetDefinition();
    const NationDefinition* other = candidate.GetDefinition();
    if (own == nullptr || other == nullptr)
        return false;
    const GameList<NamedDefinition*>& traits = own->GetSharedTraitList();
    return std::any_of(traits.begin(), traits.end(),
                       [other](const NamedDefinition* trait)
                       { return trait != nullptr && other->HasCivilisation(trait->GetCivilisation()); });
}
} // namespace

// Adds up points from separate curves and clamps the total to 0..100, the same span RollMembership
// draws from. A single part may go below 0 or above 100, because only the sum is limited.
float BlocManager::ScoreMembership(const Nation* leader, const Nation* candidate) const
{
    const Nation& head = Checked::Ref(leader, "the leader");
    Nation& joining = const_cast<Nation&>(Checked::Ref(candidate, "the candidate"));
    const auto leaderValue = static_cast<float>(ScoreEconomicValue(head));
    const auto candidateValue = static_cast<float>(ScoreEconomicValue(joining));
    // Leader 300 against candidate 100 gives 3. A candidate worth 0 would divide by zero, so the
    // leader's own value stands in as the ratio, as if the candidate were worth 1.
    const float ratio = candidateValue != 0.0f ? leaderValue / candidateValue : leaderValue;
    float warPoints = 0.0f;
    for (const War* war : joining.GetWars())
    {
        const WarFront* link = war != nullptr ? war->GetLink() : nullptr;
        // Only wars whose front is in the fighting state count. The balance is then read from the
        // candidate's side, so the same front can give the two sides different points.
        if (link == nullptr || link->GetState() != FrontState::Fighting)
            continue;
        warPoints +=
            CurveValueOrZero(warProgressCurve, static_cast<float>(link->GetBalanceFor(link->GetSideOf(&joining))));
    }
    const float civilisationPoints = ScoreSharesCivilisation(head, joining) ? sameCivilisationPoints : 0.0f;
    const float total = CurveValueOrZero(gdpRatioCurve, ratio) +
                        CurveValueOrZero(distanceCurve, head.GetDistanceTo(&joining)) +
                        CurveValueOrZero(memberCountCurve, static_cast<float>(head.GetBlocMemberList().size())) +
                        civilisationPoints + warPoints;
    return std::clamp(total, 0.0f, 100.0f);
}

// The score works as a percentage: 30 passes about 30 draws in 100. A score of 100 passes every
// draw. Each call takes a new draw, so asking twice about the same pair can give two answers.
bool BlocManager::RollMembership(const Nation* leader, const Nation* candidate) const
{
    return ScoreMembership(leader, candidate) >= VantoEngine::Random::Range(0.0f, 100.0f);
}

// The curve's input is the margin over the bloc's required relation in hundredths: relation 60
// against a required 40 reads the curve at 0.2, and 20 reads it at -0.2. The required relation
// moves when a bloc project completes or is revoked, and this chance moves with it.
float BlocManager::GetAcceptanceChance(const Bloc& bloc, float relation) const
{
    return std::clamp(CurveValueOrZero(acceptanceCurve, (relation - bloc.GetRequiredRelation()) / 100.0f), 0.0f, 1.0f);
}

float BlocManager::GetStrengthRatio(const Nation* first, const Nation* second)
{
    const int32_t own = MainStateModule::StrengthOf(Checked::Ref(first, "the first nation"));
    const int32_t other = MainStateModule::StrengthOf(Checked::Ref(second, "the second nation"));
    // A second nation without strength has no ratio to show: 0, never an infinity or NaN.
    return other > 0 ? static_cast<float>(own) / static_cast<float>(other) : 0.0f;
}

// What the second nation must match to win over the first: a weighted share of its living fellow
// members' strength plus the weighted strength of the first. With weights 0.5 and 1, members of
// 100 and 60 and a first nation of 200 give 50 + 30 + 200 = 280. The second nation never counts
// itself, and a dead nation on either side gives 0.
int32_t BlocManager::GetRequiredStrength(const Nation* first, const Nation* second) const
{
    if (!Nation::IsAlive(first) || !Nation::IsAlive(second))
        return 0;
    int64_t sum = 0;
    // Each member is rounded on its own, so fractions do not add up: three members worth 0.4 each
    // contribute 0, not 1.
    if (second->GetBloc() != nullptr)
        for (const Nation* member : second->GetBlocMemberList())
            if (Nation::IsAlive(member) && member != second)
                sum += VantoEngine::Mathf::RoundToInt(
                    memberStrengthWeight * static_cast<float>(MainStateModule::EffectiveStrengthOf(*member)));
    sum += VantoEngine::Mathf::RoundToInt(ownStrengthWeight *
                                          static_cast<float>(MainStateModule::EffectiveStrengthOf(*first)));
    // The sum is kept in 64 bits, so many large members cannot wrap it before it is limited to the
    // 32-bit range.
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

bool BlocManager::IsProposalAcceptable(const Nation* proposer, const Nation* target) const
{
    const Nation& from = Checked::Ref(proposer, "the proposer");
    const Nation& to = Checked::Ref(target, "the target");
    const NationRelations* relations = GetRelations();
    // Without a relations table the relation counts as 0, which then passes only a threshold of 0
    // or less.
    const float relation = relations != nullptr ? relations->GetRelation(&from, &to) : 0.0f;
    float threshold = defaultRequiredRelation;
    // The target's bloc sets the bar first, then the proposer's, and the default holds only when
    // neither has one.
    if (const Bloc* bloc = to.GetBloc())
        threshold = bloc->GetRequiredRelation();
    else if (const Bloc* own = from.GetBloc())
        threshold = own->GetRequiredRelation();
    // The arguments are swapped on purpose: the target goes first and the proposer second, so the
    // proposer's own fellow members raise the strength it needs.
    return from.IsDayReached() && relation >= threshold &&
           MainStateModule::StrengthOf(from) >= GetRequiredStrength(&to, &from);
}

// Only compares and takes nothing. Holding exactly the cost is enough, and a nation without a
// primary module cannot pay.
bool BlocManager::CanAffordProposal(const Nation* nation) const
{
    IntValueModule* primary = IntValueModule::Of(Checked::Ref(nation, "the nation").GetPrimaryModule());
    return primary != nullptr && primary->GetValue() >= proposalPrimaryCost;
}

int32_t BlocManager::GetAnnexationCost(const Nation* nation) const
{
    const Nation& target = Checked::Ref(nation, "the nation");
    const float cost = CurveValueOrZero(annexationEconomyCurve, static_cast<float>(ScoreEconomicValue(target))) +
                       CurveValueOrZero(annexationSecondaryCurve, static_cast<float>(ScoreCapability(target)));
    // The fraction is dropped, not rounded: 149.9 costs 149.
    return SaturatingTruncToInt32(cost);
}
} // namespace Game
