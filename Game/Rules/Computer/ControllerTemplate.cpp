/*
 * Makes a controller's rules from factories and screens out factories that contradict themselves.
 * Check and DropInvalidFactories rest on the same test, TemplateFactoryProblem, so what the first
 * reports is what the second removes. Check has to run before the drop if the problems are to be
 * reported, because afterwards there is nothing left to find. Create does not use that test and
 * falls back to a default rule when the source does not fit.
 */
#include "Game/Rules/Computer/ControllerTemplate.h"

#include "Game/Rules/Computer/NationController.h"
#include "Game/Rules/Computer/NationRule.h"
#include "Game/Rules/Computer/NationRuleFactory.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The problem of one factory; empty when it is sound.
std::string TemplateFactoryProblem(const ControllerBehaviourFactory* factory)
{
    // A null factory counts as sound, so it is neither reported nor dropped, and code walking the
    // lists can still meet null entries.
    if (factory == nullptr)
        return {};
    if (!NationRuleFactory::IsKind(factory->kind))
        return "kind " + std::to_string(factory->kind) + " is not a rule kind (0 to 16)";
    // A missing or destroyed source is no problem, since Create then makes a default rule of the
    // kind.
    if (VantoEngine::IsAlive(factory->source) && factory->source->GetKind() != factory->kind)
        return "its source rule is of kind " + std::to_string(factory->source->GetKind()) + ", not " +
               std::to_string(factory->kind);
    return {};
}

void TemplateCheckList(const std::string& self, const char* field,
                       scriptrt::List<ControllerBehaviourFactory*>* factories, std::vector<std::string>& problems)
{
    // A null list has no problems. The index reported is the position before anything is dropped,
    // so it matches the list as it was authored.
    for (int32_t i = 0; factories != nullptr && i < factories->Count(); ++i)
        if (std::string problem = TemplateFactoryProblem((*factories)[i]); !problem.empty())
            problems.push_back(self + field + "[" + std::to_string(i) + "]: " + problem);
}

void TemplateDropInvalid(scriptrt::List<ControllerBehaviourFactory*>* factories)
{
    // Walks from the end because RemoveAt shifts the later entries down. With bad entries at 1 and
    // 2, going forward would remove 1, move the other into its place and step past it. A null list
    // starts at -1 and skips the loop.
    for (int32_t i = factories != nullptr ? factories->Count() - 1 : -1; i >= 0; --i)
        if (!TemplateFactoryProblem((*factories)[i]).empty())
            factories->RemoveAt(i);
}

bool TemplateHasName(scriptrt::List<scriptrt::String*>* names, const scriptrt::String* name)
{
    // A null list matches no name, which lets Names be called before Awake has filled in the
    // lists.
    for (int32_t i = 0; names != nullptr && i < names->Count(); ++i)
        if (scriptrt::StringEquals((*names)[i], name))
            return true;
    return false;
}
} // namespace

ControllerBehaviourFactory* ControllerBehaviourFactory::New(int32_t kind, NationRule* source)
{
    auto* factory = static_cast<ControllerBehaviourFactory*>(scriptrt::ObjectNew(StaticClass()));
    factory->kind = kind;
    factory->source = source;
    return factory;
}

NationRule* ControllerBehaviourFactory::Create(NationController* controller) const
{
    // The source is used only when it is alive and of this factory's kind; a source of another
    // kind is ignored rather than copied. CreateFor receives the controller itself, so Init is not
    // called on this path.
    if (VantoEngine::IsAlive(source) && source->GetKind() == kind)
        return source->CreateFor(controller);
    // The rule is made without an owner and gets its controller through Init just below. Null
    // comes back for a kind that has no rule class, so callers have to test the result.
    NationRule* rule = NationRuleFactory::Create(kind, nullptr);
    if (rule != nullptr)
        rule->Init(controller);
    return rule;
}

ControllerTemplateDefinition* ControllerTemplateDefinition::New(scriptrt::String* name)
{
    auto* definition = static_cast<ControllerTemplateDefinition*>(scriptrt::ObjectNew(StaticClass()));
    // A definition made here has a non-null name and three lists of its own, so entries can be
    // added at once.
    definition->name = name != nullptr ? name : scriptrt::StringNew("");
    definition->nationNames = scriptrt::List<scriptrt::String*>::New();
    definition->firstFactories = scriptrt::List<ControllerBehaviourFactory*>::New();
    definition->secondFactories = scriptrt::List<ControllerBehaviourFactory*>::New();
    return definition;
}

std::vector<std::string> ControllerTemplateDefinition::Check() const
{
    std::vector<std::string> problems;
    // The name is tested because the field defaults to null and a definition need not have come
    // from New.
    const std::string self =
        "controller template \"" + (name != nullptr ? scriptrt::StringToUTF8(name) : std::string()) + "\": ";
    TemplateCheckList(self, "firstFactories", firstFactories, problems);
    TemplateCheckList(self, "secondFactories", secondFactories, problems);
    return problems;
}

void ControllerTemplateDefinition::DropInvalidFactories()
{
    TemplateDropInvalid(firstFactories);
    TemplateDropInvalid(secondFactories);
}

void ControllerTemplate::Awake()
{
    // Only missing lists are created; a list that is already set keeps its contents.
    if (nationNames == nullptr)
        nationNames = scriptrt::List<scriptrt::String*>::New();
    if (firstFactories == nullptr)
        firstFactories = scriptrt::List<ControllerBehaviourFactory*>::New();
    if (secondFactories == nullptr)
        secondFactories = scriptrt::List<ControllerBehaviourFactory*>::New();
}

bool ControllerTemplate::Names(const scriptrt::String* nationName) const
{
    return TemplateHasName(nationNames, nationName);
}

SCRIPTRT_CLASS(ControllerBehaviourFactory, "Game.dll", "Game", "ControllerBehaviourFactory", scriptrt::ManagedObject)
{
    // The strings given to AddField are the names the fields are registered under, so renaming a
    // C++ member does not require changing them.
    c.Serializable();
    c.AddField("kind", &ControllerBehaviourFactory::kind);
    c.AddField("source", &ControllerBehaviourFactory::source);
}

SCRIPTRT_CLASS(ControllerTemplateDefinition, "Game.dll", "Game", "ControllerTemplateDefinition",
               scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("name", &ControllerTemplateDefinition::name);
    c.AddField("nationNames", &ControllerTemplateDefinition::nationNames);
    c.AddField("firstFactories", &ControllerTemplateDefinition::firstFactories);
    c.AddField("secondFactories", &ControllerTemplateDefinition::secondFactories);
}

SCRIPTRT_CLASS(ControllerTemplate, "Game.dll", "Game", "ControllerTemplate", VantoEngine::NovaBehaviour)
{
    c.AddField("displayTextKey", &ControllerTemplate::displayTextKey);
    c.AddField("reference", &ControllerTemplate::reference);
    c.AddField("nationNames", &ControllerTemplate::nationNames);
    c.AddField("firstFactories", &ControllerTemplate::firstFactories);
    c.AddField("secondFactories", &ControllerTemplate::secondFactories);
    // Awake is a plain method, not an override, so it is registered here by name.
    c.AddMethod<&ControllerTemplate::Awake>("Awake");
}
} // namespace Game
