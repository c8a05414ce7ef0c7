#pragma once

// The session's manager of the nations' scene objects: made from the scenario's prefab, it makes one
// object per nation at the start of a new game (from its current configuration entry) and one for
// each rebel nation (its rebel entry), each under its nation's game object and bound to it, and
// destroys a rebel's object when the rebel nation leaves play. Disabled, it makes nothing. Main thread
// only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class Nation;
class NationObject;
class NationObjectEntry;
class ScenarioDefinition;
class WorldRegistry;

class NationObjectManager : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NationObjectManager)
public:
    bool enabled = true;
    NationObject* prefab = nullptr;
    scriptrt::List<NationObjectEntry*>* entries = nullptr;
    int32_t currentIndex = 0;
    NationObjectEntry* rebelEntry = nullptr;
    NationObjectEntry* campaignEntry = nullptr;

    void Awake();
    void SetScenario(ScenarioDefinition* value) { scenario = value; }
    ScenarioDefinition* GetScenario() const { return scenario; }
    // The start of play: a new game gives every nation of the registry its object; the player's nation
    // then collects the objects under it (a loaded game's saved choice among them).
    void StartPlay(ScenarioDefinition* current, WorldRegistry* registry, bool loaded);
    // The entry at the current index; null past the end.
    NationObjectEntry* GetCurrentEntry() const;
    // An instance of the prefab named `name` under the nation's game object, bound to the nation, with
    // copies of the two lists; `activate` lets it join its time group.
    NationObject* Spawn(scriptrt::String* name, scriptrt::List<scriptrt::String*>* firstKeys,
                        scriptrt::List<scriptrt::String*>* secondKeys, bool activate, Nation* nation);
    // Spawn from the entry (none: empty lists), the object then the nation's active one.
    NationObject* SpawnFromEntry(scriptrt::String* nationName, const NationObjectEntry* entry, bool activate,
                                 Nation* nation);
    // Its nation lets it go, it leaves its time group and the list, and it is destroyed.
    void Despawn(NationObject* object);
    const GameList<NationObject*>& GetObjects() const { return objects; }

private:
    ScenarioDefinition* scenario = nullptr;
    GameList<NationObject*> objects;
};
} // namespace Game
