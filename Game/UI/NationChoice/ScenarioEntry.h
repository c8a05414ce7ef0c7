#pragma once

// One scenario button of the nation choice: its title, the start year in its keyed text (hidden
// for the tutorial), a green tint while selected; a click switches the choice to its scenario.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class NationChoiceWindow;
class ScenarioDefinition;

class ScenarioEntry : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ScenarioEntry)
public:
    // Scene data.
    VantoEngine::UI::Text* titleLabel = nullptr;
    VantoEngine::UI::Text* yearLabel = nullptr;
    VantoEngine::UI::Image* tint = nullptr;
    // State.
    NationChoiceWindow* window = nullptr;
    ScenarioDefinition* scenario = nullptr;

    void Bind(NationChoiceWindow* owner, ScenarioDefinition* shown);
    void SetSelected(bool selected);
    void OnClick();
    ScenarioDefinition* GetScenario() const { return scenario; }
};
} // namespace Game
