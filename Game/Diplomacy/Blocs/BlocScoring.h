#pragma once

// The session's scoring of bloc leaderships: the settings of the attraction between nations and the
// leaderships they may be drawn to, the list of active leaderships (in the order they were added),
// each nation's attraction toward each of them (dense records kept in the nation's own leadership) and
// the world's economic total. An engine behaviour on the scenario's bloc-scoring prefab; recomputes
// and pays every leadership out once a month in the clock's time group 0, and once when play starts.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Game/Diplomacy/Blocs/BlocScoreRecords.h"
#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/ListenerSet.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Model/Time/TimedObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class AnimationCurve;
} // namespace VantoEngine

namespace Game
{
class Bloc;
class BlocCandidate;
class BlocLeadership;
class BlocScoreBreakdown;
class Civilisation;
class GameClock;
class Nation;
class NationRelations;
class NationRelationsPair;

// A screen told after the leaderships changed.
class BlocScoringListener
{
public:
    virtual void OnBlocScoresChanged() = 0;

protected:
    ~BlocScoringListener() = default;
};

class BlocScoring : public VantoEngine::NovaBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(BlocScoring)
public:
    static constexpr int32_t kTimeGroup = 0;
    static constexpr int32_t kComponentCount = 5;

    // The player's leadership screens act (start, stop, add, raise, lower, remove) only while set.
    bool leadershipEnabled = false;
    // Scene settings other rules may read; the scoring only keeps them.
    int32_t auxInterval = 30;
    scriptrt::ManagedObject* auxObject = nullptr;
    // A leadership's slot count is its level + this + 1 (the leader's own slot).
    int32_t extraCandidateSlots = 3;
    // Primary-module points a leader pays to add a member (itself is free).
    int32_t candidateCost = 100;
    // Days a slot stays blocked after its member was removed.
    int32_t slotCooldown = 7;
    float scoreMultiplier = 1.0f;
    // Attracted economic value = this x the nation's share of its attraction x its economic size.
    float attractedValueFactor = 0.5f;
    // A member's attraction income = CeilToInt(this x its share).
    float shareFactor = 0.5f;
    // Development component = FloorToInt(the world's development x this x the leadership's member strength).
    float worldShareFactor = 0.1f;
    // Development income = FloorToInt(the world's development x this x the leadership's summed attraction incomes).
    float countShareFactor = 0.1f;
    int32_t maxCandidateLevel = 2;
    // A member's level factor is 1 + this x its level.
    float levelMultiplier = 1.0f;
    int32_t levelUpCost = 1;
    // Only while set do member levels count down and drop.
    bool candidateLevelDecay = false;
    int32_t candidateCountdown = 30;
    scriptrt::String* candidateNoticeKey = nullptr;
    VantoEngine::AnimationCurve* distanceCurve = nullptr; // x: the distance between the two nations
    VantoEngine::AnimationCurve* relationCurve = nullptr; // x: their relation, 0-100
    float ownLeadershipPoints = -100.0f;
    float sameCivilisationPoints = 1.0f;
    float selfPoints = 1.0f;
    float sameBlocPoints = 1.0f;
    // The item-registry kinds a leader starts toward a new member, and toward a nation it marks as its
    // enemy or a partner's owner (each stopped when the member, the mark or the partner goes).
    int32_t candidateItemKind = 0;
    int32_t enemyItemKind = 0;
    // The nations whose leadership is founded (free, silently) when play starts.
    scriptrt::List<scriptrt::String*>* initialLeaders = nullptr;
    scriptrt::String* activationNoticeKey = nullptr; // the founding notice ({0} the founder)
    scriptrt::String* activationPopupKey = nullptr;  // the popup of another nation founding ({0} the founder)
    float relationDisplayWeight = 0.3f;
    float distanceDisplayWeight = 0.3f;
    float civilisationDisplayWeight = 0.2f;
    float blocDisplayWeight = 0.2f;
    // Founding a leadership: the item-registry entry keys the founder must have completed, the points
    // it must hold and what founding costs it.
    scriptrt::List<scriptrt::String*>* requirementKeys = nullptr;
    int32_t foundingThreshold = 0;
    int32_t activationCost = 50;    // primary-module points paid
    int32_t foundingCashCost = 100; // taken from the treasury
    // Added to the income of a nation whose leadership is active (PrimaryModule::ComputeIncome).
    int32_t primaryBonus = 3;
    // The computer nations' bloc building: no new leadership once this many are listed (negative: no
    // limit), and one invitation per this many primary-module points (0 or below: no such cap).
    int32_t blocLimit = -1;
    int32_t economyDivisor = -1;
    // A counter action against a secondary registry entry succeeds when a draw from 0 to 1 is at most the
    // curve (the player's own, or the others') at the nation's bloc leadership level; its popup title,
    // message and the others' notice ({0} the nation).
    VantoEngine::AnimationCurve* playerCounterCurve = nullptr;
    VantoEngine::AnimationCurve* counterCurve = nullptr;
    scriptrt::String* counterTitleKey = nullptr;
    scriptrt::String* counterMessageKey = nullptr;
    scriptrt::String* counterNoticeKey = nullptr;
    // The bloc screens' candidate rows explain their score component by component only while set.
    bool breakdownShown = true;
    // Where a candidate's economy stands among the nations is measured between these ends of the
    // ranking: the smallest this many and the largest this many are left out.
    int32_t rankIgnoredLowest = 130;
    int32_t rankIgnoredTop = 10;
    VantoEngine::AnimationCurve* GetPlayerCounterCurve() const { return playerCounterCurve; }
    VantoEngine::AnimationCurve* GetCounterCurve() const { return counterCurve; }
    scriptrt::String* GetCounterTitleKey() const { return counterTitleKey; }
    scriptrt::String* GetCounterMessageKey() const { return counterMessageKey; }
    scriptrt::String* GetCounterNoticeKey() const { return counterNoticeKey; }

