#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

namespace gikit
{
class IGeoStream;
}

// The positions of a probe set's probes as the "pos" file holds them: a 32-bit count, then one 16-byte
// record per probe, handed to the kit unchanged. The object lives in the kit's memory.
class ProbeSetPositions
{
public:
    struct Record
    {
        uint8_t bytes[16];
    };

    // False when the count or the records are not all there; the count is checked against the stream first.
    [[nodiscard]] bool Read(gikit::IGeoStream& stream);

    const dynamic_array<Record>& GetPositions() const { return m_Positions; }

private:
    dynamic_array<Record> m_Positions{kMemDynamicArray};
};
