#pragma once

// VantoEngine.UI.InputModuleBase: the base of every input module, a component beside the event system
// (which it requires) that turns input into UI events. It links to the event system, keeps one axis
// and one system event data and one raycast result list for reuse, answers the activation protocol
// the event system runs (supported, wants activation, activate, deactivate, process), quantises move
// input into directions, and walks the hover chain, sending exits up from the old target and enters up
// from the new one, both stopping below their common ancestor.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/Core/WidgetBehaviour.h"
#include "UILibrary/EventSystem/AxisEventData.h"
#include "UILibrary/EventSystem/RaycasterBase.h"

namespace VantoEngine
{
class GameObject;
}

namespace VantoEngine::UI
{
class EventSystem;
class InputSource;
class PointerEventData;
class SystemEventData;

class InputModuleBase : public WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(InputModuleBase)
public:
    static constexpr float kDefaultDeadZone = 0.6f;

    // The module's per-frame work, run by the event system on the active module.
    virtual void Process() {}
    // The module's axis data, reset and filled with the input and its direction.
    virtual AxisEventData* PrepareAxisEventData(float x, float y, float deadZone);
    // The module's system data, reset.
    virtual SystemEventData* PrepareSystemEventData();
    virtual bool IsPointerOverObject(int32_t) { return false; }
    // Enabled and on an object active in the hierarchy.
    virtual bool WantsActivation();
    virtual void Deactivate() {}
    virtual void Activate() {}
    // Every frame, on every module, active or not.
    virtual void UpdateState() {}
    virtual bool IsSupported() { return true; }

    // The override while it is alive; else the default source: the first InputSource of exactly that
    // class on this object (a derived source is never the default), added when there is none.
    InputSource* get_input();
    InputSource* get_inputOverride() { return m_InputOverride; }
    void set_inputOverride(InputSource* value) { m_InputOverride = value; }
    EventSystem* get_eventSystem() { return m_EventSystem; }

    // The first result whose object is present, else an all-zero result.
    static RaycastResult FirstHit(RaycastResultList* candidates);
    static MoveDirection MoveDirectionOf(float x, float y) { return MoveDirectionOf(x, y, kDefaultDeadZone); }
    // None inside the dead zone; else the dominant axis's direction, a tie going to the vertical.
    static MoveDirection MoveDirectionOf(float x, float y, float deadZone);
    // The nearest ancestor-or-self of a that is also one of b; none when either is none.
    static GameObject* CommonAncestor(GameObject* a, GameObject* b);
    // Exits and enters for the pointer's move from its hover target to the new one (none: exits for
    // every hovered object, in the order entered).
    void UpdateHover(PointerEventData* eventData, GameObject* newTarget);

    void OnEnable() override;
    void OnDisable() override;
    // The object's own text form, unless a module has a fuller one.
    virtual scriptrt::String* ToString() { return Object::ToString(); }

    RaycastResultList* m_RaycastResultCache = nullptr;
    AxisEventData* m_AxisEventData = nullptr;
    EventSystem* m_EventSystem = nullptr;
    SystemEventData* m_SystemEventData = nullptr;
    InputSource* m_InputOverride = nullptr;
    InputSource* m_DefaultInput = nullptr;

protected:
    RaycastResultList* RaycastResultCache();
};
} // namespace VantoEngine::UI
