/*
 * Drives a suspended C++ coroutine as a managed enumerator. Calling a coroutine function allocates
 * its frame and pairs it with a managed object: the object holds the frame's address, and the
 * promise holds the object so that yields can store their value there. MoveNext resumes that
 * frame, while Dispose destroys it or, during a step, leaves that to MoveNext. A null frame is the
 * shared sign that no step is left.
 */
#include "Shims/ScriptRuntime/Coroutine.h"

#include <new>

#include <gc/gc.h>

#include "Shims/ScriptRuntime/RuntimeState.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace scriptrt
{
namespace
{
Class* g_CoroutineEnumerator = nullptr;
} // namespace

void* AllocateCoroutineFrame(size_t size)
{
    void* frame = GC_MALLOC(size);
    if (frame == nullptr)
        throw std::bad_alloc();
    return frame;
}

Enumerator Enumerator::promise_type::get_return_object()
{
    auto* object = static_cast<CoroutineEnumerator*>(ObjectNew(CoroutineEnumerator::StaticClass()));
    if (object == nullptr)
        throw std::bad_alloc();
    object->frame = std::coroutine_handle<promise_type>::from_promise(*this).address();
    // Set while the body is still held at its initial suspend, so the first co_yield already finds
    // an owner to write to.
    owner = object;
    return Enumerator(object);
}

bool CoroutineEnumerator::MoveNext()
{
    // Resuming a body that is running, or one that has ended, is no step at all.
    if (frame == nullptr || running)
        return false;
    auto handle = std::coroutine_handle<Enumerator::promise_type>::from_address(frame);
    // Raised before resuming, since the body may call MoveNext or Dispose on this same enumerator.
    running = true;
    try
    {
        handle.resume();
    }
    catch (...)
    {
        running = false;
        // The body's locals were already unwound when the exception got here. Dropping the frame
        // makes later calls return false instead of resuming a body that has ended.
        frame = nullptr;
        current = nullptr;
        throw;
    }
    running = false;
    if (handle.done())
    {
        // The body rests at its final suspend with its locals gone, so letting go of the pointer
        // is enough.
        frame = nullptr;
        current = nullptr;
        return false;
    }
    if (disposeAfterStep)
    {
        // Disposed from inside the step: the step itself still counts, the next finds the body ended.
        disposeAfterStep = false;
        handle.destroy();
        frame = nullptr;
    }
    return true;
}

void CoroutineEnumerator::Dispose()
{
    if (frame == nullptr)
        return;
    if (running)
    {
        // The body cannot be destroyed under its own feet.
        disposeAfterStep = true;
        return;
    }
    std::coroutine_handle<Enumerator::promise_type>::from_address(frame).destroy();
    frame = nullptr;
    current = nullptr;
}

void CoroutineEnumerator::Reset()
{
    RaiseCoreException("NotSupportedException", "Specified method is not supported.");
}

Class* CoroutineEnumerator::StaticClass()
{
    EnsureCoreLibrary();
    return g_CoroutineEnumerator;
}

void RegisterCoroutines()
{
    g_CoroutineEnumerator = RegisterClass(
        {"mscorlib.dll", "System.Runtime.CompilerServices", "CoroutineEnumerator", ClassFor<ManagedObject*>(),
         ClassKind::Object, sizeof(CoroutineEnumerator), &ConstructObject<CoroutineEnumerator>, true, nullptr},
        [](ClassBuilder& c)
        {
            c.AddField("current", &CoroutineEnumerator::current, kFieldPrivate);
            c.AddMethod<&CoroutineEnumerator::MoveNext>("MoveNext", kMethodPublic | kMethodVirtual);
            c.AddMethod<&CoroutineEnumerator::GetCurrent>("get_Current", kMethodPublic | kMethodVirtual);
            c.AddMethod<&CoroutineEnumerator::Dispose>("Dispose", kMethodPublic | kMethodVirtual);
            c.AddMethod<&CoroutineEnumerator::Reset>("Reset", kMethodPublic | kMethodVirtual);
            c.Interface(CoreClass("System.Collections", "IEnumerator"));
            c.Interface(CoreClass("System", "IDisposable"));
            c.Flags(kTypePublic | kTypeSealed);
        });
}
} // namespace scriptrt
