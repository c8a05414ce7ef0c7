/*
 * Turns clicks and submits into one click event and describes the button to the scripting runtime.
 * Both inputs go through Press, which fires only while the button is active and can interact. A
 * submit has no pointer release to end the pressed look, so a coroutine puts the current state
 * back later.
 */
#include "UILibrary/Controls/Button.h"

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "ScriptingAPI/Settings/Time.h"
#include "UILibrary/EventSystem/EventReceivers.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
void Button::Construct()
{
    // An event that is already set is kept, along with its listeners.
    if (m_OnClick == nullptr)
        m_OnClick = ButtonClickedEvent::New();
    Selectable::Construct();
}

void Button::Press()
{
    if (IsActive() && CanInteract())
        m_OnClick->Invoke();
}

void Button::OnPointerClick(PointerEventData* eventData)
{
    if (RequireEventData(eventData)->get_button() != PointerButton::Left)
        return;
    Press();
}

void Button::OnSubmit(EventDataBase*)
{
    Press();
    // Checked again because a click listener may have just disabled the button; the pressed look
    // and the coroutine are then skipped.
    if (!IsActive() || !CanInteract())
        return;
    ApplyStateTransition(InteractionState::Pressed, false);
    StartCoroutine(SubmitFeedback(this));
}

scriptrt::Enumerator Button::SubmitFeedback(Button* button)
{
    const float fadeTime = button->m_Colors.m_FadeDuration;
    float elapsed = 0.0f;
    // The duration is read once, so later colour changes don't alter this wait. A duration of 0
    // never yields and restores the look at once.
    while (elapsed < fadeTime)
    {
        elapsed += Time::get_unscaledDeltaTime();
        co_yield nullptr;
    }
    // Reads the state now, not at submit time, so a change made during the wait is respected.
    button->ApplyStateTransition(button->m_CurrentState, false);
}

SCRIPTRT_CLASS(ButtonClickedEvent, kUIAssembly, "", "ButtonClickedEvent", CallbackEvent<>)
{
    DeclaredCallbackEventBody(c);
}

SCRIPTRT_CLASS(Button, kUIAssembly, kUINamespace, "Button", Selectable)
{
    using Self = Button;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.Interface(IPointerClickReceiver::StaticClass());
    c.Interface(ISubmitReceiver::StaticClass());
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("UI/Button"), 30); });
    // The attributes go to the field that AddField has just appended, which is why `fields.back()`
    // finds it.
    c.AddField("m_OnClick", &Self::m_OnClick, scriptrt::kFieldPrivate)
        .attributes.insert(c.Get()->fields.back()->attributes.end(),
                           {SerializeField::StaticClass(),
                            {FormerlySerializedAsAttribute::StaticClass(), []() -> scriptrt::ManagedObject* {
                                 return FormerlySerializedAsAttribute::New(scriptrt::StringNew("onClick"));
                             }}});
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_onClick>("get_onClick");
    c.AddMethod<&Self::set_onClick>("set_onClick");
    c.AddMethod<&Self::OnPointerClick>("OnPointerClick", kVirtual);
    c.AddMethod<&Self::OnSubmit>("OnSubmit", kVirtual);
}
} // namespace VantoEngine::UI
