#pragma once

// One line of the objectives window: a slot's click behaviour. A click asks the objective manager to
// confirm the row's objective (the buy-off question for an active one) and then refreshes the owning
// window; a row without objective (a goal of the player's set) only refreshes it. Each time the row is
// enabled while shown, its button is switched off for a frame and on again, so a row shown anew drops a
// pressed or hovered tint it had when it went. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace VantoEngine::UI
{
class Button;
} // namespace VantoEngine::UI

namespace Game
{
class ObjectivesWindow;

class ObjectiveListRow : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ObjectiveListRow)
public:
    // Scene data.
    ObjectivesWindow* listPanel = nullptr;
    // State: the row's own button (found on wake; may be absent) and the objective it stands for.
    VantoEngine::UI::Button* animatedPart = nullptr;
    scriptrt::String* objectiveKey = nullptr;
    // Times the refresh was started (what a test reads of it).
    int32_t refreshCount = 0;

    void Awake();
    void OnEnable();
    void OnClick();

private:
    scriptrt::Enumerator RefreshPart();
};
} // namespace Game
