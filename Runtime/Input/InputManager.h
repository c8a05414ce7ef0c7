#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Input/InputAxis.h"
#include "Runtime/Objects/GameManager.h"

// Key codes index the key-name table; 0 is no key.
inline constexpr int kKeyCodeCount = 570;
inline constexpr int kMouseButtonKeyCode = 323;
inline constexpr int kJoystickRowCount = 12; // row 0 combines the eleven joysticks
inline constexpr int kJoystickAxisCount = 28;

// The name of a key code, empty for unused codes and codes of 570 and above.
const char* KeyCodeToString(int keyCode);
// 0 for an empty or unknown name.
int StringToKeyCode(const char* name);
EngineString GetJoystickButtonName(int joystick, int button);
// 0 for joysticks above 11 and buttons above 19.
int GetJoystickButtonKeyCode(int joystick, int button);

// The input state scripts query each frame, and the named virtual axes: manager 1 of the manager
// table. The platform layer writes the raw state on the main thread before the frame loop runs.
class InputManager final : public GlobalGameManager
{
public:
    using Axes = std::vector<InputAxis, stl_allocator<InputAxis, kMemManager>>;

    explicit InputManager(MemLabelIdentifier label);
    const TypeRecord* GetType() const override;
    void Reset() override;
    // The consistency check clears every transient state.
    void CheckConsistency() override { ResetInputState(); }

    static void InitializeClass();
    static void CleanupClass();

    void SetKeyState(int keyCode, bool pressed);
    bool GetKey(int keyCode) const;
    bool GetKeyDown(int keyCode) const;
    bool GetKeyUp(int keyCode) const;
    bool IsKeyHeldNow(int keyCode) const { return IsSet(m_CurrentKeys, keyCode); }
    bool GetMouseButton(int button) const { return GetKey(kMouseButtonKeyCode + button); }
    bool GetMouseButtonDown(int button) const { return GetKeyDown(kMouseButtonKeyCode + button); }
    bool GetMouseButtonUp(int button) const { return GetKeyUp(kMouseButtonKeyCode + button); }

    // Ignored, or 0, outside the rows and axes.
    void SetJoystickAxis(int row, int axis, float value);
    float GetJoystickAxis(int row, int axis) const;

    // Combines the joysticks into row 0, then updates every axis in list order.
    void ProcessInput();
    // Ends the frame's transitions, pointer movement, scroll and typed text.
    void ClearFrameState();
    void ResetInputState();

    // Among the axes of that name, the value with the greatest magnitude; 0 when none has the name.
    float GetAxis(const char* name) const;
    float GetAxisRaw(const char* name) const;
    bool GetButtonDown(const char* name) const;
    bool GetButtonUp(const char* name) const;
    static bool IsTouchSupported() { return true; }

    Axes& GetAxes() { return m_Axes; }
    void MakeDefaultAxes();
    // Appends the two "Submit" axes and "Cancel".
    void AddSubmitCancelAxes();

    Vector2f mouseDelta;
    Vector2f mouseScrollDelta;
    Vector2f mousePosition;
    EngineString inputString;
    EngineString compositionString;
    Vector2f compositionCursorPos;
    int32_t imeCompositionMode = 0;
    bool simulateMouseWithTouches = true;

    bool GetQuitRequested() const { return m_QuitRequested; }
    void SetQuitRequested(bool requested) { m_QuitRequested = requested; }
    bool GetUnloadRequested() const { return m_UnloadRequested; }
    void SetUnloadRequested(bool requested) { m_UnloadRequested = requested; }

    VANTO_DECLARE_TRANSFERS;

private:
    static constexpr int kKeyWords = (kKeyCodeCount + 31) / 32;
    using KeySet = uint32_t[kKeyWords];

    static bool IsSet(const KeySet& keys, int keyCode) { return (keys[keyCode >> 5] >> (keyCode & 31) & 1u) != 0; }
    static void Set(KeySet& keys, int keyCode, bool value);
    template <class Value> float FindAxis(const char* name, Value value) const;
    template <class Keys> bool AnyButtonOf(const char* name, const Keys& keys) const;

    Axes m_Axes;
    KeySet m_CurrentKeys = {};
    KeySet m_KeysDown = {};
    KeySet m_KeysUp = {};
    float m_JoystickAxes[kJoystickRowCount][kJoystickAxisCount] = {};
    bool m_UnloadRequested = false;
    bool m_QuitRequested = false;
};

// Null before the global managers are loaded.
InputManager* GetInputManagerPtr();
InputManager& GetInputManager();

// The game controllers known by name: the platform's connected ones first, then the names registered
// here, which only grow. Indices count the platform names first.
namespace JoystickNames
{
// -1 when the name is not registered and add is false.
int GetJoystickIndex(const char* name, bool add);
void SetFlag(const char* name, int flag);
} // namespace JoystickNames

// What the player settings ask of the hardware cursor; nothing on this platform displays one.
struct CursorState
{
    int32_t mode = 0;
    int32_t textureInstanceID = 0;
    Vector2f hotspot;
};
struct CursorSettings
{
    CursorState current;
    CursorState defaultCursor;
    bool changed = false;
};
// A null texture changes nothing.
void SetDefaultCursor(const Object* texture, const Vector2f& hotspot);
// Null until a cursor was set.
const CursorSettings* GetCursorSettings();
void DestroyCursorSettings();
