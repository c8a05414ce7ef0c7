#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Platform/GameControllers.h"
#include "Runtime/Platform/TouchTable.h"

union SDL_Event;
class InputManager;

// The window front end's translation of SDL events into engine input. Each function takes the
// events the front end polled; nothing here opens a window or touches SDL's state, so synthetic
// events drive them in tests.

// Fingers, and the left mouse button as one more finger, become touches of one view that covers
// the window (its size in points, y downwards). Mouse events SDL made up from touches are dropped.
class SdlTouchInput
{
public:
    explicit SdlTouchInput(const TouchView* view) : m_View(view) {}
    // True when the event was a touch or mouse event and reached the table.
    bool HandleEvent(const SDL_Event& event, TouchTable& table);

private:
    // A touch that begins carries `tapCount`: how many quick taps at one place it completes (2: a double tap).
    void Send(TouchTable& table, uint64_t id, int32_t phase, Vector2f location, double timestamp, int32_t tapCount = 1);

    const TouchView* m_View;
    std::vector<PlatformTouch> m_Down; // every touch the event set holds
};

// The engine key code of an SDL key; 0 for keys the engine has no code for.
int KeyCodeFromSdlKey(int32_t sdlKey);
// Key down and up events set the key's state; repeats and other events change nothing.
bool ApplySdlKeyEvent(const SDL_Event& event, InputManager& input);

// Controllers through SDL's game-controller mapping: the state each controller's events leave,
// in the order the controllers were added.
class SdlGameControllers
{
public:
    // The front end opens the device and passes its instance ID and name.
    void AddController(int32_t instanceID, const char* name, bool wired);
    // Axis and button events of added controllers, and their removal. The start button is the
    // pause button: each press reaches `controllers` at once.
    bool HandleEvent(const SDL_Event& event, GameControllers& controllers);
    const std::vector<GameControllerReading>& GetReadings() const { return m_Readings; }
    void GetNames(std::vector<EngineString>& names) const;

private:
    int IndexOf(int32_t instanceID) const;

    std::vector<int32_t> m_InstanceIDs;
    std::vector<GameControllerReading> m_Readings;
};
