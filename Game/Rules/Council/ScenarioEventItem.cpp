/*
 * This effect hands its event name to the current scenario-event manager when applied and does
 * nothing when reverted; it only reads Applied, so setting and clearing that flag is left to the
 * caller.
 */
#include "Game/Rules/Council/ScenarioEventItem.h"

#include "Game/Diplomacy/Events/ScenarioEventManager.h"

namespace Game
{
ScenarioEventItem* ScenarioEventItem::New()
{
    auto* item = static_cast<ScenarioEventItem*>(scriptrt::ObjectNew(StaticClass()));
    item->InitEffect(kKind);
    return item;
}

void ScenarioEventItem::ApplyTo(GameList<Nation*>& nations)
{
    static_cast<void>(nations);
    if (Applied)
        return;
    // The null nation leaves the choice of target to the manager.
    if (ScenarioEventManager* events = ScenarioEventManager::GetCurrent())
        events->TriggerEvent(eventName, nullptr, -1, false);
}

void ScenarioEventItem::RevertFrom(GameList<Nation*>& nations)
{
    static_cast<void>(nations);
}

SCRIPTRT_CLASS(ScenarioEventItem, "Game.dll", "Game", "ScenarioEventItem", ResolutionEffect)
{
    c.AddField("eventName", &ScenarioEventItem::eventName);
}
} // namespace Game
