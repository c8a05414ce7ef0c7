#pragma once

// A two-state control: an on-object and an off-object of which one is shown, and the button of its
// own object, taken when it starts (the state is then off). also called ActiveStateSwitch

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class GameObject;
namespace UI
{
class Button;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class StateToggle : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(StateToggle)
public:
    // Scene data.
    VantoEngine::GameObject* onObject = nullptr;
    VantoEngine::GameObject* offObject = nullptr;
    // State.
    VantoEngine::UI::Button* button = nullptr;
    bool state = false;

    void Start();

    // Each object's active flag is written only when it differs.
    void SetState(bool value);
    bool GetState() const { return state; }
    // The button of the toggle's object (looked up when asked before the toggle started).
    VantoEngine::UI::Button* GetButton();
};
} // namespace Game
