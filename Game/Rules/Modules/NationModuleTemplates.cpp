/*
 * Holds the scene's template modules and stamps new modules from them. Awake filters the list
 * first, so that later lookups meet only present templates with a kind in range. LocalizeTemplates
 * then fills in display names from keys. CreateModuleFromTemplate lets the registry build and
 * register a module and copies the first template of that kind over it.
 */
#include "Game/Rules/Modules/NationModuleTemplates.h"

#include <string>

#include "Game/Modules/ModuleKind.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Modules/NationModuleRegistry.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void NationModuleTemplates::Awake()
{
    // Kinds come from scene data: a template of no module kind is refused here, so that code further
    // on only meets kinds in range.
    auto* valid = scriptrt::List<NationModule*>::New();
    // A null list runs no rounds and ends up as an empty list.
    for (int32_t i = 0; templates != nullptr && i < templates->Count(); ++i)
    {
        NationModule* module = (*templates)[i];
        if (module != nullptr && IsModuleKind(module->GetKind()))
        {
            valid->Add(module);
            continue;
        }
        // The number is the place in the scene's list, so the faulty entry can be found there. The
        // null test comes before GetKind is called.
        const std::string text =
            "NationModuleTemplates \"" + scriptrt::StringToUTF8(get_name()) + "\": template " + std::to_string(i) +
            ": " +
            (module == nullptr ? std::string("is missing")
                               : "kind " + std::to_string(module->GetKind()) + " is not a module kind (0..28)") +
            "; the template is ignored";
        VantoEngine::Debug::LogError(scriptrt::StringNew(text.c_str()));
    }
    // Swapped in only after the loop, which still reads the old list. Later indices close up:
    // refusing entry 1 moves entry 2 to 1.
    templates = valid;
    if (flagImages == nullptr)
        flagImages = scriptrt::List<VantoEngine::Object*>::New();
    if (colours == nullptr)
        colours = scriptrt::List<VantoEngine::Color>::New();
}

void NationModuleTemplates::LocalizeTemplates(TextLookup lookup)
{
    for (int32_t t = 0; templates != nullptr && t < templates->Count(); ++t)
    {
        NationModule* module = (*templates)[t];
        if (module == nullptr)
            continue;
        // The key is kept and only the display name is replaced, so the call can be repeated with
        // another lookup.
        module->displayName = lookup(module->nameKey);
        for (int32_t i = 0; module->stats != nullptr && i < module->stats->Count(); ++i)
        {
            if (ModuleStat* stat = (*module->stats)[i])
                stat->displayName = lookup(stat->nameKey);
        }
        for (int32_t i = 0; module->fieldInfos != nullptr && i < module->fieldInfos->Count(); ++i)
        {
            if (ModuleFieldInfo* info = (*module->fieldInfos)[i])
                info->displayName = lookup(info->nameKey);
        }
    }
}

// Scans in list order, so with two templates of one kind the earlier wins.
NationModule* NationModuleTemplates::FindTemplate(int32_t kind) const
{
    for (int32_t i = 0; templates != nullptr && i < templates->Count(); ++i)
    {
        NationModule* module = (*templates)[i];
        if (module != nullptr && module->GetKind() == kind)
            return module;
    }
    return nullptr;
}

NationModule* NationModuleTemplates::CreateModuleFromTemplate(int32_t kind, Nation* owner, int32_t variant) const
{
    // The module is already registered and initialised when the template is copied over it, so the
    // template's values replace the class's own, value type included. Without a template the class
    // defaults remain.
    NationModule* module = NationModuleRegistry::CreateModule(kind, owner, variant);
    if (module != nullptr)
        module->CopyFrom(FindTemplate(kind));
    return module;
}

// The three lists are registered under the names that the data uses, and Awake by its method name.
SCRIPTRT_CLASS(NationModuleTemplates, "Game.dll", "Game", "NationModuleTemplates", VantoEngine::NovaBehaviour)
{
    c.AddField("templates", &NationModuleTemplates::templates);
    c.AddField("flagImages", &NationModuleTemplates::flagImages);
    c.AddField("colours", &NationModuleTemplates::colours);
    c.AddMethod<&NationModuleTemplates::Awake>("Awake");
}
} // namespace Game
