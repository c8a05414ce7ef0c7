#pragma once

// VantoEngine.UI.EventDispatch: how every UI event reaches the components that want it. The sender
// names a target object and a kind's call (`pointerDownCall()`, ...); the eligible receivers of that
// kind on the object (components implementing the kind's interface; a behaviour only while active and
// enabled) are called in component order. What a receiver raises, including event data of the wrong
// class, is logged with the receiver as context and the others still run. Two further operations find
// the first object up the parent chain that takes a kind, and send the kind to it.
//
// Nothing allocates once warm: receiver lists come from one pool, component lists from the list
// recycler, and the parent chain is one shared list. Main thread only; a receiver may send further
// events (each Execute has its own list).

#include <cstdint>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/Core/InstancePool.h"
#include "UILibrary/EventSystem/AxisEventData.h"
#include "UILibrary/EventSystem/EventDataBase.h"
#include "UILibrary/EventSystem/EventReceivers.h"
#include "UILibrary/EventSystem/PointerEventData.h"

namespace VantoEngine
{
class Component;
}

namespace VantoEngine::UI
{
// The message of event data of the wrong class: the data's class, then the expected one.
inline constexpr const char* kDispatchWrongEventData = "Invalid event data: %s given to an event that expects %s.";
// The message of a receiver that is not of the kind's interface: the receiver's class, then the interface.
inline constexpr const char* kDispatchBadReceiver = "A %s cannot receive the events of %s.";

// VantoEngine.UI.EventDispatch/HandlerCall<T>: the dispatch function of the kind whose interface is T,
// given a receiver of T and the event data.
template <class T> struct HandlerCall
{
    void (*function)(scriptrt::ManagedObject* receiver, EventDataBase* data) = nullptr;
};

using EventReceiverList = scriptrt::List<scriptrt::ManagedObject*>;

class EventDispatch final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EventDispatch)
public:
    // Calls every eligible T receiver on the target; true when there was at least one (whether or not
    // it succeeded).
    template <class T> static bool Execute(GameObject* target, EventDataBase* data, HandlerCall<T> call)
    {
        return ExecuteOn(target, data, T::StaticClass(), call.function);
    }
    // The first object from the root up whose Execute found receivers, or none; objects above it get
    // nothing.
    template <class T> static GameObject* ExecuteHierarchy(GameObject* root, EventDataBase* data, HandlerCall<T> call)
    {
        scriptrt::List<Transform*>* chain = ChainList();
        CollectParentChain(root, chain);
        // A receiver that walks a hierarchy of its own refills the chain; the walk ends at its object.
        for (int32_t i = 0; i < chain->Count(); ++i)
        {
            GameObject* gameObject = (*chain)[i]->get_gameObject();
            if (Execute<T>(gameObject, data, call))
                return gameObject;
        }
        return nullptr;
    }
    // The first object from the root up that has a T receiver, or none; sends nothing.
    template <class T> static GameObject* GetEventHandler(GameObject* root)
    {
        return FirstHandlerUp(root, T::StaticClass());
    }
    template <class T> static bool CanHandleEvent(GameObject* gameObject)
    {
        return HasReceivers(gameObject, T::StaticClass());
    }
    // Appends the object's eligible T receivers; a null list is the argument error.
    template <class T> static void GetEventList(GameObject* gameObject, EventReceiverList* results)
    {
        AppendReceivers(gameObject, results, T::StaticClass());
    }
    template <class T> static bool IsEligibleReceiver(Component* component)
    {
        return IsEligibleReceiverOf(component, T::StaticClass());
    }
    // The data as a T: the argument error for data of another class, the null error for none.
    template <class T> static T* ExpectEventData(EventDataBase* data)
    {
        return static_cast<T*>(ExpectEventDataOf(data, T::StaticClass()));
    }
    // The root's transform, then each parent up to the top; empty for no root.
    static void CollectParentChain(GameObject* root, scriptrt::List<Transform*>* chain);

    // The seventeen kinds' calls, in the kinds' order.
    static HandlerCall<IPointerEnterReceiver> get_pointerEnterCall() { return {&Dispatch<IPointerEnterReceiver>}; }
    static HandlerCall<IPointerExitReceiver> get_pointerExitCall() { return {&Dispatch<IPointerExitReceiver>}; }
    static HandlerCall<IPointerDownReceiver> get_pointerDownCall() { return {&Dispatch<IPointerDownReceiver>}; }
    static HandlerCall<IPointerUpReceiver> get_pointerUpCall() { return {&Dispatch<IPointerUpReceiver>}; }
    static HandlerCall<IPointerClickReceiver> get_pointerClickCall() { return {&Dispatch<IPointerClickReceiver>}; }
    static HandlerCall<IPotentialDragReceiver> get_potentialDragCall() { return {&Dispatch<IPotentialDragReceiver>}; }
    static HandlerCall<IBeginDragReceiver> get_beginDragCall() { return {&Dispatch<IBeginDragReceiver>}; }
    static HandlerCall<IDragReceiver> get_dragCall() { return {&Dispatch<IDragReceiver>}; }
    static HandlerCall<IEndDragReceiver> get_endDragCall() { return {&Dispatch<IEndDragReceiver>}; }
    static HandlerCall<IDropReceiver> get_dropCall() { return {&Dispatch<IDropReceiver>}; }
    static HandlerCall<IScrollReceiver> get_scrollCall() { return {&Dispatch<IScrollReceiver>}; }
    static HandlerCall<ISelectedUpdateReceiver> get_selectedUpdateCall()
    {
        return {&Dispatch<ISelectedUpdateReceiver>};
    }
    static HandlerCall<ISelectReceiver> get_selectCall() { return {&Dispatch<ISelectReceiver>}; }
    static HandlerCall<IDeselectReceiver> get_deselectCall() { return {&Dispatch<IDeselectReceiver>}; }
    static HandlerCall<IMoveReceiver> get_moveCall() { return {&Dispatch<IMoveReceiver>}; }
    static HandlerCall<ISubmitReceiver> get_submitCall() { return {&Dispatch<ISubmitReceiver>}; }
    static HandlerCall<ICancelReceiver> get_cancelCall() { return {&Dispatch<ICancelReceiver>}; }

    // Collector roots, made on first use: the receiver lists handed to each Execute, and the chain of
    // ExecuteHierarchy.
    static InstancePool<EventReceiverList>* s_ReceiverListPool;
    static scriptrt::List<Transform*>* s_ChainList;

