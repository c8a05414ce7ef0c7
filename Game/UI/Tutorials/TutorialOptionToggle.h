#pragma once

// Binds a kit toggle of the options screen to the tutorials' on/off choice: Sync shows the choice (two
// parameterless entries of the screen run it, bound in scene data), and the toggle's notification stores
// the player's change. The value Sync writes is not a change of the player's and stores nothing. Without
// a session manager (the title) both go through the stored preference the manager wakes with. In a game
// it follows a choice made elsewhere every frame, and switching help on brings up the tutorial window at
// once when it holds a guide or a hint.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace WidgetKit
{
class KitToggle;
}

namespace Game
{
class TutorialManager;

class TutorialOptionToggle : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TutorialOptionToggle)
public:
    // Scene data.
    WidgetKit::KitToggle* toggle = nullptr;

    void Start();
    void Sync();
    void Update();
    void OnToggleChanged();

private:
    TutorialManager* manager = nullptr;
    bool syncing = false;
};
} // namespace Game
