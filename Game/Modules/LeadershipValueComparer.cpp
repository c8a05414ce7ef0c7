/*
 * Ranks nations by how much value they bring to one leadership. GetValue collects the scores and
 * economy from the nation's own leadership and state set and the factor from the scoring instance,
 * and AttractedValue turns them into a whole number. Compare and Sort both write the values they
 * compute into the entries, where they stay until a later call refreshes them.
 */
#include "Game/Modules/LeadershipValueComparer.h"

#include <algorithm>
#include <limits>

#include "Game/Diplomacy/Blocs/BlocScoreBreakdown.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/BlocLeadership.h"
#include "ScriptingAPI/Math/Mathf.h"

namespace Game
{
LeadershipValueComparer* LeadershipValueComparer::New(BlocLeadership* leadership)
{
    auto* comparer = static_cast<LeadershipValueComparer*>(scriptrt::ObjectNew(StaticClass()));
    comparer->leadership = leadership;
    return comparer;
}

int32_t LeadershipValueComparer::AttractedValue(float factor, float score, float scoreSum, int32_t economy)
{
    // Guards the division. With factor 0.5, score 30, sum 120 and economy 1001 the result is
    // 125.125 floored to 125; a negative product is raised to 0.
    if (scoreSum == 0.0f)
        return 0;
    return std::clamp(VantoEngine::Mathf::FloorToInt(factor * (score / scoreSum) * static_cast<float>(economy)), 0,
                      std::numeric_limits<int32_t>::max());
}

int32_t LeadershipValueComparer::GetValue(const Nation* nation) const
{
    // Looks from the nation's side: own is the nation's leadership, and the breakdown sought in it
    // is the one for the target leadership.
    const BlocLeadership* own = Nation::IsAlive(nation) ? BlocLeadership::OfNation(nation) : nullptr;
    const BlocScoring* scoring = BlocScoring::GetInstance();
    if (own == nullptr || leadership == nullptr || scoring == nullptr)
        return 0;
    const BlocScoreBreakdown* breakdown = own->FindBreakdown(leadership);
    const NationStateSet* set = nation->GetStateSet();
    // A missing state set counts as economy 0 and a missing breakdown as score 0, so either one
    // leads to a value of 0.
    const int32_t economy = set != nullptr ? Nation::GetEconomicValue(set->GetEconomyModule()) : 0;
    return AttractedValue(scoring->attractedValueFactor, breakdown != nullptr ? breakdown->score : 0.0f,
                          own->GetScoreSum(), economy);
}

int32_t LeadershipValueComparer::Compare(LeadershipValueEntry& x, LeadershipValueEntry& y) const
{
    x.value = GetValue(x.nation);
    y.value = GetValue(y.nation);
    // Values of 125 for x and 80 for y give -1.
    return y.value < x.value ? -1 : y.value > x.value ? 1 : 0;
}

void LeadershipValueComparer::Sort(GameList<LeadershipValueEntry>& entries) const
{
    // Each value once: a comparison per pair would build the nation's breakdown again every time.
    for (LeadershipValueEntry& entry : entries)
        entry.value = GetValue(entry.nation);
    // Compares only the values stored above. The test must stay strict, as std::stable_sort needs
    // equal elements to compare false both ways. Nations worth 0 end up last, since no value is
    // negative.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LeadershipValueEntry& a, const LeadershipValueEntry& b) { return a.value > b.value; });
}

SCRIPTRT_CLASS(LeadershipValueComparer, "Game.dll", "Game", "LeadershipValueComparer", scriptrt::ManagedObject)
{
    c.AddField("leadership", &LeadershipValueComparer::leadership);
}
} // namespace Game
