#include "ScriptingAPI/Binding/InternalCall.h"

#include <cstring>

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine::Binding
{
namespace
{
// Constant-initialised, so slots constructed before anything else still find an empty list.
std::atomic<const InternalCallSlot*> s_InternalCallFirst{nullptr};
} // namespace

InternalCallSlot::InternalCallSlot(const char* signature)
    : m_Signature(signature), m_Next(s_InternalCallFirst.load(std::memory_order_relaxed))
{
    while (
        !s_InternalCallFirst.compare_exchange_weak(m_Next, this, std::memory_order_release, std::memory_order_relaxed))
    {
    }
}

const InternalCallSlot* InternalCallSlot::GetFirst()
{
    return s_InternalCallFirst.load(std::memory_order_acquire);
}

void InternalCallSlot::ResolveAgain(const char* signature)
{
    for (const InternalCallSlot* slot = GetFirst(); slot != nullptr; slot = slot->m_Next)
        if (std::strcmp(slot->m_Signature, signature) == 0)
            slot->m_Native.store(nullptr, std::memory_order_relaxed);
}

void* InternalCallSlot::Resolve() const
{
    // Raises (and stores nothing) when the name is not registered.
    void* native = scriptrt::ResolveInternalCall(m_Signature);
    m_Native.store(native, std::memory_order_relaxed);
    return native;
}
} // namespace VantoEngine::Binding
