#include "Game/Rules/Computer/OperationEvaluation.h"

#include <algorithm>
#include <optional>

#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarOperation.h"

namespace Game
{
OperationEvaluation OperationEvaluation::Evaluate(const WarOperationDefinition* operation, const FrontSide* side,
                                                  const FrontSide* opponent, int32_t mode)
{
    OperationEvaluation evaluation;
    evaluation.mode = mode;
    if (operation == nullptr || side == nullptr)
        return evaluation;
    evaluation.successChance = WarOperationDefinition::GetSuccessChance(side, opponent);
    evaluation.requirementsMet = operation->CanApply(side, true);
    evaluation.opposed = opponent != nullptr && operation->CanApply(opponent, false);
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
