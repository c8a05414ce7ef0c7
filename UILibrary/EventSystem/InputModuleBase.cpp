/*
 * Supplies what input modules share: event objects made on first use, the choice of input source,
 * and the bookkeeping that turns a pointer's move between objects into exit and enter events.
 * OnEnable finds the event system beside the module and has it refresh its module list; OnDisable
 * asks for the same again. UpdateHover keeps its state in the pointer's event data, not in the
 * module, and relies on CommonAncestor to find where both walks stop. The class is registered with
 * the script runtime at the end.
 */
#include "UILibrary/EventSystem/InputModuleBase.h"

#include <cmath>

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/EventSystem/EventDispatch.h"
#include "UILibrary/EventSystem/EventSystem.h"
#include "UILibrary/EventSystem/InputSource.h"
#include "UILibrary/EventSystem/PointerEventData.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
RaycastResultList* InputModuleBase::RaycastResultCache()
{
    // Made on first use and then handed out again without being cleared, so a caller finds
    // whatever the last use left in it.
    if (m_RaycastResultCache == nullptr)
        m_RaycastResultCache = RaycastResultList::New();
    return m_RaycastResultCache;
}

// Returns the same object on each call, so a caller that keeps the pointer sees its contents
// replaced by the next call. The event system is passed in only when the object is made.
AxisEventData* InputModuleBase::PrepareAxisEventData(float x, float y, float deadZone)
{
    if (m_AxisEventData == nullptr)
        m_AxisEventData = AxisEventData::New(m_EventSystem);
    // Reset comes first so that nothing from the previous event survives; the input and direction
    // are written after it.
    m_AxisEventData->Reset();
    m_AxisEventData->set_moveInput({x, y});
    m_AxisEventData->set_moveDirection(MoveDirectionOf(x, y, deadZone));
    return m_AxisEventData;
}

// Shares one object between calls in the same way as the axis data; only Reset separates one event
// from the next.
SystemEventData* InputModuleBase::PrepareSystemEventData()
{
    if (m_SystemEventData == nullptr)
        m_SystemEventData = SystemEventData::New(m_EventSystem);
    m_SystemEventData->Reset();
    return m_SystemEventData;
}

bool InputModuleBase::WantsActivation()
{
    return get_enabled() && get_gameObject()->get_activeInHierarchy();
}

InputSource* InputModuleBase::get_input()
{
    // The override is checked on every call, so setting it takes effect at once, and a destroyed
    // override falls back to the default source.
    if (IsAlive(m_InputOverride))
        return m_InputOverride;
    if (m_DefaultInput == nullptr)
    {
        scriptrt::TypedArray<InputSource*>* sources = GetComponents<InputSource>();
        for (size_t i = 0; sources != nullptr && i < sources->Length(); ++i)
        {
            // The list can hold sources of derived classes too, hence the comparison of the exact
            // class and not just a test for being alive.
            InputSource* source = (*sources)[i];
            if (IsAlive(source) && source->GetClass() == InputSource::StaticClass())
            {
                m_DefaultInput = source;
                break;
            }
        }
        // Adding a component changes the object, so it happens only after the scan found no match;
        // the result is cached and later calls skip the scan.
        if (m_DefaultInput == nullptr)
            m_DefaultInput = get_gameObject()->AddComponent<InputSource>();
    }
    return m_DefaultInput;
}

// List order alone decides: distances and sorting are not compared, so the candidates must already
// be in order of preference.
RaycastResult InputModuleBase::FirstHit(RaycastResultList* candidates)
{
    for (int32_t i = 0; i < candidates->Count(); ++i)
        if (IsAlive((*candidates)[i].m_GameObject))
            return (*candidates)[i];
    return RaycastResult();
}

