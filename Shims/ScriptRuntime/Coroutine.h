#pragma once

// Enumerators written as C++20 coroutines:
//
//     scriptrt::Enumerator Blink(Light* light)
//     {
//         for (int i = 0; i < 3; ++i)
//         {
//             light->Toggle();
//             co_yield scriptrt::StringNew("waiting");
//         }
//     }
//
// Calling Blink gives a managed object implementing IEnumerator (MoveNext resumes the body up to
// the next co_yield, get_Current gives the value last yielded) and IDisposable (Dispose ends the
// body early; asked while the body runs, after the step it is in). Reset is not supported, as for
// any compiled iterator. The frame is allocated from the collector and scanned, so managed references held
// in its locals keep their objects alive while the enumerator lives; when the enumerator is
// collected without running to its end, the frame is reclaimed without running its locals'
// destructors (hold only values and managed references there, as in any managed object).

#include <coroutine>
#include <cstddef>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace scriptrt
{
class CoroutineEnumerator final : public ManagedObject, public IEnumerator, public IDisposable
{
    SCRIPTRT_MANAGED_CLASS(CoroutineEnumerator)
public:
    ManagedObject* current = nullptr;
    void* frame = nullptr; // null once the body has finished or was disposed
    bool running = false;  // inside a step: a nested MoveNext finds nothing to do
    bool disposeAfterStep = false;

    // Exceptions thrown by the body leave through MoveNext (and so through RuntimeInvoke's out parameter).
    bool MoveNext();
    ManagedObject* GetCurrent() { return current; }
    void Dispose();
    [[noreturn]] void Reset();
};

void* AllocateCoroutineFrame(size_t size); // collector memory, scanned; throws std::bad_alloc

class Enumerator
{
public:
    struct promise_type
    {
        CoroutineEnumerator* owner = nullptr;

        static void* operator new(size_t size) { return AllocateCoroutineFrame(size); }
        // The collector reclaims frames; an early Dispose only runs the body's destructors.
        static void operator delete(void*) noexcept {}

        Enumerator get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(ManagedObject* value) noexcept
        {
            owner->current = value;
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() { throw; }
    };

    CoroutineEnumerator* Get() const { return m_Object; }
    operator ManagedObject*() const { return m_Object; }

private:
    explicit Enumerator(CoroutineEnumerator* object) : m_Object(object) {}
    CoroutineEnumerator* m_Object;
};
} // namespace scriptrt
