/*
 * Runs event offers from the daily step to the opened event. Offers age first; then, if the day
 * and the roll allow, events are drawn from the source, checked against the player, given one
 * target and stored as offers that hold both the registered event and a clone of it. The
 * registered event carries the waiting days and the fired flag, while the clone is what opens. The
 * roll, the events and the targets draw from one random stream, so adding, dropping or reordering
 * a draw changes later results for the same seed.
 */
#include "Game/Diplomacy/Events/EventMarkerManager.h"

#include <algorithm>

#include "Game/Diplomacy/Events/EventTargetSelector.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
// Shared by all managers; its function pointer may be null, so it is tested before each call.
EventOfferScreens EventMarkerManager::Screens;

namespace
{
// An offer's nation that left play, or whose index now names another nation, takes its offer with it.
bool OfferIsStale(const EventOffer& offer)
{
    // The alive test must come first, as the other two read the nation.
    return !Nation::IsAlive(offer.nation) || offer.nation->IsRemoved() || offer.nation->GetIndex() != offer.nationIndex;
}
} // namespace

EventOffer* EventOffer::New(Nation* nation, int32_t lifetime, ScenarioEventDefinition* definition,
                            ScenarioEventDefinition* eventData, EventMarkerManager* manager)
{
    auto* offer = static_cast<EventOffer*>(scriptrt::ObjectNew(StaticClass()));
    offer->nation = nation;
    offer->nationIndex = nation != nullptr ? nation->GetIndex() : -1;
    // Kept so that ClearMarker can reach the marker without asking a nation that may be gone.
    offer->capitalView = nation != nullptr ? nation->GetCapitalView() : nullptr;
    offer->daysLeft = lifetime;
    offer->definition = definition;
    offer->eventData = eventData;
    offer->manager = manager;
    return offer;
}

void EventOffer::Activate()
{
    if (Nation::IsAlive(nation) && eventData != nullptr && manager != nullptr)
        manager->AcceptOffer(this);
}

EventMarkerManager* EventMarkerManager::New()
{
    auto* manager = static_cast<EventMarkerManager*>(scriptrt::ObjectNew(StaticClass()));
    manager->modes = scriptrt::List<int32_t>::New();
    return manager;
}

scriptrt::List<int32_t>* EventMarkerManager::GetModes()
{
    if (modes == nullptr)
        modes = scriptrt::List<int32_t>::New();
    return modes;
}

void EventMarkerManager::OnMapModeChanged(int32_t mode)
{
    visible = false;
    scriptrt::List<int32_t>* list = GetModes();
    for (int32_t i = 0; i < list->Count(); ++i)
    {
        if ((*list)[i] == mode)
            visible = true;
    }
}

GameClock* EventMarkerManager::GetClock()
{
    return TimeGroup::GetClock();
}

void EventMarkerManager::OnNewDay()
{
    // Expiry runs even without a source. Coming first, it frees slots for the same day's spawning
    // and spares a new offer from losing a day on the day it is made.
    ExpireOffers();
    if (!VantoEngine::IsAlive(source))
        return;
    GameClock* clock = GetClock();
    if (!VantoEngine::IsAlive(clock) || !clock->IsEveryNthDay(interval))
        return;
    // Rolled last, so days off the interval use no random draw.
    if (RollChance())
        SpawnOffers();
}

bool EventMarkerManager::RollChance() const
{
    return VantoEngine::Random::Range(0.0f, 1.0f) <= chance;
}

int32_t EventMarkerManager::GetFreeSlots() const
{
    // Keeps the clamp's upper bound from falling below its lower one when the maximum is negative.
    // With 2 offers, a maximum of 5 leaves 3 slots and a maximum of 1 gives -1, clamped to 0.
    const int32_t maximum = std::max(maxOffers, 0);
    return std::clamp(maxOffers - static_cast<int32_t>(offers.size()), 0, maximum);
}

