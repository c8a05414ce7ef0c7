#pragma once

// One nation's attraction toward one bloc leadership, as the scoring last computed it: every
// component, the display values the bloc panels show, the components normalised by their largest
// possible values, and each component's part of the nation's whole attraction (its shares). Made on request
// from the records the nation's own leadership keeps of each scoring (BlocScoreRecords.h,
// BlocLeadership::FindBreakdown): a copy, whose changes reach nothing kept.

#include <cstdint>

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
class BlocLeadership;
class Nation;
struct BlocScoreRecord;
struct BlocScoreSettings;

class BlocScoreBreakdown : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(BlocScoreBreakdown)
public:
    static BlocScoreBreakdown* New(Nation* nation, BlocLeadership* bloc);

    // Every field the scoring writes (the shares aside), from what it kept of one scoring and the
    // settings that scoring ran with: the same values, to the bit, that it would have written here.
    void Take(const BlocScoreRecord& record, const BlocScoreSettings& settings);

    // Written by the scoring.
    float score = 0.0f;  // the final score: raw sum x level factor x multiplier, never below 0
    float rawSum = 0.0f; // the components and the leadership's score bonus
    float distanceComponent = 0.0f;
    float civilisationComponent = 0.0f;
    float relationComponent = 0.0f;
    float commonBlocComponent = 0.0f; // the nation's bloc holds the leader (the leader: it leads its bloc)
    float ownBlocComponent = 0.0f;    // the self points, only for the leader's own leadership
    float leaderComponent = 0.0f;     // the nation runs an active leadership of its own
    float accumulatedBonus = 0.0f;    // grows by the leadership's score bonus on every scoring
    float levelFactor = 1.0f;         // the candidate level's factor; also called the multiplier
    float factor = 1.0f;              // the scoring's score multiplier
    float relationDisplay = 0.0f;
    float distanceDisplay = 0.0f;
    float civilisationDisplay = 0.0f;
    float commonBlocDisplay = 0.0f;
    float displayWeightSum = 0.0f;

    // Each normalise stores and answers the component over the larger of 1 and its weight (a weight of
    // 0 or below divides by 1). Inline: the monthly recompute runs them for every nation and leadership.
    float NormaliseTotal(float weightSum)
    {
        return average = Normalise(distanceComponent + civilisationComponent + relationComponent + commonBlocComponent +
                                       leaderComponent,
                                   weightSum);
    }
    float NormaliseDistance(float weight) { return normalisedDistance = Normalise(distanceComponent, weight); }
    float NormaliseCivilisation(float weight)
    {
        return normalisedCivilisation = Normalise(civilisationComponent, weight);
    }
    float NormaliseRelation(float weight) { return normalisedRelation = Normalise(relationComponent, weight); }
    float NormaliseCommonBloc(float weight) { return normalisedCommonBloc = Normalise(commonBlocComponent, weight); }
    float NormaliseLeader(float weight) { return normalisedLeader = Normalise(leaderComponent, weight); }

    // The shares of the nation's whole attraction: each item x factor x level factor / the nation's
    // score sum; all 0 for a missing nation, a sum of 0 or a score clamped to 0. Answers the leader
    // component's share.
    float ComputeShares();
    // The same with the scored nation's score sum read by the caller.
    float ComputeShares(float scoreSum);
    // The shares in field order: own bloc, relation, distance, common bloc, civilisation, accumulated
    // bonus, leader.
    float GetShare(int32_t index) const { return index >= 0 && index < kShareCount ? shares[index] : 0.0f; }
    float GetShareSum() const;
    float GetAverage() const { return average; }
    float GetNormalisedDistance() const { return normalisedDistance; }
    float GetNormalisedCivilisation() const { return normalisedCivilisation; }
    float GetNormalisedRelation() const { return normalisedRelation; }
    float GetNormalisedCommonBloc() const { return normalisedCommonBloc; }
    float GetNormalisedLeader() const { return normalisedLeader; }

    // "<nation> and <leader's nation>".
    scriptrt::String* GetTitle() const;

    Nation* GetNationScored() const { return nation; }
    BlocLeadership* GetBloc() const { return bloc; }

    static constexpr int32_t kShareCount = 7;

private:
    static float Normalise(float component, float weight) { return component / (weight > 1.0f ? weight : 1.0f); }

    Nation* nation = nullptr;
    BlocLeadership* bloc = nullptr;
    float shares[kShareCount] = {};
    float average = 0.0f;
    float normalisedDistance = 0.0f;
    float normalisedCivilisation = 0.0f;
    float normalisedRelation = 0.0f;
    float normalisedCommonBloc = 0.0f;
    float normalisedLeader = 0.0f;
};
} // namespace Game
