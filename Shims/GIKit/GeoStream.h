#pragma once

#include <cstddef>
#include <cstdint>

namespace gikit
{
// The byte stream every kit reader and writer works on; the host implements it over its files.
class IGeoStream
{
public:
    virtual ~IGeoStream() = default;
    // Both return the number of whole items moved.
    virtual size_t Write(const void* source, size_t size, size_t count) = 0;
    virtual size_t Read(void* destination, size_t size, size_t count) = 0;
    // Reads until the end of the stream in 1024-byte steps into a buffer of `capacity` bytes; the bytes read.
    virtual size_t ReadRemaining(void* destination, size_t capacity);
    virtual uint64_t GetPosition() const = 0;
    virtual bool SetPosition(uint64_t position) = 0;
    virtual bool IsEndOfStream() const = 0;
    virtual bool IsGood() const = 0;
};

// Whether `bytes` more bytes follow the position: the last of them is read and the position put back. Readers
// ask before they allocate what a count in the data claims, so that a damaged count cannot make them allocate
// more than the stream holds. A failed probe leaves the stream as a failed read leaves it.
bool HasBytesAhead(IGeoStream& stream, uint64_t bytes);
} // namespace gikit
