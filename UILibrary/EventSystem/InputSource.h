#pragma once

// VantoEngine.UI.InputSource: where input modules read input. Each member forwards to the engine's
// input unchanged; a game substitutes its own source by deriving from this class and setting it as a
// module's input override.

#include <cstdint>

#include "ScriptingAPI/Input/Input.h"
#include "UILibrary/Core/WidgetBehaviour.h"

namespace VantoEngine::UI
{
class InputSource : public WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(InputSource)
public:
    virtual scriptrt::String* get_compositionString() { return Input::get_compositionString(); }
    virtual IMECompositionMode get_imeCompositionMode() { return Input::get_imeCompositionMode(); }
    virtual void set_imeCompositionMode(IMECompositionMode value) { Input::set_imeCompositionMode(value); }
    virtual Vector2 get_compositionCursorPos() { return Input::get_compositionCursorPos(); }
    virtual void set_compositionCursorPos(Vector2 value) { Input::set_compositionCursorPos(value); }
    virtual bool get_mousePresent() { return Input::get_mousePresent(); }
    virtual bool GetMouseButtonDown(int32_t button) { return Input::GetMouseButtonDown(button); }
    virtual bool GetMouseButtonUp(int32_t button) { return Input::GetMouseButtonUp(button); }
    virtual bool GetMouseButton(int32_t button) { return Input::GetMouseButton(button); }
    // The third component dropped.
    virtual Vector2 get_mousePosition();
    virtual Vector2 get_mouseScrollDelta() { return Input::get_mouseScrollDelta(); }
    virtual bool get_touchSupported() { return Input::get_touchSupported(); }
    virtual int32_t get_touchCount() { return Input::get_touchCount(); }
    virtual Touch GetTouch(int32_t index) { return Input::GetTouch(index); }
    virtual float GetAxisRaw(scriptrt::String* axisName) { return Input::GetAxisRaw(axisName); }
    virtual bool GetButtonDown(scriptrt::String* buttonName) { return Input::GetButtonDown(buttonName); }
};
} // namespace VantoEngine::UI
