#pragma once

// What a nation can spend from its stock at once: its points (the kind-2 module) paid together with
// the same amount of its cash (the state set's treasury). An amount is spent only when both cover it,
// so a spend never leaves one lowered and the other not. Main thread only.

#include <cstdint>

namespace Game
{
class IntValueModule;
class Nation;

class StockSpending
{
public:
    // The two modules; a nation without them is a null-reference failure.
    static IntValueModule& GetStock(const Nation& nation);
    static IntValueModule& GetPartner(const Nation& nation);
    // The smaller of the two values.
    static int32_t GetMaxSpend(const Nation& nation);
    // Lowers both by the amount when both hold at least that much and it is above 0; true when spent.
    static bool Spend(const Nation& nation, int32_t amount);
};
} // namespace Game
