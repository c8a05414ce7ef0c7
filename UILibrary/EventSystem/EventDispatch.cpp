/*
 * Delivers an event by collecting an object's eligible receivers into a pooled list and then
 * calling the kind's function on each. ExecuteOn does the sending, while HasReceivers runs the
 * same collection without calling anything, and FirstHandlerUp repeats that up the parents.
 * Eligibility is decided in one place, IsEligibleReceiverOf, so sending and asking agree. The pool
 * and the parent chain are static, made on first use and without locking.
 */
#include "UILibrary/EventSystem/EventDispatch.h"

#include <string>

#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/ListRecycler.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
// The runtime's text is copied into a string before it is freed; a null name reads as empty.
std::string DispatchTypeName(const scriptrt::Class* klass)
{
    char* name = scriptrt::TypeGetName(&klass->byValue);
    std::string text = name != nullptr ? name : "";
    scriptrt::FreeText(name);
    return text;
}

// Handed to the pool as an action on its lists: AppendReceivers adds without clearing, so
// receivers left from an earlier dispatch would be called again.
void DispatchEmpty(EventReceiverList* list)
{
    list->Clear();
}

// The scratch receiver list goes back to its pool on every path.
class DispatchReceiverScope
{
public:
    explicit DispatchReceiverScope(InstancePool<EventReceiverList>* pool) : m_Pool(pool), m_List(pool->Acquire()) {}
    ~DispatchReceiverScope() { m_Pool->Recycle(m_List); }
    // A copy would recycle the same list twice.
    DispatchReceiverScope(const DispatchReceiverScope&) = delete;
    DispatchReceiverScope& operator=(const DispatchReceiverScope&) = delete;
    EventReceiverList* List() const { return m_List; }

private:
    InstancePool<EventReceiverList>* m_Pool;
    EventReceiverList* m_List;
};
} // namespace

InstancePool<EventReceiverList>* EventDispatch::s_ReceiverListPool = nullptr;
scriptrt::List<Transform*>* EventDispatch::s_ChainList = nullptr;

InstancePool<EventReceiverList>* EventDispatch::ReceiverListPool()
{
    if (s_ReceiverListPool == nullptr)
        s_ReceiverListPool = InstancePool<EventReceiverList>::New(
            nullptr, EventAction<EventReceiverList*>::template FromFunction<&DispatchEmpty>());
    return s_ReceiverListPool;
}

scriptrt::List<Transform*>* EventDispatch::ChainList()
{
    if (s_ChainList == nullptr)
    {
        // Room for thirty levels before it grows.
        s_ChainList = scriptrt::List<Transform*>::New();
        for (int32_t i = 0; i < 30; ++i)
            s_ChainList->Add(nullptr);
        // Clear drops the count to zero but keeps the storage that the thirty adds made.
        s_ChainList->Clear();
    }
    return s_ChainList;
}

// Receivers are collected before the first call, so one that disables another component does not
// take it out of this dispatch. With two receivers of which the first raises, the error is logged,
// the second is still called and the result is true.
bool EventDispatch::ExecuteOn(GameObject* target, EventDataBase* data, scriptrt::Class* kind,
                              void (*function)(scriptrt::ManagedObject*, EventDataBase*))
{
    const DispatchReceiverScope receivers(ReceiverListPool());
    EventReceiverList* list = receivers.List();
    AppendReceivers(target, list, kind);
    for (int32_t i = 0; i < list->Count(); ++i)
    {
        scriptrt::ManagedObject* receiver = (*list)[i];
        // Found outside the try so that the handler can still name the receiver in the log.
        auto* context = TryCast<Object>(receiver);
        try
        {
            if (TryCast(receiver, kind) == nullptr)
                scriptrt::RaiseCoreException("InvalidCastException", kDispatchBadReceiver,
                                             DispatchTypeName(receiver->GetClass()).c_str(),
                                             DispatchTypeName(kind).c_str());
            // A default HandlerCall holds no function. Raised inside the try, the error is logged
            // once for each receiver and does not reach the sender.
            if (function == nullptr)
                RaiseNullReference();
            function(receiver, data);
        }
        catch (...)
        {
            Debug::LogException(static_cast<scriptrt::Exception*>(scriptrt::CaughtException()), context);
        }
    }
    return list->Count() > 0;
}

