/*
 * Decides when a widget's tooltip is due and tells the widget's object by message. For the mouse,
 * entering starts a rest timer, Update restarts it on each move and shows the tooltip once the
 * delay has passed, and leaving, pressing or disabling takes it away. For a finger only the click
 * counts. All paths meet in Send, which keeps m_Shown in step with the last message.
 */
#include "Packages/WidgetKit/KitHoverSource.h"

#include "Packages/WidgetKit/KitAssembly.h"
#include "Packages/WidgetKit/KitClock.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/SendMessageOptions.h"
#include "ScriptingAPI/Input/Input.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/EventSystem/EventReceivers.h"
#include "UILibrary/EventSystem/PointerEventData.h"

namespace WidgetKit
{
namespace
{
// Touches have ids from 0; the mouse's buttons negative ones.
bool IsFinger(VantoEngine::UI::PointerEventData* eventData)
{
    // Missing event data counts as the mouse.
    return eventData != nullptr && eventData->get_pointerId() >= 0;
}

VantoEngine::Vector2 Pointer()
{
    const VantoEngine::Vector3 point = VantoEngine::Input::get_mousePosition();
    return {point.x, point.y};
}
} // namespace

void KitHoverSource::Update()
{
    if (!m_Inside)
        return;
    const VantoEngine::Vector2 point = Pointer();
    if (point.x != m_RestPoint.x || point.y != m_RestPoint.y)
    {
        // A move ends the rest; a shown tooltip stays until the pointer leaves or presses.
        m_RestPoint = point;
        // Any change of position starts the wait again: with a delay of 0.5, a mouse that last
        // moved at 10.0 gets its tooltip in the first update from 10.5 on.
        m_RestStart = KitClock::GetTime();
        return;
    }
    // Without the m_Shown test the message would go out again in every frame of the rest.
    if (!m_Shown && KitClock::GetTime() - m_RestStart >= delay)
        Send(true);
}

void KitHoverSource::OnDisable()
{
    // Forgets the pointer too, so after being enabled again the widget waits for a new enter
    // before it times a rest.
    m_Inside = false;
    Withdraw();
}

void KitHoverSource::OnPointerEnter(VantoEngine::UI::PointerEventData* eventData)
{
    if (IsFinger(eventData))
        return;
    m_Inside = true;
    m_RestPoint = Pointer();
    m_RestStart = KitClock::GetTime();
}

void KitHoverSource::OnPointerExit(VantoEngine::UI::PointerEventData* eventData)
{
    if (IsFinger(eventData))
        return;
    m_Inside = false;
    Withdraw();
}

void KitHoverSource::OnPointerDown(VantoEngine::UI::PointerEventData* eventData)
{
    if (IsFinger(eventData))
        return;
    Withdraw();
    // The pointer is still inside, so the tooltip may return after a full delay of rest counted
    // from the press.
    m_RestStart = KitClock::GetTime();
}

void KitHoverSource::OnPointerClick(VantoEngine::UI::PointerEventData* eventData)
{
    if (IsFinger(eventData))
        Send(!m_Shown);
}

// Sends false only when a tooltip is up, so leaving or disabling without one stays silent.
void KitHoverSource::Withdraw()
{
    if (m_Shown)
        Send(false);
}

void KitHoverSource::Send(bool show)
{
    // Set before the message goes out, so a receiver that asks IsTooltipShown, or disables this
    // object in response, meets the new state.
    m_Shown = show;
    // The flag travels boxed as the message's argument, and an object with no handler for it is
    // accepted.
    get_gameObject()->SendMessage(scriptrt::StringNew(kTooltipMessage),
                                  scriptrt::BoxValue(scriptrt::ClassFor<bool>(), &show),
                                  VantoEngine::SendMessageOptions::DontRequireReceiver);
}

SCRIPTRT_CLASS(KitHoverSource, kKitAssembly, kKitNamespace, "KitHoverSource", VantoEngine::NovaBehaviour)
{
    using Self = KitHoverSource;
    c.Interface(VantoEngine::UI::IPointerEnterReceiver::StaticClass());
    c.Interface(VantoEngine::UI::IPointerExitReceiver::StaticClass());
    c.Interface(VantoEngine::UI::IPointerDownReceiver::StaticClass());
    c.Interface(VantoEngine::UI::IPointerClickReceiver::StaticClass());
    c.AddField("delay", &Self::delay);
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::OnDisable>("OnDisable");
    c.AddMethod<&Self::OnPointerEnter>("OnPointerEnter");
    c.AddMethod<&Self::OnPointerExit>("OnPointerExit");
    c.AddMethod<&Self::OnPointerDown>("OnPointerDown");
    c.AddMethod<&Self::OnPointerClick>("OnPointerClick");
}
} // namespace WidgetKit
