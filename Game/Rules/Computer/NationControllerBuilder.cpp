/*
 * Makes the controllers of a scenario's nations from templates, ticks them with the game clock and
 * carries their rules' state through saves. Awake turns the designer's definitions into templates,
 * and CreateControllers then hands out nations by name, gives the rest to the default template and
 * adds the player's own. The controller list is the shared state: Tick, saving, hashing and
 * removal work on it. States are matched to controllers by nation and to rules by position, so
 * ApplyStates needs the controllers built first, with the factories in the order they had at the
 * save.
 */
#include "Game/Rules/Computer/NationControllerBuilder.h"

#include <algorithm>
#include <utility>

#include "Game/Data/Keys.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Computer/ControllerTemplate.h"
#include "Game/Rules/Computer/NationController.h"
#include "Game/Rules/Computer/NationRule.h"
#include "Game/Rules/Computer/NationRuleFactory.h"
#include "Game/Rules/Computer/NationRuleState.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// A nation index, its rebel flag and a rule count.
constexpr size_t kSavedControllerLeastBytes = 9;

// Null for a missing nation as well as for one without a definition, so callers have to cope with
// a null name.
scriptrt::String* BuilderNationName(const Nation* nation)
{
    const NationDefinition* definition = nation != nullptr ? nation->GetDefinition() : nullptr;
    return definition != nullptr ? definition->key : nullptr;
}

// Appends one rule per factory that yields one, in factory order. That order is also the order of
// execution and the one by which saved rule states find their rule again, so moving a factory
// changes both.
void BuilderAddRules(NationController& controller, NationControllerBuilder::FactoryList* factories,
                     GameList<NationRule*>& rules)
{
    const std::string owner = scriptrt::StringToUTF8(controller.GetControllerName());
    for (int32_t i = 0; factories != nullptr && i < factories->Count(); ++i)
    {
        const ControllerBehaviourFactory* factory = (*factories)[i];
        NationRule* rule = factory != nullptr ? factory->Create(&controller) : nullptr;
        // A null factory, or one that makes nothing, leaves no gap: with factories A, null, B the
        // rule of B stands at index 1.
        if (rule == nullptr)
            continue;
        const std::string name = std::string(NationRuleFactory::GetKindName(rule->GetKind())) + " (" + owner + ")";
        rule->get_gameObject()->set_name(scriptrt::StringNew(name.c_str()));
        rule->get_transform()->SetParent(controller.get_transform(), false);
        rules.push_back(rule);
    }
}
} // namespace

// Brings the designer data into a usable state, then builds from it. The lists may arrive null and
// are made here, because the loop below reads the definitions unchecked.
void NationControllerBuilder::Awake()
{
    if (definitions == nullptr)
        definitions = scriptrt::List<ControllerTemplateDefinition*>::New();
    if (playerTemplates == nullptr)
        playerTemplates = scriptrt::List<ControllerTemplate*>::New();
    // The check runs before the drop, while the factories it reports are still in their
    // definitions.
    for (const std::string& problem : Check())
        GameLog::Error(problem + Keys::kControllerFactoryDroppedText);
    for (int32_t i = 0; i < definitions->Count(); ++i)
        if (ControllerTemplateDefinition* definition = (*definitions)[i])
            definition->DropInvalidFactories();
    // Last, because the templates take over the definitions' factory lists, which should have been
    // through the drop by then.
    BuildTemplates();
}

void NationControllerBuilder::Start()
{
    if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
    {
        clock->AddToTimeGroup(this, NationController::s_TimeGroup);
        // Remembers that the clock was really joined: without a live clock nothing was added, and
        // LeaveClock then has nothing to take back.
        joined = true;
    }
}

