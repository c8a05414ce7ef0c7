#pragma once

// The offers of scenario events on other nations' capitals. Now and then (on its interval's days, after
// a chance roll) the manager picks events of its source whose conditions hold for the player and that
// name a target nation, and offers each on that nation's capital; an offer nobody takes expires after
// its lifetime, and one whose nation left play goes at once. Taking an offer opens its event with the
// player as actor and the offered nation as target. It knows the map modes in which the markers show;
// the markers themselves are the screens' (a hook, unset headless). Held by the scenario event manager,
// stepped by its day. Offers are not saved: a loaded game starts without any. Main thread only.
// also called EventOfferManager

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class EventMarkerManager;
class EventTarget;
class GameClock;
class Nation;
class ProvinceView;
class ScenarioEventDefinition;
class ScenarioEventManager;
class StateHash;

// One event offered on a nation's capital.
class EventOffer : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EventOffer)
public:
    // Records the nation's index and capital view as they are now.
    static EventOffer* New(Nation* nation, int32_t lifetime, ScenarioEventDefinition* definition,
                           ScenarioEventDefinition* eventData, EventMarkerManager* manager);

    Nation* nation = nullptr;
    int32_t nationIndex = -1;
    ProvinceView* capitalView = nullptr;
    int32_t daysLeft = 0;
    ScenarioEventDefinition* definition = nullptr; // the registered event the offer was made from
    ScenarioEventDefinition* eventData = nullptr;  // its copy, opened when the offer is taken
    EventMarkerManager* manager = nullptr;

    bool HasDaysLeft() const { return daysLeft > 0; }
    void CountDown() { --daysLeft; }
    // The player's tap: the manager takes the offer, unless its nation is gone or it carries no event.
    void Activate();
};

// What the manager asks of the screens: show (offer) or clear (null) the marker on a capital's label.
struct EventOfferScreens
{
    void (*setOffer)(ProvinceView* view, EventOffer* offer) = nullptr;
};

class EventMarkerManager : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EventMarkerManager)
public:
    static EventOfferScreens Screens;
    // The spawn loop tries at most this many candidates on one day.
    static constexpr int32_t kSpawnIterationLimit = 100;

    static EventMarkerManager* New();

    // Configured.
    ScenarioEventManager* source = nullptr; // supplies the candidate events; no offers while null
    int32_t interval = 100;                 // offers are considered on days that are multiples of it
    float chance = 0.0f;                    // of a considered day spawning offers, 0 .. 1
    int32_t maxOffers = 2;
    int32_t newPerCheck = 1;
    int32_t lifetime = 15;                    // days an offer stays
    scriptrt::List<int32_t>* modes = nullptr; // the map modes that show the markers

    // Visible exactly when the mode list holds the mode.
    void OnMapModeChanged(int32_t mode);
    void SetMapMode(int32_t mode) { OnMapModeChanged(mode); }
    bool IsVisible() const { return visible; }
    scriptrt::List<int32_t>* GetModes();

    // The daily step: expiry first, then (with a source, on an interval day, after the chance roll) the
    // spawning.
    void OnNewDay();
    // Last to first: an offer whose nation left play goes at once; another loses a day, or goes when it
    // had none left.
    void ExpireOffers();
    // Up to the free slots (at most `newPerCheck`) offers from the source's events, drawn at random.
    void SpawnOffers();
    // A random target of the list whose nation holds no offer yet; null when there is none.
    EventTarget* PickTarget(const scriptrt::List<EventTarget*>* targets);
    // Appended and shown; nothing for a nation without a capital view.
    void AddOffer(Nation* nation, ScenarioEventDefinition* definition, ScenarioEventDefinition* eventData);
    // The offer ends (when still active) and its event opens for the player against the offered nation.
    // A tap on an offer already gone still opens it; an event that may fire once and has fired does not
    // open again.
    void AcceptOffer(EventOffer* offer);
    void AcceptOfferFor(const Nation* nation) { AcceptOffer(FindOffer(nation)); }
    EventOffer* FindOffer(const Nation* nation) const;
    int32_t GetFreeSlots() const;
    // A float drawn from 0 to 1 is at most the chance.
    bool RollChance() const;
    static GameClock* GetClock();
    const GameList<EventOffer*>& GetOffers() const { return offers; }

    // The offers (nation, days left, event); not in the walk of the saved state.
    void AddToStateHash(StateHash& hash) const;

    bool visible = false;

private:
    void ClearMarker(const EventOffer& offer) const;
    void RemoveAt(size_t index);

    GameList<EventOffer*> offers;
    GameList<ScenarioEventDefinition*> candidateEvents;
    GameList<EventTarget*> candidateTargets;
};
} // namespace Game
