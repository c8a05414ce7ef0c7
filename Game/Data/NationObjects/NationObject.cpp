/*
 * Ties a scene object to a nation and moves it in and out of the clock's time group. BindNation
 * must come before Activate, which does nothing while the nation is null, and OnDestroy leaves the
 * group through Deactivate.
 */
#include "Game/Data/NationObjects/NationObject.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldRegistry.h"

namespace Game
{
void NationObject::Awake()
{
    // A list that is already set before Awake is kept; only a null one is replaced.
    if (firstKeys == nullptr)
        firstKeys = scriptrt::List<scriptrt::String*>::New();
    if (secondKeys == nullptr)
        secondKeys = scriptrt::List<scriptrt::String*>::New();
}

void NationObject::OnDestroy()
{
    Deactivate();
}

void NationObject::Activate()
{
    if (nation == nullptr)
        return;
    if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
        clock->AddToTimeGroup(this, timeGroup);
}

void NationObject::Deactivate()
{
    // The nation is not tested here, because Despawn unbinds the object first. The group is found
    // by the current timeGroup, so that field must not change between Activate and Deactivate.
    if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(this, timeGroup);
}

void NationObject::BindNation(Nation* target)
{
    if (target == nullptr)
    {
        // Without a session or a registry the search gives null, which also clears an earlier
        // binding.
        const GameSession* session = GameSession::GetCurrent();
        const WorldRegistry* registry = session != nullptr ? session->GetWorldRegistry() : nullptr;
        target = registry != nullptr ? registry->FindNationByName(get_name()) : nullptr;
    }
    nation = target;
}

SCRIPTRT_CLASS(NationObject, "Game.dll", "Game", "NationObject", VantoEngine::NovaBehaviour)
{
    c.AddField("timeGroup", &NationObject::timeGroup);
    c.AddField("firstKeys", &NationObject::firstKeys);
    c.AddField("secondKeys", &NationObject::secondKeys);
    c.AddMethod<&NationObject::Awake>("Awake");
    c.AddMethod<&NationObject::OnDestroy>("OnDestroy");
}
} // namespace Game
