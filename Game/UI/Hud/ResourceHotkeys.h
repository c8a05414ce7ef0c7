#pragma once

// The developer's resource shortcuts: while a game runs and the shortcuts are enabled (the events debug
// option enables them, as it does the event test window), each entry's key adds its amount to one module
// value of the player's nation. The HUD gives it its step each frame. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class Nation;
class NationModule;

// One shortcut: the key, the kind of the player's module it changes (one of the nation's own modules, or
// a slot of its state set), and the amount it adds.
class ResourceHotkey final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ResourceHotkey)
public:
    int32_t keyCode = 0;
    int32_t moduleKind = 0;
    bool stateSetSlot = false;
    int32_t amount = 0;
};

class ResourceHotkeys : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ResourceHotkeys)
public:
    // Scene data.
    bool enabled = false;
    scriptrt::List<ResourceHotkey*>* entries = nullptr;

    // Engine message: the events debug option enables the shortcuts.
    void Awake();
    // Not an engine message: the HUD's step.
    void Update();
    // The nation's module the entry changes; null without one.
    static NationModule* ModuleOf(Nation* nation, const ResourceHotkey& entry);
};
} // namespace Game
