#pragma once

#include <algorithm>
#include <cstddef>

#include "Runtime/Core/Containers/dynamic_array.h"

// Order-keeping removal and insertion for the trivially copyable elements of dynamic_array.
template <class T> void EraseAt(dynamic_array<T>& array, size_t index)
{
    std::copy(array.begin() + index + 1, array.end(), array.begin() + index);
    array.pop_back();
}

template <class T> void InsertAt(dynamic_array<T>& array, size_t index, const T& value)
{
    const T copy = value;
    array.push_back(copy);
    std::copy_backward(array.begin() + index, array.end() - 1, array.end());
    array[index] = copy;
}

// Removes the first element equal to `value`; false when there is none.
template <class T> bool EraseFirst(dynamic_array<T>& array, const T& value)
{
    auto found = std::find(array.begin(), array.end(), value);
    if (found == array.end())
        return false;
    EraseAt(array, static_cast<size_t>(found - array.begin()));
    return true;
}
