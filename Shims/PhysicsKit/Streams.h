#pragma once

#include <cstdint>

// Byte streams between the kit and its caller: cooking writes into an output stream, mesh
// creation reads from an input stream. The caller owns both.
namespace physkit
{
class OutputStream
{
public:
    virtual ~OutputStream() = default;
    // Returns the number of bytes written.
    virtual uint32_t Write(const void* source, uint32_t count) = 0;
};

class InputStream
{
public:
    virtual ~InputStream() = default;
    // Returns the number of bytes read, fewer than asked at the end of the stream.
    virtual uint32_t Read(void* destination, uint32_t count) = 0;
};
} // namespace physkit
