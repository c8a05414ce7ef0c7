#pragma once

// A goal the scenario offers the player: tests on the values of the nation modules that decide when it
// is offered (start conditions) and when it is achieved (completion conditions), a target nation and
// province drawn for it, rewards, a follow-up event, and the text parameters that fill the placeholders of
// its title and description. Designer data copied by the objective managers, which fill the run-time
// part. Main thread only: the day update and the screens read and change it on the same thread.
// also called Objective, Mission

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class Nation;
class NationalProgram;
class ObjectiveEntry;
class ObjectiveLink;
class ObjectiveTextParameter;
class Province;
class TargetedModuleCondition;
class WorldIndex;
class WorldRegistry;

// What the load-time checks look names up in. A lookup left null finds nothing.
struct ObjectiveCheckContext
{
    const WorldRegistry* registry = nullptr;
    const WorldIndex* index = nullptr;
    bool (*itemExists)(const scriptrt::String* key) = nullptr;
    // The names of the ranking's named list and of the objectives list's entries.
    const GameList<scriptrt::String*>* rankingNames = nullptr;
    const GameList<scriptrt::String*>* listedNames = nullptr;
};

class ScenarioObjective : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ScenarioObjective)
public:
    static constexpr int32_t kTargetNone = 0;
    static constexpr int32_t kTargetRandomNation = 1;
    static constexpr int32_t kTargetLinkedNation = 2;
    static constexpr int32_t kTargetNamedNation = 3;
    static constexpr int32_t kProvinceNone = 0;
    static constexpr int32_t kProvinceOfTarget = 1;
    static constexpr int32_t kProvinceTowardTarget = 2;
    // PickRandomNation's bound on its draws.
    static constexpr int32_t kMaxNationDraws = 501;

    // Empty texts and lists, no target, not started, not completed.
    static ScenarioObjective* New();
    // The designer part (texts, flags, amounts, conditions copied one by one, entries copied) with fresh
    // run-time state.
    static ScenarioObjective* CopyDesign(const ScenarioObjective& from);

    // Designer data.
    scriptrt::String* hintKey = nullptr;
    bool flagA = false;
    bool openWindowOnStart = false;
    scriptrt::String* identifier = nullptr;
    scriptrt::String* title = nullptr;
    scriptrt::String* titleKey = nullptr;
    scriptrt::String* description = nullptr;
    scriptrt::String* descriptionKey = nullptr;
    bool nationRestricted = false;
    scriptrt::String* restrictingNation = nullptr;
    // The four rewards (added to the modules of Keys::kObjectiveRewardKinds), the price the objectives
    // list asks about, and a spare amount.
    int32_t rewardAmount1 = 0;
    int32_t rewardAmount2 = 0;
    int32_t rewardAmount3 = 0;
    int32_t rewardAmount4 = 0;
    int32_t price = 0;
    int32_t spareAmount = 0;
    scriptrt::String* followUpEventKey = nullptr;
    int32_t followUpDelay = 0;
    scriptrt::String* alsoCompletes = nullptr; // identifiers separated by ";"
    scriptrt::List<TargetedModuleCondition*>* startConditions = nullptr;
    scriptrt::List<TargetedModuleCondition*>* completionConditions = nullptr;
    scriptrt::List<ObjectiveEntry*>* entries = nullptr;
    int32_t targetMode = kTargetNone;
    scriptrt::String* targetNationName = nullptr;
    int32_t provinceMode = kProvinceNone;
    bool excludeCapital = false;
    // Read by the national programs.
    bool onceOnly = false;
    int32_t progressReward = 0;
    int32_t progressPenalty = 0;
    bool programFlag = false;
    // The links the objectives window shows with it (shared by copies: designer data).
    scriptrt::List<ObjectiveLink*>* links = nullptr;

    // Run-time state.
    int32_t targetNationIndex = -1;
    Nation* targetNation = nullptr;
    scriptrt::String* targetProvinceKey = nullptr;
    Province* targetProvince = nullptr;
    bool completed = false;
    Province* conditionProvince = nullptr;
    bool deadlineSet = false;
    int32_t deadlineDay = 0;
    int32_t earliestStartDay = 0;
    bool started = false;
    // The random texts the manager drew once for the screens' placeholders.
    GameList<scriptrt::String*> randomTexts;
    // Rebuilt by every EvaluateConditions: target nation, target province, then the conditions' values.
    GameList<ObjectiveTextParameter*> textParameters;

    // A started objective's hint key, when not empty, is asked of the session's tutorials (shown while
    // they are on and it is unseen).
    void CueHint() const;
    // Title and description from their keys (an empty key or text keeps the one held), each entry's
    // display text from its key. Run when the objectives are indexed and when missions are copied.
    void Localize();
    // The nation (and its index when not null), the province (and its key when not null).
    void SetTarget(Nation* nation, Province* province);
    // Draws the targets by the target mode; callers pass the objective's own target nation name.
    void ResolveTarget(Nation* evaluator, scriptrt::String* targetName);
    // The targets the modes require are there and the start conditions hold.
    bool CanStart(Nation* evaluator);
    // Once, before the first completion test: progress conditions take their reference, a province
    // condition its province.
    void PrepareCompletionConditions(Nation* evaluator);
    bool IsComplete(Nation* evaluator);
    // Every condition in order, joined by the connector of the condition before it (0 AND, 1 OR, any
    // other keeps the running result); a condition that throws is logged and counts as false. Empty: false.
    bool EvaluateConditions(Nation* evaluator, scriptrt::List<TargetedModuleCondition*>* conditions);
    // The first completion condition of the kind and member; null when none.
    TargetedModuleCondition* FindCompletionCondition(int32_t moduleKind, const char* memberName) const;

    // A nation other than `excluded` drawn from the list, at most kMaxNationDraws draws; null for fewer
    // than two nations or when every draw hit the excluded one.
    static Nation* PickRandomNation(const GameList<Nation*>& nations, const Nation* excluded);
    static GameList<Nation*>& GetLinkedNations(Nation* nation);
    // The key a target province is saved and found again by (WorldRegistry::FindProvince); empty for none.
    static scriptrt::String* ProvinceKeyOf(const Province* province);

    // Where a link moves the map camera: the drawn target province, else the province a condition tests.
    Province* GetTargetProvince() const { return targetProvince; }
    Province* GetTargetProvinceFallback() const { return conditionProvince; }
    void FillRandomTexts(const GameList<scriptrt::String*>& texts) { randomTexts = texts; }
    // The four rewards added to the nation's modules (Keys::kObjectiveRewardKinds), then the follow-up
    // event, when the event manager knows it, triggered for the nation max(delay, 0) + 1 days ahead.
    // Nothing for no nation.
    void GrantReward(Nation* nation) const;
    // A program's objective taken: the program moves by the progress reward, then the follow-up event, when
    // the event manager knows it, is triggered for the player max(delay, 0) + 1 days ahead.
    void ApplyProgramReward(NationalProgram* program) const;

    // Load-time checks: one warning per reference that names nothing (the completion list first). The
    // condition-kind check covers conditions with a fixed argument.
    void CheckConditionKinds(const ObjectiveCheckContext& context) const;
    void CheckKind13Reference(const ObjectiveCheckContext& context, const scriptrt::String* member,
                              scriptrt::String* argument) const;
    void CheckKind17Reference(const ObjectiveCheckContext& context, const scriptrt::String* member,
                              scriptrt::String* argument) const;
    void CheckKind19Reference(const ObjectiveCheckContext& context, const scriptrt::String* member,
                              scriptrt::String* argument) const;
    void CheckKind22Reference(const ObjectiveCheckContext& context, const scriptrt::String* member,
                              scriptrt::String* argument) const;
    // A pattern the arguments cannot fill (an item past them, a malformed item) is warned of once, naming
    // the objective's key and the pattern; nothing else happens.
    void CheckFormat(scriptrt::String* pattern, const GameList<scriptrt::String*>& arguments) const;
    // The description against the arguments, then the conditions' data checks.
    void Validate(const GameList<scriptrt::String*>& arguments, const ObjectiveCheckContext& context) const;
    // Asks the player nation's module members what their arguments refer to.
    void CheckConditionReferences(Nation* player) const;

    // Saved state (binary form): identifier, target index, province key, completed, earliest start day,
    // started, the text parameters, the start and completion conditions' progress values.
    void WriteState(BinaryWriter& writer);
    // A fresh objective holding what WriteState wrote (conditions: empty ones carrying the values).
    // Null when the bytes do not hold a whole state.
    static ScenarioObjective* ReadState(BinaryReader& reader, const WorldRegistry* registry);
    // The live objective takes over the saved part; the targets are found again by index and key.
    void ApplySavedState(const ScenarioObjective& loaded, const WorldRegistry* registry);
    static void CopyConditionProgress(scriptrt::List<TargetedModuleCondition*>* live,
                                      scriptrt::List<TargetedModuleCondition*>* loaded);

private:
    Province* PickTargetProvince(Nation* evaluator) const;
    void AddConditionParameters(const TargetedModuleCondition& condition, const WorldRegistry* registry);
    void AddValueParameter(const TargetedModuleCondition& condition, float value, const WorldRegistry* registry);
    void AddArgumentParameter(const TargetedModuleCondition& condition, const WorldRegistry* registry);
    void CheckNationName(const ObjectiveCheckContext& context, scriptrt::String* name) const;
    void CheckProvinceKey(const ObjectiveCheckContext& context, scriptrt::String* key) const;
    void Warn(const char* pattern, const scriptrt::String* argument) const;
};
} // namespace Game
