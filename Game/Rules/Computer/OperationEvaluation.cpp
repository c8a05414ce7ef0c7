#include "Game/Rules/Computer/OperationEvaluation.h"

#include <algorithm>
#include <optional>

#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarOperation.h"

namespace Game
{
namespace
{
// The units of a type a side has at the front and on their way; with `reserves` also what its
// controller (or bloc) may still send before the operation starts. A side knows its own reserves but
// sees only the enemy's front.
int64_t Fielded(const SideForces& forces, UnitType* type, const ForceEntry& entry, bool reserves)
{
    const int64_t front = static_cast<int64_t>(std::max(0, entry.count)) + std::max(0, entry.pending);
    return reserves ? front + std::max(0, forces.GetLimit(true, type, false)) : front;
}

int64_t Strength(const FrontSide* side, bool reserves)
{
    int64_t sum = 0;
    if (side != nullptr)
        for (const auto& [type, entry] : side->GetForces()->entries)
            sum += Fielded(*side->GetForces(), type, *entry, reserves);
    return sum;
}

// The side will put units into the operation: one of its list of the operation's requirements asks for
// units of a type it has free at the front or, with `reserves`, can still send. A side asked for none
// commits none, and a contest is decided by the units committed: one that asks nothing of the launcher
// is handed over, one that asks nothing of the opponent is won, as soon as it starts.
bool Commits(const WarOperationDefinition& operation, const FrontSide& side, bool launcherSide, bool reserves)
{
    scriptrt::List<OperationRequirement*>* requirements = operation.RequirementsFor(launcherSide);
    for (int32_t i = 0; requirements != nullptr && i < requirements->Count(); ++i)
    {
        const OperationRequirement* requirement = (*requirements)[i];
        if (requirement == nullptr || requirement->amount <= 0)
            continue;
        const ForceEntry* entry = side.GetForces()->FindEntryByKey(requirement->itemKey);
        if (entry != nullptr &&
            (entry->GetAvailable() > 0 || (reserves && side.GetForces()->GetLimit(true, entry->type, false) > 0)))
            return true;
    }
    return false;
}
} // namespace

OperationEvaluation OperationEvaluation::Evaluate(const WarOperationDefinition* operation, const FrontSide* side,
                                                  const FrontSide* opponent, int32_t mode)
{
    OperationEvaluation evaluation;
    evaluation.mode = mode;
    if (operation == nullptr || side == nullptr)
        return evaluation;
    const double own = static_cast<double>(Strength(side, true));
    const double theirs = static_cast<double>(Strength(opponent, false));
    evaluation.successChance = own > 0.0 ? static_cast<float>(own / (own + theirs)) : 0.0f;
    evaluation.requirementsMet = Commits(*operation, *side, true, true);
    evaluation.opposed = opponent != nullptr && Commits(*operation, *opponent, false, false);
    const std::optional<OperationOutcomePreview> won = operation->PreviewOutcome(side, opponent);
    // Lost, the operation is the opponent's win: where that leaves the opponent, seen from this side.
    const std::optional<OperationOutcomePreview> taken = operation->PreviewOutcome(opponent, side);
    if (!won || !taken)
        return evaluation;
    const WarFront* front = side->GetFront();
    evaluation.balance = front->GetBalanceFor(side);
    evaluation.balanceOnWin = won->balanceOnWin;
    evaluation.balanceOnLoss = -taken->balanceOnWin;
    return evaluation;
}

float OperationEvaluation::GetWinningChance() const
{
    if (!requirementsMet)
        return 0.0f;
    if (!opposed)
        return 1.0f;
    return successChance;
}

float OperationEvaluation::ScoreEvaluation(const WarOperationDefinition* operation,
                                           const OperationEvaluation& evaluation)
{
    if (operation == nullptr)
        return 0.0f;
    const double chance = evaluation.GetWinningChance();
    const double gain = static_cast<double>(evaluation.balanceOnWin) - evaluation.balance;
    const double cost = static_cast<double>(evaluation.balance) - evaluation.balanceOnLoss;
    // The side runs one operation at a time: what it may expect per day the preparation holds it.
    const double days = 1.0 + std::max(0, operation->preparationDays);
    return static_cast<float>((chance * gain - (1.0 - chance) * cost) / days);
}
} // namespace Game
