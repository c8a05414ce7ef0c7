#pragma once

// Checked access inside the game: an index outside a list raises the runtime's
// IndexOutOfRangeException and a required reference that is null raises its
// NullReferenceException, so a fault ends the current step instead of reading past memory.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/ManagedObject.h"

// A broken precondition of game code (a caller error) raises InvalidOperationException naming the
// condition and its place, which ends the current step like any other fault.
#define GAME_ASSERT(condition)                                                                                         \
    ((condition) ? static_cast<void>(0) : ::Game::Checked::RaiseAssertion(#condition, __FILE__, __LINE__))

namespace Game::Checked
{
[[noreturn]] void RaiseAssertion(const char* condition, const char* file, int line);
[[noreturn]] void RaiseIndexOutOfRange(int64_t index, size_t count);
[[noreturn]] void RaiseNullReference(const char* what);
// A bad argument of a call (a key already present, a null key): the runtime's ArgumentException.
[[noreturn]] void RaiseArgument(const std::string& message);

template <class T> T& At(GameList<T>& list, int64_t index)
{
    if (index < 0 || static_cast<uint64_t>(index) >= list.size())
        RaiseIndexOutOfRange(index, list.size());
    return list[static_cast<size_t>(index)];
}

template <class T> const T& At(const GameList<T>& list, int64_t index)
{
    if (index < 0 || static_cast<uint64_t>(index) >= list.size())
        RaiseIndexOutOfRange(index, list.size());
    return list[static_cast<size_t>(index)];
}

template <class T> T& At(scriptrt::TypedArray<T>& array, int64_t index)
{
    if (index < 0 || static_cast<uint64_t>(index) >= array.Length())
        RaiseIndexOutOfRange(index, array.Length());
    return array[static_cast<size_t>(index)];
}

// `what` names the reference in the exception's message.
template <class T> T& Ref(T* reference, const char* what)
{
    if (reference == nullptr)
        RaiseNullReference(what);
    return *reference;
}
} // namespace Game::Checked
