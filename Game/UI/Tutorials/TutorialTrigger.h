#pragma once

// Placed on a screen: opens the tutorial window for its entry when the screen opens (the trigger's
// object becomes active) or asks (ShowIfNew, bound in scene data), tutorials are on and the entry is
// unseen and has pages. The window it opens marks the entry seen, not the trigger, so a screen opening
// again shows nothing.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class TutorialEntry;
class TutorialManager;
class TutorialWindow;

class TutorialTrigger : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TutorialTrigger)
public:
    // Scene data.
    scriptrt::String* entryId = nullptr;

    void Start();
    void OnEnable();
    void ShowIfNew();

private:
    void FindEntry();

    TutorialWindow* window = nullptr; // from the screen registry on first use
    TutorialEntry* entry = nullptr;
    TutorialManager* manager = nullptr;
};
} // namespace Game
