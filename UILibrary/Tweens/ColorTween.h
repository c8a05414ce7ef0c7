#pragma once

// VantoEngine.UI.ColorTween: a colour animated from a start to a target colour over a duration, every
// new colour reported to its event. A value record, copied when passed: copies share the event, so a
// listener must be added to the record that is handed to the runner. ColorTweenMode limits the change
// to the colour channels (alpha stays the start's) or to alpha (the colour stays the start's).

#include <cstdint>

#include "ScriptingAPI/Events/CallbackEvent.h"
#include "ScriptingAPI/Math/Color.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine::UI
{
// VantoEngine.UI.ColorTween/ColorTweenMode; any other value tweens all channels.
enum class ColorTweenMode : int32_t
{
    All = 0,
    RGB = 1,
    Alpha = 2,
};

// VantoEngine.UI.ColorTween/ColorTweenCallback: the event each new colour is reported to.
class ColorTweenCallback final : public CallbackEvent<Color>
{
    SCRIPTRT_MANAGED_CLASS(ColorTweenCallback)
public:
    static ColorTweenCallback* New() { return NewCallbackEvent<ColorTweenCallback>(); }
};

struct ColorTween
{
    SCRIPTRT_MANAGED_CLASS(ColorTween)

    ColorTweenCallback* m_Target = nullptr;
    Color m_StartColor;
    Color m_TargetColor;
    ColorTweenMode m_TweenMode = ColorTweenMode::All;
    float m_Duration = 0.0f;
    bool m_IgnoreTimeScale = false;

    Color get_startColor() { return m_StartColor; }
    void set_startColor(Color value) { m_StartColor = value; }
    Color get_targetColor() { return m_TargetColor; }
    void set_targetColor(Color value) { m_TargetColor = value; }
    ColorTweenMode get_tweenMode() { return m_TweenMode; }
    void set_tweenMode(ColorTweenMode value) { m_TweenMode = value; }
    float get_duration() { return m_Duration; }
    void set_duration(float value) { m_Duration = value; }
    bool get_ignoreTimeScale() { return m_IgnoreTimeScale; }
    void set_ignoreTimeScale(bool value) { m_IgnoreTimeScale = value; }

    // The colour at the progress (clamped to 0..1), to the event; nothing without one.
    void ApplyProgress(float progress);
    // The event is made on the first listener.
    void AddChangeListener(EventAction<Color>* callback);
    bool HasTarget() { return m_Target != nullptr; }
};
} // namespace VantoEngine::UI

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::ColorTweenMode)
