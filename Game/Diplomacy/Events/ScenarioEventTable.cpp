/*
 * Rolls a list of event definitions for one nation and hands those that pass to the event manager.
 * Trigger walks the entries in list order, draws a chance for each, filters by target mode and
 * conditions, looks for targets and then starts a clone, so the table's own definition stays a
 * template for later rolls. The player's events are queued with growing delays, a computer
 * nation's are resolved on the spot.
 */
#include "Game/Diplomacy/Events/ScenarioEventTable.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ScenarioEventTableEntry* ScenarioEventTableEntry::New()
{
    auto* entry = static_cast<ScenarioEventTableEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->definition = ScenarioEventDefinition::New();
    return entry;
}

void ScenarioEventTable::Awake()
{
    // A list that is already there is kept; only a missing one is created.
    if (entries == nullptr)
        entries = scriptrt::List<ScenarioEventTableEntry*>::New();
}

bool ScenarioEventTable::IsPlayerNation(const Nation* nation)
{
    // Asks the session who the player is, whereas Trigger compares with the manager's player;
    // without a session the answer is false.
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr && nation != nullptr && session->GetPlayerNation() == nation;
}

void ScenarioEventTable::LoadTexts()
{
    for (int32_t i = 0; entries != nullptr && i < entries->Count(); ++i)
    {
        ScenarioEventTableEntry* entry = (*entries)[i];
        if (entry != nullptr && entry->definition != nullptr)
            entry->definition->LoadTexts();
    }
}

void ScenarioEventTable::Trigger(ScenarioEventManager& manager, Nation* nation, int32_t maximum)
{
    const bool isPlayer = nation != nullptr && nation == manager.GetPlayerNation();
    int32_t started = 0;
    for (int32_t i = 0; entries != nullptr && i < entries->Count(); ++i)
    {
        ScenarioEventTableEntry* entry = (*entries)[i];
        if (entry == nullptr || entry->definition == nullptr)
            continue;
        // The draw comes before the stage, mode and condition checks, so an entry that fails those
        // still uses up one random number. Moving the draw would change every seeded sequence
        // after it.
        if (VantoEngine::Random::Range(0.0f, 1.0f) > entry->probability)
            continue;
        ScenarioEventDefinition* definition = entry->definition;
        if (definition->GetStageCount() == 0)
        {
            GameLog::Warning(Keys::kEventTableNoStagesWarning + scriptrt::StringToUTF8(definition->eventKey));
            continue;
        }
        const int32_t mode = definition->targetMode;
        const bool fits =
            isPlayer
                ? (mode == ScenarioEventDefinition::kTargetPlayer || mode == ScenarioEventDefinition::kTargetAny)
                : (mode == ScenarioEventDefinition::kTargetComputer || mode == ScenarioEventDefinition::kTargetAny);
        if (fits && ScenarioEventManager::CheckDefinitionFor(nation, definition))
        {
            definition->FindTargets(nation);
            // Leaving here also skips the maximum check at the end of the loop.
            if (definition->LacksTargets())
                continue;
            ScenarioEventDefinition* clone = definition->Clone();
            if (isPlayer)
            {
                // The delay uses the count before it is raised: with a step of 3 the first event
                // gets delay 0, the second 3.
                manager.QueueEvent(clone, manager.beforeElectionsDelayStep * started);
                ++started;
            }
            else
            {
                // Not counted in started, so a maximum of 1 or more never cuts a computer nation's
                // walk short.
                manager.ChooseOption(clone, 0, nation, true);
            }
        }
        if (started >= maximum)
            break;
    }
}

SCRIPTRT_CLASS(ScenarioEventTableEntry, "Game.dll", "Game", "ScenarioEventTableEntry", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("probability", &ScenarioEventTableEntry::probability);
    c.AddField("definition", &ScenarioEventTableEntry::definition);
}

SCRIPTRT_CLASS(ScenarioEventTable, "Game.dll", "Game", "ScenarioEventTable", VantoEngine::NovaBehaviour)
{
    c.AddField("entries", &ScenarioEventTable::entries);
    c.AddMethod<&ScenarioEventTable::Awake>("Awake");
}
} // namespace Game