    // The instance of the last Awake; null once it is destroyed.
    static BlocScoring* GetInstance();
    // The instance's leadership switch; false without an instance.
    static bool LeadershipScreensAct();
    // Stores the instance; the components' maxima and the display weights' sum.
    void Awake();
    void OnDestroy();

    // Joins the clock's group; the world total starts at 0.
    void AttachToClock(GameClock* clock);
    // Leaves it and forgets the leaderships.
    void DetachFromClock();
    // A new month recomputes.
    void Tick() override;
    // Once per scoring object: the initial leaders, then a full relations pass.
    void Start(bool resuming);
    // The initial leaders' leaderships founded (free, silent; when resuming only those already active
    // stay), then a full recompute. A name without a nation is warned about and skipped.
    void StartLeaderships(bool resuming);

    // A leadership that became active joins the list. The first one, with no initial leaders, makes a
    // full recompute; later ones refresh the totals (the player's) or are paid out at once.
    void AddLeadership(BlocLeadership* leadership);
    // A restored active leadership joins the list without any recompute or payment.
    void Register(BlocLeadership* leadership);
    // Only an inactive leadership in the list leaves it; with notify the listeners are told.
    void RemoveLeadership(BlocLeadership* leadership, bool notify);
    // An inactive leadership leaves the list; with refreshAll the totals of the rest follow.
    void Unregister(BlocLeadership* leadership, bool refreshAll);
    // The leadership's nation is torn down: it is listed no longer, active or not.
    void ForgetLeadership(const BlocLeadership* leadership) { std::erase(leaderships, leadership); }

    // Every nation rescored, the economies summed, every leadership paid out (the first time without its
    // members' bonus), the totals summed; the listeners told.
    void Recompute();
    // As Recompute, but the leaderships are refreshed instead of paid out.
    void RecomputeTotals();
    // The registry's economic sizes summed, each nation rescored on the way.
    int32_t SumEconomies();
    // The nation's attraction toward every active leadership: one breakdown per leadership in its own
    // leadership, the score sum, and each breakdown's shares.
    void RescoreNation(Nation* nation);
    // The nation's score for the leadership, written into the breakdown; never below 0; 0 for a
    // missing nation or leadership.
    float ScoreCandidate(Nation* nation, BlocLeadership* leadership, BlocScoreBreakdown* breakdown);
    // What the nation would bring the leadership as a computer leader weighs it: FloorToInt(attracted
    // value factor x its share of attraction toward the leadership x its economic value), at least 0.
    int32_t GetBuildingScore(const Nation* nation, const BlocLeadership* leadership) const;

    // Adds a listener not yet present (add) or removes a present one.
    void Subscribe(BlocScoringListener* listener, bool add);
    // Tells every listener, the last first.
    void NotifyListeners();

    // The requirement list holds the key (none without a list).
    bool RequiresItem(const scriptrt::String* key) const;

