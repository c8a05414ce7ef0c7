#include "Shims/GIKit/GeoStream.h"

#include <algorithm>

namespace gikit
{
size_t IGeoStream::ReadRemaining(void* destination, size_t capacity)
{
    auto* bytes = static_cast<uint8_t*>(destination);
    size_t total = 0;
    while (!IsEndOfStream() && IsGood() && total < capacity)
    {
        const size_t step = std::min<size_t>(1024, capacity - total);
        const size_t got = Read(bytes + total, 1, step);
        total += got;
        if (got < step)
            break;
    }
    return total;
}

bool HasBytesAhead(IGeoStream& stream, uint64_t bytes)
{
    if (bytes == 0)
        return true;
    const uint64_t position = stream.GetPosition();
    if (position + bytes < position)
        return false;
    uint8_t last = 0;
    const bool present = stream.SetPosition(position + bytes - 1) && stream.Read(&last, 1, 1) == 1;
    return stream.SetPosition(position) && present;
}
} // namespace gikit