void EventMarkerManager::ClearMarker(const EventOffer& offer) const
{
    if (offer.capitalView != nullptr && Screens.setOffer != nullptr)
        Screens.setOffer(offer.capitalView, nullptr);
}

void EventMarkerManager::RemoveAt(size_t index)
{
    offers.erase(offers.begin() + static_cast<std::ptrdiff_t>(index));
}

void EventMarkerManager::ExpireOffers()
{
    // Walks backwards so that an erase shifts only offers already visited; the test before the
    // decrement ends the unsigned index at zero.
    for (size_t i = offers.size(); i-- > 0;)
    {
        EventOffer* offer = offers[i];
        if (!OfferIsStale(*offer) && offer->HasDaysLeft())
        {
            offer->CountDown();
            continue;
        }
        ClearMarker(*offer);
        RemoveAt(i);
    }
}

void EventMarkerManager::SpawnOffers()
{
    int32_t wanted = std::clamp(GetFreeSlots(), 0, std::max(newPerCheck, 0));
    if (wanted <= 0 || !VantoEngine::IsAlive(source))
        return;
    // Works on a copy, since each draw removes its candidate and the source's own list must stay
    // whole.
    candidateEvents.clear();
    if (source->ownEvents != nullptr)
        for (int32_t i = 0; i < source->ownEvents->Count(); ++i)
            candidateEvents.push_back((*source->ownEvents)[i]);
    Nation* player = source->GetPlayerNation();
    if (!Nation::IsAlive(player))
        return;
    for (int32_t iteration = 0; iteration < kSpawnIterationLimit && !candidateEvents.empty() && wanted > 0; ++iteration)
    {
        const int32_t index = VantoEngine::Random::Range(0, static_cast<int32_t>(candidateEvents.size()));
        ScenarioEventDefinition* definition = candidateEvents[static_cast<size_t>(index)];
        candidateEvents.erase(candidateEvents.begin() + index);
        // Events skipped here keep their waiting days unchanged, unlike those that fail a later
        // check.
        if (definition == nullptr || (definition->oneShot && definition->used) || definition->nextDay > 0)
            continue;
        // Considered: it waits its re-check delay whatever the outcome.
        definition->nextDay = definition->repeatInterval;
        if (!ScenarioEventManager::CheckDefinitionFor(player, definition))
            continue;
        definition->FindTargets(player);
        // An event that needs no target names no nation whose capital could carry the offer.
        if (!definition->requiresTargets || !definition->HasTargets())
            continue;
        EventTarget* target = PickTarget(definition->targets);
        if (target == nullptr)
            continue;
        // Adds the offer delay to the re-check delay set above: with a repeatInterval of 7 and
        // intervalDays of 40, an offered event waits 47 days and one that failed its condition 7.
        definition->ScheduleNext();
        definition->targets = scriptrt::List<EventTarget*>::New();
        definition->targets->Add(target);
        // The clone takes the changes AcceptOffer makes to targets and nation, leaving those of
        // the registered event alone.
        AddOffer(target->nation, definition, definition->Clone());
        --wanted;
    }
}

EventTarget* EventMarkerManager::PickTarget(const scriptrt::List<EventTarget*>* targets)
{
    candidateTargets.clear();
    for (int32_t i = 0; targets != nullptr && i < targets->Count(); ++i)
        candidateTargets.push_back((*const_cast<scriptrt::List<EventTarget*>*>(targets))[i]);
    // Each drawn target leaves the list, so the loop ends after at most one draw per target. With
    // b and c listed and b already holding an offer, drawing b discards it and c is returned next.
    while (!candidateTargets.empty())
    {
        const int32_t index = VantoEngine::Random::Range(0, static_cast<int32_t>(candidateTargets.size()));
        EventTarget* target = candidateTargets[static_cast<size_t>(index)];
        candidateTargets.erase(candidateTargets.begin() + index);
        if (target != nullptr && FindOffer(target->nation) == nullptr)
            return target;
    }
    return nullptr;
}

