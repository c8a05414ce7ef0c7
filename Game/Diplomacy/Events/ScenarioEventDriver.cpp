#include "Game/Diplomacy/Events/ScenarioEventDriver.h"

#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void ScenarioEventDriver::ProcessDay()
{
    // The sample scenario has no scripted roll of its own.
    ++processedDays;
}

SCRIPTRT_CLASS(ScenarioEventDriver, "Game.dll", "Game", "ScenarioEventDriver", VantoEngine::NovaBehaviour)
{
    c.AddField("eventManagerPrefab", &ScenarioEventDriver::eventManagerPrefab);
}
} // namespace Game
