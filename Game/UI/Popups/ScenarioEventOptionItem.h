#pragma once

// One choice of the scenario event popup: shows its option's title (a two-sided option's names its
// first side's nation) and, for an event of the player's own nation, the option's effects one a line,
// the first side's before the second's; clicked, it chooses that option through the popup.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Selectable;
} // namespace VantoEngine::UI

namespace WidgetKit
{
class KitLabel;
} // namespace WidgetKit

namespace Game
{
class EventStage;
class ScenarioEventPopup;

class ScenarioEventOptionItem : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ScenarioEventOptionItem)
public:
    // Scene data.
    WidgetKit::KitLabel* label = nullptr;
    WidgetKit::KitLabel* effectsLabel = nullptr;
    // State.
    ScenarioEventPopup* ownerWindow = nullptr;
    EventStage* option = nullptr;
    VantoEngine::UI::Selectable* button = nullptr; // found on first use

    // The option's title and effects, then the popup's grid is asked to reposition.
    void Refresh();
    // The button's handler.
    void OnClick();

    void SetOwnerWindow(ScenarioEventPopup* value) { ownerWindow = value; }
    void SetOption(EventStage* value) { option = value; }
    EventStage* GetOption() const { return option; }
    // The button takes clicks or ignores them (it is drawn in its disabled tint meanwhile).
    void SetButtonEnabled(bool enabled);
    VantoEngine::UI::Selectable* GetButton();
};
} // namespace Game
