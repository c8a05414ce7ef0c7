#include "ScriptingAPI/Core/Coroutine.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<void(Coroutine*)> s_CoroutineRelease("VantoEngine.Coroutine::ReleaseCoroutine()");
} // namespace

void Coroutine::Finalize()
{
    // Finalisers run outside any invoke: a failed release must not escape, and the root finaliser
    // runs in every case.
    try
    {
        s_CoroutineRelease(this);
    }
    catch (...)
    {
    }
    YieldInstruction::Finalize();
}

SCRIPTRT_CLASS(Coroutine, "VantoEngine.dll", "VantoEngine", "Coroutine", YieldInstruction)
{
    c.Sealed();
    c.Finalizer();
    c.AddField("m_Ptr", &Coroutine::m_Ptr, scriptrt::kFieldPrivate);
}
} // namespace VantoEngine
