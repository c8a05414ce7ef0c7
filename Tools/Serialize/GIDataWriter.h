#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/GI/Enlighten/GIFiles.h"

// One system's GI data files as tools describe them. The kit's leading parts and blocks are opaque: each
// block is `blockBytes` bytes of a pattern made from the block's index, so a test can tell them apart.
struct GISystemFilesRecord
{
    Hash128 hash;            // the system's radiosity hash: names its files
    Hash128 guid;            // the system's identifier, first in the input workspace and the core
    int32_t outputWidth = 8; // the core's output size
    int32_t outputHeight = 8;
    uint16_t platform = 5; // stored with each record's first block
    int32_t blockBytes = 32;
    int32_t visibilityBytes = 64;
    int32_t textureWidth = 4; // the "rgb" texture; texel (x, y) is (x, y, 0x80, 0)
    int32_t textureHeight = 4;
    int32_t chartWidth = 4; // the "ecm" map; every texel of chart 0
    int32_t chartHeight = 4;
};

// One probe set's files: the core's identifier and `probeCount` 16-byte positions (probe i: i in its
// first four bytes).
struct GIProbeSetFilesRecord
{
    Hash128 hash;
    Hash128 guid;
    uint16_t platform = 5;
    int32_t blockBytes = 32;
    uint32_t probeCount = 4;
};

// The stored bytes of one file, little-endian, in the layout the GI readers take.
void WriteGISystemFile(GIFileTag tag, const GISystemFilesRecord& system, dynamic_array<uint8_t>& out);
void WriteGIProbeSetFile(GIFileTag tag, const GIProbeSetFilesRecord& probeSet, dynamic_array<uint8_t>& out);

// Writes the system's files (every tag, or those whose bit 1 << tag is set in `tags`) under the GI folder,
// named as the runtime looks for them on this platform; false when a folder or file cannot be written.
[[nodiscard]] bool WriteGISystemFiles(const EngineString& folder, const GISystemFilesRecord& system,
                                      uint32_t tags = 0xFFFFFFFFu);
[[nodiscard]] bool WriteGIProbeSetFiles(const EngineString& folder, const GIProbeSetFilesRecord& probeSet,
                                        uint32_t tags = 0xFFFFFFFFu);
