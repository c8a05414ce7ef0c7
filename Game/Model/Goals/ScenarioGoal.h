#pragma once

// One goal of a goal set: its key, the conditions under which it opens and under which the player has
// completed it, the rewards of a goal found completed before it opened, the goals completed with it,
// and its state (completed, active, an optional deadline day). Designer data; main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class GameClock;
class Nation;
class NationActionDefinition;
class NationCondition;
class ScenarioObjective;

class ScenarioGoal : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ScenarioGoal)
public:
    // The condition kind and name whose text gives the goal's deadline, and that text's first word:
    // "date-D-M-Y".
    static constexpr int32_t kDeadlineConditionKind = 22;
    static const char* const kDeadlineConditionName;
    static const char* const kDeadlineWord;

    // Empty texts and lists.
    static ScenarioGoal* New();

    scriptrt::String* key = nullptr;
    scriptrt::String* nationKey = nullptr; // set: only that nation pursues it
    scriptrt::String* titleKey = nullptr;
    scriptrt::String* hintKey = nullptr;
    scriptrt::List<NationCondition*>* startConditions = nullptr;
    scriptrt::List<NationCondition*>* completeConditions = nullptr;
    scriptrt::List<NationActionDefinition*>* rewards = nullptr;
    scriptrt::String* completesWith = nullptr; // keys separated by ";"

    scriptrt::String* title = nullptr;
    bool registered = false;
    bool completed = false;
    bool active = false;
    bool hasDeadline = false;
    int32_t deadlineDay = 0;
    // Drawn once for a randomised set; kept by saves.
    GameList<scriptrt::String*> randomNumbers;

    // The title from its key.
    void Init();
    // Every condition is held for the nation it tests (its reference).
    void BindTarget(Nation* nation);
    // Every start condition holds (none: true).
    bool CanStart(Nation* nation) const;
    // The goal opens: relative completion conditions take the nation's values now as their baseline.
    void Start(Nation* nation);
    void SetRandomNumbers(const GameList<scriptrt::String*>& numbers) { randomNumbers = numbers; }
    // It has completion conditions and every one holds.
    bool IsCompletedBy(Nation* nation) const;
    // Each reward action made for the nation and started.
    void GrantReward(Nation* nation) const;
    // The first completion condition of the kind whose key is the name; null when none.
    NationCondition* FindCondition(int32_t kind, const char* name) const;
    // From its deadline condition ("date-D-M-Y"), relative to the clock's today; none without one, for
    // another first word or another number of parts. False (no deadline) for a date that does not parse.
    bool ComputeDeadline(const GameClock& clock);
    // The deadline text as scenario data loads: false, with the goal reported, for a date that does not parse.
    bool CheckDeadline() const;

    // The saved state in the layout record 8 keeps its entries in: key, completed, open (as started), the
    // deadline day (as the earliest start day), the random numbers (as text parameters) and the
    // conditions' baselines.
    ScenarioObjective* SaveState() const;
    // Takes over the saved state; conditions beyond the saved ones keep their baselines.
    void LoadFrom(const ScenarioObjective& saved);
};
} // namespace Game
