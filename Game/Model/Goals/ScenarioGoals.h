#pragma once

// The goals the player's nation pursues in a scenario: an ordered list opened a few at a time, each
// completed when its conditions hold, the game lost when a goal's deadline or the set's passes and won
// when every goal is completed. A goal set is a prefab of a nation definition; the goal manager makes
// the player's when a game starts, and the set then checks its goals with the clock's time group 0.
// Main thread only.
// also called NationScenario

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Model/Time/TimedObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Sprite;
}

namespace Game
{
class GameClock;
class Nation;
class ObjectiveState;
class ScenarioEnding;
class ScenarioGoal;

class ScenarioGoals : public VantoEngine::NovaBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(ScenarioGoals)
public:
    static constexpr int32_t kTimeGroup = 0;
    static constexpr int32_t kRandomNumberCount = 20;

    // ---- Designer data ----
    scriptrt::String* key = nullptr;
    scriptrt::String* titleKey = nullptr;
    // What the set-up's objective-set choice shows of the set beside its title.
    scriptrt::String* descriptionKey = nullptr;
    VantoEngine::Sprite* picture = nullptr;
    scriptrt::List<ScenarioGoal*>* goals = nullptr;
    int32_t openLimit = 1;
    bool randomiseGoals = false;
    bool grantStartSlot1 = false;
    int32_t startSlot1Value = 10;
    bool grantStartPrimary = false;
    int32_t startPrimaryValue = 10;
    ScenarioEnding* ending = nullptr;
    int32_t endYear = 3000;
    int32_t endMonth = 1;
    int32_t endDayOfMonth = 1;

    // Engine messages: the lists and the ending made (Awake); out of the clock's group (OnDestroy).
    void Awake();
    void OnDestroy();
    // Out of the clock's groups at once, as OnDestroy leaves them: a manager the session replaces goes
    // on being ticked until its object is destroyed at the end of the frame.
    void LeaveClock();
    void Tick() override { CheckGoals(); }

    // The first start of a game: the goals registered (a repeated key warned of, the first kept), the
    // clock's group joined, then Initialise(false).
    void Begin();
    // The start of a loaded game: the goals entered by key (the first of a key kept, without a
    // warning) and the clock's group joined, then Initialise(true); then the saved open and available
    // goals take their saved state, in their saved order (a key the set no longer has is skipped).
    // Without a saved state every goal is available again: left empty, the set would count as completed
    // and be won on its first check.
    void Restore(const ObjectiveState* saved);
    // The set's part of record 8: the set's key, the opening flag, the open goals, then the available ones.
    void SaveState(ObjectiveState& state, int32_t playerNationIndex) const;
    // The set's deadline date becomes its ending's end date.
    void ApplyEndDate();
    // As scenario data loads: each goal's deadline text, a malformed one reported.
    void CheckDeadlines() const;
    // The deadline day from today, each goal's title and deadline, and at a new game's first start the
    // player's start values.
    void Initialise(bool restoring);
    // The daily check: completions, deadlines, the win and loss, then the next goal opened while fewer
    // than openLimit are open.
    void CheckGoals();

    // The set's name is its key: the nation definition names its chosen set by it.
    scriptrt::String* GetName() const { return key; }
    scriptrt::String* GetTitleKey() const { return titleKey; }
    scriptrt::String* GetDescriptionKey() const { return descriptionKey; }
    VantoEngine::Sprite* GetPicture() const { return picture; }

    ScenarioGoal* FindGoal(const scriptrt::String* goalKey) const;
    bool IsGoalCompleted(const scriptrt::String* goalKey) const;
    const GameList<ScenarioGoal*>& GetAvailable() const { return available; }
    const GameList<ScenarioGoal*>& GetCurrent() const { return current; }
    int32_t GetDeadlineDay() const { return deadlineDay; }
    bool HasOpenedGoal() const { return openedGoal; }
    bool IsRandomised() const { return randomised; }
    // The result the game ended with: 0 still running, 1 won, -1 lost.
    int32_t GetResult() const { return result; }

private:
    void Complete(ScenarioGoal* goal);
    void Retire(ScenarioGoal* goal);
    bool OpenNextGoal(Nation* player);
    bool TryOpen(ScenarioGoal* goal, Nation* player, GameList<ScenarioGoal*>& alreadyCompleted);
    void EndGame(Nation* player, bool won);

    GameList<ScenarioGoal*> available;
    GameList<ScenarioGoal*> current;
    OrderedMap<scriptrt::String*, ScenarioGoal*, ManagedStringHash, ManagedStringEqual> goalsByKey;
    GameClock* clock = nullptr;
    int32_t deadlineDay = 0;
    bool openedGoal = false;
    bool randomised = false;
    int32_t result = 0;
};
} // namespace Game
