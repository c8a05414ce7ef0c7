/*
 * Keeps a list of nations in step with the world registry and sorts it by the player's leadership.
 * Start fills the entries and subscribes to two registry events, whose static handlers hand over
 * to the instance methods. Refresh compares the entries with the registry again before sorting,
 * and OnDestroy unsubscribes. The three share heardRegistry, which is null until Start has found a
 * registry.
 */
#include "Game/UI/Blocs/LeadershipListFollower.h"

#include <algorithm>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/UI/Blocs/LeadershipViewSettings.h"

namespace Game
{
void LeadershipListFollower::Start()
{
    const GameSession* session = GameSession::GetCurrent();
    WorldRegistry* registry = session != nullptr ? session->GetWorldRegistry() : nullptr;
    // A second Start on the same registry would subscribe again, so it stops here with the entries
    // untouched.
    if (registry == nullptr || registry == heardRegistry)
        return;
    heardRegistry = registry;
    entries.clear();
    for (Nation* nation : registry->GetNations())
        OnNationCreated(nation);
    registry->NationCreated.Add(this, &LeadershipListFollower::HeardNationCreated);
    registry->NationRemoved.Add(this, &LeadershipListFollower::HeardNationRemoved);
}

void LeadershipListFollower::OnDestroy()
{
    // The registry outlives the screens: a destroyed list must not be called again.
    if (heardRegistry == nullptr)
        return;
    heardRegistry->NationCreated.Remove(this, &LeadershipListFollower::HeardNationCreated);
    heardRegistry->NationRemoved.Remove(this, &LeadershipListFollower::HeardNationRemoved);
    heardRegistry = nullptr;
}

void LeadershipListFollower::TakeUpRegistry()
{
    // A load, a new game or a scenario switch makes the nations anew without either event.
    const GameList<Nation*>& nations = heardRegistry->GetNations();
    // Dropping comes before adding. With entries A, B and a registry of B, C, A goes, B keeps its
    // place and C is appended, giving B, C.
    std::erase_if(entries, [&nations](const LeadershipValueEntry& entry)
                  { return std::find(nations.begin(), nations.end(), entry.nation) == nations.end(); });
    for (Nation* nation : nations)
        OnNationCreated(nation);
}

void LeadershipListFollower::Refresh()
{
    if (heardRegistry != nullptr)
        TakeUpRegistry();
    BlocLeadership* leadership = LeadershipViewSettings::GetPlayerLeadership();
    if (leadership == nullptr)
        return;
    // The comparer belongs to one leadership, so it is kept between refreshes until the player's
    // leadership is another object.
    if (comparer == nullptr || comparer->leadership != leadership)
        comparer = LeadershipValueComparer::New(leadership);
    comparer->Sort(entries);
}

void LeadershipListFollower::OnNationCreated(Nation* nation)
{
    // TakeUpRegistry offers listed nations again on each refresh, so this check keeps them from
    // being entered twice.
    if (nation != nullptr && std::none_of(entries.begin(), entries.end(), SameNation{nation}))
        entries.push_back({nation, 0});
}

void LeadershipListFollower::OnNationRemoved(Nation* nation)
{
    entries.erase(std::remove_if(entries.begin(), entries.end(), SameNation{nation}), entries.end());
}

void LeadershipListFollower::HeardNationCreated(scriptrt::ManagedObject* listener, Nation* nation)
{
    // The cast holds because Start and OnDestroy pass this as the listener.
    static_cast<LeadershipListFollower*>(listener)->OnNationCreated(nation);
}

void LeadershipListFollower::HeardNationRemoved(scriptrt::ManagedObject* listener, Nation* nation)
{
    static_cast<LeadershipListFollower*>(listener)->OnNationRemoved(nation);
}

SCRIPTRT_CLASS(LeadershipListFollower, "Game.dll", "Game", "LeadershipListFollower", NationComponent)
{
    c.AddMethod<&LeadershipListFollower::Start>("Start");
    c.AddMethod<&LeadershipListFollower::OnDestroy>("OnDestroy");
    c.AddField("heardRegistry", &LeadershipListFollower::heardRegistry);
    c.AddField("comparer", &LeadershipListFollower::comparer);
}
} // namespace Game
