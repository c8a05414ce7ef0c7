#pragma once

// VantoEngine.Input: this frame's input state as the engine's input manager holds it (updated before
// scripts run): keys, virtual axes and buttons, the mouse, the accelerometer, touches and the input
// method's composition. Names and codes pass to the engine unchecked; the engine reports bad ones.

#include <cstdint>

#include "ScriptingAPI/Input/Touch.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VantoEngine
{
// The engine's key codes, passed through as integers; the managed enum names them (KeyCodeNames.h).
enum class KeyCode : int32_t
{
};
// The input method's composition modes, passed through as integers.
enum class IMECompositionMode : int32_t
{
};

class Input final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Input)
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static float GetAxis(scriptrt::String* axisName);
    static float GetAxisRaw(scriptrt::String* axisName);
    static bool GetButtonDown(scriptrt::String* buttonName);
    static bool GetButtonUp(scriptrt::String* buttonName);
    static bool GetMouseButton(int32_t button);
    static bool GetMouseButtonDown(int32_t button);
    static bool GetMouseButtonUp(int32_t button);
    static Vector3 get_mousePosition();
    static Vector2 get_mouseScrollDelta();
    static bool get_mousePresent();
    static void set_simulateMouseWithTouches(bool value);
    static scriptrt::String* get_inputString();
    static Vector3 get_acceleration();
    static int32_t get_touchCount();
    static Touch GetTouch(int32_t index); // the index is the engine's to check
    // A new array each read: the count is read once, then each record by index.
    static scriptrt::TypedArray<Touch>* get_touches();
    static bool get_touchSupported();
    static IMECompositionMode get_imeCompositionMode();
    static void set_imeCompositionMode(IMECompositionMode value);
    static scriptrt::String* get_compositionString();
    static Vector2 get_compositionCursorPos();
    static void set_compositionCursorPos(Vector2 value);
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::KeyCode)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::IMECompositionMode)
