#pragma once

// The numbered lines a balance breakdown shows: the modules that compute an income, expenses or a
// growth rate write each term into its line when given one. Costs are marked, and shown negated.

#include <cstdint>

namespace Game
{
struct ValueBreakdown
{
    static constexpr int32_t kLineCount = 9;
    float lines[kLineCount] = {};
    bool written[kLineCount] = {};
    // The line holds a cost, stored negated.
    bool cost[kLineCount] = {};

    void SetLine(int32_t id, float amount, bool negative)
    {
        if (id < 0 || id >= kLineCount)
            return;
        lines[id] = negative ? -amount : amount;
        written[id] = true;
        cost[id] = negative;
    }
};
} // namespace Game
