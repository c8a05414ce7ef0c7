// The non-aggression pact rules of NationRelations: the acceptance chance and its draw, and the one
// cooldown the whole game shares between proposals.

#include <algorithm>

#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Base/CurveValue.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "ScriptingAPI/Math/Random.h"

namespace Game
{
namespace
{
// A nation with no state set, or whose economy module is not an int module, counts as 0, so the
// chance can still be computed for it.
float PactEconomicValue(const Nation& nation)
{
    const NationStateSet* set = nation.GetStateSet();
    IntValueModule* economy = set != nullptr ? IntValueModule::Of(set->GetEconomyModule()) : nullptr;
    return economy != nullptr ? static_cast<float>(economy->GetValue()) : 0.0f;
}

float PactWarmongerPoints(const Nation& nation)
{
    IntValueModule* warmonger = IntValueModule::Of(nation.GetKind4Module());
    return warmonger != nullptr ? static_cast<float>(warmonger->GetValue()) : 0.0f;
}

int32_t PactToday()
{
    const GameClock* clock = TimeGroup::GetClock();
    return clock != nullptr ? clock->GetDay() : 0;
}
} // namespace

// Returns a percentage. If either nation is missing or out of play the result is 0, before any
// curve is read.
float NationRelations::GetPactAcceptanceChance(const Nation* proposer, const Nation* target) const
{
    if (!Nation::IsAlive(proposer) || !Nation::IsAlive(target))
        return 0.0f;
    const float proposerValue = PactEconomicValue(*proposer);
    const float targetValue = PactEconomicValue(*target);
    // A target worth 1 or less is not divided by, which avoids a zero divisor and inflated ratios:
    // 40 against 4 gives 10, while 40 against 1 or 0 gives 40.
    const float ratio = targetValue > 1.0f ? proposerValue / targetValue : proposerValue;
    // Only the proposer's points count. With a scale of 0.1, 5 points give 0.5 and 50 points give
    // 5, held to 1.
    const float warmonger = std::clamp(pactWarmongerScale * PactWarmongerPoints(*proposer), 0.0f, 1.0f);
    const float chance = CurveValueOrZero(pactEconomyCurve, ratio) +
                         CurveValueOrZero(pactRelationCurve, GetRelation(proposer, target)) +
                         CurveValueOrZero(pactWarmongerCurve, warmonger);
    return std::clamp(chance, 0.0f, 100.0f);
}

// Equality accepts, so a chance of 100 passes on every draw. Each call uses up one random number,
// so an extra call shifts later draws.
bool NationRelations::RollPactAcceptance(const Nation* proposer, const Nation* target) const
{
    return VantoEngine::Random::Range(0.0f, 100.0f) <= GetPactAcceptanceChance(proposer, target);
}

bool NationRelations::CanProposePact() const
{
    // The end day itself is already open for a new proposal.
    return PactToday() >= pactCooldownEndDay;
}

// An accepted pact takes its days from GetDuration(), a refused one from the plain duration field.
// Without a registry or entry the cooldown is 0 days and ends today.
void NationRelations::StartPactCooldown(bool accepted)
{
    const ItemRegistry* registry = ItemRegistry::GetCurrent();
    const ItemRegistryEntry* entry = registry != nullptr ? registry->FindByKind(ItemRegistryEntry::kPactKind) : nullptr;
    int32_t days = 0;
    if (entry != nullptr)
        days = accepted ? entry->GetDuration() : entry->duration;
    pactCooldownEndDay = AddSaturated(PactToday(), days);
}
} // namespace Game
