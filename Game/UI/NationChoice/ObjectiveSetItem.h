#pragma once

// One toggle of the objective-set choice: the picture and title of one of the nation's objective sets, or
// of the scenario's entry for a nation without sets. A set the session's availability filter refuses is
// drawn in the filter's locked colours, yet stays a toggle like the others: the choice does not read the
// lock. Switching it reports to the panel, which takes the toggle that is on.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine::UI
{
class Image;
class Text;
class Toggle;
} // namespace VantoEngine::UI

namespace Game
{
class NationDefinition;
class ObjectiveSetPanel;
class ScenarioDefaultEntry;
class ScenarioDefinition;
class ScenarioGoals;

class ObjectiveSetItem : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ObjectiveSetItem)
public:
    // The look of an entry that may be chosen: a white face and a green check.
    static constexpr VantoEngine::Color kOpenFace{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr VantoEngine::Color kOpenCheck{0.0f, 1.0f, 0.0f, 1.0f};

    // Scene data.
    VantoEngine::UI::Toggle* toggle = nullptr;
    VantoEngine::UI::Image* picture = nullptr;
    VantoEngine::UI::Text* label = nullptr;
    // State.
    ScenarioGoals* objectiveSet = nullptr; // null for the scenario's default entry
    NationDefinition* definition = nullptr;
    ObjectiveSetPanel* owner = nullptr;
    scriptrt::String* title = nullptr;
    bool locked = false;

    // Engine message: the toggle's changes go to the panel.
    void Awake();
    // The scenario's entry for a nation without sets: locked while the filter is on, outside a no-help
    // scenario.
    void SetupDefault(ScenarioDefaultEntry* entry, ScenarioDefinition* scenario);
    // One set of the definition: locked when the filter refuses it, outside a no-help scenario.
    void Setup(ScenarioGoals* set, NationDefinition* of, ObjectiveSetPanel* panel, ScenarioDefinition* scenario);
    void OnClick();

    VantoEngine::UI::Toggle* GetToggle() const { return toggle; }
    ScenarioGoals* GetObjectiveSet() const { return objectiveSet; }
    void SetObjectiveSet(ScenarioGoals* value) { objectiveSet = value; }
    NationDefinition* GetDefinition() const { return definition; }
    void SetDefinition(NationDefinition* value) { definition = value; }
    ObjectiveSetPanel* GetOwner() const { return owner; }
    void SetOwner(ObjectiveSetPanel* value) { owner = value; }
    scriptrt::String* GetTitle() const { return title; }
    void SetTitle(scriptrt::String* value) { title = value; }
    bool IsLocked() const { return locked; }

private:
    void ApplyLook();
};
} // namespace Game
