#pragma once

// VantoEngine.UI.Scrollbar: a handle in a track holding a value from 0 to 1, optionally quantised to a
// number of steps, and a handle size from 0 to 1; the handle's anchors span the size's fraction of the
// track at the value's place. Dragging moves the handle under the pointer, a press held on the track
// beside the handle pages by the handle size once a frame, and moves along its axis step the value. The
// scroll rect drives two of them and listens to them. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/DrivenPropertyTracker.h"
#include "ScriptingAPI/Events/CallbackEvent.h"
#include "Shims/ScriptRuntime/Coroutine.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/Core/Rebuildable.h"

namespace VantoEngine
{
class Coroutine;
}

namespace VantoEngine::UI
{
enum class ScrollbarDirection : int32_t
{
    Rightward = 0,
    Leftward = 1,
    Upward = 2,
    Downward = 3,
};

class ScrollbarValueEvent final : public CallbackEvent<float>
{
    SCRIPTRT_MANAGED_CLASS(ScrollbarValueEvent)
public:
    static ScrollbarValueEvent* New() { return NewCallbackEvent<ScrollbarValueEvent>(); }
};

class Scrollbar : public Selectable
{
    SCRIPTRT_MANAGED_CLASS(Scrollbar)
public:
    void Construct();

    RectTransform* get_handle() { return m_HandleRect; }
    void set_handle(RectTransform* value);
    ScrollbarDirection get_direction() { return m_Direction; }
    void set_direction(ScrollbarDirection value);
    // The stepped value.
    float get_value();
    void set_value(float value) { Set(value, true); }
    float get_handleSize() { return m_Size; }
    void set_handleSize(float value);
    int32_t get_steps() { return m_NumberOfSteps; }
    void set_steps(int32_t value);
    ScrollbarValueEvent* get_valueChanged() { return m_OnValueChanged; }
    void set_valueChanged(ScrollbarValueEvent* value) { m_OnValueChanged = value; }
    float get_moveStep() { return m_NumberOfSteps > 1 ? 1.0f / static_cast<float>(m_NumberOfSteps - 1) : 0.1f; }
    int32_t get_axisIndex() { return AxisOf(m_Direction); }
    bool get_isReversed();

    void Set(float input) { Set(input, true); }
    // Clamps to 0..1; redraws and reports the stepped value unless it equals the old raw value.
    void Set(float input, bool sendCallback);
    void ChangeDirection(ScrollbarDirection direction, bool includeRectLayouts);
    void CacheContainers();
    void RefreshVisuals();
    bool CanDragWith(PointerEventData* eventData);

    virtual void OnBeginDrag(PointerEventData* eventData);
    virtual void OnDrag(PointerEventData* eventData);
    virtual void OnPotentialDrag(PointerEventData* eventData);
    void OnPointerDown(PointerEventData* eventData) override;
    void OnPointerUp(PointerEventData* eventData) override;
    void OnMove(AxisEventData* eventData) override;
    Selectable* FindNeighbourLeft() override;
    Selectable* FindNeighbourRight() override;
    Selectable* FindNeighbourUp() override;
    Selectable* FindNeighbourDown() override;

    // The rebuild contract: a scrollbar has nothing to rebuild.
    void Rebuild(CanvasUpdatePhase) {}
    void LayoutRebuildComplete() {}
    void GraphicRebuildComplete() {}

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

    RectTransform* m_HandleRect = nullptr;
    ScrollbarDirection m_Direction = ScrollbarDirection::Rightward;
    float m_Value = 0.0f; // raw, not stepped
    float m_Size = 0.2f;
    int32_t m_NumberOfSteps = 0;
    ScrollbarValueEvent* m_OnValueChanged = nullptr;
    RectTransform* m_ContainerRect = nullptr;
    Vector2 m_Offset{};
    DrivenPropertyTracker m_Tracker;
    Coroutine* m_PointerDownRepeat = nullptr;
    bool m_PointerDownNotDragging = false;

    static constexpr int32_t kAnchorsDriven = 0xF00;

private:
    static int32_t AxisOf(ScrollbarDirection direction);
    void DragTo(PointerEventData* eventData);
    // Pages towards the pointer once a frame, at the end of the frame, while it is held off the handle.
    static scriptrt::Enumerator PageRepeat(Scrollbar* scrollbar, PointerEventData* eventData);
};
} // namespace VantoEngine::UI

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::ScrollbarDirection)
