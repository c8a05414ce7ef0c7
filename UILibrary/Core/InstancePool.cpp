/*
 * Registers the generic pool class with the script runtime and implements the body that every
 * element class shares. InstancePoolDefinition builds the class record once, and InstancePoolBody
 * describes its fields and methods. Construct must run before Acquire, Recycle or the idle count,
 * because it makes the stack they dereference. From then on an instance moves between its user and
 * that stack, with an optional action run on each crossing.
 */
#include "UILibrary/Core/InstancePool.h"

#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine::UI
{
namespace
{
void InstancePoolBody(scriptrt::ClassBuilder& c, scriptrt::Class* t)
{
    // Built over t, so both action fields and both constructor parameters share one class record.
    scriptrt::Class* action = EventActionClassFor({t});
    c.AddField("m_Idle", scriptrt::Stack::StaticClass(),
               static_cast<uint32_t>(scriptrt::OffsetOf(&InstancePoolBase::m_Idle)), scriptrt::kFieldPrivate, nullptr);
    c.AddField("m_OnAcquire", action, static_cast<uint32_t>(scriptrt::OffsetOf(&InstancePoolBase::m_OnAcquire)),
               scriptrt::kFieldPrivate, nullptr);
    c.AddField("m_OnRecycle", action, static_cast<uint32_t>(scriptrt::OffsetOf(&InstancePoolBase::m_OnRecycle)),
               scriptrt::kFieldPrivate, nullptr);
    c.AddField("m_CreatedCount", scriptrt::ClassFor<int32_t>(),
               static_cast<uint32_t>(scriptrt::OffsetOf(&InstancePoolBase::m_CreatedCount)), scriptrt::kFieldPrivate,
               nullptr);
    scriptrt::Method& construct = c.AddMethod<&InstancePoolBase::Construct>(".ctor");
    construct.parameters = {&action->byValue, &action->byValue};
    c.AddMethod<&InstancePoolBase::Acquire>("Acquire").returnType = &t->byValue;
    c.AddMethod<&InstancePoolBase::Recycle>("Recycle").parameters = {&t->byValue};
    c.AddMethod<&InstancePoolBase::get_createdCount>("get_createdCount");
    c.AddMethod<&InstancePoolBase::get_activeCount>("get_activeCount");
    c.AddMethod<&InstancePoolBase::get_idleCount>("get_idleCount");
}

void InstancePoolRun(scriptrt::Delegate* action, scriptrt::ManagedObject* instance)
{
    if (action != nullptr)
        scriptrt::DelegateCall(action, instance);
}
} // namespace

scriptrt::Class* InstancePoolDefinition()
{
    static scriptrt::Class* const s_Definition = MakeUIGenericDefinition(
        "InstancePool", sizeof(InstancePoolBase), &scriptrt::ConstructObject<InstancePoolBase>, &InstancePoolBody);
    return s_Definition;
}
// Takes the function rather than its result, so the record is built on whichever call to it comes
// first.
const scriptrt::ClassRegistrar s_InstancePoolRegistrar(&InstancePoolDefinition);

void InstancePoolBase::Construct(scriptrt::Delegate* onAcquire, scriptrt::Delegate* onRecycle)
{
    m_Idle = scriptrt::Stack::New();
    m_OnAcquire = onAcquire;
    m_OnRecycle = onRecycle;
    m_CreatedCount = 0;
}

scriptrt::ManagedObject* InstancePoolBase::Acquire()
{
    scriptrt::ManagedObject* instance = nullptr;
    if (m_Idle->Count() == 0)
    {
        instance = scriptrt::ObjectNew(UIGenericArgument(this));
        if (instance == nullptr)
            scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a pooled instance.");
        scriptrt::ManagedObject* raised = nullptr;
        scriptrt::ObjectInit(instance, &raised);
        if (raised != nullptr)
            scriptrt::Raise(raised);
        // Counted only once the constructor has succeeded, so an instance whose constructor raised
        // never shows up as active.
        set_createdCount(get_createdCount() + 1);
    }
    else
    {
        instance = m_Idle->Pop();
    }
    // A reused instance has already left the stack here, so an action that calls Acquire on this
    // same pool gets a different one.
    InstancePoolRun(m_OnAcquire, instance);
    return instance;
}

void InstancePoolBase::Recycle(scriptrt::ManagedObject* instance)
{
    // The count is tested first because an empty stack has no top to peek at.
    if (m_Idle->Count() > 0 && m_Idle->Peek() == instance)
    {
        // Pushed again, the instance would be handed to two users at once.
        Debug::LogError(scriptrt::StringNew(kInstancePoolRecycledTwice));
        return;
    }
    // Runs before the push, so an action that raises keeps the instance out of the pool.
    // ListRecycler relies on this to refuse a null list.
    InstancePoolRun(m_OnRecycle, instance);
    m_Idle->Push(instance);
}
} // namespace VantoEngine::UI
