/*
 * Gives the decoders a byte source that walks through a block of memory, and the encoders an
 * append whose buffer grows by proportion.
 */
#include "Runtime/Core/Image/ImageDecoder.h"

#include <algorithm>
#include <cstring>

size_t MemoryImageReader::Read(void* context, void* destination, size_t count)
{
    auto* reader = static_cast<MemoryImageReader*>(context);
    // Requests past the end are cut short: asking for 10 bytes with 3 remaining delivers 3, and
    // later calls deliver 0.
    const size_t delivered = std::min(count, reader->remaining);
    if (delivered != 0)
        std::memcpy(destination, reader->data, delivered);
    reader->data += delivered;
    reader->remaining -= delivered;
    return delivered;
}

void AppendEncodedBytes(dynamic_array<uint8_t>& output, const void* bytes, size_t count)
{
    if (count == 0)
        return;
    const size_t needed = output.size() + count;
    if (needed > output.capacity())
        output.reserve(std::max(needed, output.capacity() + output.capacity() / 2));
    const size_t start = output.size();
    output.resize_uninitialized(needed);
    std::memcpy(output.data() + start, bytes, count);
}
