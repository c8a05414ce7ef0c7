#pragma once

// The world's cyclic value (a base plus a sum of sine waves of the elapsed game time), the nations
// ranked by economic size and re-sorted every ranking period, the ranking tiers, and the tuning values
// and response curves other rules read (also called TierSettings). Scenario data, checked when the
// session starts; ticks with the clock's time group 0.

#include <cstdint>
#include <string>
#include <vector>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/TimedObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Core/Object.h"

namespace VantoEngine
{
class AnimationCurve;
}

namespace Game
{
class Nation;
class NationActionDefinition;
class ScenarioEventDefinition;
class StateHash;

// An entry other rules find by key or id. The entries are the nation levels in level order: a state
// set's level is a position in the list, and the entry holds what that level gives and asks. It is
// also the nation's ranking record: the capability total it asks, the penalty of a nation short of
// it, and the figures the record's information panel shows.
class KeyedEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(KeyedEntry)
public:
    scriptrt::String* key = nullptr;
    int32_t id = 0;
    float incomeRate = 0.0f;       // the points income rate per province base amount
    float secondIncomeRate = 0.0f; // added while the level is not both afforded and met
    float growth = 0.0f;           // the economy's growth term
    float secondGrowth = 0.0f;     // added while the level is not both afforded and met
    int32_t requirement = 0;       // the capability total the level asks
    float cost = 0.0f;             // the free budget the level asks
    float penalty = 0.0f;          // a fraction, while the capability total is below the requirement
    // A nation's record value: (economyFactor x its economy module's value + economyModuleFactor x
    // its state set's economy module's value) x valueScale.
    float economyFactor = 1.0f;
    float economyModuleFactor = 0.0f;
    float valueScale = 1.0f;
    float shownFigure = 0.0f;     // shown as it is
    float firstPercentage = 0.0f; // fractions, shown as percents
    float secondPercentage = 0.0f;

    static KeyedEntry* New(const char* key, int32_t id);
    // The level's cost for a nation (every nation pays the same).
    float GetCost(const Nation* nation) const;
    // The penalty when the value is below the requirement, else 0.
    float GetPenalty(float value) const { return value < static_cast<float>(requirement) ? penalty : 0.0f; }
    // The record value of the nation (0 for none); a missing module's value counts 0.
    float GetRecordValue(Nation* nation) const;
};

// One economic tier: the output ratio from which it applies and what it gives.
class EconomicTierRecord : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EconomicTierRecord)
public:
    int32_t category = 0;
    float threshold = 0.0f; // tiers 1 and 2 apply from this output ratio up
    float growth = 0.0f;    // the economy's growth term
    float secondValue = 0.0f;
    int32_t capabilityBase = 0;
    scriptrt::String* name = nullptr; // what conditions compare and the tier label shows

    static EconomicTierRecord* New(float threshold, float growth, int32_t capabilityBase);
};

// What the ranking reads of the nations, wired by the world registry: the registry's nations in its
// order, a nation's economic value and its index.
struct NationRankingInputs
{
    const GameList<Nation*>* (*nations)() = nullptr;
    float (*economicValue)(Nation* nation) = nullptr;
    int32_t (*nationIndex)(Nation* nation) = nullptr;
};

// The designer's template of the per-nation (ratio) event: its texts, two references, the texts and
// value of its one stage and the stage's actions (shared by every event built from it).
class NationEventTemplate : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NationEventTemplate)
public:
    scriptrt::String* title = nullptr;
    scriptrt::String* titleKey = nullptr;
    scriptrt::String* body = nullptr;
    scriptrt::String* bodyKey = nullptr;
    scriptrt::ManagedObject* firstReference = nullptr;
    scriptrt::ManagedObject* secondReference = nullptr;
    scriptrt::String* stageTitle = nullptr;
    scriptrt::String* stageTitleKey = nullptr;
    int32_t stageValue = 0;
    scriptrt::List<NationActionDefinition*>* actions = nullptr;
};

