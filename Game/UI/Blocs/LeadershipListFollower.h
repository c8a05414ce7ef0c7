#pragma once

// The start of a leadership screen's list that follows the world's nations: one entry per nation of the
// world registry, an entry added for each nation the registry makes and taken out for each it removes;
// on each refresh the registry's list taken up again (a load makes the nations anew unannounced) and
// the entries ordered by the value the player's leadership draws from them, the largest first. It
// listens from its start to its destruction. Main thread only.

#include "Game/Modules/LeadershipValueComparer.h"
#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class WorldRegistry;

class LeadershipListFollower : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(LeadershipListFollower)
public:
    // Whether an entry is the entry of one nation.
    struct SameNation
    {
        const Nation* nation;
        bool operator()(const LeadershipValueEntry& entry) const { return entry.nation == nation; }
    };

    // With a session and its registry: an entry per nation and both registry events heard.
    void Start();
    void OnDestroy();
    // Takes up the registry's nations again (a restarted registry raises neither event), then orders
    // the entries for the player's leadership; no order without one.
    void Refresh() override;

    const GameList<LeadershipValueEntry>& GetEntries() const { return entries; }
    void OnNationCreated(Nation* nation);
    void OnNationRemoved(Nation* nation);

    // State.
    WorldRegistry* heardRegistry = nullptr;
    LeadershipValueComparer* comparer = nullptr;

private:
    // Drops the entries of nations the registry no longer lists and adds those it lists anew.
    void TakeUpRegistry();
    static void HeardNationCreated(scriptrt::ManagedObject* listener, Nation* nation);
    static void HeardNationRemoved(scriptrt::ManagedObject* listener, Nation* nation);

    GameList<LeadershipValueEntry> entries;
};
} // namespace Game
