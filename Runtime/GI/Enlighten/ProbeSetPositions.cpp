/*
 * Loads a probe set's positions by checking the 32-bit count against the bytes left before sizing
 * the array.
 */
#include "Runtime/GI/Enlighten/ProbeSetPositions.h"

#include "Shims/GIKit/GeoStream.h"

bool ProbeSetPositions::Read(gikit::IGeoStream& stream)
{
    uint32_t count = 0;
    if (stream.Read(&count, 4, 1) != 1)
        return false;
    // In 64 bits, 268,435,456 records × 16 gives 4,294,967,296 without wrapping.
    if (!gikit::HasBytesAhead(stream, static_cast<uint64_t>(count) * sizeof(Record)))
        return false;
    if (m_Positions.capacity() < count)
        m_Positions.reserve(count);
    m_Positions.resize_uninitialized(count);
    return count == 0 || stream.Read(m_Positions.data(), sizeof(Record), count) == count;
}
