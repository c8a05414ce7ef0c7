#include "Classes/WindowInput.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Classes/UI/Keyboard.h"
#include "Classes/WindowFrontEnd.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/SdlInput.h"
#include "Runtime/Input/TouchMouseSimulation.h"
#include "Runtime/Platform/GameControllers.h"
#include "Runtime/Platform/TouchTable.h"
#include "Shims/OS/TextInput.h"

namespace
{
struct WindowInputState
{
    TouchView view;
    SdlTouchInput touches{&view};
    SdlGameControllers controllers;
    GameControllers table;
    // The mouse (-1, -2 for the touch-made one) and fingers whose press began on the keyboard's strip.
    std::vector<int64_t> stripPointers;
};

WindowInputState& State()
{
    static WindowInputState* const state = new WindowInputState; // the hooks may run until exit
    return *state;
}

void ProcessTouchesForFrame()
{
    SimulateMouseWithTouches(0);
}

void PollControllers()
{
    WindowInputState& state = State();
    state.table.Update(state.controllers.GetReadings());
}

void SwitchTextInput(bool on)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

// Editing keys act on the on-screen keyboard's editor while it is up; true when one did.
bool HandleEditingKey(const SDL_Event& event)
{
    osshim::TextEditor* editor = osshim::GetFirstResponderEditor();
    if (editor == nullptr || event.type != SDL_KEYDOWN)
        return false;
    switch (event.key.keysym.sym)
    {
    case SDLK_BACKSPACE:
        editor->DeleteBackward();
        return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        editor->PressReturn();
        return true;
    case SDLK_ESCAPE:
        if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
            keyboard->TextInputCancel();
        return true;
    default:
        return false;
    }
}

// True when the press or release is the keyboard strip's: a press on the strip, or the release of one.
bool PressOnStrip(std::vector<int64_t>& pointers, int64_t pointer, double x, double y, bool released)
{
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    const auto held = std::find(pointers.begin(), pointers.end(), pointer);
    if (released)
    {
        if (held == pointers.end())
            return false;
        pointers.erase(held);
        if (keyboard != nullptr)
            keyboard->PressStrip(x, y, true);
        return true;
    }
    if (keyboard == nullptr || !keyboard->PressStrip(x, y, false))
        return false;
    if (held == pointers.end())
        pointers.push_back(pointer);
    return true;
}

// A window point of the mouse in the engine's view (origin at its bottom left).
Vector2f ViewPoint(const TouchView& view, int32_t x, int32_t y)
{
    return Vector2f(static_cast<float>(x) - view.origin.x, view.size.y - (static_cast<float>(y) - view.origin.y));
}

void OpenController(int deviceIndex)
{
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr)
        return;
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(controller);
    const char* name = SDL_GameControllerName(controller);
    State().controllers.AddController(SDL_JoystickInstanceID(joystick), name != nullptr ? name : "", true);
}
} // namespace

void HandleWindowInputEvent(const SDL_Event& event)
{
    WindowInputState& state = State();
    switch (event.type)
    {
    case SDL_TEXTINPUT:
        if (osshim::TextEditor* editor = osshim::GetFirstResponderEditor())
        {
            // SDL's buffer is NUL-terminated within its fixed size; never read past it.
            const void* end = std::memchr(event.text.text, '\0', sizeof(event.text.text));
            const size_t length = end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - event.text.text)
                                                 : sizeof(event.text.text);
            editor->InsertText(osshim::Utf8ToUtf16(std::string_view(event.text.text, length)));
        }
        return;
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0)
            OpenController(event.cdevice.which);
        return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (HandleEditingKey(event))
            return;
        if (InputManager* input = GetInputManagerPtr())
            ApplySdlKeyEvent(event, *input);
        return;
    case SDL_MOUSEWHEEL:
        // The wheel is the input manager's scroll delta for this frame (the map's and the item tree's zoom).
        if (InputManager* input = GetInputManagerPtr())
            input->mouseScrollDelta = Vector2f(input->mouseScrollDelta.x + static_cast<float>(event.wheel.x),
                                               input->mouseScrollDelta.y + static_cast<float>(event.wheel.y));
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // A click that starts on the keyboard's strip is the strip's (its Done and Cancel), never an engine
        // touch; one that started elsewhere ends where it started.
        if (event.button.button == SDL_BUTTON_LEFT &&
            PressOnStrip(state.stripPointers, event.button.which == SDL_TOUCH_MOUSEID ? -2 : -1, event.button.x,
                         event.button.y, event.type == SDL_MOUSEBUTTONUP))
            return;
        // The left button reaches the engine as a touch; the right one, which no touch stands for, as the
        // mouse's second button at its point (the map's context ring opens on it).
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_RIGHT)
        {
            if (InputManager* input = GetInputManagerPtr())
            {
                input->mousePosition = ViewPoint(state.view, event.button.x, event.button.y);
                input->SetKeyState(kMouseButtonKeyCode + 1, event.type == SDL_MOUSEBUTTONDOWN);
            }
            return;
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
        // Finger positions are fractions of the window.
        if (PressOnStrip(state.stripPointers, int64_t(event.tfinger.fingerId),
                         double(event.tfinger.x) * state.view.size.x, double(event.tfinger.y) * state.view.size.y,
                         event.type == SDL_FINGERUP))
            return;
        break;
    case SDL_MOUSEMOTION:
        // A mouse moving with no button held hovers: the interface tracks it as its mouse pointer (what
        // it is over takes the wheel, and the map knows not to), while a held left button is a touch.
        if (event.motion.which != SDL_TOUCH_MOUSEID && (event.motion.state & SDL_BUTTON_LMASK) == 0)
        {
            if (InputManager* input = GetInputManagerPtr())
            {
                SetMousePresent(true);
                input->mousePosition = ViewPoint(state.view, event.motion.x, event.motion.y);
            }
            return;
        }
        break;
    default:
        break;
    }
    if (state.touches.HandleEvent(event, GetTouchTable()))
        return;
    state.controllers.HandleEvent(event, state.table);
}

void SetWindowInputSize(int width, int height)
{
    State().view.size = Vector2f(static_cast<float>(width), static_cast<float>(height));
}

void ConnectWindowInput(int width, int height)
{
    SetWindowInputSize(width, height);
    GetTouchTable().SetEngineView(&State().view);
    WindowFrontEnd::SetInputEventHook(&HandleWindowInputEvent);
    ConnectFrameInputHooks();
    osshim::SetTextInputSwitch(&SwitchTextInput);
    ConnectKeyboardToEngine();
}

void ConnectFrameInputHooks()
{
    TouchFrameHooks hooks;
    hooks.processTouches = &ProcessTouchesForFrame;
    hooks.pollGameControllers = &PollControllers;
    SetTouchFrameHooks(hooks);
}

void DisconnectWindowInput()
{
    WindowFrontEnd::SetInputEventHook(nullptr);
    SetTouchFrameHooks(TouchFrameHooks());
    osshim::SetTextInputSwitch(nullptr);
    GetTouchTable().SetEngineView(nullptr);
}
