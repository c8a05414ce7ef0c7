#pragma once

// A list whose rows are drawn in a normal colour (white) or, when their value warns, a warning colour
// (red): its rows and their labels, each also found by key. A new component holds the empty lists and
// tables. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class ColouredListView : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ColouredListView)
public:
    // Scene data.
    VantoEngine::Color normalColour{1.0f, 1.0f, 1.0f, 1.0f};
    VantoEngine::Color warningColour{1.0f, 0.0f, 0.0f, 1.0f};
    // State.
    scriptrt::List<VantoEngine::GameObject*>* rows = nullptr;
    scriptrt::List<VantoEngine::UI::Text*>* labels = nullptr;
    scriptrt::Dictionary<scriptrt::String*, VantoEngine::GameObject*>* rowsByKey = nullptr;
    scriptrt::Dictionary<scriptrt::String*, VantoEngine::UI::Text*>* labelsByKey = nullptr;

    void Construct();
};
} // namespace Game
