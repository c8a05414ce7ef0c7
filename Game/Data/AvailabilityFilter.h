#pragma once

// A scene-set record that limits something (a nation, an objective set) to listed scenarios and
// nations: disabled, everything passes; enabled, only what its lists name (matched by ordinal text
// equality), each test also asking the ones before it. Main thread only.

#include "ScriptingAPI/Math/Color.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ManagedObject.h"

namespace Game
{
class ScenarioDefinition;
class ScenarioGoals;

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
    scriptrt::List<ScenarioGoals*>* objectiveSets = nullptr;  // allowed objective sets, matched by name
    scriptrt::List<scriptrt::String*>* nationNames = nullptr; // allowed nation names
    scriptrt::String* nameKey = nullptr;                      // text key of the display name
    // The colours an entry is drawn with while its filter is active.
    VantoEngine::Color firstColour{0.0f, 0.0f, 0.0f, 1.0f};
    VantoEngine::Color secondColour{1.0f, 1.0f, 1.0f, 1.0f};

    // The text of the name key.
    scriptrt::String* GetDisplayName() const;
    // A scenario entry has the key.
    bool IsScenarioAllowed(const scriptrt::String* scenarioKey) const;
    // The scenario is allowed and the nation names hold the name.
    bool IsNationAllowed(const scriptrt::String* nationName, const scriptrt::String* scenarioKey) const;
    // The nation is allowed and an objective set has the name.
    bool IsAllowed(const scriptrt::String* setName, const scriptrt::String* nationName,
                   const scriptrt::String* scenarioKey) const;

    bool IsEnabled() const { return enabled; }
    bool IsActive() const { return enabled; }
    // An entry the filter refuses is drawn in the locked colour, its accent (a check, a highlight) in the
    // locked accent colour.
    VantoEngine::Color GetLockedColour() const { return firstColour; }
    VantoEngine::Color GetLockedAccentColour() const { return secondColour; }
    scriptrt::List<ScenarioDefinition*>* GetFirstList() const { return scenarios; }
    scriptrt::List<ScenarioGoals*>* GetSecondList() const { return objectiveSets; }
    scriptrt::List<scriptrt::String*>* GetThirdList() const { return nationNames; }
    VantoEngine::Color GetFirstColour() const { return firstColour; }
    VantoEngine::Color GetSecondColour() const { return secondColour; }
};
} // namespace Game
