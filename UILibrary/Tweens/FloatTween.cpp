/*
 * Interpolates a single float for a progress, reports it through the event that the first listener
 * creates, and registers the tween's fields and accessors with the script runtime.
 */
#include "UILibrary/Tweens/FloatTween.h"

#include "ScriptingAPI/Math/Mathf.h"
#include "UILibrary/Tweens/TweenValue.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
void FloatTween::ApplyProgress(float progress)
{
    if (!HasTarget())
        return;
    // From 10 to 20, progress 0.4 reports 14; a progress of 3 is clamped and reports 20.
    m_Target->Invoke(Mathf::Lerp(m_StartValue, m_TargetValue, progress));
}

void FloatTween::AddChangeListener(EventAction<float>* callback)
{
    // Later listeners join the existing event, so copies that already share it report to them too.
    if (m_Target == nullptr)
        m_Target = FloatTweenCallback::New();
    m_Target->AddListener(callback);
}

// Registered on its own and linked as nested by the tween: creating it never waits on the tween.
SCRIPTRT_CLASS(FloatTweenCallback, kUIAssembly, "", "FloatTweenCallback", CallbackEvent<float>)
{
    DeclaredCallbackEventBody(c);
}

SCRIPTRT_VALUE_TYPE(FloatTween, kUIAssembly, kUINamespace, "FloatTween")
{
    using Self = FloatTween;
    c.Nested(FloatTweenCallback::StaticClass());
    c.AddField("m_Target", &Self::m_Target, scriptrt::kFieldPrivate);
    c.AddField("m_StartValue", &Self::m_StartValue, scriptrt::kFieldPrivate);
    c.AddField("m_TargetValue", &Self::m_TargetValue, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_startValue>("get_startValue");
    c.AddMethod<&Self::set_startValue>("set_startValue");
    c.AddMethod<&Self::get_targetValue>("get_targetValue");
    c.AddMethod<&Self::set_targetValue>("set_targetValue");
    // Adds the interface and the members through which a runner drives the tween.
    RegisterTweenValue<Self>(c);
}
} // namespace VantoEngine::UI
