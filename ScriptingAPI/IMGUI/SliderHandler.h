#pragma once

// SliderHandler runs one immediate-mode slider or scroll bar for one GUI event: press, drag, release,
// page steps with auto-repeat, and drawing. SliderState keeps a control's drag across events.

#include <cstdint>

#include "ScriptingAPI/IMGUI/GUIStyle.h"
#include "ScriptingAPI/Math/Rect.h"
#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
class SliderState final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SliderState)
public:
    float dragStartPos = 0.0f; // pixels along the axis, relative to the slider's rectangle
    float dragStartValue = 0.0f;
    bool isDragging = false;
};

struct SliderHandler
{
    // Pause before a held trough press repeats its page step, then between repeats.
    static constexpr int64_t kFirstRepeatMilliseconds = 250;
    static constexpr int64_t kRepeatMilliseconds = 30;
    // A thumb is easier to grab than it is wide or high.
    static constexpr float kMinimumThumbSelection = 12.0f;

    Rect position;
    float currentValue = 0.0f;
    float size = 0.0f;
    float start = 0.0f;
    float end = 0.0f;
    GUIStyle* slider = nullptr;
    GUIStyle* thumb = nullptr;
    bool horizontal = false;
    int32_t id = 0;

    static SliderHandler New(Rect position, float currentValue, float size, float start, float end, GUIStyle* slider,
                             GUIStyle* thumb, bool horizontal, int32_t id);

    // The value after the current event.
    float Handle();
    float OnMouseDown();
    float OnMouseDrag();
    float OnMouseUp();
    float OnRepaint();

    float MinValue() const;
    float MaxValue() const;
    float Clamp(float value) const;
    float ClampedCurrentValue() const;
    bool IsEmptySlider() const;
    bool SupportsPageMovements() const;
    float MousePosition() const;
    float ThumbSize() const;
    float ValuesPerPixel() const;
    Rect ThumbRect() const;
    Rect ThumbSelectionRect() const;
    int32_t CurrentScrollTroughSide() const;
    float PageUpMovementBound() const;
    float PageMovementValue() const;
    float ValueForCurrentMousePosition() const;
    void StartDraggingWithValue(float dragStartValue) const;
    SliderState* GetSliderState() const;

private:
    float MouseAlongAxis() const;
};
} // namespace VantoEngine
