#pragma once

// VantoEngine.UI.ScrollRect: the scroll view. It moves a content rectangle inside a view rectangle by
// dragging, by the scroll wheel and through two optional scrollbars, keeps it within the view by one of
// three movement rules (unbounded, elastic with a rubber band, clamped), lets it coast after a drag,
// reports its normalised position once a frame, and can hide a scrollbar the content does not need and
// widen the view into its place. Its physics runs in the late update; it takes part in the canvas
// rebuild and, as the driver of its view and scrollbar rectangles, counts as a group driver in the
// layout walk, so a size change of the view reaches its layout pass. Positions are the content's
// anchored position; bounds are boxes in the view's local space. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/DrivenPropertyTracker.h"
#include "ScriptingAPI/Events/CallbackEvent.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/Core/Rebuildable.h"
#include "UILibrary/Core/WidgetBehaviour.h"

namespace VantoEngine::UI
{
class PointerEventData;
class Scrollbar;

enum class ScrollMovement : int32_t
{
    Unbounded = 0,
    Elastic = 1,
    Clamped = 2,
};

enum class ScrollbarShowMode : int32_t
{
    Always = 0,
    WhenNeeded = 1,
    WhenNeededExpandView = 2,
};

class ScrollPositionEvent final : public CallbackEvent<Vector2>
{
    SCRIPTRT_MANAGED_CLASS(ScrollPositionEvent)
public:
    static ScrollPositionEvent* New() { return NewCallbackEvent<ScrollPositionEvent>(); }
};

class ScrollRect : public WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ScrollRect)
public:
    // What a spring or coast slower than this, in units per second, stops at.
    static constexpr float kStopSpeed = 1.0f;
    // A normalised-position change that moves the content this far or less is ignored.
    static constexpr float kPositionTolerance = 0.01f;
    // Content larger than the view by more than this needs scrolling.
    static constexpr float kScrollNeededMargin = 0.01f;

    void Construct();

    RectTransform* get_content() { return m_Content; }
    void set_content(RectTransform* value) { m_Content = value; }
    bool get_horizontal() { return m_Horizontal; }
    void set_horizontal(bool value) { m_Horizontal = value; }
    bool get_vertical() { return m_Vertical; }
    void set_vertical(bool value) { m_Vertical = value; }
    ScrollMovement get_movement() { return m_Movement; }
    void set_movement(ScrollMovement value) { m_Movement = value; }
    float get_elasticity() { return m_Elasticity; }
    void set_elasticity(float value) { m_Elasticity = value; }
    bool get_inertia() { return m_Inertia; }
    void set_inertia(bool value) { m_Inertia = value; }
    float get_decelerationRate() { return m_DecelerationRate; }
    void set_decelerationRate(float value) { m_DecelerationRate = value; }
    float get_scrollSensitivity() { return m_ScrollSensitivity; }
    void set_scrollSensitivity(float value) { m_ScrollSensitivity = value; }
    Vector2 get_velocity() { return m_Velocity; }
    void set_velocity(Vector2 value) { m_Velocity = value; }
    ScrollPositionEvent* get_valueChanged() { return m_OnValueChanged; }
    void set_valueChanged(ScrollPositionEvent* value) { m_OnValueChanged = value; }
    RectTransform* get_viewport() { return m_Viewport; }
    void set_viewport(RectTransform* value);
    Scrollbar* get_horizontalBar() { return m_HorizontalBar; }
    void set_horizontalBar(Scrollbar* value);
    Scrollbar* get_verticalBar() { return m_VerticalBar; }
    void set_verticalBar(Scrollbar* value);
    ScrollbarShowMode get_horizontalBarShowMode() { return m_HorizontalBarShowMode; }
    void set_horizontalBarShowMode(ScrollbarShowMode value);
    ScrollbarShowMode get_verticalBarShowMode() { return m_VerticalBarShowMode; }
    void set_verticalBarShowMode(ScrollbarShowMode value);
    float get_horizontalBarSpacing() { return m_HorizontalBarSpacing; }
    void set_horizontalBarSpacing(float value);
    float get_verticalBarSpacing() { return m_VerticalBarSpacing; }
    void set_verticalBarSpacing(float value);

    // The viewport, else this component's own rectangle; a transform of another kind raises the runtime's
    // invalid-cast error.
    RectTransform* get_viewRectangle();
    RectTransform* get_ownRect();
    Vector2 get_normalizedPosition();
    void set_normalizedPosition(Vector2 value);
    float get_horizontalNormalizedPosition();
    void set_horizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float get_verticalNormalizedPosition();
    void set_verticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    // The listeners on the scrollbars' value events.
    void SetHorizontalNormalized(float value) { SetNormalizedPosition(value, 0); }
    void SetVerticalNormalized(float value) { SetNormalizedPosition(value, 1); }
    void SetNormalizedPosition(float value, int32_t axis);
    bool get_horizontalScrollNeeded();
    bool get_verticalScrollNeeded();
    void Halt() { m_Velocity = Vector2{0.0f, 0.0f}; }

    bool IsActive() override;
    virtual void MoveContentTo(Vector2 position);
    Vector2 OffsetToLimits(Vector2 delta);
    static float RubberBandPull(float overStretching, float viewSize);
    void RequestLayout();
    void RequestCachingLayout();
    void RefreshBounds();
    void SyncScrollbars(Vector2 offset);

    void LateUpdate();
    virtual void OnPotentialDrag(PointerEventData* eventData);
    virtual void OnBeginDrag(PointerEventData* eventData);
    virtual void OnEndDrag(PointerEventData* eventData);
    virtual void OnDrag(PointerEventData* eventData);
    virtual void OnScroll(PointerEventData* eventData);

    // IRebuildable: caches the layout facts before layout, takes the bounds and syncs the bars after it.
    void Rebuild(CanvasUpdatePhase executing);
    void LayoutRebuildComplete() {}
    void GraphicRebuildComplete() {}

    // ILayoutSource: the scroll rect has no opinion on its parent's layout.
    void ComputeHorizontalInput() {}
    void ComputeVerticalInput() {}
    float get_noOpinion() { return -1.0f; }
    int32_t get_priority() { return -1; }
    // ILayoutDriver: sizes the view around the scrollbars it shows, then places the bars.
    void ApplyHorizontal();
    void ApplyVertical();

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override
    {
        WidgetBehaviour::OnRectTransformDimensionsChange();
        RequestLayout();
    }

    RectTransform* m_Content = nullptr;
    bool m_Horizontal = true;
    bool m_Vertical = true;
    ScrollMovement m_Movement = ScrollMovement::Elastic;
    float m_Elasticity = 0.1f;
    bool m_Inertia = true;
    float m_DecelerationRate = 0.135f;
    float m_ScrollSensitivity = 1.0f;
    RectTransform* m_Viewport = nullptr;
    Scrollbar* m_HorizontalBar = nullptr;
    Scrollbar* m_VerticalBar = nullptr;
    ScrollbarShowMode m_HorizontalBarShowMode = ScrollbarShowMode::Always;
    ScrollbarShowMode m_VerticalBarShowMode = ScrollbarShowMode::Always;
    float m_HorizontalBarSpacing = 0.0f;
    float m_VerticalBarSpacing = 0.0f;
    ScrollPositionEvent* m_OnValueChanged = nullptr;
    Vector2 m_DragStartPointer{};
    Vector2 m_DragStartContentPosition{};
    RectTransform* m_ViewRectCache = nullptr;
    Bounds m_ContentBounds{};
    Bounds m_ViewBounds{};
    Vector2 m_Velocity{};
    bool m_Dragging = false;
    Vector2 m_PrevContentPosition{};
    Bounds m_PrevContentBounds{};
    Bounds m_PrevViewBounds{};
    bool m_LayoutRebuiltOnce = false;
    bool m_ExpandForHorizontalBar = false;
    bool m_ExpandForVerticalBar = false;
    float m_HorizontalBarHeight = 0.0f;
    float m_VerticalBarWidth = 0.0f;
    RectTransform* m_RectCache = nullptr;
    RectTransform* m_HorizontalBarRect = nullptr;
    RectTransform* m_VerticalBarRect = nullptr;
    DrivenPropertyTracker m_Tracker;
    scriptrt::TypedArray<Vector3>* m_CornerBuffer = nullptr;

    static constexpr int32_t kViewDriven = 0x3F06;
    static constexpr int32_t kHorizontalBarDriven = 0x1502;
    static constexpr int32_t kVerticalBarDriven = 0x2A04;

private:
    void EnsureLayoutDone();
    void StorePreviousState();
    Bounds MeasureContentBounds();
    Bounds MeasureViewBounds();
    void MeasureBoundsUnadjusted();
    void RefreshScrollbarActivity();
    void CacheLayoutFacts();
    void PlaceScrollbars();
    float NormalizedPositionOn(int32_t axis);
    // Moves the listener from the old scrollbar to the new one and stores it.
    void SwapScrollbar(Scrollbar*& stored, Scrollbar* value, const scriptrt::Method* listener);
    void AddScrollbarListeners();
    void RemoveScrollbarListeners();
    bool IsChildOfThis(Transform* transform);
};
} // namespace VantoEngine::UI

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::ScrollMovement)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::ScrollbarShowMode)
