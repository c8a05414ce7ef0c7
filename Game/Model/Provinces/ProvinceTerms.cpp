// The province's terms that depend on its owner: the capital test, the owner-mismatch penalties, the
// stability modifier and the capital's attraction. The bloc leadership's attraction factors count 0 until
// the bloc scoring keeps them.

#include <algorithm>

#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/DriftComponentB.h"
#include "Game/Modules/EconomicTierModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/ModuleSessionTables.h"
#include "Game/Modules/NationRateModule.h"
#include "Game/Modules/PolicyRateModule.h"
#include "Game/Modules/ProvinceAggregateModule.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Mathf.h"

namespace Game
{
namespace
{
// What the owner's kind-20 module charges for a province of a culture or civilisation its definition
// does not list.
struct MismatchPenalties
{
    float culture = 0.0f;
    float civilisation = 0.0f;
};

MismatchPenalties OwnerMismatchPenalties(const Nation& owner)
{
    const ProvinceAggregateModule* aggregate = ProvinceAggregateModule::Of(owner.GetKind20Module());
    if (aggregate == nullptr)
        return {};
    return {aggregate->GetCulturePenalty(), aggregate->GetCivilisationPenalty()};
}

// The owner's second drift component on the component settings' curve 6, over the component range.
float DriftComponentTerm(const Nation& owner)
{
    const DriftComponentB* component = DriftComponentB::Of(owner.GetKind14Module());
    const NationStageTable* settings = GetSessionStageTable();
    if (component == nullptr || !VantoEngine::IsAlive(const_cast<NationStageTable*>(settings)) ||
        !settings->HasCurve(6))
        return 0.0f;
    return settings->EvaluateCurve(6, component->GetCurrent());
}

// The tier settings' stability curve at the level of the owner's policy rate.
float PolicyStabilityTerm(const Nation& owner, const WorldCycleManager* tiers)
{
    const NationStateSet* set = owner.GetStateSet();
    const PolicyRateModule* policy = set != nullptr ? PolicyRateModule::Of(set->GetPolicyRate()) : nullptr;
    return tiers != nullptr && policy != nullptr ? tiers->EvaluateStabilityCurve(policy->GetLevel()) : 0.0f;
}

// The terms plus the owner's kind-10 value above the threshold of the owner's economic tier.
bool AboveTierThreshold(const Nation& owner, float terms)
{
    const NationStateSet* set = owner.GetStateSet();
    if (set == nullptr)
        return false;
    NationRateModule* rate = NationRateModule::Of(set->GetKind10Module());
    const EconomicTierModule* tier = EconomicTierModule::Of(set->GetEconomicTier());
    const EconomicTierRecord* record = tier != nullptr ? tier->GetTierRecord() : nullptr;
    return rate != nullptr && record != nullptr && terms + *rate > record->threshold;
}

float IndexedRecordTerm(const Nation& owner)
{
    const NationStage* record = owner.GetIndexedRecord();
    return record != nullptr ? record->thirdTerm : 0.0f;
}
} // namespace

bool Province::IsCapital() const
{
    return Nation::IsAlive(owner) && view != nullptr && owner->GetCapitalView() == view;
}

ProvinceOwnerTerms Province::ComputeOwnerTerms(const Nation& owner)
{
    ProvinceOwnerTerms terms;
    terms.owner = &owner;
    GameSession* session = GameSession::GetCurrent();
    terms.penaltiesKnown = session != nullptr && VantoEngine::IsAlive(session->GetRelations());
    const MismatchPenalties penalties = OwnerMismatchPenalties(owner);
    terms.culturePenalty = penalties.culture;
    terms.civilisationPenalty = penalties.civilisation;
    terms.modifier = ComputeModifierTerms(owner).Sum();
    return terms;
}

ProvinceModifierTerms Province::ComputeModifierTerms(const Nation& owner)
{
    ProvinceModifierTerms terms;
    const WorldCycleManager* tiers = GetSessionTierSettings();
    terms.policy = PolicyStabilityTerm(owner, tiers);
    terms.drift = DriftComponentTerm(owner);
    if (tiers != nullptr && AboveTierThreshold(owner, terms.policy + terms.drift))
        terms.tierBonus = tiers->stabilityBonus;
    terms.stage = IndexedRecordTerm(owner);
    if (const WarManager* wars = GetSessionWarManager())
        terms.war = wars->EvaluateModuleCurve(&owner);
    return terms;
}

// Inline: every province applies its owner's terms every day; this file holds every call.
inline void Province::ApplyPenalties(const ProvinceOwnerTerms& terms)
{
    if (info == nullptr || !terms.penaltiesKnown)
        return;
    penaltyTotal = 0.0f;
    termA = 0.0f;
    civilisationPenalty = 0.0f;
    const NationDefinition* definition = terms.owner->GetDefinition();
    // A definition lists no culture entries until its accepted cultures exist: every culture differs.
    penaltyTotal += terms.culturePenalty;
    // Without a civilisation charge the definition's list need not be searched.
    if (terms.civilisationPenalty != 0.0f &&
        (definition == nullptr || !definition->HasCivilisation(info->civilisation)))
    {
        penaltyTotal += terms.civilisationPenalty;
        civilisationPenalty += terms.civilisationPenalty;
    }
}

void Province::RecomputePenalties()
{
    if (Nation::IsAlive(owner))
        ApplyPenalties(ComputeOwnerTerms(*owner));
}

void Province::RecomputeModifier()
{
    if (Nation::IsAlive(owner))
        modifier = ComputeOwnerTerms(*owner).modifier;
}

void Province::UpdateDerivedValues(const ProvinceOwnerTerms& terms)
{
    // Terms made for another nation (a province listed by a nation that does not own it) are not this
    // province's.
    if (terms.owner != owner)
    {
        if (!Nation::IsAlive(owner))
            return;
        UpdateDerivedValues(ComputeOwnerTerms(*owner));
        return;
    }
    ApplyPenalties(terms);
    modifier = terms.modifier;
}

int32_t Province::ComputeCapitalAttraction(const Nation* nation, float& share)
{
    share = 0.0f;
    if (!IsCapital())
        return 0;
    // The owner's bloc leadership's attraction toward the nation's over its attraction scale.
    const BlocLeadership* leadership = BlocLeadership::OfNation(owner);
    const BlocLeadership* toward = BlocLeadership::OfNation(nation);
    if (leadership != nullptr && toward != nullptr && leadership->GetAttractionScale() != 0.0f)
        share = std::max(0.0f, leadership->GetAttractionToward(toward) / leadership->GetAttractionScale());
    const NationStateSet* set = owner->GetStateSet();
    const float economic =
        set != nullptr ? static_cast<float>(Nation::GetEconomicValue(set->GetEconomyModule())) : 0.0f;
    const BlocScoring* scoring = BlocScoring::GetInstance();
    const float factor = scoring != nullptr ? scoring->GetAttractedValueFactor() : 0.0f;
    const int32_t amount = std::max(0, VantoEngine::Mathf::FloorToInt(factor * share * economic));
    for (Province* province : owner->GetProvinces())
    {
        if (province != nullptr)
            province->SetAttraction(amount);
    }
    return amount;
}
} // namespace Game
