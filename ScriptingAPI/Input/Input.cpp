#include "ScriptingAPI/Input/Input.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
using scriptrt::String;

const Binding::InternalCall<bool(int32_t)> s_InputGetKeyInt("VantoEngine.Input::GetKeyInt(System.Int32)");
const Binding::InternalCall<bool(int32_t)> s_InputGetKeyUpInt("VantoEngine.Input::GetKeyUpInt(System.Int32)");
const Binding::InternalCall<bool(int32_t)> s_InputGetKeyDownInt("VantoEngine.Input::GetKeyDownInt(System.Int32)");
const Binding::InternalCall<float(String*)> s_InputGetAxis("VantoEngine.Input::GetAxis(System.String)");
const Binding::InternalCall<float(String*)> s_InputGetAxisRaw("VantoEngine.Input::GetAxisRaw(System.String)");
const Binding::InternalCall<bool(String*)> s_InputGetButtonDown("VantoEngine.Input::GetButtonDown(System.String)");
const Binding::InternalCall<bool(String*)> s_InputGetButtonUp("VantoEngine.Input::GetButtonUp(System.String)");
const Binding::InternalCall<bool(int32_t)> s_InputGetMouseButton("VantoEngine.Input::GetMouseButton(System.Int32)");
const Binding::InternalCall<bool(int32_t)>
    s_InputGetMouseButtonDown("VantoEngine.Input::GetMouseButtonDown(System.Int32)");
const Binding::InternalCall<bool(int32_t)> s_InputGetMouseButtonUp("VantoEngine.Input::GetMouseButtonUp(System.Int32)");
const Binding::InternalCall<void(Vector3*)>
    s_InputMousePosition("VantoEngine.Input::INTERNAL_get_mousePosition(VantoEngine.Vector3&)");
const Binding::InternalCall<void(Vector2*)>
    s_InputMouseScrollDelta("VantoEngine.Input::INTERNAL_get_mouseScrollDelta(VantoEngine.Vector2&)");
const Binding::InternalCall<bool()> s_InputMousePresent("VantoEngine.Input::get_mousePresent()");
const Binding::InternalCall<void(bool)>
    s_InputSetSimulateMouseWithTouches("VantoEngine.Input::set_simulateMouseWithTouches(System.Boolean)");
const Binding::InternalCall<String*()> s_InputInputString("VantoEngine.Input::get_inputString()");
const Binding::InternalCall<void(Vector3*)>
    s_InputAcceleration("VantoEngine.Input::INTERNAL_get_acceleration(VantoEngine.Vector3&)");
const Binding::InternalCall<int32_t()> s_InputTouchCount("VantoEngine.Input::get_touchCount()");
const Binding::InternalCall<void(int32_t, Touch*)>
    s_InputGetTouch("VantoEngine.Input::INTERNAL_CALL_GetTouch(System.Int32,VantoEngine.Touch&)");
const Binding::InternalCall<bool()> s_InputTouchSupported("VantoEngine.Input::get_touchSupported()");
const Binding::InternalCall<IMECompositionMode()>
    s_InputImeCompositionMode("VantoEngine.Input::get_imeCompositionMode()");
const Binding::InternalCall<void(IMECompositionMode)>
    s_InputSetImeCompositionMode("VantoEngine.Input::set_imeCompositionMode(VantoEngine.IMECompositionMode)");
const Binding::InternalCall<String*()> s_InputCompositionString("VantoEngine.Input::get_compositionString()");
const Binding::InternalCall<void(Vector2*)>
    s_InputCompositionCursorPos("VantoEngine.Input::INTERNAL_get_compositionCursorPos(VantoEngine.Vector2&)");
const Binding::InternalCall<void(const Vector2*)>
    s_InputSetCompositionCursorPos("VantoEngine.Input::INTERNAL_set_compositionCursorPos(VantoEngine.Vector2&)");
} // namespace

bool Input::GetKey(KeyCode key)
{
    return s_InputGetKeyInt(static_cast<int32_t>(key));
}

bool Input::GetKeyUp(KeyCode key)
{
    return s_InputGetKeyUpInt(static_cast<int32_t>(key));
}

bool Input::GetKeyDown(KeyCode key)
{
    return s_InputGetKeyDownInt(static_cast<int32_t>(key));
}

float Input::GetAxis(String* axisName)
{
    return s_InputGetAxis(axisName);
}

float Input::GetAxisRaw(String* axisName)
{
    return s_InputGetAxisRaw(axisName);
}

bool Input::GetButtonDown(String* buttonName)
{
    return s_InputGetButtonDown(buttonName);
}

bool Input::GetButtonUp(String* buttonName)
{
    return s_InputGetButtonUp(buttonName);
}

