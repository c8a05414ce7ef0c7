/*
 * Ties an achievement to a scenario event by key, reading the `used` flag of the event's
 * definition at each check.
 */
#include "Game/Data/Achievements/EventAchievements.h"

#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ScenarioEventAchievement* ScenarioEventAchievement::New()
{
    return static_cast<ScenarioEventAchievement*>(scriptrt::ObjectNew(StaticClass()));
}

bool ScenarioEventAchievement::IsMet(Nation*, AchievementManager*, GameSession*)
{
    const ScenarioEventManager* events = ScenarioEventManager::GetCurrent();
    if (events == nullptr)
        return false;
    // Kept apart from the pointer so that a failed lookup is remembered too. It is set only once a
    // manager exists, so checks made before that do not use up the lookup.
    if (!m_LookedUp)
    {
        m_Definition = events->LookupDefinition(eventKey);
        m_LookedUp = true;
    }
    return m_Definition != nullptr && m_Definition->used;
}

SCRIPTRT_CLASS(ScenarioEventAchievement, "Game.dll", "Game", "ScenarioEventAchievement", Achievement)
{
    c.Serializable();
    c.AddField("eventKey", &ScenarioEventAchievement::eventKey);
}
} // namespace Game
