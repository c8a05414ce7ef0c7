#pragma once

// The sounds of the interface's controls, added by the sound settings to the controls below a screen's
// root: a click on a button or a toggle, and a slider's tick as its value moves, at most one per the
// settings' tick interval of game time and none while the value stays. Beside them a button's own
// sound player, bound to its click in the scene: the first interface sound unless muted, the second
// as well when asked; silent while no sound settings exist.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Slider;
} // namespace VantoEngine::UI

namespace Game
{
class FloatSettings;

class ClickSound : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ClickSound)
public:
    // Listens to the button or the toggle on its object.
    void Awake();
    void OnClick();
};

class ButtonSoundPlayer : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ButtonSoundPlayer)
public:
    // Scene data.
    bool muteFirstSound = false;
    bool playSecondSound = false;

    void OnClick();
};

class SliderTickSound : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SliderTickSound)
public:
    // State.
    bool armed = true;
    bool running = false;
    float elapsed = 0.0f;
    float lastValue = -1.0f;
    VantoEngine::UI::Slider* slider = nullptr;
    FloatSettings* settings = nullptr;

    void Awake();
    void Update();
    void OnValueChanged(float value);
    // Plays the settings' click.
    void OnClick();
};
} // namespace Game
