#pragma once

// The part of a scenario event that decides which nations it concerns: from the candidates (every
// nation of the world, or the members of the evaluated nation's bloc) it keeps those that pass the
// event's conditions, and optionally one of them drawn through the engine's generator. Main thread
// only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class GameSession;
class ModuleCondition;
class Nation;

// One selected nation.
class EventTarget : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EventTarget)
public:
    static EventTarget* New(Nation* nation);

    int32_t value = 0;
    Nation* nation = nullptr;
};

class EventTargetSelector : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EventTargetSelector)
public:
    // An empty condition list, no targets, every flag false.
    static EventTargetSelector* New();

    scriptrt::List<ModuleCondition*>* conditions = nullptr;
    scriptrt::List<EventTarget*>* targets = nullptr;
    GameSession* session = nullptr;
    Nation* playerNation = nullptr;
    bool requiresTargets = false; // the event does not start with no targets
    bool pickOneAtRandom = false;
    bool withinBloc = false;
    bool linkedOnly = false;
    bool includeSelf = false;
    scriptrt::String* lastConditionOutput = nullptr;

    // The candidates of the last evaluation: the registry's own nation list, a bloc's own member list,
    // or an empty list of the selector's.
    const GameList<Nation*>& GetCandidates() const { return candidates != nullptr ? *candidates : noCandidates; }

    // Fills `targets` for the evaluated nation (which may be null).
    void Evaluate(Nation* nation);
    void ResolveCandidates(Nation* nation);
    // Every condition is evaluated (no short cut); `lastConditionOutput` holds the last one's output.
    bool TestCandidate(Nation* nation, Nation* candidate);
    void PickOneAtRandom();
    // The five flags and a shallow copy of the targets; not the conditions.
    void CopySettingsTo(EventTargetSelector& other) const;

protected:
    void InitialiseSelector();

private:
    const GameList<Nation*>* candidates = nullptr;
    GameList<Nation*> noCandidates;
};
} // namespace Game
