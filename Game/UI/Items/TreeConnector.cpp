/*
 * Draws an elbow line between two rectangles by moving and sizing ready-made segments. Update
 * triggers Refresh, which shows the end segment of the chosen mode and runs one of two layouts.
 * Both turn the ends into points in the parent's units with GetSidePoint, split the distance by
 * bendRatio, and place the segments and the arrow. Segments grow right and down from their
 * top-left pivot, so every position is a top-left corner.
 */
#include "Game/UI/Items/TreeConnector.h"

#include <cmath>

#include "Game/Rules/Map/DisplaySettings.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace Game
{
namespace
{
using VantoEngine::Vector2;
using VantoEngine::Vector3;

Vector2 ConnectorSizeOf(VantoEngine::RectTransform* rect)
{
    const VantoEngine::Rect local = rect->get_rect();
    return {local.get_width(), local.get_height()};
}

// The factor carries the touch scale into the rectangle's extent; 1 leaves its own scale alone.
Vector2 ConnectorScaleOf(VantoEngine::RectTransform* rect, float factor)
{
    const Vector3 scale = rect->get_localScale();
    return {scale.x * factor, scale.y * factor};
}

// The state is compared first, so SetActive is called only on a real change.
void ConnectorShow(VantoEngine::RectTransform* segment, bool shown)
{
    if (segment != nullptr && segment->get_gameObject()->get_activeSelf() != shown)
        segment->get_gameObject()->SetActive(shown);
}

// The position is in the units of `space` and is converted to world; the size is written as it is,
// in the segment's own units.
void ConnectorPlace(VantoEngine::Transform* space, VantoEngine::RectTransform* segment, Vector3 position, Vector2 size)
{
    if (segment == nullptr)
        return;
    segment->set_position(space->TransformPoint(position));
    segment->set_sizeDelta(size);
}

// The line's thickness is stored nowhere else: it is read back from the first segment's height, so
// both layouts must write that same height again.
float ConnectorThickness(VantoEngine::RectTransform* segment)
{
    return segment != nullptr ? segment->get_sizeDelta().y : 0.0f;
}

// The touch layout's scale of the screens; 1 with a mouse.
float ConnectorTouchScale()
{
    if (!DisplaySettings::SessionUsesTouchInput() || !DisplaySettings::HasInstance())
        return 1.0f;
    const float scale = DisplaySettings::GetInstance()->GetTouchScale();
    // Callers divide by this scale, so zero or a negative value falls back to 1.
    return scale > 0.0f ? scale : 1.0f;
}
} // namespace

// Y points up, so moving down a side subtracts. For the right side at fraction 0.5, position (10,
// 20), size (100, 40) and scale 1, the offsets are 100 and -20, giving (110, 0).
Vector3 TreeConnector::GetSidePoint(int32_t side, float fraction, Vector3 position, Vector2 size, Vector2 scale)
{
    float a = 0.0f;
    float b = 0.0f;
    switch (side)
    {
    case kRight:
        a = size.x * scale.x;
        b = -size.y * scale.y * fraction;
        break;
    case kLeft:
        b = -size.y * scale.y * fraction;
        break;
    case kBottom:
        a = size.x * scale.x * fraction;
        b = -size.y * scale.y;
        break;
    case kTop:
        a = size.x * scale.x * fraction;
        break;
    default:
        break;
    }
    return {position.x + a, position.y + b, position.z};
}

void TreeConnector::Update()
{
    // In play a connector lays itself out once; while authoring (no registry) it follows its ends.
    if (PanelManager::GetInstance() == nullptr || !refreshed)
    {
        refreshed = true;
        Refresh();
    }
}

void TreeConnector::Refresh()
{
    if (!VantoEngine::IsAlive(from) || !VantoEngine::IsAlive(to))
        return;
    // The two end segments exclude each other; the first and second segments serve both modes.
    ConnectorShow(horizontalEndSegment, horizontalFirst);
    ConnectorShow(verticalEndSegment, !horizontalFirst);
    if (horizontalFirst)
        LayOutHorizontalFirst();
    else
        LayOutVerticalFirst();
}

VantoEngine::Transform* TreeConnector::Space()
{
    VantoEngine::Transform* parent = get_transform()->get_parent();
    return parent != nullptr ? parent : get_transform();
}

// Example with scale 1, ratio 0.5 and thickness 4, from (0, 0) to (100, -40): the first segment is
// 50 wide at (0, 0), the end segment 50 wide at (50, -40), and the second drops from (50, 0) with
// height 44.
void TreeConnector::LayOutHorizontalFirst()
{
    VantoEngine::Transform* space = Space();
    const float k = ConnectorTouchScale();
    const Vector3 s = GetSidePoint(fromSide, fromFraction, space->InverseTransformPoint(from->get_position()),
                                   ConnectorSizeOf(from), ConnectorScaleOf(from, k));
    Vector3 e = GetSidePoint(toSide, toFraction, space->InverseTransformPoint(to->get_position()), ConnectorSizeOf(to),
                             ConnectorScaleOf(to, k));
    // Levelling the end with the start makes dy 0, so the line runs straight.
    if (align)
        e.y = s.y;
    const float t = ConnectorThickness(firstSegment);
    const float r = bendRatio;
    const float dx = std::fabs(e.x - s.x) / k;
    const float dy = std::fabs(e.y - s.y) / k;
    Vector3 bend;
    Vector3 angles;
    if (s.x > e.x)
    {
        ConnectorPlace(space, firstSegment, {s.x - r * dx, s.y, s.z}, {r * dx, t});
        ConnectorPlace(space, horizontalEndSegment, e, {(1.0f - r) * dx, t});
        bend = {e.x + (1.0f - r) * dx, e.y, e.z};
        angles = arrowLeft;
    }
    else
    {
        get_transform()->set_position(space->TransformPoint(s));
        ConnectorPlace(space, firstSegment, s, {r * dx, t});
        bend = {e.x - (1.0f - r) * dx * k, e.y, e.z};
        ConnectorPlace(space, horizontalEndSegment, bend, {(1.0f - r) * dx, t});
        angles = arrowRight;
    }
    // The second segment hangs from the higher of the two ends. The bend starts at the end's
    // height, so it is raised only when the start is level or above.
    if (s.y >= e.y)
        bend.y += dy * k;
    if (arrow != nullptr)
    {
        // The end segment grows down from e.y, so half a thickness lower is its middle.
        arrow->set_position(space->TransformPoint({e.x, e.y - t * 0.5f, e.z}));
        arrow->set_localEulerAngles(angles);
    }
    const float width = secondSegment != nullptr ? secondSegment->get_sizeDelta().x : t;
    // The extra thickness in the height fills the corner at the lower end.
    ConnectorPlace(space, secondSegment, bend, {width, t + dy});
}

// Here the second segment leaves the start, the first is the crossbar and the vertical end segment
// reaches the target. From (0, 0) to (60, -100) with ratio 0.5 and thickness 4, the uprights are
// 50 high at (0, 0) and (60, -50), and the crossbar is 64 wide at (0, -50).
void TreeConnector::LayOutVerticalFirst()
{
    VantoEngine::Transform* space = Space();
    const Vector3 s = GetSidePoint(fromSide, fromFraction, space->InverseTransformPoint(from->get_position()),
                                   ConnectorSizeOf(from), ConnectorScaleOf(from, 1.0f));
    Vector3 e = GetSidePoint(toSide, toFraction, space->InverseTransformPoint(to->get_position()), ConnectorSizeOf(to),
                             ConnectorScaleOf(to, 1.0f));
    if (align)
        e.x = s.x;
    const float t = ConnectorThickness(firstSegment);
    const float r = bendRatio;
    const float dy = std::fabs(e.y - s.y);
    // The ratio is the end segment's share in this mode: at 0.25 and dy 100, the start's upright
    // gets 75 and the end's 25.
    const float u = (1.0f - r) * dy;
    const float dx = std::fabs(e.x - s.x);
    Vector3 second;
    Vector3 first;
    Vector3 angles;
    if (s.y < e.y)
    {
        // Going up, the start's upright needs its top u above the start, since it grows downward.
        second = {s.x, s.y + u, s.z};
        ConnectorPlace(space, verticalEndSegment, e, {t, r * dy});
        first = second;
        angles = arrowUp;
    }
    else
    {
        second = s;
        ConnectorPlace(space, verticalEndSegment, {e.x, e.y + r * dy, e.z}, {t, r * dy});
        first = {second.x, second.y - u, second.z};
        angles = arrowDown;
    }
    // With the target to the left, the crossbar begins at the target's x.
    if (s.x > e.x)
        first.x -= dx;
    ConnectorPlace(space, secondSegment, second, {t, u});
    ConnectorPlace(space, firstSegment, first, {t + dx, t});
    if (arrow != nullptr)
    {
        arrow->set_position(space->TransformPoint({e.x + t * 0.5f, e.y, e.z}));
        arrow->set_localEulerAngles(angles);
    }
}

// The arrow angles and `refreshed` are not registered as fields; they begin with the header's
// values.
SCRIPTRT_CLASS(TreeConnector, "Game.dll", "Game", "TreeConnector", VantoEngine::NovaBehaviour)
{
    using Self = TreeConnector;
    c.AddField("from", &Self::from);
    c.AddField("to", &Self::to);
    c.AddField("horizontalFirst", &Self::horizontalFirst);
    c.AddField("firstSegment", &Self::firstSegment);
    c.AddField("secondSegment", &Self::secondSegment);
    c.AddField("verticalEndSegment", &Self::verticalEndSegment);
    c.AddField("horizontalEndSegment", &Self::horizontalEndSegment);
    c.AddField("arrow", &Self::arrow);
    c.AddField("bendRatio", &Self::bendRatio);
    c.AddField("fromSide", &Self::fromSide);
    c.AddField("fromFraction", &Self::fromFraction);
    c.AddField("toSide", &Self::toSide);
    c.AddField("toFraction", &Self::toFraction);
    c.AddField("align", &Self::align);
    c.AddMethod<&TreeConnector::Update>("Update");
}
} // namespace Game
