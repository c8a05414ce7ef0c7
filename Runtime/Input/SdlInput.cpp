/*
 * Turns SDL events into the engine's touches, key codes and controller readings. Fingers and the
 * left mouse button share one path: each event updates the list of touches that are down, then
 * goes to the touch table together with that list. Key events are mapped to engine codes and
 * written straight to the input manager. Controller events update a stored reading, found through
 * the SDL instance id. The event handlers return true only for events they used, so a caller can
 * offer the others elsewhere.
 */
#include "Runtime/Input/SdlInput.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>

#include <algorithm>

#include "Runtime/Input/InputManager.h"

namespace
{
// The mouse's finger: SDL finger ids are hashed with their device below, never to this value.
constexpr uint64_t kMouseTouchID = 1;
// Triggers count as pressed from half travel.
constexpr float kTriggerPressThreshold = 0.5f;

// Mixes the device into the finger id, so that equal finger ids on two touch devices give
// different touches. The unsigned arithmetic wraps by design. A result of 0 or 1 is moved to 2 or
// 3, which keeps the mouse's id free.
uint64_t FingerTouchID(SDL_TouchID device, SDL_FingerID finger)
{
    uint64_t id = static_cast<uint64_t>(device) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(finger);
    id = id * 0xBF58476D1CE4E5B9ull + 0x94D049BB133111EBull;
    return id <= kMouseTouchID ? id + 2 : id;
}

// SDL stamps events in whole milliseconds: 1500 becomes 1.5.
double Seconds(uint32_t milliseconds)
{
    return static_cast<double>(milliseconds) / 1000.0;
}

// The negative side of the range is one step longer: -32768 / 32767 falls just below -1 and is
// clamped, while 32767 gives exactly 1.
float AxisValue(int16_t value)
{
    return std::max(-1.0f, static_cast<float>(value) / 32767.0f);
}
} // namespace

// Applies one change to the touch with this id and reports it. A touch that is already down is
// continued from its stored copy, so its view and tap count stay as they were when it began; the
// tapCount argument counts only for a new one.
void SdlTouchInput::Send(TouchTable& table, uint64_t id, int32_t phase, Vector2f location, double timestamp,
                         int32_t tapCount)
{
    auto found = std::find_if(m_Down.begin(), m_Down.end(), [id](const PlatformTouch& t) { return t.id == id; });
    PlatformTouch touch;
    if (found != m_Down.end())
        touch = *found;
    else
    {
        if (phase != kTouchBegan)
            return; // nothing down to move or lift
        touch.id = id;
        touch.view = m_View;
        touch.location = location;
        touch.tapCount = tapCount;
    }
    // Has to run before the location is overwritten. A touch that began at (10, 10) and moves to
    // (14, 10) reports (10, 10) as previous; a beginning touch reports its own position, so it has
    // no movement.
    touch.previousLocation = phase == kTouchBegan ? location : touch.location;
    touch.location = location;
    touch.phase = phase;
    touch.timestamp = timestamp;
    if (found != m_Down.end())
        *found = touch;
    else
        m_Down.push_back(touch);
    // The table gets the changed touch and the full list. A touch that ends is still in that list
    // here and is removed only afterwards, so its last phase is seen.
    table.ProcessTouches({touch}, m_Down);
    // Once removed, the id is free: a late move for it is dropped above, and the next press starts
    // a new touch.
    if (phase == kTouchEnded || phase == kTouchCancelled)
        std::erase_if(m_Down, [id](const PlatformTouch& t) { return t.id == id; });
}

bool SdlTouchInput::HandleEvent(const SDL_Event& event, TouchTable& table)
{
    // Without a view the size is zero, and finger positions all become (0, 0).
    const Vector2f size = m_View != nullptr ? m_View->size : Vector2f();
    switch (event.type)
    {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    {
        const SDL_TouchFingerEvent& f = event.tfinger;
        const int32_t phase = event.type == SDL_FINGERDOWN ? kTouchBegan
                              : event.type == SDL_FINGERUP ? kTouchEnded
                                                           : kTouchMoved;
        // SDL gives finger positions as fractions of the window, so they are scaled by the view:
        // 0.5 on a view 800 wide is 400. Mouse positions come unscaled and are used as they are.
        Send(table, FingerTouchID(f.touchId, f.fingerId), phase, Vector2f(f.x * size.x, f.y * size.y),
             Seconds(f.timestamp));
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        const SDL_MouseButtonEvent& b = event.button;
        // SDL can also send mouse events made from touches. The finger events already cover those,
        // and taking both would count one finger twice.
        if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT)
            return false;
        // SDL counts the clicks in quick succession at one place, as a phone counts taps: a double click
        // is a double tap.
        Send(table, kMouseTouchID, event.type == SDL_MOUSEBUTTONDOWN ? kTouchBegan : kTouchEnded,
             Vector2f(static_cast<float>(b.x), static_cast<float>(b.y)), Seconds(b.timestamp),
             std::max<int32_t>(1, b.clicks));
        return true;
    }
    case SDL_MOUSEMOTION:
    {
        const SDL_MouseMotionEvent& m = event.motion;
        // Movement with the left button up is hovering, which a touch cannot express.
        if (m.which == SDL_TOUCH_MOUSEID || (m.state & SDL_BUTTON_LMASK) == 0)
            return false;
        Send(table, kMouseTouchID, kTouchMoved, Vector2f(static_cast<float>(m.x), static_cast<float>(m.y)),
             Seconds(m.timestamp));
        return true;
    }
    default:
        return false;
    }
}

