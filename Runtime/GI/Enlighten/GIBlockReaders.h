#pragma once

#include <cstdint>

#include "Shims/GIKit/Records.h"

namespace gikit
{
class IGeoStream;
}

// The engine's readers of the GI kit's containers: magic 0xAD105174, the record's version, its leading part,
// then its blocks (two 16-bit words, a signed 32-bit length, the bytes). Each returns a record in the kit's
// memory (freed with the kit's Free* functions) or null, reporting a wrong magic ("... failed : invalid data
// format") and a stream that turned bad ("... failed : corrupt data") through the kit's log; another version
// gives null without a message. A block length is checked against the bytes the stream still holds before
// anything is allocated for it. Bit masks pick the blocks to load; the others are skipped over.
//
// Input workspace blocks 2, 3 and 4 load with mask bits 1, 3 and 4; block 1 always.
gikit::InputWorkspace* ReadInputWorkspace(gikit::IGeoStream& stream, uint32_t blockMask);
// Block 2 loads with bit 2, block 3 with bit 0; block 1 always. The engine passes 4, leaving block 3 out.
gikit::RadSystemCore* ReadRadSystemCore(gikit::IGeoStream& stream, uint32_t blockMask);
// Blocks 1 to 5 load with bits 0, 3, 1, 2 and 4.
gikit::RadProbeSetCore* ReadRadProbeSetCore(gikit::IGeoStream& stream, uint32_t blockMask);
// Both blocks always.
gikit::ClusterAlbedoWorkspaceMaterialData* ReadClusterAlbedoWorkspaceMaterialData(gikit::IGeoStream& stream);

// Visibility data: a signed 32-bit length, then the bytes, in the kit's memory (16-byte aligned; freed with
// gikit::Free). Null, without a message, for a negative length or a stream that turned bad.
void* ReadVisibilityData(gikit::IGeoStream& stream);

// The solver platform's name for its code: 0 "ref", 1 "sse", 5 "neo", -1 (the running platform) "neo",
// anything else "nil".
const char* GetGIPlatformName(int32_t platform);
// The platform code stored with a record's first block; "ref" (0) for none.
template <typename Record> int32_t GetGIPlatform(const Record* record)
{
    return record != nullptr ? record->blocks[0].platform : 0;
}
