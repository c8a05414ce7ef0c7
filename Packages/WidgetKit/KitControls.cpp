/*
 * Connects the UI library's controls to the kit's own change notification. On Awake a kit control
 * finds the library control on its object and adds a relay to that control's value event; a change
 * then runs through the relay and Notify to onChange. The library control holds the value, and the
 * getters and setters just forward to it, so a value set from code is announced by the same path.
 * Only Awake subscribes, so the library control has to be on the object by then.
 */
#include "Packages/WidgetKit/KitControls.h"

#include "Packages/WidgetKit/KitAssembly.h"
#include "Packages/WidgetKit/KitSender.h"
#include "ScriptingAPI/Events/EventCall.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Controls/Toggle.h"

namespace WidgetKit
{
namespace
{
// The event hands over the new value, but onChange carries no argument; a listener reads the value
// from the current sender.
void RelayToggle(KitControl* control, bool)
{
    control->Notify();
}
void RelayValue(KitControl* control, float)
{
    control->Notify();
}

// Looks the control up on first use and again once the cached one is no longer alive. The result
// can still be null, so callers test it with IsAlive.
template <class Control> Control* Fetch(VantoEngine::Component* owner, Control*& cached)
{
    if (!VantoEngine::IsAlive(cached))
        cached = owner->GetComponent<Control>();
    return cached;
}
} // namespace

// Registered as the script constructor, so the event exists before Awake can connect a relay. An
// event that is already set is kept.
void KitControl::Construct()
{
    if (onChange == nullptr)
        onChange = KitChangeEvent::New();
}

void KitControl::Notify()
{
    // Must be in place before Invoke and last until it returns, since listeners ask KitSender who
    // is calling them.
    KitSender::Scope sender(this);
    if (onChange != nullptr)
        onChange->Invoke();
}

VantoEngine::UI::Toggle* KitToggle::GetToggle()
{
    return Fetch(this, m_Toggle);
}

void KitToggle::Awake()
{
    if (VantoEngine::UI::Toggle* toggle = GetToggle(); VantoEngine::IsAlive(toggle))
        toggle->m_OnValueChanged->AddListener(VantoEngine::EventAction<bool>::FromFunction<&RelayToggle>(this));
}

bool KitToggle::get_value()
{
    VantoEngine::UI::Toggle* toggle = GetToggle();
    // Without a live toggle the value reads as false.
    return VantoEngine::IsAlive(toggle) && toggle->get_isOn();
}

void KitToggle::set_value(bool value)
{
    if (VantoEngine::UI::Toggle* toggle = GetToggle(); VantoEngine::IsAlive(toggle))
        toggle->set_isOn(value);
}

VantoEngine::UI::Slider* KitSlider::GetSlider()
{
    return Fetch(this, m_Slider);
}

void KitSlider::Awake()
{
    if (VantoEngine::UI::Slider* slider = GetSlider(); VantoEngine::IsAlive(slider))
        slider->get_valueChanged()->AddListener(VantoEngine::EventAction<float>::FromFunction<&RelayValue>(this));
}

float KitSlider::get_value()
{
    VantoEngine::UI::Slider* slider = GetSlider();
    return VantoEngine::IsAlive(slider) ? slider->get_value() : 0.0f;
}

void KitSlider::set_value(float value)
{
    if (VantoEngine::UI::Slider* slider = GetSlider(); VantoEngine::IsAlive(slider))
        slider->set_value(value);
}

VantoEngine::UI::Scrollbar* KitScrollBar::GetScrollbar()
{
    return Fetch(this, m_Scrollbar);
}

void KitScrollBar::Awake()
{
    if (VantoEngine::UI::Scrollbar* bar = GetScrollbar(); VantoEngine::IsAlive(bar))
        bar->get_valueChanged()->AddListener(VantoEngine::EventAction<float>::FromFunction<&RelayValue>(this));
}

float KitScrollBar::get_value()
{
    VantoEngine::UI::Scrollbar* bar = GetScrollbar();
    return VantoEngine::IsAlive(bar) ? bar->get_value() : 0.0f;
}

void KitScrollBar::set_value(float value)
{
    if (VantoEngine::UI::Scrollbar* bar = GetScrollbar(); VantoEngine::IsAlive(bar))
        bar->set_value(value);
}

float KitScrollBar::get_barSize()
{
    VantoEngine::UI::Scrollbar* bar = GetScrollbar();
    return VantoEngine::IsAlive(bar) ? bar->get_handleSize() : 0.0f;
}

void KitScrollBar::set_barSize(float value)
{
    if (VantoEngine::UI::Scrollbar* bar = GetScrollbar(); VantoEngine::IsAlive(bar))
        bar->set_handleSize(value);
}

// Registered with an empty namespace, unlike the control classes below, so a lookup by name must
// leave the kit's namespace out.
SCRIPTRT_CLASS(KitChangeEvent, kKitAssembly, "", "KitChangeEvent", VantoEngine::CallbackEvent<>)
{
    VantoEngine::DeclaredCallbackEventBody(c);
}

// The three controls take the onChange field and the constructor from this registration and add
// just their own Awake.
SCRIPTRT_CLASS(KitControl, kKitAssembly, kKitNamespace, "KitControl", VantoEngine::NovaBehaviour)
{
    c.AddField("onChange", &KitControl::onChange);
    c.AddMethod<&KitControl::Construct>(".ctor");
}

SCRIPTRT_CLASS(KitToggle, kKitAssembly, kKitNamespace, "KitToggle", KitControl)
{
    c.AddMethod<&KitToggle::Awake>("Awake");
}

SCRIPTRT_CLASS(KitSlider, kKitAssembly, kKitNamespace, "KitSlider", KitControl)
{
    c.AddMethod<&KitSlider::Awake>("Awake");
}

SCRIPTRT_CLASS(KitScrollBar, kKitAssembly, kKitNamespace, "KitScrollBar", KitControl)
{
    c.AddMethod<&KitScrollBar::Awake>("Awake");
}
} // namespace WidgetKit
