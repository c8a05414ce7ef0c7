#pragma once

// A static event field that any thread may change: add and remove retry a compare-and-exchange from
// the value they read, so racing changes are never lost and no lock is taken. A combination that is
// not of the field's delegate type raises the runtime's invalid-cast error and leaves the field as it
// was. Static storage, so the collector sees the delegate.

#include <atomic>

#include "ScriptingAPI/Core/ManagedCasts.h"
#include "Shims/ScriptRuntime/Delegates.h"

namespace VantoEngine
{
template <class D> class AtomicDelegateField
{
public:
    D* Load() const { return m_Value.load(std::memory_order_acquire); }
    void Add(scriptrt::Delegate* handler) { Update(handler, &scriptrt::DelegateCombine); }
    void Remove(scriptrt::Delegate* handler) { Update(handler, &scriptrt::DelegateRemove); }

private:
    void Update(scriptrt::Delegate* handler, scriptrt::Delegate* (*change)(scriptrt::Delegate*, scriptrt::Delegate*))
    {
        D* expected = m_Value.load(std::memory_order_acquire);
        D* changed = CheckedCast<D>(change(expected, handler));
        while (!m_Value.compare_exchange_weak(expected, changed, std::memory_order_acq_rel, std::memory_order_acquire))
            changed = CheckedCast<D>(change(expected, handler));
    }

    std::atomic<D*> m_Value{nullptr};
};
} // namespace VantoEngine
