#pragma once

// A long-running undertaking of the player's nation: progress from 0 to 100 kept in its own kind-28
// module, a state (not started, running, ended), actions whose strength follows the progress through a
// designer curve, event stages registered when it starts, and objectives offered from time to time that
// move the progress. Every change of progress of a running program ends and re-applies all its actions,
// so what they wrote always equals base x curve(progress). Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class AnimationCurve;
class Component;
class Sprite;
} // namespace VantoEngine

namespace Game
{
class ContentEvent;
class EventStage;
class NationActionDefinition;
class ProgramStateModule;
class ScenarioEventDefinition;
class ScenarioObjective;

// One stage of a program's objectives.
class ProgramObjectiveStage : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProgramObjectiveStage)
public:
    static ProgramObjectiveStage* New();
    scriptrt::List<ScenarioObjective*>* objectives = nullptr;
};

// One stage of a program's events: three lists, the first joining the event manager's direct chain, the
// other two its random chain.
class ProgramEventStage : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProgramEventStage)
public:
    static ProgramEventStage* New();
    scriptrt::List<ScenarioEventDefinition*>* first = nullptr;
    scriptrt::List<ScenarioEventDefinition*>* second = nullptr;
    scriptrt::List<ScenarioEventDefinition*>* third = nullptr;
};

class NationalProgram : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NationalProgram)
public:
    // Empty lists, the default keys, start day -1, a state module of its own.
    static NationalProgram* New();
    // Texts, keys and the designer list, with new lists holding the same actions and stages; the rest
    // starts fresh.
    static NationalProgram* Copy(const NationalProgram& from);

    scriptrt::String* name = nullptr;
    scriptrt::String* title = nullptr;
    scriptrt::String* key = nullptr;
    scriptrt::String* description = nullptr;
    scriptrt::String* descriptionKey = nullptr;
    int32_t cooldownDays = 0;
    int32_t intervalAfterFailure = 0;
    int32_t intervalAfterSuccess = 0;
    int32_t firstObjectiveDelay = 0;
    scriptrt::List<scriptrt::ManagedObject*>* designerList = nullptr;
    scriptrt::List<ProgramObjectiveStage*>* objectiveStages = nullptr;
    scriptrt::List<NationActionDefinition*>* actions = nullptr;
    scriptrt::List<ProgramEventStage*>* eventStages = nullptr;
    // A content pack's program: its scenario event, and whether the event joins the manager's random
    // content list (else the direct one).
    ContentEvent* contentEvent = nullptr;
    bool eventInRandomList = false;
    // What reactivating a stopped program costs the player (primary-module points), and its icon.
    int32_t reactivationCost = 0;
    VantoEngine::Sprite* icon = nullptr;

    float GetProgress() const;
    float GetProgressFraction() const { return GetProgress() / 100.0f; }
    int32_t GetState() const;
    // The state without making the state module: a program never touched has not started.
    int32_t PeekState() const;
    // Made on first use: a program copied from scenario data has none yet.
    ProgramStateModule* GetStateModule() const;
    // Outside the running state only a fall is taken; the value is clamped to 0..100 (a NaN is no change); a
    // running program re-applies its actions.
    void SetProgress(float x);
    void ReapplyActions();
    void ApplyActions();
    void RevertActions(bool refresh);
    static void RefreshForKind(int32_t kind);
    // Not started -> running: the event stages (first start only), the first objective day, the actions.
    void Start();
    // Running -> ended: the actions end and the cooldown starts.
    void End();
    void BeginEventStages();
    void RegisterEventStages();
    static void RegisterEventDefinitions(scriptrt::List<ScenarioEventDefinition*>* definitions);
    void SetEventOwner(scriptrt::List<ScenarioEventDefinition*>* definitions);
    VantoEngine::AnimationCurve* GetEffectCurve();
    void SetEffectCurve(VantoEngine::AnimationCurve* curve) { effectCurve = curve; }
    float GetEffectFactor();
    // The objectives of every stage, built on first use.
    GameList<ScenarioObjective*>& GetPendingObjectives();
    void CompleteObjective(ScenarioObjective* objective);
    void ScheduleNextObjective(bool afterFailure);

    int32_t GetStartDay() const { return startDay; }
    const GameList<scriptrt::String*>& GetCompletedKeys() const { return completedKeys; }
    int32_t GetEndCooldownDay() const { return endCooldownDay; }
    int32_t GetNextObjectiveDay() const { return nextObjectiveDay; }
    void SetNextObjectiveDay(int32_t day) { nextObjectiveDay = day; }
    // A saved state, progress, next objective day and done list put back as they were: no action is
    // applied or ended (the nation's saved records hold what they wrote), no stage begins.
    void RestoreSaved(int32_t state, float progress, int32_t nextDay, const GameList<scriptrt::String*>& done);
    // The programs window's item that shows the program now (each item sets it when it shows one), so that
    // a change of this program's task refreshes that item alone; null before the window showed it.
    VantoEngine::Component* GetListItemView() const { return listItemView; }
    void SetListItemView(VantoEngine::Component* view) { listItemView = view; }

private:
    int32_t startDay = -1;
    bool pendingBuilt = false;
    GameList<ScenarioObjective*> pendingObjectives;
    GameList<scriptrt::String*> completedKeys;
    // Each action's designed amount, captured before the first application.
    GameList<float> baseValues;
    mutable ProgramStateModule* stateModule = nullptr;
    VantoEngine::AnimationCurve* effectCurve = nullptr;
    VantoEngine::Component* listItemView = nullptr;
    int32_t endCooldownDay = 0;
    int32_t nextObjectiveDay = 0;
};
} // namespace Game
