#include "UILibrary/EventSystem/PointerPressRelease.h"

#include "ScriptingAPI/Settings/Time.h"
#include "UILibrary/EventSystem/EventDispatch.h"
#include "UILibrary/EventSystem/EventSystem.h"
#include "UILibrary/EventSystem/InputSource.h"

namespace VantoEngine::UI
{
void PointerPressRelease::Press(PointerInputModuleBase* module, PointerEventData* data, bool updateHover,
                                int32_t tapCount)
{
    GameObject* over = data->get_pointerCurrentRaycast().m_GameObject;
    data->set_clickEligible(true);
    data->set_delta(Vector2{0.0f, 0.0f});
    data->set_isDragging(false);
    data->set_useDragThreshold(true);
    data->set_pressPosition(data->get_position());
    data->set_pointerPressRaycast(data->get_pointerCurrentRaycast());
    module->DeselectIfPressedElsewhere(over, data);
    if (updateHover && Object::op_Inequality(data->get_hoverTarget(), over))
    {
        module->UpdateHover(data, over);
        data->set_hoverTarget(over);
    }
    GameObject* press = EventDispatch::ExecuteHierarchy(over, data, EventDispatch::get_pointerDownCall());
    if (press == nullptr)
        press = EventDispatch::GetEventHandler<IPointerClickReceiver>(over);
    module->FilterPress(data, press, tapCount);
    const float now = Time::get_unscaledTime();
    if (Object::op_Equality(press, data->get_lastPressTarget()))
    {
        data->set_clickCount(now - data->get_clickTime() < kMultiClickSeconds ? data->get_clickCount() + 1 : 1);
        data->set_clickTime(now);
    }
    else
        data->set_clickCount(1);
    data->set_pressTarget(press);
    data->set_rawPressTarget(over);
    data->set_clickTime(now);

    data->set_dragTarget(EventDispatch::GetEventHandler<IDragReceiver>(over));
    if (data->get_dragTarget() != nullptr)
        EventDispatch::Execute(data->get_dragTarget(), data, EventDispatch::get_potentialDragCall());
}

void PointerPressRelease::Release(PointerEventData* data)
{
    GameObject* over = data->get_pointerCurrentRaycast().m_GameObject;
    EventDispatch::Execute(data->get_pressTarget(), data, EventDispatch::get_pointerUpCall());
    GameObject* clickHandler = EventDispatch::GetEventHandler<IPointerClickReceiver>(over);
    // A drag target destroyed during the drag is none: nothing is dropped or ended.
    const bool dragged = IsAlive(data->get_dragTarget()) && data->get_isDragging();
    if (Object::op_Equality(data->get_pressTarget(), clickHandler) && data->get_clickEligible())
        EventDispatch::Execute(data->get_pressTarget(), data, EventDispatch::get_pointerClickCall());
    else if (dragged)
        EventDispatch::ExecuteHierarchy(over, data, EventDispatch::get_dropCall());
    data->set_clickEligible(false);
    data->set_pressTarget(nullptr);
    data->set_rawPressTarget(nullptr);
    if (dragged)
        EventDispatch::Execute(data->get_dragTarget(), data, EventDispatch::get_endDragCall());
    data->set_isDragging(false);
    data->set_dragTarget(nullptr);
}

void PointerPressRelease::Touch(PointerInputModuleBase* module, PointerEventData* data, bool pressed, bool released,
                                int32_t tapCount)
{
    if (pressed)
        Press(module, data, true, tapCount);
    if (!released)
        return;
    Release(data);
    EventDispatch::ExecuteHierarchy(data->get_hoverTarget(), data, EventDispatch::get_pointerExitCall());
    data->set_hoverTarget(nullptr);
}

bool PointerPressRelease::Touches(PointerInputModuleBase* module)
{
    constexpr int32_t kIndirectTouch = 1;
    InputSource* source = module->get_input();
    for (int32_t i = 0; i < source->get_touchCount(); ++i)
    {
        const VantoEngine::Touch touch = source->GetTouch(i);
        if (static_cast<int32_t>(touch.m_Type) == kIndirectTouch)
            continue;
        bool pressed = false;
        bool released = false;
        PointerEventData* data = module->PrepareTouchPointerData(touch, &pressed, &released);
        Touch(module, data, pressed, released, touch.get_tapCount());
        if (!released)
        {
            module->ProcessPointerMove(data);
            module->ProcessPointerDrag(data);
        }
        else
            module->ForgetPointerData(data);
    }
    return source->get_touchCount() > 0;
}

void PointerPressRelease::MouseButton(PointerInputModuleBase* module, ButtonFrameData* frame)
{
    PointerEventData* data = frame->pointerData;
    if (frame->PressedThisFrame())
    {
        // A mouse has no device count of its own: a press soon after the button's last press is the next of
        // a quick series wherever it lands, as a touch's tap count is (the module's filter judges the pair).
        const bool quick =
            data->get_clickCount() > 0 && Time::get_unscaledTime() - data->get_clickTime() < kMultiClickSeconds;
        Press(module, data, false, quick ? data->get_clickCount() + 1 : 1);
    }
    if (!frame->ReleasedThisFrame())
        return;
    Release(data);
    GameObject* over = data->get_pointerCurrentRaycast().m_GameObject;
    if (Object::op_Inequality(over, data->get_hoverTarget()))
    {
        module->UpdateHover(data, nullptr);
        module->UpdateHover(data, over);
    }
}
} // namespace VantoEngine::UI
