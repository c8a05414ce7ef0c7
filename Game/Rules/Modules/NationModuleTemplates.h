#pragma once

// The scene's designer templates, one per module kind (the first of a kind is used), with the flag
// images and colours the flag chooser reads. New per-nation modules are copies of the templates.
// also called NationModuleDatabase (its template half)

#include <cstdint>

#include "Game/Model/Base/TextLookup.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Color.h"

namespace Game
{
class Nation;
class NationModule;

class NationModuleTemplates : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NationModuleTemplates)
public:
    using TextLookup = ::Game::TextLookup;

    scriptrt::List<NationModule*>* templates = nullptr;
    scriptrt::List<VantoEngine::Object*>* flagImages = nullptr; // flag textures, by flag index
    scriptrt::List<VantoEngine::Color>* colours = nullptr;

    // The collections start empty (scene data fills them).
    void Awake();

    // Once per session start, after the text table is loaded: each template's display name, its stat
    // lines' and its field infos' display names from their keys.
    void LocalizeTemplates(TextLookup lookup);
    // The first template of the kind; null when none.
    NationModule* FindTemplate(int32_t kind) const;
    // A module of the kind for the owner (NationModuleRegistry::CreateModule), with the template's
    // display data when the kind has a template, its class defaults otherwise.
    NationModule* CreateModuleFromTemplate(int32_t kind, Nation* owner, int32_t variant) const;

    scriptrt::List<NationModule*>* GetTemplates() { return templates; }
    scriptrt::List<VantoEngine::Object*>* GetFlagImages() { return flagImages; }
    scriptrt::List<VantoEngine::Color>* GetColourCollection() { return colours; }
};
} // namespace Game
