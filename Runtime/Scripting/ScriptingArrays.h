#pragma once

// Managed one-dimensional arrays: element access is pointer arithmetic over the fixed 32-byte
// header (class, monitor, bounds, 64-bit length), without a runtime call.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Scripting/ScriptingObject.h"

constexpr size_t kScriptingArrayHeaderSize = 32;
constexpr size_t kScriptingArrayLengthOffset = 24;

// The runtime sizes the elements from the class; the size the caller writes with must be that size.
ScriptingArray* CreateScriptingArray(ScriptingClass* elementClass, size_t elementSize, size_t length);

// The array must not be null.
inline size_t ScriptingArrayGetLength(const ScriptingArray* array)
{
    uint64_t length;
    std::memcpy(&length, reinterpret_cast<const uint8_t*>(array) + kScriptingArrayLengthOffset, sizeof(length));
    return static_cast<size_t>(length);
}
// 0 for null.
inline size_t GetScriptingArrayLength(const ScriptingArray* array)
{
    return array != nullptr ? ScriptingArrayGetLength(array) : 0;
}
// No bounds check.
inline void* GetScriptingArrayElementPtr(ScriptingArray* array, size_t index, size_t elementSize)
{
    return reinterpret_cast<uint8_t*>(array) + kScriptingArrayHeaderSize + index * elementSize;
}
template <class T> T* GetScriptingArrayStart(ScriptingArray* array)
{
    return static_cast<T*>(GetScriptingArrayElementPtr(array, 0, sizeof(T)));
}
// Object elements (pointer-sized); no bounds check.
inline ScriptingObject* GetScriptingArrayElement(ScriptingArray* array, size_t index)
{
    return *static_cast<ScriptingObject**>(GetScriptingArrayElementPtr(array, index, sizeof(void*)));
}
inline void SetScriptingArrayElement(ScriptingArray* array, size_t index, ScriptingObject* value)
{
    *static_cast<ScriptingObject**>(GetScriptingArrayElementPtr(array, index, sizeof(void*))) = value;
}
