/*
 * Adds up what a province is worth to a nation and clamps the sum to the allowed range. Three
 * terms are shares of the owner's totals, scaled by a weight and truncated; the others are a full
 * weight or 0. The owner always comes from the province, while the nation passed in matters only
 * for the claim, culture and civilisation terms. The object holds nothing but weights, so scoring
 * changes no state here.
 */
#include "Game/Diplomacy/Wars/ProvinceScoreRules.h"

#include <algorithm>
#include <cmath>

#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// truncate(part / whole x weight), in single precision. An economy of 0 would make the ratio infinite
// (or undefined for a part of 0) and push the score past its bounds, so such a term counts 0.
int32_t ScoreRatioTerm(float part, float whole, int32_t weight)
{
    if (whole == 0.0f || !std::isfinite(whole))
        return 0;
    // With a weight of 20, one province out of 7 gives 1 / 7 x 20 = 2.86, which counts 2.
    const float term = part / whole * static_cast<float>(weight);
    // A finite divisor is not enough: the part may itself be infinite, or a tiny divisor may
    // overflow the quotient.
    return std::isfinite(term) ? SaturatingTruncToInt32(term) : 0;
}

// The value of one of the owner's economic modules; a nation without the module has none to share.
float ScoreModuleValue(NationModule* module)
{
    // The 0 returned for a missing module becomes the divisor in ScoreRatioTerm, which then drops
    // the whole term.
    return module != nullptr ? static_cast<float>(Nation::GetEconomicValue(module)) : 0.0f;
}

const ProvinceInfo* ScoreInfoOf(const Province* province)
{
    return province != nullptr ? province->GetInfo() : nullptr;
}

const NationDefinition* ScoreDefinitionOf(const Nation* nation)
{
    return nation != nullptr ? nation->GetDefinition() : nullptr;
}

// The nation's definition claims the province (its claim list holds the province's key).
bool ScoreDefinitionClaims(const Nation* nation, const Province* province)
{
    // A missing definition or record reads as no claim, so the score takes foreignTraitWeight
    // rather than sharedTraitWeight.
    const NationDefinition* definition = ScoreDefinitionOf(nation);
    const ProvinceInfo* info = ScoreInfoOf(province);
    return definition != nullptr && info != nullptr && definition->Contains(info->key);
}
} // namespace

ProvinceScoreRules* ProvinceScoreRules::New()
{
    return static_cast<ProvinceScoreRules*>(scriptrt::ObjectNew(StaticClass()));
}

int32_t ProvinceScoreRules::ComputeScore(const Province* province, const Nation* nation) const
{
    // Only the owner is required. A null nation still gets a score, with the three foreign weights
    // counted in full: 5 + 10 + 5 = 20 by default.
    Nation* owner = province != nullptr ? province->GetOwner() : nullptr;
    if (owner == nullptr)
        return 0;
    const int32_t count = static_cast<int32_t>(owner->GetProvinces().size());
    const NationStateSet* states = owner->GetStateSet();
    // Each term can be as large as an int32_t, so the sum is kept in 64 bits until it is clamped.
    int64_t sum = ScoreRatioTerm(1.0f, static_cast<float>(count), realmShareWeight);
    sum += ScoreRatioTerm(province->GetEconomicValue(),
                          ScoreModuleValue(states != nullptr ? states->GetEconomyModule() : nullptr), firstSizeWeight);
    sum += ScoreRatioTerm(province->GetSecondValue(), ScoreModuleValue(owner->GetKind3Module()), secondSizeWeight);
    sum += GetForeignEntryTerm(nation, province);
    // The foreign-trait and shared-trait terms ask the same claim test, once: it walks the claim list.
    sum += ScoreDefinitionClaims(nation, province) ? sharedTraitWeight : foreignTraitWeight;
    sum += GetForeignCivilisationTerm(nation, province);
    sum += GetCapitalTerm(owner, province);
    sum += GetEnclosureTerm(owner, province);
    // With default weights, take a capital of a four-province owner, holding half of the first
    // total and a quarter of the second, fully foreign and not enclosed: 5 + 10 + 5 + 5 + 10 + 5 +
    // 70 = 110, returned as 100. The same province without the capital scores 40. The lower bound
    // is applied last, so a negative maxScore yields 0.
    return static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(maxScore, sum)));
}