void EventMarkerManager::AddOffer(Nation* nation, ScenarioEventDefinition* definition,
                                  ScenarioEventDefinition* eventData)
{
    // Neither the free slots nor an earlier offer on the nation is checked here; SpawnOffers
    // settles both beforehand through GetFreeSlots and PickTarget.
    if (!Nation::IsAlive(nation) || !VantoEngine::IsAlive(nation->GetCapitalView()))
        return;
    EventOffer* offer = EventOffer::New(nation, lifetime, definition, eventData, this);
    offers.push_back(offer);
    if (Screens.setOffer != nullptr)
        Screens.setOffer(offer->capitalView, offer);
}

EventOffer* EventMarkerManager::FindOffer(const Nation* nation) const
{
    if (nation == nullptr)
        return nullptr;
    for (EventOffer* offer : offers)
        if (offer->nation == nation)
            return offer;
    return nullptr;
}

void EventMarkerManager::AcceptOffer(EventOffer* offer)
{
    // With no offer active every call is ignored, so a tap on a removed offer opens its event only
    // while another offer stands.
    if (offer == nullptr || offers.empty() || offer->eventData == nullptr || !Nation::IsAlive(offer->nation))
        return;
    if (const auto found = std::find(offers.begin(), offers.end(), offer); found != offers.end())
        offers.erase(found);
    if (Screens.setOffer != nullptr && offer->nation->GetCapitalView() != nullptr)
        Screens.setOffer(offer->nation->GetCapitalView(), nullptr);
    ScenarioEventDefinition* event = offer->eventData;
    // An event that fires once opens once, however often its marker is tapped.
    if (event->oneShot && (event->used || (offer->definition != nullptr && offer->definition->used)))
        return;
    Nation* player = VantoEngine::IsAlive(source) ? source->GetPlayerNation() : nullptr;
    // By now the offer has been removed, so without a source or a living player it ends and
    // nothing opens.
    if (!VantoEngine::IsAlive(source) || !Nation::IsAlive(player))
        return;
    event->targets = scriptrt::List<EventTarget*>::New();
    event->targets->Add(EventTarget::New(offer->nation));
    event->nation = player;
    // Both flags are needed: the clone's stops a second tap on this offer, the registered event's
    // stops new offers and other clones. If a once-only event is offered on b and c, taking b
    // makes a later tap on c remove that offer without opening it.
    event->used = true;
    if (offer->definition != nullptr)
        offer->definition->used = true;
    source->ShowEvent(event, player);
}

void EventMarkerManager::AddToStateHash(StateHash& hash) const
{
    // A save does not keep the offers. The events' waiting days are the random pools' countdowns, which
    // the pools walk (and save) themselves.
    if (!hash.IncludesUnsavedState())
        return;
    hash.AddInt(static_cast<int64_t>(offers.size()));
    for (const EventOffer* offer : offers)
    {
        // The index stands for the nation because a pointer would differ between runs with the
        // same seed.
        hash.AddInt(offer->nationIndex);
        hash.AddInt(offer->daysLeft);
        hash.AddText(offer->eventData != nullptr ? offer->eventData->eventKey : nullptr);
    }
}

SCRIPTRT_CLASS(EventOffer, "Game.dll", "Game", "EventOffer", scriptrt::ManagedObject) {}

SCRIPTRT_CLASS(EventMarkerManager, "Game.dll", "Game", "EventMarkerManager", scriptrt::ManagedObject)
{
    c.AddField("modes", &EventMarkerManager::modes);
    c.AddField("source", &EventMarkerManager::source);
    c.AddField("interval", &EventMarkerManager::interval);
    c.AddField("chance", &EventMarkerManager::chance);
    c.AddField("maxOffers", &EventMarkerManager::maxOffers);
    c.AddField("newPerCheck", &EventMarkerManager::newPerCheck);
    c.AddField("lifetime", &EventMarkerManager::lifetime);
}
} // namespace Game
