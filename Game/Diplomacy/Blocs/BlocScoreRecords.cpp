/*
 * Keeps a nation's score records in step with the scoring's list of leaderships and turns them
 * into breakdowns on demand. A leadership is either a row, whose breakdown is built from its
 * record at each request, or held, with a finished breakdown; Align moves it between the two and
 * keeps it from being in both. Align has to run before the settings and the score sum are
 * replaced, since it builds held breakdowns with the old ones.
 */
#include "Game/Diplomacy/Blocs/BlocScoreRecords.h"

#include <algorithm>

#include "Game/Diplomacy/Blocs/BlocScoreBreakdown.h"
#include "Game/Modules/BlocLeadership.h"

namespace Game
{
namespace
{
bool RecordLeaderEnded(const BlocLeadership* leader)
{
    return leader == nullptr || !leader->IsActive();
}
} // namespace

bool BlocScoreRecords::Follows(const GameList<BlocLeadership*>& rows) const
{
    // The sizes are compared first because std::equal walks leaders for as many entries as rows
    // has.
    return leaders.size() == rows.size() && std::equal(rows.begin(), rows.end(), leaders.begin());
}

void BlocScoreRecords::Align(const GameList<BlocLeadership*>& rows, Nation* nation)
{
    // Ended leaderships are collected first so that the map is not changed while it is walked.
    GameList<BlocLeadership*> ended;
    for (const auto& [leader, breakdown] : held)
        if (RecordLeaderEnded(leader))
            ended.push_back(leader);
    for (BlocLeadership* leader : ended)
        held.Remove(leader);
    if (Follows(rows))
        return;
    GameList<BlocLeadership*> oldLeaders;
    GameList<BlocScoreRecord> oldRecords;
    oldLeaders.swap(leaders);
    oldRecords.swap(records);
    leaders = rows;
    records.assign(rows.size(), BlocScoreRecord{});
    for (size_t k = 0; k < rows.size(); ++k)
        if (BlocScoreBreakdown* const* kept = rows[k] != nullptr ? held.Find(rows[k]) : nullptr)
        {
            // Listed again: the accumulated total goes on from where it was; the scoring writes the rest.
            records[k].accumulatedBonus = (*kept)->accumulatedBonus;
            // Taken out of the held map, as Count and MakeAll would otherwise see this leadership
            // twice.
            held.Remove(rows[k]);
        }
    // With old rows A, B, C and new rows C, A, D, the records of C and A move, D starts fresh, and
    // B is held if it is still active.
    for (size_t i = 0; i < oldLeaders.size(); ++i)
    {
        BlocLeadership* leader = oldLeaders[i];
        if (RecordLeaderEnded(leader))
            continue;
        const auto row = std::find(rows.begin(), rows.end(), leader);
        if (row != rows.end())
        {
            records[static_cast<size_t>(row - rows.begin())] = oldRecords[i];
            continue;
        }
        BlocScoreBreakdown* breakdown = BlocScoreBreakdown::New(nation, leader);
        breakdown->Take(oldRecords[i], settings);
        breakdown->ComputeShares(scoreSum);
        held.Set(leader, breakdown);
    }
}

BlocScoreBreakdown* BlocScoreRecords::Make(size_t at, Nation* nation) const
{
    BlocScoreBreakdown* breakdown = BlocScoreBreakdown::New(nation, leaders[at]);
    breakdown->Take(records[at], settings);
    breakdown->ComputeShares(scoreSum);
    return breakdown;
}

BlocScoreBreakdown* BlocScoreRecords::Find(const BlocLeadership* leader, Nation* nation) const
{
    if (leader == nullptr)
        return nullptr;
    const auto row = std::find(leaders.begin(), leaders.end(), leader);
    if (row != leaders.end())
        return Make(static_cast<size_t>(row - leaders.begin()), nation);
    // A held breakdown is answered as the stored object itself, not built again.
    BlocScoreBreakdown* const* kept = held.Find(const_cast<BlocLeadership*>(leader));
    return kept != nullptr ? *kept : nullptr;
}

float BlocScoreRecords::FindScore(const BlocLeadership* leader) const
{
    if (leader == nullptr)
        return 0.0f;
    const auto row = std::find(leaders.begin(), leaders.end(), leader);
    // Read straight from the record, so no breakdown object is made for a single number.
    if (row != leaders.end())
        return records[static_cast<size_t>(row - leaders.begin())].Score(settings.scoreMultiplier);
    BlocScoreBreakdown* const* kept = held.Find(const_cast<BlocLeadership*>(leader));
    return kept != nullptr ? (*kept)->score : 0.0f;
}

int32_t BlocScoreRecords::Count() const
{
    return static_cast<int32_t>(leaders.size() -
                                static_cast<size_t>(std::count(leaders.begin(), leaders.end(), nullptr))) +
           held.Count();
}

BlocScoreBreakdownList BlocScoreRecords::MakeAll(Nation* nation) const
{
    BlocScoreBreakdownList list;
    for (size_t k = 0; k < leaders.size(); ++k)
        if (leaders[k] != nullptr)
            list.entries.emplace_back(leaders[k], Make(k, nation));
    for (const auto& [leader, breakdown] : held)
        list.entries.emplace_back(leader, breakdown);
    return list;
}

// Row shares are computed when a breakdown is made; held breakdowns store theirs and need the new
// sum pushed in.
void BlocScoreRecords::ShareHeld(float sum)
{
    for (const auto& [leader, breakdown] : held)
        if (breakdown != nullptr)
            breakdown->ComputeShares(sum);
}
} // namespace Game
