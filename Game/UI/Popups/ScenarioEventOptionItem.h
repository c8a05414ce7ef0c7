#pragma once

// One choice of the scenario event popup: shows its option's title (a two-sided option's names its
// first side's nation) and, for an event of the player's own nation, the option's outcomes as action
// rows, the first side's before the second's, each completed by what its parameter names and by the
// option's duration; clicked, it chooses that option through the popup.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Transform;
namespace UI
{
class Selectable;
} // namespace UI
} // namespace VantoEngine

namespace WidgetKit
{
class KitLabel;
} // namespace WidgetKit

namespace Game
{
class ActionMessageItem;
class EventStage;
class Nation;
class NationActionDefinition;
class ScenarioEventDefinition;
class ScenarioEventPopup;

class ScenarioEventOptionItem : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ScenarioEventOptionItem)
public:
    // Scene data.
    WidgetKit::KitLabel* label = nullptr;
    VantoEngine::Transform* rowParent = nullptr;
    ActionMessageItem* rowPrefab = nullptr;
    // State.
    ScenarioEventPopup* ownerWindow = nullptr;
    EventStage* option = nullptr;
    VantoEngine::UI::Selectable* button = nullptr; // found on first use
    scriptrt::List<ActionMessageItem*>* rows = nullptr;
    scriptrt::String* durationFormat = nullptr; // looked up once

    void Construct();
    // The option's title and outcome rows, then the popup's grid is asked to reposition.
    void Refresh();
    // The button's handler.
    void OnClick();

    // Completes an outcome row's title and detail from the outcome's kind and parameter name: the nation,
    // record or text its value names. Kinds and names outside the table leave both unchanged. An outcome
    // on the target of an event about several subjects names no one nation but "several".
    static void DescribeOutcome(scriptrt::String*& title, scriptrt::String*& detail,
                                const NationActionDefinition& outcome, int32_t subjectCount = 0);

    void SetOwnerWindow(ScenarioEventPopup* value) { ownerWindow = value; }
    void SetOption(EventStage* value) { option = value; }
    EventStage* GetOption() const { return option; }
    // The button takes clicks or ignores them (it is drawn in its disabled tint meanwhile).
    void SetButtonEnabled(bool enabled);
    VantoEngine::UI::Selectable* GetButton();
    // The rows in use, in outcome order.
    int32_t GetShownRowCount() const;
    ActionMessageItem* GetShownRow(int32_t index) const;

private:
    void HideRows();
    ActionMessageItem* TakeRow();
    void FillOutcomes(Nation* nation, scriptrt::List<NationActionDefinition*>* outcomes,
                      ScenarioEventDefinition* event);
};
} // namespace Game
