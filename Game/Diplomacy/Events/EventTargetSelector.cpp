/*
 * Selects the nations an event concerns. Evaluate resolves the candidate list, starts a new target
 * list, tests the candidates one by one and may then cut the result down to one random entry. The
 * candidate list is borrowed by pointer from a bloc or the registry, so it is valid only as long
 * as its owner keeps it. The results stay in the selector's own fields until the next evaluation
 * replaces them.
 */
#include "Game/Diplomacy/Events/EventTargetSelector.h"

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// One empty text is created on first use and shared by the selectors.
scriptrt::String* EventTargetEmptyText()
{
    static scriptrt::String* const empty = scriptrt::StringNew("");
    return empty;
}
} // namespace

EventTarget* EventTarget::New(Nation* targetNation)
{
    auto* target = static_cast<EventTarget*>(scriptrt::ObjectNew(StaticClass()));
    target->nation = targetNation;
    return target;
}

EventTargetSelector* EventTargetSelector::New()
{
    auto* selector = static_cast<EventTargetSelector*>(scriptrt::ObjectNew(StaticClass()));
    selector->InitialiseSelector();
    return selector;
}

// Points candidates at the selector's own empty list, so the pointer is usable before the first
// evaluation.
void EventTargetSelector::InitialiseSelector()
{
    conditions = scriptrt::List<ModuleCondition*>::New();
    lastConditionOutput = EventTargetEmptyText();
    candidates = &noCandidates;
}

// Sets session, playerNation and candidates afresh. With withinBloc set, the registry is not
// consulted, even when the nation has no bloc; otherwise the session's registry is preferred.
void EventTargetSelector::ResolveCandidates(Nation* nation)
{
    session = GameSession::GetCurrent();
    playerNation = session != nullptr ? session->GetPlayerNation() : nullptr;
    // The fallback is in place before any early return, so a failed lookup leaves an empty list
    // instead of the previous evaluation's candidates.
    noCandidates.clear();
    candidates = &noCandidates;
    // The bloc's own member list; a nation without a bloc has no candidates.
    if (withinBloc)
    {
        if (nation != nullptr && nation->GetBloc() != nullptr)
            candidates = &nation->GetBloc()->GetMembers();
        return;
    }
    // Without a session, or when its registry is null, the evaluated nation's own registry serves;
    // with neither, the candidates stay empty.
    WorldRegistry* registry = session != nullptr ? session->GetWorldRegistry() : nullptr;
    if (registry == nullptr && nation != nullptr)
        registry = nation->GetWorldRegistry();
    if (registry != nullptr)
        candidates = &registry->GetNations();
}

// A new list is made instead of clearing the old one, so whoever still holds the previous targets
// keeps them unchanged.
void EventTargetSelector::Evaluate(Nation* nation)
{
    ResolveCandidates(nation);
    targets = scriptrt::List<EventTarget*>::New();
    lastConditionOutput = EventTargetEmptyText();
    // No conditions means no targets, not every candidate. The candidates are already resolved by
    // then and can still be read.
    if (conditions == nullptr || conditions->Count() == 0)
        return;
    // By index: a condition's query could change the list under the walk.
    for (size_t i = 0; i < candidates->size(); ++i)
    {
        Nation* candidate = (*candidates)[i];
        // Compared by pointer. With a null evaluated nation no live candidate is left out here.
        if (!includeSelf && candidate == nation)
            continue;
        if (TestCandidate(nation, candidate))
            targets->Add(EventTarget::New(candidate));
    }
    if (pickOneAtRandom)
        PickOneAtRandom();
}

bool EventTargetSelector::TestCandidate(Nation* nation, Nation* candidate)
{
    // Reset for each candidate, so a candidate turned away by the link test does not keep the
    // previous one's output.
    lastConditionOutput = EventTargetEmptyText();
    // The link is asked of the evaluated nation towards the candidate, so a null nation passes
    // nobody when linkedOnly is set.
    if (linkedOnly && (nation == nullptr || !nation->IsLinkedTo(candidate)))
        return false;
    return ModuleCondition::EvaluateAll(conditions, candidate, lastConditionOutput);
}

void EventTargetSelector::PickOneAtRandom()
{
    if (targets == nullptr || targets->Count() == 0)
        return;
    // The index use relies on Range leaving out its upper bound: three targets are drawn from 0, 1
    // and 2. The empty case has returned before this, so it uses up no random number.
    EventTarget* drawn = (*targets)[VantoEngine::Random::Range(0, targets->Count())];
    targets = scriptrt::List<EventTarget*>::New();
    targets->Add(drawn);
}

// The target entries themselves are shared between both selectors; just the list is new. A null
// list here becomes an empty one there.
void EventTargetSelector::CopySettingsTo(EventTargetSelector& other) const
{
    other.requiresTargets = requiresTargets;
    other.pickOneAtRandom = pickOneAtRandom;
    other.withinBloc = withinBloc;
    other.linkedOnly = linkedOnly;
    other.includeSelf = includeSelf;
    other.targets = scriptrt::List<EventTarget*>::New();
    for (int32_t i = 0; targets != nullptr && i < targets->Count(); ++i)
        other.targets->Add((*targets)[i]);
}

SCRIPTRT_CLASS(EventTarget, "Game.dll", "Game", "EventTarget", scriptrt::ManagedObject)
{
    c.AddField("value", &EventTarget::value);
    c.AddField("nation", &EventTarget::nation);
}

SCRIPTRT_CLASS(EventTargetSelector, "Game.dll", "Game", "EventTargetSelector", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("conditions", &EventTargetSelector::conditions);
    // The targets, session, player nation and last output are results of an evaluation and are
    // marked as not serialized; the conditions and flags are the authored part.
    c.AddField("targets", &EventTargetSelector::targets, scriptrt::kFieldPublicNotSerialized);
    c.AddField("session", &EventTargetSelector::session, scriptrt::kFieldPublicNotSerialized);
    c.AddField("playerNation", &EventTargetSelector::playerNation, scriptrt::kFieldPublicNotSerialized);
    c.AddField("requiresTargets", &EventTargetSelector::requiresTargets);
    c.AddField("pickOneAtRandom", &EventTargetSelector::pickOneAtRandom);
    c.AddField("withinBloc", &EventTargetSelector::withinBloc);
    c.AddField("linkedOnly", &EventTargetSelector::linkedOnly);
    c.AddField("includeSelf", &EventTargetSelector::includeSelf);
    c.AddField("lastConditionOutput", &EventTargetSelector::lastConditionOutput, scriptrt::kFieldPublicNotSerialized);
}
} // namespace Game
