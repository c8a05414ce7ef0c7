#pragma once

// How a side of a front weighs one war operation before launching it: what it can know of the
// operation against its opponent (its odds, whether it has units for it and the enemy units to meet
// it, where a win or a loss leaves the balance), and the score that reading comes to. A computer-led
// side launches the operation scoring best; one that can only lose ground launches none that moves
// the balance. Main thread only.

#include <cstdint>

namespace Game
{
class FrontSide;
class WarOperationDefinition;

struct OperationEvaluation
{
    // What the caller weighs the operation for: 0 the next operation to launch.
    int32_t mode = 0;
    // The side's share of the units at the front, its own counted with the reserves it can still send
    // (an operation is ordered before its units come; the enemy's reserves it cannot see): the
    // contest goes to the side that commits more.
    float successChance = 0.0f;
    // The side fields or can send units for the operation's requirements (else it is lost as soon as it
    // starts).
    bool requirementsMet = false;
    // The opponent has units at the front free to meet it (else it is won as soon as it starts).
    bool opposed = false;
    // The side's balance now, after a win, and after a loss that hands the operation to the opponent.
    int32_t balance = 0;
    int32_t balanceOnWin = 0;
    int32_t balanceOnLoss = 0;

    // The reading for (operation, side, opponent, mode); the balances stay at 0 unless the two are the
    // opposing sides of one front.
    static OperationEvaluation Evaluate(const WarOperationDefinition* operation, const FrontSide* side,
                                        const FrontSide* opponent, int32_t mode);
    // The balance the side may expect to gain per day of the operation's preparation: the win's gain at
    // the odds of winning less the loss's cost at the odds of losing. Negative when the operation would
    // more likely hand ground over.
    static float ScoreEvaluation(const WarOperationDefinition* operation, const OperationEvaluation& evaluation);

    // The odds the score uses: none without units of its own, certain against no units at all.
    float GetWinningChance() const;
};
} // namespace Game
