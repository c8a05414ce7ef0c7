/*
 * Scrolls a content rectangle inside a view by drag, wheel, scrollbar and remaining velocity.
 * Limits and normalised positions are worked out in the view's local space from m_ViewBounds and
 * m_ContentBounds, which must be measured again whenever either rectangle changes. The pointer
 * handlers and LateUpdate compute an anchored position and pass it to MoveContentTo, while bars
 * and normalised positions go through SetNormalizedPosition. LateUpdate compares the outcome with
 * the last stored state, updates the bars and raises the event. In a layout pass Rebuild first
 * caches facts about the bars, which ApplyHorizontal and ApplyVertical then use to size the view.
 */
#include "UILibrary/Controls/ScrollRect.h"

#include <cmath>
#include <limits>

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "ScriptingAPI/Logging/Application.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Settings/Time.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Core/CanvasRebuildRegistry.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/EventSystem/EventReceivers.h"
#include "UILibrary/EventSystem/PointerEventData.h"
#include "UILibrary/Layout/LayoutInterfaces.h"
#include "UILibrary/Layout/LayoutRebuildJob.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
const Vector2 kScrollZero{0.0f, 0.0f};

// Finds a method by its registered name with one parameter, so the strings passed in must match
// the names given to AddMethod in the class registration below.
const scriptrt::Method* ScrollListener(const char* name)
{
    return scriptrt::ClassGetMethodFromName(ScrollRect::StaticClass(), name, 1);
}
const scriptrt::Method* HorizontalListener()
{
    // Looked up once, on first use, so that adding and removing a listener pass the same method
    // pointer.
    static const scriptrt::Method* const s_Method = ScrollListener("SetHorizontalNormalized");
    return s_Method;
}
const scriptrt::Method* VerticalListener()
{
    static const scriptrt::Method* const s_Method = ScrollListener("SetVerticalNormalized");
    return s_Method;
}
} // namespace

void ScrollRect::Construct()
{
    // Only what is still null is created, so an event already in place is kept. The buffer needs
    // four elements, because MeasureContentBounds reads four corners from it.
    if (m_OnValueChanged == nullptr)
        m_OnValueChanged = ScrollPositionEvent::New();
    if (m_CornerBuffer == nullptr)
        m_CornerBuffer = scriptrt::NewArray<Vector3>(4);
}

void ScrollRect::set_viewport(RectTransform* value)
{
    m_Viewport = value;
    // The view resolved from the old viewport would otherwise stay in use.
    m_ViewRectCache = nullptr;
    RequestCachingLayout();
}

void ScrollRect::set_horizontalBar(Scrollbar* value)
{
    SwapScrollbar(m_HorizontalBar, value, HorizontalListener());
    RequestCachingLayout();
}

void ScrollRect::set_verticalBar(Scrollbar* value)
{
    SwapScrollbar(m_VerticalBar, value, VerticalListener());
    RequestCachingLayout();
}

void ScrollRect::SwapScrollbar(Scrollbar*& stored, Scrollbar* value, const scriptrt::Method* listener)
{
    // The old bar is released while the reference still points to it. After the assignment it
    // would go on moving this content and could no longer be reached from here.
    if (IsAlive(stored))
        stored->m_OnValueChanged->CallbackEventBase::RemoveListener(this, listener);
    stored = value;
    if (IsAlive(stored))
    {
        // Removed first, so that a bar assigned while disabled and then enabled is listened to once.
        stored->m_OnValueChanged->CallbackEventBase::RemoveListener(this, listener);
        stored->m_OnValueChanged->AddListener(EventAction<float>::Create(this, listener));
    }
}

void ScrollRect::AddScrollbarListeners()
{
    for (auto [bar, listener] : {std::pair{m_HorizontalBar, HorizontalListener()}, {m_VerticalBar, VerticalListener()}})
        if (IsAlive(bar))
        {
            bar->m_OnValueChanged->CallbackEventBase::RemoveListener(this, listener);
            bar->m_OnValueChanged->AddListener(EventAction<float>::Create(this, listener));
        }
}

void ScrollRect::RemoveScrollbarListeners()
{
    // A bar can stay enabled while this component is not, so its listeners are taken off to keep
    // it from moving the content. The next OnEnable adds them again.
    for (auto [bar, listener] : {std::pair{m_HorizontalBar, HorizontalListener()}, {m_VerticalBar, VerticalListener()}})
        if (IsAlive(bar))
            bar->m_OnValueChanged->CallbackEventBase::RemoveListener(this, listener);
}

void ScrollRect::set_horizontalBarShowMode(ScrollbarShowMode value)
{
    // The mode enters the expand flags that CacheLayoutFacts works out, so the caching kind of
    // request is needed here.
    m_HorizontalBarShowMode = value;
    RequestCachingLayout();
}

void ScrollRect::set_verticalBarShowMode(ScrollbarShowMode value)
{
    m_VerticalBarShowMode = value;
    RequestCachingLayout();
}

void ScrollRect::set_horizontalBarSpacing(float value)
{
    // The spacing is read directly during layout and is not among the cached facts, so a plain
    // layout request is enough.
    m_HorizontalBarSpacing = value;
    RequestLayout();
}

void ScrollRect::set_verticalBarSpacing(float value)
{
    m_VerticalBarSpacing = value;
    RequestLayout();
}

RectTransform* ScrollRect::get_viewRectangle()
{
    // Tries the cached view, then the assigned viewport, then the component's own transform. The
    // cache is tested for being alive on each call, so a destroyed viewport leads on to the
    // fallback.
    if (!IsAlive(m_ViewRectCache))
        m_ViewRectCache = m_Viewport;
    if (!IsAlive(m_ViewRectCache))
        m_ViewRectCache = CheckedCast<RectTransform>(get_transform());
    return m_ViewRectCache;
}

RectTransform* ScrollRect::get_ownRect()
{
    if (!IsAlive(m_RectCache))
        m_RectCache = GetComponent<RectTransform>();
    return m_RectCache;
}

