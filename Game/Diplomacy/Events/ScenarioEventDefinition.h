#pragma once

// One scripted event of a scenario: its key and texts, the conditions under which it may start, its
// targets (the selector base), its timing values and its ordered stages. Each stage holds nation action
// definitions; running a stage carries them out for the acting nation and, when asked, records one
// ActionState per carried-out action so that ending the stage takes out exactly what it applied.
// A registered definition is a template: a started event works on its own Clone. Main thread only.
// also called ScenarioEventOption (EventStage)

#include <cstdint>

#include "Game/Diplomacy/Events/EventTargetSelector.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class EventHook;
class Nation;
class NationActionDefinition;
class ScenarioEventSubject;
class WorldRegistry;

// One carried-out action of a running stage: its own copy of the action (which holds the records it
// filed), the acting nation and the other nation it was run against.
class ActionState : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ActionState)
public:
    static ActionState* New(NationActionDefinition* action, Nation* nation, Nation* other);

    NationActionDefinition* action = nullptr;
    Nation* nation = nullptr;
    Nation* other = nullptr;

    NationActionDefinition* GetAction() const { return action; }
    Nation* GetNation() const { return nation; }
    // -1 without a live other nation.
    int32_t GetOtherNationIndex() const;
    // The value the action stands for (its record's value).
    float GetValue() const;
    void SetValue(float value);
};

// A stage of kind 1 is a hook stage: when its effect runs (once, for the event's nation) it also makes
// each of its hooks' calls, in order; a stage of kind 0 carries out its actions only.
class EventStage : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EventStage)
public:
    static constexpr int32_t kActionStage = 0;
    static constexpr int32_t kHookStage = 1;
    static constexpr int32_t kMaxHooks = 64;

    using NationCallback = void (*)(EventStage* stage, Nation* nation);
    using DoneCallback = bool (*)(EventStage* stage);

    // Both lists empty, the texts empty.
    static EventStage* New();

    scriptrt::String* stageTitle = nullptr;
    scriptrt::String* stageTitleKey = nullptr;
    int32_t stageValue1 = 0; // days from the choice to the effect (at least 1 is used)
    int32_t stageValue2 = 0; // days from the effect to the end (at least 1 is used); the actions' duration
    bool twoSided = false;   // runs `actions` on the first side and `secondActions` on the second
    scriptrt::List<NationActionDefinition*>* actions = nullptr;
    scriptrt::List<NationActionDefinition*>* secondActions = nullptr;
    Nation* firstNation = nullptr;
    Nation* secondNation = nullptr;
    bool stageFlag1 = false;
    bool stageFlag2 = false;
    NationCallback onNation = nullptr;                // after the stage ran
    scriptrt::ManagedObject* handlerTarget = nullptr; // what onNation acts for (copied with it)
    int32_t stageValue3 = 0;
    DoneCallback onDone = nullptr; // last; its answer is the run's answer
    int32_t stageKind = kActionStage;
    scriptrt::List<EventHook*>* hooks = nullptr;

    int32_t GetDelayDays() const { return stageValue1; }
    int32_t GetDurationDays() const { return stageValue2; }
    bool IsHookStage() const { return stageKind == kHookStage; }
    int32_t GetHookCount() const { return hooks != nullptr ? hooks->Count() : 0; }
    void AddHook(EventHook* hook);
    // A hook stage's hooks, in order.
    void RunHooks() const;

    // Sorts the actions by their order and looks the title up.
    void PrepareTexts();
    // Scalars, nations and callbacks copied; every action cloned.
    EventStage* Clone() const;
    // The same into this stage, appending to its lists.
    void CopyFrom(const EventStage& other);
    // Shares both action lists; copies the two values and the two texts.
    EventStage* ShallowClone() const;

    // The side nations by index (-1 for none), the values, texts and flags, both action lists, the kind and
    // the hooks.
    void WriteTo(BinaryWriter& writer) const;
    // Nations by index (null when the index names none); at most `kMaxActions` per list and `kMaxHooks`.
    static EventStage* ReadFrom(BinaryReader& reader, const WorldRegistry* registry);
    static constexpr int32_t kMaxActions = 4096;
};

class ScenarioEventDefinition : public EventTargetSelector
{
    SCRIPTRT_MANAGED_CLASS(ScenarioEventDefinition)
public:
    using ConditionOverride = bool (*)(ScenarioEventDefinition* definition, Nation* nation);
    using TargetOverride = void (*)(ScenarioEventDefinition* definition, Nation* nation);

    // Target modes: who the event is for when it starts by itself.
    static constexpr int32_t kTargetPlayer = 0;
    static constexpr int32_t kTargetComputer = 1;
    static constexpr int32_t kTargetAny = 2;

    // Empty conditions and stages, the default key.
    static ScenarioEventDefinition* New();
    static ScenarioEventDefinition* New(ConditionOverride override);
    static scriptrt::String* GetDefaultKey();

