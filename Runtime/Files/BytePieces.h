#pragma once

#include <cstddef>
#include <cstdint>

// A run of bytes that lies in one piece of memory.
struct ByteSpan
{
    const uint8_t* data;
    size_t size;
};

// Called with the pieces that hold a range of a file's bytes, in order, while the file's store keeps
// them from changing; the pieces must not be used after it returns.
using BytePieceVisitor = void (*)(const ByteSpan* pieces, size_t count, void* user);
