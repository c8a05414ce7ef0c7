#pragma once

// What the value types share: the runtime's float equality, the float hash word and the exact type
// test of a boxed value.

#include <bit>
#include <cstdint>

#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine::ValueEquality
{
// Equal, or both NaN; so 0 equals -0.
inline bool FloatEquals(float a, float b)
{
    return a == b || (a != a && b != b);
}

inline int32_t FloatHash(float f)
{
    return std::bit_cast<int32_t>(f);
}

// h << n on the word's bits (no signed overflow); h >> n keeps the sign.
inline int32_t ShiftLeft(int32_t h, int n)
{
    return static_cast<int32_t>(static_cast<uint32_t>(h) << n);
}

// The value inside `boxed` when it is a boxed T exactly; else null (null included).
template <class T> const T* UnboxExact(scriptrt::ManagedObject* boxed)
{
    if (boxed == nullptr || boxed->GetClass() != T::StaticClass())
        return nullptr;
    return static_cast<const T*>(scriptrt::ObjectUnbox(boxed));
}
} // namespace VantoEngine::ValueEquality
