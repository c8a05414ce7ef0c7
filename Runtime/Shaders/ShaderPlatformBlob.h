#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

class IDecompressor;

// A shader asset carries one compressed program blob per shader compiler platform; only the running
// device's entry is decompressed.

// The shader compiler platform of a renderer kind (table of kinds 0 to 21); kinds outside it take 19,
// the platform no blob is made for.
uint32_t GetShaderCompilerPlatform(int rendererKind);

// Index of the renderer's platform in `platforms`. The null device takes entry 0 without looking; a
// platform that is not listed is reported ("Desired shader compiler platform %u is not available in shader
// blob") and also gives entry 0.
uint32_t FindPlatformBlobIndex(const uint32_t* platforms, size_t count, int rendererKind);

// Decompresses one LZ4 block entry of `compressedBlob` into `programBlob`. Nothing happens for a zero
// length or an offset not inside the blob. An entry whose bytes reach past the blob, or whose stated length
// no LZ4 block of its size can reach, is refused, and a decode that fails or yields fewer than
// `decompressedLength` bytes leaves `programBlob` empty: its sub-programs then find no data rather than
// undefined bytes.
void DecompressPlatformBlob(IDecompressor& decompressor, const uint8_t* compressedBlob, size_t compressedBlobSize,
                            dynamic_array<uint8_t>& programBlob, uint32_t decompressedLength, uint32_t compressedLength,
                            uint32_t offset);

// The stored entry table of a shader asset, as read.
struct ShaderPlatformBlobTable
{
    dynamic_array<uint32_t> platforms{kMemTempAlloc};
    dynamic_array<uint32_t> offsets{kMemTempAlloc};
    dynamic_array<uint32_t> compressedLengths{kMemTempAlloc};
    dynamic_array<uint32_t> decompressedLengths{kMemTempAlloc};
    dynamic_array<uint8_t> compressedBlob{kMemTempAlloc};
};

// Chooses the renderer's entry of `table` and decompresses it into `programBlob` (left as it is when
// `platforms` is empty or the index lies beyond the other arrays).
void DecompressShaderProgramBlob(const ShaderPlatformBlobTable& table, int rendererKind,
                                 dynamic_array<uint8_t>& programBlob);
