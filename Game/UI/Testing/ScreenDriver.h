#pragma once

// Drives the screens in the test's process as a person would: keys and taps become synthetic SDL
// events through the window's input hook (the input manager and the touch table), and each frame of
// fixed length runs the engine's frame, then the update of a fixed list of classes, the late pass of
// every behaviour, then ends the frame's input. Waits are conditions with a frame budget, so a broken
// screen fails naming the step instead of hanging. Objects are found by path from a root
// ("HudCanvas/TimeBar/Fast"). Test code only: it links the shell's input hook.
//
// The frame runs no engine update pass. The test worlds' own frames update the behaviours a fixture lists
// (the map camera, its extent and view feeder, a ring and its buttons, the war manager), so the engine's
// pass would update those twice a frame; and it would run in the order the behaviours registered rather
// than the order below, which the screen tests were written against. Instead each frame updates every
// active and enabled behaviour of these classes, in this order, once:
//   the event system (its raycast turns touches into clicks), the panel manager's window queue, the time
//   bar; the widget kit's hover sources, tweens and grids; the slider tick sound, the playlist
//   controller; the hover tooltip window, the scenario event popup, the item tree window and its
//   connectors, the operation requirements panel, the Budget screen's rate slider, threshold panel and
//   breakdown tooltips, the nation choice window, the war window, the game HUD (which refreshes its
//   widgets), the rank and module value labels, the notification bars and their war and item operation items; the
//   loading screen; the map's scale effects (an offer marker growing in).
// A screen class whose own Update matters to a test joins the list (ScreenDriver.cpp's Frame); a widget
// made at run time from a prefab hears no Update here unless its class is listed or its holder (as the
// HUD its widgets) steps it.

#include <cstdint>
#include <functional>
#include <string>

#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VantoEngine
{
class GameObject;
} // namespace VantoEngine

class InputManager;

namespace Game::Testing
{
class ScreenDriver
{
public:
    // The window's mouse buttons: the shell hands the left one to the engine as a touch, the right one
    // as the mouse's second button.
    enum class Button
    {
        Left,
        Right,
    };

    // `engineFrame` runs one engine frame of the driver's fixed length; the window is width × height
    // points, as the screen is.
    ScreenDriver(std::function<void()> engineFrame, InputManager& input, int width, int height);
    ~ScreenDriver();
    ScreenDriver(const ScreenDriver&) = delete;
    ScreenDriver& operator=(const ScreenDriver&) = delete;

    void Frame();
    void Frames(int count);
    // Down in one frame, up in the next (an SDL key code such as SDLK_1).
    void Key(int sdlKey);
    // The key held down for that many frames, then up in the next.
    void HoldKey(int sdlKey, int frames);
    // Several keys down in the same frame, all up in the next.
    void KeysTogether(std::initializer_list<int> sdlKeys);
    // UTF-8 text typed on the window's keyboard, as SDL's text events (at most 31 bytes each, never a
    // character split), then a frame. It reaches the field that holds the keyboard: a tapped input field
    // opens it, and the frame that opened it shows it.
    void Type(const std::string& utf8);
    // The left button down and up over the centre of the object's rectangle, a frame each.
    void Tap(VantoEngine::GameObject* target);
    void Tap(const char* path);
    // The button (the left one unless told) down and up at a screen point (origin at the bottom left),
    // a frame each; `clicks` is SDL's count of quick clicks in a row (2: the second of a double click).
    void TapAt(VantoEngine::Vector2 point, Button button = Button::Left, uint8_t clicks = 1);
    // Two left clicks at the point, the second counted by SDL as a double click.
    void DoubleTapAt(VantoEngine::Vector2 point);
    // One pointer event each, no frame: the button goes down, the pointer moves with the left one held,
    // the button goes up.
    void PressAt(VantoEngine::Vector2 point, Button button = Button::Left);
    void MoveTo(VantoEngine::Vector2 point);
    void ReleaseAt(VantoEngine::Vector2 point, Button button = Button::Left);
    // One touch event each, no frame, for finger `finger` (fingers are told apart by it): down, moved,
    // up at a screen point. Two fingers down make a pinch.
    void FingerDown(int finger, VantoEngine::Vector2 point);
    void FingerMove(int finger, VantoEngine::Vector2 point);
    void FingerUp(int finger, VantoEngine::Vector2 point);
    // One mouse motion with no button held, no frame: the pointer hovers at a screen point.
    void HoverAt(VantoEngine::Vector2 point);
    // One wheel event, no frame: the scroll delta of the next frame (positive away from the user).
    void Wheel(float delta);
    // False with a test failure naming `what` when the condition does not hold within `frames` frames.
    bool RunUntil(const std::function<bool()>& condition, int frames, const char* what);

    // The active object at the path ("Root/Child/Leaf"), or none.
    static VantoEngine::GameObject* Find(const char* path);
    // The centre of the object's rectangle in screen pixels (origin at the bottom left).
    static VantoEngine::Vector2 ScreenCentre(VantoEngine::GameObject* target);
    // The object's rectangle in screen pixels (origin at the bottom left).
    static VantoEngine::Rect ScreenRect(VantoEngine::GameObject* target);
    // Runs every canvas scaler's update once, as the player's update pass does each frame (the driver's
    // frame runs none): after a change of the screen's size, the canvases take the new shape.
    static void ScaleCanvases();

private:
    void SendKey(int sdlKey, bool down);
    void SendButton(VantoEngine::Vector2 point, Button button, bool down, uint8_t clicks = 1);
    void SendFinger(uint32_t type, int finger, VantoEngine::Vector2 point);
    // SDL counts window points from the top left.
    int WindowY(float y) const { return static_cast<int>(static_cast<float>(m_Height) - y); }

    std::function<void()> m_EngineFrame;
    InputManager& m_Input;
    int m_Width;
    int m_Height;
};
} // namespace Game::Testing
