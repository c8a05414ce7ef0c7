/*
 * Keeps the bytes written so far in a managed array that is usually larger than its contents, with
 * a separate count of the used part. The managed-array writes check their arguments and, like the
 * single-byte write, end in the raw pointer overload, the one place that grows the buffer and
 * advances the count. Failures leave as raised managed exceptions.
 */
#include "Shims/ScriptRuntime/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace scriptrt
{
namespace
{
// The used length is kept as an int32_t, and the capacity is reported as one, so neither may pass
// this.
constexpr size_t kMemoryStreamMaxLength = std::numeric_limits<int32_t>::max();

TypedArray<uint8_t>* NewStreamBuffer(size_t length)
{
    TypedArray<uint8_t>* made = NewArray<uint8_t>(length);
    if (made == nullptr)
        RaiseCoreException("OutOfMemoryException", "Out of memory growing a memory stream.");
    return made;
}
} // namespace

MemoryStream* MemoryStream::New(int32_t capacity)
{
    if (capacity < 0)
        RaiseCoreException("ArgumentOutOfRangeException", "Capacity must be non-negative.");
    auto* stream = static_cast<MemoryStream*>(ObjectNew(StaticClass()));
    if (stream == nullptr)
        RaiseCoreException("OutOfMemoryException", "Out of memory making a memory stream.");
    stream->buffer = NewStreamBuffer(static_cast<size_t>(capacity));
    return stream;
}

void MemoryStream::WriteByte(uint8_t value)
{
    Write(&value, 1);
}

void MemoryStream::Write(Array* source, int32_t offset, int32_t count)
{
    if (source == nullptr)
        Raise(ArgumentNullException("buffer"));
    if (offset < 0 || count < 0)
        RaiseCoreException("ArgumentOutOfRangeException", "Offset and count must be non-negative.");
    // Both values are known non-negative here, and adding them as size_t keeps two large int32_t
    // values from overflowing.
    if (static_cast<size_t>(offset) + static_cast<size_t>(count) > source->Length())
        RaiseCoreException("ArgumentException", "Offset and count reach past the end of the buffer.");
    Write(static_cast<const uint8_t*>(source->Data()) + offset, static_cast<size_t>(count));
}

void MemoryStream::Write(Array* source)
{
    if (source == nullptr)
        Raise(ArgumentNullException("buffer"));
    Write(static_cast<const uint8_t*>(source->Data()), source->Length());
}

void MemoryStream::Write(const uint8_t* bytes, size_t count)
{
    if (count == 0)
        return;
    const size_t used = static_cast<size_t>(length);
    // Compared by subtraction, so that a huge count cannot wrap the sum.
    if (count > kMemoryStreamMaxLength - used)
        RaiseCoreException("OutOfMemoryException", "Stream was too long.");
    const size_t capacity = buffer != nullptr ? buffer->Length() : 0;
    if (used + count > capacity)
    {
        // An empty stream given 1 byte gets 256; one full at 300 given 10 more gets max(310, 600,
        // 256) = 600.
        const size_t grown = std::min(kMemoryStreamMaxLength, std::max({used + count, capacity * 2, size_t{256}}));
        TypedArray<uint8_t>* larger = NewStreamBuffer(grown);
        // With nothing written, the buffer may still be null.
        if (used != 0)
            std::memcpy(larger->Data(), buffer->Data(), used);
        // Replaced only after the copy, so a failed allocation leaves the stream as it was.
        buffer = larger;
    }
    std::memcpy(static_cast<uint8_t*>(buffer->Data()) + used, bytes, count);
    length = static_cast<int32_t>(used + count);
}

TypedArray<uint8_t>* MemoryStream::ToArray()
{
    // An empty stream gives an array of length zero, not null.
    TypedArray<uint8_t>* bytes = NewStreamBuffer(static_cast<size_t>(length));
    if (length != 0)
        std::memcpy(bytes->Data(), buffer->Data(), static_cast<size_t>(length));
    return bytes;
}

SCRIPTRT_CLASS(MemoryStream, "mscorlib.dll", "System.IO", "MemoryStream", ManagedObject)
{
    using Self = MemoryStream;
    c.AddField("_buffer", &Self::buffer, kFieldPrivate);
    c.AddField("_length", &Self::length, kFieldPrivate);
    c.AddMethod<&Self::WriteByte>("WriteByte");
    // The cast picks one overload; the other two are reachable from C++ only.
    c.AddMethod<static_cast<void (Self::*)(Array*, int32_t, int32_t)>(&Self::Write)>("Write");
    c.AddMethod<&Self::ToArray>("ToArray");
    c.AddMethod<&Self::get_Length>("get_Length");
    c.AddMethod<&Self::get_Capacity>("get_Capacity");
}
} // namespace scriptrt