int32_t ProvinceScoreRules::GetForeignEntryTerm(const Nation* nation, const Province* province) const
{
    const NationDefinition* definition = ScoreDefinitionOf(nation);
    const ProvinceInfo* info = ScoreInfoOf(province);
    const bool listed = definition != nullptr && info != nullptr && definition->HasTrait(info->GetCulture());
    return listed ? 0 : foreignEntryWeight;
}

int32_t ProvinceScoreRules::GetForeignTraitTerm(const Nation* nation, const Province* province) const
{
    // Complements GetSharedTraitTerm: for the same arguments one of the two is its weight and the
    // other 0. ComputeScore picks between the weights directly instead of calling either, so a
    // change to this rule belongs there too.
    return ScoreDefinitionClaims(nation, province) ? 0 : foreignTraitWeight;
}

int32_t ProvinceScoreRules::GetForeignCivilisationTerm(const Nation* nation, const Province* province) const
{
    const NationDefinition* definition = ScoreDefinitionOf(nation);
    const ProvinceInfo* info = ScoreInfoOf(province);
    const bool listed =
        definition != nullptr && info != nullptr && definition->HasCivilisation(info->GetCivilisation());
    return listed ? 0 : foreignCivilisationWeight;
}

int32_t ProvinceScoreRules::GetSharedTraitTerm(const Nation* nation, const Province* province) const
{
    return ScoreDefinitionClaims(nation, province) ? sharedTraitWeight : 0;
}

int32_t ProvinceScoreRules::GetCapitalTerm(const Nation* owner, const Province* province) const
{
    const ProvinceView* view = province != nullptr ? province->GetView() : nullptr;
    // Without the null test on the view, an owner with no capital view and a province with no view
    // would compare equal and earn the weight.
    return owner != nullptr && view != nullptr && owner->GetCapitalView() == view ? capitalWeight : 0;
}

int32_t ProvinceScoreRules::GetEnclosureTerm(const Nation* owner, const Province* province) const
{
    ProvinceView* view = province != nullptr ? province->GetView() : nullptr;
    if (!VantoEngine::IsAlive(view))
        return 0;
    // A view always has its neighbour list (made empty on first request).
    scriptrt::List<ProvinceView*>* neighbours = view->GetNeighbours();
    // One failing neighbour settles the answer, so the loop leaves at once; with an empty list it
    // never runs and the weight is returned.
    for (int32_t i = 0; i < neighbours->Count(); ++i)
    {
        ProvinceView* neighbour = (*neighbours)[i];
        const Province* next = VantoEngine::IsAlive(neighbour) ? neighbour->GetProvince() : nullptr;
        // The separate test for an unowned neighbour matters when the owner passed in is null,
        // since two null owners would otherwise match.
        if (next == nullptr || next->GetOwner() == nullptr || next->GetOwner() != owner)
            return 0;
    }
    return enclosureWeight;
}

SCRIPTRT_CLASS(ProvinceScoreRules, "Game.dll", "Game", "ProvinceScoreRules", scriptrt::ManagedObject)
{
    // The maximum and the nine weights are registered one by one, so a new weight takes a line
    // here as well as a term in ComputeScore.
    c.Serializable();
    c.AddField("maxScore", &ProvinceScoreRules::maxScore);
    c.AddField("realmShareWeight", &ProvinceScoreRules::realmShareWeight);
    c.AddField("firstSizeWeight", &ProvinceScoreRules::firstSizeWeight);
    c.AddField("secondSizeWeight", &ProvinceScoreRules::secondSizeWeight);
    c.AddField("foreignTraitWeight", &ProvinceScoreRules::foreignTraitWeight);
    c.AddField("foreignEntryWeight", &ProvinceScoreRules::foreignEntryWeight);
    c.AddField("foreignCivilisationWeight", &ProvinceScoreRules::foreignCivilisationWeight);
    c.AddField("sharedTraitWeight", &ProvinceScoreRules::sharedTraitWeight);
    c.AddField("capitalWeight", &ProvinceScoreRules::capitalWeight);
    c.AddField("enclosureWeight", &ProvinceScoreRules::enclosureWeight);
}
} // namespace Game