    // Designer data, in record order (the record's generic names in brackets).
    int32_t id = 0; // (value1) given by the manager at registration
    scriptrt::String* eventKey = nullptr;
    scriptrt::String* title = nullptr;
    scriptrt::String* titleKey = nullptr;
    scriptrt::String* body = nullptr;
    scriptrt::String* bodyKey = nullptr;
    bool autoStart = false;             // (flag1) starts when a new game begins
    bool poolBMember = false;           // (flag2)
    bool poolCMember = false;           // (flag3)
    bool resolveWithoutPopup = false;   // (flag4) stage 0 at once, for every nation
    bool resolveForComputer = false;    // (flag5) stage 0 at once for a computer nation
    bool oneShot = false;               // (flag6) leaves its random pool once started
    bool repeats = false;               // (flag7) cleared on per-nation events
    bool used = false;                  // (flag8) shown at least once
    int32_t targetMode = kTargetPlayer; // (value2)
    int32_t intervalDays = 0;           // the cooldown ScheduleNext adds to the countdown
    Nation* nation = nullptr;           // the nation the event is for (its target nation)
    scriptrt::ManagedObject* image = nullptr;
    scriptrt::ManagedObject* context = nullptr;
    scriptrt::ManagedObject* extra = nullptr;
    int32_t repeatInterval = 0;           // (value3) countdown set by every random attempt
    bool excludedFromRandomPools = false; // (flag9)
    bool flag10 = false;
    scriptrt::List<EventStage*>* stages = nullptr;
    int32_t nextDay = 0; // the countdown: the random pools try the definition only at 0 or below
    bool flag11 = false;
    ConditionOverride conditionOverride = nullptr; // replaces the conditions when set
    TargetOverride targetOverride = nullptr;       // replaces the target selection when set
    int32_t chainStartDelay = 0;                   // (value4) days a chain start (or a new game's auto start) waits
    scriptrt::ManagedObject* owner = nullptr;      // not copied
    int32_t serial = 0;
    scriptrt::String* chainKey = nullptr;
    // What the window shows above the options: the nations or records the event is about, the player's
    // three levels, and per subject its relation to the event's nation or its record's effects.
    scriptrt::List<ScenarioEventSubject*>* subjects = nullptr;
    bool showLevels = false;
    bool showSubjectDetails = false;
    bool hideSubjects = false;

    EventStage* GetStage(int32_t index) const;
    int32_t GetStageCount() const { return stages != nullptr ? stages->Count() : 0; }
    // Shown for the nation, the event takes its first stage at once instead of opening its popup.
    bool ResolvesWithoutPopup(const Nation* nation) const;
    int32_t GetSubjectCount() const { return subjects != nullptr ? subjects->Count() : 0; }
    ScenarioEventSubject* GetSubject(int32_t index) const;
    void AddSubject(ScenarioEventSubject* subject);
    // The window lists record subjects (with their effects) instead of nations (with their relations):
    // the event is about records, its first subject being one.
    bool UsesRecordLayout() const;
    void AddStage(EventStage* stage);
    // Title and body from their keys, then each stage's texts. (also called LoadTexts)
    void PrepareTexts();
    void LoadTexts() { PrepareTexts(); }
    ScenarioEventDefinition* Clone() const;
    void CopyTo(ScenarioEventDefinition& other) const;
    void CopyFrom(ScenarioEventDefinition& other);

    // The override's answer, or the conditions joined in list order (every one tested); true for none.
    bool CheckConditions(Nation* forNation);
    // Each condition captures its reference on the nation. (also called PrepareConditions)
    void ApplyConditions(Nation* forNation);
    // nextDay := max(nextDay, 0) + intervalDays. (also called AddCooldown, CountOccurrence)
    void ScheduleNext();
    void AddCooldown() { ScheduleNext(); }
    // The targets for the nation (the override's, else the selector's evaluation).
    void FindTargets(Nation* forNation);
    bool HasTargets() const { return targets != nullptr && targets->Count() > 0; }
    // Targets required and none found.
    bool LacksTargets() const { return requiresTargets && !HasTargets(); }

    // Carries the stage out for the nation. With `preview` nothing changes and `previewLabels`
    // (when given) receives one label per action counted.
    void RunStage(int32_t stageIndex, Nation* actor, scriptrt::ManagedObject* extraTargets, bool filter, int32_t value,
                  bool preview, scriptrt::List<scriptrt::String*>* previewLabels = nullptr);
    // Carries the stage out and records one state per carried-out action into `states` (when given).
    // With `restore` the actions file their records again without writing their amounts (a loaded
    // game's values are already in the modules).
    void ApplyOption(int32_t stageIndex, Nation* actor, scriptrt::List<ActionState*>* states, bool restore,
                     int32_t endDay, bool lastMode);
    // Ends every recorded action: exactly what the stage applied comes out.
    static void EndOption(scriptrt::List<ActionState*>* states);
    // The continuous actions among the states (the refreshed kind) apply their value once more.
    static void ApplyDailyActions(scriptrt::List<ActionState*>* states);
    // Executes without preparation: per live, not removed target for a targeted action.
    void ExecuteStage(int32_t stageIndex, Nation* actor);
    void ExecuteStageSides(int32_t stageIndex, Nation* actor, Nation* first, Nation* second);
    // Only the timed actions run (their records filed again).
    void ExecuteStageRewards(int32_t stageIndex, Nation* actor);

protected:
    void InitialiseDefinition();

private:
    // The shared walk of RunStage and ApplyOption.
    void CarryOut(int32_t stageIndex, Nation* actor, bool filter, int32_t value, bool preview,
                  scriptrt::List<scriptrt::String*>* previewLabels, scriptrt::List<ActionState*>* states, bool restore,
                  int32_t endDay);
    void CarryOutAction(NationActionDefinition* action, Nation* actor, Nation* target, scriptrt::String* targetName,
                        const EventStage& stage, int32_t value, bool restore, int32_t endDay,
                        scriptrt::List<ActionState*>* states);
};
} // namespace Game
