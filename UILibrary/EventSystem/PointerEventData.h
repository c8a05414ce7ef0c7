#pragma once

// VantoEngine.UI.PointerEventData: everything about one pointer (a touch, or one mouse button): what it
// is over, what took its press, what it drags, its hits and positions. An input module keeps one per
// pointer id and refills it every frame.

#include <cstdint>

#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/EventSystem/RaycastResult.h"
#include "UILibrary/EventSystem/SystemEventData.h"

namespace VantoEngine
{
class Camera;
}

namespace VantoEngine::UI
{
// VantoEngine.UI.PointerButton: touches are always Left.
enum class PointerButton : int32_t
{
    Left = 0,
    Right = 1,
    Middle = 2,
};

class PointerEventData final : public SystemEventData
{
    SCRIPTRT_MANAGED_CLASS(PointerEventData)
public:
    // Pointer id -1, the drag threshold in use, an empty hover list.
    static PointerEventData* New(EventSystem* eventSystem);

    GameObject* get_hoverTarget() { return m_HoverTarget; }
    void set_hoverTarget(GameObject* value) { m_HoverTarget = value; }
    GameObject* get_pressTarget() { return m_PressTarget; }
    // An object equal to the current one changes nothing; another moves the current one into
    // lastPressTarget.
    void set_pressTarget(GameObject* value);
    GameObject* get_lastPressTarget() { return m_LastPressTarget; }
    void set_lastPressTarget(GameObject* value) { m_LastPressTarget = value; }
    GameObject* get_rawPressTarget() { return m_RawPressTarget; }
    void set_rawPressTarget(GameObject* value) { m_RawPressTarget = value; }
    GameObject* get_dragTarget() { return m_DragTarget; }
    void set_dragTarget(GameObject* value) { m_DragTarget = value; }
    RaycastResult get_pointerCurrentRaycast() { return m_PointerCurrentRaycast; }
    void set_pointerCurrentRaycast(RaycastResult value) { m_PointerCurrentRaycast = value; }
    RaycastResult get_pointerPressRaycast() { return m_PointerPressRaycast; }
    void set_pointerPressRaycast(RaycastResult value) { m_PointerPressRaycast = value; }
    bool get_clickEligible() { return m_ClickEligible; }
    void set_clickEligible(bool value) { m_ClickEligible = value; }
    int32_t get_pointerId() { return m_PointerId; }
    void set_pointerId(int32_t value) { m_PointerId = value; }
    Vector2 get_position() { return m_Position; }
    void set_position(Vector2 value) { m_Position = value; }
    Vector2 get_delta() { return m_Delta; }
    void set_delta(Vector2 value) { m_Delta = value; }
    Vector2 get_pressPosition() { return m_PressPosition; }
    void set_pressPosition(Vector2 value) { m_PressPosition = value; }
    // Obsolete: nothing in the library writes them.
    Vector3 get_worldPosition() { return m_WorldPosition; }
    void set_worldPosition(Vector3 value) { m_WorldPosition = value; }
    Vector3 get_worldNormal() { return m_WorldNormal; }
    void set_worldNormal(Vector3 value) { m_WorldNormal = value; }
    float get_clickTime() { return m_ClickTime; }
    void set_clickTime(float value) { m_ClickTime = value; }
    int32_t get_clickCount() { return m_ClickCount; }
    void set_clickCount(int32_t value) { m_ClickCount = value; }
    Vector2 get_scrollDelta() { return m_ScrollDelta; }
    void set_scrollDelta(Vector2 value) { m_ScrollDelta = value; }
    bool get_useDragThreshold() { return m_UseDragThreshold; }
    void set_useDragThreshold(bool value) { m_UseDragThreshold = value; }
    bool get_isDragging() { return m_IsDragging; }
    void set_isDragging(bool value) { m_IsDragging = value; }
    PointerButton get_button() { return m_Button; }
    void set_button(PointerButton value) { m_Button = value; }

    bool IsMoving() { return m_Delta.get_sqrMagnitude() > 0.0f; }
    bool IsScrolling() { return m_ScrollDelta.get_sqrMagnitude() > 0.0f; }
    // The camera of the raycaster of the current (press) hit; none when that raycaster is gone.
    Camera* get_hoverCamera();
    Camera* get_pressCamera();
    scriptrt::String* ToString();

    GameObject* m_HoverTarget = nullptr;
    GameObject* m_PressTarget = nullptr;
    GameObject* m_LastPressTarget = nullptr;
    GameObject* m_RawPressTarget = nullptr;
    GameObject* m_DragTarget = nullptr;
    RaycastResult m_PointerCurrentRaycast{};
    RaycastResult m_PointerPressRaycast{};
    // Entered order; within one hover change the deepest object first.
    scriptrt::List<GameObject*>* hoveredObjects = nullptr;
    bool m_ClickEligible = false;
    int32_t m_PointerId = -1;
    Vector2 m_Position{};
    Vector2 m_Delta{};
    Vector2 m_PressPosition{};
    Vector3 m_WorldPosition{};
    Vector3 m_WorldNormal{};
    float m_ClickTime = 0.0f;
    int32_t m_ClickCount = 0;
    Vector2 m_ScrollDelta{};
    bool m_UseDragThreshold = true;
    bool m_IsDragging = false;
    PointerButton m_Button = PointerButton::Left;
};
} // namespace VantoEngine::UI

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::PointerButton)