// Follows the parents directly instead of using the shared chain, so a receiver may call it during
// an ExecuteHierarchy walk without disturbing that walk. An inactive object has no receivers, but
// the search goes on past it to its parent.
GameObject* EventDispatch::FirstHandlerUp(GameObject* root, scriptrt::Class* kind)
{
    if (!IsAlive(root))
        return nullptr;
    for (Transform* t = root->get_transform(); IsAlive(t); t = t->get_parent())
        if (HasReceivers(t->get_gameObject(), kind))
            return t->get_gameObject();
    return nullptr;
}

bool EventDispatch::HasReceivers(GameObject* gameObject, scriptrt::Class* kind)
{
    const DispatchReceiverScope receivers(ReceiverListPool());
    AppendReceivers(gameObject, receivers.List(), kind);
    return receivers.List()->Count() != 0;
}

void EventDispatch::AppendReceivers(GameObject* gameObject, EventReceiverList* results, scriptrt::Class* kind)
{
    // Checked before the object, so a null list raises even when the object is gone or inactive.
    if (results == nullptr)
        scriptrt::RaiseCoreException("ArgumentNullException", "Value cannot be null.\nParameter name: results");
    if (!IsAlive(gameObject) || !gameObject->get_activeInHierarchy())
        return;
    scriptrt::List<Component*>* components = ListRecycler<Component*>::Acquire();
    try
    {
        gameObject->GetComponentsInternal(SystemTypeOf(kind), false, false, true, false, components);
        for (int32_t i = 0; i < components->Count(); ++i)
            if (IsEligibleReceiverOf((*components)[i], kind))
                results->Add((*components)[i]);
    }
    catch (...)
    {
        // The pooled list is given back before the exception continues; the normal path returns it
        // after the block, so it is recycled once either way.
        ListRecycler<Component*>::Recycle(components);
        throw;
    }
    ListRecycler<Component*>::Recycle(components);
}

bool EventDispatch::IsEligibleReceiverOf(Component* component, scriptrt::Class* kind)
{
    if (TryCast(component, kind) == nullptr)
        return false;
    // Components that are not behaviours have no enabled state to ask for here, so being of the
    // kind is enough for them.
    if (auto* behaviour = TryCast<Behaviour>(component))
        return behaviour->get_isActiveAndEnabled();
    return true;
}

EventDataBase* EventDispatch::ExpectEventDataOf(EventDataBase* data, scriptrt::Class* expected)
{
    // Null is ruled out first because the message below reads the data's class. ExpectEventData's
    // static_cast depends on both checks.
    if (data == nullptr)
        RaiseNullReference();
    if (TryCast(data, expected) == nullptr)
        scriptrt::RaiseCoreException("ArgumentException", kDispatchWrongEventData,
                                     DispatchTypeName(data->GetClass()).c_str(), DispatchTypeName(expected).c_str());
    return data;
}

void EventDispatch::CollectParentChain(GameObject* root, scriptrt::List<Transform*>* chain)
{
    // Cleared before the root is checked, so a dead root leaves an empty chain and not the
    // previous one. For A under B under C the result is A, B, C, the order in which
    // ExecuteHierarchy tries them.
    chain->Clear();
    if (!IsAlive(root))
        return;
    for (Transform* t = root->get_transform(); IsAlive(t); t = t->get_parent())
        chain->Add(t);
}

SCRIPTRT_CLASS(EventDispatch, kUIAssembly, kUINamespace, "EventDispatch", scriptrt::ManagedObject)
{
    using Self = EventDispatch;
    c.Sealed();
    c.AddStaticField("s_ReceiverListPool", &Self::s_ReceiverListPool, scriptrt::kFieldPrivate);
    c.AddStaticField("s_ChainList", &Self::s_ChainList, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::CollectParentChain>("CollectParentChain");
}
} // namespace VantoEngine::UI