    const GameList<BlocLeadership*>& GetLeaderships() const { return leaderships; }
    float GetAttractedValueFactor() const { return attractedValueFactor; }
    bool IsBreakdownShown() const { return breakdownShown; }
    // The points a leader pays to raise a candidate one level.
    int32_t GetCandidateStepCost() const { return levelUpCost; }
    int32_t GetTotalEconomy() const { return totalEconomy; }
    int32_t GetTotalLeadershipScore() const { return totalLeadershipScore; }
    float GetDisplayWeightSum() const { return displayWeightSum; }
    float GetComponentMaximum(int32_t index) const
    {
        return index >= 0 && index < kComponentCount ? componentMaxima[index] : 0.0f;
    }
    GameClock* GetClock() const { return clock; }
    // The clock's month flag: the day step that ran began a new month.
    bool IsNewMonth() const;
    bool IsStarted() const { return started; }
    bool IsFirstRecompute() const { return firstRecompute; }

private:
    // What a full recompute reads once instead of once per nation and leadership. Rows are the listed
    // leaderships; columns the pair sides (index and rebel flag) that one nation alone holds. The pairs'
    // distances and relations lie by row, then column: they are filled along each owner's rows, and the
    // nations, scored in column order, share the lines they read.
    struct PassRow
    {
        Nation* owner = nullptr; // null when the owner is gone: the row scores 0
        const Civilisation* civilisation = nullptr;
        float bonus = 0.0f;          // the leadership's score bonus
        bool active = false;         // a row that ended starts its records afresh
        bool pairRow = false;        // the owner's relations are in the pairs
        bool ownerLeadsBloc = false; // the owner's self-score has the same-bloc points
    };
    struct PassPair
    {
        float distance = 0.0f;
        float relation = 0.0f;
    };
    // A leadership's first record of the nation at one column; `next` chains the column's records.
    struct PassMember
    {
        BlocCandidate* record;
        uint32_t row;
        int32_t next;
    };
    // Kept by the scoring from one recompute to the next, so that a recompute allocates nothing (its
    // largest table is a quarter of a megabyte at 500 nations): on the collected heap, as it holds
    // managed references and the scoring runs no destructor.
    struct ScoringPass
    {
        float worldScale = 1.0f;
        const NationRelations* relations = nullptr;
        BlocScoreSettings settings;
        GameList<BlocLeadership*> rows;
        GameList<PassRow> rowFacts;
        GameList<int32_t> sideColumns;       // by pair side: its column, or -1
        GameList<const Nation*> sideNations; // the one nation at each side, else null
        GameList<float> sideBonuses;         // its relation bonus
        size_t columns = 0;
        GameList<PassPair> pairs; // row x column
        // What the pairs' distances were read from, kept while every owner's distances and the columns
        // are the same: each row's owner and the version of its distances, and the columns by side.
        GameList<const Nation*> distanceOwners;
        GameList<uint64_t> distanceVersions;
        GameList<int32_t> distanceColumns;
        GameList<int32_t> firstMember; // by column: into members, or -1
        GameList<PassMember> members;
        // By bloc: where its row flags start (the row's owner is one of its members).
        OrderedMap<const Bloc*, size_t> blocRows;
        GameList<uint8_t> blocRowFlags;
        // One nation's scoring: its records by row, and its attractions in scoring order.
        GameList<BlocCandidate*> rowCandidates;
        GameList<const BlocLeadership*> attractionLeaders;
        GameList<float> attractionValues;
    };
    // The relation records a pass reads, each for one row's owner and the nation at one side: found by a
    // walk of every pair, and kept for the next pass while the pairs, the rows' owners and the sides
    // that one nation holds are the same (the records' totals are read afresh every pass).
    struct RelationRead
    {
        const NationRelationsPair* record;
        uint32_t row;
        uint32_t nationSide;
    };
    struct RelationReads
    {
        const NationRelations* relations = nullptr;
        uint64_t pairsVersion = 0;
        std::vector<int64_t> ownerSides; // by row; -1 without a live owner within the columns
        std::vector<bool> claimedSides;  // the sides one nation holds
        // On the collected heap: the records are managed, and they are kept from one pass to the next.
        GameList<RelationRead> reads;
    };
    // What the score of one nation for one leadership reads of the two nations.
    struct PairFacts
    {
        float distance = 0.0f;
        float relation = 0.0f;
        float worldScale = 1.0f;
        const BlocCandidate* candidate = nullptr; // the leadership's record of the nation
        bool runsLeadership = false;              // the nation's own leadership is active
        bool sameCivilisation = false;            // both have one primary civilisation
        bool commonBloc = false;                  // the nation's bloc holds the owner (the owner: it leads its bloc)
    };

    void Recompute(bool payOut);
    BlocScoreSettings CurrentSettings() const;
    // The rows alone (a single nation's rescore reads every pair afresh); then, for a full recompute,
    // the columns with the pairs and members.
    void BeginRows(ScoringPass& pass) const;
    void BeginColumns(const GameList<Nation*>& nations, ScoringPass& pass) const;
    // The relations into the pairs; with zeroed false the pairs hold the relations of the last pass.
    void ReadPassRelations(ScoringPass& pass, bool zeroed) const;
    void RescoreNation(Nation* nation, ScoringPass& pass);
    // The bloc's row flags, found when the pass first meets the bloc.
    const uint8_t* PassBlocRows(ScoringPass& pass, const Bloc* bloc) const;
    // The score of one pair into its record; the record's accumulated total grows by the bonus.
    float ScoreInto(BlocScoreRecord& record, bool self, const PairFacts& facts, float bonus,
                    bool leadershipActive) const;

    GameList<BlocLeadership*> leaderships;
    ListenerSet<BlocScoringListener> listeners;
    mutable RelationReads m_RelationReads;
    ScoringPass m_Pass;
    // Distance, civilisation, relation, same bloc, self.
    float componentMaxima[kComponentCount] = {};
    float componentMaximaSum = 0.0f;
    float displayWeightSum = 0.0f;
    int32_t totalEconomy = 0;
    int32_t totalLeadershipScore = 0;
    GameClock* clock = nullptr;
    bool started = false;
    bool firstRecompute = true;
};
} // namespace Game
