#include "ScriptingAPI/IMGUI/SliderHandler.h"

#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/IMGUI/Event.h"
#include "ScriptingAPI/IMGUI/GUI.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Settings/Time.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
constexpr int64_t kTicksPerMillisecond = 10000;

scriptrt::DateTime NowPlusMilliseconds(int64_t milliseconds)
{
    const scriptrt::DateTime now = EpochClock::get_now();
    return scriptrt::DateTime::Make(now.Ticks() + milliseconds * kTicksPerMillisecond, now.Kind());
}

Event* CurrentEvent()
{
    Event* current = Event::get_current();
    if (current == nullptr)
        scriptrt::RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    return current;
}
} // namespace

SliderHandler SliderHandler::New(Rect position, float currentValue, float size, float start, float end,
                                 GUIStyle* slider, GUIStyle* thumb, bool horizontal, int32_t id)
{
    return {position, currentValue, size, start, end, slider, thumb, horizontal, id};
}

float SliderHandler::Handle()
{
    if (slider == nullptr || thumb == nullptr)
        return currentValue;
    switch (CurrentEvent()->GetTypeForControl(id))
    {
    case Event::kMouseDown:
        return OnMouseDown();
    case Event::kMouseUp:
        return OnMouseUp();
    case Event::kMouseDrag:
        return OnMouseDrag();
    case Event::kRepaint:
        return OnRepaint();
    default:
        return currentValue;
    }
}

float SliderHandler::OnMouseDown()
{
    Event* event = CurrentEvent();
    if (!position.Contains(event->get_mousePosition()) || IsEmptySlider())
        return currentValue;
    GUI::set_scrollTroughSide(0);
    GUIUtility::set_hotControl(id);
    event->Use();
    if (ThumbSelectionRect().Contains(event->get_mousePosition()))
    {
        StartDraggingWithValue(ClampedCurrentValue());
        return currentValue;
    }
    GUI::set_changed(true);
    if (SupportsPageMovements())
    {
        GetSliderState()->isDragging = false;
        GUI::set_nextScrollStepTime(NowPlusMilliseconds(kFirstRepeatMilliseconds));
        GUI::set_scrollTroughSide(CurrentScrollTroughSide());
        return PageMovementValue();
    }
    const float value = ValueForCurrentMousePosition();
    StartDraggingWithValue(value);
    return Clamp(value);
}

float SliderHandler::OnMouseDrag()
{
    if (GUIUtility::get_hotControl() != id)
        return currentValue;
    SliderState* state = GetSliderState();
    if (!state->isDragging)
        return currentValue;
    GUI::set_changed(true);
    CurrentEvent()->Use();
    return Clamp(state->dragStartValue + (MousePosition() - state->dragStartPos) / ValuesPerPixel());
}

float SliderHandler::OnMouseUp()
{
    if (GUIUtility::get_hotControl() == id)
    {
        CurrentEvent()->Use();
        GUIUtility::set_hotControl(0);
    }
    return currentValue;
}

float SliderHandler::OnRepaint()
{
    slider->Draw(position, GUIContent::get_none(), id);
    if (!IsEmptySlider())
        thumb->Draw(ThumbRect(), GUIContent::get_none(), id);
    Event* event = CurrentEvent();
    if (GUIUtility::get_hotControl() != id || !position.Contains(event->get_mousePosition()) || IsEmptySlider())
        return currentValue;
    if (ThumbRect().Contains(event->get_mousePosition()))
    {
        if (GUI::get_scrollTroughSide() != 0)
            GUIUtility::set_hotControl(0);
        return currentValue;
    }
    GUI::InternalRepaintEditorWindow();
    if (EpochClock::get_now().Ticks() < GUI::get_nextScrollStepTime().Ticks())
        return currentValue;
    if (CurrentScrollTroughSide() != GUI::get_scrollTroughSide())
        return currentValue;
    GUI::set_nextScrollStepTime(NowPlusMilliseconds(kRepeatMilliseconds));
    if (SupportsPageMovements())
    {
        GetSliderState()->isDragging = false;
        GUI::set_changed(true);
        return PageMovementValue();
    }
    return ClampedCurrentValue();
}

float SliderHandler::MinValue() const
{
    return Mathf::Min(start, end);
}

float SliderHandler::MaxValue() const
{
    return Mathf::Max(start, end) - size;
}

float SliderHandler::Clamp(float value) const
{
    return Mathf::Clamp(value, MinValue(), MaxValue());
}

float SliderHandler::ClampedCurrentValue() const
{
    return Clamp(currentValue);
}

bool SliderHandler::IsEmptySlider() const
{
    return start == end;
}

bool SliderHandler::SupportsPageMovements() const
{
    return size != 0.0f && GUI::get_usePageScrollbars();
}

