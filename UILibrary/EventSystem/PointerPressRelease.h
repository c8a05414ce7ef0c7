#pragma once

// The press and release of a pointer that the concrete input modules share: pointer-down up the chain
// (or the click handler), click counting, potential-drag, then at release pointer-up, click or drop,
// end-drag. Touches exit their hover chain at release; the mouse keeps hovering.

#include "UILibrary/EventSystem/PointerInputModuleBase.h"

namespace VantoEngine::UI
{
class PointerPressRelease
{
public:
    // Presses closer than this, on the same target, count as one more click.
    static constexpr float kMultiClickSeconds = 0.3f;

    // A touch: hover follows the finger at its press and the chain is exited at its release. `tapCount` is the
    // device's count of quick taps at one place that the press completes (2: the second of a double tap).
    static void Touch(PointerInputModuleBase* module, PointerEventData* data, bool pressed, bool released,
                      int32_t tapCount = 1);
    // Every touch of the module's input but indirect ones, by index (the count read again before each);
    // a touch's data is dropped after its release. True when there were touches.
    static bool Touches(PointerInputModuleBase* module);
    // A mouse button's frame: no hover update at the press; at release the hover chain is entered
    // afresh when the pointer is elsewhere.
    static void MouseButton(PointerInputModuleBase* module, ButtonFrameData* frame);

private:
    static void Press(PointerInputModuleBase* module, PointerEventData* data, bool updateHover, int32_t tapCount);
    static void Release(PointerEventData* data);
};
} // namespace VantoEngine::UI
