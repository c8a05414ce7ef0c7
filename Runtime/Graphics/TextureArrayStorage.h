#pragma once

#include <cstdint>

struct GraphicsCaps;

// The pixel block of an array texture: slices (or cube faces) of equal size, each holding its mip
// chain, one after another. Shared by Texture2DArray and CubemapArray.
class TextureArrayStorage
{
public:
    TextureArrayStorage() = default;
    TextureArrayStorage(const TextureArrayStorage&) = delete;
    TextureArrayStorage& operator=(const TextureArrayStorage&) = delete;
    ~TextureArrayStorage() { Free(); }

    // Checks a creation against the device, in the order the messages are reported; `kind` names the
    // texture in them ("Texture2DArray", "TextureCubeArray"). `elementCount` is slices, or cubes with
    // `cube`.
    static bool Validate(const char* kind, bool supported, int width, int height, int elementCount, bool cube,
                         int format, int instanceID);
    // A block of `total` bytes filled with 0xFF, or null when it cannot be had.
    static uint8_t* AllocateFresh(uint64_t total);

    // Takes `block` in place of the current data.
    void Adopt(uint8_t* block, uint32_t dataSize, uint32_t elementSize);
    // Frees the block and allocates `dataSize` unfilled bytes for a read (null when that fails);
    // the element size is dataSize / elementCount, 0 when either is 0.
    void PrepareRead(uint32_t dataSize, uint32_t elementCount);
    void Free();

    // The slices hold the chain their sizes describe (loaded blocks may not).
    bool HoldsLevels(int width, int height, int format, int mipCount) const;
    // Regenerates every element's chain from its level 0; `kind` names it in the refusal of compressed data.
    void RebuildMipMaps(const char* kind, int width, int height, int format, int mipCount, uint32_t elementCount,
                        int instanceID);

    uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    uint32_t elementSize = 0;
};
