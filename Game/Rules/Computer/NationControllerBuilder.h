#pragma once

// The session's builder of the nations' controllers, made from the scenario's prefab. Its templates
// (one per definition) say which nations they cover and which rule factories to run; a default
// template covers the nations no template names, and player templates give the player's nation its
// own controllers. At the start of play it builds every controller; a nation created later gets one
// from the default template; a nation leaving play loses its controller. It takes the controllers'
// turn in the clock's time group: registered controllers tick in list order, each a step of its own
// (a fault ends that nation's day only). One member for all keeps their order and their place among
// the group's other members the same in a loaded game as in the game that carried on. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Time/TimedObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class GameObject;
}

namespace Game
{
class ControllerBehaviourFactory;
class ControllerTemplate;
class ControllerState;
class ControllerTemplateDefinition;
class Nation;
class NationController;
class ScenarioDefinition;
class StateHash;
class BinaryReader;
class BinaryWriter;
class WorldRegistry;

class NationControllerBuilder : public VantoEngine::NovaBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(NationControllerBuilder)
public:
    using FactoryList = scriptrt::List<ControllerBehaviourFactory*>;

    // Scene data.
    scriptrt::List<ControllerTemplateDefinition*>* definitions = nullptr;
    scriptrt::List<ControllerTemplate*>* playerTemplates = nullptr;
    int32_t defaultTemplateIndex = 0;
    bool useDefaultTemplate = true;
    VantoEngine::GameObject* controllerPrefab = nullptr; // optional: a plain object without it

    // Engine messages: Awake drops the factories its check refuses (each logged) and builds the
    // templates; Start joins the clock's group; OnDestroy leaves it and stops hearing of removed nations.
    void Awake();
    void Start();
    void OnDestroy();
    // Out of the clock's group at once (a builder the session replaces).
    void LeaveClock();
    // Every registered controller's day, in list order.
    void Tick() override;

    // Every problem of the definitions (a factory of no rule kind, a source of another kind).
    std::vector<std::string> Check() const;
    // The templates again, one per definition in order (the scene's set-up; nothing runs it in play).
    void BuildTemplates();

    // When play starts, and when a load has made the saved nations: the templates claim the scenario's
    // nations in order (a name once), the default template takes the rest (restoring: also the nations
    // made during play), then the player templates. A world whose controllers exist keeps them.
    void CreateControllers(ScenarioDefinition* scenario, WorldRegistry* registry, bool restoring);
    // Bound to the nation (none: the registry's nation of the name), the rules of both lists made and
    // parented, registered when asked, listed. None when no nation could be bound.
    NationController* CreateController(scriptrt::String* name, FactoryList* first, FactoryList* second,
                                       bool registerWithClock, Nation* nation);
    NationController* CreateController(scriptrt::String* name, const ControllerTemplate& from, bool registerWithClock,
                                       Nation* nation);
    // Nothing for a missing controller or one without a nation; otherwise the nation lets it go, it
    // leaves the clock's group and the list and is destroyed.
    void RemoveController(NationController* controller);
    // The rules' state of every live controller, by nation index (a nation's controllers in list order).
    GameList<ControllerState*> SaveStates() const;
    // Each saved controller's rules given their state: matched to the live controllers of its nation
    // in order, and rule by rule in list order where the kinds agree.
    void ApplyStates(const GameList<ControllerState*>& states);
    void AddToStateHash(StateHash& hash) const;
    static void WriteStates(BinaryWriter& writer, const GameList<ControllerState*>& states);
    static void ReadStates(BinaryReader& reader, GameList<ControllerState*>& into);

    // The template at the default index; none past the end of the definitions.
    ControllerTemplate* GetDefaultTemplate() const;

    const GameList<NationController*>& GetControllers() const { return controllers; }
    const GameList<ControllerTemplate*>& GetTemplates() const { return templates; }
    bool GetUseDefaultTemplate() const { return useDefaultTemplate; }
    void SetUseDefaultTemplate(bool value) { useDefaultTemplate = value; }
    ScenarioDefinition* GetScenario() const { return scenario; }
    void SetScenario(ScenarioDefinition* value) { scenario = value; }

private:
    static void OnNationRemoved(scriptrt::ManagedObject* listener, Nation* nation);
    void ListenToRegistry(WorldRegistry* registry);

    GameList<NationController*> controllers;
    GameList<ControllerTemplate*> templates;
    ScenarioDefinition* scenario = nullptr;
    WorldRegistry* heardRegistry = nullptr;
    bool joined = false;
};
} // namespace Game
