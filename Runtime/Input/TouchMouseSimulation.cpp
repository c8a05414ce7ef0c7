/*
 * Turns the touch table's current snapshot into mouse state on the `InputManager` and pointer
 * events on the GUI queue. `SimulateMouseWithTouches` first sets the button keys, then the pointer
 * position and delta, and last queues events built from those fresh values. `s_State` carries the
 * previous call's results, from which button edges, drags and deltas are derived, so the function
 * should run once per snapshot.
 */
#include "Runtime/Input/TouchMouseSimulation.h"

#include <algorithm>
#include <limits>

#include "Runtime/Input/GUIEventManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Platform/ScreenManager.h"
#include "Runtime/Platform/TouchTable.h"

namespace
{
// The count is that of pressing touches, without those that just ended. Two button flags suffice
// because GUI events are queued for buttons 0 and 1 only.
struct SimulationState
{
    uint32_t previousTouchCount = 0;
    Vector2f previousAverage;
    bool previousPressed[2] = {};
};
SimulationState s_State;

float ScreenHeight()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? static_cast<float>(screen->GetHeight()) : 0.0f;
}

// Flips y for the GUI: on a 200-pixel screen, 150 from the bottom becomes 50 from the top. The
// click count is the highest tap count among the pressing touches and at least 1, so a final lift,
// with none pressing, reports 1.
InputEvent MakeMouseEvent(const InputManager& input, int32_t display, uint32_t pressingTouches)
{
    InputEvent event(display);
    event.mousePosition = Vector2f(input.mousePosition.x, ScreenHeight() - input.mousePosition.y);
    event.delta = input.mouseDelta;
    event.pressure = 1.0f;
    event.clickCount = 1;
    TouchRecord record;
    for (uint32_t i = 0; i < pressingTouches; ++i)
    {
        if (GetTouchRecord(i, record))
            event.clickCount = std::max(event.clickCount, record.tapCount);
    }
    return event;
}

void QueueMouseButtonEvent(GUIEventManager& queue, const InputManager& input, int32_t display, uint32_t pressingTouches,
                           int button, bool pressed)
{
    InputEvent event = MakeMouseEvent(input, display, pressingTouches);
    event.button = button;
    event.type = pressed ? InputEvent::kMouseDown : InputEvent::kMouseUp;
    queue.PushBack(event);
    if (!pressed)
    {
        // Moves the pointer off every control once the finger lifts.
        InputEvent away(display);
        away.type = InputEvent::kMouseUp;
        away.mousePosition = Vector2f(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
        queue.PushBack(away);
    }
}

// Movement is queued before button changes, so the GUI knows the pointer's place when the press
// arrives.
void QueueMouseEvents(const InputManager& input, int32_t display, uint32_t pressingTouches, const bool (&pressed)[3])
{
    GUIEventManager* queue = GetGUIEventManager();
    if (queue == nullptr)
        return;
    const Vector2f d = input.mouseDelta;
    const Vector2f s = input.mouseScrollDelta;
    if (d.x * d.x + d.y * d.y + s.x * s.x + s.y * s.y > 0.000001f)
    {
        InputEvent event = MakeMouseEvent(input, display, pressingTouches);
        event.type = InputEvent::kMouseMove;
        event.button = 0;
        // A drag needs the button down in this frame and the one before; the frame of the press
        // itself gives a plain move. With both buttons held, button 1 wins.
        if (pressed[0] && s_State.previousPressed[0])
            event.type = InputEvent::kMouseDrag;
        if (pressed[1] && s_State.previousPressed[1])
        {
            event.type = InputEvent::kMouseDrag;
            event.button = 1;
        }
        queue->PushBack(event);
    }
    for (int button = 0; button < 2; ++button)
    {
        if (pressed[button] == s_State.previousPressed[button])
            continue;
        QueueMouseButtonEvent(*queue, input, display, pressingTouches, button, pressed[button]);
        s_State.previousPressed[button] = pressed[button];
    }
}
} // namespace

void SimulateMouseWithTouches(int32_t display)
{
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;
    const uint32_t pressing = GetActiveTouchCount();
    const bool pressed[3] = {pressing > 0, pressing > 1, pressing > 2};
    if (input->simulateMouseWithTouches)
    {
        for (uint32_t i = 0; i < 3; ++i)
        {
            // Only keys held by the previous count are released. Going from three touches to one
            // releases buttons 1 and 2; with no touches before or now, no key is written.
            if (i < pressing)
                input->SetKeyState(kMouseButtonKeyCode + static_cast<int>(i), true);
            else if (i < s_State.previousTouchCount)
                input->SetKeyState(kMouseButtonKeyCode + static_cast<int>(i), false);
        }
    }
    s_State.previousTouchCount = pressing;

    // This count still includes touches that ended this frame, so a lift keeps its position.
    // Without touches the pointer stays where it was.
    const uint32_t count = GetTouchCount();
    if (count > 0)
    {
        Vector2f sum;
        TouchRecord record;
        for (uint32_t i = 0; i < count; ++i)
        {
            if (GetTouchRecord(i, record) && record.type != kTouchIndirect)
                sum += record.position;
        }
        const Vector2f average(sum.x / static_cast<float>(count), sum.y / static_cast<float>(count));
        input->mousePosition = average;
        // The previous average outlives a lift, so a new touch's delta is measured from where the
        // last one left off, or from zero after a reset.
        input->mouseDelta = average - s_State.previousAverage;
        input->mouseScrollDelta = Vector2f();
        s_State.previousAverage = average;
    }
    QueueMouseEvents(*input, display, pressing, pressed);
}

void ResetTouchMouseSimulation()
{
    s_State = SimulationState();
}
