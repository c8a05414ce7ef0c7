#pragma once

// A small link shown with an objective in the objectives window: an icon with an optional tooltip that,
// when it reacts to clicks, brings a place of the UI into view, opens a window (kind 0 the registry's link
// window, 1 the war module window) and moves the map camera to the objective's target. Designer data;
// main thread only.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Object;
class Sprite;
} // namespace VantoEngine

namespace Game
{
class ObjectiveLink : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ObjectiveLink)
public:
    static constexpr int32_t kLinkWindow = 0;
    static constexpr int32_t kWarModuleWindow = 1;

    static ObjectiveLink* New();

    bool interactive = false;
    VantoEngine::Sprite* icon = nullptr;
    bool hasTooltip = false;
    scriptrt::String* tooltipText = nullptr;
    bool navigates = false;
    // A navigation entry's id (the screens' NavigationId).
    int32_t navigationId = 0;
    bool linked = false;
    bool opensWindow = false;
    int32_t windowKind = kLinkWindow;
    VantoEngine::Object* linkObject = nullptr;
};
} // namespace Game
