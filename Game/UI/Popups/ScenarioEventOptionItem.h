#pragma once

// One choice of the scenario event popup: shows its option's title and, for an event of the player's
// own nation, the option's effects one a line; clicked, it chooses that option through the popup.

#include "ScriptingAPI/Core/NovaBehaviour.h"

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

    // The option's title and effects, then the popup's grid is asked to reposition.
    void Refresh();
    // The button's handler.
    void OnClick();

    void SetOwnerWindow(ScenarioEventPopup* value) { ownerWindow = value; }
    void SetOption(EventStage* value) { option = value; }
    EventStage* GetOption() const { return option; }
};
} // namespace Game
