// The natives of the scripting API's VantoEngine.Input and VantoEngine.LayerMask. Keys, buttons and
// axes come from the input manager, touches from the touch table's snapshot of this frame.
#include <cstring>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Platform/SensorInput.h"
#include "Runtime/Platform/TouchTable.h"
#include "Runtime/Scripting/NativeBindings.h"

namespace
{
// Joystick 11, button 19, the last code the key-name table fills: 350 + 10 × 20 + 19 = 569.
constexpr int kLastKeyCode = 569;
// Indices 0 to 6 match the seven names "mouse 0" to "mouse 6" in the key table.
constexpr int kLastMouseButton = 6;

// False for code 0; raises for codes outside 1..569.
bool CheckKeyCode(int32_t key)
{
    // Code 0 is no error: the callers' && stops here, so they answer false without asking the
    // input manager.
    if (key == 0)
        return false;
    if (key < 0 || key > kLastKeyCode)
        RaiseArgumentException("Invalid KeyCode enum.");
    return true;
}

// Mouse buttons are stored as key bits, so the three mouse natives reuse the key queries with the
// index shifted by the first mouse key code.
int32_t MouseButtonKeyCode(int32_t button)
{
    if (button < 0 || button > kLastMouseButton)
        RaiseArgumentException("Invalid mouse button index.");
    return kMouseButtonKeyCode + button;
}

bool GetKeyInt(int32_t key)
{
    return CheckKeyCode(key) && GetInputManager().GetKey(key);
}

bool GetKeyUpInt(int32_t key)
{
    return CheckKeyCode(key) && GetInputManager().GetKeyUp(key);
}

bool GetKeyDownInt(int32_t key)
{
    return CheckKeyCode(key) && GetInputManager().GetKeyDown(key);
}

// The converted text lives until the end of the full expression, so the pointer stays valid during
// the lookup.
float GetAxis(ICallString name)
{
    return GetInputManager().GetAxis(name.ToUTF8().c_str());
}

// Differs from GetAxis only for key and button axes, which give the unsmoothed -1, 0 or 1.
float GetAxisRaw(ICallString name)
{
    return GetInputManager().GetAxisRaw(name.ToUTF8().c_str());
}

bool GetButtonDown(ICallString name)
{
    return GetInputManager().GetButtonDown(name.ToUTF8().c_str());
}

bool GetButtonUp(ICallString name)
{
    return GetInputManager().GetButtonUp(name.ToUTF8().c_str());
}

bool GetMouseButton(int32_t button)
{
    return GetInputManager().GetKey(MouseButtonKeyCode(button));
}

bool GetMouseButtonDown(int32_t button)
{
    return GetInputManager().GetKeyDown(MouseButtonKeyCode(button));
}

bool GetMouseButtonUp(int32_t button)
{
    return GetInputManager().GetKeyUp(MouseButtonKeyCode(button));
}

// Results wider than a register-sized value go back through a pointer; the pointer has no depth,
// so z is 0.
void INTERNAL_get_mousePosition(Vector3f* out)
{
    const Vector2f position = GetInputManager().mousePosition;
    *out = Vector3f(position.x, position.y, 0.0f);
}

void INTERNAL_get_mouseScrollDelta(Vector2f* out)
{
    *out = GetInputManager().mouseScrollDelta;
}

bool get_mousePresent()
{
    return IsMousePresent();
}

void set_simulateMouseWithTouches(bool simulate)
{
    GetInputManager().simulateMouseWithTouches = simulate;
}

// Holds the text typed this frame; the manager empties it in ClearFrameState.
ScriptingString* get_inputString()
{
    return ScriptingStringNew(GetInputManager().inputString);
}

void INTERNAL_get_acceleration(Vector3f* out)
{
    *out = GetAccelerometerValue();
}

void INTERNAL_CALL_GetTouch(int32_t index, TouchRecord* out)
{
    // The sign is tested before the cast, which would turn -1 into 4294967295. With two touches,
    // indices 0 and 1 pass.
    if (index < 0 || static_cast<uint32_t>(index) >= GetTouchCount())
        RaiseArgumentException("Index out of bounds.");
    TouchRecord record{};
    // An index within the count can still fail here; that raises a different exception instead of
    // handing the script a zeroed record.
    if (!GetTouchRecord(static_cast<uint32_t>(index), record))
        RaiseVantoException("Internal error.");
    // A raw byte copy: the managed struct behind the pointer must have the size and layout of
    // TouchRecord, so change both together.
    std::memcpy(out, &record, sizeof(TouchRecord));
}

int32_t get_touchCount()
{
    return static_cast<int32_t>(GetTouchCount());
}

bool get_touchSupported()
{
    return InputManager::IsTouchSupported();
}

int32_t get_imeCompositionMode()
{
    return GetInputManager().imeCompositionMode;
}

void set_imeCompositionMode(int32_t mode)
{
    GetInputManager().imeCompositionMode = mode;
}

ScriptingString* get_compositionString()
{
    return ScriptingStringNew(GetInputManager().compositionString);
}

void INTERNAL_get_compositionCursorPos(Vector2f* out)
{
    *out = GetInputManager().compositionCursorPos;
}

void INTERNAL_set_compositionCursorPos(const Vector2f* position)
{
    GetInputManager().compositionCursorPos = *position;
}

// Gives -1 when there is no tag manager, the same answer an unknown layer name gets.
int32_t NameToLayer(ICallString name)
{
    const TagManager* tags = GetTagManager();
    return tags != nullptr ? tags->StringToLayer(name.ToUTF8().c_str()) : -1;
}

// The function's own name becomes the registered method name, so renaming a native here breaks its
// link to the managed declaration. The cast to a plain pointer drops the signature, so the
// compiler can't check it against the managed one.
#define VANTO_CALL(name)                                                                                               \
    {                                                                                                                  \
#name, reinterpret_cast < const void*>(&name)                                                                  \
    }
// A native is bound through its row here; a new function needs a row as well as its definition.
const InternalCallEntry kInputCalls[] = {
    VANTO_CALL(GetKeyInt),
    VANTO_CALL(GetKeyUpInt),
    VANTO_CALL(GetKeyDownInt),
    VANTO_CALL(GetAxis),
    VANTO_CALL(GetAxisRaw),
    VANTO_CALL(GetButtonDown),
    VANTO_CALL(GetButtonUp),
    VANTO_CALL(GetMouseButton),
    VANTO_CALL(GetMouseButtonDown),
    VANTO_CALL(GetMouseButtonUp),
    VANTO_CALL(INTERNAL_get_mousePosition),
    VANTO_CALL(INTERNAL_get_mouseScrollDelta),
    VANTO_CALL(get_mousePresent),
    VANTO_CALL(set_simulateMouseWithTouches),
    VANTO_CALL(get_inputString),
    VANTO_CALL(INTERNAL_get_acceleration),
    VANTO_CALL(INTERNAL_CALL_GetTouch),
    VANTO_CALL(get_touchCount),
    VANTO_CALL(get_touchSupported),
    VANTO_CALL(get_imeCompositionMode),
    VANTO_CALL(set_imeCompositionMode),
    VANTO_CALL(get_compositionString),
    VANTO_CALL(INTERNAL_get_compositionCursorPos),
    VANTO_CALL(INTERNAL_set_compositionCursorPos),
};
const InternalCallEntry kLayerMaskCalls[] = {
    VANTO_CALL(NameToLayer),
};
#undef VANTO_CALL
// Built during static initialisation. Objects in one file are initialised in order of definition,
// so the tables have to stay above the registrars.
const InternalCallRegistrar s_InputCalls("VantoEngine.Input", kInputCalls);
const InternalCallRegistrar s_LayerMaskCalls("VantoEngine.LayerMask", kLayerMaskCalls);
} // namespace