// Maps an SDL key to the engine's code, or 0 when there is none. Runs of consecutive keys are
// computed; the remaining keys go through a table.
int KeyCodeFromSdlKey(int32_t key)
{
    // Printable keys and the control characters share their codes.
    if (key == SDLK_BACKSPACE || key == SDLK_TAB || key == SDLK_RETURN || key == SDLK_ESCAPE || key == SDLK_DELETE)
        return key;
    // Capital letters are folded to small ones, 65 to 97, as the engine has one code per letter
    // key.
    if (key >= SDLK_SPACE && key <= SDLK_z)
        return (key >= 'A' && key <= 'Z') ? key + 32 : key;
    // F1 to F12 become 282 to 293. SDL does not number F13 directly after F12, so F13 to F15 need
    // a range of their own, which continues at 294.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return 282 + (key - SDLK_F1);
    if (key >= SDLK_F13 && key <= SDLK_F15)
        return 294 + (key - SDLK_F13);
    // SDL puts keypad 0 after keypad 9, while the engine puts it before 1, at 256. It is therefore
    // in the table and not in this range.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return 257 + (key - SDLK_KP_1);
    struct Pair
    {
        int32_t sdl;
        int engine;
    };
    static constexpr Pair kKeys[] = {
        {SDLK_KP_0, 256},     {SDLK_KP_PERIOD, 266},    {SDLK_KP_DIVIDE, 267},   {SDLK_KP_MULTIPLY, 268},
        {SDLK_KP_MINUS, 269}, {SDLK_KP_PLUS, 270},      {SDLK_KP_ENTER, 271},    {SDLK_KP_EQUALS, 272},
        {SDLK_UP, 273},       {SDLK_DOWN, 274},         {SDLK_RIGHT, 275},       {SDLK_LEFT, 276},
        {SDLK_INSERT, 277},   {SDLK_HOME, 278},         {SDLK_END, 279},         {SDLK_PAGEUP, 280},
        {SDLK_PAGEDOWN, 281}, {SDLK_NUMLOCKCLEAR, 300}, {SDLK_CAPSLOCK, 301},    {SDLK_SCROLLLOCK, 302},
        {SDLK_RSHIFT, 303},   {SDLK_LSHIFT, 304},       {SDLK_RCTRL, 305},       {SDLK_LCTRL, 306},
        {SDLK_RALT, 307},     {SDLK_LALT, 308},         {SDLK_RGUI, 309},        {SDLK_LGUI, 310},
        {SDLK_MODE, 313},     {SDLK_HELP, 315},         {SDLK_PRINTSCREEN, 316}, {SDLK_SYSREQ, 317},
        {SDLK_PAUSE, 19},     {SDLK_MENU, 319},         {SDLK_POWER, 320},       {SDLK_UNDO, 322},
        {SDLK_CLEAR, 12},
    };
    for (const Pair& pair : kKeys)
    {
        if (pair.sdl == key)
            return pair.engine;
    }
    return 0;
}

bool ApplySdlKeyEvent(const SDL_Event& event, InputManager& input)
{
    // SDL repeats the key-down event while a key is held. Repeats are dropped, so one press gives
    // one transition.
    if ((event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) || event.key.repeat != 0)
        return false;
    const int code = KeyCodeFromSdlKey(event.key.keysym.sym);
    if (code == 0)
        return false;
    input.SetKeyState(code, event.type == SDL_KEYDOWN);
    return true;
}

