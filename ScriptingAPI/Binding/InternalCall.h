#pragma once

// Binding stubs of the scripting API: each method whose body is a native keeps one slot, keyed by the
// method's full signature name ("VantoEngine.Transform::INTERNAL_get_position(VantoEngine.Vector3&)").
// The slot resolves the native on its first successful call and keeps it; a name that does not
// resolve raises the runtime's missing-method error carrying the name and is tried again next call.
//
//     const Binding::InternalCall<int32_t()> s_TimeFrameCount("VantoEngine.Time::get_frameCount()");
//     int32_t Time::get_frameCount() { return s_TimeFrameCount(); }
//
// Slots are namespace-scope statics: they link themselves into one list at start-up (and when a game
// assembly that declares some is loaded), so every signature the API uses can be checked at once.

#include <atomic>

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine::Binding
{
class InternalCallSlot
{
public:
    explicit InternalCallSlot(const char* signature);
    InternalCallSlot(const InternalCallSlot&) = delete;
    InternalCallSlot& operator=(const InternalCallSlot&) = delete;

    const char* GetSignature() const { return m_Signature; }
    // The native; raises the missing-method error when none is registered under the signature.
    void* Get() const
    {
        void* native = m_Native.load(std::memory_order_relaxed);
        return native != nullptr ? native : Resolve();
    }

    // Every slot, in no particular order.
    static const InternalCallSlot* GetFirst();
    // The slots of `signature` resolve their native again at their next call: for a test that registered
    // another native under the name, and for the one it restores afterwards.
    static void ResolveAgain(const char* signature);
    const InternalCallSlot* GetNext() const { return m_Next; }

private:
    void* Resolve() const;

    const char* m_Signature;
    // A plain store of one value: racing first callers store the same native.
    mutable std::atomic<void*> m_Native{nullptr};
    const InternalCallSlot* m_Next;
};

template <class R> struct InternalCallArrayResult
{
    static constexpr bool kIsArray = false;
};
template <class T> struct InternalCallArrayResult<scriptrt::TypedArray<T>*>
{
    static constexpr bool kIsArray = true;
    using Element = T;
};

template <class Signature> class InternalCall;
template <class R, class... A> class InternalCall<R(A...)> : public InternalCallSlot
{
public:
    using InternalCallSlot::InternalCallSlot;
    R operator()(A... arguments) const
    {
        // The engine's arrays are built as whatever C++ type their class is bound to, if any.
        if constexpr (InternalCallArrayResult<R>::kIsArray)
            return scriptrt::ArrayAs<typename InternalCallArrayResult<R>::Element>(
                reinterpret_cast<scriptrt::Array* (*)(A...)>(Get())(arguments...));
        else
            return reinterpret_cast<R (*)(A...)>(Get())(arguments...);
    }
};
} // namespace VantoEngine::Binding
