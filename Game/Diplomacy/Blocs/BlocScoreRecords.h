#pragma once

// What the scoring keeps of one nation's attraction toward the leaderships: one small record per
// leadership, dense and in the order of the scoring's list, so that the monthly recompute writes each
// nation's scores as one short run instead of a managed breakdown object per pair. A record holds what
// the scoring computed that cannot be told again (the curve values, the display values of the two
// nations' distance and relation, the accumulated leadership total, the level factor, the raw sum, which
// points applied); the breakdown a screen or rule asks for is made from it and the settings the nation
// was last scored with (BlocScoreBreakdown::Take), with the same arithmetic the scoring would have
// written, to the bit. Breakdowns toward leaderships the scoring no longer lists (while they stay active)
// are kept whole, as they were last scored.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"

namespace Game
{
class BlocLeadership;
class BlocScoreBreakdown;
class Nation;

struct BlocScoreRecord
{
    enum Kind : uint32_t
    {
        kScored = 1,           // written by a scoring (a record of a leadership without owner is not)
        kSelf = 2,             // the owner's self-score
        kSameCivilisation = 4, // both nations share their primary civilisation
        kCommonBloc = 8,       // the nation's bloc holds the owner (the owner: it leads its bloc)
        kRunsLeadership = 16,  // the nation runs an active leadership of its own
    };

    float rawSum = 0.0f;
    float accumulatedBonus = 0.0f;
    float levelFactor = 1.0f;
    float distanceComponent = 0.0f;
    float relationComponent = 0.0f;
    float distanceDisplay = 0.0f;
    float relationDisplay = 0.0f;
    uint32_t kinds = 0;

    bool Is(Kind kind) const { return (kinds & kind) != 0; }
    // The multiplier the breakdown shows: the scoring's, 1 before any scoring.
    float Factor(float multiplier) const { return Is(kScored) ? multiplier : 1.0f; }
    // The final score: raw sum x level factor x multiplier, never below 0.
    float Score(float multiplier) const { return std::max(0.0f, rawSum * levelFactor * Factor(multiplier)); }
};

// The settings a nation's records were scored with.
struct BlocScoreSettings
{
    static constexpr int32_t kComponentCount = 5;

    float sameCivilisationPoints = 0.0f;
    float sameBlocPoints = 0.0f;
    float ownLeadershipPoints = 0.0f;
    float selfPoints = 0.0f;
    float scoreMultiplier = 1.0f;
    float civilisationDisplayWeight = 0.0f;
    float blocDisplayWeight = 0.0f;
    float displayWeightSum = 0.0f;
    float componentMaxima[kComponentCount] = {};
    float componentMaximaSum = 0.0f;
};

// Breakdowns made from a nation's records, to be read.
struct BlocScoreBreakdownList
{
    using Entry = std::pair<BlocLeadership*, BlocScoreBreakdown*>;
    int32_t Count() const { return static_cast<int32_t>(entries.size()); }
    GameList<Entry>::const_iterator begin() const { return entries.begin(); }
    GameList<Entry>::const_iterator end() const { return entries.end(); }

    GameList<Entry> entries;
};

// One nation's records: `leaders[k]` is the leadership of `records[k]`.
class BlocScoreRecords
{
public:
    // The records follow the rows (the scoring's list): a record of a row's leadership moves to the row,
    // a row without one gets a fresh record; a record of a leadership no longer listed is kept whole as
    // a breakdown while that leadership is active, and dropped once it ended. Records of rows that ended
    // start afresh, as a new breakdown would.
    void Align(const GameList<BlocLeadership*>& rows, Nation* nation);
    bool Follows(const GameList<BlocLeadership*>& rows) const;

    // The breakdown of the last scoring toward the leader, made anew on each call; null without one.
    BlocScoreBreakdown* Find(const BlocLeadership* leader, Nation* nation) const;
    // The final score of that breakdown; 0 without one.
    float FindScore(const BlocLeadership* leader) const;
    int32_t Count() const;
    // Every breakdown, each made anew: the rows' first, then the kept ones.
    BlocScoreBreakdownList MakeAll(Nation* nation) const;
    // The kept breakdowns' shares of the nation's new score sum.
    void ShareHeld(float scoreSum);

    GameList<BlocLeadership*> leaders;
    GameList<BlocScoreRecord> records;
    BlocScoreSettings settings;
    float scoreSum = 0.0f; // the nation's score sum at its last rescore: every share's divisor

private:
    BlocScoreBreakdown* Make(size_t at, Nation* nation) const;

    OrderedMap<BlocLeadership*, BlocScoreBreakdown*> held;
};
} // namespace Game
