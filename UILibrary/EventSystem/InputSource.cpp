/*
 * Gives input modules a replaceable view of the engine's input. The members are virtual and hold
 * no state, so a derived source can override just the readings it wants to change and inherit the
 * rest. Only the mouse position needs a body here, as the others forward directly in the class.
 */
#include "UILibrary/EventSystem/InputSource.h"

#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
Vector2 InputSource::get_mousePosition()
{
    // The engine reports three components, while pointer positions are two-dimensional, so x and y
    // are passed on as they are.
    const Vector3 position = Input::get_mousePosition();
    return {position.x, position.y};
}

SCRIPTRT_CLASS(InputSource, kUIAssembly, kUINamespace, "InputSource", WidgetBehaviour)
{
    using Self = InputSource;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    // Registered as virtual to match the C++ declarations; a new overridable reading needs both.
    c.AddMethod<&Self::get_compositionString>("get_compositionString", kVirtual);
    c.AddMethod<&Self::get_imeCompositionMode>("get_imeCompositionMode", kVirtual);
    c.AddMethod<&Self::set_imeCompositionMode>("set_imeCompositionMode", kVirtual);
    c.AddMethod<&Self::get_compositionCursorPos>("get_compositionCursorPos", kVirtual);
    c.AddMethod<&Self::set_compositionCursorPos>("set_compositionCursorPos", kVirtual);
    c.AddMethod<&Self::get_mousePresent>("get_mousePresent", kVirtual);
    c.AddMethod<&Self::GetMouseButtonDown>("GetMouseButtonDown", kVirtual);
    c.AddMethod<&Self::GetMouseButtonUp>("GetMouseButtonUp", kVirtual);
    c.AddMethod<&Self::GetMouseButton>("GetMouseButton", kVirtual);
    c.AddMethod<&Self::get_mousePosition>("get_mousePosition", kVirtual);
    c.AddMethod<&Self::get_mouseScrollDelta>("get_mouseScrollDelta", kVirtual);
    c.AddMethod<&Self::get_touchSupported>("get_touchSupported", kVirtual);
    c.AddMethod<&Self::get_touchCount>("get_touchCount", kVirtual);
    c.AddMethod<&Self::GetTouch>("GetTouch", kVirtual);
    c.AddMethod<&Self::GetAxisRaw>("GetAxisRaw", kVirtual);
    c.AddMethod<&Self::GetButtonDown>("GetButtonDown", kVirtual);
}
} // namespace VantoEngine::UI
