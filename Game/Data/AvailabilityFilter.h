#pragma once

// A scene-set record that limits something (a nation, an objective set) to listed scenarios and
// nations. The tests against it and its display name belong to the panels that show what it limits;
// this is the record with its defaults.

#include "ScriptingAPI/Math/Color.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ManagedObject.h"

namespace VantoEngine
{
class Object;
}

namespace Game
{
class ScenarioDefinition;

// The one filter record: the lists are read by older texts as "first, second and third list"
// (scenarios, objective sets, nation names), the colours as "first and second colour".
class AvailabilityFilter : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(AvailabilityFilter)
public:
    static AvailabilityFilter* New();

    // Scene data, in declaration order. Inactive, everything passes.
    bool enabled = false;
    scriptrt::List<ScenarioDefinition*>* scenarios = nullptr; // allowed scenarios, matched by key
    // Allowed nation objective sets, matched by their name; typed as engine objects until the
    // objective sets exist as a class of their own.
    scriptrt::List<VantoEngine::Object*>* objectiveSets = nullptr;
    scriptrt::List<scriptrt::String*>* nationNames = nullptr; // allowed nation names
    scriptrt::String* nameKey = nullptr;                      // text key of the display name
    // The colours an entry is drawn with while its filter is active.
    VantoEngine::Color firstColour{0.0f, 0.0f, 0.0f, 1.0f};
    VantoEngine::Color secondColour{1.0f, 1.0f, 1.0f, 1.0f};

    bool IsActive() const { return enabled; }
    scriptrt::List<ScenarioDefinition*>* GetFirstList() const { return scenarios; }
    scriptrt::List<VantoEngine::Object*>* GetSecondList() const { return objectiveSets; }
    scriptrt::List<scriptrt::String*>* GetThirdList() const { return nationNames; }
    VantoEngine::Color GetFirstColour() const { return firstColour; }
    VantoEngine::Color GetSecondColour() const { return secondColour; }
};
} // namespace Game