void NationControllerBuilder::LeaveClock()
{
    if (GameClock* clock = TimeGroup::GetClock(); joined && VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(this, NationController::s_TimeGroup);
    // Cleared even when the clock is already gone, so a second call does nothing.
    joined = false;
}

void NationControllerBuilder::Tick()
{
    // By index: a rule may make or remove a nation, and with it a controller.
    for (size_t i = 0; i < controllers.size(); ++i)
    {
        NationController* controller = controllers[i];
        // Controllers made without registration, such as the player's, stay in the list but get no
        // turn here.
        if (!VantoEngine::IsAlive(controller) || !controller->IsRegistered())
            continue;
        // The try stands inside the loop, so a rule that throws a managed exception ends its own
        // controller's day and the loop goes on to the next. Exceptions of other types are not
        // caught here.
        try
        {
            controller->Tick();
        }
        catch (const scriptrt::ManagedException& failure)
        {
            auto* error = static_cast<scriptrt::Exception*>(failure.Object());
            const GameClock* clock = TimeGroup::GetClock();
            GameLog::Error("NationController \"" + scriptrt::StringToUTF8(controller->GetControllerName()) +
                           "\" failed on day " + std::to_string(clock != nullptr ? clock->GetDay() : 0) + ": " +
                           error->GetClass()->name + ": " + scriptrt::StringToUTF8(error->GetMessage()));
        }
    }
}

// Gives up both places that hold this builder as a listener, the clock's time group and the
// registry's removal event, so neither calls it after its end.
void NationControllerBuilder::OnDestroy()
{
    LeaveClock();
    ListenToRegistry(nullptr);
}

// Gathers the problems of all definitions without changing them; null entries count as no problem.
std::vector<std::string> NationControllerBuilder::Check() const
{
    std::vector<std::string> problems;
    for (int32_t i = 0; definitions != nullptr && i < definitions->Count(); ++i)
        if (const ControllerTemplateDefinition* definition = (*definitions)[i])
            for (std::string& problem : definition->Check())
                problems.push_back(std::move(problem));
    return problems;
}

// Can be run again: the holders of earlier templates are destroyed and the list is refilled from
// the definitions. Template i belongs to definition i, which GetDefaultTemplate relies on.
void NationControllerBuilder::BuildTemplates()
{
    for (size_t i = templates.size(); i-- > 0;)
        if (VantoEngine::IsAlive(templates[i]))
            VantoEngine::Object::Destroy(templates[i]->get_gameObject());
    templates.clear();
    for (int32_t i = 0; definitions != nullptr && i < definitions->Count(); ++i)
    {
        const ControllerTemplateDefinition* definition = (*definitions)[i];
        // A null definition still gets a holder and an empty template. Skipping it would shift the
        // later templates: with definitions A, null, B and a default index of 2, B has to stay at
        // 2.
        auto* holder = VantoEngine::GameObject::New(definition != nullptr ? definition->name : nullptr);
        holder->get_transform()->SetParent(get_transform(), false);
        ControllerTemplate* made = holder->AddComponent<ControllerTemplate>();
        if (definition != nullptr)
        {
            // The lists are shared with the definition, not copied, so a change to one shows in
            // the other.
            made->nationNames = definition->nationNames;
            made->firstFactories = definition->firstFactories;
            made->secondFactories = definition->secondFactories;
        }
        // Called once the fields are set, so that it finds the names and factories in place.
        made->Awake();
        templates.push_back(made);
    }
}

ControllerTemplate* NationControllerBuilder::GetDefaultTemplate() const
{
    // The index is designer data and is held against both lists: with two definitions, 2 or -1
    // gives no default template, as does any index before the templates are built.
    if (defaultTemplateIndex < 0 || definitions == nullptr || defaultTemplateIndex >= definitions->Count() ||
        static_cast<size_t>(defaultTemplateIndex) >= templates.size())
        return nullptr;
    return templates[static_cast<size_t>(defaultTemplateIndex)];
}

// Assigns in a fixed order: names listed by templates first, then the default template for the
// names left over, then the player's templates. Each pass depends on what the earlier ones have
// used up.
void NationControllerBuilder::CreateControllers(ScenarioDefinition* current, WorldRegistry* registry, bool restoring)
{
    // A call without a scenario goes on with the one given before.
    if (current != nullptr)
        scenario = current;
    ListenToRegistry(registry);
    // The controllers of nations gone with an earlier game go from the list; a world that has its
    // controllers already (a load builds them before the start of play) keeps them.
    controllers.erase(std::remove_if(controllers.begin(), controllers.end(),
                                     [](NationController* controller) {
                                         return !VantoEngine::IsAlive(controller) ||
                                                !Nation::IsAlive(controller->GetNation());
                                     }),
                      controllers.end());
    // One controller left over is enough to stop here; nothing is added to a list that is partly
    // filled.
    if (!controllers.empty())
        return;
    GameSession* session = GameSession::GetCurrent();
    Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    scriptrt::String* playerName = BuilderNationName(player);
    // The scenario's nation entries, in order, the player's left out.
    GameList<scriptrt::String*> names;
    for (int32_t i = 0;
         scenario != nullptr && scenario->nationDefinitions != nullptr && i < scenario->nationDefinitions->Count(); ++i)
        if (const NationDefinition* entry = (*scenario->nationDefinitions)[i];
            entry != nullptr && entry->key != nullptr && !scriptrt::StringEquals(entry->key, playerName))
            names.push_back(entry->key);
    // Takes a name out of the open ones and tells whether it was there. If two templates both list
    // "a", the earlier one gets it and the later one's claim fails; a name outside the scenario,
    // or the player's, fails too.
    const auto claim = [&names](const scriptrt::String* name)
    {
        const auto found =
            std::find_if(names.begin(), names.end(),
                         [name](const scriptrt::String* left) { return scriptrt::StringEquals(left, name); });
        if (found == names.end())
            return false;
        names.erase(found);
        return true;
    };
    for (ControllerTemplate* made : templates)
    {
        for (int32_t i = 0; made->nationNames != nullptr && i < made->nationNames->Count(); ++i)
        {
            scriptrt::String* name = (*made->nationNames)[i];
            // No nation is passed, so the binding looks it up by name. A claimed name stays used
            // up even if that fails, and the default template does not try it again.
            if (claim(name))
                CreateController(name, *made, true, nullptr);
        }
    }
    // What is still in the names here was claimed by no template. Without a usable default
    // template those nations stay without a controller.
    if (ControllerTemplate* defaults = GetDefaultTemplate(); useDefaultTemplate && defaults != nullptr)
    {
        for (scriptrt::String* name : GameList<scriptrt::String*>(names))
            CreateController(name, *defaults, true, nullptr);
        // A saved game's nations made during play (rebels among them) had theirs from the default
        // template when they were made.
        for (const GameList<Nation*>* made : {registry != nullptr ? &registry->GetNations() : nullptr,
                                              registry != nullptr ? &registry->GetRebelNations() : nullptr})
            for (size_t i = 0; restoring && made != nullptr && i < made->size(); ++i)
                if (Nation* nation = (*made)[i];
                    Nation::IsAlive(nation) && nation != player && !VantoEngine::IsAlive(nation->GetController()))
                    CreateController(BuilderNationName(nation), *defaults, true, nation);
    }
    // Each live player template adds a controller of its own to the same nation. They are not
    // registered, so the daily tick leaves them out, and the nation itself points to the last one
    // bound.
    for (int32_t i = 0; Nation::IsAlive(player) && playerTemplates != nullptr && i < playerTemplates->Count(); ++i)
    {
        ControllerTemplate* made = (*playerTemplates)[i];
        if (!VantoEngine::IsAlive(made))
            continue;
        NationController* controller = CreateController(playerName, *made, false, player);
        if (controller == nullptr)
            continue;
        // An empty key counts as none and leaves the display text unset.
        if (made->displayTextKey != nullptr && made->displayTextKey->Length() > 0)
            controller->SetDisplayText(TextTable::LookUp(made->displayTextKey));
        controller->SetTemplateReference(made->reference);
    }
}

NationController* NationControllerBuilder::CreateController(scriptrt::String* name, const ControllerTemplate& from,
                                                            bool registerWithClock, Nation* nation)
{
    return CreateController(name, from.firstFactories, from.secondFactories, registerWithClock, nation);
}

// Builds in an order the parts depend on: name, binding, rules, registration. Returns null, with
// nothing listed, when no nation can be bound.
NationController* NationControllerBuilder::CreateController(scriptrt::String* name, FactoryList* first,
                                                            FactoryList* second, bool registerWithClock, Nation* nation)
{
    VantoEngine::GameObject* holder = VantoEngine::IsAlive(controllerPrefab)
                                          ? VantoEngine::Object::Instantiate(controllerPrefab)
                                          : VantoEngine::GameObject::New(name);
    // Set for both cases, since an instance of the prefab does not come with the nation's name.
    holder->set_name(name);
    NationController* controller = holder->AddComponent<NationController>();
    // Before the binding, which searches by this name when no nation is given, and before the
    // rules, whose objects carry it in theirs.
    controller->SetControllerName(name);
    GameSession* session = GameSession::GetCurrent();
    if (!controller->BindToNation(nation, session != nullptr ? session->GetWorldRegistry() : nullptr))
    {
        // Not listed and not returned: nothing else holds it.
        VantoEngine::Object::Destroy(holder);
        return nullptr;
    }
    // After the binding, because a rule may read the controller's nation as soon as it is set up,
    // as LevelUpBehaviour::Init does.
    BuilderAddRules(*controller, first, controller->GetFirstRules());
    BuilderAddRules(*controller, second, controller->GetSecondRules());
    if (registerWithClock)
        controller->Register();
    // Added at the end: a registered controller made during Tick is still reached by that same
    // loop, which reads the size anew on each turn.
    controllers.push_back(controller);
    return controller;
}

void NationControllerBuilder::RemoveController(NationController* controller)
{
    if (!VantoEngine::IsAlive(controller) || controller->GetNation() == nullptr)
        return;
    // The nation may already point to another of its controllers, as the player's can; that link
    // has to survive the removal of this one.
    if (Nation* nation = controller->GetNation(); Nation::IsAlive(nation) && nation->GetController() == controller)
        nation->SetController(nullptr);
    controller->Unregister();
    // Unlisted before its object is destroyed, so the list keeps no pointer to it.
    controllers.erase(std::remove(controllers.begin(), controllers.end(), controller), controllers.end());
    VantoEngine::Object::Destroy(controller->get_gameObject());
}

// Gives one state per live controller of a live nation, in an order that does not hang on when
// different nations' controllers were made. The save and the state hash both build on this.
GameList<ControllerState*> NationControllerBuilder::SaveStates() const
{
    GameList<NationController*> live;
    for (NationController* controller : controllers)
        if (VantoEngine::IsAlive(controller) && Nation::IsAlive(controller->GetNation()))
            live.push_back(controller);
    // Ordinary nations come before rebels, then by index: ordinary 3 stands before rebel 1. The
    // sort is stable because several controllers of the player share one key and have to keep
    // their list order, by which ApplyStates pairs them again.
    std::stable_sort(live.begin(), live.end(),
                     [](const NationController* a, const NationController* b)
                     {
                         return std::pair(a->GetNation()->IsRebel(), a->GetNation()->GetIndex()) <
                                std::pair(b->GetNation()->IsRebel(), b->GetNation()->GetIndex());
                     });
    GameList<ControllerState*> states;
    for (NationController* controller : live)
    {
        ControllerState* state =
            ControllerState::New(controller->GetNation()->GetIndex(), controller->GetNation()->IsRebel());
        // First list, then second: ApplyStates joins the two in the same order.
        for (const GameList<NationRule*>* rules : {&controller->GetFirstRules(), &controller->GetSecondRules()})
            for (NationRule* rule : *rules)
            {
                if (!VantoEngine::IsAlive(rule))
                    continue;
                NationRuleState* saved = NationRuleState::New(rule->GetKind());
                rule->SaveState(*saved);
                state->rules.push_back(saved);
            }
        states.push_back(state);
    }
    return states;
}

// Hands saved states to controllers that already exist; none is made here. A controller without a
// state, or a state without a controller, is left alone.
void NationControllerBuilder::ApplyStates(const GameList<ControllerState*>& states)
{
    GameList<NationController*> unmatched;
    for (NationController* controller : controllers)
        if (VantoEngine::IsAlive(controller) && Nation::IsAlive(controller->GetNation()))
            unmatched.push_back(controller);
    for (const ControllerState* state : states)
    {
        const auto found = std::find_if(unmatched.begin(), unmatched.end(),
                                        [state](const NationController* controller)
                                        {
                                            return controller->GetNation()->GetIndex() == state->nationIndex &&
                                                   controller->GetNation()->IsRebel() == state->rebel;
                                        });
        if (found == unmatched.end())
            continue;
        NationController* controller = *found;
        // Each controller takes one state at most. With two states for the same nation, the first
        // goes to its first controller in the list and the second to the next.
        unmatched.erase(found);
        GameList<NationRule*> rules = controller->GetFirstRules();
        rules.insert(rules.end(), controller->GetSecondRules().begin(), controller->GetSecondRules().end());
        // Pairs by position up to the shorter list, and the kind has to agree: saved kinds 9, 12
        // against rules 12, 9 restore nothing, and those rules keep the state they were made with.
        for (size_t i = 0; i < rules.size() && i < state->rules.size(); ++i)
            if (VantoEngine::IsAlive(rules[i]) && rules[i]->GetKind() == state->rules[i]->kind)
                rules[i]->RestoreState(*state->rules[i]);
    }
}

// Hashes what a save would hold, so a rule field missing from SaveState does not count here. The
// counts go in ahead of their entries to keep the borders apart: one rule and then two differs
// from two and then one.
void NationControllerBuilder::AddToStateHash(StateHash& hash) const
{
    const GameList<ControllerState*> states = SaveStates();
    hash.AddInt(static_cast<int64_t>(states.size()));
    for (const ControllerState* state : states)
    {
        hash.AddInt(state->nationIndex);
        hash.AddBool(state->rebel);
        hash.AddInt(static_cast<int64_t>(state->rules.size()));
        for (const NationRuleState* rule : state->rules)
            rule->AddToStateHash(hash);
    }
}

void NationControllerBuilder::WriteStates(BinaryWriter& writer, const GameList<ControllerState*>& states)
{
    writer.WriteInt32(static_cast<int32_t>(states.size()));
    for (const ControllerState* state : states)
        state->Write(writer);
}

void NationControllerBuilder::ReadStates(BinaryReader& reader, GameList<ControllerState*>& into)
{
    into.clear();
    const int32_t count = reader.ReadCount(kSavedControllerLeastBytes);
    // Stops at the first failed read, so the list can end up shorter than the count; the caller
    // has to ask the reader whether it failed.
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
        into.push_back(ControllerState::Read(reader));
}

// Moves the removal listener from the old registry to the new one; null just ends the listening.
// Calling it again with the same registry changes nothing, which keeps the handler from being
// added twice.
void NationControllerBuilder::ListenToRegistry(WorldRegistry* registry)
{
    if (registry == heardRegistry)
        return;
    if (heardRegistry != nullptr)
        heardRegistry->NationRemoved.Remove(this, &NationControllerBuilder::OnNationRemoved);
    if (registry != nullptr)
        registry->NationRemoved.Add(this, &NationControllerBuilder::OnNationRemoved);
    heardRegistry = registry;
}

void NationControllerBuilder::OnNationRemoved(scriptrt::ManagedObject* listener, Nation* nation)
{
    auto* builder = static_cast<NationControllerBuilder*>(listener);
    if (!VantoEngine::IsAlive(builder) || nation == nullptr)
        return;
    // Every controller of the nation (the player's may carry several).
    for (NationController* controller : GameList<NationController*>(builder->controllers))
        if (VantoEngine::IsAlive(controller) && controller->GetNation() == nation)
            builder->RemoveController(controller);
}

// Makes the designer's fields and the three engine messages known to the runtime by name. Tick is
// not among them: its calls come through the clock group joined in Start.
SCRIPTRT_CLASS(NationControllerBuilder, "Game.dll", "Game", "NationControllerBuilder", VantoEngine::NovaBehaviour)
{
    c.AddField("definitions", &NationControllerBuilder::definitions);
    c.AddField("playerTemplates", &NationControllerBuilder::playerTemplates);
    c.AddField("defaultTemplateIndex", &NationControllerBuilder::defaultTemplateIndex);
    c.AddField("useDefaultTemplate", &NationControllerBuilder::useDefaultTemplate);
    c.AddField("controllerPrefab", &NationControllerBuilder::controllerPrefab);
    c.AddMethod<&NationControllerBuilder::Awake>("Awake");
    c.AddMethod<&NationControllerBuilder::Start>("Start");
    c.AddMethod<&NationControllerBuilder::OnDestroy>("OnDestroy");
}
} // namespace Game
