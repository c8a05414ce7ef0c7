#pragma once

// The host of one computer-led nation's rules: a behaviour under the nation's game object with two rule
// lists made from a template's factories. Registered, it ticks once a game day with the builder's turn
// in the clock's time group: at peace it runs the first list, at war the first and then the second (the
// war rules). Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Object;
}

namespace Game
{
class Nation;
class NationRule;
class WorldRegistry;

// also called NationAIHost, NationAiController
class NationController : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NationController)
public:
    // The clock's time group the controllers tick in; nothing assigns another.
    static int32_t s_TimeGroup;

    Nation* GetNation() const { return nation; }
    void SetNation(Nation* value) { nation = value; }
    scriptrt::String* GetControllerName() const { return controllerName; }
    void SetControllerName(scriptrt::String* value) { controllerName = value; }
    scriptrt::String* GetDisplayText() const { return displayText; }
    void SetDisplayText(scriptrt::String* value) { displayText = value; }
    VantoEngine::Object* GetTemplateReference() const { return templateReference; }
    void SetTemplateReference(VantoEngine::Object* value) { templateReference = value; }
    GameList<NationRule*>& GetFirstRules() { return firstRules; }
    GameList<NationRule*>& GetSecondRules() { return secondRules; }

    // To the given nation or, none given, the registry's nation of the controller's name: the nation's
    // controller becomes this one and the object moves under the nation's. A name without a nation is
    // warned of and leaves the controller unbound (false).
    bool BindToNation(Nation* target, const WorldRegistry* registry);
    // The first rule of the kind in the first list, else in the second; none.
    NationRule* FindBehaviour(int32_t kind) const;
    void RunFirst();
    void RunSecond();
    // Ticks with the builder's turn in the clock's group (only when bound); no longer.
    void Register();
    void Unregister() { registered = false; }
    bool IsRegistered() const { return registered; }

    // Nothing for a missing or removed nation; the war step at war, else the peace step.
    void Tick();
    virtual void OnPeaceDay() { RunFirst(); }
    virtual void OnWarDay()
    {
        RunFirst();
        RunSecond();
    }

    Nation* nation = nullptr;

private:
    static void Run(const GameList<NationRule*>& rules);

    GameList<NationRule*> firstRules;
    GameList<NationRule*> secondRules;
    scriptrt::String* controllerName = nullptr;
    scriptrt::String* displayText = nullptr;
    VantoEngine::Object* templateReference = nullptr;
    bool registered = false;
};
} // namespace Game
