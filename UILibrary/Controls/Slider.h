#pragma once

// VantoEngine.UI.Slider: a value between a minimum and a maximum, optionally whole numbers only, shown by
// a fill (stretched from one end, or an image filled by amount) and a handle placed at the value's
// fraction along its area. A press anywhere on it jumps the value to the pointer (a press on the handle
// keeps it and remembers the grab point), a drag follows the pointer, and moves along its axis step the
// value. The value is always stored limited. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/DrivenPropertyTracker.h"
#include "ScriptingAPI/Events/CallbackEvent.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/Core/Rebuildable.h"

namespace VantoEngine::UI
{
class Image;

enum class SliderDirection : int32_t
{
    Rightward = 0,
    Leftward = 1,
    Upward = 2,
    Downward = 3,
};

class SliderValueEvent final : public CallbackEvent<float>
{
    SCRIPTRT_MANAGED_CLASS(SliderValueEvent)
public:
    static SliderValueEvent* New() { return NewCallbackEvent<SliderValueEvent>(); }
};

class Slider : public Selectable
{
    SCRIPTRT_MANAGED_CLASS(Slider)
public:
    void Construct();

    RectTransform* get_fill() { return m_FillRect; }
    void set_fill(RectTransform* value);
    RectTransform* get_handle() { return m_HandleRect; }
    void set_handle(RectTransform* value);
    SliderDirection get_direction() { return m_Direction; }
    void set_direction(SliderDirection value);
    float get_minimum() { return m_MinValue; }
    void set_minimum(float value);
    float get_maximum() { return m_MaxValue; }
    void set_maximum(float value);
    bool get_integersOnly() { return m_WholeNumbers; }
    void set_integersOnly(bool value);
    // The stored value, to the nearest whole number (halves to even) with whole numbers on.
    virtual float get_value();
    virtual void set_value(float value) { Set(value, true); }
    float get_fraction();
    void set_fraction(float value);
    SliderValueEvent* get_valueChanged() { return m_OnValueChanged; }
    void set_valueChanged(SliderValueEvent* value) { m_OnValueChanged = value; }
    float get_moveStep() { return m_WholeNumbers ? 1.0f : (m_MaxValue - m_MinValue) * 0.1f; }
    int32_t get_axisIndex();
    bool get_isReversed();

    float Limit(float input);
    void Set(float input) { Set(input, true); }
    // Limits the input; redraws and reports it unless it equals the stored value.
    virtual void Set(float input, bool sendCallback);
    void ChangeDirection(SliderDirection direction, bool includeRectLayouts);
    void CacheContainers();
    void RefreshVisuals();
    bool CanDragWith(PointerEventData* eventData);

    virtual void OnDrag(PointerEventData* eventData);
    virtual void OnPotentialDrag(PointerEventData* eventData);
    void OnPointerDown(PointerEventData* eventData) override;
    void OnMove(AxisEventData* eventData) override;
    Selectable* FindNeighbourLeft() override;
    Selectable* FindNeighbourRight() override;
    Selectable* FindNeighbourUp() override;
    Selectable* FindNeighbourDown() override;

    // The rebuild contract: a slider has nothing to rebuild.
    void Rebuild(CanvasUpdatePhase) {}
    void LayoutRebuildComplete() {}
    void GraphicRebuildComplete() {}

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnDidApplyAnimationProperties() override;

    RectTransform* m_FillRect = nullptr;
    RectTransform* m_HandleRect = nullptr;
    SliderDirection m_Direction = SliderDirection::Rightward;
    float m_MinValue = 0.0f;
    float m_MaxValue = 1.0f;
    bool m_WholeNumbers = false;
    float m_Value = 0.0f;
    SliderValueEvent* m_OnValueChanged = nullptr;
    Image* m_FillImage = nullptr;
    Transform* m_FillTransform = nullptr;
    RectTransform* m_FillContainerRect = nullptr;
    Transform* m_HandleTransform = nullptr;
    RectTransform* m_HandleContainerRect = nullptr;
    Vector2 m_Offset{};
    DrivenPropertyTracker m_Tracker;

    static constexpr int32_t kAnchorsDriven = 0xF00;

private:
    // A change of the range or of the whole-number flag re-limits the value, reporting a move.
    void RangeChanged();
    void DragTo(PointerEventData* eventData, Camera* camera);
};
} // namespace VantoEngine::UI

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::SliderDirection)
