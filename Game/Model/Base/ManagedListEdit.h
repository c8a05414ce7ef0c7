#pragma once

// Insertion into and removal from a runtime list (the runtime's List<T> has neither for C++ callers): the
// later items move down or up one place, as the platform's Insert and RemoveAt do.

#include <cstdint>

#include "Game/Model/Base/Checked.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
template <class T> void InsertListItemAt(scriptrt::List<T>& list, int32_t index, const T& item)
{
    if (index < 0 || index > list.Count())
        Checked::RaiseIndexOutOfRange(index, static_cast<size_t>(list.Count()));
    list.Add(T{});
    for (int32_t i = list.Count() - 1; i > index; --i)
        list[i] = list[i - 1];
    list[index] = item;
}

template <class T> void RemoveListItemAt(scriptrt::List<T>& list, int32_t index)
{
    if (index < 0 || index >= list.Count())
        Checked::RaiseIndexOutOfRange(index, static_cast<size_t>(list.Count()));
    for (int32_t i = index; i + 1 < list.Count(); ++i)
        list[i] = list[i + 1];
    list[list.Count() - 1] = T{};
    --list.size;
    ++list.version;
}
} // namespace Game
