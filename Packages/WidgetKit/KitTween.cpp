/*
 * Moves a factor between 0 and 1 and writes the matching alpha to the object's canvas group. The
 * play calls only set the direction and apply the factor as it stands; Update advances it, stops
 * at the end and then notifies the listeners with the tween as current sender.
 */
#include "Packages/WidgetKit/KitTween.h"

#include <algorithm>

#include "Packages/WidgetKit/KitAssembly.h"
#include "Packages/WidgetKit/KitClock.h"
#include "Packages/WidgetKit/KitSender.h"
#include "ScriptingAPI/UI/CanvasGroup.h"

namespace WidgetKit
{
void KitTween::Construct()
{
    if (onFinished == nullptr)
        onFinished = KitTweenFinishedEvent::New();
}

void KitTween::Play(bool forward)
{
    m_Direction = forward ? 1 : -1;
    Apply();
}

void KitTween::PlayFromStart()
{
    m_Factor = 0.0f;
    Play(true);
}

void KitTween::ResetToStart()
{
    m_Factor = 0.0f;
    m_Direction = 0;
    Apply();
}

void KitTween::Update()
{
    if (m_Direction == 0)
        return;
    // A 0.1 second frame on a 0.25 second tween steps 0.4, so a play from 0 goes to 0.4, 0.8 and
    // then clamps to 1. A duration of 0 or less steps the whole way and avoids the division.
    const float step = duration > 0.0f ? KitClock::GetDeltaTime() / duration : 1.0f;
    m_Factor = std::clamp(m_Factor + static_cast<float>(m_Direction) * step, 0.0f, 1.0f);
    Apply();
    const float end = m_Direction > 0 ? 1.0f : 0.0f;
    // An exact comparison works because the clamp returns the bound itself.
    if (m_Factor != end)
        return;
    // Still before the notification: a listener that plays the tween again starts a new play.
    m_Direction = 0;
    KitSender::Scope sender(this);
    if (onFinished != nullptr)
        onFinished->Invoke();
}

void KitTween::Apply()
{
    if (!VantoEngine::IsAlive(m_Group))
        m_Group = GetComponent<VantoEngine::CanvasGroup>();
    // Without a live group the factor still advances and the finish is still announced.
    if (VantoEngine::IsAlive(m_Group))
        m_Group->set_alpha(from + (to - from) * m_Factor);
}

SCRIPTRT_CLASS(KitTweenFinishedEvent, kKitAssembly, "", "KitTweenFinishedEvent", VantoEngine::CallbackEvent<>)
{
    VantoEngine::DeclaredCallbackEventBody(c);
}

SCRIPTRT_CLASS(KitTween, kKitAssembly, kKitNamespace, "KitTween", VantoEngine::NovaBehaviour)
{
    using Self = KitTween;
    c.AddField("duration", &Self::duration);
    c.AddField("from", &Self::from);
    c.AddField("to", &Self::to);
    c.AddField("onFinished", &Self::onFinished);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::PlayForward>("PlayForward");
    c.AddMethod<&Self::PlayReverse>("PlayReverse");
    c.AddMethod<&Self::PlayFromStart>("PlayFromStart");
    c.AddMethod<&Self::ResetToStart>("ResetToStart");
}
} // namespace WidgetKit