// Compares squares, which avoids a square root. With a dead zone of 0.6, input (0.5, 0.3) gives
// 0.34 < 0.36 and so None; (0.5, -0.5) gives 0.5, passes, and as a tie goes to the vertical as
// Down.
MoveDirection InputModuleBase::MoveDirectionOf(float x, float y, float deadZone)
{
    if (x * x + y * y < deadZone * deadZone)
        return MoveDirection::None;
    if (std::fabs(x) > std::fabs(y))
        return x > 0.0f ? MoveDirection::Right : MoveDirection::Left;
    return y > 0.0f ? MoveDirection::Up : MoveDirection::Down;
}

GameObject* InputModuleBase::CommonAncestor(GameObject* a, GameObject* b)
{
    if (!IsAlive(a) || !IsAlive(b))
        return nullptr;
    // Climbs from a and, at each step, searches all of b's chain, so the first match is the one
    // nearest to a. If b lies below a, the result is a itself. The cost grows with the product of
    // the two depths.
    for (Transform* t = a->get_transform(); IsAlive(t); t = t->get_parent())
        for (Transform* u = b->get_transform(); IsAlive(u); u = u->get_parent())
            if (Object::op_Equality(t, u))
                return t->get_gameObject();
    return nullptr;
}

// Moving from C to D, where C is under B and both B and D are under A, sends exits to C and B and
// an enter to D. A is the common ancestor and gets neither event.
void InputModuleBase::UpdateHover(PointerEventData* eventData, GameObject* newTarget)
{
    scriptrt::List<GameObject*>* hovered = eventData->hoveredObjects;
    // With either end missing there is no common ancestor to stop at, so everything still hovered
    // gets its exit. If only the old target is gone, the code goes on and enters the new target's
    // whole chain.
    if (!IsAlive(newTarget) || !IsAlive(eventData->get_hoverTarget()))
    {
        for (int32_t i = 0; i < hovered->Count(); ++i)
            EventDispatch::Execute((*hovered)[i], eventData, EventDispatch::get_pointerExitCall());
        hovered->Clear();
        if (!IsAlive(newTarget))
        {
            eventData->set_hoverTarget(nullptr);
            return;
        }
    }
    // An unchanged target sends nothing, so a pointer resting on an object does not repeat its
    // events.
    if (Object::op_Equality(eventData->get_hoverTarget(), newTarget) && IsAlive(newTarget))
        return;
    GameObject* root = CommonAncestor(eventData->get_hoverTarget(), newTarget);
    Transform* rootTransform = IsAlive(root) ? root->get_transform() : nullptr;
    // Each walk reads the object and its parent before sending: a receiver may destroy its own object,
    // and the walk then goes on from the parent it had (or ends, when that went too).
    if (IsAlive(eventData->get_hoverTarget()))
    {
        for (Transform* t = eventData->get_hoverTarget()->get_transform(); IsAlive(t);)
        {
            // The common ancestor and everything above it stay hovered, so they keep their places
            // in the list.
            if (rootTransform != nullptr && Object::op_Equality(t, rootTransform))
                break;
            GameObject* left = t->get_gameObject();
            Transform* parent = t->get_parent();
            EventDispatch::Execute(left, eventData, EventDispatch::get_pointerExitCall());
            // Keeps the list equal to the objects entered and not yet left. In the example above,
            // [C, B, A] shrinks to [A], and entering D makes it [A, D].
            for (int32_t i = 0; i < hovered->Count(); ++i)
                if ((*hovered)[i] == left)
                {
                    hovered->RemoveAt(i);
                    break;
                }
            t = parent;
        }
    }
    // Set between the two walks: exit receivers still read the old target from the event data,
    // enter receivers the new one.
    eventData->set_hoverTarget(newTarget);
    for (Transform* t = newTarget->get_transform(); IsAlive(t);)
    {
        GameObject* entered = t->get_gameObject();
        // When there is no common ancestor, root is null, no live object equals it, and the walk
        // runs to the top of the hierarchy.
        if (Object::op_Equality(entered, root))
            break;
        Transform* parent = t->get_parent();
        EventDispatch::Execute(entered, eventData, EventDispatch::get_pointerEnterCall());
        hovered->Add(entered);
        t = parent;
    }
}