// Adds an id and its reading at the same position of two parallel lists, which must always change
// together. An id that is already known is ignored, and a null name becomes an empty one.
void SdlGameControllers::AddController(int32_t instanceID, const char* name, bool wired)
{
    if (IndexOf(instanceID) >= 0)
        return;
    GameControllerReading reading;
    reading.profile = GameControllerReading::kExtendedGamepad;
    reading.attached = wired;
    reading.vendorName = name != nullptr ? name : "";
    m_InstanceIDs.push_back(instanceID);
    m_Readings.push_back(reading);
}

// The position in both lists, or -1 for an unknown id.
int SdlGameControllers::IndexOf(int32_t instanceID) const
{
    const auto found = std::find(m_InstanceIDs.begin(), m_InstanceIDs.end(), instanceID);
    return found != m_InstanceIDs.end() ? static_cast<int>(found - m_InstanceIDs.begin()) : -1;
}

// Names come in the order of the readings, so an index into one list fits the other.
void SdlGameControllers::GetNames(std::vector<EngineString>& names) const
{
    names.clear();
    for (const GameControllerReading& reading : m_Readings)
        names.push_back(reading.vendorName);
}

// Device-added events are not handled here and return false; a controller has to go through
// AddController before its events count.
bool SdlGameControllers::HandleEvent(const SDL_Event& event, GameControllers& controllers)
{
    switch (event.type)
    {
    case SDL_CONTROLLERDEVICEREMOVED:
    {
        const int index = IndexOf(event.cdevice.which);
        if (index < 0)
            return false;
        // Both lists lose the same position. Controllers behind it move down by one, so an index
        // must not be kept across a removal, while the instance id stays valid.
        m_InstanceIDs.erase(m_InstanceIDs.begin() + index);
        m_Readings.erase(m_Readings.begin() + index);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
    {
        const int index = IndexOf(event.caxis.which);
        if (index < 0)
            return false;
        GameControllerReading& r = m_Readings[static_cast<size_t>(index)];
        const float value = AxisValue(event.caxis.value);
        switch (event.caxis.axis)
        {
        case SDL_CONTROLLER_AXIS_LEFTX:
            r.leftStick.x = value;
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            r.leftStick.y = -value; // SDL's y grows downwards
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            r.rightStick.x = value;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            r.rightStick.y = -value;
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            // Keeps the analogue value and derives the pressed state from it: a raw 16384 is just
            // above 0.5 and counts as pressed, 16383 does not. Negative readings are raised to 0.
            r.leftTrigger = ControllerButton{value >= kTriggerPressThreshold, std::max(0.0f, value)};
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            r.rightTrigger = ControllerButton{value >= kTriggerPressThreshold, std::max(0.0f, value)};
            break;
        default:
            return false;
        }
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    {
        const int index = IndexOf(event.cbutton.which);
        if (index < 0)
            return false;
        GameControllerReading& r = m_Readings[static_cast<size_t>(index)];
        const bool pressed = event.type == SDL_CONTROLLERBUTTONDOWN;
        // These buttons have no analogue travel here, so their value is either 0 or 1.
        const ControllerButton state{pressed, pressed ? 1.0f : 0.0f};
        switch (event.cbutton.button)
        {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            r.up = state;
            // The newest press wins, and a release falls back to the opposite direction if that is
            // still held. With up held, pressing down gives -1 and releasing it returns to 1. The
            // horizontal pair works the same way.
            r.dpad.y = pressed ? 1.0f : (r.down.pressed ? -1.0f : 0.0f);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            r.down = state;
            r.dpad.y = pressed ? -1.0f : (r.up.pressed ? 1.0f : 0.0f);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            r.right = state;
            r.dpad.x = pressed ? 1.0f : (r.left.pressed ? -1.0f : 0.0f);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            r.left = state;
            r.dpad.x = pressed ? -1.0f : (r.right.pressed ? 1.0f : 0.0f);
            break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            r.leftShoulder = state;
            break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            r.rightShoulder = state;
            break;
        case SDL_CONTROLLER_BUTTON_Y:
            r.buttonY = state;
            break;
        case SDL_CONTROLLER_BUTTON_B:
            r.buttonB = state;
            break;
        case SDL_CONTROLLER_BUTTON_A:
            r.buttonA = state;
            break;
        case SDL_CONTROLLER_BUTTON_X:
            r.buttonX = state;
            break;
        case SDL_CONTROLLER_BUTTON_START:
            // Start is not stored in the reading. Only its press is passed on, with the
            // controller's current index; the release still counts as handled.
            if (pressed)
                controllers.OnPausePressed(index);
            break;
        default:
            return false;
        }
        return true;
    }
    default:
        return false;
    }
}
