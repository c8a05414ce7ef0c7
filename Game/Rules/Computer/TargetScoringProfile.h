#pragma once

// The settings a computer-led nation's rule reads to pick the target of an item order: the item, the
// filters a candidate must pass, the score over the pair (response curves over their distance,
// relation and values plus fixed bonuses) and the cool-down between two orders.

#include <cstdint>
#include <string>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class AnimationCurve;
}

namespace Game
{
class Nation;

// A fixed addition for a target at one stage level.
class LevelBonus : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(LevelBonus)
public:
    static LevelBonus* New(int32_t level, float bonus);

    int32_t level = 0;
    float bonus = 0.0f;
};

class TargetScoringProfile : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TargetScoringProfile)
public:
    // With empty curves and an empty bonus list.
    static TargetScoringProfile* New();

    // The sum of the level bonus, the distance, target value, target state, relation and actor state
    // curves, the war bonus and the player bonus; 0 without both nations.
    float Score(const Nation* actor, const Nation* target) const;
    void SetNextDay(int32_t day) { nextDay = interval + day; }
    // One line per part of the score, the player bonus only for the player's nation.
    std::string Describe(const Nation* actor, const Nation* target) const;

    int32_t GetGroup() const { return group; }
    void SetGroup(int32_t value) { group = value; }
    int32_t GetItem() const { return item; }
    void SetItem(int32_t value) { item = value; }
    bool GetNeedLink() const { return needLink; }
    void SetNeedLink(bool value) { needLink = value; }
    bool GetNeedActiveBlocLeadership() const { return needActiveBlocLeadership; }
    void SetNeedActiveBlocLeadership(bool value) { needActiveBlocLeadership = value; }
    bool GetNeedArmy() const { return needArmy; }
    void SetNeedArmy(bool value) { needArmy = value; }
    bool GetNeedBloc() const { return needBloc; }
    void SetNeedBloc(bool value) { needBloc = value; }
    scriptrt::List<LevelBonus*>* GetLevelBonuses() const { return levelBonuses; }
    void SetLevelBonuses(scriptrt::List<LevelBonus*>* value) { levelBonuses = value; }
    VantoEngine::AnimationCurve* GetRelationCurve() const { return relationCurve; }
    void SetRelationCurve(VantoEngine::AnimationCurve* value) { relationCurve = value; }
    VantoEngine::AnimationCurve* GetDistanceCurve() const { return distanceCurve; }
    void SetDistanceCurve(VantoEngine::AnimationCurve* value) { distanceCurve = value; }
    VantoEngine::AnimationCurve* GetTargetValueCurve() const { return targetValueCurve; }
    void SetTargetValueCurve(VantoEngine::AnimationCurve* value) { targetValueCurve = value; }
    VantoEngine::AnimationCurve* GetTargetStateCurve() const { return targetStateCurve; }
    void SetTargetStateCurve(VantoEngine::AnimationCurve* value) { targetStateCurve = value; }
    VantoEngine::AnimationCurve* GetActorStateCurve() const { return actorStateCurve; }
    void SetActorStateCurve(VantoEngine::AnimationCurve* value) { actorStateCurve = value; }
    int32_t GetInterval() const { return interval; }
    void SetInterval(int32_t value) { interval = value; }
    float GetWeight() const { return weight; }
    void SetWeight(float value) { weight = value; }
    int32_t GetNextDay() const { return nextDay; }
    float GetWarBonus() const { return warBonus; }
    void SetWarBonus(float value) { warBonus = value; }
    float GetRandomSpread() const { return randomSpread; }
    void SetRandomSpread(float value) { randomSpread = value; }
    float GetPlayerBonus() const { return playerBonus; }
    void SetPlayerBonus(float value) { playerBonus = value; }

    // Designer data, in the scene's order.
    int32_t group = 0;
    int32_t item = 0; // item 15 also asks that the target lead its bloc or belong to none
    bool needLink = false;
    bool needActiveBlocLeadership = false;
    bool needArmy = false;
    bool needBloc = false;
    scriptrt::List<LevelBonus*>* levelBonuses = nullptr;
    VantoEngine::AnimationCurve* relationCurve = nullptr;
    VantoEngine::AnimationCurve* distanceCurve = nullptr;
    VantoEngine::AnimationCurve* targetValueCurve = nullptr;
    VantoEngine::AnimationCurve* targetStateCurve = nullptr;
    VantoEngine::AnimationCurve* actorStateCurve = nullptr;
    int32_t interval = 0;
    float weight = 1.0f;
    int32_t nextDay = 0;
    float warBonus = 0.0f;
    float randomSpread = 0.0f;
    float playerBonus = 0.0f;

private:
    struct Parts
    {
        float level = 0.0f;
        float distance = 0.0f;
        float targetValue = 0.0f;
        float targetState = 0.0f;
        float relation = 0.0f;
        float actorState = 0.0f;
        float war = 0.0f;
        float player = 0.0f;
    };
    Parts PartsOf(const Nation& actor, const Nation& target) const;
};
} // namespace Game
