/*
 * Connects buttons, toggles and sliders to the sounds of the settings. The Awake methods register
 * small free functions as listeners, with the component itself as their first argument, and these
 * pass each event on to OnClick or OnValueChanged. A slider's tick works as a latch between two
 * methods: OnValueChanged sounds and disarms it, and Update arms it again once enough game time
 * has passed.
 */
#include "Game/UI/Foundation/ControlSounds.h"

#include "Game/Data/FloatSettings.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Events/EventCall.h"
#include "ScriptingAPI/Settings/Time.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Controls/Toggle.h"

namespace Game
{
namespace
{
void Clicked(ClickSound* sound)
{
    sound->OnClick();
}

// The new state is dropped, so switching on and switching off sound the same.
void Toggled(ClickSound* sound, bool)
{
    sound->OnClick();
}

void SliderMoved(SliderTickSound* sound, float value)
{
    sound->OnValueChanged(value);
}
} // namespace

void ClickSound::Awake()
{
    // Button and toggle are looked up independently, so an object that carries both gets both
    // listeners.
    if (auto* button = GetComponent<VantoEngine::UI::Button>(); VantoEngine::IsAlive(button))
        button->get_onClick()->AddListener(VantoEngine::EventAction<>::FromFunction<&Clicked>(this));
    if (auto* toggle = GetComponent<VantoEngine::UI::Toggle>();
        VantoEngine::IsAlive(toggle) && toggle->m_OnValueChanged != nullptr)
        toggle->m_OnValueChanged->AddListener(VantoEngine::EventAction<bool>::FromFunction<&Toggled>(this));
}

void ClickSound::OnClick()
{
    if (FloatSettings* settings = NationComponent::GetSettings())
        settings->PlaySound(settings->GetClickSound());
}

void ButtonSoundPlayer::OnClick()
{
    FloatSettings* settings = FloatSettings::GetInstance();
    if (!VantoEngine::IsAlive(settings))
        return;
    // The two flags are independent: muted with the second sound asked for plays only the slider
    // tick, and muted without it plays nothing.
    if (!muteFirstSound)
        settings->PlaySound(settings->GetClickSound());
    if (playSecondSound)
        settings->PlaySound(settings->GetSliderTickSound());
}

void SliderTickSound::Awake()
{
    slider = GetComponent<VantoEngine::UI::Slider>();
    if (VantoEngine::IsAlive(slider))
        slider->get_valueChanged()->AddListener(VantoEngine::EventAction<float>::FromFunction<&SliderMoved>(this));
    // Looked up once and kept, which is why each later use first checks that the settings are
    // still alive.
    settings = NationComponent::GetSettings();
}

void SliderTickSound::OnValueChanged(float value)
{
    // Only a tick that sounds disarms: a value set while the slider is hidden must not silence it for good.
    if (!armed || value == lastValue || !get_gameObject()->get_activeInHierarchy())
        return;
    // Stored only for a change that got through, so later values are compared with the last
    // accepted one. If 3 sounds and 5 arrives while disarmed, then after the interval 3 stays
    // silent and 5 sounds.
    lastValue = value;
    armed = false;
    if (VantoEngine::IsAlive(settings))
        settings->PlaySliderTick();
    // Starts the wait that Update counts; without running set, the slider would stay disarmed.
    elapsed = 0.0f;
    running = true;
}

void SliderTickSound::Update()
{
    if (!running)
        return;
    elapsed += VantoEngine::Time::get_deltaTime();
    const float interval =
        VantoEngine::IsAlive(settings) ? settings->GetTickInterval() : FloatSettings::kDefaultTickInterval;
    // The comparison is strict: with an interval of 0.25 and frames of 0.125, the second frame
    // reaches 0.25 exactly and the third arms the slider.
    if (elapsed > interval)
    {
        armed = true;
        running = false;
    }
}

void SliderTickSound::OnClick()
{
    if (VantoEngine::IsAlive(settings))
        settings->PlaySound(settings->GetClickSound());
}

SCRIPTRT_CLASS(ClickSound, "Game.dll", "Game", "ClickSound", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&ClickSound::Awake>("Awake");
    c.AddMethod<&ClickSound::OnClick>("OnClick");
}

SCRIPTRT_CLASS(ButtonSoundPlayer, "Game.dll", "Game", "ButtonSoundPlayer", VantoEngine::NovaBehaviour)
{
    c.AddField("muteFirstSound", &ButtonSoundPlayer::muteFirstSound);
    c.AddField("playSecondSound", &ButtonSoundPlayer::playSecondSound);
    c.AddMethod<&ButtonSoundPlayer::OnClick>("OnClick");
}

SCRIPTRT_CLASS(SliderTickSound, "Game.dll", "Game", "SliderTickSound", VantoEngine::NovaBehaviour)
{
    using Self = SliderTickSound;
    // OnValueChanged is not registered by name; the slider reaches it through the listener added
    // in Awake.
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
