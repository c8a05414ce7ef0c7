#pragma once

// The computer rule of kind 3: on a randomised schedule a computer-led nation that leads its side scores
// the nations it could attack (claims, culture, relation, strength, warmonger points and the situation
// of both), rolls the best score against a chance and declares the war through the war manager, picks a
// war plan for it from the stage's chance table and opens the front. The chosen plan stays until the war
// conduct rule lets it go. Main thread only; every draw comes from the engine generator.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Rules/Computer/NationRule.h"

namespace VantoEngine
{
class AnimationCurve;
}

namespace Game
{
class Civilisation;
class NamedDefinition;
class Nation;
class War;
class WarManager;

// One war plan of a table: the war item (peace term type) it aims at and its cumulative chance.
class WarPlanEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WarPlanEntry)
public:
    static WarPlanEntry* New(int32_t warItemId, float chance);

    int32_t GetWarItemId() const { return warItemId; }
    void SetWarItemId(int32_t value) { warItemId = value; }
    float GetChance() const { return chance; }
    void SetChance(float value) { chance = value; }

    int32_t warItemId = 0;
    float chance = 0.0f; // compared with a draw in [0, 1]; a table's entries ascend
};

// The war plans of one stage category.
class WarPlanTable : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WarPlanTable)
public:
    // An empty entry list.
    static WarPlanTable* New(int32_t category);

    int32_t GetCategory() const { return category; }
    void SetCategory(int32_t value) { category = value; }
    scriptrt::List<WarPlanEntry*>* GetEntries() const { return entries; }
    void SetEntries(scriptrt::List<WarPlanEntry*>* value) { entries = value; }

    int32_t category = 0;
    scriptrt::List<WarPlanEntry*>* entries = nullptr;
};

// A scored target.
struct WarCandidate
{
    Nation* nation = nullptr;
    float score = 0.0f;
};

// also called WarPlanBehaviour
class WarDeclarationPlanner : public NationRule
{
    SCRIPTRT_MANAGED_CLASS(WarDeclarationPlanner)
public:
    static constexpr int32_t kKind = 3;
    // The most draws a plan table gets.
    static constexpr int32_t kPlanDraws = 10;

    WarDeclarationPlanner();

    // The owner and the session's war manager (kept unless a test bound another); the last-check day
    // starts at minus a draw below the initial spread.
    void Init(NationController* owner) override;
    void SetOwner(NationController* owner);
    void Execute() override { OnDay(); }
    // A copy with every designer setting (the plan tables shared), made ready for the owner.
    WarDeclarationPlanner* CreateFor(NationController* owner) const override;
    // Four numbers: the last-check day, the next interval, whether a plan is chosen and its item id.
    void SaveState(NationRuleState& state) const override;
    void RestoreState(const NationRuleState& state) override;

    void OnDay();
    bool IsCheckDue();
    // The decision step for the stage category.
    void Decide(int32_t category);
    // No nation of the owner's side group holds units of a type that is not special.
    bool HasNoForces() const;
    void RollNextInterval();
    int32_t RollSpread() const;

    // ---- Steps of the decision ----
    GameList<Nation*>& BuildCandidates(int32_t category);
    bool ScoreCandidates(int32_t category, const GameList<Nation*>& list, WarCandidate& best);
    void AddWarmongerTargets(GameList<Nation*>& list) const;
    bool ScorePunitive(const GameList<Nation*>& list, WarCandidate& best);
    // Either missing: the other; the higher score; equal scores: either with equal chance. False when
    // both are missing.
    static bool PickBetter(const WarCandidate* a, const WarCandidate* b, WarCandidate& choice);
    void PickPlan();
    float GetCategoryBonus() const;
    float ScoreSituation(Nation* target, bool withTargetWarmonger, int32_t own);
    float ScoreCulture(Nation* candidate, const Civilisation* civilisation, const NamedDefinition* culture,
                       int32_t category);
    // No unit type marked special with at least one unit assigned among the owner's stock.
    bool LacksMarkedForces() const;
    bool IsInContact(const Nation* other) const;
    bool MatchesStage(const WarPlanTable* table) const;

    bool GetPlanChosen() const { return planChosen; }
    void SetPlanChosen(bool value) { planChosen = value; }
    int32_t GetPlannedItemId() const { return plannedItemId; }
    void SetPlannedItemId(int32_t value) { plannedItemId = value; }
    int32_t GetNextInterval() const { return nextInterval; }
    void SetNextInterval(int32_t value) { nextInterval = value; }
    int32_t GetLastCheckDay() const { return lastCheckDay; }
    void SetLastCheckDay(int32_t value) { lastCheckDay = value; }
    WarManager* GetWarManager() const { return wars; }
    void SetWarManager(WarManager* value) { wars = value; }
    const GameList<scriptrt::String*>& GetDebugLines() const { return debugLines; }
    scriptrt::String* GetDebugText() const { return debugText; }

    // Designer data.
    bool enabled = true;
    bool suspended = false;
    int32_t intervalBase = 7;
    int32_t intervalSpread = 30;
    int32_t initialSpread = 30;
    VantoEngine::AnimationCurve* ownWarmongerCurve = nullptr;
    VantoEngine::AnimationCurve* targetWarmongerCurve = nullptr;
    float civilisationBonus = 2.0f;
    float cultureBonus = 2.0f;
    float claimBonus = 2.0f;
    float truceAdjustment = 0.0f;
    float pactAdjustment = 0.0f;
    int32_t warmongerTargetThreshold = 1000;
    VantoEngine::AnimationCurve* relationCurve = nullptr;
    float notNeighbourAdjustment = 2.0f;
    float targetAtWarAdjustment = 2.0f;
    VantoEngine::AnimationCurve* strengthRatioCurve = nullptr;
    float ownWarAdjustment = -5.0f;
    float punitiveMinimumWarmonger = 0.0f;
    VantoEngine::AnimationCurve* punitiveCurve = nullptr;
    float chanceFactor = 1.0f;
    float randomSpread = 0.0f;
    VantoEngine::AnimationCurve* distanceCurve = nullptr;
    VantoEngine::AnimationCurve* warOptionCurve = nullptr;
    float categoryBonus0 = 0.0f;
    float categoryBonus1 = 0.0f;
    float categoryBonus2 = 0.0f;
    VantoEngine::AnimationCurve* provinceMaximumCurve = nullptr;
    VantoEngine::AnimationCurve* rankPlaceCurve = nullptr;
    scriptrt::List<WarPlanTable*>* planTables = nullptr;
    bool debugEnabled = false;

private:
    int32_t Today() const;
    static int32_t WarmongerOf(const Nation* nation);
    // The candidate's warnings are logged once per nation of this planner, not on every check.
    bool WarnOnce(Nation* candidate, const char* what);

    GameList<Nation*> candidates;
    GameList<Nation*> claimHolders;
    GameList<Nation*> warned;
    scriptrt::String* debugText = nullptr;
    GameList<scriptrt::String*> debugLines;
    int32_t lastCheckDay = 0;
    bool planChosen = false;
    int32_t plannedItemId = 0;
    int32_t nextInterval = 0;
    WarManager* wars = nullptr;
};
} // namespace Game
