#pragma once

// The content pack's singleton: the pack's programs with their scenario events, its task groups (every
// program may draw from them), the settings of its event roll, its event parameters (hooks its events
// run when they take effect), and the programs feature switch the player may turn off (kept in the
// preferences). Its refresh hands the programs' events and the parameters to the event manager, once
// however often it runs, and restarts the program task cycle. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Time/TimedObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Color.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Delegates.h"

namespace VantoEngine
{
class AnimationCurve;
class Sprite;
} // namespace VantoEngine

namespace Game
{
class ContentEventParameter;
class NationalProgram;
class ProgramObjectiveStage;
class ScenarioObjective;
class StateHash;

// What the pack's changed event calls: no arguments, no result.
class ContentChangedHandler final : public scriptrt::Delegate
{
    SCRIPTRT_MANAGED_CLASS(ContentChangedHandler)
};

class ContentPack : public VantoEngine::NovaBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(ContentPack)
public:
    // Scene data: the program screens' six texts (the stop question's title and text, the reactivation
    // question's title and its two parts around the cost, the shortfall line of the action's tooltip) and
    // the icon of that line.
    scriptrt::String* stopTitleKey = nullptr;
    scriptrt::String* stopTextKey = nullptr;
    scriptrt::String* reactivateTitleKey = nullptr;
    scriptrt::String* reactivateBeforeKey = nullptr;
    scriptrt::String* reactivateAfterKey = nullptr;
    scriptrt::String* shortfallKey = nullptr;
    VantoEngine::Sprite* tooltipIcon = nullptr;
    // The shortfall line's colour: a value bad for the player.
    VantoEngine::Color warningColour{0.90f, 0.25f, 0.20f, 1.0f};
    scriptrt::List<ProgramObjectiveStage*>* taskGroups = nullptr;
    int32_t eventPeriodDays = 24; // 0: never
    int32_t baseEventChance = 0;  // percent
    int32_t periodsWithoutEvent = 0;
    VantoEngine::AnimationCurve* chanceCurve = nullptr;
    scriptrt::List<NationalProgram*>* programs = nullptr;
    int32_t stoppedProgressLoss = 0;
    scriptrt::List<ContentEventParameter*>* eventParameters = nullptr;

    // The first pack is the instance; the switch is read from the preferences.
    void Awake();
    void OnDestroy();
    // The pack's daily step: an ended program loses the stopped-progress loss.
    void Tick() override;

    // Null before a pack is applied.
    static ContentPack* GetInstance();
    scriptrt::List<NationalProgram*>* GetPrograms() const { return programs; }
    NationalProgram* FindProgram(const scriptrt::String* id) const;
    // Copies of every task of the groups, made on the first request.
    const GameList<ScenarioObjective*>& GetAllTasks();
    // The event manager's content lists cleared and filled from the programs (each event told its
    // program), the event parameters registered, the programs joined to the current registry (then each
    // parameter hook the game lacks is reported once), the task cycle reset onto the clock, the pack onto
    // the clock's group 0.
    void Refresh();
    // Each parameter with an event and hooks, registered with the event manager.
    void RegisterEventParameters() const;

    // The program with the id becomes active (locked or stopped before) or stopped (active before), as the
    // program registry starts and stops it; false when no program has the id.
    bool ActivateProgram(const scriptrt::String* id);
    bool StopProgram(const scriptrt::String* id);
    // The changed event's handlers (the program screens' refresh), combined and removed without a lock.
    void AddChangedHandler(ContentChangedHandler* handler);
    void RemoveChangedHandler(ContentChangedHandler* handler);

    // The programs feature: switched off by the player. Loading takes the preference (writing 0, on,
    // when there is none); toggling flips it and stores it.
    static bool IsSwitchedOff() { return s_SwitchedOff; }
    static void SetSwitchedOff(bool value) { s_SwitchedOff = value; }
    static void LoadSwitchPreference();
    static void ToggleSwitch();
    // Set when a program starts or stops or a task is assigned, which raises the pack's changed event; the
    // program screens read and clear it.
    static bool HasChanged() { return s_Changed; }
    static void SetChanged(bool value);
    // The applied pack exists and the player has not switched the programs off.
    static bool IsFeatureAvailable();

    // The roll's miss count and the programs' states.
    void AddToStateHash(StateHash& hash) const;

private:
    static inline bool s_SwitchedOff = false;
    static inline bool s_Changed = false;
    ContentChangedHandler* changed = nullptr;
    bool m_TasksBuilt = false;
    GameList<ScenarioObjective*> m_AllTasks;
};
} // namespace Game
