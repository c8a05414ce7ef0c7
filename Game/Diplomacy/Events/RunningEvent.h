#pragma once

// The two small records a started scenario event passes through: a PendingEventStart waits (in the
// manager's start queue until it is shown, or in its pending list until its delay runs out), and a
// RunningEvent is an event whose stage was chosen: its actions take effect on the effect day, run
// their daily step, and are ended (exactly undone) on the end day. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class NationActionRecord;
class ActionState;
class EventTarget;
class Nation;
class ScenarioEventDefinition;
class WorldRegistry;

class PendingEventStart : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(PendingEventStart)
public:
    // Copies the elements of `targetList` (when given) into its own list.
    static PendingEventStart* New(Nation* nation, ScenarioEventDefinition* definition, int32_t delay,
                                  scriptrt::List<EventTarget*>* targetList);

    Nation* nation = nullptr;
    ScenarioEventDefinition* definition = nullptr;
    int32_t delay = 0;
    scriptrt::List<EventTarget*>* targets = nullptr;
};

// A saved action's value and whom it concerned, kept from a loaded record until the restore.
struct SavedActionValue
{
    float value = 0.0f;
    int32_t actionKind = 0;
    scriptrt::String* actionName = nullptr;
    int32_t nationIndex = -1;
    int32_t otherNationIndex = -1;
    // What the application wrote into its module's number (a record holding only that): the end takes
    // exactly that out again, as it would have in the game that was saved.
    NationActionRecord* applied = nullptr;
};

class RunningEvent : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(RunningEvent)
public:
    static RunningEvent* New();

    ScenarioEventDefinition* definition = nullptr;
    int32_t optionIndex = -1; // the chosen stage
    int32_t effectDay = 0;
    int32_t endDay = 0;
    bool applied = false;
    int32_t nationIndex = -1; // as loaded
    Nation* nation = nullptr;
    scriptrt::List<EventTarget*>* targets = nullptr;
    scriptrt::List<ActionState*>* actionStates = nullptr;
    GameList<SavedActionValue> savedActionValues; // a loaded record's only
    bool twoNations = false;
    Nation* firstNation = nullptr;
    Nation* secondNation = nullptr;

    // From a loaded record: a clone of its definition, its days and flags, its nation by index in
    // `registry` and a new list of its targets.
    void CopyFromSaved(const RunningEvent& loaded, const WorldRegistry* registry);
    // Each action state takes the value of every saved value that matches it (the last match wins).
    void RestoreActionValues(const RunningEvent& loaded);
};
} // namespace Game