float SliderHandler::MouseAlongAxis() const
{
    const Vector2 mouse = CurrentEvent()->get_mousePosition();
    return horizontal ? mouse.x : mouse.y;
}

float SliderHandler::MousePosition() const
{
    return MouseAlongAxis() - (horizontal ? position.get_x() : position.get_y());
}

float SliderHandler::ThumbSize() const
{
    if (horizontal)
    {
        const float fixedWidth = thumb->get_fixedWidth();
        return fixedWidth != 0.0f ? fixedWidth : static_cast<float>(thumb->get_padding()->get_horizontal());
    }
    const float fixedHeight = thumb->get_fixedHeight();
    return fixedHeight != 0.0f ? fixedHeight : static_cast<float>(thumb->get_padding()->get_vertical());
}

// Pixels per value unit, negative for a backwards range; an empty range divides by zero as floats do.
float SliderHandler::ValuesPerPixel() const
{
    if (horizontal)
        return (position.get_width() - static_cast<float>(slider->get_padding()->get_horizontal()) - ThumbSize()) /
               (end - start);
    return (position.get_height() - static_cast<float>(slider->get_padding()->get_vertical()) - ThumbSize()) /
           (end - start);
}

Rect SliderHandler::ThumbRect() const
{
    const float perPixel = ValuesPerPixel();
    const float clamped = ClampedCurrentValue();
    RectOffset* padding = slider->get_padding();
    const auto left = static_cast<float>(padding->get_left());
    const auto top = static_cast<float>(padding->get_top());
    if (horizontal)
    {
        if (start < end)
            return Rect::New(position.get_x() + left + (clamped - start) * perPixel, position.get_y() + top,
                             size * perPixel + ThumbSize(),
                             position.get_height() - static_cast<float>(padding->get_vertical()));
        return Rect::New(position.get_x() + left + (clamped + size - start) * perPixel, position.get_y(),
                         ThumbSize() - size * perPixel, position.get_height());
    }
    const float width = position.get_width() - static_cast<float>(padding->get_horizontal());
    if (start < end)
        return Rect::New(position.get_x() + left, position.get_y() + top + (clamped - start) * perPixel, width,
                         size * perPixel + ThumbSize());
    return Rect::New(position.get_x() + left, position.get_y() + top + (clamped + size - start) * perPixel, width,
                     ThumbSize() - size * perPixel);
}

Rect SliderHandler::ThumbSelectionRect() const
{
    Rect rect = ThumbRect();
    if (rect.get_width() < kMinimumThumbSelection)
    {
        rect.set_x(rect.get_x() - (kMinimumThumbSelection - rect.get_width()) / 2.0f);
        rect.set_width(kMinimumThumbSelection);
    }
    if (rect.get_height() < kMinimumThumbSelection)
    {
        rect.set_y(rect.get_y() - (kMinimumThumbSelection - rect.get_height()) / 2.0f);
        rect.set_height(kMinimumThumbSelection);
    }
    return rect;
}

int32_t SliderHandler::CurrentScrollTroughSide() const
{
    const Rect thumbRect = ThumbRect();
    return MouseAlongAxis() > (horizontal ? thumbRect.get_x() : thumbRect.get_y()) ? 1 : -1;
}

float SliderHandler::PageUpMovementBound() const
{
    const Rect thumbRect = ThumbRect();
    if (horizontal)
        return thumbRect.get_xMax() - position.get_x();
    return thumbRect.get_yMax() - position.get_y();
}

float SliderHandler::PageMovementValue() const
{
    const float sign = start > end ? -1.0f : 1.0f;
    const float step = sign * size * 0.9f;
    const float value = MousePosition() > PageUpMovementBound() ? currentValue + step : currentValue - step;
    return Clamp(value);
}

float SliderHandler::ValueForCurrentMousePosition() const
{
    const Rect thumbRect = ThumbRect();
    const float extent = horizontal ? thumbRect.get_width() : thumbRect.get_height();
    return (MousePosition() - extent / 2.0f) / ValuesPerPixel() + start - size / 2.0f;
}

void SliderHandler::StartDraggingWithValue(float dragStartValue) const
{
    SliderState* state = GetSliderState();
    state->dragStartPos = MousePosition();
    state->dragStartValue = dragStartValue;
    state->isDragging = true;
}

SliderState* SliderHandler::GetSliderState() const
{
    return CheckedCast<SliderState>(GUIUtility::GetStateObject(SystemTypeOf<SliderState>(), id));
}

SCRIPTRT_CLASS(SliderState, "VantoEngine.dll", "VantoEngine", "SliderState", scriptrt::ManagedObject)
{
    using Self = SliderState;
    c.Sealed();
    c.AddField("dragStartPos", &Self::dragStartPos);
    c.AddField("dragStartValue", &Self::dragStartValue);
    c.AddField("isDragging", &Self::isDragging);
}
} // namespace VantoEngine
