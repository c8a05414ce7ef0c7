#pragma once

// The order of nations by the economic value one bloc leadership draws from them, the greatest first.
// A nation's value is the attracted value factor times the part of its whole attraction that goes to
// the leadership (the final score its own leadership keeps for it over its score sum) times its
// economic size: the candidates' attracted value is this same rule. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/ManagedObject.h"

namespace Game
{
class BlocLeadership;
class Nation;

// A nation of a sorted list and its value as the last comparison found it.
struct LeadershipValueEntry
{
    Nation* nation = nullptr;
    int32_t value = 0;
};

class LeadershipValueComparer : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(LeadershipValueComparer)
public:
    static LeadershipValueComparer* New(BlocLeadership* leadership);

    // The leadership the values are drawn toward.
    BlocLeadership* leadership = nullptr;

    // Clamp(FloorToInt(factor x (score / scoreSum) x economy), 0, int max); 0 for a score sum of 0.
    static int32_t AttractedValue(float factor, float score, float scoreSum, int32_t economy);
    // The nation's value toward the leadership; 0 without a breakdown for it or with a score sum of 0.
    int32_t GetValue(const Nation* nation) const;
    // Both entries take their value; negative when x goes first (the larger value), 0 for equal values.
    int32_t Compare(LeadershipValueEntry& x, LeadershipValueEntry& y) const;
    // Every entry takes its value, then the larger values go first; equal values keep their order.
    void Sort(GameList<LeadershipValueEntry>& entries) const;
};
} // namespace Game
