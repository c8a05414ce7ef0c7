#pragma once

// System.IO.MemoryStream: a growable byte buffer written from the start, whose bytes come back as one
// array. Writing only; the capacity doubles (at least) when a write does not fit.

#include <cstddef>
#include <cstdint>

#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace scriptrt
{
class MemoryStream final : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(MemoryStream)
public:
    // ArgumentOutOfRangeException for a negative capacity.
    static MemoryStream* New(int32_t capacity);

    void WriteByte(uint8_t value);
    // `count` bytes of `buffer` from `offset`: ArgumentNullException for null, ArgumentOutOfRangeException
    // for a negative offset or count, ArgumentException when they reach past the array.
    void Write(Array* buffer, int32_t offset, int32_t count);
    // The whole byte array; ArgumentNullException for null.
    void Write(Array* buffer);
    void Write(const uint8_t* bytes, size_t count);
    // A new array of the bytes written.
    TypedArray<uint8_t>* ToArray();
    int64_t get_Length() { return length; }
    int32_t get_Capacity() { return buffer != nullptr ? static_cast<int32_t>(buffer->Length()) : 0; }

    TypedArray<uint8_t>* buffer = nullptr;
    int32_t length = 0;
};
} // namespace scriptrt
