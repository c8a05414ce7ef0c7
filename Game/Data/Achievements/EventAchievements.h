#pragma once

// The achievements the scenario-event manager checks after it showed or resolved an event.

#include "Game/Data/Achievements/AchievementManager.h"

namespace Game
{
class ScenarioEventDefinition;

// Met once the event of `eventKey` has been shown; its definition is looked up on the first check only
// (a key without a definition is never met). Never met without a scenario-event manager.
class ScenarioEventAchievement : public Achievement
{
    SCRIPTRT_MANAGED_CLASS(ScenarioEventAchievement)
public:
    static ScenarioEventAchievement* New();

    scriptrt::String* eventKey = nullptr;

    bool IsMet(Nation* nation, AchievementManager* manager, GameSession* session) override;

private:
    ScenarioEventDefinition* m_Definition = nullptr;
    bool m_LookedUp = false;
};
} // namespace Game