void InputModuleBase::OnEnable()
{
    WidgetBehaviour::OnEnable();
    // The link must be set before the refresh, which is called through it.
    m_EventSystem = GetComponent<EventSystem>();
    if (IsAlive(m_EventSystem))
        m_EventSystem->RefreshModuleList();
}

// When the whole object goes, the event system may be gone before its modules.
void InputModuleBase::OnDisable()
{
    // Runs before the base class's own disabling step, the reverse of the order in OnEnable.
    if (IsAlive(m_EventSystem))
        m_EventSystem->RefreshModuleList();
    WidgetBehaviour::OnDisable();
}

SCRIPTRT_CLASS(InputModuleBase, kUIAssembly, kUINamespace, "InputModuleBase", WidgetBehaviour)
{
    using Self = InputModuleBase;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.Abstract();
    c.Attribute(RequiredComponents::StaticClass(), [] { return RequiredComponents::New(SystemTypeOf<EventSystem>()); });
    // None of these fields is serialized: the event objects and default source are made again on
    // demand, the event system is found in OnEnable, and an override has to be set by code.
    c.AddField("m_RaycastResultCache", &Self::m_RaycastResultCache, scriptrt::kFieldPrivateNotSerialized);
    c.AddField("m_AxisEventData", &Self::m_AxisEventData, scriptrt::kFieldPrivateNotSerialized);
    c.AddField("m_EventSystem", &Self::m_EventSystem, scriptrt::kFieldPrivateNotSerialized);
    c.AddField("m_SystemEventData", &Self::m_SystemEventData, scriptrt::kFieldPrivateNotSerialized);
    c.AddField("m_InputOverride", &Self::m_InputOverride, scriptrt::kFieldPrivateNotSerialized);
    c.AddField("m_DefaultInput", &Self::m_DefaultInput, scriptrt::kFieldPrivateNotSerialized);
    c.AddMethod<&Self::Process>("Process", kVirtual);
    c.AddMethod<&Self::PrepareAxisEventData>("PrepareAxisEventData", kVirtual);
    c.AddMethod<&Self::PrepareSystemEventData>("PrepareSystemEventData", kVirtual);
    c.AddMethod<&Self::IsPointerOverObject>("IsPointerOverObject", kVirtual);
    c.AddMethod<&Self::WantsActivation>("WantsActivation", kVirtual);
    c.AddMethod<&Self::Deactivate>("Deactivate", kVirtual);
    c.AddMethod<&Self::Activate>("Activate", kVirtual);
    c.AddMethod<&Self::UpdateState>("UpdateState", kVirtual);
    c.AddMethod<&Self::IsSupported>("IsSupported", kVirtual);
    c.AddMethod<&Self::get_input>("get_input");
    c.AddMethod<&Self::get_inputOverride>("get_inputOverride");
    c.AddMethod<&Self::set_inputOverride>("set_inputOverride");
    c.AddMethod<&Self::get_eventSystem>("get_eventSystem");
    c.AddMethod<&Self::FirstHit>("FirstHit");
    // MoveDirectionOf is overloaded, so a cast picks each form; both are registered under one name
    // and differ in their parameters.
    c.AddMethod<static_cast<MoveDirection (*)(float, float)>(&Self::MoveDirectionOf)>("MoveDirectionOf");
    c.AddMethod<static_cast<MoveDirection (*)(float, float, float)>(&Self::MoveDirectionOf)>("MoveDirectionOf");
    c.AddMethod<&Self::CommonAncestor>("CommonAncestor");
    c.AddMethod<&Self::UpdateHover>("UpdateHover");
    c.AddMethod<&Self::ToString>("ToString", kVirtual);
}
} // namespace VantoEngine::UI
