#pragma once

// One scenario button of the nation choice: its title, the start year in its keyed text (hidden, its
// text left as it was, for the tutorial, which plays without help), a green tint while selected; a
// click switches the choice to its scenario. A scenario listed but not to be chosen takes the session's
// availability filter's locked colours (its accent over the green while it is the chosen one) and its
// click changes nothing.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Color.h"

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
    bool unselectable = false;

    void Bind(NationChoiceWindow* owner, ScenarioDefinition* shown);
    void SetSelected(bool selected);
    void OnClick();
    ScenarioDefinition* GetScenario() const { return scenario; }
    bool IsUnselectable() const { return unselectable; }
    // The tint for the entry's state.
    static VantoEngine::Color TintFor(bool unselectable, bool selected);
};
} // namespace Game