bool ScrollRect::IsActive()
{
    // Without living content the component counts as inactive, which makes drags, the wheel and
    // layout requests return early instead of reaching a missing m_Content.
    return WidgetBehaviour::IsActive() && IsAlive(m_Content);
}

void ScrollRect::RequestLayout()
{
    if (IsActive())
        LayoutRebuildJob::MarkForRebuild(get_ownRect());
}

void ScrollRect::RequestCachingLayout()
{
    if (!IsActive())
        return;
    // Queues the component itself as well, so that Rebuild runs with BeforeLayout and refreshes
    // the cached facts. Marking the rectangle alone, as RequestLayout does, would lay out with the
    // old ones.
    CanvasRebuildRegistry::QueueLayoutRebuild(this);
    LayoutRebuildJob::MarkForRebuild(get_ownRect());
}

bool ScrollRect::get_horizontalScrollNeeded()
{
    // Outside play mode the answer is yes whatever the sizes, so a bar shown when needed stays
    // visible and keeps its room.
    if (!Application::get_isPlaying())
        return true;
    // The content must exceed the view by more than the margin, so a tiny rounding difference in
    // size does not bring up a bar.
    return m_ContentBounds.get_size().x > m_ViewBounds.get_size().x + kScrollNeededMargin;
}

bool ScrollRect::get_verticalScrollNeeded()
{
    if (!Application::get_isPlaying())
        return true;
    return m_ContentBounds.get_size().y > m_ViewBounds.get_size().y + kScrollNeededMargin;
}

// ---- Bounds --------------------------------------------------------------------------------------------

Bounds ScrollRect::MeasureViewBounds()
{
    // This rectangle is already in the view's local space, the space the content is converted to,
    // so no matrix is needed. The box is flat, with no depth.
    const Rect view = get_viewRectangle()->get_rect();
    const Vector2 centre = view.get_center();
    const Vector2 size = view.get_size();
    return Bounds::FromCenterSize(Vector3{centre.x, centre.y, 0.0f}, Vector3{size.x, size.y, 0.0f});
}

Bounds ScrollRect::MeasureContentBounds()
{
    if (!IsAlive(m_Content))
        return Bounds{};
    // Corners are taken in world space and then brought into the view's space, so scale and
    // rotation between the two count. The result is the upright box around all four corners.
    m_Content->GetWorldCorners(m_CornerBuffer);
    const Matrix4x4 toView = get_viewRectangle()->get_worldToLocalMatrix();
    constexpr float kLargest = std::numeric_limits<float>::max();
    // The box starts inside out, so that the first corner replaces both the minimum and the
    // maximum.
    Vector3 min{kLargest, kLargest, kLargest};
    Vector3 max{-kLargest, -kLargest, -kLargest};
    for (size_t i = 0; i < 4; ++i)
    {
        const Vector3 corner = toView.MultiplyPoint3x4((*m_CornerBuffer)[i]);
        min = Vector3::Min(corner, min);
        max = Vector3::Max(corner, max);
    }
    // Begins as a point at the minimum and is then stretched to take in the maximum.
    Bounds bounds{min, Vector3{0.0f, 0.0f, 0.0f}};
    bounds.Encapsulate(max);
    return bounds;
}

void ScrollRect::MeasureBoundsUnadjusted()
{
    // Gives the true content size, without the padding that RefreshBounds adds. Whether scrolling
    // is needed comes out the same with both, since padded content is just as large as the view
    // and not larger.
    m_ViewBounds = MeasureViewBounds();
    m_ContentBounds = MeasureContentBounds();
}

void ScrollRect::RefreshBounds()
{
    MeasureBoundsUnadjusted();
    if (!IsAlive(m_Content))
        return;
    // Content smaller than the view counts as filling it, placed where its pivot puts it.
    Vector3 size = m_ContentBounds.get_size();
    Vector3 centre = m_ContentBounds.get_center();
    const Vector2 pivot = m_Content->get_pivot();
    const Vector3 viewSize = m_ViewBounds.get_size();
    for (int32_t axis = 0; axis < 2; ++axis)
    {
        // Padding keeps the pivot's place. With a view 100 wide, content from 0 to 60 and a pivot
        // of 0, the excess is 40 and the centre moves from 30 to 50, so the box becomes 0 to 100
        // and the left edge holds. A pivot of 1 gives -40 to 60 and holds the right edge.
        const float excess = viewSize.get_Item(axis) - size.get_Item(axis);
        if (excess > 0.0f)
        {
            centre.set_Item(axis, centre.get_Item(axis) - excess * (pivot.get_Item(axis) - 0.5f));
            size.set_Item(axis, viewSize.get_Item(axis));
        }
    }
    m_ContentBounds.set_size(size);
    m_ContentBounds.set_center(centre);
}

Vector2 ScrollRect::OffsetToLimits(Vector2 delta)
{
    // Returns the correction to add once the content has moved by delta. It is zero inside the
    // limits, on an axis that does not scroll, and for unbounded movement.
    Vector2 offset{0.0f, 0.0f};
    if (m_Movement == ScrollMovement::Unbounded)
        return offset;
    const Vector3 viewMin = m_ViewBounds.get_min();
    const Vector3 viewMax = m_ViewBounds.get_max();
    const Vector3 contentMin = m_ContentBounds.get_min();
    const Vector3 contentMax = m_ContentBounds.get_max();
    if (m_Horizontal)
    {
        const float left = contentMin.x + delta.x;
        const float right = contentMax.x + delta.x;
        // Take a view from 0 to 100 and content from 0 to 300. A delta of 20 puts the left edge at
        // 20 and gives -20; a delta of -250 puts the right edge at 50 and gives 50. Content padded
        // to at least the view's size cannot leave a gap on both sides, so one branch is enough.
        if (left > viewMin.x)
            offset.x = viewMin.x - left;
        else if (right < viewMax.x)
            offset.x = viewMax.x - right;
    }
    if (m_Vertical)
    {
        const float top = contentMax.y + delta.y;
        const float bottom = contentMin.y + delta.y;
        // The same test on the vertical axis, with the top edge looked at first.
        if (top < viewMax.y)
            offset.y = viewMax.y - top;
        else if (bottom > viewMin.y)
            offset.y = viewMin.y - bottom;
    }
    return offset;
}

