/*
 * Turns touches into pointer events and, where the input source reports no touch support, builds
 * one touch out of the left mouse button. UpdateState keeps the last two mouse positions,
 * WantsActivation compares them to see whether the mouse moved, and Process then takes either the
 * real touches or the simulated one. Both paths end in PointerPressRelease, and Deactivate drops
 * the pointers and the selection.
 */
#include "UILibrary/EventSystem/TouchInputModule.h"

#include <string>

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/ObsoleteMember.h"
#include "UILibrary/EventSystem/InputSource.h"
#include "UILibrary/EventSystem/PointerPressRelease.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
bool TouchInputModule::SimulatesTouches()
{
    return !get_input()->get_touchSupported();
}

void TouchInputModule::UpdateState()
{
    // The old position has to be saved before the new one is read; the other way round both fields
    // would be equal and movement would never be seen.
    m_LastMousePosition = m_MousePosition;
    m_MousePosition = get_input()->get_mousePosition();
}

bool TouchInputModule::IsSupported()
{
    return m_ForceModuleActive || get_input()->get_touchSupported();
}

bool TouchInputModule::WantsActivation()
{
    // The base class can refuse even when the module is forced active, because its answer is taken
    // first.
    if (!PointerInputModuleBase::WantsActivation())
        return false;
    if (m_ForceModuleActive)
        return true;
    InputSource* source = get_input();
    if (SimulatesTouches())
    {
        // Squared distance is enough to detect movement: from (100, 200) to (103, 204) gives 9 +
        // 16 = 25, which is above zero. A mouse at rest gives 0, and then only a press activates
        // the module.
        const float dx = m_MousePosition.x - m_LastMousePosition.x;
        const float dy = m_MousePosition.y - m_LastMousePosition.y;
        return source->GetMouseButtonDown(0) || dx * dx + dy * dy > 0.0f;
    }
    return source->get_touchCount() > 0;
}

void TouchInputModule::Deactivate()
{
    ClearPointersAndSelection();
}

void TouchInputModule::Process()
{
    if (SimulatesTouches())
        SimulateTouchWithMouse();
    else
        PointerPressRelease::Touches(this);
}

void TouchInputModule::SimulateTouchWithMouse()
{
    MouseState* state = PrepareMouseState(0);
    ButtonFrameData* left = state->GetButtonState(PointerButton::Left)->get_frameData();
    PointerEventData* data = left->pointerData;
    // The distance the mouse travelled before the press is not part of the touch, so the touch
    // starts with no movement.
    if (left->PressedThisFrame())
        data->set_delta(Vector2{0.0f, 0.0f});
    PointerPressRelease::Touch(this, data, left->PressedThisFrame(), left->ReleasedThisFrame());
    // On the frame of the release the button is no longer held, so the touch ends without a
    // further move or drag.
    if (get_input()->GetMouseButton(0))
    {
        ProcessPointerMove(data);
        ProcessPointerDrag(data);
    }
}

scriptrt::String* TouchInputModule::ToString()
{
    std::string text = SimulatesTouches() ? "Input: Mouse (simulated touch)\n" : "Input: Touch\n";
    if (SimulatesTouches())
    {
        // There may be no data for the mouse pointer yet; the text is then the heading alone.
        if (PointerEventData* data = LastPointerData(kMouseLeftPointerId))
            text += scriptrt::StringToUTF8(data->ToString());
    }
    else
        text += scriptrt::StringToUTF8(PointerInputModuleBase::ToString()); // one entry per pointer
    return scriptrt::StringNew(text.c_str());
}

SCRIPTRT_CLASS(TouchInputModule, kUIAssembly, kUINamespace, "TouchInputModule", PointerInputModuleBase)
{
    using Self = TouchInputModule;
    constexpr uint32_t kState = scriptrt::kFieldPrivateNotSerialized;
    c.Attribute(scriptrt::ObsoleteAttribute::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return scriptrt::ObsoleteAttribute::New(kTouchInputModuleObsolete); });
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("Event/Touch Input Module"), 0); });
    c.AddField("m_LastMousePosition", &Self::m_LastMousePosition, kState);
    c.AddField("m_MousePosition", &Self::m_MousePosition, kState);
    // The call to AddField is evaluated before the arguments of insert, so fields.back() is the
    // field just added.
    c.AddField("m_ForceModuleActive", &Self::m_ForceModuleActive, scriptrt::kFieldPrivate)
        .attributes.insert(c.Get()->fields.back()->attributes.end(),
                           {SerializeField::StaticClass(),
                            {FormerlySerializedAsAttribute::StaticClass(), []() -> scriptrt::ManagedObject* {
                                 return FormerlySerializedAsAttribute::New(
                                     scriptrt::StringNew("m_AllowActivationOnStandalone"));
                             }}});
    c.AddMethod<&Self::get_forceModuleActive>("get_forceModuleActive");
    c.AddMethod<&Self::set_forceModuleActive>("set_forceModuleActive");
    // The deprecated names are bound to the same accessors as the new ones, so both read and write
    // m_ForceModuleActive.
    MarkObsolete<kTouchAllowActivationObsolete>(
        c.AddMethod<&Self::get_forceModuleActive>("get_allowActivationOnStandalone"));
    MarkObsolete<kTouchAllowActivationObsolete>(
        c.AddMethod<&Self::set_forceModuleActive>("set_allowActivationOnStandalone"));
    c.AddMethod<&Self::SimulatesTouches>("SimulatesTouches");
}
} // namespace VantoEngine::UI
