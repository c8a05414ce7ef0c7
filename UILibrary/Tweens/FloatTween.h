#pragma once

// VantoEngine.UI.FloatTween: one float animated from a start to a target value over a duration, every
// new value reported to its event. A value record, copied when passed: copies share the event, so a
// listener must be added to the record that is handed to the runner.

#include "ScriptingAPI/Events/CallbackEvent.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine::UI
{
// VantoEngine.UI.FloatTween/FloatTweenCallback: the event each new value is reported to.
class FloatTweenCallback final : public CallbackEvent<float>
{
    SCRIPTRT_MANAGED_CLASS(FloatTweenCallback)
public:
    static FloatTweenCallback* New() { return NewCallbackEvent<FloatTweenCallback>(); }
};

struct FloatTween
{
    SCRIPTRT_MANAGED_CLASS(FloatTween)

    FloatTweenCallback* m_Target = nullptr;
    float m_StartValue = 0.0f;
    float m_TargetValue = 0.0f;
    float m_Duration = 0.0f;
    bool m_IgnoreTimeScale = false;

    float get_startValue() { return m_StartValue; }
    void set_startValue(float value) { m_StartValue = value; }
    float get_targetValue() { return m_TargetValue; }
    void set_targetValue(float value) { m_TargetValue = value; }
    float get_duration() { return m_Duration; }
    void set_duration(float value) { m_Duration = value; }
    bool get_ignoreTimeScale() { return m_IgnoreTimeScale; }
    void set_ignoreTimeScale(bool value) { m_IgnoreTimeScale = value; }

    // The value at the progress (clamped to 0..1), to the event; nothing without one.
    void ApplyProgress(float progress);
    // The event is made on the first listener.
    void AddChangeListener(EventAction<float>* callback);
    bool HasTarget() { return m_Target != nullptr; }
};
} // namespace VantoEngine::UI