bool Input::GetMouseButton(int32_t button)
{
    return s_InputGetMouseButton(button);
}

bool Input::GetMouseButtonDown(int32_t button)
{
    return s_InputGetMouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int32_t button)
{
    return s_InputGetMouseButtonUp(button);
}

Vector3 Input::get_mousePosition()
{
    Vector3 position{};
    s_InputMousePosition(&position);
    return position;
}

Vector2 Input::get_mouseScrollDelta()
{
    Vector2 delta{};
    s_InputMouseScrollDelta(&delta);
    return delta;
}

bool Input::get_mousePresent()
{
    return s_InputMousePresent();
}

void Input::set_simulateMouseWithTouches(bool value)
{
    s_InputSetSimulateMouseWithTouches(value);
}

String* Input::get_inputString()
{
    return s_InputInputString();
}

Vector3 Input::get_acceleration()
{
    Vector3 acceleration{};
    s_InputAcceleration(&acceleration);
    return acceleration;
}

int32_t Input::get_touchCount()
{
    return s_InputTouchCount();
}

Touch Input::GetTouch(int32_t index)
{
    Touch touch{};
    s_InputGetTouch(index, &touch);
    return touch;
}

scriptrt::TypedArray<Touch>* Input::get_touches()
{
    const int32_t count = get_touchCount();
    if (count < 0)
        scriptrt::RaiseCoreException("OverflowException", "Arithmetic operation resulted in an overflow.");
    auto* touches = scriptrt::NewArray<Touch>(static_cast<size_t>(count));
    if (touches == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making the touch array.");
    for (int32_t i = 0; i < count; ++i)
        (*touches)[static_cast<size_t>(i)] = GetTouch(i);
    return touches;
}

bool Input::get_touchSupported()
{
    return s_InputTouchSupported();
}

IMECompositionMode Input::get_imeCompositionMode()
{
    return s_InputImeCompositionMode();
}

void Input::set_imeCompositionMode(IMECompositionMode value)
{
    s_InputSetImeCompositionMode(value);
}

String* Input::get_compositionString()
{
    return s_InputCompositionString();
}

Vector2 Input::get_compositionCursorPos()
{
    Vector2 position{};
    s_InputCompositionCursorPos(&position);
    return position;
}

void Input::set_compositionCursorPos(Vector2 value)
{
    s_InputSetCompositionCursorPos(&value);
}

SCRIPTRT_CLASS(Input, "VantoEngine.dll", "VantoEngine", "Input", scriptrt::ManagedObject)
{
    c.Sealed().Abstract();
    c.AddMethod<&Input::GetKey>("GetKey");
    c.AddMethod<&Input::GetKeyUp>("GetKeyUp");
    c.AddMethod<&Input::GetKeyDown>("GetKeyDown");
    c.AddMethod<&Input::GetAxis>("GetAxis");
    c.AddMethod<&Input::GetAxisRaw>("GetAxisRaw");
    c.AddMethod<&Input::GetButtonDown>("GetButtonDown");
    c.AddMethod<&Input::GetButtonUp>("GetButtonUp");
    c.AddMethod<&Input::GetMouseButton>("GetMouseButton");
    c.AddMethod<&Input::GetMouseButtonDown>("GetMouseButtonDown");
    c.AddMethod<&Input::GetMouseButtonUp>("GetMouseButtonUp");
    c.AddMethod<&Input::get_mousePosition>("get_mousePosition");
    c.AddMethod<&Input::get_mouseScrollDelta>("get_mouseScrollDelta");
    c.AddMethod<&Input::get_mousePresent>("get_mousePresent");
    c.AddMethod<&Input::set_simulateMouseWithTouches>("set_simulateMouseWithTouches");
    c.AddMethod<&Input::get_inputString>("get_inputString");
    c.AddMethod<&Input::get_acceleration>("get_acceleration");
    c.AddMethod<&Input::get_touchCount>("get_touchCount");
    c.AddMethod<&Input::GetTouch>("GetTouch");
    c.AddMethod<&Input::get_touches>("get_touches");
    c.AddMethod<&Input::get_touchSupported>("get_touchSupported");
    c.AddMethod<&Input::get_imeCompositionMode>("get_imeCompositionMode");
    c.AddMethod<&Input::set_imeCompositionMode>("set_imeCompositionMode");
    c.AddMethod<&Input::get_compositionString>("get_compositionString");
    c.AddMethod<&Input::get_compositionCursorPos>("get_compositionCursorPos");
    c.AddMethod<&Input::set_compositionCursorPos>("set_compositionCursorPos");
}
} // namespace VantoEngine

SCRIPTRT_ENUM(VantoEngine::IMECompositionMode, IMECompositionMode, "VantoEngine.dll", "VantoEngine",
              "IMECompositionMode")
{
}
