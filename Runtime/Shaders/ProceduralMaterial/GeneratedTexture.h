#pragma once

#include <cstdint>

// One generated image as the kit or the output cache delivers it. The pixels (every mip level) are
// allocated with kMemSubstance and belong to the record until it is applied or dropped.
struct GeneratedTexture
{
    uint8_t* pixels = nullptr;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t kitFormat = 0;
    // 0 asks for the full chain of width x height.
    uint8_t mipCount = 0;
    // The bytes `pixels` holds: what a write to the cache may read of them.
    uint32_t byteCount = 0;
};

// Frees the record's pixels and leaves it empty.
void FreeGeneratedPixels(GeneratedTexture& texture);