class WorldCycleManager : public VantoEngine::NovaBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(WorldCycleManager)
public:
    static constexpr int32_t kTimeGroup = 0;

    // Scene data (the defaults are a new component's).
    int32_t tuningInt1 = 7;
    int32_t tuningInt2 = 30;
    float tuningFloat1 = 0.75f;
    float tuningFloat2 = 0.05f;
    float tuningFloat3 = 0.05f;
    float tuningFloat4 = 0.05f;
    float tuningFloat5 = 0.05f;
    float tuningFloat6 = 0.01f;
    float cycleBase = 0.0f;
    scriptrt::List<float>* cycleFrequencies = nullptr;
    scriptrt::List<float>* cycleAmplitudes = nullptr; // at least as many as frequencies
    float cycleScale = 1.0f;
    float cycleNormal = 1.0f;
    int32_t tuningInt3 = 5;
    int32_t tuningInt4 = 1;
    int32_t tuningInt5 = 10;
    float economicValueFactor = 0.1f;
    float tuningFloat7 = 0.05f;
    float tuningFloat8 = 0.5f;
    VantoEngine::AnimationCurve* curve1 = nullptr;
    float curve1Scale = 1.0f;
    VantoEngine::AnimationCurve* curve2 = nullptr;
    float curve2Scale = 1.0f;
    VantoEngine::AnimationCurve* curve3 = nullptr;
    float curve3Scale = 1.0f;
    VantoEngine::AnimationCurve* curve4 = nullptr;
    float curve4Scale = 1.0f;
    float tuningFloat9 = 0.05f;
    float tuningFloat10 = 0.15f;
    VantoEngine::AnimationCurve* curve5 = nullptr;
    float tuningFloat11 = 10.0f;
    float tuningFloat12 = 100.0f;
    int32_t tuningInt6 = 2;
    scriptrt::List<NationActionDefinition*>* actionDefinitions = nullptr;
    scriptrt::List<KeyedEntry*>* entries = nullptr;
    int32_t rankingPeriodDays = 30;
    scriptrt::List<float>* rankThresholds = nullptr;            // ascending ranking fractions
    float chargeFactor = 1.0f;                                  // scales every nation's monthly debt charge
    scriptrt::List<EconomicTierRecord*>* tierRecords = nullptr; // the economic tiers 0, 1, 2
    float baseGrowth = 0.0f;                                    // every economy's monthly growth term
    float globalGrowth = 0.0f;                                  // the world's development term of that growth
    float standardFundsFactor = 0.1f;                           // funds added in units of this share of the economy
    // A nation's monthly points income: incomeScale x (province amounts + level share + curve share) +
    // fixedIncome; the curve is read at incomeCurveFactor x the nation's growth value (none: no share).
    float incomeScale = 1.0f;
    int32_t fixedIncome = 0;
    float incomeCurveFactor = 1.0f;
    VantoEngine::AnimationCurve* incomeCurve = nullptr;
    float rateLimit = 1.0f; // the largest size of the first growth part of a nation's rate module (curve5)
    NationEventTemplate* eventTemplate = nullptr; // the ratio event; none: no ratio event
    // A nation's debt / economy ratio above this (times its stage's ratio factor) starts the ratio event;
    // a computer nation's event is announced with the text of the notice key after its name.
    float ratioThreshold = 1.0f;
    scriptrt::String* ratioNoticeKey = nullptr;
    // What provinces read: the lowest economic and second values, the factor of a province's level,
    // and the stability term of the owner's policy level (curve x scale) with the bonus a nation
    // above its economic tier's threshold adds.
    int32_t economicMinimum = 0;
    int32_t secondMinimum = 0;
    float levelFactor = 1.0f;
    VantoEngine::AnimationCurve* stabilityCurve = nullptr;
    float stabilityCurveScale = 1.0f;
    float stabilityBonus = 0.0f;

    // Engine messages: Awake fills the lists the scene left empty; Start joins time group 0, computes
    // the cycle value and checks the texts of its action definitions (each naming nothing is logged);
    // OnDestroy leaves the group.
    void Awake();
    void Start();
    void OnDestroy();
    // Out of the clock's groups at once, as OnDestroy leaves them: a manager the session replaces goes
    // on being ticked until its object is destroyed at the end of the frame.
    void LeaveClock();

    // A new event for the nation from the template (one stage with the template's actions), or null
    // without a template.
    ScenarioEventDefinition* CreateNationEvent(Nation* nation) const;

    // The problems of the scene data, each naming the manager and the field (empty when sound).
    void CheckSceneData(std::vector<std::string>& problems) const;

    // The time-group tick: the cycle value, then the ranking on the ranking period's days.
    void Tick() override;

    // cycleBase + (sum of sin(frequency[k] x) x amplitude[k]) x cycleScale x cycleNormal; fewer
    // amplitudes than frequencies is the runtime's index error (refused by the scene-data check).
    float CycleValueAt(float x) const;
    // The cycle value at the clock's normal-speed seconds.
    void UpdateCycleValue();
    float GetCycleValue() const { return m_CycleValue; }
    // The cycle value of a game day (the clock's normal-speed seconds of that day), and a value divided by
    // cycleScale (undivided when it is 0): the day's place on the wave, whatever its amplitude.
    float EvaluateCycle(int32_t day) const;
    float GetDayValue(int32_t day) const { return Unscaled(EvaluateCycle(day)); }
    float GetCurrentDayValue() const { return Unscaled(m_CycleValue); }
    float Unscaled(float value) const { return cycleScale != 0.0f ? value / cycleScale : value; }
    // cycleValue / cycleNormal, or cycleValue when cycleNormal is 0.
    float GetCycleRatio() const;

    // Refills the ranking from the registry's nations when forced or when their count changed, then
    // sorts it: larger economies first, dead nations last, the nation index last (a stable order).
    void RebuildRanking(bool force);
    const GameList<Nation*>& GetRankedNations() const { return m_RankedNations; }
    void SetRankedNations(const GameList<Nation*>& nations) { m_RankedNations = nations; }
    // The ranking tier: with the fraction f of the nation's position (an absent nation at 0), the
    // number of thresholds minus the first index whose threshold exceeds f; 1 when none does.
    int32_t GetRankTier(Nation* nation) const;
    int32_t GetTierCount() const;
    // Negative when a ranks before b.
    static int32_t CompareByEconomicValue(Nation* a, Nation* b);
    // The economic value times economicValueFactor, rounded up (saturated).
    int32_t GetScaledEconomicValue(Nation* nation) const;

    float EvaluateCurve1(float x) const;
    float EvaluateCurve2(float x) const;
    float EvaluateCurve3(float x) const;
    float EvaluateCurve4(float x) const;
    float EvaluateCurve5(float x) const;
    // The stability curve at the policy level, times its scale; 0 without a curve.
    float EvaluateStabilityCurve(float level) const;

    KeyedEntry* FindEntryByKey(scriptrt::String* key) const;
    // Also the ranking record with the id.
    KeyedEntry* FindEntryById(int32_t id) const;
    // The nation's ranking record: its state set's level entry; null without a set or outside the list.
    KeyedEntry* GetRecordOf(const Nation* nation) const;
    // The entry after `index`, or before it when `backwards`; null outside the list.
    KeyedEntry* GetNeighbourEntry(int32_t index, bool backwards) const;

    // The tier record at the index; null outside the list. Both inline: the nations' days read them
    // over a million times in ten game years.
    EconomicTierRecord* GetTierRecord(int32_t index) const
    {
        return tierRecords != nullptr && index >= 0 && index < tierRecords->Count() ? (*tierRecords)[index] : nullptr;
    }
    // The level entry at the index; null outside the list.
    KeyedEntry* GetLevelEntry(int32_t index) const
    {
        return entries != nullptr && index >= 0 && index < entries->Count() ? (*entries)[index] : nullptr;
    }
    // The funds unit of the nation: standardFundsFactor x its economy value, rounded up.
    int32_t GetStandardFunds(Nation* nation) const;

    // The cycle value and the ranking (nation indices, -1 for a dead nation).
    void AddToStateHash(StateHash& hash) const;

    // The running session's manager; without a session, the last one awoken that still lives (a
    // manager made on its own, as tools and tests do). Null when there is none. Inline: the nations'
    // tier and level reads ask for it over a million times in ten game years.
    static WorldCycleManager* GetCurrent()
    {
        if (GameSession* session = GameSession::GetCurrent())
        {
            WorldCycleManager* own = session->GetWorldCycle();
            return VantoEngine::IsAlive(own) ? own : nullptr;
        }
        return VantoEngine::IsAlive(s_LastAwoken) ? s_LastAwoken : nullptr;
    }

    static void SetRankingInputs(const NationRankingInputs& inputs);
    static const NationRankingInputs& GetRankingInputs();

private:
    // Static storage, so the collector sees it.
    static inline WorldCycleManager* s_LastAwoken = nullptr;

    GameList<Nation*> m_RankedNations;
    float m_CycleValue = 0.0f;
    bool m_Joined = false;
};
} // namespace Game
