/*
 * Works out a tween's colour for a progress, sends it to the listeners and describes the type to
 * the script runtime. Each report depends only on the record's colours, mode and the progress, not
 * on earlier reports.
 */
#include "UILibrary/Tweens/ColorTween.h"

#include "UILibrary/Tweens/TweenValue.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
void ColorTween::ApplyProgress(float progress)
{
    if (!HasTarget())
        return;
    Color color = Color::Lerp(m_StartColor, m_TargetColor, progress);
    // All four channels are interpolated first, then the mode puts the start's back: (1, 0, 0, 1)
    // to (0, 0, 1, 0) at 0.5 gives (0.5, 0, 0.5, 0.5), which RGB turns into (0.5, 0, 0.5, 1) and
    // Alpha into (1, 0, 0, 0.5).
    if (m_TweenMode == ColorTweenMode::RGB)
    {
        color.a = m_StartColor.a;
    }
    else if (m_TweenMode == ColorTweenMode::Alpha)
    {
        color.r = m_StartColor.r;
        color.g = m_StartColor.g;
        color.b = m_StartColor.b;
    }
    m_Target->Invoke(color);
}

void ColorTween::AddChangeListener(EventAction<Color>* callback)
{
    // A copy taken while this is still null does not get the event made here.
    if (m_Target == nullptr)
        m_Target = ColorTweenCallback::New();
    m_Target->AddListener(callback);
}

// Registered on its own and linked as nested by the tween: creating it never waits on the tween.
SCRIPTRT_CLASS(ColorTweenCallback, kUIAssembly, "", "ColorTweenCallback", CallbackEvent<Color>)
{
    DeclaredCallbackEventBody(c);
}

SCRIPTRT_VALUE_TYPE(ColorTween, kUIAssembly, kUINamespace, "ColorTween")
{
    using Self = ColorTween;
    c.Nested(ColorTweenCallback::StaticClass());
    c.Nested(scriptrt::ClassFor<ColorTweenMode>());
    c.AddField("m_Target", &Self::m_Target, scriptrt::kFieldPrivate);
    c.AddField("m_StartColor", &Self::m_StartColor, scriptrt::kFieldPrivate);
    c.AddField("m_TargetColor", &Self::m_TargetColor, scriptrt::kFieldPrivate);
    c.AddField("m_TweenMode", &Self::m_TweenMode, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_startColor>("get_startColor");
    c.AddMethod<&Self::set_startColor>("set_startColor");
    c.AddMethod<&Self::get_targetColor>("get_targetColor");
    c.AddMethod<&Self::set_targetColor>("set_targetColor");
    c.AddMethod<&Self::get_tweenMode>("get_tweenMode");
    c.AddMethod<&Self::set_tweenMode>("set_tweenMode");
    // Comes last so that the duration and unscaled-time fields follow the four above, as in the
    // struct.
    RegisterTweenValue<Self>(c);
}
} // namespace VantoEngine::UI

SCRIPTRT_ENUM(VantoEngine::UI::ColorTweenMode, ColorTweenMode, VantoEngine::UI::kUIAssembly, "", "ColorTweenMode")
{
    c.EnumValue("All", 0);
    c.EnumValue("RGB", 1);
    c.EnumValue("Alpha", 2);
}
