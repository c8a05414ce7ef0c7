/*
 * Places a widget's edges against other rectangles. Update calls ApplyAnchors, which converts each
 * target's world corners into the parent's space, picks a point between them for the anchored
 * edge, and writes the result as the widget's offsets. Edges without a usable target keep their
 * position because the widget's own corners are fed through the same sums. Reading and setting the
 * size bypasses the anchors and goes straight to the object's RectTransform.
 */
#include "Packages/WidgetKit/KitWidget.h"

#include "Packages/WidgetKit/KitAssembly.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace WidgetKit
{
namespace
{
// The point of the rectangle's lower-left (0) or upper-right (2) corner in `space`.
VantoEngine::Vector3 CornerIn(VantoEngine::RectTransform& rect, VantoEngine::Transform& space, int32_t corner)
{
    // Going through world space lets the target sit elsewhere in the hierarchy, not only under the
    // widget's parent.
    auto* corners = scriptrt::NewArray<VantoEngine::Vector3>(4);
    rect.GetWorldCorners(corners);
    return space.InverseTransformPoint((*corners)[corner]);
}

// Where the anchor puts its edge along one axis (0 x, 1 y) of `space`; false without a target rectangle.
bool AnchoredEdge(const KitAnchor* anchor, VantoEngine::Transform& space, int32_t axis, float& edge)
{
    // A dead target, or one that is not a RectTransform, counts as no target, and `edge` is then
    // left unwritten.
    auto* target = anchor != nullptr && VantoEngine::IsAlive(anchor->target)
                       ? VantoEngine::TryCast<VantoEngine::RectTransform>(anchor->target)
                       : nullptr;
    if (target == nullptr)
        return false;
    const VantoEngine::Vector3 low = CornerIn(*target, space, 0);
    const VantoEngine::Vector3 high = CornerIn(*target, space, 2);
    const float from = axis == 0 ? low.x : low.y;
    const float to = axis == 0 ? high.x : high.y;
    // With a target from -10 to 50, relative 0.5 and absolute -4 give -10 + 60 * 0.5 - 4 = 16. The
    // relative part is not clamped, so values outside 0 to 1 lie beyond the target; the absolute
    // part counts in units of `space`.
    edge = from + (to - from) * anchor->relative + static_cast<float>(anchor->absolute);
    return true;
}
} // namespace

KitAnchor* KitAnchor::New()
{
    return static_cast<KitAnchor*>(scriptrt::ObjectNew(StaticClass()));
}

void KitAnchor::Set(VantoEngine::Transform* to, float relativeTo, int32_t absoluteTo)
{
    target = to;
    relative = relativeTo;
    absolute = absoluteTo;
}

void KitWidget::Construct()
{
    // Fills only the empty slots, so Set can be called on an edge's anchor straight after
    // construction.
    for (KitAnchor** anchor : {&leftAnchor, &rightAnchor, &bottomAnchor, &topAnchor})
        if (*anchor == nullptr)
            *anchor = KitAnchor::New();
}

void KitWidget::Update()
{
    ApplyAnchors();
}

void KitWidget::ApplyAnchors()
{
    auto* rect = VantoEngine::TryCast<VantoEngine::RectTransform>(get_transform());
    auto* parent = rect != nullptr ? VantoEngine::TryCast<VantoEngine::RectTransform>(rect->get_parent()) : nullptr;
    // Offsets are measured against a parent rectangle, so nothing moves without one.
    if (parent == nullptr)
        return;
    float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
    const bool anchoredLeft = AnchoredEdge(leftAnchor, *parent, 0, left);
    const bool anchoredRight = AnchoredEdge(rightAnchor, *parent, 0, right);
    const bool anchoredBottom = AnchoredEdge(bottomAnchor, *parent, 1, bottom);
    const bool anchoredTop = AnchoredEdge(topAnchor, *parent, 1, top);
    // Leaves the offsets of a wholly unanchored widget unwritten instead of setting them again on
    // each update.
    if (!anchoredLeft && !anchoredRight && !anchoredBottom && !anchoredTop)
        return;
    // The offsets are the corners' distances from the anchor points in the parent's rectangle.
    const VantoEngine::Rect area = parent->get_rect();
    const VantoEngine::Vector2 anchorMin = rect->get_anchorMin();
    const VantoEngine::Vector2 anchorMax = rect->get_anchorMax();
    // The area is measured from the parent's pivot: a centred parent 400 wide has x -200, and an
    // anchorMin.x of 0.5 gives -200 + 0.5 * 400 = 0.
    const VantoEngine::Vector2 baseMin{area.get_x() + anchorMin.x * area.get_width(),
                                       area.get_y() + anchorMin.y * area.get_height()};
    const VantoEngine::Vector2 baseMax{area.get_x() + anchorMax.x * area.get_width(),
                                       area.get_y() + anchorMax.y * area.get_height()};
    // Both corners are read before either offset is set, since setting one changes the rectangle
    // they come from.
    const VantoEngine::Vector3 low = CornerIn(*rect, *parent, 0);
    const VantoEngine::Vector3 high = CornerIn(*rect, *parent, 2);
    // A free left edge at 60 over a base of 0 gives offset 60, so the edge stays where it was.
    const VantoEngine::Vector2 offsetMin{(anchoredLeft ? left : low.x) - baseMin.x,
                                         (anchoredBottom ? bottom : low.y) - baseMin.y};
    const VantoEngine::Vector2 offsetMax{(anchoredRight ? right : high.x) - baseMax.x,
                                         (anchoredTop ? top : high.y) - baseMax.y};
    rect->set_offsetMin(offsetMin);
    rect->set_offsetMax(offsetMax);
}

VantoEngine::Vector2 KitWidget::get_size()
{
    auto* rect = VantoEngine::CheckedCast<VantoEngine::RectTransform>(get_transform());
    return rect->get_rect().get_size();
}

void KitWidget::set_size(VantoEngine::Vector2 value)
{
    auto* rect = VantoEngine::CheckedCast<VantoEngine::RectTransform>(get_transform());
    rect->SetSizeWithCurrentAnchors(VantoEngine::RectTransform::Axis::Horizontal, value.x);
    rect->SetSizeWithCurrentAnchors(VantoEngine::RectTransform::Axis::Vertical, value.y);
}

SCRIPTRT_CLASS(KitAnchor, kKitAssembly, kKitNamespace, "KitAnchor", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("target", &KitAnchor::target);
    c.AddField("relative", &KitAnchor::relative);
    c.AddField("absolute", &KitAnchor::absolute);
}

SCRIPTRT_CLASS(KitWidget, kKitAssembly, kKitNamespace, "KitWidget", VantoEngine::NovaBehaviour)
{
    c.AddField("border", &KitWidget::border);
    c.AddField("leftAnchor", &KitWidget::leftAnchor);
    c.AddField("rightAnchor", &KitWidget::rightAnchor);
    c.AddField("bottomAnchor", &KitWidget::bottomAnchor);
    c.AddField("topAnchor", &KitWidget::topAnchor);
    c.AddMethod<&KitWidget::Construct>(".ctor");
    c.AddMethod<&KitWidget::Update>("Update");
}
} // namespace WidgetKit
