#pragma once

// What a nation's controller is made from: the factories of its two rule lists and the nations a
// template covers. A factory names a rule kind and, optionally, a designer rule of that kind whose
// settings the new rule copies.

#include <cstdint>
#include <string>
#include <vector>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Object;
}

namespace Game
{
class NationController;
class NationRule;

class ControllerBehaviourFactory : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ControllerBehaviourFactory)
public:
    static ControllerBehaviourFactory* New(int32_t kind, NationRule* source);

    int32_t kind = 0;
    NationRule* source = nullptr; // optional designer rule of the kind

    // A new rule of the kind for the controller (the source's copy when there is one); none for a kind
    // without a rule class.
    NationRule* Create(NationController* controller) const;
};

class ControllerTemplateDefinition : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ControllerTemplateDefinition)
public:
    static ControllerTemplateDefinition* New(scriptrt::String* name);

    scriptrt::String* name = nullptr;
    scriptrt::List<scriptrt::String*>* nationNames = nullptr;
    scriptrt::List<ControllerBehaviourFactory*>* firstFactories = nullptr;
    scriptrt::List<ControllerBehaviourFactory*>* secondFactories = nullptr;

    // Every factory whose kind is not a rule kind or whose source is of another kind, each naming the
    // template and the list ("template \"x\": firstFactories[2]: kind 17 is not a rule kind").
    std::vector<std::string> Check() const;
    // The factories that pass the check, the others dropped.
    void DropInvalidFactories();
};

class ControllerTemplate : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ControllerTemplate)
public:
    scriptrt::String* displayTextKey = nullptr;
    VantoEngine::Object* reference = nullptr; // handed to player controllers
    scriptrt::List<scriptrt::String*>* nationNames = nullptr;
    scriptrt::List<ControllerBehaviourFactory*>* firstFactories = nullptr;
    scriptrt::List<ControllerBehaviourFactory*>* secondFactories = nullptr;

    void Awake();
    bool Names(const scriptrt::String* nationName) const;
};
} // namespace Game
