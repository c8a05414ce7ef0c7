#pragma once

// One answer button of the level decision window: its caption is the answer's title, and a tap hands
// the answer to the window.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class LevelOption;
class NationLevelWindow;

class LevelOptionButton : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(LevelOptionButton)
public:
    // Scene data.
    VantoEngine::UI::Text* caption = nullptr;
    // State.
    NationLevelWindow* window = nullptr;
    LevelOption* option = nullptr;

    void SetOption(LevelOption* value);
    LevelOption* GetOption() const { return option; }
    void OnClick();
};
} // namespace Game
