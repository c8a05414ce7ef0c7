#pragma once

// The session's scoring of bloc leaderships: the settings of the attraction between nations and the
// leaderships they may be drawn to, the list of active leaderships, each nation's attraction toward
// each of them (kept in the nation's own leadership) and the world's economic total. An engine
// behaviour on the scenario's bloc-scoring prefab; recomputes once a month in the clock's time group 0
// and once when play starts. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Time/TimedObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class AnimationCurve;
} // namespace VantoEngine

namespace Game
{
class BlocLeadership;
class GameClock;
class Nation;

class BlocScoring : public VantoEngine::NovaBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(BlocScoring)
public:
    static constexpr int32_t kTimeGroup = 0;

    // A leadership's slot count is this + 1 (the leader's own slot).
    int32_t extraCandidateSlots = 3;
    // Primary-module points an invitation takes from the leader (the leader itself is free).
    int32_t candidateCost = 100;
    float scoreMultiplier = 1.0f;
    // Attracted economic value = this x the nation's share of its attraction x its economic size.
    float attractedValueFactor = 0.5f;
    VantoEngine::AnimationCurve* distanceCurve = nullptr; // x: the distance between the two nations
    VantoEngine::AnimationCurve* relationCurve = nullptr; // x: their relation, 0-100
    float ownLeadershipPoints = -100.0f;
    float sameCivilisationPoints = 1.0f;
    float selfPoints = 1.0f;
    float sameBlocPoints = 1.0f;
    // Founding a leadership: the item-registry entry keys the founder must have completed, the points
    // it must hold (the level cost, which is the founding threshold) and what founding costs it.
    scriptrt::List<scriptrt::String*>* requirementKeys = nullptr;
    int32_t levelCost = 0;
    int32_t foundingPointsCost = 0;
    int32_t foundingCashCost = 0;

    // The instance of the last Awake; null once it is destroyed.
    static BlocScoring* GetInstance();
    void Awake();
    void OnDestroy();

    // Joins the clock's group; the world total starts at 0.
    void AttachToClock(GameClock* clock);
    // Leaves it and forgets the leaderships.
    void DetachFromClock();
    // A new month recomputes.
    void Tick() override;
    // Once per scoring object: a full recompute, then a full relations pass.
    void Start(bool resuming);

    // The active leaderships of the registry's nations, every nation rescored, the totals summed.
    void Recompute();
    // The registry's economic sizes summed, each nation rescored on the way.
    int32_t SumEconomies();
    // The nation's attraction toward every active leadership, written into its own leadership.
    void RescoreNation(Nation* nation);
    // The nation's score for the leadership, never below 0; 0 for a missing nation or leadership.
    float ScoreCandidate(Nation* nation, const BlocLeadership* leadership) const;

    // The requirement list holds the key (none without a list).
    bool RequiresItem(const scriptrt::String* key) const;
    // The leadership leaves the list; with refreshAll the scores and totals of the rest follow.
    void Unregister(BlocLeadership* leadership, bool refreshAll);

    const GameList<BlocLeadership*>& GetLeaderships() const { return leaderships; }
    float GetAttractedValueFactor() const { return attractedValueFactor; }
    int32_t GetTotalEconomy() const { return totalEconomy; }
    int32_t GetTotalLeadershipScore() const { return totalLeadershipScore; }
    GameClock* GetClock() const { return clock; }
    bool IsStarted() const { return started; }

private:
    GameList<BlocLeadership*> leaderships;
    int32_t totalEconomy = 0;
    int32_t totalLeadershipScore = 0;
    GameClock* clock = nullptr;
    bool started = false;
};
} // namespace Game
