#pragma once

// Removal from a runtime list (the runtime's List<T> has no removal of its own for C++ callers): the
// later items move up one place, as the platform's RemoveAt does.

#include <cstdint>

#include "Game/Model/Base/Checked.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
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