float ScrollRect::RubberBandPull(float overStretching, float viewSize)
{
    // The result grows ever more slowly with the distance and stays below the view size. For 100
    // beyond the limit and a view of 200, 100 * 0.55 / 200 is 0.275, and (1 - 1 / 1.275) * 200 is
    // about 43. The sign of the input is kept.
    return (1.0f - 1.0f / (Mathf::Abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

// ---- Normalised position and scrollbars -----------------------------------------------------------------

float ScrollRect::NormalizedPositionOn(int32_t axis)
{
    RefreshBounds();
    const float contentSize = m_ContentBounds.get_size().get_Item(axis);
    const float viewSize = m_ViewBounds.get_size().get_Item(axis);
    const float viewMin = m_ViewBounds.get_min().get_Item(axis);
    const float contentMin = m_ContentBounds.get_min().get_Item(axis);
    // Content no larger than the view has no range to divide by, so the answer is one of the two
    // ends, and the division below cannot meet a zero.
    if (contentSize <= viewSize)
        return viewMin > contentMin ? 1.0f : 0.0f;
    // The share of the hidden length that lies before the view's minimum. For a view from 0 to 100
    // and content from -50 to 250 that is 50 / 200, or 0.25. On the vertical axis 1 therefore
    // means that the top of the content is in view.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

float ScrollRect::get_horizontalNormalizedPosition()
{
    return NormalizedPositionOn(0);
}

float ScrollRect::get_verticalNormalizedPosition()
{
    return NormalizedPositionOn(1);
}

Vector2 ScrollRect::get_normalizedPosition()
{
    return Vector2{get_horizontalNormalizedPosition(), get_verticalNormalizedPosition()};
}

void ScrollRect::set_normalizedPosition(Vector2 value)
{
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int32_t axis)
{
    // Without content there is nothing to place (a bar's value may still change).
    if (!IsAlive(m_Content))
        return;
    // The value is a share of the hidden length, so the sizes must be those of a finished layout
    // before it can be turned into a place.
    EnsureLayoutDone();
    RefreshBounds();
    // The inverse of NormalizedPositionOn. With a view from 0 to 100, content 300 long and a value
    // of 0.25, 200 is hidden and the content's minimum belongs at -50. The local position then
    // shifts by the difference from the present minimum.
    const float hidden = m_ContentBounds.get_size().get_Item(axis) - m_ViewBounds.get_size().get_Item(axis);
    const float contentMinTarget = m_ViewBounds.get_min().get_Item(axis) - value * hidden;
    // Moves the local position directly instead of calling MoveContentTo, so an axis whose own
    // scrolling is switched off can still be placed by a bar or by code.
    Vector3 local = m_Content->get_localPosition();
    const float newLocal = local.get_Item(axis) + contentMinTarget - m_ContentBounds.get_min().get_Item(axis);
    // A value that is no number, or no finite place, leaves the content where it is.
    if (!std::isfinite(newLocal) || !(Mathf::Abs(local.get_Item(axis) - newLocal) > kPositionTolerance))
        return;
    local.set_Item(axis, newLocal);
    m_Content->set_localPosition(local);
    // Otherwise the remaining speed would carry the content away from the place just set.
    // Returning early above leaves the velocity alone, so a value that matches the present
    // position does not stop coasting.
    m_Velocity.set_Item(axis, 0.0f);
    RefreshBounds();
}

void ScrollRect::SyncScrollbars(Vector2 offset)
{
    const Vector3 contentSize = m_ContentBounds.get_size();
    const Vector3 viewSize = m_ViewBounds.get_size();
    // The handle shows the visible share: a view of 100 over content of 400 gives 0.25.
    // Overstretched by 20 it shrinks to 80 / 400, or 0.2. Content without length gives a full
    // handle and avoids the division.
    if (IsAlive(m_HorizontalBar))
    {
        m_HorizontalBar->set_handleSize(
            contentSize.x > 0.0f ? Mathf::Clamp01((viewSize.x - Mathf::Abs(offset.x)) / contentSize.x) : 1.0f);
        m_HorizontalBar->Set(get_horizontalNormalizedPosition(), true);
    }
    if (IsAlive(m_VerticalBar))
    {
        m_VerticalBar->set_handleSize(
            contentSize.y > 0.0f ? Mathf::Clamp01((viewSize.y - Mathf::Abs(offset.y)) / contentSize.y) : 1.0f);
        m_VerticalBar->Set(get_verticalNormalizedPosition(), true);
    }
}

void ScrollRect::RefreshScrollbarActivity()
{
    const auto refresh = [](Scrollbar* bar, bool needed, bool allowed, ScrollbarShowMode mode)
    {
        if (!IsAlive(bar))
            return;
        // In the Always mode the bar follows whether the axis may scroll at all. In the other two
        // it follows the content's size alone.
        const bool wanted = mode == ScrollbarShowMode::Always ? allowed : needed;
        GameObject* object = bar->get_gameObject();
        // LateUpdate comes through here each frame, so the object is touched only when its state
        // has to change.
        if (object->get_activeSelf() != wanted)
            object->SetActive(wanted);
    };
    refresh(m_VerticalBar, get_verticalScrollNeeded(), m_Vertical, m_VerticalBarShowMode);
    refresh(m_HorizontalBar, get_horizontalScrollNeeded(), m_Horizontal, m_HorizontalBarShowMode);
}

// ---- Frame ---------------------------------------------------------------------------------------------

void ScrollRect::EnsureLayoutDone()
{
    // Applies until the first rebuild after enabling has finished. During a layout pass nothing is
    // forced, since that would start a canvas update from inside the running one.
    if (!m_LayoutRebuiltOnce && !CanvasRebuildRegistry::IsRunningLayoutPass())
        Canvas::ForceUpdateCanvases();
}

void ScrollRect::StorePreviousState()
{
    // The bounds must have been measured before this is called, because LateUpdate takes any
    // difference from these three values as a change to report.
    m_PrevContentPosition = IsAlive(m_Content) ? m_Content->get_anchoredPosition() : kScrollZero;
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
}

void ScrollRect::LateUpdate()
{
    if (!IsAlive(m_Content))
        return;
    EnsureLayoutDone();
    // Uses the bounds of the previous measurement to switch the bars. RefreshBounds follows, so
    // the rest of the frame works with current sizes.
    RefreshScrollbarActivity();
    RefreshBounds();
    // Unscaled time keeps springing and coasting alive while the game's time scale is zero.
    const float dt = Time::get_unscaledDeltaTime();
    Vector2 offset = OffsetToLimits(kScrollZero);
    // While a finger or button holds the content, OnDrag alone places it. With no velocity and
    // nothing beyond the limits there is no work to do.
    if (!m_Dragging && (offset != kScrollZero || m_Velocity != kScrollZero))
    {
        const Vector2 current = m_Content->get_anchoredPosition();
        Vector2 position = current;
        for (int32_t axis = 0; axis < 2; ++axis)
        {
            if (m_Movement == ScrollMovement::Elastic && offset.get_Item(axis) != 0.0f)
            {
                // Springs back along a critically damped approach to the limit.
                float speed = m_Velocity.get_Item(axis);
                // The target is the current position plus the correction: at -30 with an offset of
                // 30 it is 0. The infinite argument leaves the speed without an upper bound, and
                // the new speed is returned through the pointer.
                position.set_Item(axis, Mathf::SmoothDamp(current.get_Item(axis),
                                                          current.get_Item(axis) + offset.get_Item(axis), &speed,
                                                          m_Elasticity, std::numeric_limits<float>::infinity(), dt));
                if (Mathf::Abs(speed) < kStopSpeed)
                    speed = 0.0f;
                m_Velocity.set_Item(axis, speed);
            }
            else if (m_Inertia)
            {
                // The rate is what remains of the speed after one second. With 0.25 a speed of 100
                // falls to 50 in half a second, however many frames that takes, because the
                // exponents add up.
                float speed = m_Velocity.get_Item(axis) * Mathf::Pow(m_DecelerationRate, dt);
                if (Mathf::Abs(speed) < kStopSpeed)
                    speed = 0.0f;
                m_Velocity.set_Item(axis, speed);
                position.set_Item(axis, position.get_Item(axis) + speed * dt);
            }
            else
                m_Velocity.set_Item(axis, 0.0f);
        }
        if (m_Velocity != kScrollZero)
        {
            if (m_Movement == ScrollMovement::Clamped)
            {
                // The step is corrected before it is applied, so coasting content halts exactly at
                // the limit and is not drawn beyond it for a frame.
                offset = OffsetToLimits(position - current);
                position = position + offset;
            }
            MoveContentTo(position);
        }
    }
    // A frame without time gives no velocity to estimate.
    if (m_Dragging && m_Inertia && dt > 0.0f)
    {
        // Drag speed is the distance since the stored position divided by the frame time. The
        // blend smooths jerky pointer input: a frame of 0.02 seconds moves the velocity a fifth of
        // the way to the new estimate. What has built up at release is the speed of the coasting.
        const Vector2 estimate = (m_Content->get_anchoredPosition() - m_PrevContentPosition) / dt;
        const Vector3 blended =
            Vector3::Lerp(Vector3{m_Velocity.x, m_Velocity.y, 0.0f}, Vector3{estimate.x, estimate.y, 0.0f}, dt * 10.0f);
        m_Velocity = Vector2{blended.x, blended.y};
    }
    // A resized view or resized content counts as well as a move, since both alter the handle
    // sizes and the normalised position.
    if (m_ViewBounds != m_PrevViewBounds || m_ContentBounds != m_PrevContentBounds ||
        m_Content->get_anchoredPosition() != m_PrevContentPosition)
    {
        SyncScrollbars(offset);
        // Stored before the listeners hear it, so that a move one of them makes is reported next frame.
        StorePreviousState();
        m_OnValueChanged->Invoke(get_normalizedPosition());
    }
}

// ---- Pointer input -------------------------------------------------------------------------------------

void ScrollRect::OnPotentialDrag(PointerEventData* eventData)
{
    // A press stops coasting content at once, before it is known whether a drag will follow.
    if (RequireEventData(eventData)->get_button() == PointerButton::Left)
        m_Velocity = kScrollZero;
}

void ScrollRect::OnBeginDrag(PointerEventData* eventData)
{
    if (RequireEventData(eventData)->get_button() != PointerButton::Left || !IsActive())
        return;
    // Measured in the view's local space, the same space in which OnDrag later reads the pointer,
    // so the difference of the two points is the distance to move.
    RefreshBounds();
    m_DragStartPointer = kScrollZero;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(get_viewRectangle(), eventData->get_position(),
                                                             eventData->get_pressCamera(), &m_DragStartPointer);
    // Pointer and content start stay as they are for the whole drag. OnDrag works from them each
    // time instead of adding up small steps, so errors do not accumulate.
    m_DragStartContentPosition = m_Content->get_anchoredPosition();
    m_Dragging = true;
}

void ScrollRect::OnEndDrag(PointerEventData* eventData)
{
    if (RequireEventData(eventData)->get_button() == PointerButton::Left)
        m_Dragging = false;
}

void ScrollRect::OnDrag(PointerEventData* eventData)
{
    if (RequireEventData(eventData)->get_button() != PointerButton::Left || !IsActive())
        return;
    Vector2 local{};
    // When the pointer cannot be projected onto the view's plane there is no usable point, and the
    // content stays where it is.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(get_viewRectangle(), eventData->get_position(),
                                                                  eventData->get_pressCamera(), &local))
        return;
    RefreshBounds();
    Vector2 position = m_DragStartContentPosition + (local - m_DragStartPointer);
    // The position is first brought fully back to the limit. Elastic movement then gives part of
    // the way out again: 40 beyond the limit in a view of 200 has an offset of -40 and a pull of
    // about -19.8, so the content rests 19.8 beyond it.
    const Vector2 offset = OffsetToLimits(position - m_Content->get_anchoredPosition());
    position = position + offset;
    if (m_Movement == ScrollMovement::Elastic)
        for (int32_t axis = 0; axis < 2; ++axis)
            if (offset.get_Item(axis) != 0.0f)
                position.set_Item(axis,
                                  position.get_Item(axis) -
                                      RubberBandPull(offset.get_Item(axis), m_ViewBounds.get_size().get_Item(axis)));
    MoveContentTo(position);
}

void ScrollRect::OnScroll(PointerEventData* eventData)
{
    if (!IsActive())
        return;
    EnsureLayoutDone();
    RefreshBounds();
    Vector2 delta = RequireEventData(eventData)->get_scrollDelta();
    delta.y = -delta.y; // wheel up moves the content down
    // With one axis to scroll, the stronger wheel direction drives it. A wheel of (3, 1) becomes
    // (3, -1) above, and since 3 outweighs 1 a vertical list moves by 3. The other component is
    // then cleared.
    if (m_Vertical && !m_Horizontal)
    {
        if (Mathf::Abs(delta.x) > Mathf::Abs(delta.y))
            delta.y = delta.x;
        delta.x = 0.0f;
    }
    // The mirror case for a rectangle that scrolls sideways only: an ordinary vertical wheel moves
    // it when that is the stronger direction.
    if (m_Horizontal && !m_Vertical)
    {
        if (Mathf::Abs(delta.y) > Mathf::Abs(delta.x))
            delta.x = delta.y;
        delta.y = 0.0f;
    }
    const Vector2 current = m_Content->get_anchoredPosition();
    Vector2 position = current + delta * m_ScrollSensitivity;
    // Clamped movement alone is limited here. An elastic one may overshoot, and LateUpdate springs
    // it back in the frames that follow.
    if (m_Movement == ScrollMovement::Clamped)
        position = position + OffsetToLimits(position - current);
    MoveContentTo(position); // measures the bounds again when the content moved
}

void ScrollRect::MoveContentTo(Vector2 position)
{
    if (!IsAlive(m_Content))
        return;
    const Vector2 current = m_Content->get_anchoredPosition();
    // A locked axis gets its present value back before the comparison below, so a request that
    // moves along that axis alone counts as no move.
    if (!m_Horizontal)
        position.x = current.x;
    if (!m_Vertical)
        position.y = current.y;
    // An infinite wheel, speed or sensitivity gives no place to put the content.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || position == current)
        return;
    m_Content->set_anchoredPosition(position);
    RefreshBounds();
}

// ---- Rebuild and layout --------------------------------------------------------------------------------

bool ScrollRect::IsChildOfThis(Transform* transform)
{
    // Only a direct child counts; a rectangle nested one level deeper does not.
    return Object::op_Equality(transform->get_parent(), get_transform());
}

void ScrollRect::CacheLayoutFacts()
{
    // A bar on a transform of another kind gives null here and is then treated by the layout code
    // as if there were no bar.
    m_HorizontalBarRect = IsAlive(m_HorizontalBar) ? TryCast<RectTransform>(m_HorizontalBar->get_transform()) : nullptr;
    m_VerticalBarRect = IsAlive(m_VerticalBar) ? TryCast<RectTransform>(m_VerticalBar->get_transform()) : nullptr;
    // A missing bar counts as a child.
    const bool allChildren = IsChildOfThis(get_viewRectangle()) &&
                             (!IsAlive(m_HorizontalBarRect) || IsChildOfThis(m_HorizontalBarRect)) &&
                             (!IsAlive(m_VerticalBarRect) || IsChildOfThis(m_VerticalBarRect));
    // Expanding rests on anchors relative to this rectangle, so the view and the bars must all be
    // its direct children. Without a viewport the view is the component's own transform, which is
    // not its own child, and nothing expands.
    m_ExpandForHorizontalBar = allChildren && IsAlive(m_HorizontalBarRect) &&
                               m_HorizontalBarShowMode == ScrollbarShowMode::WhenNeededExpandView;
    m_ExpandForVerticalBar =
        allChildren && IsAlive(m_VerticalBarRect) && m_VerticalBarShowMode == ScrollbarShowMode::WhenNeededExpandView;
    m_HorizontalBarHeight = IsAlive(m_HorizontalBarRect) ? m_HorizontalBarRect->get_rect().get_height() : 0.0f;
    m_VerticalBarWidth = IsAlive(m_VerticalBarRect) ? m_VerticalBarRect->get_rect().get_width() : 0.0f;
}

void ScrollRect::Rebuild(CanvasUpdatePhase executing)
{
    // Has to come before the layout phases, because ApplyHorizontal and ApplyVertical rely on the
    // cached flags and bar sizes.
    if (executing == CanvasUpdatePhase::BeforeLayout)
        CacheLayoutFacts();
    if (executing != CanvasUpdatePhase::AfterLayout)
        return;
    // Sizes are final in this phase. Storing the state here without raising the event means that
    // LateUpdate does not report the layout itself as a scroll.
    RefreshBounds();
    SyncScrollbars(kScrollZero);
    StorePreviousState();
    m_LayoutRebuiltOnce = true;
}

void ScrollRect::ApplyHorizontal()
{
    // Releases the rectangles driven in the previous pass, so one that is no longer driven becomes
    // free again.
    m_Tracker.Clear();
    RectTransform* view = get_viewRectangle();
    if (m_ExpandForHorizontalBar || m_ExpandForVerticalBar)
    {
        // Begins with the view filling the whole rectangle, as if no bar were shown, and lays out
        // the content in it. Room for bars is taken away afterwards, and only where that
        // measurement calls for it.
        m_Tracker.Add(this, view, static_cast<DrivenProperties>(kViewDriven));
        view->set_anchorMin(Vector2{0.0f, 0.0f});
        view->set_anchorMax(Vector2{1.0f, 1.0f});
        view->set_sizeDelta(kScrollZero);
        view->set_anchoredPosition(kScrollZero);
        LayoutRebuildJob::RebuildNow(m_Content);
        MeasureBoundsUnadjusted();
    }
    // With the anchors stretched, a negative size delta is an inset. A bar 20 wide with a spacing
    // of 2 gives -22 and leaves the view 22 narrower than its parent.
    const float verticalBarRoom = -(m_VerticalBarWidth + m_VerticalBarSpacing);
    // A narrower view can change the content's layout, for instance by wrapping text into more
    // lines, so the content is laid out and measured again before the horizontal check.
    if (m_ExpandForVerticalBar && get_verticalScrollNeeded())
    {
        view->set_sizeDelta(Vector2{verticalBarRoom, view->get_sizeDelta().y});
        LayoutRebuildJob::RebuildNow(m_Content);
        MeasureBoundsUnadjusted();
    }
    // The view loses height here and keeps its width, so measuring again is enough and the content
    // is not laid out another time.
    if (m_ExpandForHorizontalBar && get_horizontalScrollNeeded())
    {
        view->set_sizeDelta(Vector2{view->get_sizeDelta().x, -(m_HorizontalBarHeight + m_HorizontalBarSpacing)});
        MeasureBoundsUnadjusted();
    }
    // The horizontal bar's room may have made vertical scrolling needed only now.
    if (m_ExpandForVerticalBar && get_verticalScrollNeeded() && view->get_sizeDelta().x == 0.0f &&
        view->get_sizeDelta().y < 0.0f)
        view->set_sizeDelta(Vector2{verticalBarRoom, view->get_sizeDelta().y});
}

void ScrollRect::ApplyVertical()
{
    // The bars are placed once ApplyHorizontal has settled the view, and the last measurement
    // leaves the bounds matching the final rectangles.
    PlaceScrollbars();
    MeasureBoundsUnadjusted();
}

void ScrollRect::PlaceScrollbars()
{
    // Each bar leaves room for the other while the other is shown.
    // A bar on a transform that is no rectangle has nothing to place.
    if (m_ExpandForVerticalBar && IsAlive(m_HorizontalBarRect))
    {
        // It is the vertical bar's mode that matters for the horizontal bar, since the vertical
        // one takes the width. The horizontal bar is stretched across the rectangle and keeps its
        // own height and vertical place.
        m_Tracker.Add(this, m_HorizontalBarRect, static_cast<DrivenProperties>(kHorizontalBarDriven));
        RectTransform* bar = m_HorizontalBarRect;
        bar->set_anchorMin(Vector2{0.0f, bar->get_anchorMin().y});
        bar->set_anchorMax(Vector2{1.0f, bar->get_anchorMax().y});
        bar->set_anchoredPosition(Vector2{0.0f, bar->get_anchoredPosition().y});
        // The bar stops short of the corner while the vertical bar is needed and runs the full
        // width otherwise.
        const float room = get_verticalScrollNeeded() ? -(m_VerticalBarWidth + m_VerticalBarSpacing) : 0.0f;
        bar->set_sizeDelta(Vector2{room, bar->get_sizeDelta().y});
    }
    if (m_ExpandForHorizontalBar && IsAlive(m_VerticalBarRect))
    {
        // The same with the axes exchanged: the horizontal bar's mode decides whether the vertical
        // bar gives up height.
        m_Tracker.Add(this, m_VerticalBarRect, static_cast<DrivenProperties>(kVerticalBarDriven));
        RectTransform* bar = m_VerticalBarRect;
        bar->set_anchorMin(Vector2{bar->get_anchorMin().x, 0.0f});
        bar->set_anchorMax(Vector2{bar->get_anchorMax().x, 1.0f});
        bar->set_anchoredPosition(Vector2{bar->get_anchoredPosition().x, 0.0f});
        const float room = get_horizontalScrollNeeded() ? -(m_HorizontalBarHeight + m_HorizontalBarSpacing) : 0.0f;
        bar->set_sizeDelta(Vector2{bar->get_sizeDelta().x, room});
    }
}

// ---- Lifecycle -----------------------------------------------------------------------------------------

void ScrollRect::OnEnable()
{
    WidgetBehaviour::OnEnable();
    AddScrollbarListeners();
    // Queued so that the bar facts are cached before the first layout and the first stored state
    // comes from finished sizes.
    CanvasRebuildRegistry::QueueLayoutRebuild(this);
}

void ScrollRect::OnDisable()
{
    CanvasRebuildRegistry::DequeueFromRebuild(this);
    RemoveScrollbarListeners();
    // Sizes may change while the component is disabled, so after the next enable EnsureLayoutDone
    // has to wait for a layout once more.
    m_LayoutRebuiltOnce = false;
    m_Tracker.Clear();
    m_Velocity = kScrollZero;
    // A disabled scroll rect hears no end of its drag; re-enabled, it springs back and coasts again.
    m_Dragging = false;
    // Marked directly and not through RequestLayout, whose IsActive test could already fail while
    // the component is being disabled.
    LayoutRebuildJob::MarkForRebuild(get_ownRect());
    WidgetBehaviour::OnDisable();
}

SCRIPTRT_CLASS(ScrollPositionEvent, kUIAssembly, "", "ScrollPositionEvent", CallbackEvent<Vector2>)
{
    DeclaredCallbackEventBody(c);
}

// Registers the fields and methods under the strings by which the script runtime knows them. A
// member renamed in C++ alone keeps its registered name, while a changed string affects whoever
// looks it up by name.
SCRIPTRT_CLASS(ScrollRect, kUIAssembly, kUINamespace, "ScrollRect", WidgetBehaviour)
{
    using Self = ScrollRect;
    using scriptrt::kFieldPrivate;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    // Working state is registered too, but with a flag that keeps it out of serialization, so
    // drags, velocity and caches start afresh on loading.
    constexpr uint32_t kState = scriptrt::kFieldPrivateNotSerialized;
    c.Nested(scriptrt::ClassFor<ScrollMovement>());
    c.Nested(scriptrt::ClassFor<ScrollbarShowMode>());
    c.Interface(IRebuildable::StaticClass());
    c.Interface(IPotentialDragReceiver::StaticClass());
    c.Interface(IBeginDragReceiver::StaticClass());
    c.Interface(IEndDragReceiver::StaticClass());
    c.Interface(IDragReceiver::StaticClass());
    c.Interface(IScrollReceiver::StaticClass());
    c.Interface(ILayoutSource::StaticClass());
    c.Interface(ILayoutGroupDriver::StaticClass());
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("UI/Scroll Rect"), 37); });
    // Settings stay private and are marked for serialization on top of that, which sets them apart
    // from the working state registered with kState.
    const auto serialized = [&c](const char* name, auto member)
    { MarkSerialized(c.AddField(name, member, kFieldPrivate)); };
    serialized("m_Content", &Self::m_Content);
    serialized("m_Horizontal", &Self::m_Horizontal);
    serialized("m_Vertical", &Self::m_Vertical);
    serialized("m_Movement", &Self::m_Movement);
    serialized("m_Elasticity", &Self::m_Elasticity);
    serialized("m_Inertia", &Self::m_Inertia);
    serialized("m_DecelerationRate", &Self::m_DecelerationRate);
    serialized("m_ScrollSensitivity", &Self::m_ScrollSensitivity);
    serialized("m_Viewport", &Self::m_Viewport);
    serialized("m_HorizontalBar", &Self::m_HorizontalBar);
    serialized("m_VerticalBar", &Self::m_VerticalBar);
    serialized("m_HorizontalBarShowMode", &Self::m_HorizontalBarShowMode);
    serialized("m_VerticalBarShowMode", &Self::m_VerticalBarShowMode);
    serialized("m_HorizontalBarSpacing", &Self::m_HorizontalBarSpacing);
    serialized("m_VerticalBarSpacing", &Self::m_VerticalBarSpacing);
    serialized("m_OnValueChanged", &Self::m_OnValueChanged);
    c.AddField("m_DragStartPointer", &Self::m_DragStartPointer, kState);
    c.AddField("m_DragStartContentPosition", &Self::m_DragStartContentPosition, kState);
    c.AddField("m_ViewRectCache", &Self::m_ViewRectCache, kState);
    c.AddField("m_ContentBounds", &Self::m_ContentBounds, kState);
    c.AddField("m_ViewBounds", &Self::m_ViewBounds, kState);
    c.AddField("m_Velocity", &Self::m_Velocity, kState);
    c.AddField("m_Dragging", &Self::m_Dragging, kState);
    c.AddField("m_PrevContentPosition", &Self::m_PrevContentPosition, kState);
    c.AddField("m_PrevContentBounds", &Self::m_PrevContentBounds, kState);
    c.AddField("m_PrevViewBounds", &Self::m_PrevViewBounds, kState);
    c.AddField("m_LayoutRebuiltOnce", &Self::m_LayoutRebuiltOnce, kState);
    c.AddField("m_ExpandForHorizontalBar", &Self::m_ExpandForHorizontalBar, kState);
    c.AddField("m_ExpandForVerticalBar", &Self::m_ExpandForVerticalBar, kState);
    c.AddField("m_HorizontalBarHeight", &Self::m_HorizontalBarHeight, kState);
    c.AddField("m_VerticalBarWidth", &Self::m_VerticalBarWidth, kState);
    c.AddField("m_RectCache", &Self::m_RectCache, kState);
    c.AddField("m_HorizontalBarRect", &Self::m_HorizontalBarRect, kState);
    c.AddField("m_VerticalBarRect", &Self::m_VerticalBarRect, kState);
    c.AddField("m_Tracker", &Self::m_Tracker, kState);
    c.AddField("m_CornerBuffer", &Self::m_CornerBuffer, kState);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_content>("get_content");
    c.AddMethod<&Self::set_content>("set_content");
    c.AddMethod<&Self::get_horizontal>("get_horizontal");
    c.AddMethod<&Self::set_horizontal>("set_horizontal");
    c.AddMethod<&Self::get_vertical>("get_vertical");
    c.AddMethod<&Self::set_vertical>("set_vertical");
    c.AddMethod<&Self::get_movement>("get_movement");
    c.AddMethod<&Self::set_movement>("set_movement");
    c.AddMethod<&Self::get_elasticity>("get_elasticity");
    c.AddMethod<&Self::set_elasticity>("set_elasticity");
    c.AddMethod<&Self::get_inertia>("get_inertia");
    c.AddMethod<&Self::set_inertia>("set_inertia");
    c.AddMethod<&Self::get_decelerationRate>("get_decelerationRate");
    c.AddMethod<&Self::set_decelerationRate>("set_decelerationRate");
    c.AddMethod<&Self::get_scrollSensitivity>("get_scrollSensitivity");
    c.AddMethod<&Self::set_scrollSensitivity>("set_scrollSensitivity");
    c.AddMethod<&Self::get_velocity>("get_velocity");
    c.AddMethod<&Self::set_velocity>("set_velocity");
    c.AddMethod<&Self::get_valueChanged>("get_valueChanged");
    c.AddMethod<&Self::set_valueChanged>("set_valueChanged");
    c.AddMethod<&Self::get_viewport>("get_viewport");
    c.AddMethod<&Self::set_viewport>("set_viewport");
    c.AddMethod<&Self::get_horizontalBar>("get_horizontalBar");
    c.AddMethod<&Self::set_horizontalBar>("set_horizontalBar");
    c.AddMethod<&Self::get_verticalBar>("get_verticalBar");
    c.AddMethod<&Self::set_verticalBar>("set_verticalBar");
    c.AddMethod<&Self::get_horizontalBarShowMode>("get_horizontalBarShowMode");
    c.AddMethod<&Self::set_horizontalBarShowMode>("set_horizontalBarShowMode");
    c.AddMethod<&Self::get_verticalBarShowMode>("get_verticalBarShowMode");
    c.AddMethod<&Self::set_verticalBarShowMode>("set_verticalBarShowMode");
    c.AddMethod<&Self::get_horizontalBarSpacing>("get_horizontalBarSpacing");
    c.AddMethod<&Self::set_horizontalBarSpacing>("set_horizontalBarSpacing");
    c.AddMethod<&Self::get_verticalBarSpacing>("get_verticalBarSpacing");
    c.AddMethod<&Self::set_verticalBarSpacing>("set_verticalBarSpacing");
    c.AddMethod<&Self::get_viewRectangle>("get_viewRectangle");
    c.AddMethod<&Self::get_ownRect>("get_ownRect");
    c.AddMethod<&Self::get_normalizedPosition>("get_normalizedPosition");
    c.AddMethod<&Self::set_normalizedPosition>("set_normalizedPosition");
    c.AddMethod<&Self::get_horizontalNormalizedPosition>("get_horizontalNormalizedPosition");
    c.AddMethod<&Self::set_horizontalNormalizedPosition>("set_horizontalNormalizedPosition");
    c.AddMethod<&Self::get_verticalNormalizedPosition>("get_verticalNormalizedPosition");
    c.AddMethod<&Self::set_verticalNormalizedPosition>("set_verticalNormalizedPosition");
    // ScrollListener finds these two by name, so the scrollbar listeners depend on both strings.
    c.AddMethod<&Self::SetHorizontalNormalized>("SetHorizontalNormalized");
    c.AddMethod<&Self::SetVerticalNormalized>("SetVerticalNormalized");
    c.AddMethod<&Self::SetNormalizedPosition>("SetNormalizedPosition");
    c.AddMethod<&Self::get_horizontalScrollNeeded>("get_horizontalScrollNeeded");
    c.AddMethod<&Self::get_verticalScrollNeeded>("get_verticalScrollNeeded");
    c.AddMethod<&Self::Halt>("Halt");
    c.AddMethod<&Self::MoveContentTo>("MoveContentTo", kVirtual);
    c.AddMethod<&Self::OffsetToLimits>("OffsetToLimits");
    c.AddMethod<&Self::RubberBandPull>("RubberBandPull");
    c.AddMethod<&Self::RequestLayout>("RequestLayout");
    c.AddMethod<&Self::RequestCachingLayout>("RequestCachingLayout");
    c.AddMethod<&Self::RefreshBounds>("RefreshBounds");
    c.AddMethod<&Self::SyncScrollbars>("SyncScrollbars");
    c.AddMethod<&Self::LateUpdate>("LateUpdate");
    c.AddMethod<&Self::OnPotentialDrag>("OnPotentialDrag", kVirtual);
    c.AddMethod<&Self::OnBeginDrag>("OnBeginDrag", kVirtual);
    c.AddMethod<&Self::OnEndDrag>("OnEndDrag", kVirtual);
    c.AddMethod<&Self::OnDrag>("OnDrag", kVirtual);
    c.AddMethod<&Self::OnScroll>("OnScroll", kVirtual);
    c.AddMethod<&Self::Rebuild>("Rebuild", kVirtual);
    c.AddMethod<&Self::LayoutRebuildComplete>("LayoutRebuildComplete", kVirtual);
    c.AddMethod<&Self::GraphicRebuildComplete>("GraphicRebuildComplete", kVirtual);
    c.AddMethod<&Self::ComputeHorizontalInput>("ComputeHorizontalInput", kVirtual);
    c.AddMethod<&Self::ComputeVerticalInput>("ComputeVerticalInput", kVirtual);
    // All six size queries share one function, so the component offers the layout system no size
    // of its own on either axis.
    for (const char* size : {"get_minWidth", "get_preferredWidth", "get_flexibleWidth", "get_minHeight",
                             "get_preferredHeight", "get_flexibleHeight"})
        c.AddMethod<&Self::get_noOpinion>(size, kVirtual);
    c.AddMethod<&Self::get_priority>("get_priority", kVirtual);
    c.AddMethod<&Self::ApplyHorizontal>("ApplyHorizontal", kVirtual);
    c.AddMethod<&Self::ApplyVertical>("ApplyVertical", kVirtual);
}
} // namespace VantoEngine::UI

// The numbers must agree with the C++ enumerators, because m_Movement is registered as a
// serialized field of this type.
SCRIPTRT_ENUM(VantoEngine::UI::ScrollMovement, ScrollMovement, VantoEngine::UI::kUIAssembly, "", "ScrollMovement")
{
    c.EnumValue("Unbounded", 0);
    c.EnumValue("Elastic", 1);
    c.EnumValue("Clamped", 2);
}

// Of the three modes WhenNeededExpandView is the one that lets the layout resize the view.
// WhenNeeded hides the bar but leaves the view's rectangle alone.
SCRIPTRT_ENUM(VantoEngine::UI::ScrollbarShowMode, ScrollbarShowMode, VantoEngine::UI::kUIAssembly, "",
              "ScrollbarShowMode")
{
    c.EnumValue("Always", 0);
    c.EnumValue("WhenNeeded", 1);
    c.EnumValue("WhenNeededExpandView", 2);
}
