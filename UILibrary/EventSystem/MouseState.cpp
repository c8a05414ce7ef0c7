/*
 * Records, for each mouse button asked about, its change this frame and the pointer data that goes
 * with it. SetButtonState finds or makes the button's entry through GetButtonState and overwrites
 * its frame data; the two Any methods then scan all entries. Entries stay in the list once made,
 * so a state object can be refilled each frame without new allocations. The types and the enum are
 * registered with the script runtime at the end.
 */
#include "UILibrary/EventSystem/MouseState.h"

#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
// Raises a script exception when allocation fails, so callers use the result without a null check.
template <class T> T* MouseStateNew()
{
    auto* made = static_cast<T*>(scriptrt::ObjectNew(T::StaticClass()));
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making the mouse state.");
    return made;
}
} // namespace

MouseState* MouseState::New()
{
    MouseState* state = MouseStateNew<MouseState>();
    // The list is made here because the other methods use it without a null check; a state has to
    // come from New.
    state->m_TrackedButtons = scriptrt::List<TrackedButton*>::New();
    return state;
}

TrackedButton* MouseState::GetButtonState(PointerButton button)
{
    // A linear search is enough for a handful of buttons, and looking before adding keeps one
    // entry per button.
    for (int32_t i = 0; i < m_TrackedButtons->Count(); ++i)
        if ((*m_TrackedButtons)[i]->m_Button == button)
            return (*m_TrackedButtons)[i];
    TrackedButton* tracked = MouseStateNew<TrackedButton>();
    tracked->m_Button = button;
    // The frame data is attached before the entry joins the list, since the scans read it from
    // every entry unchecked. Until SetButtonState fills it, its press state is Pressed, the
    // field's default.
    tracked->m_FrameData = MouseStateNew<ButtonFrameData>();
    m_TrackedButtons->Add(tracked);
    return tracked;
}

void MouseState::SetButtonState(PointerButton button, FramePress pressState, PointerEventData* data)
{
    // Replaces both values together. The event data is kept by pointer, so later changes to it
    // show through this entry.
    ButtonFrameData* frame = GetButtonState(button)->m_FrameData;
    frame->pressState = pressState;
    frame->pointerData = data;
}

// PressedAndReleased counts here and in AnyReleasesThisFrame: with left NotChanged and right
// PressedAndReleased, both return true.
bool MouseState::AnyPressesThisFrame()
{
    for (int32_t i = 0; i < m_TrackedButtons->Count(); ++i)
        if ((*m_TrackedButtons)[i]->m_FrameData->PressedThisFrame())
            return true;
    return false;
}

bool MouseState::AnyReleasesThisFrame()
{
    for (int32_t i = 0; i < m_TrackedButtons->Count(); ++i)
        if ((*m_TrackedButtons)[i]->m_FrameData->ReleasedThisFrame())
            return true;
    return false;
}

// Registered on their own and linked as nested by the pointer module base: making them never waits on it.
SCRIPTRT_CLASS(ButtonFrameData, kUIAssembly, "", "ButtonFrameData", scriptrt::ManagedObject)
{
    using Self = ButtonFrameData;
    c.AddField("pressState", &Self::pressState);
    c.AddField("pointerData", &Self::pointerData);
    c.AddMethod<&Self::PressedThisFrame>("PressedThisFrame");
    c.AddMethod<&Self::ReleasedThisFrame>("ReleasedThisFrame");
}

SCRIPTRT_CLASS(TrackedButton, kUIAssembly, "", "TrackedButton", scriptrt::ManagedObject)
{
    using Self = TrackedButton;
    c.AddField("m_Button", &Self::m_Button, scriptrt::kFieldPrivate);
    c.AddField("m_FrameData", &Self::m_FrameData, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_button>("get_button");
    c.AddMethod<&Self::set_button>("set_button");
    c.AddMethod<&Self::get_frameData>("get_frameData");
    c.AddMethod<&Self::set_frameData>("set_frameData");
}

SCRIPTRT_CLASS(MouseState, kUIAssembly, "", "MouseState", scriptrt::ManagedObject)
{
    using Self = MouseState;
    c.AddField("m_TrackedButtons", &Self::m_TrackedButtons, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::GetButtonState>("GetButtonState");
    c.AddMethod<&Self::SetButtonState>("SetButtonState");
    c.AddMethod<&Self::AnyPressesThisFrame>("AnyPressesThisFrame");
    c.AddMethod<&Self::AnyReleasesThisFrame>("AnyReleasesThisFrame");
}
} // namespace VantoEngine::UI

SCRIPTRT_ENUM(VantoEngine::UI::FramePress, FramePress, VantoEngine::UI::kUIAssembly, VantoEngine::UI::kUINamespace,
              "FramePress")
{
    // These numbers repeat the values of the C++ enum and must change together with them.
    c.EnumValue("Pressed", 0);
    c.EnumValue("Released", 1);
    c.EnumValue("PressedAndReleased", 2);
    c.EnumValue("NotChanged", 3);
}
