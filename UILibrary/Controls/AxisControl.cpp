/*
 * Holds the rules that axis controls share for navigation and layout. A move event goes through
 * ClassifyAxisMove, whose neighbour search can be silenced by VetoesNeighbourOnAxis, so the move
 * turns into a value step. RelayoutForDirection separately adapts the rectangle to a new
 * direction.
 */
#include "UILibrary/Controls/AxisControl.h"

#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"
#include "UILibrary/Controls/Selectable.h"

namespace VantoEngine::UI
{
bool VetoesNeighbourOnAxis(const Navigation& navigation, int32_t controlAxis, int32_t searchAxis)
{
    return navigation.m_Mode == NavigationMode::Auto && controlAxis == searchAxis;
}

// `*sign` is written only when the result is Step. Up on a reversed vertical control grows by 1
// and is negated, so `*sign` becomes -1.
AxisMove ClassifyAxisMove(Selectable* control, MoveDirection direction, int32_t axis, bool reversed, float* sign)
{
    // The sign of a step that grows the value in the move's direction, before reversal.
    float growing = 0.0f;
    Selectable* neighbour = nullptr;
    bool onAxis = false;
    switch (direction)
    {
    case MoveDirection::Left:
        onAxis = axis == 0;
        growing = -1.0f;
        neighbour = onAxis ? control->FindNeighbourLeft() : nullptr;
        break;
    case MoveDirection::Right:
        onAxis = axis == 0;
        growing = 1.0f;
        neighbour = onAxis ? control->FindNeighbourRight() : nullptr;
        break;
    case MoveDirection::Up:
        onAxis = axis == 1;
        growing = 1.0f;
        neighbour = onAxis ? control->FindNeighbourUp() : nullptr;
        break;
    case MoveDirection::Down:
        onAxis = axis == 1;
        growing = -1.0f;
        neighbour = onAxis ? control->FindNeighbourDown() : nullptr;
        break;
    default:
        return AxisMove::Ignore;
    }
    // A live neighbour wins over stepping, and an off-axis move navigates without any search here.
    if (!onAxis || IsAlive(neighbour))
        return AxisMove::Navigate;
    *sign = reversed ? -growing : growing;
    return AxisMove::Step;
}

void RelayoutForDirection(Transform* transform, int32_t oldDirection, int32_t newDirection)
{
    auto* rect = TryCast<RectTransform>(transform);
    const int32_t newAxis = AxisOfDirection(newDirection);
    if (AxisOfDirection(oldDirection) != newAxis)
        RectTransformUtility::SwapLayoutAxes(rect, true, true);
    // Mirroring comes after the swap and uses the new axis: from 0 to 3 the axes swap, then axis 1
    // is mirrored.
    if (IsReversedDirection(oldDirection) != IsReversedDirection(newDirection))
        RectTransformUtility::MirrorLayoutOnAxis(rect, newAxis, true, true);
}
} // namespace VantoEngine::UI
