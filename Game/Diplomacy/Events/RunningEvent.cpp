/*
 * Creates the records of waiting and running events and rebuilds a running event from a loaded
 * one. The rebuild has two steps: CopyFromSaved takes over the definition, days, flags and
 * targets, and RestoreActionValues later puts the saved numbers into the action states. The second
 * step finds its states in actionStates, so these must have been filled in between, and the loaded
 * record must be kept until then.
 */
#include "Game/Diplomacy/Events/RunningEvent.h"

#include "Game/Diplomacy/Events/EventTargetSelector.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/NationActionRecord.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
// The list is the record's own, so a later evaluation or edit of the source list does not change
// whom the waiting event concerns. The target entries are shared, and a null list becomes an empty
// one.
PendingEventStart* PendingEventStart::New(Nation* nation, ScenarioEventDefinition* definition, int32_t delay,
                                          scriptrt::List<EventTarget*>* targetList)
{
    auto* start = static_cast<PendingEventStart*>(scriptrt::ObjectNew(StaticClass()));
    start->nation = nation;
    start->definition = definition;
    start->delay = delay;
    start->targets = scriptrt::List<EventTarget*>::New();
    for (int32_t i = 0; targetList != nullptr && i < targetList->Count(); ++i)
        start->targets->Add((*targetList)[i]);
    return start;
}

RunningEvent* RunningEvent::New()
{
    auto* running = static_cast<RunningEvent*>(scriptrt::ObjectNew(StaticClass()));
    running->targets = scriptrt::List<EventTarget*>::New();
    running->actionStates = scriptrt::List<ActionState*>::New();
    return running;
}

// Leaves actionStates and savedActionValues alone: the states come from carrying out the stage
// again, and the saved values are read from the loaded record itself.
void RunningEvent::CopyFromSaved(const RunningEvent& loaded, const WorldRegistry* registry)
{
    // The clone gives the running event stages and actions of its own, separate from the loaded
    // definition's.
    definition = loaded.definition != nullptr ? loaded.definition->Clone() : nullptr;
    optionIndex = loaded.optionIndex;
    effectDay = loaded.effectDay;
    endDay = loaded.endDay;
    applied = loaded.applied;
    twoNations = loaded.twoNations;
    firstNation = loaded.firstNation;
    secondNation = loaded.secondNation;
    // Resolved from the index and not from the loaded pointer; without a registry the nation stays
    // null while nationIndex is kept.
    nation = registry != nullptr ? registry->GetNationByIndex(loaded.nationIndex) : nullptr;
    nationIndex = loaded.nationIndex;
    targets = scriptrt::List<EventTarget*>::New();
    for (int32_t i = 0; loaded.targets != nullptr && i < loaded.targets->Count(); ++i)
        targets->Add((*loaded.targets)[i]);
}

// Pairs states with saved values by identity, not by position, so the two lists may differ in
// order and length. A state without a match keeps the value it was created with.
void RunningEvent::RestoreActionValues(const RunningEvent& loaded)
{
    for (int32_t i = 0; actionStates != nullptr && i < actionStates->Count(); ++i)
    {
        ActionState* state = (*actionStates)[i];
        if (state == nullptr || state->action == nullptr)
            continue;
        // A nation that is gone counts as -1, the same number a saved value has by default for no
        // nation.
        const int32_t stateNation = VantoEngine::IsAlive(state->nation) ? state->nation->GetIndex() : -1;
        for (const SavedActionValue& saved : loaded.savedActionValues)
        {
            // Kind, name, nation and other nation must agree. An action run against nations 3 and
            // 7 gives two states that differ only in the last part, so leaving it out would mix up
            // their values.
            if (saved.actionKind == state->action->kind &&
                scriptrt::StringEquals(saved.actionName, state->action->name) && saved.nationIndex == stateNation &&
                saved.otherNationIndex == state->GetOtherNationIndex())
            {
                // Sets the number on the action and on its record, if it has one.
                state->SetValue(saved.value);
                // The applied type and change are a separate matter from the value: they describe
                // what was written to the module, and the end of the action needs them. They are
                // copied only when both sides have a record.
                if (state->action->record != nullptr && saved.applied != nullptr)
                {
                    state->action->record->appliedType = saved.applied->appliedType;
                    state->action->record->appliedChange = saved.applied->appliedChange;
                }
            }
        }
    }
}

SCRIPTRT_CLASS(PendingEventStart, "Game.dll", "Game", "PendingEventStart", scriptrt::ManagedObject)
{
    c.AddField("nation", &PendingEventStart::nation);
    c.AddField("definition", &PendingEventStart::definition);
    c.AddField("delay", &PendingEventStart::delay);
    c.AddField("targets", &PendingEventStart::targets);
}

SCRIPTRT_CLASS(RunningEvent, "Game.dll", "Game", "RunningEvent", scriptrt::ManagedObject)
{
    c.AddField("definition", &RunningEvent::definition);
    c.AddField("optionIndex", &RunningEvent::optionIndex);
    c.AddField("effectDay", &RunningEvent::effectDay);
    c.AddField("endDay", &RunningEvent::endDay);
    c.AddField("applied", &RunningEvent::applied);
    c.AddField("nationIndex", &RunningEvent::nationIndex);
    c.AddField("nation", &RunningEvent::nation);
    c.AddField("targets", &RunningEvent::targets);
    c.AddField("actionStates", &RunningEvent::actionStates);
    c.AddField("twoNations", &RunningEvent::twoNations);
    c.AddField("firstNation", &RunningEvent::firstNation);
    c.AddField("secondNation", &RunningEvent::secondNation);
}
} // namespace Game
