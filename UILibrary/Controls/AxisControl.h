#pragma once

// What the slider and the scrollbar share: a direction numbered Rightward 0, Leftward 1, Upward 2,
// Downward 3, its axis (0 horizontal, 1 vertical) and reversal; the veto of automatic navigation along
// the control's own axis; how a move event steps the value; and the relayout of the control's rectangle
// when its direction changes axis or reversal.

#include <cstdint>

#include "ScriptingAPI/Core/ManagedCasts.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/EventSystem/AxisEventData.h"

namespace VantoEngine::UI
{
constexpr int32_t AxisOfDirection(int32_t direction)
{
    return direction == 2 || direction == 3 ? 1 : 0;
}
constexpr bool IsReversedDirection(int32_t direction)
{
    return direction == 1 || direction == 3;
}

// With navigation exactly Auto, a neighbour search along the control's own axis finds nothing, so moves
// along it change the value.
bool VetoesNeighbourOnAxis(const Navigation& navigation, int32_t controlAxis, int32_t searchAxis);

// What a move event does to an axis control: step the value by `*sign` times the step, hand the move to
// the selectable's navigation, or nothing (no direction).
enum class AxisMove
{
    Step,
    Navigate,
    Ignore,
};
// A move along the axis steps only when the neighbour finder in that direction (through its virtual
// slot) gives none.
AxisMove ClassifyAxisMove(Selectable* control, MoveDirection direction, int32_t axis, bool reversed, float* sign);

// The move handler of an axis control (a slider or a scrollbar): while it can be used, a move along its
// axis with no neighbour that way steps the value by the control's move step; any other move navigates.
template <class Control> void MoveAxisControl(Control* control, AxisEventData* eventData)
{
    if (!control->IsActive() || !control->CanInteract())
    {
        control->Selectable::OnMove(eventData);
        return;
    }
    float sign = 0.0f;
    switch (ClassifyAxisMove(control, RequireEventData(eventData)->get_moveDirection(), control->get_axisIndex(),
                             control->get_isReversed(), &sign))
    {
    case AxisMove::Step:
        control->Set(control->get_value() + sign * control->get_moveStep(), true);
        break;
    case AxisMove::Navigate:
        control->Selectable::OnMove(eventData);
        break;
    case AxisMove::Ignore:
        break;
    }
}

// After a direction change: the layout axes of the control's rectangle swap when the axis changed, and
// the layout mirrors on the new axis when the reversal changed. A transform that is not a rectangle
// transform is left alone.
void RelayoutForDirection(Transform* transform, int32_t oldDirection, int32_t newDirection);
} // namespace VantoEngine::UI
