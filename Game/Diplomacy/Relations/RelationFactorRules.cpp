// The factor rules of NationRelations: each computation overwrites its own factors of one pair record,
// plus the scenario's relations, the claims queries and the bloc contacts.

#include <algorithm>
#include <cmath>
#include <string>

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Stages/NationStageTable.h"

namespace Game
{
namespace
{
bool RelationRulesBothPresent(const Nation* a, const Nation* b)
{
    return Nation::IsAlive(a) && Nation::IsAlive(b);
}

// Provinces of `holder` whose definition key `claimant`'s definition claims, counted up to `limit`.
int32_t CountClaimedProvinces(const Nation& claimant, const Nation& holder, int32_t limit = INT32_MAX)
{
    // A claimant without a definition claims nothing, so the count is 0. The count runs one way
    // only, from claimant to holder; a caller that wants both directions calls twice with the
    // arguments swapped.
    const NationDefinition* definition = claimant.GetDefinition();
    return definition != nullptr ? definition->CountClaimed(holder.GetProvinces(), limit) : 0;
}

// The level module's (kind 15) value within the component range.
int32_t ClampedLevelOf(const Nation& nation)
{
    // A nation without the module counts as level 0, and that 0 is returned without passing
    // through the clamp.
    NationModule* level = nation.GetKind15Module();
    if (level == nullptr)
        return 0;
    return std::clamp(Nation::GetEconomicValue(level), Nation::ComponentMinimum, Nation::ComponentMaximum);
}

// How `judged`'s stage (its record in the table at its stage index) judges `actor`'s warmonger points
// (the kind-4 module's value).
float WarmongerJudgement(const NationStageTable* table, const Nation& actor, const Nation& judged)
{
    // The stage index is checked against both ends of the list before use, so a nation whose index
    // lies outside the table, or whose table entry is null, judges with 0 instead of reading past
    // the list.
    const int32_t index = judged.GetTierIndex();
    const bool listed = table != nullptr && table->stages != nullptr && index >= 0 && index < table->stages->Count();
    const NationStage* stage = listed ? (*table->stages)[index] : nullptr;
    NationModule* warmonger = actor.GetKind4Module();
    if (stage == nullptr || warmonger == nullptr)
        return 0.0f;
    // The points come from `actor` and the scale from `judged`'s stage, so swapping the two
    // nations generally gives a different value. ComputeAttitude therefore calls this once for
    // each direction.
    return stage->GetJudgementValue(static_cast<float>(Nation::GetEconomicValue(warmonger)));
}

float PairBonusOf(const Nation& nation)
{
    NationModule* module = nation.GetKind19Module();
    return module != nullptr ? module->GetPairBonus() : 0.0f;
}

bool BlocLeadershipSet(const Nation& nation)
{
    const NationStateSet* set = nation.GetStateSet();
    NationModule* leadership = set != nullptr ? set->GetBlocLeadership() : nullptr;
    // The module being present is not enough: its value must also differ from zero.
    return leadership != nullptr && Nation::GetEconomicValue(leadership) != 0;
}

// The stage-contrast value of the stage table's event-stage entry; 0 without it.
float StageContrastEntry(const NationStageTable* table, int32_t entry)
{
    // Only the upper end of `entry` is checked, so callers must pass a non-negative index;
    // ComputeStageContrast passes 1 or 2.
    if (table == nullptr || table->eventStages == nullptr || entry >= table->eventStages->Count())
        return 0.0f;
    const NationStage* stage = (*table->eventStages)[entry];
    return stage != nullptr ? stage->relationValue : 0.0f;
}
} // namespace

// Fills three factors from the nations' definitions and claims. If either nation is absent or dead
// the record is left as it was, so the old values stay, whereas ComputeStageContrast,
// ComputeHighLevel and ComputeRivalBlocLeaders zero their factor before that check.
void NationRelations::ComputeDefinitionFactors(Nation* a, Nation* b, NationRelationsPair& record) const
{
    if (!RelationRulesBothPresent(a, b))
        return;
    // The amounts below are added, not set, so the factors must start from zero; without this
    // reset every recomputation would pile onto the last one.
    record.SetFactor(RelationFactor::SharedTrait, 0.0f);
    record.SetFactor(RelationFactor::SharedCivilisation, 0.0f);
    record.SetFactor(RelationFactor::Claims, 0.0f);
    const NationDefinition* first = a->GetDefinition();
    const NationDefinition* second = b->GetDefinition();
    if (first != nullptr && second != nullptr)
    {
        // Each flag lets its bonus be granted once per pair: three traits in common still give a
        // single sharedTraitAmount.
        bool traitFound = false;
        bool civilisationFound = false;
        for (const NamedDefinition* entry : first->GetSharedTraitList())
        {
            if (traitFound && civilisationFound)
                break;
            if (entry == nullptr)
            {
                GameLog::Warning("nation \"" + scriptrt::StringToUTF8(first->key) +
                                 "\": a trait entry is missing; relations skip it");
                continue;
            }
            if (!traitFound && second->HasTraitKey(entry->key))
            {
                record.AddToFactor(RelationFactor::SharedTrait, sharedTraitAmount);
                traitFound = true;
            }
            // This test does not depend on the trait match above. One entry can earn both bonuses,
            // and a trait the second nation lacks can still earn this one through its
            // civilisation.
            if (!civilisationFound && second->HasCivilisation(entry->GetCivilisation()))
            {
                record.AddToFactor(RelationFactor::SharedCivilisation, sharedCivilisationAmount);
                civilisationFound = true;
            }
        }
    }
    // Claims count in both directions and per province, with no limit passed. If b claims two of
    // a's provinces and a claims one of b's, claimAmount is added three times.
    const int32_t claimed = CountClaimedProvinces(*b, *a) + CountClaimedProvinces(*a, *b);
    for (int32_t i = 0; i < claimed; ++i)
        record.AddToFactor(RelationFactor::Claims, claimAmount);
}

void NationRelations::ComputeStageContrast(Nation* a, Nation* b, NationRelationsPair& record) const
{
    // Zeroed before the presence check, so a pair with a dead nation ends with no contrast instead
    // of a stale one.
    record.SetFactor(RelationFactor::StageContrast, 0.0f);
    if (!RelationRulesBothPresent(a, b))
        return;
    const int32_t x = a->GetTierIndex();
    const int32_t y = b->GetTierIndex();
    // Only pairs with one nation at stage 0 get a value, and the other nation's stage picks the
    // table entry: 0 and 1 read entry 1, 2 and 0 read entry 2. Pairs such as 0 and 0, or 1 and 2,
    // keep the zero set above.
    const bool hasZero = x == 0 || y == 0;
    if (hasZero && (x == 1 || y == 1))
        record.SetFactor(RelationFactor::StageContrast, StageContrastEntry(GetStageTable(), 1));
    else if (hasZero && (x == 2 || y == 2))
        record.SetFactor(RelationFactor::StageContrast, StageContrastEntry(GetStageTable(), 2));
}

void NationRelations::ComputeHighLevel(Nation* a, Nation* b, NationRelationsPair& record) const
{
    record.SetFactor(RelationFactor::HighLevel, 0.0f);
    if (!RelationRulesBothPresent(a, b))
        return;
    // One nation above the threshold is enough, and two give the same single amount. A level equal
    // to the threshold does not count. Since levels are clamped, a threshold at or above
    // ComponentMaximum would turn this rule off.
    if (ClampedLevelOf(*a) > levelThreshold || ClampedLevelOf(*b) > levelThreshold)
        record.SetFactor(RelationFactor::HighLevel, highLevelAmount);
}

void NationRelations::ComputeRivalBlocLeaders(Nation* a, Nation* b, NationRelationsPair& record) const
{
    record.SetFactor(RelationFactor::RivalBlocLeaders, 0.0f);
    if (!RelationRulesBothPresent(a, b))
        return;
    const Bloc* first = a->GetBloc();
    const Bloc* second = b->GetBloc();
    // Both nations must lead their own bloc, and the blocs must differ; an ordinary member on
    // either side leaves the factor at zero.
    if (first != nullptr && second != nullptr && first != second && first->IsLedBy(a) && second->IsLedBy(b))
        record.SetFactor(RelationFactor::RivalBlocLeaders, rivalBlocLeadersAmount);
}

void NationRelations::ComputeBlocLeadership(Nation* a, Nation* b, NationRelationsPair& record) const
{
    if (!RelationRulesBothPresent(a, b))
        return;
    record.SetFactor(RelationFactor::BlocLeadership,
                     BlocLeadershipSet(*a) && BlocLeadershipSet(*b) ? blocLeadershipAmount : 0.0f);
}

void NationRelations::ComputeAttitude(Nation* a, Nation* b, NationRelationsPair& record) const
{
    if (!RelationRulesBothPresent(a, b))
        return;
    const NationStageTable* table = GetStageTable();
    // The two judgements are summed before the dead zone is applied, so opposite opinions cancel
    // out.
    const float x = WarmongerJudgement(table, *a, *b) + WarmongerJudgement(table, *b, *a);
    // The dead zone is scaled by 100 to match the sum. With attitudeDeadZone at 0.25 the limit is
    // 25: judgements of 30 and -10 sum to 20 and store 0, while a sum of -25 is stored unchanged.
    record.SetFactor(RelationFactor::Attitude, std::fabs(x) < attitudeDeadZone * 100.0f ? 0.0f : x);
}

void NationRelations::ComputeOrigin(Nation* a, Nation* b, NationRelationsPair& record) const
{
    if (!RelationRulesBothPresent(a, b))
        return;
    // Either nation may be the parent, but the origin link alone is not enough: the child must
    // also report that its origin created it.
    const bool parent =
        (a->GetOriginNation() == b && a->IsCreatedByOrigin()) || (b->GetOriginNation() == a && b->IsCreatedByOrigin());
    record.SetFactor(RelationFactor::ParentNation, parent ? parentNationAmount : 0.0f);
    // Tested apart from the parent rule, so one pair can carry both factors at once.
    const bool seceded = a->GetFormerOwner() == b || b->GetFormerOwner() == a;
    record.SetFactor(RelationFactor::Seceded, seceded ? secededAmount : 0.0f);
}

void NationRelations::ComputeModuleBonus(Nation* a, Nation* b, NationRelationsPair& record) const
{
    if (!RelationRulesBothPresent(a, b))
        return;
    record.SetFactor(RelationFactor::ModuleBonus, PairBonusOf(*a) + PairBonusOf(*b));
}

void NationRelations::ApplyScenarioRelations()
{
    GameSession* session = GameSession::GetCurrent();
    ApplyScenarioRelations(session != nullptr ? session->GetCurrentScenario() : nullptr);
}

// Writes only the pairs the scenario lists; the Scenario factor of other pairs is not reset here.
// When two entries name the same pair, the later one wins.
void NationRelations::ApplyScenarioRelations(const ScenarioDefinition* scenario)
{
    WorldRegistry* registry = GetWorldRegistry();
    if (scenario == nullptr || scenario->relations == nullptr || registry == nullptr)
        return;
    for (int32_t i = 0; i < scenario->relations->Count(); ++i)
    {
        const ScenarioRelation* entry = (*scenario->relations)[i];
        if (entry == nullptr)
            continue;
        Nation* a = registry->FindNationByName(entry->firstNation);
        Nation* b = registry->FindNationByName(entry->secondNation);
        // Kind 1 takes the first default and every other kind the second; an enabled override then
        // replaces either.
        float value = entry->kind == 1 ? scenario->relationDefaultFirst : scenario->relationDefaultSecond;
        if (entry->overrideEnabled)
            value = entry->overrideValue;
        // An entry whose pair has no record is skipped, so this never creates records.
        if (NationRelationsPair* record = FindPairRecord(a, b))
            record->SetFactor(RelationFactor::Scenario, value);
    }
}

// One-way question: true when a claims a province held by b, not the reverse.
bool NationRelations::ClaimsProvinceOf(const Nation* a, const Nation* b)
{
    // The first claimed province answers: the planners ask this of every pair of nations.
    return RelationRulesBothPresent(a, b) && CountClaimedProvinces(*a, *b, 1) > 0;
}

void NationRelations::CollectClaimedProvinceHolders(const Nation* nation, GameList<Nation*>& holders) const
{
    // Cleared before the early return, so the caller never sees holders left from an earlier call.
    holders.clear();
    WorldRegistry* registry = GetWorldRegistry();
    // A nation that claims nothing holds claims on nobody: the walk of every nation would find none.
    const NationDefinition* definition = nation != nullptr ? nation->GetDefinition() : nullptr;
    if (registry == nullptr || definition == nullptr || !definition->HasClaimKeys())
        return;
    for (Nation* other : registry->GetNations())
    {
        // The nation itself is left out, since its definition may claim provinces it already
        // holds.
        if (other != nation && ClaimsProvinceOf(nation, other))
            holders.push_back(other);
    }
}

// One neighbouring pair of living members, one from each list, is enough. The nations themselves
// need not touch, and dead members are passed over.
bool NationRelations::AreBlocsInContact(const Nation* a, const Nation* b)
{
    if (!RelationRulesBothPresent(a, b))
        return false;
    for (const Nation* m : a->GetBlocMemberList())
    {
        if (!Nation::IsAlive(m))
            continue;
        for (const Nation* n : b->GetBlocMemberList())
        {
            if (Nation::IsAlive(n) && m->IsNeighbour(n))
                return true;
        }
    }
    return false;
}

void NationRelations::RecomputeBlocContacts()
{
    for (const auto& [key, record] : pairs)
    {
        // Records lacking a nation keep their previous flag.
        if (record->HasBothNations())
            record->blocsInContact = AreBlocsInContact(record->first, record->second);
    }
    // Lowered only after the whole walk, when the stored flags match the current members and
    // borders.
    blocContactsDirty = false;
}
} // namespace Game