private:
    // The body of a kind's call: the data checked for the kind's class (the selection, submit and cancel
    // kinds take any data as it is), then the receiver's one member.
    template <class T> static void Dispatch(scriptrt::ManagedObject* receiver, EventDataBase* data)
    {
        using Data = typename T::EventData;
        if constexpr (std::is_same_v<Data, EventDataBase>)
            T::Call(receiver, data);
        else
            T::Call(receiver, ExpectEventData<Data>(data));
    }

    static bool ExecuteOn(GameObject* target, EventDataBase* data, scriptrt::Class* kind,
                          void (*function)(scriptrt::ManagedObject*, EventDataBase*));
    static GameObject* FirstHandlerUp(GameObject* root, scriptrt::Class* kind);
    static bool HasReceivers(GameObject* gameObject, scriptrt::Class* kind);
    static void AppendReceivers(GameObject* gameObject, EventReceiverList* results, scriptrt::Class* kind);
    static bool IsEligibleReceiverOf(Component* component, scriptrt::Class* kind);
    static EventDataBase* ExpectEventDataOf(EventDataBase* data, scriptrt::Class* expected);
    static InstancePool<EventReceiverList>* ReceiverListPool();
    static scriptrt::List<Transform*>* ChainList();
};
} // namespace VantoEngine::UI
