/*
 * Hands batches of engine-made visibility records to a group's script delegate, and forwards
 * disposal to the engine. SendEvents walks a raw block of records and invokes the delegate once
 * per record. Nothing here writes m_Ptr; the finaliser only tests it to decide whether to report
 * the group.
 */
#include "ScriptingAPI/Core/CullingGroup.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<void(CullingGroup*)> s_CullingGroupDispose("VantoEngine.CullingGroup::Dispose()");
const Binding::InternalCall<void(CullingGroup*)>
    s_CullingGroupFinalizerFailure("VantoEngine.CullingGroup::FinalizerFailure()");

[[noreturn]] void CullingGroupRaiseNull()
{
    scriptrt::RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
}
} // namespace

void CullingGroup::Dispose()
{
    // m_Ptr is not cleared on this side, so the finaliser stays quiet afterwards only if the
    // engine call has nulled it.
    s_CullingGroupDispose(this);
}

void CullingGroup::Finalize()
{
    if (m_Ptr != nullptr)
        s_CullingGroupFinalizerFailure(this);
    ManagedObject::Finalize();
}

void CullingGroup::SendEvents(CullingGroup* group, void* events, int32_t count)
{
    if (group == nullptr)
        CullingGroupRaiseNull();
    // No listeners or an empty batch is a quiet return, and events is not read, so it may be null
    // when count is 0.
    if (group->m_OnStateChanged == nullptr || count <= 0)
        return;
    // The step between records is the runtime's size for the struct, applied to a byte pointer:
    // with 8-byte records, record 3 starts at byte 24.
    const uint32_t recordSize = scriptrt::ClassArrayElementSize(CullingGroupEvent::StaticClass());
    auto* records = static_cast<uint8_t*>(events);
    for (int32_t i = 0; i < count; ++i)
    {
        StateChanged* listeners = group->m_OnStateChanged;
        if (listeners == nullptr)
            CullingGroupRaiseNull();
        // The argument is the address of the record inside the engine's block, not a boxed copy,
        // so the block must stay valid until the last listener returns. The cast makes the offset
        // a size_t product instead of a 32-bit one.
        void* args[] = {records + static_cast<size_t>(i) * recordSize};
        scriptrt::DelegateInvoke(listeners, args);
    }
}

// One 4-byte index and four single bytes make up the 8-byte record. A field added here changes the
// step SendEvents uses, so it has to match what the engine writes.
SCRIPTRT_VALUE_TYPE(CullingGroupEvent, "VantoEngine.dll", "VantoEngine", "CullingGroupEvent")
{
    c.AddField("m_Index", &CullingGroupEvent::m_Index, scriptrt::kFieldPrivate);
    c.AddField("m_PrevState", &CullingGroupEvent::m_PrevState, scriptrt::kFieldPrivate);
    c.AddField("m_ThisState", &CullingGroupEvent::m_ThisState, scriptrt::kFieldPrivate);
    c.AddField("m_PrevDistance", &CullingGroupEvent::m_PrevDistance, scriptrt::kFieldPrivate);
    c.AddField("m_ThisDistance", &CullingGroupEvent::m_ThisDistance, scriptrt::kFieldPrivate);
}

using CullingGroupStateChanged = CullingGroup::StateChanged;
// Registered on its own and linked as nested by CullingGroup: creating it never waits on CullingGroup.
SCRIPTRT_CLASS(CullingGroupStateChanged, "VantoEngine.dll", "", "StateChanged", scriptrt::Delegate)
{
    c.Sealed();
    scriptrt::DelegateSignature<void(CullingGroupEvent)>::Add(c);
}

SCRIPTRT_CLASS(CullingGroup, "VantoEngine.dll", "VantoEngine", "CullingGroup", scriptrt::ManagedObject)
{
    c.Nested(CullingGroupStateChanged::StaticClass());
    c.Sealed();
    c.Finalizer();
    c.Interface(scriptrt::IDisposable::StaticClass());
    c.AddField("m_Ptr", &CullingGroup::m_Ptr, scriptrt::kFieldPrivate);
    c.AddField("m_OnStateChanged", &CullingGroup::m_OnStateChanged, scriptrt::kFieldPrivate);
    c.AddMethod<&CullingGroup::Dispose>("Dispose");
    c.AddMethod<&CullingGroup::get_onStateChanged>("get_onStateChanged");
    c.AddMethod<&CullingGroup::set_onStateChanged>("set_onStateChanged");
    c.AddMethod<&CullingGroup::SendEvents>("SendEvents");
}
} // namespace VantoEngine
